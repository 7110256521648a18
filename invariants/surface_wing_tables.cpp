/*
 * Reads a spine's edges and vertices into records that name their wing cells by position among the
 * 2-cells in list order. Both tables map cells through CellPositions and then store one record per
 * edge or vertex in list order. A valency above 3, a wing not among the spine's cells, or a vertex
 * that is not special throws std::invalid_argument. In that case records_ keeps its previous
 * contents, because it is replaced only at the end.
 */
#include "invariants/surface_wing_tables.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/flat_pointer_map.h"
#include "foundation/stop_poll.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/vertex.h"

namespace {

// Each 2-cell's position among the spine's 2-cells in list order.
TFlatPointerMap<std::int32_t> CellPositions(const TSpine& spine) {
  TFlatPointerMap<std::int32_t> positions;
  const TObjectManager& objects = spine.Objects();
  positions.Reserve(static_cast<std::size_t>(objects.CountOfKind(kCellKind)));
  std::int32_t next = 0;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    // A null entry or an already seen cell is skipped, so positions run 0..k-1 without gaps.
    if (object != nullptr && ObjectKind(object) == kCellKind && positions.Find(object) == nullptr) {
      positions[object] = next++;
    }
  }
  return positions;
}

}  // namespace

void TEdgeWingTable::Build(const TSpine& spine) {
  const auto positions = CellPositions(spine);
  std::vector<TEdgeWingRecord> records;
  const TObjectManager& objects = spine.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* edge = objects.At(i);
    if (edge == nullptr || ObjectKind(edge) != kEdgeKind) continue;
    const int valency = TEdge::Valency(edge);
    if (valency > 3) throw std::invalid_argument("an edge of valency above 3");
    TEdgeWingRecord record;
    for (int w = 0; w < valency; ++w) {
      const std::int32_t* found = positions.Find(TEdge::CellAt(edge, w).Object());
      if (found == nullptr) throw std::invalid_argument("a wing outside the spine");
      record.cells[static_cast<std::size_t>(w)] = *found;
    }
    // The descending sort puts the largest index first and the -1 of a missing wing last; e.g.
    // wings 2, 7, 2 give 7 2 2.
    std::sort(record.cells.begin(), record.cells.end(), std::greater<>());
    records.push_back(record);
  }
  records_ = std::move(records);
}

std::string TEdgeWingTable::Dump() const {
  std::string text = "Edges: " + std::to_string(records_.size()) + "\n";
  for (const TEdgeWingRecord& r : records_) {
    text += std::to_string(r.cells[0]) + " " + std::to_string(r.cells[1]) + " " +
            std::to_string(r.cells[2]) + "\n";
  }
  return text;
}

TVertexWingRecord TVertexWingTable::Arrange(const std::array<std::int32_t, 6>& wings) {
  TVertexWingRecord record;
  auto& w = record.cells;
  w = wings;
  // When the largest wing sits at 3..5, it and its opposite are swapped, and so are the members of
  // one other opposite pair. This brings the largest into the first half and keeps every opposite
  // pair at i and i+3; e.g. a largest at 4 also exchanges 5 with 2.
  const auto largest = static_cast<int>(std::max_element(w.begin(), w.end()) - w.begin());
  if (largest >= 3) {
    // Exchanging the members of two opposite pairs is a symmetry of the
    // tetrahedron (a rotation), so opposite wings stay opposite.
    const int j = ((largest + 1) % 3) + 3;
    std::swap(w[static_cast<std::size_t>(largest)], w[static_cast<std::size_t>(largest - 3)]);
    std::swap(w[static_cast<std::size_t>(j)], w[static_cast<std::size_t>(j - 3)]);
  }
  // Three compare-exchanges sort positions 0..2 in descending order, each carrying the opposite
  // wing at +3 along, so position 0 ends with the overall largest.
  auto exchange = [&w](std::size_t a, std::size_t b) {
    if (w[a] < w[b]) {
      std::swap(w[a], w[b]);
      std::swap(w[a + 3], w[b + 3]);
    }
  };
  exchange(0, 1);
  exchange(0, 2);
  exchange(1, 2);
  return record;
}

void TVertexWingTable::Build(const TSpine& spine) { Build(spine, nullptr); }

void TVertexWingTable::Build(const TSpine& spine, const std::vector<TVertexJoins>* joins) {
  const auto positions = CellPositions(spine);
  const TObjectManager& objects = spine.Objects();
  std::vector<TVertexWingRecord> records;
  // Each vertex's test walks the boundaries of its cells, thousands of edges
  // long in a large layered spine: the flag is read every few vertices.
  TStopPoll poll(32);
  if (joins != nullptr && static_cast<int>(joins->size()) != objects.CountOfKind(kVertexKind)) joins = nullptr;
  std::size_t ordinal = 0;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* vertex = objects.At(i);
    if (vertex == nullptr || ObjectKind(vertex) != kVertexKind) continue;
    poll.Step();
    const TObjectHeader* walked[6];
    // cells points either at the caller's joins for this vertex or at walked, which
    // HasSpecialNeighbourhood fills.
    const TObjectHeader* const* cells = walked;
    if (joins != nullptr && ordinal < joins->size()) {
      cells = (*joins)[ordinal].data();
    } else if (!TVertex::HasSpecialNeighbourhood(vertex, nullptr, walked)) {
      throw std::invalid_argument("a vertex that is not special");
    }
    ++ordinal;
    std::array<std::int32_t, 6> wings{};
    for (std::size_t k = 0; k < 6; ++k) {
      const std::int32_t* found = positions.Find(cells[k]);
      if (found == nullptr) throw std::invalid_argument("a wing outside the spine");
      wings[k] = *found;
    }
    // Arrange takes the six wings in neighbourhood order and returns them in record order.
    records.push_back(Arrange(wings));
  }
  records_ = std::move(records);
}

std::string TVertexWingTable::Dump() const {
  std::string text = "Vertices: " + std::to_string(records_.size()) + "\n";
  for (const TVertexWingRecord& r : records_) {
    for (std::size_t k = 0; k < 6; ++k) {
      text += std::to_string(r.cells[k]);
      text += k == 5 ? "\n" : " ";
    }
  }
  return text;
}

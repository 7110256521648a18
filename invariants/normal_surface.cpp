/*
 * Turns a plate-count vector on a special spine into the combinatorial surface it describes.
 * TPlateGluing::Build thickens a copy of the spine once and records, for each side of each passage
 * of each 2-cell, the passage side across the corner it faces. CornerArcCount and
 * DescribeNormalSurface read that table together with the snapshot's cell words and edge wings.
 * DescribeNormalSurface glues the plates arc by arc with two parity union-finds, one over plates
 * for orientability and one over plate corners for vertices, and then counts faces, edges and
 * vertices per component.
 */
#include "invariants/normal_surface.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include "foundation/digit_counter.h"
#include "foundation/stop_poll.h"
#include "invariants/surface_spine_snapshot.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/stopped_spine_bin.h"
#include "model/thickcell.h"
#include "model/quiet_scope.h"

namespace {

// A union-find whose links carry a parity bit: flip_[x] is x's parity relative to parent_[x], and
// Find returns the root with the xor of the bits along the path. There is no path compression or
// union by rank, so a Find costs the length of the chain.
class TUnion {
 public:
  explicit TUnion(std::size_t n) : parent_(n), flip_(n, 0) { std::iota(parent_.begin(), parent_.end(), 0); }
  std::size_t Find(std::size_t x, int& flip) {
    flip = 0;
    while (parent_[x] != x) {
      flip ^= flip_[x];
      x = parent_[x];
    }
    return x;
  }
  // false when the parity contradicts what is known.
  bool Join(std::size_t x, std::size_t y, int opposite) {
    // Join records that x and y differ in parity by opposite: Join(0,1,1) and then Join(1,2,1) put
    // 0, 1 and 2 under root 0 with parities 0, 1 and 0, so a following Join(0,2,1) finds fx ^ fy =
    // 0 and returns false, as an odd cycle of opposite links must.
    int fx = 0;
    int fy = 0;
    const std::size_t rx = Find(x, fx);
    const std::size_t ry = Find(y, fy);
    if (rx == ry) return (fx ^ fy) == opposite;
    parent_[ry] = rx;
    // This makes y's parity relative to rx equal to fx ^ opposite, which is what x's parity and
    // the asked relation require.
    flip_[ry] = fx ^ fy ^ opposite;
    return true;
  }

 private:
  std::vector<std::size_t> parent_;
  std::vector<int> flip_;
};

// TCell::FindPassage(cell, edge, i, 0): the first passage of the edge after
// passage i going round the word, i itself excluded; -1 when none.
int NextPassageAfter(const TObjectHeader* cell, const TObjectHeader* edge, int i) {
  // All positions of the edge in the word are fetched at once, and a negative count falls back to
  // the cell's own search. In the order returned, the first position above i wins, else the first
  // one other than i, so an edge met only at i gives -1.
  const int expected = EdgePassageCount(cell, edge);
  std::vector<int> positions(static_cast<std::size_t>(std::max(expected, 0)));
  const int found = expected > 0 ? TCell::PassagePositions(cell, edge, positions.data(), expected) : 0;
  if (found < 0) return TCell::FindPassage(cell, edge, i, 0);
  int first = -1;
  for (int k = 0; k < found; ++k) {
    const int p = positions[static_cast<std::size_t>(k)];
    if (p > i) return p;
    if (first < 0 && p != i) first = p;
  }
  return first;
}

}  // namespace

void TPlateGluing::Build(TSurfaceSpineSnapshot& snapshot) {
  // Every loop here runs over the whole spine or its thickening: each polls
  // the stop flag, a step per object or passage read.
  // A stop leaves the copy to the bin (stopped_spine_bin.h).
  TStopPoll poll;
  TWorkSpine work;
  TSpine& thick = *work;
  snapshot.Copy().CopyTo(thick, &poll);
  int thickened = 0;
  {
    TQuietScope quiet;
    // An already thickened copy is used as it is. Otherwise Thicken(2) runs in a quiet scope, and
    // a result of 0 throws before any table is touched, so a failed Build leaves across_ and the
    // counts as they were.
    thickened = thick.IsThickened() ? 1 : thick.Thicken(2);
  }
  if (thickened == 0) throw std::invalid_argument("the spine has no thickening");

  const TObjectManager& objects = thick.Objects();
  std::unordered_map<const TObjectHeader*, int> cellIndex;
  // Cells are numbered in object order, and that number is also the index into snapshot.Cells()
  // below; the length check on each copy throws when a copy's word does not match the record at
  // that index.
  for (int i = 0; i < objects.Count(); ++i) {
    poll.Step();
    const TObjectHeader* object = objects.At(i);
    if (object != nullptr && ObjectKind(object) == kCellKind) {
      cellIndex.emplace(object, static_cast<int>(cellIndex.size()));
    }
  }
  // Every copy: which cell it belongs to and which side it is.
  std::unordered_map<const TObjectHeader*, std::pair<int, int>> copies;
  for (int i = 0; i < objects.Count(); ++i) {
    poll.Step();
    const TObjectHeader* thickCell = objects.At(i);
    if (thickCell == nullptr || ObjectKind(thickCell) != kThickCellKind) continue;
    // Part 1 of a thick cell is the cell it thickens, and parts 2 and 3 are its copies on side 1
    // and side 0; thick cells whose part 1 is not an indexed cell are skipped.
    auto found = cellIndex.find(TThickCell::Part(thickCell, 1).Object());
    if (found == cellIndex.end()) continue;
    copies[TThickCell::Part(thickCell, 2).Object()] = {found->second, 1};
    copies[TThickCell::Part(thickCell, 3).Object()] = {found->second, 0};
  }
  const int n = static_cast<int>(cellIndex.size());
  std::vector<std::vector<TPassageSide>> across(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    poll.Step();
    const int length = snapshot.Cells().Cell(static_cast<unsigned>(c))->BoundaryLength();
    // There are two slots per passage, at 2·i + side, so a cell of length 4 gets 8 slots.
    across[static_cast<std::size_t>(c)].resize(static_cast<std::size_t>(2 * length));
  }
  for (const auto& [copy, owner] : copies) {
    const auto [c, side] = owner;
    const int length = TCell::BoundaryLength(copy);
    if (length != static_cast<int>(across[static_cast<std::size_t>(c)].size() / 2)) {
      throw std::invalid_argument("a copy of a cell that does not follow its word");
    }
    for (int i = 0; i < length; ++i) {
      poll.Step();
      const THandle edge = TCell::EdgeAt(copy, i);
      // The boundary surface is closed: the side is run along by exactly one
      // other passage of a copy.
      TPassageSide other;
      for (int w = 0; w < TEdge::Valency(edge.Object()); ++w) {
        const TObjectHeader* neighbour = TEdge::CellAt(edge.Object(), w).Object();
        auto owned = copies.find(neighbour);
        if (owned == copies.end()) continue;
        // The passages are found through the words' indexes: reading a long
        // copy's word for each of its passages made this quadratic.
        int passage = -1;
        // A copy that meets the edge again is paired with its next passage along that edge after
        // i, never with i itself, while another copy gives its first passage on the edge; the
        // first wing that yields a passage wins.
        if (neighbour == copy) {
          passage = NextPassageAfter(neighbour, edge.Object(), i);
        } else {
          passage = TCell::FirstPassageOf(neighbour, edge.Object());
        }
        if (passage < 0) continue;
        other = {owned->second.first, passage, owned->second.second};
        break;
      }
      if (other.cell < 0) throw std::invalid_argument("a side of the thickening without a neighbour");
      across[static_cast<std::size_t>(c)][static_cast<std::size_t>(2 * i + side)] = other;
    }
  }
  // The new table replaces the old one only after every side has been filled.
  across_ = std::move(across);
  boundaryCount_ = thick.BoundaryCount();
  closedManifold_ = boundaryCount_ == 1 && thick.BoundarySurfaceAt(0) != nullptr &&
                    thick.BoundarySurfaceAt(0)->SurfaceClass() == 1;
}

TPassageSide TPlateGluing::Across(int cell, int passage, int side) const {
  return across_[static_cast<std::size_t>(cell)][static_cast<std::size_t>(2 * passage + side)];
}

int CornerArcCount(const TSurfaceSpineSnapshot& snapshot, const TPlateGluing& gluing,
                   std::span<const std::uint8_t> plates, int cell, int passage, int side) {
  const TSpineCellRecord& word = *snapshot.Cells().Cell(static_cast<unsigned>(cell));
  // Edges are stored signed and numbered from 1, so EdgeAt gives ±(e + 1).
  const int e = std::abs(word.EdgeAt(passage)) - 1;
  int total = 0;
  for (std::int32_t wing : snapshot.Edges().At(e).cells) {
    total += wing >= 0 ? plates[static_cast<std::size_t>(wing)] : 0;
  }
  const int xa = plates[static_cast<std::size_t>(cell)];
  const int xb = plates[static_cast<std::size_t>(gluing.Across(cell, passage, side).cell)];
  // total minus the two wings is x_C, so twice = x_A + x_B − x_C: with x_A = 3, x_B = 1 and a
  // third wing of 2, twice is 2 and the corner holds 1 arc. An odd or non-positive value gives 0,
  // and a wing index below 0 adds nothing.
  const int twice = xa + xb - (total - xa - xb);
  return twice > 0 && twice % 2 == 0 ? twice / 2 : 0;
}

TNormalSurfaceShape DescribeNormalSurface(const TSurfaceSpineSnapshot& snapshot,
                                          const TPlateGluing& gluing,
                                          std::span<const std::uint8_t> plates) {
  const int n = snapshot.CellCount();
  const TSpineCellTable& cells = snapshot.Cells();
  // Plates numbered cell by cell; plate corners likewise, plate by plate.
  std::vector<std::size_t> firstPlate(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::size_t> firstCorner(static_cast<std::size_t>(n) + 1, 0);
  // Prefix sums: plates 2, 0, 1 on cells of length 3, 4, 5 give firstPlate 0, 2, 2, 3 and
  // firstCorner 0, 6, 6, 11, so each cell's plates, and their corners, form a contiguous range.
  for (int c = 0; c < n; ++c) {
    const std::size_t d = plates[static_cast<std::size_t>(c)];
    const std::size_t length = static_cast<std::size_t>(cells.Cell(static_cast<unsigned>(c))->BoundaryLength());
    firstPlate[static_cast<std::size_t>(c) + 1] = firstPlate[static_cast<std::size_t>(c)] + d;
    firstCorner[static_cast<std::size_t>(c) + 1] = firstCorner[static_cast<std::size_t>(c)] + d * length;
  }
  TUnion platesUnion(firstPlate.back());
  TUnion cornersUnion(firstCorner.back());
  std::vector<int> contradicted(firstPlate.back(), 0);
  TNormalSurfaceShape shape;
  shape.plates = static_cast<int>(firstPlate.back());

  auto edgeTotal = [&](int c, int i) {
    const int e = std::abs(cells.Cell(static_cast<unsigned>(c))->EdgeAt(i)) - 1;
    int total = 0;
    for (std::int32_t wing : snapshot.Edges().At(e).cells) {
      total += wing >= 0 ? plates[static_cast<std::size_t>(wing)] : 0;
    }
    return total;
  };
  // Plate k from the side: top plates count down, bottom plates up.
  auto plateAt = [&](int c, int side, int k) {
    // With d = 3, k = 0 is plate offset 2 seen from side 1 and offset 0 seen from side 0, so the
    // k-th arc of a corner joins the plates nearest it.
    const int d = plates[static_cast<std::size_t>(c)];
    return firstPlate[static_cast<std::size_t>(c)] + static_cast<std::size_t>(side == 1 ? d - 1 - k : k);
  };
  auto corner = [&](int c, std::size_t plate, int i) {
    const int length = cells.Cell(static_cast<unsigned>(c))->BoundaryLength();
    const std::size_t p = plate - firstPlate[static_cast<std::size_t>(c)];
    // i % length lets i + 1 at the last passage wrap round to corner 0.
    return firstCorner[static_cast<std::size_t>(c)] + p * static_cast<std::size_t>(length) +
           static_cast<std::size_t>(i % length);
  };

  for (int c = 0; c < n; ++c) {
    const int xa = plates[static_cast<std::size_t>(c)];
    if (xa == 0) continue;
    const TSpineCellRecord& word = *cells.Cell(static_cast<unsigned>(c));
    for (int i = 0; i < word.BoundaryLength(); ++i) {
      for (int side = 0; side < 2; ++side) {
        const TPassageSide other = gluing.Across(c, i, side);
        // Each corner once, from its smaller end.
        const auto key = std::make_tuple(c, i, side);
        // Each corner is reached from both of its sides, and only the side with the smaller (cell,
        // passage, side) handles it; a side that faces itself joins no arcs.
        if (std::make_tuple(other.cell, other.passage, other.side) < key) continue;
        const int xb = plates[static_cast<std::size_t>(other.cell)];
        const int total = edgeTotal(c, i);
        // A negative value joins nothing and an odd one is truncated, so the count is meaningful
        // only for a vector that satisfies the edge equations.
        const int arcs = (xa + xb - (total - xa - xb)) / 2;
        const int da = word.EdgeAt(i) > 0 ? 1 : -1;
        const TSpineCellRecord& otherWord = *cells.Cell(static_cast<unsigned>(other.cell));
        const int db = otherWord.EdgeAt(other.passage) > 0 ? 1 : -1;
        const bool selfCorner = std::make_tuple(other.cell, other.passage, other.side) == key;
        for (int k = 0; k < arcs && !selfCorner; ++k) {
          const std::size_t a = plateAt(c, side, k);
          const std::size_t b = plateAt(other.cell, other.side, k);
          ++shape.edges;
          // When both passages run along the edge in the same direction (da·db > 0), the two
          // plates need opposite orientations to agree along the arc, so opposite is 1; a refused
          // Join marks the plate as contradicted.
          if (!platesUnion.Join(a, b, da * db > 0 ? 1 : 0)) contradicted[a] = 1;
          // The ends of the arc: the corners of both plates at the edge's
          // first end, and at its second.
          const std::size_t a1 = corner(c, a, da > 0 ? i : i + 1);
          const std::size_t a2 = corner(c, a, da > 0 ? i + 1 : i);
          const std::size_t b1 = corner(other.cell, b, db > 0 ? other.passage : other.passage + 1);
          const std::size_t b2 = corner(other.cell, b, db > 0 ? other.passage + 1 : other.passage);
          // The corner union always joins with parity 0; only its classes are used, as the
          // surface's vertices.
          cornersUnion.Join(a1, b1, 0);
          cornersUnion.Join(a2, b2, 0);
        }
      }
    }
  }
  // Components in the order of their first plate.
  std::unordered_map<std::size_t, std::size_t> componentOfRoot;
  auto component = [&](std::size_t plate) -> TSurfaceComponent& {
    int flip = 0;
    const std::size_t root = platesUnion.Find(plate, flip);
    auto [at, added] = componentOfRoot.emplace(root, shape.components.size());
    // Roots are numbered as they are first met in plate order, so component 0 holds plate 0; a new
    // entry starts from {1, 0}, and any contradicted plate clears orientable for its whole
    // component.
    if (added) shape.components.push_back({1, 0});
    return shape.components[at->second];
  };
  for (std::size_t p = 0; p < firstPlate.back(); ++p) {
    TSurfaceComponent& part = component(p);
    if (contradicted[p] != 0) part.orientable = 0;
  }
  // Faces, edges (every passage of a plate is one half of an arc) and
  // vertices (classes of plate corners), per component.
  std::vector<long long> faces(shape.components.size(), 0);
  std::vector<long long> halfEdges(shape.components.size(), 0);
  std::vector<long long> vertices(shape.components.size(), 0);
  std::unordered_map<std::size_t, int> classSize;
  for (int c = 0; c < n; ++c) {
    const int length = cells.Cell(static_cast<unsigned>(c))->BoundaryLength();
    for (std::size_t p = firstPlate[static_cast<std::size_t>(c)]; p < firstPlate[static_cast<std::size_t>(c) + 1]; ++p) {
      int flip = 0;
      const std::size_t slot = componentOfRoot[platesUnion.Find(p, flip)];
      faces[slot] += 1;
      halfEdges[slot] += length;
      for (int i = 0; i < length; ++i) {
        const std::size_t root = cornersUnion.Find(corner(c, p, i), flip);
        // A corner class is counted as a vertex of the component where it is first met, and
        // classSize ends as the number of plate corners in each class.
        if (++classSize[root] == 1) vertices[slot] += 1;
      }
    }
  }
  for (const auto& [root, size] : classSize) {
    if (size != 3) shape.onlyTriangles = false;
  }
  shape.vertices = static_cast<int>(classSize.size());
  for (std::size_t k = 0; k < shape.components.size(); ++k) {
    // Each plate passage is half an arc, so halfEdges / 2 is the edge count: 4 vertices, 12
    // half-edges and 4 faces give 4 − 6 + 4 = 2.
    shape.components[k].euler = static_cast<int>(vertices[k] - halfEdges[k] / 2 + faces[k]);
  }
  return shape;
}

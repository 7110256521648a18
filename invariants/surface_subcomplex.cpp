/*
 * Builds the union of chosen 2-cells of a spine as a complex of its own and tests whether every
 * edge left in it has valency 2. Digits are matched to 2-cells by their ordinal among the cells of
 * the copy in list order, and the closedness test maps the complex's edges back to the spine's
 * edges by number.
 */
#include "invariants/surface_subcomplex.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"

void SubcomplexOfCells(TComplex& complex, const TSpine& spine, std::span<const std::uint8_t> digits) {
  spine.TComplex::CopyTo(complex);
  std::vector<TObjectHeader*> dropped;
  int ordinal = 0;
  const TObjectManager& objects = complex.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    TObjectHeader* object = objects.At(i);
    if (ObjectKind(object) != kCellKind) continue;
    const std::size_t digit = static_cast<std::size_t>(ordinal++);
    // Cells are collected first and removed in a second pass, so removals do not shift the object
    // list while it is being walked.
    if (digit >= digits.size() || digits[digit] == 0) dropped.push_back(object);
  }
  TStopPoll poll;
  for (TObjectHeader* cell : dropped) {
    poll.Step();
    complex.RemoveCell(cell);
  }
  // RemoveCell takes away the edges a cell leaves without cells, with the
  // vertices they leave alone.
}

int CheckClosedSubcomplex(const TComplex& complex, const TSpine& spine, std::span<const int> perEdge,
                          int& skip) {
  std::unordered_map<int, int> ordinalOfNumber;
  int ordinal = 0;
  const TObjectManager& spineObjects = spine.Objects();
  for (int i = 0; i < spineObjects.Count(); ++i) {
    const TObjectHeader* object = spineObjects.At(i);
    if (ObjectKind(object) == kEdgeKind) ordinalOfNumber.emplace(ObjectNumber(object), ordinal++);
  }
  int closed = 1;
  // Starts from the largest cell index, so skip never exceeds count - 1 even when no open edge has
  // a per-edge value; e.g. with 5 cells and open edges valued 3 and 1, skip becomes 1.
  int lowest = spineObjects.CountOfKind(kCellKind) - 1;
  const TObjectManager& objects = complex.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    if (ObjectKind(object) != kEdgeKind || TEdge::Valency(object) == 2) continue;
    closed = 0;
    const auto it = ordinalOfNumber.find(ObjectNumber(object));
    if (it != ordinalOfNumber.end() && static_cast<std::size_t>(it->second) < perEdge.size())
      lowest = std::min(lowest, perEdge[static_cast<std::size_t>(it->second)]);
  }
  if (closed == 0) skip = lowest;
  return closed;
}

/*
 * Builds one record per 2-cell of a spine, holding the cell's number in list order and the signed
 * numbers of the edges along its boundary. Edges are numbered first, from 1 in object-list order,
 * and then each cell's boundary is walked. Load returns the edge count. IndexOf maps a record
 * pointer back to its position, and Load clears and refills the records.
 */
#include "invariants/spine_cell_table.h"

#include <algorithm>

#include "foundation/flat_pointer_map.h"
#include "model/cell.h"
#include "model/object_header.h"
#include "model/spine.h"

int TSpineCellTable::Load(const TSpine& spine) {
  records_.clear();
  const TObjectManager& objects = spine.Objects();
  TFlatPointerMap<int> edgeNumbers;
  edgeNumbers.Reserve(static_cast<std::size_t>(objects.CountOfKind(kEdgeKind)));
  int edgeCount = 0;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    // The lookup keeps an object that appears twice in the list from getting a second number.
    if (object != nullptr && ObjectKind(object) == kEdgeKind && edgeNumbers.Find(object) == nullptr) {
      edgeNumbers[object] = ++edgeCount;
    }
  }
  // Sized up front: a table is loaded for every spine a search looks at.
  records_.reserve(static_cast<std::size_t>(std::max(0, objects.CountOfKind(kCellKind))));
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* cell = objects.At(i);
    if (cell == nullptr || ObjectKind(cell) != kCellKind) continue;
    TSpineCellRecord record;
    // The number is read before this record is appended.
    record.number = Count() + 1;
    const int length = TCell::BoundaryLength(cell);
    record.edges.reserve(static_cast<std::size_t>(std::max(0, length)));
    for (int p = 0; p < length; ++p) {
      int direction = 0;
      const THandle edge = TCell::PassageAt(cell, p, &direction);
      const int* found = edgeNumbers.Find(edge.Object());
      // An edge that was never numbered is recorded as 0, which carries no sign.
      const int number = found == nullptr ? 0 : *found;
      // Direction 1 keeps the edge number positive, and any other direction negates it. For
      // example, edge 4 becomes -4.
      record.edges.push_back(direction == 1 ? number : -number);
    }
    records_.push_back(std::move(record));
  }
  return edgeCount;
}

int TSpineCellTable::IndexOf(const TSpineCellRecord* record) const {
  // A null pointer, a pointer outside the records, or an empty table all give -1.
  if (records_.empty() || record < records_.data() || record >= records_.data() + records_.size()) {
    return -1;
  }
  return static_cast<int>(record - records_.data());
}

#include "model/homology.h"

#include <algorithm>
#include <new>

#include "foundation/checked_int64.h"
#include "foundation/flat_pointer_map.h"
#include "foundation/pointer_set.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/homology_diagonalisation.h"
#include "model/spine.h"
#include "model/vertex.h"
#include "model/work_heap_scope.h"

namespace {
constexpr int kPlainMode = 2;
}  // namespace

THomologyList::THomologyList() { SetWeak(kPlainMode); }

void* THomologyList::operator new(std::size_t bytes) { return AllocateModelBlock(bytes); }

void THomologyList::operator delete(void* block) { FreeModelBlock(block); }

std::vector<std::int32_t> THomologyList::Elements() const {
  std::vector<std::int32_t> elements;
  for (int i = 0; i < Count(); ++i) elements.push_back(ElementAt(i));
  return elements;
}

void THomologyList::Diagonalise(TIntMatrix& matrix, std::uint32_t rows, std::uint32_t columns) {
  for (std::int32_t summand : DiagonaliseRelationBlock(matrix, rows, columns)) {
    AppendElement(summand);
  }
}

void THomologyList::DiagonaliseMatrix(TIntMatrix& matrix) {
  Diagonalise(matrix, matrix.Rows(), matrix.Columns());
}

int THomologyList::Compute(TSpine& spine, int mode) {
  int before = Count();
  bool failed = false;
  {
    TWorkHeapScope work;
    TObjectList generators;
    // The summands of all components are found before any is appended, so
    // that a stop leaves the list as it was.
    std::vector<std::int32_t> summands;
    for (TSpine* s = &spine; s != nullptr; s = (mode == 2) ? nullptr : s->Next()) {
      if (HomologyGenerators(*s, generators, nullptr) == 0) continue;  // simply connected
      std::vector<TSparseRow> rows;
      if (!HomologyRelationRows(*s, generators, rows)) {
        failed = true;
        break;
      }
      std::vector<std::int32_t> part =
          RelationSummands(rows, static_cast<std::uint32_t>(generators.Count()));
      summands.insert(summands.end(), part.begin(), part.end());
    }
    TCallerHeapBlock caller(work);
    for (std::int32_t summand : summands) AppendElement(summand);
  }
  if (failed) return 0;
  if (Count() == before && Count() == 0) AppendElement(1);
  return 1;
}

int HomologyGenerators(TSpine& spine, TObjectList& generators, const TObjectHeader* start) {
  generators.Clear();
  const TObjectManager& objects = spine.Objects();
  // Flat sets, not a node per member: the generators are found for every
  // spine whose homology is asked for.
  TPointerSet visited(static_cast<std::size_t>(std::max(0, objects.CountOfKind(kVertexKind))));
  TPointerSet seen(static_cast<std::size_t>(std::max(0, objects.CountOfKind(kEdgeKind))));
  std::vector<const TObjectHeader*> frontier;
  std::vector<const TObjectHeader*> taken;
  int count = 0;
  TStopPoll poll;

  // Breadth first from the start vertex; then from every vertex the search
  // has not reached, so that a graph in several pieces loses no generator.
  int next = 0;
  const TObjectHeader* root = start;
  for (;;) {
    if (root == nullptr) {
      while (next < objects.Count()) {
        const TObjectHeader* object = objects.At(next++);
        if (object != nullptr && object->kind == kVertexKind && !visited.Contains(object)) {
          root = object;
          break;
        }
      }
      if (root == nullptr) break;
    }
    if (!visited.Insert(root)) {
      root = nullptr;
      continue;
    }
    frontier.assign(1, root);
    root = nullptr;
    while (!frontier.empty()) {
      poll.Steps(static_cast<unsigned>(frontier.size()));
      taken.swap(frontier);
      frontier.clear();
      for (const TObjectHeader* v : taken) {
        int valency = TVertex::Valency(v);
        for (int k = 0; k < valency; ++k) {
          THandle edge = TVertex::EdgeAt(v, k);
          if (!edge.IsValid() || !seen.Insert(edge.Object())) continue;
          THandle w = TEdge::End(edge, 1);
          if (w.Object() == v) w = TEdge::End(edge, 2);
          if (!w.IsValid() || visited.Contains(w.Object())) {
            generators.Append(edge);
            ++count;
          } else {
            visited.Insert(w.Object());
            frontier.push_back(w.Object());
          }
        }
      }
    }
  }
  return count;
}

bool HomologyRelationRows(TSpine& spine, const TObjectList& generators,
                          std::vector<TSparseRow>& rows) {
  rows.clear();
  const TObjectManager& objects = spine.Objects();
  if (objects.CountOfKind(kCellKind) == 0) return false;
  TStopPoll poll;
  try {
    // A generator's column is its first position in the list; a flat table
    // (null, which it cannot hold, beside it) instead of a node per generator.
    TFlatPointerMap<std::uint32_t> column;
    column.Reserve(static_cast<std::size_t>(generators.Count()));
    const std::uint32_t kNoColumn = static_cast<std::uint32_t>(-1);
    std::uint32_t nullColumn = kNoColumn;
    for (int j = 0; j < generators.Count(); ++j) {
      const TObjectHeader* generator = generators.At(j);
      if (generator == nullptr) {
        if (nullColumn == kNoColumn) nullColumn = static_cast<std::uint32_t>(j);
      } else if (column.Find(generator) == nullptr) {
        column[generator] = static_cast<std::uint32_t>(j);
      }
    }
    // The row of a cell: +1 for every passage along a generator, -1 against.
    // Gathered in one scratch row; each kept row is a copy of just its size.
    TSparseRow row;
    rows.reserve(static_cast<std::size_t>(objects.CountOfKind(kCellKind)));
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* cell = objects.At(i);
      if (cell == nullptr || cell->kind != kCellKind) continue;
      row.clear();
      int length = TCell::BoundaryLength(cell);
      for (int p = 0; p < length; ++p) {
        poll.Step();
        int direction = 0;
        THandle edge = TCell::PassageAt(cell, p, &direction);
        const std::uint32_t* found = column.Find(edge.Object());
        const std::uint32_t at = edge.Object() == nullptr ? nullColumn : (found == nullptr ? kNoColumn : *found);
        if (at == kNoColumn) continue;
        row.push_back({at, direction == 1 ? 1 : -1});
      }
      SortSparseRow(row);
      if (!row.empty()) rows.emplace_back(row.begin(), row.end());
    }
  } catch (const std::bad_alloc&) {
    rows.clear();
    return false;
  }
  return true;
}

#include "model/homology.h"

#include <new>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/flat_pointer_map.h"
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
  // Every series item asks for its homology: the marks are flat tables
  // sized for the spine, one probe per membership test.
  TFlatPointerMap<char> visited;
  TFlatPointerMap<char> seen;
  visited.Reserve(static_cast<std::size_t>(objects.CountOfKind(kVertexKind)));
  seen.Reserve(static_cast<std::size_t>(objects.CountOfKind(kEdgeKind)));
  int count = 0;
  TStopPoll poll;
  // Breadth first from the start vertex; then from every vertex the search
  // has not reached, so that a graph in several pieces loses no generator.
  int next = 0;
  const TObjectHeader* root = start;
  std::vector<const TObjectHeader*> frontier;
  std::vector<const TObjectHeader*> taken;
  for (;;) {
    if (root == nullptr) {
      while (next < objects.Count()) {
        const TObjectHeader* object = objects.At(next++);
        if (object != nullptr && object->kind == kVertexKind && visited.Find(object) == nullptr) {
          root = object;
          break;
        }
      }
      if (root == nullptr) break;
    }
    if (visited.Find(root) != nullptr) {
      root = nullptr;
      continue;
    }
    visited[root] = 1;
    frontier.assign(1, root);
    root = nullptr;
    while (!frontier.empty()) {
      poll.Steps(static_cast<unsigned>(frontier.size()));
      taken.clear();
      taken.swap(frontier);
      for (const TObjectHeader* v : taken) {
        const TVertex* data = TVertex::Of(v);
        const int valency = data == nullptr ? 0 : data->edgeList.Count();
        for (int k = 0; k < valency; ++k) {
          TObjectHeader* edge = data->edgeList.At(k);
          if (edge == nullptr || seen.Find(edge) != nullptr) continue;
          seen[edge] = 1;
          const TEdge* ends = TEdge::Of(edge);
          const TObjectHeader* w = ends == nullptr ? nullptr : ends->end1.Object();
          if (ends != nullptr && w == v) w = ends->end2.Object();
          if (w == nullptr || visited.Find(w) != nullptr) {
            generators.Append(edge);
            ++count;
          } else {
            visited[w] = 1;
            frontier.push_back(w);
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
    TFlatPointerMap<std::uint32_t> column;
    column.Reserve(static_cast<std::size_t>(generators.Count()));
    for (int j = 0; j < generators.Count(); ++j) {
      const TObjectHeader* generator = generators.At(j);
      // The first entry of a generator listed twice holds, as in a map's emplace.
      if (generator != nullptr && column.Find(generator) == nullptr) column[generator] = static_cast<std::uint32_t>(j);
    }
    // The row of a cell: +1 for every passage along a generator, -1 against.
    // The words are read in place, without a counted handle per passage.
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* cell = objects.At(i);
      if (cell == nullptr || cell->kind != kCellKind) continue;
      TSparseRow row;
      const int length = TCell::BoundaryLength(cell);
      const TCell* word = length > 0 ? TCell::Of(cell) : nullptr;
      for (int p = 0; p < length; ++p) {
        poll.Step();
        const std::uint32_t* found = column.Find(word->boundaryEdges.At(p));
        if (found == nullptr) continue;
        row.push_back({*found, word->directions.ValueAt(p) == 1 ? 1 : -1});
      }
      SortSparseRow(row);
      if (!row.empty()) rows.push_back(std::move(row));
    }
  } catch (const std::bad_alloc&) {
    rows.clear();
    return false;
  }
  return true;
}

#include "model/cell_components.h"

#include <vector>

#include "foundation/pointer_set.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/cell_word_list.h"
#include "model/edge.h"
#include "model/work_heap_scope.h"

namespace {

// The cells listed and the edges walked: a flat table rather than a node per
// member (the cuts of the moves split the spine into components again and
// again).
using TSeen = TPointerSet;

// The two kinds of closure a walk fills: a counted list (the callers' lists
// of cells) or a plain vector (a grouping read at once and dropped).
int ClosureSize(const TObjectList& closure) { return closure.Count(); }
int ClosureSize(const std::vector<TObjectHeader*>& closure) { return static_cast<int>(closure.size()); }
const TObjectHeader* ClosureAt(const TObjectList& closure, int i) { return closure.At(i); }
const TObjectHeader* ClosureAt(const std::vector<TObjectHeader*>& closure, int i) {
  return closure[static_cast<std::size_t>(i)];
}
void ClosureAppend(TObjectList& closure, TObjectHeader* cell) { closure.Append(cell); }
void ClosureAppend(std::vector<TObjectHeader*>& closure, TObjectHeader* cell) { closure.push_back(cell); }

// Breadth first from the cell. Each edge's cell list is walked once only: an
// edge met again can add no cell, since all of its cells were listed the first
// time. Without this an edge on k cells was walked k times, and a presentation
// whose cells share a few edges cost quadratic time.
template <typename TClosure>
void AppendClosure(const TObjectHeader* cell, TClosure& closure, TSeen& listed, TSeen& walked,
                   TStopPoll& poll) {
  listed.Insert(cell);
  ClosureAppend(closure, const_cast<TObjectHeader*>(cell));
  // The words and the cell lists are read in place, without a counted
  // handle per passage and per wing: nothing changes during the walk.
  for (int i = ClosureSize(closure) - 1; i < ClosureSize(closure); ++i) {
    const TObjectHeader* current = ClosureAt(closure, i);
    const int length = TCell::BoundaryLength(current);
    const TCell* word = length > 0 ? TCell::Of(current) : nullptr;
    for (int p = 0; p < length; ++p) {
      poll.Step();
      TObjectHeader* edge = word->boundaryEdges.At(p);
      if (!walked.Insert(edge)) continue;
      const TEdge* e = TEdge::Of(edge);
      const int valency = e == nullptr ? 0 : e->cellList.Count();
      for (int k = 0; k < valency; ++k) {
        poll.Step();
        TObjectHeader* neighbour = e->cellList.At(k);
        if (neighbour != nullptr && listed.Insert(neighbour)) ClosureAppend(closure, neighbour);
      }
    }
  }
}

}  // namespace

TObjectList CellComponentClosure(const TObjectHeader* cell) {
  TObjectList closure;
  if (TCell::Of(cell) == nullptr) return closure;
  TSeen listed;
  TSeen walked;
  TStopPoll poll;
  AppendClosure(cell, closure, listed, walked, poll);
  return closure;
}

int CellListsContain(const TCellWordList& lists, const TObjectHeader* cell) {
  for (int i = 0; i < lists.CellCount(); ++i) {
    TObjectList word = TObjectList::OfBody(lists.WordAt(i));
    if (word.Contains(cell)) return 1;
  }
  return 0;
}

std::vector<std::vector<TObjectHeader*>> CellComponentGroups(const TComplex& complex) {
  std::vector<std::vector<TObjectHeader*>> components;
  TSeen listed;
  TSeen walked;
  TStopPoll poll;
  const TObjectManager& objects = complex.Objects();
  listed.Reserve(static_cast<std::size_t>(objects.CountOfKind(kCellKind)));
  walked.Reserve(static_cast<std::size_t>(objects.CountOfKind(kEdgeKind)));
  for (int i = 0; i < objects.Count(); ++i) {
    poll.Step();
    const TObjectHeader* cell = objects.At(i);
    if (cell == nullptr || cell->kind != kCellKind || listed.Contains(cell)) continue;
    AppendClosure(cell, components.emplace_back(), listed, walked, poll);
  }
  return components;
}

int CellComponents(TComplex& complex, TCellWordList* out) {
  const std::vector<std::vector<TObjectHeader*>> groups = CellComponentGroups(complex);
  const int count = static_cast<int>(groups.size());
  // The out list changes only now, so that a stopped grouping leaves it as it was.
  if (out != nullptr) {
    TWorkHeapScope work;
    TCellWordList components;
    for (const std::vector<TObjectHeader*>& group : groups) {
      TObjectList component;
      component.Reserve(static_cast<int>(group.size()));
      for (TObjectHeader* cell : group) component.Append(cell);
      components.Append(component, nullptr);
    }
    TCallerHeapBlock caller(work);
    out->Clear();
    if (count > 0) out->Assign(components);
  }
  return count == 1 ? 1 : 0;
}

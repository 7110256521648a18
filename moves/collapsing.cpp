// Collapsing. See collapsing.h.
#include "moves/collapsing.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>

#include "foundation/flat_pointer_map.h"
#include "foundation/heap_string.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/edge_labels.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/object_list.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "model/thickcell.h"
#include "model/vertex.h"
#include "moves/cutting.h"
#include "moves/move_families.h"
#include "moves/move_rollback.h"
#include "moves/move_types.h"
#include "moves/thick_surgery.h"
#include "moves/vertex_link_split.h"

namespace {

constexpr int kSimpleCollapsingText = 273;
constexpr int kCollapsingWithCuttingsText = 274;

// The vertex at which passage i starts.
THandle StartOf(const TObjectHeader* cell, int i) {
  int direction = 1;
  THandle edge = TCell::PassageAt(cell, i, &direction);
  return TEdge::End(edge, 1, direction);
}

// Union-find over the corners.
int Root(std::vector<int>& parent, int i) {
  while (parent[static_cast<std::size_t>(i)] != i) {
    parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    i = parent[static_cast<std::size_t>(i)];
  }
  return i;
}

// The working lists of AnalyseVertexLink, kept between calls.
struct TVertexLinkScratch {
  std::vector<TObjectHeader*> edges;
  std::vector<const TObjectHeader*> cells;
  std::vector<TVertexLinkCorner> corners;
  std::vector<int> parent;
  std::vector<int> firstAtEnd;
  std::vector<int> label;
  std::vector<int> steps;
  std::vector<int> positions;
};

// The steps of the walk over a long word (step s looks at the corner after
// passage s - 1, step 0 at the one after the last passage) at which a
// passage of one of the vertex's edges ends, in the walk's order: found
// through the word's passage index, so that a word of a hundred thousand
// passages is not read for the few corners at one vertex. False when the
// index cannot say (the word is then walked).
bool StepsAlongEdges(const TObjectHeader* cell, int length, const std::vector<TObjectHeader*>& edges,
                     TVertexLinkScratch& scratch) {
  std::vector<int>& steps = scratch.steps;
  std::vector<int>& positions = scratch.positions;
  steps.clear();
  for (const TObjectHeader* e : edges) {
    const int expected = EdgePassageCount(cell, e);
    if (expected == 0) continue;
    positions.resize(static_cast<std::size_t>(expected));
    const int found = TCell::PassagePositions(cell, e, positions.data(), expected);
    if (found != expected) return false;
    for (int i = 0; i < found; ++i) {
      const int k = positions[static_cast<std::size_t>(i)];
      steps.push_back(k == length - 1 ? 0 : k + 1);
    }
  }
  std::sort(steps.begin(), steps.end());
  return true;
}

}  // namespace

int CountFreeArcs(const TObjectHeader* cell, int* arcStart, int* arcEnd) {
  int start = -1;
  int end = -1;
  int count = 0;
  if (TCell::Type(cell) == 1) {
    const TCell* word = TCell::Of(cell);
    const int length = word->boundaryEdges.Count();
    // Every free edge of every candidate cell is classified here, each time
    // the finders run: the valencies are read in place, straight off the
    // word's slots.
    const TObjectListBody* body = word->boundaryEdges.Body();
    auto isFree = [body](int i) {
      const TEdge* edge = TEdge::Of(reinterpret_cast<const TObjectHeader*>(body->At(static_cast<std::uint32_t>(i))));
      return edge != nullptr && edge->cellList.Count() == 1;
    };
    // An arc starts at a free position after a non-free one, cyclically.
    // One walk finds the number of arcs and the last start; a cell free all
    // round is one arc from 0 to the end.
    int freeCount = 0;
    int lastStart = -1;
    bool previous = length > 0 && isFree(length - 1);
    for (int i = 0; i < length; ++i) {
      const bool here = isFree(i);
      freeCount += here ? 1 : 0;
      if (here && !previous) {
        ++count;
        lastStart = i;
      }
      previous = here;
    }
    if (freeCount == length && length > 0) {
      count = 1;
      start = 0;
      end = length - 1;
    } else if (count > 0) {
      start = lastStart;
      end = lastStart;
      while (isFree((end + 1) % length)) end = (end + 1) % length;
    }
  }
  if (arcStart != nullptr) *arcStart = start;
  if (arcEnd != nullptr) *arcEnd = end;
  return count;
}

int AnalyseVertexLink(const TObjectHeader* cell, const TObjectHeader* vertex, std::vector<TObjectHeader*>* edgeList,
                      TVertexLinkRecord* record) {
  // Every corner of every cell of a collapsing is analysed, several times
  // over while the cell is split: the scratch lives on per thread, and the
  // words and incidences are read in place, without a counted handle per
  // passage.
  thread_local TVertexLinkScratch scratch;
  std::vector<TObjectHeader*>& edges = scratch.edges;
  std::vector<const TObjectHeader*>& cells = scratch.cells;
  std::vector<TVertexLinkCorner>& corners = scratch.corners;
  edges.clear();
  cells.clear();
  corners.clear();
  if (const TVertex* v = TVertex::Of(vertex)) {
    for (int i = 0; i < v->edgeList.Count(); ++i) {
      TObjectHeader* e = v->edgeList.At(i);
      if (e != nullptr && std::find(edges.begin(), edges.end(), e) == edges.end()) edges.push_back(e);
    }
  }
  if (edgeList != nullptr) *edgeList = edges;
  for (TObjectHeader* e : edges) {
    const TEdge* data = TEdge::Of(e);
    if (data == nullptr) continue;
    for (int k = 0; k < data->cellList.Count(); ++k) {
      const TObjectHeader* c = data->cellList.At(k);
      if (c != cell && std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
    }
  }
  if (edges.empty() || cells.empty()) return 0;
  auto indexOf = [&](const TObjectHeader* e) {
    auto it = std::find(edges.begin(), edges.end(), e);
    return it == edges.end() ? -1 : static_cast<int>(it - edges.begin());
  };
  for (const TObjectHeader* c : cells) {
    const int length = TCell::BoundaryLength(c);
    if (length == 0) continue;
    const TCell* word = TCell::Of(c);
    // Only the corners at the vertex count: the ends of each passage's edge
    // are compared first, and the direction and edges of the few that end
    // there are looked up. The word is read from its body (a length above 0
    // has one), the corner at the last passage first.
    const TObjectListBody* body = word->boundaryEdges.Body();
    const auto edgeAt = [body](int k) { return reinterpret_cast<TObjectHeader*>(body->At(static_cast<std::uint32_t>(k))); };
    const auto cornerAt = [&](int step) {
      const int k = step == 0 ? length - 1 : step - 1;
      const int next = step;
      TObjectHeader* e1 = edgeAt(k);
      const TEdge* first = TEdge::Of(e1);
      if (first == nullptr) return;
      const TObjectHeader* end1 = first->end1.Object();
      const TObjectHeader* end2 = first->end2.Object();
      if (end1 != vertex && end2 != vertex) return;
      const int d1 = static_cast<int>(word->directions.ValueAt(k));
      // End 2 of the first passage under its direction (2 exchanges the ends).
      if ((d1 == 2 ? end1 : end2) != vertex) return;
      const int i1 = indexOf(e1);
      const int i2 = indexOf(edgeAt(next));
      if (i1 < 0 || i2 < 0) return;
      const int d2 = static_cast<int>(word->directions.ValueAt(next));
      corners.push_back({i1, d1 == 1 ? 2 : 1, i2, d2 == 1 ? 1 : 2, 0});
    };
    // A corner at the vertex follows a passage of one of its edges (one that
    // no edge list names is skipped either way).
    if (length >= TCell::kIndexedWordLength && StepsAlongEdges(c, length, edges, scratch)) {
      for (const int step : scratch.steps) cornerAt(step);
    } else {
      for (int step = 0; step < length; ++step) cornerAt(step);
    }
  }
  // Two corners meet when they share an edge end: each end (edge index and
  // end number) joins the corners through it to the first one through it.
  std::vector<int>& parent = scratch.parent;
  std::vector<int>& firstAtEnd = scratch.firstAtEnd;
  parent.resize(corners.size());
  std::iota(parent.begin(), parent.end(), 0);
  firstAtEnd.assign(2 * edges.size() + 2, -1);
  auto join = [&](int a, int edge, int end) {
    // Ends are 1 or 2 by construction.
    int& first = firstAtEnd[static_cast<std::size_t>(2 * edge + end - 1)];
    if (first < 0) {
      first = a;
      return;
    }
    const int ra = Root(parent, a);
    const int rb = Root(parent, first);
    if (ra != rb) parent[static_cast<std::size_t>(ra)] = rb;
  };
  for (std::size_t a = 0; a < corners.size(); ++a) {
    join(static_cast<int>(a), corners[a].firstEdge, corners[a].firstEnd);
    join(static_cast<int>(a), corners[a].secondEdge, corners[a].secondEnd);
  }
  // The components are numbered in the order of their first corners.
  int components = 0;
  std::vector<int>& label = scratch.label;
  label.assign(corners.size(), 0);
  for (std::size_t a = 0; a < corners.size(); ++a) {
    int root = Root(parent, static_cast<int>(a));
    if (label[static_cast<std::size_t>(root)] == 0) label[static_cast<std::size_t>(root)] = ++components;
    corners[a].component = label[static_cast<std::size_t>(root)];
  }
  if (record != nullptr) {
    record->components = components;
    record->corners = corners;
  }
  return components == 1 ? 0 : 1;
}

int ClassifyCellForCollapsing(const TObjectHeader* cell, int* arcStart, int* arcEnd) {
  int s = -1;
  int e = -1;
  if (TCell::Type(cell) != 1 || CountFreeArcs(cell, &s, &e) != 1) return 0;
  int length = TCell::BoundaryLength(cell);
  int arcLength = (e - s + length) % length + 1;
  if (arcLength == length) return 0;
  int after = (e + 1) % length;
  int before = (s + length - 1) % length;
  int nonFree = length - arcLength;
  THandle afterEdge = TCell::EdgeAt(cell, after);
  if (nonFree == 2 && afterEdge.Object() == TCell::EdgeAt(cell, before).Object() &&
      TEdge::Valency(afterEdge) == 2 && CellAlgebraicPassages(cell, afterEdge) == 0) {
    return 0;
  }
  bool simple = true;
  for (int i = 0; i < length && simple; ++i) {
    THandle edge = TCell::EdgeAt(cell, i);
    if (TEdge::Valency(edge) > 1 && EdgePassageCount(cell, edge) == TEdge::Valency(edge)) simple = false;
  }
  // The vertices examined so far: on the stack for the usual short word
  // (every cell a collapsing looks at is classified), in a vector beyond.
  constexpr int kExaminedOnStack = 16;
  const TObjectHeader* examinedOnStack[kExaminedOnStack];
  int stacked = 0;
  std::vector<const TObjectHeader*> examined;
  for (int i = 0; i < length && simple; ++i) {
    int previous = (i + length - 1) % length;
    if (TEdge::Valency(TCell::EdgeAt(cell, previous)) <= 1 || TEdge::Valency(TCell::EdgeAt(cell, i)) <= 1) continue;
    THandle vertex = StartOf(cell, i);
    if (std::find(examinedOnStack, examinedOnStack + stacked, vertex.Object()) != examinedOnStack + stacked ||
        std::find(examined.begin(), examined.end(), vertex.Object()) != examined.end())
      continue;
    if (stacked < kExaminedOnStack)
      examinedOnStack[stacked++] = vertex.Object();
    else
      examined.push_back(vertex.Object());
    if (AnalyseVertexLink(cell, vertex) != 0) simple = false;
  }
  int result = 1;
  if (!simple) {
    result = nonFree == 2 && afterEdge.Object() != TCell::EdgeAt(cell, before).Object() ? 2 : 3;
  }
  if (arcStart != nullptr) *arcStart = s;
  if (arcEnd != nullptr) *arcEnd = e;
  return result;
}

namespace {

// A collapsing with one cutting ends in the cut of the cell along a band
// between its two free arcs, which is made only when the boundary surface
// along the cell is a sphere or a torus (IsCuttable). The vertex split before
// it does not change that surface's topology (one vertex and one edge more),
// so the test can be made on the cell as it stands.
bool CopySurfaceIsCuttable(TSpine& spine, const TObjectHeader* cell) {
  THandle thick = ThickCellOfCell(spine, cell);
  if (!thick.IsValid()) return false;
  TComplex* surface = spine.BoundarySurfaceOf(TThickCell::Part(thick, 2));
  if (surface == nullptr) return false;
  int euler = 0;
  spine.BoundarySurfaceClass(surface, &euler);
  return euler >= 0;
}

// The classes that can be performed on the cell now.
bool CanPerform(TSpine& spine, const TObjectHeader* cell, int collapsingClass) {
  if (collapsingClass == 2) return CopySurfaceIsCuttable(spine, cell);
  return collapsingClass == 1 || collapsingClass == 3;
}

}  // namespace

int FindReductionCell(TSpine& spine) {
  TObjectManager& objects = spine.Objects();
  // A read-only scan over every edge: a stop here leaves the spine as it was.
  // A cell meets the scan at each of its free edges; nothing changes during
  // the scan, so a cell found not collapsible at one is passed over at the
  // others (the scan runs after every collapsing of every step).
  // The first refusals are held in place (a scan meets few), the rest in a
  // table.
  constexpr int kHeldInPlace = 16;
  const TObjectHeader* held[kHeldInPlace];
  int heldCount = 0;
  TFlatPointerMap<char> more;
  auto refusedBefore = [&](const TObjectHeader* cell) {
    for (int k = 0; k < heldCount; ++k)
      if (held[k] == cell) return true;
    return more.Find(cell) != nullptr;
  };
  TStopPoll poll;
  for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
    poll.Step();
    if (TEdge::Valency(e) != 1) continue;
    THandle cell = TEdge::CellAt(e, 0);
    if (refusedBefore(cell.Object())) continue;
    if (CanPerform(spine, cell, ClassifyCellForCollapsing(cell, nullptr, nullptr))) return spine.CellOrdinal(cell);
    if (!cell.IsValid()) continue;
    if (heldCount < kHeldInPlace)
      held[heldCount++] = cell.Object();
    else
      more[cell.Object()] = 1;
  }
  return -1;
}

int IsCellReducible(TSpine& spine, int cellPosition, int* arcStart, int* arcEnd) {
  THandle cell = spine.NthCell(cellPosition);
  if (!cell.IsValid()) return 0;
  return ClassifyCellForCollapsing(cell, arcStart, arcEnd);
}

void ReportSimpleCollapsing(TString& text, const char* cellName, int /*collapsingClass*/, int cuttings) {
  if (QuietMode.load() != 0) return;
  if (cuttings == 0) {
    text.FormatResource(kSimpleCollapsingText, cellName);
  } else {
    text.FormatResource(kCollapsingWithCuttingsText, cellName, static_cast<unsigned>(cuttings));
  }
}

namespace {

thread_local int tDepth = 0;
thread_local int tCuttings = 0;

class TDepthScope {
 public:
  TDepthScope() { ++tDepth; }
  ~TDepthScope() { --tDepth; }
  TDepthScope(const TDepthScope&) = delete;
  TDepthScope& operator=(const TDepthScope&) = delete;
};

int CollapseBySplitting(TSpine& spine, TObjectHeader* thickCell, TString* report);
int CollapseWithCutting(TSpine& spine, TObjectHeader* thickCell, int arcEnd, TString* report);
int CutCellWithinCollapsing(TSpine& spine, const THandle& cell, TString* report);

// One collapsing, outermost or nested, without the outermost's report.
int Collapse(TSpine& spine, TObjectHeader* thickCell, TString* report, std::string& name, int& collapsingClass) {
  THandle keep(thickCell);
  THandle cell = TThickCell::Part(thickCell, 1);
  int s = -1;
  int e = -1;
  collapsingClass = ClassifyCellForCollapsing(cell, &s, &e);
  TSpine* component = spine.ComponentOfObject(thickCell);
  if (component == nullptr) return 0;
  // A cell that cannot be collapsed is cut when it has two free arcs (a
  // piece of a splitting often has): the cut counts as one of this
  // collapsing's cuttings.
  if (collapsingClass == 0 ? IsCuttable(*component, component->CellOrdinal(cell)) == 0
                           : !CanPerform(*component, cell, collapsingClass))
    return 0;
  if (tDepth == 1) {
    component->Objects().SetCreationTag(kMoveCollapsing);
    // The curves on the boundary cross the "-" copy at the free arc; pushed
    // off it first, they keep their classes when the copy goes. A cell that
    // is cut instead has no single free arc; the cut moves the curves off
    // the strip itself.
    if (collapsingClass != 0) {
      THandle minus = TThickCell::Part(thickCell, 3);
      EdgeAddLabelsAroundCell(minus, TCell::EdgeAt(minus, s), s);
    }
    if (report != nullptr) name = cell.DisplayName();
  }
  switch (collapsingClass) {
    case 0: return CutCellWithinCollapsing(*component, cell, report);
    case 1: return component->RemoveThickCell(thickCell);
    case 2: return CollapseWithCutting(*component, thickCell, e, report);
    default: return CollapseBySplitting(*component, thickCell, report);
  }
}

}  // namespace

int CollapseOrReduceCell(TSpine& spine, TObjectHeader* thickCell, TString* report, int* cuttings) {
  TDepthScope depth;
  std::string name;
  int collapsingClass = 0;
  if (tDepth > 1) return Collapse(spine, thickCell, report, name, collapsingClass);
  tCuttings = 0;
  if (cuttings != nullptr) *cuttings = 0;
  TString appended;
  // A collapsing with cuttings changes the spine in several moves; when one
  // of them refuses half-way the whole collapsing is undone.
  int result = PerformWithRollback(
      spine, [&] { return Collapse(spine, thickCell, report != nullptr ? &appended : nullptr, name, collapsingClass); });
  if (result == 0) return 0;
  if (report != nullptr) {
    TString text;
    ReportSimpleCollapsing(text, name.c_str(), collapsingClass, tCuttings);
    report->AssignString(text);
    report->AppendString(appended);
  }
  if (cuttings != nullptr) *cuttings = tCuttings;
  spine.LogEvent(kMoveCollapsing, report != nullptr && !report->Empty() ? report->CStr() : nullptr);
  return result;
}

int PerformCellReduction(TSpine& spine, int cellPosition, TString* report, int* cuttings) {
  if (cuttings != nullptr) *cuttings = 0;
  THandle cell = spine.NthCell(cellPosition);
  THandle thick = ThickCellOfCell(spine, cell);
  if (!thick.IsValid()) return 0;
  return CollapseOrReduceCell(spine, thick, report, cuttings);
}

namespace {

// The passage of the cell at position i runs along an edge that other
// passages of the cell share and no other cell passes.
bool EdgeOnlyHere(const TObjectHeader* cell, int i) {
  THandle edge = TCell::EdgeAt(cell, i);
  int valency = TEdge::Valency(edge);
  return valency > 1 && EdgePassageCount(cell, edge) == valency;
}

// Cuts the stretch from the middle of the edge of passage p to the middle of
// the edge of passage q off the thick cell (thick_surgery.h); thickCell
// becomes the rest, the piece goes to pieces.
bool CutOffStretch(TSpine& spine, THandle& thickCell, int p, int q, std::vector<THandle>& pieces) {
  TObjectHeader* rest = nullptr;
  TObjectHeader* piece = nullptr;
  if (CutOffThickStretch(spine, thickCell, p, q, &rest, &piece) == 0) return false;
  thickCell = THandle(rest);
  pieces.push_back(THandle(piece));
  return true;
}

// Cuts the cell along a band between its two free arcs without a log entry
// of its own; the cut counts for the outermost collapsing and its text joins
// that collapsing's report after a line break and a tab.
int CutCellWithinCollapsing(TSpine& spine, const THandle& cell, TString* report) {
  int position = spine.CellOrdinal(cell);
  if (IsCuttable(spine, position) == 0) return 0;
  TString text;
  if (CutAlongCellWithinMove(spine, position, report != nullptr ? &text : nullptr) == 0) return 0;
  ++tCuttings;
  if (report != nullptr && !text.Empty()) {
    report->Append("\r\n\t");
    report->AppendString(text);
  }
  return 1;
}

// Class 2: the rest of the boundary is two passages n, m of different edges
// meeting at a vertex v whose link falls apart without the cell. The piece of
// the link that holds m moves onto a new vertex joined to v by a new edge
// that only this cell passes (vertex_link_split.h); the cell then has two
// free arcs, and the cut along it is the one cutting of this collapsing.
int CollapseWithCutting(TSpine& spine, TObjectHeader* thickCell, int arcEnd, TString* report) {
  THandle thick(thickCell);
  THandle cell = TThickCell::Part(thick, 1);
  int length = TCell::BoundaryLength(cell);
  int n = (arcEnd + 1) % length;
  int m = (n + 1) % length;
  int direction = 1;
  THandle edge = TCell::PassageAt(cell, n, &direction);
  std::vector<TObjectHeader*> edges;
  TVertexLinkRecord record;
  AnalyseVertexLink(cell, TEdge::End(edge, 2, direction), &edges, &record);
  if (SplitVertexByLinkPiece(spine, thick, n, m, edges, record) == 0) return 0;
  return CutCellWithinCollapsing(spine, cell, report);
}

constexpr int kMaxSplittingDepth = 64;

int CollapseBySplitting(TSpine& spine, TObjectHeader* thickCell, TString* report) {
  if (tDepth > kMaxSplittingDepth) return 0;
  THandle thick(thickCell);
  std::vector<THandle> pieces;
  // Every cut takes a passage or a corner away from the cell for good; the
  // bound only guards against a structure that is not what it should be.
  int cutsLeft = 4 * TCell::BoundaryLength(TThickCell::Part(thick, 1)) + 16;
  // Corners beside the passages of edges that only this cell passes: the
  // piece around such a passage takes the edge away from the rest.
  for (bool changed = true; changed;) {
    changed = false;
    THandle cell = TThickCell::Part(thick, 1);
    int s = -1;
    int e = -1;
    if (CountFreeArcs(cell, &s, &e) != 1) return 0;
    int length = TCell::BoundaryLength(cell);
    for (int k = (e + 1) % length; k != s; k = (k + 1) % length) {
      if (!EdgeOnlyHere(cell, k)) continue;
      if (--cutsLeft < 0) return 0;
      // The passage k goes with the halves of its neighbours.
      if (!CutOffStretch(spine, thick, (k + length - 1) % length, (k + 1) % length, pieces)) return 0;
      changed = true;
      break;
    }
  }
  // Corners at vertices whose link falls apart without this cell. Until a
  // cut nothing changes, so a vertex the cell passes several times is
  // analysed once per pass.
  std::vector<std::pair<const TObjectHeader*, int>> analysed;
  for (bool changed = true; changed;) {
    changed = false;
    analysed.clear();
    THandle cell = TThickCell::Part(thick, 1);
    int length = TCell::BoundaryLength(cell);
    for (int i = 0; i < length; ++i) {
      int direction = 1;
      THandle edge = TCell::PassageAt(cell, i, &direction);
      const TObjectHeader* vertex = TEdge::End(edge, 2, direction).Object();
      auto known = std::find_if(analysed.begin(), analysed.end(), [&](const auto& seen) { return seen.first == vertex; });
      const int broken = known != analysed.end() ? known->second : AnalyseVertexLink(cell, vertex);
      if (known == analysed.end()) analysed.emplace_back(vertex, broken);
      if (broken != 1) continue;
      if (--cutsLeft < 0) return 0;
      if (!CutOffStretch(spine, thick, i, (i + 1) % length, pieces)) return 0;
      changed = true;
      break;
    }
  }
  if (spine.RemoveThickCell(thick) == 0) return 0;
  for (THandle& piece : pieces) CollapseOrReduceCell(spine, piece, report, nullptr);
  return 1;
}

int BrokenVertexLink(const TObjectHeader* vertex) { return AnalyseVertexLink(nullptr, vertex) != 0 ? 1 : 0; }

}  // namespace

void InstallVertexLinkCheck() { SetVertexLinkAnalysis(BrokenVertexLink); }

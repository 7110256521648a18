// The consistency check of a spine. See spine_consistency.h.
#include "model/spine_consistency.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "foundation/string_table.h"
#include "foundation/text_format.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/edge_labels.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/vertex.h"

namespace {

constexpr const char* kSpineConsistencySource = "spine_consistency";

std::atomic<TValidationFailureHandler> gFailureHandler{nullptr};
std::atomic<TVertexLinkAnalysis> gVertexLinkAnalysis{nullptr};
std::atomic<bool> gFailed{false};

// The recursion depth of ValidateSpine and the line of the first failing
// test of the outermost call. Per thread: a check runs on the thread that
// makes the move.
thread_local int tDepth = 0;
thread_local unsigned tFirstFailure = 0;
// The line reported by the last failed outermost check on this thread.
thread_local unsigned tReportedLine = 0;

// Records the first failing test (by its line) and gives 0.
int Fail(unsigned line) {
  if (tFirstFailure == 0) tFirstFailure = line;
  return 0;
}

// One level of ValidateSpine: a stop that ends the check half-way leaves the
// depth as it found it, so that the next check acts on its own failure.
class TDepthLevel {
 public:
  TDepthLevel() { ++tDepth; }
  ~TDepthLevel() { --tDepth; }
  TDepthLevel(const TDepthLevel&) = delete;
  TDepthLevel& operator=(const TDepthLevel&) = delete;
};

// The check reads the whole spine after every move; on a spine of a hundred
// thousand objects that is a second of work, which a stop must be able to
// end. Each object counts as many steps as the passages or incidences it
// reads.
int CheckObjectsPolling(const TComplex& complex, TStopPoll& poll);
int CheckSurfaceLabelsPolling(const TComplex& surface, TStopPoll& poll);
int CheckBoundarySurfacesPolling(const TSpine& spine, TStopPoll& poll);

unsigned StepsOf(int n) { return 1u + static_cast<unsigned>(n > 0 ? n : 0); }

}  // namespace

int CheckCellBoundary(const TObjectHeader* cell) {
  if (TCell::Type(cell) != 1) return 1;
  int length = TCell::BoundaryLength(cell);
  for (int i = 0; i < length; ++i) {
    int direction = 0;
    int nextDirection = 0;
    THandle edge = TCell::PassageAt(cell, i, &direction);
    THandle next = TCell::PassageAt(cell, (i + 1) % length, &nextDirection);
    if (TEdge::End(edge, 2, direction).Object() != TEdge::End(next, 1, nextDirection).Object())
      return Fail(__LINE__);
  }
  return 1;
}

int CheckEdge(const TObjectHeader* edge) { return TEdge::Valency(edge) != 0 ? 1 : Fail(__LINE__); }

int CheckVertex(const TComplex& complex, const TObjectHeader* vertex) {
  int result = 1;
  int valency = TVertex::Valency(vertex);
  if (valency == 0 && !TVertex::HasAttachedCell(vertex)) result = Fail(__LINE__);
  // How often each edge meets the vertex, counted in a sorted copy of the
  // edge list: a vertex of a large boundary surface meets tens of thousands
  // of edges, and counting each by a walk over the list made the check
  // quadratic in them. A few edges are counted directly.
  constexpr int kCountedDirectly = 16;
  std::vector<const TObjectHeader*> sorted;
  if (valency > kCountedDirectly) {
    sorted.reserve(static_cast<std::size_t>(valency));
    for (int j = 0; j < valency; ++j) sorted.push_back(TVertex::EdgeAt(vertex, j).Object());
    std::sort(sorted.begin(), sorted.end(), std::less<const TObjectHeader*>());
  }
  for (int i = 0; i < valency; ++i) {
    THandle edge = TVertex::EdgeAt(vertex, i);
    if (!edge.IsValid()) {
      result = Fail(__LINE__);
      continue;
    }
    int occurrences = 0;
    if (valency > kCountedDirectly) {
      const auto run = std::equal_range(sorted.begin(), sorted.end(), edge.Object(), std::less<const TObjectHeader*>());
      occurrences = static_cast<int>(run.second - run.first);
    } else {
      for (int j = 0; j < valency; ++j)
        if (TVertex::EdgeAt(vertex, j).Object() == edge.Object()) ++occurrences;
    }
    if (occurrences > 2 || (occurrences == 2 && !TEdge::IsLoop(edge))) result = Fail(__LINE__);
    if (!TEdge::HasEnd(edge, vertex)) result = Fail(__LINE__);
    if (!complex.Objects().Contains(edge)) result = Fail(__LINE__);
  }
  TVertexLinkAnalysis analysis = gVertexLinkAnalysis.load();
  if (analysis != nullptr && analysis(vertex) == 1) result = Fail(__LINE__);
  return result;
}

namespace {

int CheckObjectsPolling(const TComplex& complex, TStopPoll& poll) {
  int result = 1;
  const TObjectManager& objects = complex.Objects();
  for (int kind : {kCellKind, kEdgeKind, kVertexKind}) {
    for (int k = 0; k < objects.Count(); ++k) {
      const TObjectHeader* object = objects.At(k);
      if (ObjectKind(object) != kind) continue;
      int passed = 1;
      if (kind == kCellKind) {
        poll.Steps(StepsOf(TCell::BoundaryLength(object)));
        passed = CheckCellBoundary(object);
      } else if (kind == kEdgeKind) {
        poll.Step();
        passed = CheckEdge(object);
      } else {
        poll.Steps(StepsOf(TVertex::Valency(object)));
        passed = CheckVertex(complex, object);
      }
      if (passed == 0) result = 0;
    }
  }
  return result;
}

int CheckSurfaceLabelsPolling(const TComplex& surface, TStopPoll& poll) {
  if (surface.SurfaceClass() != 2) return 1;
  int result = 1;
  const TObjectManager& objects = surface.Objects();
  for (int k = 0; k < objects.Count(); ++k) {
    poll.Step();
    const TObjectHeader* vertex = objects.At(k);
    if (ObjectKind(vertex) == kVertexKind && !VertexLabelBalance(vertex)) result = Fail(__LINE__);
  }
  return result;
}

int CheckBoundarySurfacesPolling(const TSpine& spine, TStopPoll& poll) {
  int result = 1;
  bool orientable = spine.Orientability(2) != 0;
  for (int i = 0; i < spine.BoundaryCount(); ++i) {
    const TComplex& surface = *spine.BoundarySurfaceAt(i);
    if (CheckObjectsPolling(surface, poll) == 0) result = 0;
    if (orientable && CheckSurfaceLabelsPolling(surface, poll) == 0) result = 0;
  }
  return result;
}

}  // namespace

int CheckObjects(const TComplex& complex) {
  TStopPoll poll;
  return CheckObjectsPolling(complex, poll);
}

int CheckSurfaceLabels(const TComplex& surface) {
  TStopPoll poll;
  return CheckSurfaceLabelsPolling(surface, poll);
}

int CheckBoundarySurfaces(const TSpine& spine) {
  TStopPoll poll;
  return CheckBoundarySurfacesPolling(spine, poll);
}

int CheckThickCell(const TSpine& spine, const TObjectHeader* cell) {
  THandle thick = ThickCellOfCell(spine, cell);
  THandle plus = TThickCell::Part(thick, 2);
  THandle minus = TThickCell::Part(thick, 3);
  if (!thick.IsValid() || !plus.IsValid() || !minus.IsValid()) return Fail(__LINE__);
  int length = TCell::BoundaryLength(cell);
  if (TCell::BoundaryLength(plus) != length || TCell::BoundaryLength(minus) != length)
    return Fail(__LINE__);
  if (length == 0) {
    const TObjectHeader* parts[] = {cell, plus.Object(), minus.Object()};
    for (const TObjectHeader* part : parts)
      if (TCell::Type(part) != 2 || !TCell::AttachedVertex(part).IsValid()) return Fail(__LINE__);
    return 1;
  }
  bool orientable = spine.Orientability(2) != 0;
  int result = 1;
  for (int i = 0; i < length; ++i) {
    THandle edge = TCell::EdgeAt(cell, i);
    THandle thickEdge = ThickEdgeOfObject(spine, edge);
    THandle plusSide = TCell::EdgeAt(plus, i);
    THandle minusSide = TCell::EdgeAt(minus, i);
    if (!thickEdge.IsValid() || TThickEdge::SideIndex(thickEdge, plusSide) < 0 ||
        TThickEdge::SideIndex(thickEdge, minusSide) < 0) {
      result = Fail(__LINE__);
      continue;
    }
    if (!orientable) continue;
    // A cell that runs along an edge twice, once each way, is two-sided only
    // when its "+" copy stays on one side of the edge's sheets.
    bool crossed = EdgePassageCount(plus, minusSide) != 0 || EdgePassageCount(minus, plusSide) != 0;
    if (crossed && EdgePassageCount(cell, edge) == 2 && CellAlgebraicPassages(cell, edge) == 0)
      result = Fail(__LINE__);
  }
  return result;
}

int CheckMoleculeTable(const TSpine& spine) {
  const TObjectTable* table = spine.MoleculeTable();
  if (table == nullptr) return Fail(__LINE__);
  if (spine.Next() != nullptr && table->Next() == nullptr) return Fail(__LINE__);
  int result = 1;
  TStopPoll poll;
  for (int k = 0; k < table->Count(); ++k) {
    poll.Step();
    const TObjectHeader* edge = table->At(k);
    if (ObjectKind(edge) != kMoleculeEdgeKind) continue;
    for (int n = 1; n <= 2; ++n) {
      THandle end = TEdge::End(edge, n);
      if (!end.IsValid()) {
        result = Fail(__LINE__);
      } else if (TMoleculeVertex::AtomType(end) == kExternalAtom &&
                 !TMoleculeVertex::LinkedObject(end).IsValid()) {
        result = Fail(__LINE__);
      }
    }
  }
  return result;
}

int ValidateSpine(TSpine& spine) {
  if (tDepth == 0) tFirstFailure = 0;
  int result = 1;
  {
    TDepthLevel level;
    TStopPoll poll;
    if (CheckObjectsPolling(spine, poll) == 0) result = 0;
    if (CheckBoundarySurfacesPolling(spine, poll) == 0) result = 0;
    if (spine.IsThickened()) {
      for (int n = 0;; ++n) {
        THandle cell = spine.NthCell(n);
        if (!cell.IsValid()) break;
        poll.Steps(StepsOf(TCell::BoundaryLength(cell)));
        if (CheckThickCell(spine, cell) == 0) result = 0;
      }
      if (CheckMoleculeTable(spine) == 0) result = 0;
    }
    if (spine.Next() != nullptr && ValidateSpine(*spine.Next()) == 0) result = 0;
  }
  if (result == 0 && tDepth == 0) {
    ReportInternalError(kSpineConsistencySource, tFirstFailure);
    tReportedLine = tFirstFailure;
    gFailed.store(true);
    if (TValidationFailureHandler handler = gFailureHandler.load()) handler();
  }
  return result;
}

int ValidateSpineChecked(TSpine& spine, const char* /*context*/) { return ValidateSpine(spine); }

void SetValidationFailureHandler(TValidationFailureHandler handler) { gFailureHandler.store(handler); }
bool SpineValidationFailed() { return gFailed.load(); }
void ClearSpineValidationFailure() {
  gFailed.store(false);
  tReportedLine = 0;
}
std::string SpineValidationFailureText() {
  if (tReportedLine == 0) return {};
  return FormatText(StringTableText(155).value_or("Internal error : %s %u"), kSpineConsistencySource, tReportedLine);
}
void SetVertexLinkAnalysis(TVertexLinkAnalysis analysis) { gVertexLinkAnalysis.store(analysis); }

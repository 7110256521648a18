// Cutting along a normal torus. See normal_torus_cutting.h.
#include "moves/normal_torus_cutting.h"

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "foundation/heap_string.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/object_kinds.h"
#include "model/object_table.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "moves/move_rollback.h"
#include "moves/move_types.h"
#include "moves/torus_coordinates.h"

namespace {

// Report resource ids: ReportNormalTorusCutting uses the first when the separation flag is 2 and
// the second for any other flag.
constexpr int kNonSeparatingText = 306;
constexpr int kSeparatingText = 307;

// The thick edge of a spine edge with its arc count per side.
struct TEdgeArcs {
  THandle thick;
  // The three sides of the thick edge. Each must have valency 2, and they are reused as the
  // outermost sides of the new regions after the old thick edge is released.
  THandle sides[3];
  // arcs[s] is the number of cut-surface arcs at side s: half of twice the plates of the two cells
  // at that side minus the plates of all three cells at the edge. For plates 2, 2 and 0, the side
  // between the two 2s gets (8 - 4) / 2 = 2 arcs and each of the other sides gets 0.
  int arcs[3] = {0, 0, 0};
};

// One passage of a cell: the edge, its direction, and the sides its "+" and
// "-" copies run along.
struct TPassage {
  const TObjectHeader* edge = nullptr;
  int direction = 1;
  // Indexes 0 to 2 into TEdgeArcs::sides; -1 means the copy's edge is not a side of the thick
  // edge, and Cut rejects that.
  int plusSide = -1;
  int minusSide = -1;
};

// One spine cell with its thick cell and plate count. Passages follow the cell's boundary order,
// so passage p also sits at position p in both copies.
struct TCellPlan {
  THandle cell;
  THandle thick;
  int plates = 0;
  std::vector<TPassage> passages;
};

// The new edges, made on first use: region (edge, corner side, index) of the
// spine (index = arcs of the corner: the central region), and the two sides
// of arc (edge, corner side, index) of the cut surface.
class TCutEdges {
 public:
  TCutEdges(TSpine& spine, TComplex& surface) : spine_(spine), surface_(surface) {}

  // An index at or past the corner's arc count maps to the central key (side 3, index 0), so every
  // layer that reaches the middle shares one edge. For example, with 2 arcs at the side, index 2
  // gives the central region.
  THandle Region(const TObjectHeader* edge, int side, int index, const TEdgeArcs& arcs) {
    if (index >= arcs.arcs[side]) side = 3, index = 0;
    THandle& slot = regions_[{edge, side, index}];
    if (!slot.IsValid()) slot = THandle(spine_.Objects().CreateObject(kEdgeKind));
    return slot;
  }
  // Both sides of an arc are created together in the surface and recorded as each other's twins;
  // outer picks the first of the pair.
  THandle Arc(const TObjectHeader* edge, int side, int index, bool outer) {
    auto key = std::make_tuple(edge, side, index);
    auto found = arcs_.find(key);
    if (found == arcs_.end()) {
      THandle a(surface_.Objects().CreateObject(kEdgeKind));
      THandle b(surface_.Objects().CreateObject(kEdgeKind));
      twins_[a.Object()] = b;
      twins_[b.Object()] = a;
      found = arcs_.emplace(key, std::make_pair(a, b)).first;
    }
    return outer ? found->second.first : found->second.second;
  }
  const std::map<std::tuple<const TObjectHeader*, int, int>, THandle>& Regions() const { return regions_; }
  THandle Twin(const TObjectHeader* edge) const {
    auto found = twins_.find(edge);
    return found == twins_.end() ? THandle() : found->second;
  }

 private:
  TSpine& spine_;
  TComplex& surface_;
  std::map<std::tuple<const TObjectHeader*, int, int>, THandle> regions_;
  std::map<std::tuple<const TObjectHeader*, int, int>, std::pair<THandle, THandle>> arcs_;
  std::unordered_map<const TObjectHeader*, THandle> twins_;
};

// Appends the (edge, direction) pairs in order, so the word's order becomes the new cell's
// boundary order.
THandle NewCell(TObjectManager& objects, const std::vector<std::pair<THandle, int>>& word) {
  THandle cell(objects.CreateObject(kCellKind));
  for (const auto& [edge, direction] : word) TCell::AppendPassage(cell, edge, direction);
  return cell;
}

// Returns 0 when the spine or plate vector is rejected or the cut does not give two class-2
// surfaces, and otherwise a nonzero separation flag. Any rejection made before the new boundary
// surface is created leaves the spine untouched.
int Cut(TSpine& spine, const std::vector<std::uint8_t>& plates, TString* text) {
  if (!spine.IsThickened() || spine.IsEmpty()) return 0;
  std::vector<TCellPlan> plans;
  std::unordered_map<const TObjectHeader*, int> platesOfCell;
  TStopPoll poll;
  // Needs one plate count per cell in NthCell order. A missing entry, a cell not of type 1, or a
  // cell without a thick cell rejects the vector; extra entries are rejected after the walk.
  for (int i = 0;; ++i) {
    poll.Step();
    THandle cell = spine.NthCell(i);
    if (!cell.IsValid()) break;
    if (static_cast<std::size_t>(i) >= plates.size()) return 0;
    THandle thick = ThickCellOfCell(spine, cell);
    if (!thick.IsValid() || TCell::Type(cell) != 1) return 0;
    plans.push_back({cell, thick, plates[static_cast<std::size_t>(i)], {}});
    // All three parts of the thick cell map to the plate count, so lookups through the cells
    // around spine edges and through the cells at their sides both find it.
    for (int part = 1; part <= 3; ++part) platesOfCell[TThickCell::Part(thick, part).Object()] = plans.back().plates;
  }
  if (plans.size() != plates.size()) return 0;
  bool any = false;
  for (std::uint8_t k : plates) {
    poll.Step();
    any = any || k != 0;
  }
  if (!any) return 0;

  // The arc counts at every edge, and the sides every passage runs along.
  std::unordered_map<const TObjectHeader*, TEdgeArcs> edges;
  for (TCellPlan& plan : plans) {
    THandle plus = TThickCell::Part(plan.thick, 2);
    THandle minus = TThickCell::Part(plan.thick, 3);
    for (int p = 0; p < TCell::BoundaryLength(plan.cell); ++p) {
      poll.Step();
      int d = 1;
      THandle e = TCell::PassageAt(plan.cell, p, &d);
      auto found = edges.find(e.Object());
      if (found == edges.end()) {
        TEdgeArcs arcs;
        arcs.thick = ThickEdgeOfObject(spine, e);
        if (!arcs.thick.IsValid() || TEdge::Valency(e) != 3) return 0;
        int total = 0;
        for (int w = 0; w < 3; ++w) total += platesOfCell[TEdge::CellAt(e, w).Object()];
        for (int s = 0; s < 3; ++s) {
          arcs.sides[s] = TThickEdge::Side(arcs.thick, s);
          if (!arcs.sides[s].IsValid() || TEdge::Valency(arcs.sides[s]) != 2) return 0;
          const int twice = 2 * (platesOfCell[TEdge::CellAt(arcs.sides[s], 0).Object()] +
                                 platesOfCell[TEdge::CellAt(arcs.sides[s], 1).Object()]) - total;
          // A negative or odd value gives no whole arc count, so the vector is rejected.
          if (twice < 0 || twice % 2 != 0) return 0;
          arcs.arcs[s] = twice / 2;
        }
        found = edges.emplace(e.Object(), arcs).first;
      }
      const TEdgeArcs& arcs = found->second;
      TPassage passage{e.Object(), d, TThickEdge::SideIndex(arcs.thick, TCell::EdgeAt(plus, p)),
                       TThickEdge::SideIndex(arcs.thick, TCell::EdgeAt(minus, p))};
      // Every plate of the cell ends at one of the two corners, so the arc counts there must add
      // up to its plates. For example, 3 plates with 1 arc at the "-" side need 2 arcs at the "+"
      // side.
      if (passage.plusSide < 0 || passage.minusSide < 0 || passage.plusSide == passage.minusSide ||
          arcs.arcs[passage.plusSide] + arcs.arcs[passage.minusSide] != plan.plates)
        return 0;
      plan.passages.push_back(passage);
    }
  }

  // The surfaces produced by the cut are looked up at indexes before and before + 1 once the split
  // is done.
  const int before = spine.BoundaryCount();
  TComplex* surface = spine.NewBoundarySurface();
  spine.SetLastBoundaryNumber(spine.LastBoundaryNumber() + 1);
  ObjectSetNumber(surface->Component(), spine.LastBoundaryNumber());
  TCutEdges made(spine, *surface);
  // Layer i of a cell with k plates lies above plate i and below plate
  // i + 1; the top plates turn into the corner on the "+" side (the top one
  // outermost), the bottom ones into the corner on the "-" side.
  auto region = [&](const TPassage& p, int k, int i) {
    const TEdgeArcs& arcs = edges.at(p.edge);
    // Layers up to the "-" arc count sit in the "-" corner, and the rest sit in the "+" corner
    // counted from the top. With k = 3, 1 arc at "-" and 2 at "+": layer 0 gives (-, 0), layer 1
    // gives (+, 2), which is central, layer 2 gives (+, 1) and layer 3 gives (+, 0).
    if (i >= arcs.arcs[p.minusSide]) return made.Region(p.edge, p.plusSide, k - i, arcs);
    return made.Region(p.edge, p.minusSide, i, arcs);
  };
  auto plateAbove = [&](const TPassage& p, int k, int i) {
    const TEdgeArcs& arcs = edges.at(p.edge);
    // For the same plate, this returns the opposite side of the arc from the one plateBelow
    // returns, so the two layers that meet at a plate bound its two sides.
    if (i + 1 > arcs.arcs[p.minusSide]) return made.Arc(p.edge, p.plusSide, k - i, false);
    return made.Arc(p.edge, p.minusSide, i + 1, true);
  };
  auto plateBelow = [&](const TPassage& p, int k, int i) {
    const TEdgeArcs& arcs = edges.at(p.edge);
    if (i > arcs.arcs[p.minusSide]) return made.Arc(p.edge, p.plusSide, k - i + 1, true);
    return made.Arc(p.edge, p.minusSide, i, false);
  };

  // The old thick edges give way to those of the regions.
  for (auto& [edge, arcs] : edges) {
    poll.Step();
    // Sides are detached from the last index down, then the thick edge is released and
    // unregistered; the side edges survive and are reused below.
    for (int s = 2; s >= 0; --s) TThickEdge::Detach(arcs.thick, arcs.sides[s]);
    ObjectReleaseByKind(arcs.thick);
    spine.Objects().Unregister(arcs.thick);
  }
  std::vector<THandle> surfaceCells;
  for (TCellPlan& plan : plans) {
    const int k = plan.plates;
    // A cell with k plates makes k + 1 layers along each of its passages.
    poll.Steps(static_cast<unsigned>(plan.passages.size() + 1) * static_cast<unsigned>(k + 1));
    // words[i] is layer i's spine boundary. above[i] is its "+" copy along plate i + 1, with none
    // for the top layer. below[i] is its "-" copy along plate i, with none for layer 0.
    std::vector<std::vector<std::pair<THandle, int>>> words(static_cast<std::size_t>(k) + 1);
    std::vector<std::vector<std::pair<THandle, int>>> above(static_cast<std::size_t>(k) + 1);
    std::vector<std::vector<std::pair<THandle, int>>> below(static_cast<std::size_t>(k) + 1);
    for (const TPassage& p : plan.passages) {
      for (int i = 0; i <= k; ++i) {
        words[static_cast<std::size_t>(i)].emplace_back(region(p, k, i), p.direction);
        if (i < k) above[static_cast<std::size_t>(i)].emplace_back(plateAbove(p, k, i), p.direction);
        if (i > 0) below[static_cast<std::size_t>(i)].emplace_back(plateBelow(p, k, i), p.direction);
      }
    }
    // Layer 0 is the old thick cell with its "-" copy; the top layer takes
    // the old "+" copy.
    for (int p = 0; p < static_cast<int>(plan.passages.size()); ++p) {
      const auto& [edge, direction] = words[0][static_cast<std::size_t>(p)];
      // The original cell is rewritten in place. With k = 0, every passage maps to a central
      // region and nothing else changes.
      TCell::ReplacePassage(plan.cell, p, edge, direction);
    }
    if (k == 0) continue;
    TThickCell* layer0 = TThickCell::Of(plan.thick);
    THandle oldPlus = layer0->plusCopy;
    layer0->plusCopy.Assign(plan.thick, NewCell(surface->Objects(), above[0]));
    // Every new surface cell is collected so that its corners can be joined at the end.
    surfaceCells.push_back(layer0->plusCopy);
    for (int i = 1; i <= k; ++i) {
      // Layers 1 to k each get a new thick cell, spine cell and "-" copy.
      THandle thick(spine.Objects().CreateObject(kThickCellKind));
      TThickCell* layer = TThickCell::Of(thick);
      layer->cell.Assign(thick, NewCell(spine.Objects(), words[static_cast<std::size_t>(i)]));
      layer->minusCopy.Assign(thick, NewCell(surface->Objects(), below[static_cast<std::size_t>(i)]));
      surfaceCells.push_back(layer->minusCopy);
      if (i < k) {
        layer->plusCopy.Assign(thick, NewCell(surface->Objects(), above[static_cast<std::size_t>(i)]));
        surfaceCells.push_back(layer->plusCopy);
      } else {
        layer->plusCopy.Assign(thick, oldPlus);
      }
    }
  }
  // The thick edges of the regions: a corner region lies between the arcs
  // on its two sides (the old side outermost), the central one between the
  // innermost arcs of the corners (the old side of a corner without arcs).
  for (const auto& [key, edge] : made.Regions()) {
    poll.Step();
    const auto& [old, side, index] = key;
    const TEdgeArcs& arcs = edges.at(old);
    THandle thick(spine.Objects().CreateObject(kThickEdgeKind));
    TThickEdge::CopyNameToObject(thick, edge);
    if (side == 3) {
      for (int s = 0; s < 3; ++s)
        TThickEdge::AddSide(thick, arcs.arcs[s] == 0 ? arcs.sides[s] : made.Arc(old, s, arcs.arcs[s], false), s);
    } else {
      TThickEdge::AddSide(thick, index == 0 ? arcs.sides[side] : made.Arc(old, side, index, false), 0);
      // A corner region exists only for indexes below its corner's arc count, so arc index + 1 is
      // always one of that corner's arcs.
      TThickEdge::AddSide(thick, made.Arc(old, side, index + 1, true), 1);
    }
  }
  for (int i = 0;; ++i) {
    poll.Step();
    THandle cell = spine.NthCell(i);
    if (!cell.IsValid()) break;
    // Corners are rejoined on every spine cell, new layers included, because all passages now run
    // along the region edges.
    TCell::JoinCorners(cell, spine.Objects());
  }
  for (const THandle& cell : surfaceCells) {
    poll.Step();
    TCell::JoinCorners(cell, surface->Objects());
  }

  spine.SplitBoundarySurface(surface);
  TComplex* first = spine.BoundarySurfaceAt(before);
  TComplex* second = spine.BoundaryCount() > before + 1 ? spine.BoundarySurfaceAt(before + 1) : nullptr;
  // The first two surfaces after the split must both be of class 2; otherwise the cut is rejected,
  // even though the spine has already been changed.
  if (first == nullptr || second == nullptr || spine.BoundarySurfaceClass(first) != 2 ||
      spine.BoundarySurfaceClass(second) != 2)
    return 0;
  SetTorusCoordinates(spine, *first);
  const TObjectManager& objects = first->Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    poll.Step();
    TObjectHeader* edge = objects.At(i);
    if (ObjectKind(edge) != kEdgeKind) continue;
    // Each arc edge of the first surface passes its labels to its twin, with the first label
    // negated.
    THandle twin = made.Twin(edge);
    if (!twin.IsValid()) continue;
    int labels[4] = {0, 0, 0, 0};
    TEdge::LabelsAreZero(edge, labels);
    labels[0] = -labels[0];
    TEdge::SetLabels(twin, labels, 1);
  }
  int flag = 0;
  // When a molecule table is present, its result becomes the flag; a result of 0 falls back to the
  // component test.
  if (TObjectTable* table = spine.MoleculeTable()) flag = table->AssembleFromPieces(first, second);
  // Without a piece to record the cut in, the spine's components still say
  // whether the torus separates.
  if (flag == 0) flag = spine.SplitIntoComponents() != 0 ? 1 : 2;
  if (text != nullptr) ReportNormalTorusCutting(*text, plates, flag);
  return flag;
}

}  // namespace

int CutAlongNormalTorusPlates(TSpine& spine, const std::vector<std::uint8_t>& plates, TString* text) {
  return PerformWithRollback(spine, [&] { return Cut(spine, plates, text); });
}

int CutAlongNormalTorusMove(TSpine& spine, const std::vector<std::uint8_t>& plates, TString* text) {
  TString report;
  const int flag = PerformWithRollback(spine, [&] {
    // Objects created during the cut carry this move's creation tag.
    spine.Objects().SetCreationTag(kMoveNormalTorus);
    return Cut(spine, plates, &report);
  });
  // On failure nothing is copied or logged; on success the report is copied out and logged, with
  // null when it is empty.
  if (flag == 0) return 0;
  if (text != nullptr) text->AssignString(report);
  spine.LogEvent(kMoveNormalTorus, report.Empty() ? nullptr : report.CStr());
  return flag;
}

void ReportNormalTorusCutting(TString& text, const std::vector<std::uint8_t>& plates, int separationFlag) {
  // For plates 1, 0 and 2 this builds "{1,0,2}", which is then formatted into the chosen resource.
  std::string vector = "{";
  for (std::size_t i = 0; i < plates.size(); ++i)
    vector += std::to_string(plates[i]) + (i + 1 < plates.size() ? "," : "}");
  text.FormatResource(separationFlag == 2 ? kNonSeparatingText : kSeparatingText, vector.c_str());
}

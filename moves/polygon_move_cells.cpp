// The sides and cells a polygon move names. See polygon_move_cells.h.
#include "moves/polygon_move_cells.h"

#include <utility>

#include "foundation/heap_string.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/object_kinds.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "moves/polygon_move_finder.h"
#include "moves/polygon_move_text.h"

namespace {


TObjectHeader* CellOf(const TObjectHeader* edge, int i) { return TEdge::CellAt(edge, i).Object(); }

bool HasCell(const TObjectHeader* edge, const TObjectHeader* cell) {
  return cell != nullptr && (CellOf(edge, 0) == cell || CellOf(edge, 1) == cell);
}

// The first side cell of a that is also a side cell of b; null when none.
TObjectHeader* CommonCell(const TObjectHeader* a, const TObjectHeader* b) {
  for (int i = 0; i < 2; ++i)
    if (HasCell(b, CellOf(a, i))) return CellOf(a, i);
  return nullptr;
}

// The side cell of the edge other than the given one (the second when both
// are the same cell).
TObjectHeader* OtherCell(const TObjectHeader* edge, const TObjectHeader* cell) {
  return CellOf(edge, 0) == cell ? CellOf(edge, 1) : CellOf(edge, 0);
}

}  // namespace

int PolygonMoveNamesOf(TSpine& spine, int subtype, int surfaceIndex, const int positions[4], TPolygonMoveNames& out) {
  out = TPolygonMoveNames();
  if (subtype < 1 || subtype > 14 || positions == nullptr) return 0;
  TComplex* surface = spine.BoundarySurfaceAt(surfaceIndex);
  if (surface == nullptr) return 0;
  const int k = PolygonSideCount(subtype);
  TObjectHeader* e[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < k; ++i) {
    e[i] = surface->Objects().NthOfKind(kEdgeKind, positions[i]);
    if (e[i] == nullptr || TEdge::Valency(e[i]) < 2) return 0;
  }
  auto thick = [&](const TObjectHeader* cell) { return ThickCellOfCell(spine, cell).Object(); };
  TObjectHeader* named[4] = {nullptr, nullptr, nullptr, nullptr};
  switch (subtype) {
    case 1:
      named[0] = thick(CellOf(e[0], 0));
      named[1] = thick(CellOf(e[0], 1));
      break;
    case 2: {
      // A is the cell of e1 and e2; B the other cell of e1, C that of e2.
      TObjectHeader* a = CellOf(e[0], 0);
      TObjectHeader* b = CellOf(e[0], 1);
      if (!HasCell(e[1], a)) std::swap(a, b);
      if (!HasCell(e[1], a)) return 0;
      named[0] = thick(a);
      named[1] = thick(OtherCell(e[1], a));
      named[2] = thick(b);
      break;
    }
    case 3: {
      // The doubled side (one cell Y on both its banks) becomes e2.
      TObjectHeader* y = nullptr;
      TObjectHeader* x = nullptr;
      if (CellOf(e[0], 0) == CellOf(e[0], 1)) {
        y = CellOf(e[0], 0);
        x = OtherCell(e[1], y);
        std::swap(e[0], e[1]);
      } else {
        if (CellOf(e[1], 0) != CellOf(e[1], 1)) std::swap(e[1], e[2]);
        y = CellOf(e[1], 0);
        x = OtherCell(e[0], y);
      }
      named[0] = thick(y);
      named[1] = thick(x);
      break;
    }
    case 4: {
      // Cells (e1, e2) and (e2, e3) are to be the two copies of one spine
      // cell; cell (e1, e3) is the third polygon cell.
      if (thick(CommonCell(e[0], e[1])) == thick(CommonCell(e[0], e[2]))) std::swap(e[0], e[1]);
      else if (thick(CommonCell(e[1], e[2])) == thick(CommonCell(e[0], e[2]))) std::swap(e[1], e[2]);
      TObjectHeader* ab = CommonCell(e[0], e[1]);
      TObjectHeader* ac = CommonCell(e[0], e[2]);
      if (ab == nullptr || ac == nullptr) return 0;
      named[0] = thick(ab);
      named[1] = thick(ac);
      break;
    }
    case 5: {
      // The side that crosses from one copy of a spine cell to the other
      // becomes e2; the other cell is the one of e1 outside that thick cell.
      int crossing = -1;
      for (int i = 0; i < 3 && crossing < 0; ++i)
        if (thick(CellOf(e[i], 0)) == thick(CellOf(e[i], 1))) crossing = i;
      if (crossing < 0) return 0;
      if (crossing == 0) std::swap(e[0], e[1]);
      if (crossing == 2) std::swap(e[1], e[2]);
      TObjectHeader* y = thick(CellOf(e[1], 0));
      TObjectHeader* x = thick(CellOf(e[0], 0));
      if (x == y) x = thick(CellOf(e[0], 1));
      named[0] = y;
      named[1] = x;
      break;
    }
    default: {
      TObjectHeader* sides[8];
      TObjectHeader* thickCells[8];
      for (int i = 0; i < 8; ++i) {
        sides[i] = CellOf(e[i / 2], i % 2);
        thickCells[i] = thick(sides[i]);
      }
      TQuadrangleArrangement q;
      if (ClassifyQuadrangle(e, sides, thickCells, q) != 1) return 0;
      for (int i = 0; i < 4; ++i) {
        e[i] = q.edges[i].Object();
        named[i] = q.thick[i].Object();
      }
      break;
    }
  }
  const int cells = subtype == 2 ? 3 : subtype <= 5 ? 2 : 4;
  for (int i = 0; i < cells; ++i)
    if (named[i] == nullptr) return 0;
  for (int i = 0; i < 4; ++i) {
    out.edges[i] = e[i];
    out.thickCells[i] = named[i];
  }
  return 1;
}

int ReportPolygonMoveCells(TString& text, TSpine& spine, int subtype, int surfaceIndex, const int positions[4]) {
  TPolygonMoveNames names;
  if (PolygonMoveNamesOf(spine, subtype, surfaceIndex, positions, names) == 0) return 0;
  return ReportPolygonMove(text, subtype, names.edges[0], names.edges[1], names.edges[2], names.edges[3],
                           names.thickCells[0], names.thickCells[1], names.thickCells[2], names.thickCells[3]);
}

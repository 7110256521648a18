// The sides and the cells that a polygon move names in its move text.
//
// The finder gives the sides of a polygon as edge ordinals of a boundary
// surface, in ascending order. Each performer first puts them in a normal
// order of its own (the doubled side second, the side whose two cells are
// copies of one spine cell second, a quadrangle in cycle order) and then
// names, beside the sides, the thick cells of the polygon's cells in the
// order its construction uses them. The long text of the move log names
// exactly these, read before anything is changed.
#pragma once

class TSpine;
class TString;
struct TObjectHeader;

struct TPolygonMoveNames {
  TObjectHeader* edges[4] = {nullptr, nullptr, nullptr, nullptr};
  // Thick cells; the text names their part 1 (the spine cell).
  TObjectHeader* thickCells[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The sides and cells of the candidate (subtype 1 to 14), per subtype:
//   1 biangle: e1, e2; the thick cells of the two cells of e1.
//   2 triangle on three cells: e1, e2, e3; the thick cells of A (the cell of
//     e1 and e2), C (the other cell of e2) and B (the other cell of e1).
//   3 triangle on two cells, one side: the doubled side made e2 (e1 and e2,
//     or e2 and e3, exchanged); the thick cells of the doubled side's cell Y
//     and of the other cell X.
//   4 triangle on two cells, two sides: the sides exchanged so that the
//     cells (e1, e2) and (e2, e3) are copies of one spine cell; that thick
//     cell, then the thick cell of the cell (e1, e3).
//   5 autocrossing triangle: the side whose two cells are copies of one
//     spine cell made e2; that thick cell, then the other one.
//   6..14 quadrangles: the sides in cycle order and the thick cells T0..T3
//     of the lateral cells between them.
// 0 when the surface or a side does not exist, or the sides do not fit the
// subtype's shape (then nothing is named).
int PolygonMoveNamesOf(TSpine& spine, int subtype, int surfaceIndex, const int positions[4], TPolygonMoveNames& out);

// Writes the long text of the move (ReportPolygonMove) with those names.
// 0, text untouched, when PolygonMoveNamesOf gives 0 or in quiet mode.
int ReportPolygonMoveCells(TString& text, TSpine& spine, int subtype, int surfaceIndex, const int positions[4]);

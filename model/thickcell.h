// Thick cells (kind 9): a 2-cell of a spine with its two parallel copies.
//
// In the regular neighbourhood of a spine each 2-cell C is thickened to
// C x [-1, 1]; its two faces C x {+1} and C x {-1} are cells of the boundary
// surfaces, the "+" copy and the "-" copy. Along each passage of C over an
// edge e, the "+" copy runs along the side of e's thick edge between C's wing
// and the wing on C's "+" side, the "-" copy along the side towards the third
// wing. Which neighbour lies on the "+" side is carried from passage to
// passage around the vertex between them: the vertex's link is the complete
// graph on its four edge ends, each cell corner an edge of that graph; the
// "+" side of C at the incoming edge is a triangle of the link bounded by
// C's corner, the corner of the "+" neighbour N and a third corner Y, and Y is
// then C's "+" neighbour at the outgoing edge.
//
// Going once around C brings the "+" side back either to itself, when C is
// two-sided (its copies close up separately), or to the "-" side, when the
// sheets along C's boundary come back with a twist: then the two copies form
// one cell of twice the length, and the spine has no thickening (a disc in a
// 3-manifold is always two-sided).
//
// Parts are addressed by number: 1 the spine cell, 2 the "+" copy, 3 the "-"
// copy. Operations take the thick cell as a raw object pointer and accept null
// or another kind. Internal errors name the source "thickcell".
#pragma once

#include <vector>

#include "model/handle.h"
#include "model/object_list.h"
#include "model/thickedge.h"

class TComplex;
class TObjectManager;
class TObjectCorrespondence;

// The thick edge of each edge of a spine.
using TThickEdgeIndex = TFlatPointerMap<TObjectHeader*>;

struct TThickCell : TObjectHeader {
  TThickSlot minusCopy;    // part 3
  TThickSlot cell;         // part 1
  TThickSlot plusCopy;     // part 2
  // counted; the thick edge of each passage, during construction only (no
  // body outside it: most thick cells are copies that never build)
  TObjectList thickEdges = TObjectList::WithoutBody();

  // The thick-cell data of a kind-9 object; null otherwise.
  static TThickCell* Of(const TObjectHeader* object);
  // Whether the object is this thick cell's cell or one of its copies.
  bool Holds(const TObjectHeader* object) const {
    return cell.Object() == object || plusCopy.Object() == object || minusCopy.Object() == object;
  }

  // Makes c part 1 (naming it and this thick cell alike, or numbering them
  // alike while names are suppressed), creates the two copies in the
  // thickening complex and records the thick edge of every passage. A cell
  // without boundary word is reported ("Cell %s has empty boundary curve"
  // under "Thicking error : ") and gives 0. With an index of the thick edge
  // of every edge, the thick edges are looked up there instead of searched
  // for among the spine's objects (a search that made thickening quadratic).
  static int Build(TObjectHeader* thickCell, TObjectHeader* cell, const TComplex& spine,
                   TComplex& thickening, const TThickEdgeIndex* index = nullptr);
  // Builds the boundary words of the two copies and adds them to the
  // thickening complex. 1 when the cell is two-sided; 0 when its sides cross
  // over (the copies then form one cell of twice the length, added alone) or
  // when a corner cannot be followed (reported).
  // With an index of the wings' passages (IndexWingPassages), no word is
  // searched. With forward, it receives for each passage whether the "+"
  // copy's side lies between the cell's wing and the wing after it (position
  // + 1, modulo 3) at the thick edge: the thickening reads the orientability
  // of the manifold from these.
  static int BuildAll(TObjectHeader* thickCell, TComplex& thickening,
                      const TWingPassages* wings = nullptr,
                      std::vector<signed char>* forward = nullptr);

  // Part 1, 2 or 3; a null handle otherwise.
  static THandle Part(const TObjectHeader* thickCell, int n);
  // Names the object after the thick cell (part 1 its display name, 2 with
  // "+", 3 with "-") unless names are suppressed, and stores it as part n.
  static void NamePart(TObjectHeader* thickCell, TObjectHeader* object, int n);
  // Gives the thick cell and part 1 the number n; unless names are suppressed
  // renames the three parts after the thick cell.
  static void SetNumber(TObjectHeader* thickCell, int n);
  static int CellBoundaryLength(const TObjectHeader* thickCell);
  // The consistency test of part 1's boundary (CheckCellBoundary,
  // spine_consistency.h): 1 when its word closes up, 0 when it does not or
  // there is no part 1.
  static int CheckCellBoundary(const TObjectHeader* thickCell);
  // The thick edge of the edge of passage i of part 1 (from the construction
  // list while it exists, else looked up).
  static THandle ThickEdgeAtPassage(const TObjectHeader* thickCell, int i);
  // TCell::RotateBoundary on all three parts; 1 when all three succeed.
  static int RotateParts(TObjectHeader* thickCell, int i, int reverse);

  // Rebuilds passage i when its edge e is split in two, from the thick edges
  // of the halves: first, the half from e's end 1, and second. Part 1's
  // passage becomes their edges, and each copy's passage, a side k of e's
  // thick edge, becomes side k of first and side k of second (in that order
  // along e, the other way round against it: TCell::BuildFromEdges), so the
  // three words still correspond position by position. The trackers
  // (positions of the thick cell) move as BuildFromEdges moves them.
  // Each wing of e is glued on its own; e and its sides leave their
  // complexes with their last passage, e's thick edge stays the caller's.
  // 1, or 0 with nothing changed when the halves do not split e and the
  // sides at i, or a copy does not run along a side of e's thick edge at i.
  static int Glue(TObjectHeader* thickCell, int i, const TObjectHeader* first,
                  const TObjectHeader* second, int* s = nullptr, int* t = nullptr);

  // The wing position, at the thick edge of passage i, of the wing that is
  // passage i of part 1; -1 (an internal error) when there is none.
  static int PassagePosition(const TObjectHeader* thickCell, int i);
  // The wing position at passage i of the neighbour that continues the "+"
  // side around the vertex between passages i - 1 and i (passage n - 1 when i
  // is 0), given the positions h of this cell and l of its "+" neighbour at
  // passage i - 1; -1 with a message when the corners do not fit together.
  static int WalkBoundary(const TObjectHeader* thickCell, int i, int h, int l,
                          const TWingPassages* wings = nullptr);

  // Fills the target (a released copy): part 1 mapped through the spine's
  // correspondence, the copies through the boundary surfaces'.
  static void CopyFrom(TObjectHeader* target, const TObjectHeader* source,
                       const TObjectCorrespondence& map);
};

// Inline: the cuts and removals ask for the parts of every thick cell they
// touch.
inline TThickCell* TThickCell::Of(const TObjectHeader* object) {
  if (object == nullptr || object->kind != kThickCellKind) return nullptr;
  return static_cast<TThickCell*>(const_cast<TObjectHeader*>(object));
}

inline THandle TThickCell::Part(const TObjectHeader* thickCell, int n) {
  const TThickCell* t = Of(thickCell);
  if (t == nullptr) return THandle();
  switch (n) {
    case 1:
      return t->cell;
    case 2:
      return t->plusCopy;
    case 3:
      return t->minusCopy;
    default:
      return THandle();
  }
}

// Kind routines (object_kinds.cpp dispatches to them).
void TThickCellRelease(TObjectHeader* thickCell);
void TThickCellDestroy(TObjectHeader* thickCell);

// The wing position around e1 of the one cell whose boundary word, read in
// one of its two directions, passes e1 against d1 and right after that e2
// along d2 (the cell that turns the corner from e1 to e2). -1 with a message
// when there is none or more than one.
int CheckEdgeNeighbours(const TObjectHeader* e1, int d1, const TObjectHeader* e2, int d2,
                        const TWingPassages* wings = nullptr);

// The first kind-9 object of the manager whose part 1, 2 or 3 is the object;
// null when none.
THandle FindThickCellIn(const TObjectHeader* object, const TObjectManager& manager);
// The same in the complex's manager.
THandle ThickCellOfCell(const TComplex& complex, const TObjectHeader* object);
// First in the manager that holds the object, then in every registered manager.
THandle FindThickCellAnywhere(const TObjectHeader* object);

// ThickCellOfCell for many objects of one complex whose thick cells do not
// change meanwhile (the finders of the moves ask it of every cell in turn):
// from the second look-up on, the first kind-9 object that holds each object
// is found in one walk over the complex's objects instead of a walk per
// look-up, which made those finders quadratic in the size of the spine. The
// walk fills a table kept per thread; a finder made while another one holds
// it looks every object up as ThickCellOfCell does.
class TThickCellFinder {
 public:
  explicit TThickCellFinder(const TComplex& complex) : complex_(complex) {}
  ~TThickCellFinder();
  TThickCellFinder(const TThickCellFinder&) = delete;
  TThickCellFinder& operator=(const TThickCellFinder&) = delete;
  // What ThickCellOfCell(complex, object) gives.
  THandle Of(const TObjectHeader* object);

 private:
  const TComplex& complex_;
  int lookUps_ = 0;
  bool indexed_ = false;  // this finder holds the thread's table
};

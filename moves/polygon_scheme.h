// The common end of the biangle and triangle moves: once the polygon's cells
// are cut, a new thick cell is glued along the cuts, its copies cap the cut
// surface on both banks, and a cell next to the sphere that results is
// pierced delicately.
#pragma once

#include <vector>

#include "model/handle.h"

class TComplex;
class TSpine;

// One cut of a polygon cell: the new spine edge, its side on the polygon's
// surface, the piece's copy on that surface that passes the side and
// receives the new edge instead, and the direction in which the new cell
// runs along the cut.
struct TPolygonCut {
  THandle spineEdge;
  THandle side;
  THandle copy;
  int direction = 1;
};

// Splits the thick cell between the passages p and q of its face, or, with
// atNeighbours, between the passage before p and the one after q (where the
// curve crosses the face's sides in the sense opposite to the cell it came
// from). kept is the piece the polygon's new cell borders (the first output,
// the second when split at the neighbours), other the other one. 0 when
// refused.
int SplitFace(TSpine& spine, const THandle& thick, const THandle& face, int p, int q, bool atNeighbours,
              THandle& kept, THandle& other);

// Makes the new thick cell of a rebuild: the spine cell (its boundary word
// written) is added to the spine, the corners of part 2 (on new edges) are
// joined, and the three parts are set.
void GlueNewThickCell(TSpine& spine, TComplex& surface, const THandle& thick, const THandle& cell,
                      const THandle& part2, const THandle& part3);

// The part of a thick cell that is the given boundary cell (2 or 3).
int PartOfCell(const TObjectHeader* thickCell, const TObjectHeader* cell);

// Glues the new thick cell: part 1 along the cuts' spine edges, part 3 along
// their sides, part 2 along new edges of the surface (returned in order),
// each of which becomes side 2 of its cut's thick edge and takes the side's
// place in its copy; the surface's vertices on the curve are
// rebuilt. A null handle when a cut is not as described (the spine is then
// half rebuilt).
THandle GluePolygonScheme(TSpine& spine, TComplex& surface, const std::vector<TPolygonCut>& cuts,
                          std::vector<THandle>& newEdges);

// Splits the surface into its pieces, resets the labels of the sphere among
// the banks of the new cell (part 3's, then part 2's) and pierces next to it
// (PierceLongestAdjacentCell). 0 when no bank is a sphere: the curve bounded
// no disc, so the move was not this one.
int FinishPolygonScheme(TSpine& spine, TComplex* surface, const THandle& newThickCell);

// The autocrossing triangle's piercing: among the pieces that its splits
// made and that are still cells of the spine, the longest spine cell (the
// first of equal length) whose piercing is delicate; none when no piece
// qualifies.
void PierceLongestPiece(TSpine& spine, const std::vector<THandle>& made);

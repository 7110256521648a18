// The first homology of a triangulated piece, and whether any record of the
// atom table has it.
//
// The move search (recognition/atom_move_search.h) looks for a record among
// the triangulations a piece's moves reach; a piece that is no table atom
// costs it its whole budget. The homology of the piece decides much sooner
// in many cases: a record is a triangulation of the same manifold as the
// piece it names, so when no record with the piece's number of tori has the
// piece's first homology, no search can succeed.
//
// The group is read from the face gluings: the spine dual to a triangulation
// has a vertex per tetrahedron, an edge per glued pair of faces and a 2-cell
// per edge of the triangulation, whose boundary is the cycle of faces around
// that edge. H_1 is the free abelian group on the face pairs divided by a
// spanning tree of the tetrahedra's adjacency and by the boundaries of the
// 2-cells, an exact Smith normal form (model/sparse_smith_form.h).
#pragma once

#include <string>

class TTetrahedronList;

// H_1 of the complex dual to the triangulation as a text: the free rank, a
// colon, then the torsion factors above 1 divided by commas ("1:7" for
// Z + Z_7, "2:" for Z^2). Empty when the list is empty, not closed or not
// connected. Polls the stop flag (TComputationStopped).
std::string TriangulationHomologyText(const TTetrahedronList& tetrahedra);

// Whether some record of the atom table with this number of tori has the
// homology given as TriangulationHomologyText writes it. The homology of
// every record is computed once per process, on the first call, from the
// signatures of the table (thread-safe; the table is loaded when needed). A
// record whose signature does not decode counts as having every homology,
// so the answer is false only when no record can be the piece's.
bool AtomTableHasHomology(int torusCount, const std::string& homology);

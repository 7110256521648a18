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

#include <cstdint>
#include <vector>

class TManifoldDescription;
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

// The same text from the first homology of a spine as its list holds it
// (model/homology.h: torsion above 1 in divisibility order, then a 0 per
// free summand; (1) for the trivial group). Empty when the list is not of
// that form (the lists of a chain of spines follow one another) or empty.
std::string HomologyTextOfInvariantFactors(const std::vector<std::int32_t>& elements);

// Whether the table can never name this presentation's unnamed part: the
// presentation is one summand whose molecule is a single exceptional atom
// with every torus open (so that the piece is the whole manifold, with
// homology the manifold's, given as HomologyTextOfInvariantFactors writes
// it), it has at least one torus, and no record with that many tori has that
// homology. A closed piece is never beyond the table in this sense: the
// table holds no closed atoms, and closed manifolds are named as fillings of
// cusped ones, which a piece's own homology does not rule out.
bool UnnamedPartIsBeyondAtomTable(const TManifoldDescription& presentation, const std::string& homology);

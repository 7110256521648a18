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

class TManifoldDescription;
class TTetrahedronList;

// H_1 of the complex dual to the triangulation as a text: the free rank, a
// colon, then the torsion factors above 1 divided by commas ("1:7" for
// Z + Z_7, "2:" for Z^2). Empty when the list is empty, not closed or not
// connected. Polls the stop flag (TComputationStopped).
std::string TriangulationHomologyText(const TTetrahedronList& tetrahedra);

// Whether some record of the atom table with this number of tori has the
// homology given as TriangulationHomologyText writes it. The homology of
// every record is read once per process, on the first call, from the index
// beside the table, or computed from the signatures when the index does not
// fit the table (recognition/atom_homology_index.h; thread-safe; the table
// is loaded when needed). A
// record whose signature does not decode counts as having every homology,
// so the answer is false only when no record can be the piece's.
bool AtomTableHasHomology(int torusCount, const std::string& homology);

// The first homology of the cyclic covers of orders 2 and 3 of the complex
// dual to the triangulation, as a text: for each order p, the number d of
// independent homomorphisms onto Z_p ("2^1"), then in brackets the sorted
// homology texts of the (p^d - 1) / (p - 1) covers they give, left out when
// d exceeds 3. A topological invariant finer than the homology itself: two
// triangulations of one manifold give the same text. Empty for a list that
// is empty, not closed, not connected or of more than 64 tetrahedra. Polls
// the stop flag.
std::string CyclicCoverHomologyText(const TTetrahedronList& tetrahedra);
// Triangulations larger than this get no cover invariants: their covers
// would cost more than the search they might save.
inline constexpr int kMostCoveredTetrahedra = 64;

// What the invariants say of the records of the atom table with this number
// of tori and the manifold of the triangulation: no record can be it (none
// has its homology, or none of the few that have it, 400 at most, has its
// cover homologies); some record has both (a candidate, very likely the
// manifold); or the records were not compared (a homology shared by more, a
// record or triangulation whose invariants are not read). The cover texts of
// records are computed when first compared, once per process (thread-safe).
// Polls the stop flag.
enum class TAtomTableMatch { kNone, kCandidate, kUnknown };
TAtomTableMatch MatchAtomTable(int torusCount, const TTetrahedronList& tetrahedra);

// Whether some record of the atom table with this number of tori may be the
// manifold of the triangulation: MatchAtomTable finds a candidate or cannot
// tell.
bool AtomTableMayHoldManifold(int torusCount, const TTetrahedronList& tetrahedra);

// Whether the table can never name this presentation's unnamed part as an
// atom: the presentation is one summand whose molecule is a single
// exceptional atom with every torus open (so that the piece is the whole
// manifold, of which `whole` is a triangulation), it has at least one
// torus, and AtomTableMayHoldManifold says no. A closed piece is never
// beyond the table in this sense: the table holds no closed atoms, and
// closed manifolds are named as fillings of cusped ones, which the piece's
// own invariants do not rule out. False when `whole` is empty.
bool UnnamedPartIsBeyondAtomTable(const TManifoldDescription& presentation, const TTetrahedronList& whole);

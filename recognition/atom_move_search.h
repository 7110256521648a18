// Finding the table record of a hyperbolic piece from any spine of it.
//
// The table holds one minimal special spine per atom, and a piece is looked
// up by the canonical signature of its own spine. A piece given by another
// spine (the dual of another triangulation, minimal or not) is not found so.
// Special spines of one manifold with at least two vertices are joined by
// T-moves and inverse T-moves; dually, ideal triangulations by 2-3 and 3-2
// moves. Two triangulations of one small census manifold are nearly always
// joined by a short path that rises by one or two tetrahedra above the
// smaller and comes back down, so a breadth-first search over such paths,
// bounded in height and in the number of triangulations it visits, meets a
// triangulation whose signature is that of a record, mostly after a few dozen
// signatures, nearly always within a few thousand (about half a second). A
// few other minimal triangulations lie in a set that the moves within a rise
// of three never leave and that holds no record; 4-4 moves at the third and
// fourth rise leave it, after tens of thousands (seconds), which only the
// search for a cusped piece spends.
//
// The search remembers how each triangulation was reached, so that the path
// of moves to the record can be made again with the piece's boundary curves
// attached (moves/tet_gluing.h carries them through every move): on the
// record's triangulation they are written in the record's coordinates
// (recognition/peripheral_curves.h), which names the slope of a filling or
// the map of a gluing as an isomorphism of spines would.
//
// The search works on plain face gluings (moves/tet_gluing.h), not on spines:
// a move costs microseconds there, a canonical signature a few more.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "recognition/atom_torus_map.h"

class TSpine;
class TTableRecord;

// The rise above the smallest size met that the search allows, and the
// number of distinct triangulations it may visit before it gives up.
inline constexpr int kAtomMoveSearchRise = 2;
// The largest rise of a widened search: one that has met every
// triangulation within its rise before it spent its budget rises by one
// more, up to this, and at this rise makes 4-4 moves as well (which pass one
// tetrahedron above it), with the larger budget. A piece with a filled or
// glued torus (one of the many candidates a closed manifold's recognition
// tries, most of them no atom) keeps the first rise, so that an unnamed one
// costs no more than before, unless its invariants point at a record: then
// it rises to this.
inline constexpr int kAtomMoveSearchLastRise = 3;
inline constexpr int kAtomMoveSearchBudget = 4000;
inline constexpr int kAtomMoveSearchWideBudget = 16000;
// A piece whose tori are all free (the whole of a cusped input) rises once
// more, to four (and further, below), with 4-4 moves from the third rise on,
// and may visit this
// many triangulations: some other minimal triangulations of census
// manifolds lie in a set closed within a rise of three that holds no record,
// and leave it only through 4-4 moves at the third or fourth rise (after
// 20,000 to 60,000 triangulations, under a second to two). At the fourth
// rise the search goes depth first along the top, whose 4-4 moves lead out
// of such a set (one other minimal triangulation of t00370 so after some
// 40,000; breadth first, 171,000). A search that fails spends the budget,
// about two seconds, and is not made again from any triangulation it met.
inline constexpr int kAtomMoveSearchFreeRise = 4;
inline constexpr int kAtomMoveSearchFreeBudget = 120000;
// A free piece's search also stops after computing this many signatures
// (of triangulations met before or not): depth first, the moves at the top
// meet many a triangulation twice, and a search that fails must cost no
// more than breadth first (some two seconds).
inline constexpr long kAtomMoveSearchFreeSignatures = 360000;
// Once a free piece's search has met every triangulation within the third
// rise, the piece lies in a set that the moves below the fourth rise never
// leave. Such sets are made by one-tetrahedron layered solid tori (a
// tetrahedron two of whose faces are glued to each other): no 2-3 move
// crosses such a face and no 3-2 move takes an edge whose three tetrahedra
// are not distinct, so few moves are open near them, and another minimal
// triangulation that fills the same manifold with other layered solid tori
// is joined to the record's only high above both. Nine in ten of the
// triangulations of up to ten tetrahedra in the sets of the other minimal
// triangulations of t00365 and t01145 hold such a tetrahedron, and all of
// those in the sets of t01254 and t01694. How high the
// way out lies differs from set to set: those of t00365 and t01145 (some
// 300,000 triangulations within the fourth rise) are left through 4-4 moves
// at the top of the fourth rise, after 90,000 to 160,000 triangulations and
// 470,000 to 800,000 signatures; those of t01254 and t01694 close within the
// fourth rise too (40,000 and 26,000 triangulations), and are left at the
// top of the fifth, after 156,000 and 195,000 triangulations and some
// 630,000 signatures. So a free search has no last rise: whenever the moves
// within its rise close up without a record, it rises by one more, depth
// first along the new top, and only these bounds of work end it (up to ten
// seconds when it fails); one whose set does not close within the third rise
// keeps the bounds above.
inline constexpr int kAtomMoveSearchClosedSetBudget = 250000;
inline constexpr long kAtomMoveSearchClosedSetSignatures = 1000000;
// A free piece whose search fails after meeting every triangulation within
// the third rise (so that it lies in a set the moves close up, see
// kAtomMoveSearchClosedSetBudget) is walked at random, by 2-3 and 3-2 moves
// up to this many tetrahedra above the size of the table's largest record
// (or the start's, when smaller), for at most this many moves (some seconds).
// Other minimal triangulations of t00385 and t00445 lie in sets closed within
// the fourth rise and are joined to the census ones only far higher: walked
// up to twenty above, they meet them after 0.1 to 5 million moves; up to
// eight above, one walk in three does within six million.
inline constexpr int kAtomMoveWalkRise = 20;
inline constexpr long kAtomMoveWalkSteps = 8000000;
// The most tetrahedra above the table's largest record (of the same number
// of tori) that a triangulation may have for the search to start.
inline constexpr int kAtomMoveSearchReach = 4;

// While the scope lives, the searches of this thread for a piece's record
// give up at the given point of the limit clock (foundation/limit_clock.h):
// a search cut off so answers "no record", the piece is left unnamed, and
// the answer is not remembered (a later search with more time searches
// again). A recognition with a time limit sets it a limit's length before
// its deadline, so that the spine whose piece's search would outlast the
// deadline is still looked up, as a manifold with an unrecognized part,
// instead of the search ending with nothing. A cut-off at or after the
// thread's stop deadline (foundation/stop_deadline.h) changes nothing: the
// deadline stops the work as always. Scopes nest; the innermost holds.
class TAtomSearchCutoffScope {
 public:
  explicit TAtomSearchCutoffScope(std::chrono::steady_clock::time_point at);
  ~TAtomSearchCutoffScope();
  TAtomSearchCutoffScope(const TAtomSearchCutoffScope&) = delete;
  TAtomSearchCutoffScope& operator=(const TAtomSearchCutoffScope&) = delete;

  // Moves the cut-off (the deadline it stands below moved); only while it
  // is the innermost scope of its thread.
  void MoveTo(std::chrono::steady_clock::time_point at);

 private:
  std::chrono::steady_clock::time_point previous_;
  bool previousActive_;
};

// The record (not a Next description) of the atom whose spine the given
// connected special spine is, with torusCount boundary tori, found through
// 2-3, 3-2 and 4-4 moves from kAtomMoveSearchFreeRise up to any rise its
// work bounds allow (see kAtomMoveSearchClosedSetBudget), and then, when its
// moves closed up within the third rise, by a random walk
// (kAtomMoveWalkSteps); null when neither meets one within its bounds (the
// spine's own signature is looked up first), and at once for a spine with
// more than kAtomMoveSearchReach vertices above the table's largest record
// of its number of tori, or one whose triangulation a recent failed search
// met (that search's walk answers for it), or once the cut-off of a
// TAtomSearchCutoffScope passes. Costs up to some fifteen seconds when it fails. Answers
// are remembered per signature for the life of the process. Polls the stop
// flag (TComputationStopped). The spine is not changed; the work is done in
// a scratch heap.
const TTableRecord* FindAtomRecordByMoves(TSpine& spine, int torusCount);

// The same search for a thickened piece whose tori carry coordinates (labels
// 0 and 1), with the torus images of the piece in the record as
// FindTorusImages gives them (one row per isomorphism of the triangulation
// the moves reached onto the record's, an entry per boundary surface of the
// spine). The record found, or null as above; maps is empty when the curves
// could not be carried (the spine's labels do not close up, the record has no
// spine of its own). Polls the stop flag (TComputationStopped).
const TTableRecord* FindAtomRecordAndTorusImagesByMoves(TSpine& spine, int torusCount,
                                                        std::vector<std::vector<TTorusImage>>& maps);

// The same search from a triangulation given by its isomorphism signature;
// null when the signature does not decode.
const TTableRecord* FindAtomRecordByMovesFromSignature(const std::string& signature, int torusCount);

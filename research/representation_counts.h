// Counting homomorphisms of the fundamental group of a spine into a small
// finite group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TFiniteGroup;
class TGroupPresentation;
class TOutput;
class TSpine;
struct TSpineCombinatorics;

// |Hom(G, group)| for the group G of the presentation: the number of
// assignments of group elements to its generators under which every relation
// is the identity. No generator: the one trivial assignment, 1. Polls the stop
// flag (throws TComputationStopped); runs over Order^generators assignments.
std::uint64_t CountHomomorphisms(const TGroupPresentation& presentation, const TFiniteGroup& group);

// The count of a special spine with two vertices read off its edges: every
// assignment of group elements to the edges with one edge of a maximal tree
// (the fixed edge) at the identity, under which the word of every 2-cell is
// the identity, counted once per triple of elements at the two loops and a
// third edge (see the source). For an unmarked spine this is |Hom(pi_1, G)|.
// With marks (one per 2-cell, in the spine's order), the word w of a marked
// cell must satisfy w^2 = 1 instead: the relation of a cell whose thickening
// fails. Runs over Order^(E-1) assignments; polls the stop flag.
std::uint64_t CountGroupRepresentations(const TSpineCombinatorics& spine, const std::vector<int>* cellMarks,
                                        const TFiniteGroup& group);

// The table of counts of a spine with exactly two vertices over the groups
// Z_p (p = 2 .. 19 prime), Q_8, S_3 .. S_5 and D_3 .. D_15. The spine is
// thickened first; when that fails, each group but the cyclic ones gets two
// counts, without and with the marks of the cells that failed. Type 1
// writes the table into the output (CR LF line ends), type 2 appends the
// compact form ("Q_8 1 S_3 2 ... " or "Q_8 (1 3) ...") to the buffer, no
// cyclic group; another type computes and writes nothing. Returns 0 and
// writes nothing for a spine with another number of vertices, else 1.
int FiniteGroupTables(TOutput* output, TSpine& spine, int type, std::string* buffer);

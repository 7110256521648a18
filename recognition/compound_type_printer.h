// The compound type of a graph manifold, as the result table heads a group
// of compounds: the shape of its molecule read from its Seifert-atom code
// (BuildSeifertAtomCode), which forgets the fibres' and gluings' values and
// keeps the graph, the bases of the Seifert atoms and their numbers of
// exceptional fibres, and the table atoms by their names.
//
// The code has V vertices and E edges; its first d vertices (word 13) are
// virtual (numbered 1 to d), the others atoms, numbered from 1 after them.
// Behind 18 header words it holds 15 rows of V words (row t holds word t of
// every vertex's tuple), then the edges as pairs of vertex numbers.
#pragma once

#include <string>

#include "foundation/output.h"
#include "recognition/piece_code.h"

// One line per edge ("Edge 1 { Atom 1,Atom 2 }", virtual ends named
// "Virtual vertex %u"), then one per atom, each after three tabs.
void PrintCompoundType(TOutput& output, const TPieceCode& code);

// The text of atom j (from 1) whose tuple is vertex v (0-based) of the code:
// "Atom %u (%s,%u exceptional fibers)" and its one- and no-fibre forms for a
// Seifert atom (the base surface's name), "Atom %u: %s" with the name of a
// table atom the internal table knows, nothing otherwise.
void PrintCompoundAtom(TOutput& output, unsigned j, const TPieceCode& code, int v);

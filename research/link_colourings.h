// Colourings of a link diagram by a crossing table.
//
// Every arc position of a diagram (the piece of a component between two
// passages through crossings; 2n of them for n crossings) gets one of the n
// colours of the table T. At a crossing with the colours b, t of the under
// strand (it runs from bottom to top) and l, r of the over strand, the
// colouring must satisfy T(b, r) = (t, l) when the crossing is positive, and
// T^-1(b, l) = (t, r), that is T(t, r) = (b, l), when it is negative. With
// T(x, y) = (2y - x, y) over Z_p this is Fox's p-colouring: the over strand
// keeps its colour and the under strand's colours average to it.
//
// The plain count runs through all colours^(2n) colourings. The counting
// used by the experiment assigns the arcs one after another and propagates:
// since T is a bijection, either diagonal pair of a crossing, (b, r) and
// (t, l) for a positive one, determines the other, so a single free choice
// often fixes many arcs, and a contradiction ends a branch at once. Both give
// the same number; the second is exponential only in the choices that no
// crossing forces.
#pragma once

#include <cstdint>
#include <vector>

#include "research/crossing_tables.h"

class TLink;

// One crossing: its sign and the arc positions around it.
struct TColouredCrossing {
  int sign = 1;
  int bottom = 0;
  int top = 0;
  int left = 0;
  int right = 0;
};

struct TColouringDiagram {
  int arcs = 0;  // arc positions 0..arcs-1
  std::vector<TColouredCrossing> crossings;
};

// The crossings of a parsed classical diagram (arcs = 2n). Polls the stop
// flag.
TColouringDiagram ColouringDiagramOf(const TLink& link);

// The number of colourings, by enumeration of every colouring (a diagram
// without arcs has exactly one, the empty one). Polls the stop flag.
std::uint64_t CountLinkColouringsByEnumeration(const TColouringDiagram& diagram, const TCrossingTable& table);

// The same number, by propagation through the crossings (see above). Polls
// the stop flag.
std::uint64_t CountLinkColourings(const TColouringDiagram& diagram, const TCrossingTable& table);

// The arithmetic curve tracer of an extended Heegaard diagram: the curves of
// the diagram followed through two tables of integers, without a complex.
//
// The spine builder (ext_heegaard_complex.h) finds the curves by joining the
// corners of its cells into vertices and walking from arc edge to arc edge.
// When all three arc counts are positive, those vertices are exactly the arc
// ends on the cut curves, and the tables below say where every arc ends, so
// the same walk needs nothing but integers. The tracer gives the curves in
// the builder's order, each with the builder's word (ext_heegaard_curve_pairs.h:
// j + 1 for an arc of family j in the first pair of pants, -(j + 1) in the
// second), which makes it a check of the builder and a way to read the words
// of a large diagram without building its cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/int_matrix.h"
#include "presentations/heegaard/ext_heegaard_diagram.h"

// Columns of the arc table: one row per arc, in the builder's order (family
// 0, 1, 2; within a family arc 0, 1, ...; the first pair of pants' arc before
// the second's).
enum : int {
  kExtArcFamily = 0,     // j: the arc joins the two cut curves other than j
  kExtArcSide = 1,       // 0 first pair of pants, 1 second
  kExtArcStartCurve = 2, // the cut curve of its first end
  kExtArcStartPoint = 3, // the point of its first end on that curve, twists applied
  kExtArcEndCurve = 4,   // the cut curve of its second end
  kExtArcEndPoint = 5,   // the point of its second end
  kExtArcUsed = 6,       // 1 once a traced curve runs along it
  kExtArcColumns = 7,
};

// Columns of the meeting table: one row per arc, in the same order.
enum : int {
  kExtMeetStartArc = 0,  // the row of the other arc at the first end's point
  kExtMeetStartEnd = 1,  // which end (1 first, 2 second) of it lies there
  kExtMeetEndArc = 2,    // the same at the second end's point
  kExtMeetEndEnd = 3,
  kExtMeetCurve = 4,     // the curve (0, 1, 2) through the arc; -1 until traced
  kExtMeetColumns = 5,
};

struct TExtHeegaardCurveTables {
  TIntMatrix arcs;   // kExtArcColumns columns
  TIntMatrix meets;  // kExtMeetColumns columns
  // The words of the traced curves, at most three.
  std::vector<std::vector<int>> words;
  // Per traced curve: the number of times it crosses cut curve k (columns 0,
  // 1, 2) and the twist B(k) summed over those crossings (columns 3, 4, 5).
  // Both are counted at every arc end and halved at the end, each crossing
  // being the meeting of two arc ends.
  std::vector<std::array<std::int64_t, 6>> crossings;
  // The number of curves traced (at most three).
  int curves = 0;
  // Whether the traced curves use every arc (false: the diagram has more than
  // three curves, or none was traced).
  bool complete = false;
};

// Lays the arcs of the diagram out in the two tables and follows at most
// three curves through them, starting each curve at the first arc still
// unused and running along it from its first end. Returns the number of
// curves traced. A diagram with an arc count outside 1..65535 has no tables:
// the result is 0 and the record is left empty (with an empty family the
// builder's cells meet at vertices of more than four edges, whose walk
// depends on the order of the edges there, not on the arithmetic here).
// Cost: linear in the number of arcs; polls the stop flag.
int TraceExtHeegaardCurveTables(const TExtHeegaardDiagram& diagram,
                                TExtHeegaardCurveTables& tables);

/*
 * Edits and checks a crystallization's adjacency form, which has one row per colour and one column
 * per vertex, each entry being the neighbour along that colour. It also scans a complex for places
 * where the complex could be changed. InsertDipole grows the form by two columns and rewires two
 * cut edges, and OnOneBicolouredCycle walks the same form to tell beforehand whether that
 * insertion is a dipole. FindLongCellPair and FindEdgesWithSameCells read the complex's object
 * list in order, polling the stop flag as they go; the first resumes from a cursor that the caller
 * keeps between calls.
 */
#include "presentations/crystallizations/crystallization_dipoles.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"

namespace {

bool ValidColourAndVertex(const TIntMatrix& adjacency, int colour, int vertex) {
  // Row 0 is never accepted as a colour to cut, so the two new vertices stay joined by colour 0.
  return colour >= 1 && colour < static_cast<int>(adjacency.Rows()) && vertex >= 0 &&
         vertex < static_cast<int>(adjacency.Columns());
}

int Neighbour(const TIntMatrix& adjacency, int colour, int vertex) {
  return adjacency.Row(static_cast<std::uint32_t>(colour))[vertex];
}

}  // namespace

int InsertDipole(TIntMatrix& adjacency, int a, int vertexA, int b, int vertexB) {
  if (a == b || !ValidColourAndVertex(adjacency, a, vertexA) || !ValidColourAndVertex(adjacency, b, vertexB))
    return 0;
  const int columns = static_cast<int>(adjacency.Columns());
  const int x = columns;
  const int y = columns + 1;
  const int rows = static_cast<int>(adjacency.Rows());
  TIntMatrix grown(static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(columns + 2));
  if (!grown.IsAllocated()) return 0;
  for (int c = 0; c < rows; ++c) {
    std::copy_n(adjacency.Row(static_cast<std::uint32_t>(c)), columns, grown.Row(static_cast<std::uint32_t>(c)));
    // Every colour first joins the two new vertices; the loop below overwrites this only in rows a
    // and b.
    grown.Row(static_cast<std::uint32_t>(c))[x] = y;
    grown.Row(static_cast<std::uint32_t>(c))[y] = x;
  }
  for (const auto& [colour, vertex] : {std::array<int, 2>{a, vertexA}, std::array<int, 2>{b, vertexB}}) {
    std::int32_t* row = grown.Row(static_cast<std::uint32_t>(colour));
    // With 4 columns (x = 4, y = 5), cutting vertex 3 joined to 0 gives even = 0, odd = 3, then
    // row[0] = 5, row[5] = 0, row[3] = 4, row[4] = 3.
    const int other = row[vertex];
    const int even = vertex % 2 == 0 ? vertex : other;
    const int odd = vertex % 2 == 0 ? other : vertex;
    // Even to the new odd vertex, odd to the new even one: still bipartite.
    row[even] = y;
    row[y] = even;
    row[odd] = x;
    row[x] = odd;
  }
  // The form is replaced only once the grown copy is complete, so a failed allocation leaves it
  // untouched.
  adjacency = std::move(grown);
  return 1;
}

int OnOneBicolouredCycle(const TIntMatrix& adjacency, int a, int vertexA, int b, int vertexB) {
  if (a == b || !ValidColourAndVertex(adjacency, a, vertexA) || !ValidColourAndVertex(adjacency, b, vertexB))
    return 0;
  const int targetB1 = vertexB;
  const int targetB2 = Neighbour(adjacency, b, vertexB);
  int vertex = vertexA;
  int colour = a;
  // The walk alternates colours a and b from vertexA; columns + 1 steps bound it when the start is
  // never met again.
  const int limit = static_cast<int>(adjacency.Columns()) + 1;
  for (int steps = 0; steps <= limit; ++steps) {
    // The test comes just after an a-step, against both ends of the b-edge at vertexB; at step 0
    // it cannot match, since colour is still a.
    if (colour == b && (vertex == targetB1 || vertex == targetB2)) return 1;
    vertex = Neighbour(adjacency, colour, vertex);
    colour = colour == a ? b : a;
    // Back at vertexA, about to leave by colour a again: the whole cycle was walked without
    // meeting the b-edge.
    if (vertex == vertexA && colour == a) return 0;
  }
  return 0;
}

int FindLongCellPair(const TComplex& complex, TLongCellCursor& cursor, THandle* cell, int* p, int* q) {
  const TObjectManager& objects = complex.Objects();
  int ordinal = 0;
  TStopPoll poll;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    if (ObjectKind(object) != kCellKind) continue;
    poll.Step();
    const int here = ordinal++;
    if (here < cursor.cell) continue;
    // Reaching a later cell than the cursor names starts that cell's pairs afresh at (0, 1).
    if (here > cursor.cell) cursor = {here, 0, 1};
    const int length = TCell::BoundaryLength(object);
    // Only cells with more than 5 passages count; a cell of length 6 yields 15 pairs, from (0, 1)
    // to (4, 5).
    if (length <= 5 || cursor.first >= length - 1) continue;
    if (cursor.second <= cursor.first || cursor.second >= length) cursor.second = cursor.first + 1;
    if (cell != nullptr) *cell = THandle(const_cast<TObjectHeader*>(object));
    if (p != nullptr) *p = cursor.first;
    if (q != nullptr) *q = cursor.second;
    // The next pair: q runs fastest, then p, then the cell.
    if (++cursor.second >= length) {
      ++cursor.first;
      cursor.second = cursor.first + 1;
      // After (4, 5) on a cell of length 6, first becomes 5 = length - 1, so the cursor moves to
      // the next cell.
      if (cursor.first >= length - 1) cursor = {here + 1, 0, 1};
    }
    return 1;
  }
  // Past the last cell, later calls skip every cell and return 0 again.
  cursor.cell = ordinal;
  return 0;
}

int FindEdgesWithSameCells(const TComplex& complex, THandle* first, THandle* second) {
  std::map<std::array<int, 3>, TObjectHeader*> seen;
  const TObjectManager& objects = complex.Objects();
  TStopPoll poll;
  for (int i = 0; i < objects.Count(); ++i) {
    TObjectHeader* edge = objects.At(i);
    if (ObjectKind(edge) != kEdgeKind || TEdge::Valency(edge) != 3) continue;
    poll.Step();
    std::array<int, 3> cells{};
    for (int k = 0; k < 3; ++k) cells[static_cast<std::size_t>(k)] = ObjectNumber(TEdge::CellAt(edge, k).Object());
    std::sort(cells.begin(), cells.end());
    // The first edge with a given sorted triple is kept; a later edge with the same triple is
    // returned together with it.
    const auto [it, inserted] = seen.emplace(cells, edge);
    if (inserted) continue;
    if (first != nullptr) *first = THandle(it->second);
    if (second != nullptr) *second = THandle(edge);
    return 1;
  }
  return 0;
}

/*
 * Looks in a spine for pairs of valency-three edges that meet the same three distinct cells,
 * counting those that pass further tests as places where tori lie and, when asked, writing them
 * into a report. FindToriInSpine takes each pair of such edges once. A pair must have every cell
 * pass the two edges the same net number of times in absolute value, thick edges whose sides
 * match, and the six boundary copies of the three cells spread evenly over the boundary surfaces.
 * The counts in TToriSearchCounts add up across calls.
 */
#include "research/tori_in_spine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "shell/object_printers.h"

namespace {

// The net number of passages of the cell's boundary along the edge (+1 along
// it, -1 against it).
int NetPassages(const TObjectHeader* cell, const TObjectHeader* edge) {
  int net = 0;
  // The sum takes the sign of each passage, so a boundary that runs along the edge twice and
  // against it once gives 1.
  const int length = TCell::BoundaryLength(cell);
  for (int i = 0; i < length; ++i) {
    if (TCell::EdgeAt(cell, i).Object() == edge) net += TCell::DirectionAt(cell, i);
  }
  return net;
}

// The two wing cells on either side of side k of a thick edge.
std::array<const TObjectHeader*, 2> SideCells(const TObjectHeader* thickEdge, int k) {
  // Side k lies between passages k and k + 1 mod 3, so the sides are (0,1), (1,2) and (2,0).
  return {TThickEdge::CellAtPassage(thickEdge, k).Object(),
          TThickEdge::CellAtPassage(thickEdge, (k + 1) % 3).Object()};
}

// Whether the three sides of the two thick edges match pair by pair: every
// side of the first finds an unmatched side of the second between the same
// two cells, in either order.
bool SidesMatch(const TObjectHeader* first, const TObjectHeader* second) {
  std::array<bool, 3> matched{false, false, false};
  for (int k = 0; k < 3; ++k) {
    const auto cells = SideCells(first, k);
    bool found = false;
    for (int l = 0; l < 3 && !found; ++l) {
      // Each side of the second edge is used at most once, so a repeated cell pair must occur as
      // often on both edges.
      if (matched[static_cast<std::size_t>(l)]) continue;
      const auto other = SideCells(second, l);
      if ((other[0] == cells[0] && other[1] == cells[1]) ||
          (other[0] == cells[1] && other[1] == cells[0])) {
        matched[static_cast<std::size_t>(l)] = true;
        found = true;
      }
    }
    if (!found) return false;
  }
  return true;
}

bool EveryCellHexagonal(TSpine& spine) {
  for (int i = 0; i < spine.Objects().Count(); ++i) {
    const TObjectHeader* object = spine.Objects().At(i);
    if (object->kind == kCellKind && TCell::BoundaryLength(object) != 6) return false;
  }
  return true;
}

}  // namespace

unsigned FindToriInSpine(std::string* report, TSpine& spine, TToriSearchCounts& counts) {
  // A call is counted whether or not anything is found.
  ++counts.calls;
  if (report != nullptr) {
    TOutput cells;
    PrintCellList(cells, &spine, 2);  // "n: e1 -e2 ..." a line
    *report += "Source spine:\r\n\r\n" + std::string(cells.Text() != nullptr ? cells.Text() : "") + "\r\n";
  }

  std::vector<TObjectHeader*> edges;
  for (int i = 0; i < spine.Objects().Count(); ++i) {
    TObjectHeader* object = spine.Objects().At(i);
    if (object->kind == kEdgeKind && TEdge::Valency(object) == 3) edges.push_back(object);
  }
  const int surfaceCount = spine.BoundaryCount();
  unsigned finds = 0;
  TStopPoll poll(256);
  // Writing the bound as a + 1 < size keeps the unsigned subtraction from wrapping when the list
  // is empty; each unordered pair is taken once, with a < b.
  for (std::size_t a = 0; a + 1 < edges.size(); ++a) {
    const TObjectHeader* e1 = edges[a];
    std::array<const TObjectHeader*, 3> cells{};
    for (int k = 0; k < 3; ++k) cells[static_cast<std::size_t>(k)] = TEdge::CellAt(e1, k).Object();
    std::array<int, 3> numbers{};
    for (int k = 0; k < 3; ++k) numbers[static_cast<std::size_t>(k)] = ObjectNumber(cells[static_cast<std::size_t>(k)]);
    if (numbers[0] == numbers[1] || numbers[1] == numbers[2] || numbers[0] == numbers[2]) continue;
    std::array<int, 3> sorted = numbers;
    // The sorted numbers are compared with the second edge's sorted numbers, so the order of the
    // cells around either edge does not matter.
    std::sort(sorted.begin(), sorted.end());

    for (std::size_t b = a + 1; b < edges.size(); ++b) {
      poll.Step();
      const TObjectHeader* e2 = edges[b];
      std::array<int, 3> other{};
      for (int k = 0; k < 3; ++k) other[static_cast<std::size_t>(k)] = ObjectNumber(TEdge::CellAt(e2, k).Object());
      std::sort(other.begin(), other.end());
      if (other != sorted) continue;

      // The three sheets pass the two edges equally often.
      int common = -1;
      bool equal = true;
      for (const TObjectHeader* cell : cells) {
        // For example, nets of 1 and 1 give 2, and -1 and -1 also give 2, but 1 and -1 give 0, so
        // a cell like that rejects the pair.
        const int s = std::abs(NetPassages(cell, e1) + NetPassages(cell, e2));
        // The common value starts at -1, so the first cell only sets it.
        if (common >= 0 && s != common) equal = false;
        common = s;
      }
      if (!equal) continue;

      const THandle thick1 = ThickEdgeOfEdge(e1);
      const THandle thick2 = ThickEdgeOfEdge(e2);
      if (thick1.Object() == nullptr || thick2.Object() == nullptr) continue;
      if (!SidesMatch(thick1.Object(), thick2.Object())) continue;

      // Where the six boundary copies of the three cells lie.
      std::vector<int> copiesOn(static_cast<std::size_t>(surfaceCount), 0);
      bool placed = true;
      for (const TObjectHeader* cell : cells) {
        const THandle thickCell = ThickCellOfCell(spine, cell);
        // Parts 2 and 3 of a thick cell are its two boundary copies, which gives six copies for
        // the three cells.
        for (int part : {2, 3}) {
          const TComplex* surface = spine.BoundarySurfaceOf(TThickCell::Part(thickCell.Object(), part).Object());
          const int index = surface == nullptr ? -1 : spine.BoundarySurfaceIndex(surface);
          // A copy with no surface, or with an index out of range, rejects the pair.
          if (index < 0 || index >= surfaceCount) {
            placed = false;
          } else {
            ++copiesOn[static_cast<std::size_t>(index)];
          }
        }
      }
      if (!placed) continue;
      int twice = 0;
      int fourTimes = 0;
      int sixTimes = 0;
      bool even = true;
      for (int n : copiesOn) {
        if (n % 2 != 0) even = false;
        twice += n == 2;
        fourTimes += n == 4;
        sixTimes += n == 6;
      }
      if (!even) continue;
      // Six copies in even counts fall as 6, 4 + 2 or 2 + 2 + 2, and the report reads these as
      // one, two or three tori.
      if (!((twice == 1 && fourTimes == 1) || twice == 3 || sixTimes == 1)) continue;

      ++finds;
      ++counts.finds;
      if (report == nullptr) {
        // A finds value of 1 marks this call's first find, so each call counts its spine at most
        // once.
        if (finds == 1) {
          ++counts.spinesWithFinds;
          if (EveryCellHexagonal(spine)) ++counts.hexagonalWithFinds;
        }
        continue;
      }
      char line[160];
      std::snprintf(line, sizeof line, "\r\n%u\r\nFirst edge %d Second edge %d Cells %d %d %d\r\n",
                    finds, ObjectNumber(e1), ObjectNumber(e2), sorted[0], sorted[1], sorted[2]);
      *report += line;
      *report += sixTimes > 0 ? "1 torus:" : fourTimes > 0 ? "2 tori:" : "3 tori:";
      for (int s = 0; s < surfaceCount; ++s) {
        const int n = copiesOn[static_cast<std::size_t>(s)];
        if (n == 0) continue;
        // Each count is 2, 4 or 6 and is printed as once, twice or three times.
        std::snprintf(line, sizeof line, "     #%d %s", s + 1,
                      n == 2 ? "once" : n == 4 ? "twice" : "three times");
        *report += line;
      }
      *report += "\r\n";
    }
  }
  // Nothing is written when there is no report.
  if (report != nullptr && finds == 0) *report += "Not found!\r\n";
  return finds;
}

/*
 * Builds the d-sheeted covers of a special spine, branched or not, from colourings of its edges by
 * Z_d. ReadSpineCombinatorics turns a spine into index lists: vertices, edge ends, and cells as
 * words of edge and direction. SetSource stores these with a maximal tree from FindCoveringTree
 * and per-cell branching flags, and must come before Build. Build runs through the colourings of
 * the non-tree edges, keeps those IsValidColoring accepts, writes their cells with BuildCovering,
 * parses each into a spine and keeps one cover per iso signature. ReportText prints the stored
 * source and covers.
 */
#include "research/covering_builder.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <unordered_map>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickening_report.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/maximal_tree_selections.h"
#include "research/experiment_support.h"
#include "shell/object_printers.h"

bool ReadSpineCombinatorics(TSpine& spine, TSpineCombinatorics& out) {
  // A local result is filled and moved into out only at the end. So out is unchanged when an edge
  // end is no vertex of the spine, or a cell passes an unknown edge or a direction other than 1 or
  // 2.
  TSpineCombinatorics result;
  std::unordered_map<const TObjectHeader*, int> vertexIndex;
  std::unordered_map<const TObjectHeader*, int> edgeIndex;
  TObjectManager& objects = spine.Objects();
  TStopPoll poll;
  for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) {
    poll.Step();
    // Vertices, and below them edges, are numbered 0, 1, ... in the manager's order.
    vertexIndex.emplace(v, result.vertices++);
  }
  for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
    poll.Step();
    auto a = vertexIndex.find(TEdge::End(e, 1).Object());
    auto b = vertexIndex.find(TEdge::End(e, 2).Object());
    if (a == vertexIndex.end() || b == vertexIndex.end()) return false;
    edgeIndex.emplace(e, static_cast<int>(result.edgeEnds.size()));
    result.edgeEnds.emplace_back(a->second, b->second);
  }
  for (TObjectHeader* c = objects.First(kCellKind); c != nullptr; c = objects.Next(c)) {
    std::vector<std::pair<int, int>> word;
    const int length = TCell::BoundaryLength(c);
    for (int i = 0; i < length; ++i) {
      poll.Step();
      int direction = 0;
      // Direction 1 adds the edge's colour to the holonomy and direction 2 subtracts it.
      auto edge = edgeIndex.find(TCell::PassageAt(c, i, &direction).Object());
      if (edge == edgeIndex.end() || (direction != 1 && direction != 2)) return false;
      word.emplace_back(edge->second, direction);
    }
    result.cells.push_back(std::move(word));
  }
  out = std::move(result);
  return true;
}

std::vector<int> FindCoveringTree(const TSpineCombinatorics& spine) {
  TMaximalTreeSelections selections(spine.vertices, spine.edgeEnds);
  // Finding no tree gives an empty list, which leaves every edge free in Build.
  if (!selections.FirstTree()) return {};
  const std::span<const std::uint8_t> edges = selections.Edges();
  return std::vector<int>(edges.begin(), edges.end());
}

namespace {

bool IsBranching(const std::vector<int>* branching, std::size_t cell) {
  // A null list, or a cell past its end, counts as unbranched.
  return branching != nullptr && cell < branching->size() && (*branching)[cell] != 0;
}

}  // namespace

bool IsValidColoring(const TSpineCombinatorics& spine, const std::vector<int>& colours, int d,
                           const std::vector<int>* branching) {
  for (std::size_t c = 0; c < spine.cells.size(); ++c) {
    long long holonomy = 0;
    for (const auto& [edge, direction] : spine.cells[c]) {
      const int colour = colours[static_cast<std::size_t>(edge)];
      holonomy += direction == 1 ? colour : -colour;
    }
    const long long wanted = IsBranching(branching, c) ? 1 : 0;
    // The holonomy must be 1 mod d on a branching cell and 0 otherwise. The double modulo keeps
    // negative sums right: with d = 3, a sum of -2 gives 1, so an unbranched cell fails.
    if (((holonomy - wanted) % d + d) % d != 0) return false;
  }
  return true;
}

std::string BuildCovering(const TSpineCombinatorics& spine, const std::vector<int>& colours, int d,
                             const std::vector<int>* branching) {
  std::string text;
  TStopPoll poll;
  for (std::size_t c = 0; c < spine.cells.size(); ++c) {
    const bool branches = IsBranching(branching, c);
    int sheet = 0;
    // An unbranched cell yields d cells, one starting in each sheet, and since its holonomy is 0
    // each copy closes in its start sheet.
    for (int start = 0; start < d; ++start) {
      // A branching cell is one cell: its boundary goes on from the sheet
      // the last round ended in.
      if (!branches || start == 0) {
        // This closes the previous copy before opening the next. A branching cell stays open
        // through all d rounds, and its holonomy of 1 brings it back to sheet 0 after the last
        // one.
        if (start > 0) text += "}\n";
        text += '{';
        sheet = start;
      }
      for (const auto& [edge, direction] : spine.cells[c]) {
        poll.Step();
        const int colour = colours[static_cast<std::size_t>(edge)];
        // Along an edge the sheet changes after it (the copy starts in the
        // current sheet); against it, before (the copy ends in the current one).
        if (direction == 2) sheet = ((sheet - colour) % d + d) % d;
        // Edge k has copies numbered k*d+1 to k*d+d, one per sheet; with d = 3, edge 2 in sheet 1
        // is number 8. Starting the numbers at 1 lets the sign mark the direction.
        const int number = edge * d + sheet + 1;
        text += direction == 1 ? std::to_string(number) : "-" + std::to_string(number);
        text += ' ';
        if (direction == 1) sheet = (sheet + colour) % d;
      }
    }
    text += "}\n";
  }
  return text;
}

namespace {

int EulerCharacteristic(const TSpineCombinatorics& spine) {
  return spine.vertices - static_cast<int>(spine.edgeEnds.size()) + static_cast<int>(spine.cells.size());
}

// The colouring times u, reduced mod d.
std::vector<int> Scaled(const std::vector<int>& digits, int u, int d) {
  std::vector<int> result(digits.size());
  // The product is taken in 64 bits before reducing. The digits lie in 0..d-1, so the results do
  // too.
  for (std::size_t i = 0; i < digits.size(); ++i) result[i] = static_cast<int>((1LL * digits[i] * u) % d);
  return result;
}

// The cells of a spine renumbered, "n: 1 -2 3" per line (CR LF), in a copy.
std::string NumberedCellList(const TSpine& spine) {
  TSpine numbered;
  // Renumbering a copy leaves the given spine's numbering as it was.
  spine.CopyTo(numbered);
  numbered.Objects().Renumber();
  TOutput output;
  PrintCellList(output, &numbered, 2);
  return output.Text();
}

// Whether the cover of an unbranched colouring is connected: the colours
// generate Z_d. (A branching cell's sum 1 generates it by itself.)
bool GeneratesZd(const std::vector<int>& digits, int d) {
  int g = d;
  // For example, d = 4 with free colours 2 and 0 gives gcd 2, so the colours do not generate Z_4.
  for (int c : digits) g = std::gcd(g, c);
  return g == 1;
}

}  // namespace

int TCoveringBuilder::SourceEulerCharacteristic() const { return EulerCharacteristic(source_); }

// This resets every member to its default, including the degree and the exhausted flag, so the
// following Build always recomputes.
void TCoveringBuilder::Clear() { *this = TCoveringBuilder(); }

int TCoveringBuilder::SetSource(TSpine& spine, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return 0;
  };
  // Each refusal returns 0 before Clear, leaving the builder's earlier source in place.
  if (spine.Next() != nullptr) return fail("the spine is not connected");
  if (spine.IsSpecial(1) == 0) return fail("the spine is not special");
  TSpineCombinatorics source;
  if (!ReadSpineCombinatorics(spine, source) || source.vertices == 0) {
    return fail("the spine has no vertices, or an edge without ends");
  }
  TThickeningReport report;
  const bool thickens = spine.Thicken(1, &report) != 0;
  std::vector<int> flags(source.cells.size(), 0);
  // When the spine thickens, only the first cell is marked branching. Otherwise the cells the
  // thickening report marks failed are marked, and cells beyond the report stay unbranched.
  if (thickens) {
    if (!flags.empty()) flags.front() = 1;
  } else {
    for (std::size_t c = 0; c < flags.size() && c < report.cells.size(); ++c) flags[c] = report.cells[c].failed != 0 ? 1 : 0;
  }
  Clear();
  source_ = std::move(source);
  sourceCells_ = NumberedCellList(spine);
  tree_ = FindCoveringTree(source_);
  branching_ = std::move(flags);
  thickens_ = thickens;
  return 1;
}

int TCoveringBuilder::Build(int d, std::string* error) {
  // A finished run of the same degree is kept as is. A run that stopped on an error is redone.
  if (d == degree_ && exhausted_) return 1;
  coverings_.clear();
  counts_ = {};
  degree_ = d;
  exhausted_ = false;
  const std::size_t edges = source_.edgeEnds.size();
  std::vector<char> inTree(edges, 0);
  // Tree edges keep colour 0 throughout; only the free edges get odometer digits.
  for (int k : tree_) inTree[static_cast<std::size_t>(k)] = 1;
  std::vector<int> free;
  for (std::size_t k = 0; k < edges; ++k) {
    if (inTree[k] == 0) free.push_back(static_cast<int>(k));
  }
  std::vector<int> units;
  // These are the units of Z_d other than 1, used to count one colouring per scaling class.
  for (int u = 2; u < d; ++u) {
    if (std::gcd(u, d) == 1) units.push_back(u);
  }
  const bool branched = std::find(branching_.begin(), branching_.end(), 1) != branching_.end();
  std::set<std::string> seen;
  std::vector<int> digits(free.size(), 0);
  std::vector<int> colours(edges, 0);
  TStopPoll poll(256);
  // The odometer, the last digit turning fastest, from all zeros until it
  // wraps round to all zeros again: all d^(V+1) colourings.
  for (;;) {
    poll.Step();
    // The first pass takes the all-zero colouring without stepping. With no free edges the next
    // step finds i = 0 at once, so that is the only colouring tried. With two free edges and d =
    // 3, [0,2] steps to [1,0], and nine colourings are tried in all.
    if (counts_.colourings > 0) {
      std::size_t i = digits.size();
      while (i > 0 && ++digits[i - 1] == d) digits[--i] = 0;
      if (i == 0) break;
    }
    ++counts_.colourings;
    for (std::size_t i = 0; i < free.size(); ++i) colours[static_cast<std::size_t>(free[i])] = digits[i];
    if (!IsValidColoring(source_, colours, d, &branching_)) continue;
    ++counts_.admissible;
    const bool connected = branched || GeneratesZd(digits, d);
    // The odometer meets colourings in lexicographic order, so the first of
    // a class under the units of Z_d is its least member. A unit u turns
    // the sum 1 of a branching cell into u: branched, every class has one
    // admissible member.
    if (connected &&
        (branched || std::none_of(units.begin(), units.end(), [&](int u) { return Scaled(digits, u, d) < digits; })))
      ++counts_.connected;

    // Every admissible colouring gets a cover built, counted as connected or not. So counts_ does
    // not depend on the signature check below.
    TCovering covering;
    covering.connected = connected;
    covering.cells = BuildCovering(source_, colours, d, &branching_);
    TSpine cover;
    TBoundaryCurvesPresentation presentation;
    if (presentation.Parse(covering.cells.c_str()) == 0 || presentation.BuildSpine(cover) == 0) {
      // On failure the covers found so far stay and exhausted_ stays false, so the same degree is
      // rebuilt on the next call.
      if (error) *error = "a covering spine could not be built";
      return 0;
    }
    TIsoSignature signature;
    covering.signature = signature.Compute(cover, 1);
    // A cover whose spine has no signature (not special, or not connected)
    // is compared by its cells as numbered.
    const std::string key = covering.signature.empty() ? "cells " + covering.cells : covering.signature;
    // A cover whose key was already seen is dropped. coverings_ thus keeps the first cover in
    // odometer order for each key.
    if (!seen.insert(key).second) continue;
    covering.colours = colours;
    // In the stored colouring, tree edges show as -1, and ReportText prints them as is.
    for (int k : tree_) covering.colours[static_cast<std::size_t>(k)] = -1;
    // A cover that does not thicken is also recorded as non-orientable.
    covering.orientable = cover.Thicken(1) != 0 && cover.Orientability(1) == 1;
    covering.cellList = NumberedCellList(cover);
    TSpineCombinatorics lifted;
    // The cover's Euler characteristic is set only when its spine reads back into index lists.
    if (ReadSpineCombinatorics(cover, lifted)) covering.eulerCharacteristic = EulerCharacteristic(lifted);
    coverings_.push_back(std::move(covering));
  }
  exhausted_ = true;
  return 1;
}

std::string TCoveringBuilder::ReportText() const {
  std::string text = "Degree=" + std::to_string(degree_) + "\r\n\r\nSource polyhedron:\r\n" + sourceCells_ + "\r\n";
  text += "Numbers of cells with branching:";
  for (std::size_t c = 0; c < branching_.size(); ++c)
    if (branching_[c] != 0) text += " " + std::to_string(c + 1);
  text += "\r\n\r\nNumbers of edges in used maximal tree:";
  if (source_.vertices < 2) text += " none (one vertex)";
  for (int k : tree_) text += " " + std::to_string(k + 1);
  text += "\r\n\r\n";
  if (coverings_.empty()) return text + "No coverings!\r\n";
  text += "Builded " + std::to_string(coverings_.size()) + " coverings\r\n\r\n";
  for (std::size_t j = 0; j < coverings_.size(); ++j) {
    const TCovering& c = coverings_[j];
    text += std::to_string(j + 1) + ": Coloring { ";
    for (int colour : c.colours) text += std::to_string(colour) + " ";
    text += "}\r\n";
    text += c.orientable ? "Orientable\r\n" : "Non-orientable\r\n";
    text += c.cellList + "\r\n\r\n";
  }
  return text;
}

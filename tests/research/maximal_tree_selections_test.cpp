// Maximal trees met as ordered selections of their edges.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "research/maximal_tree_selections.h"

namespace {

std::vector<std::string> AllSelections(int vertices, std::vector<std::pair<int, int>> ends) {
  TMaximalTreeSelections selections(vertices, std::move(ends));
  std::vector<std::string> met;
  for (bool found = selections.FirstTree(); found; found = selections.NextTree()) {
    std::string text;
    for (std::uint8_t e : selections.Edges()) text += static_cast<char>('0' + e);
    met.push_back(text);
  }
  EXPECT_TRUE(selections.Edges().empty());
  return met;
}

// Every selection in lexicographic order; a loop, an edge whose ends are
// both reached, or one that leads nowhere new after the first, rejects it.
TEST(MaximalTreeSelections, EveryOrderOfGrowthInLexicographicOrder) {
  struct Case {
    const char* graph;
    int vertices;
    std::vector<std::pair<int, int>> ends;
    std::vector<std::string> selections;
  } cases[] = {
      // A triangle: 3 trees of two edges, each grown in two orders.
      {"triangle", 3, {{0, 1}, {1, 2}, {2, 0}}, {"01", "02", "10", "12", "20", "21"}},
      // A loop and a double edge between two vertices: each of the two edges alone.
      {"loop and double edge", 2, {{0, 0}, {0, 1}, {1, 0}}, {"1", "2"}},
      // A path a-b-c-d written with the middle edge last: its one tree in the
      // 4 orders of growth (never the two end edges first).
      {"path", 4, {{0, 1}, {2, 3}, {1, 2}}, {"021", "120", "201", "210"}},
      // Not connected: no tree at all; one vertex: none either.
      {"two components", 4, {{0, 1}, {2, 3}, {0, 1}, {2, 3}}, {}},
      {"one vertex", 1, {{0, 0}, {0, 0}}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllSelections(c.vertices, c.ends), c.selections) << c.graph;
  }
}

}  // namespace

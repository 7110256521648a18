/*
 * Checks that the bicoloured cycles of a code graph close. TColourWalk answers, for a vertex and a
 * colour, the neighbour along that colour. ColourCyclesMeetTwice walks every pair of colours
 * through it, marking vertices until each cycle returns to its start.
 */
#include "presentations/crystallizations/colour_cycles.h"

#include <vector>

namespace {

// The neighbour of a vertex along a colour, or -1 when the graph gives none.
// Odd vertices are reached backwards: the first column whose entry names them.
class TColourWalk {
 public:
  explicit TColourWalk(const TIntMatrix& graph)
      : graph_(graph), n_(static_cast<int>(graph.Columns())),
        back_(graph.Rows(), std::vector<int>(static_cast<std::size_t>(n_), -1)) {
    // back_[r][k] keeps the first column whose entry is k; entries outside 0..n-1 and columns past
    // a row's length are skipped.
    for (std::uint32_t r = 0; r < graph.Rows(); ++r)
      for (int i = 0; i < n_ && i < static_cast<int>(graph.RowLength(r)); ++i) {
        const int k = graph.Row(r)[i];
        if (k >= 0 && k < n_ && back_[r][static_cast<std::size_t>(k)] < 0) back_[r][static_cast<std::size_t>(k)] = i;
      }
  }
  int Neighbour(int vertex, int colour) const {
    // Colour 0 pairs 2i with 2i + 1, so flipping the low bit gives the partner.
    if (colour == 0) return vertex ^ 1;
    const std::uint32_t row = static_cast<std::uint32_t>(colour - 1);
    const int i = vertex / 2;
    if (vertex % 2 == 0) {
      if (i >= static_cast<int>(graph_.RowLength(row))) return -1;
      const int k = graph_.Row(row)[i];
      // With row entries 1, 0, 2, vertex 0 goes to 3, vertex 2 to 1 and vertex 4 to 5.
      return k >= 0 && k < n_ ? 2 * k + 1 : -1;
    }
    const int j = back_[row][static_cast<std::size_t>(i)];
    // In the same example, vertex 3 has i = 1; back_ gives column 0, so the neighbour is vertex 0.
    return j < 0 ? -1 : 2 * j;
  }

 private:
  const TIntMatrix& graph_;
  int n_;
  std::vector<std::vector<int>> back_;
};

}  // namespace

int ColourCyclesMeetTwice(const TIntMatrix& graph) {
  const int n = static_cast<int>(graph.Columns());
  const int colours = static_cast<int>(graph.Rows()) + 1;
  if (n == 0) return 0;
  const TColourWalk walk(graph);
  std::vector<char> marked(static_cast<std::size_t>(2 * n));
  for (int k = 0; k < colours; ++k) {
    for (int l = k + 1; l < colours; ++l) {
      // Marks are reset for each pair, since every vertex lies on one cycle of each pair.
      std::fill(marked.begin(), marked.end(), 0);
      for (int start = 0; start < 2 * n; ++start) {
        if (marked[static_cast<std::size_t>(start)] != 0) continue;
        int vertex = start;
        int colour = k;
        do {
          marked[static_cast<std::size_t>(vertex)] = 1;
          const int next = walk.Neighbour(vertex, colour);
          if (next < 0) return 1;
          // Back along the other colour must lead where we came from.
          if (walk.Neighbour(next, colour) != vertex) return 1;
          vertex = next;
          colour = colour == k ? l : k;
          // Reaching a marked vertex other than the start means the walk has joined a cycle
          // already walked, or folded back onto its own path.
          if (vertex != start && marked[static_cast<std::size_t>(vertex)] != 0) return 1;
        } while (vertex != start || colour != k);
      }
    }
  }
  return 0;
}

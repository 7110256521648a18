/*
 * Reads the closed curves of an extended Heegaard diagram off its built cell complex and tests
 * them. Each query builds the complex in its own private heap context and complex. It then relies
 * on the builder's creation order: the three cut discs are the first cells, the curve cells are
 * the last, and each family's arc edges are made just before its cut disc. ExtHeegaardCurveWords
 * turns each curve cell into a signed word of arc families, which TurnCurveWords and
 * CurveWordRunLength then work on. CurvePairsKeepSurfaceConnected cuts a copy of the surface along
 * each pair of curves and checks that one component remains.
 */
#include "presentations/heegaard/ext_heegaard_curve_pairs.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "foundation/private_heap.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/cell_components.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/vertex.h"
#include "presentations/heegaard/ext_heegaard_complex.h"

namespace {

// The cells of the built complex: the three cut discs stand first, the curve
// cells last.
std::vector<TObjectHeader*> Cells(const TComplex& complex) {
  std::vector<TObjectHeader*> cells;
  const TObjectManager& objects = complex.Objects();
  for (int i = 0; i < objects.Count(); ++i)
    if (ObjectKind(objects.At(i)) == kCellKind) cells.push_back(objects.At(i));
  return cells;
}

// The number of curves the builder traced: it makes the curve cells last, and
// they alone run along arc edges only (arcs are the edges no disc passes).
int CurveCount(const TExtHeegaardDiagram& diagram, const TComplex& complex) {
  std::vector<TObjectHeader*> cells = Cells(complex);
  int arcs = 0;
  for (int j = 0; j < 3; ++j) arcs += std::max(diagram.A(j), 0);
  int passages = 0;
  int curves = 0;
  // The tracer puts each arc edge into exactly one curve cell, so the last cells' lengths add up
  // to the 2 (A0 + A1 + A2) arc edges. For example, with A = (1, 1, 0) a single curve of length 4
  // stops the walk after one cell. With no arcs the count is 0.
  for (auto it = cells.rbegin(); it != cells.rend() && passages < 2 * arcs; ++it) {
    passages += TCell::BoundaryLength(*it);
    ++curves;
  }
  return curves;
}

bool IsPalindrome(const std::vector<int>& word) {
  // Compares the first half with the last half read backwards; the middle letter of an odd word is
  // never compared, and an empty word counts as a palindrome.
  return std::equal(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(word.size() / 2), word.rbegin());
}

void Turn(std::vector<int>& word) { std::rotate(word.begin(), word.begin() + 1, word.end()); }

bool TurnUntil(std::vector<int>& word, bool (*test)(const std::vector<int>&, int), int value) {
  const std::vector<int> start = word;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (test(word, value)) return true;
    Turn(word);
  }
  // No rotation passed, so the word is given back in its starting rotation.
  word = start;
  return false;
}

}  // namespace

std::vector<std::vector<int>> ExtHeegaardCurveWords(const TExtHeegaardDiagram& diagram) {
  THeapContext context;
  THeapContextGuard guard(context);
  PrivateHeapCreate(1);
  TComplex complex;
  // The result code is ignored: the cells are read whatever the code is.
  BuildExtHeegaardComplex(diagram, complex, nullptr);
  // The arc edges of family c are the last 2 A(c) edges made before the cut
  // disc of step c, the first pair of pants' edge before the second's.
  std::unordered_map<const TObjectHeader*, int> letter;
  const TObjectManager& objects = complex.Objects();
  std::vector<const TObjectHeader*> edges;
  int family = 0;
  // Stops after the third cell, the last cut disc. The edges gathered since the previous cell are
  // that disc's edges followed by this family's arcs, so the last 2 A(family) of them are the
  // arcs.
  for (int i = 0; i < objects.Count() && family < 3; ++i) {
    const TObjectHeader* object = objects.At(i);
    if (ObjectKind(object) == kEdgeKind) edges.push_back(object);
    if (ObjectKind(object) != kCellKind) continue;
    const std::size_t arcs = static_cast<std::size_t>(2 * std::max(diagram.A(family), 0));
    for (std::size_t k = 0; k < arcs && k < edges.size(); ++k)
      letter.emplace(edges[edges.size() - arcs + k], k % 2 == 0 ? family + 1 : -(family + 1));
    edges.clear();
    ++family;
  }
  std::vector<TObjectHeader*> cells = Cells(complex);
  const int curves = CurveCount(diagram, complex);
  std::vector<std::vector<int>> words;
  for (std::size_t c = cells.size() - static_cast<std::size_t>(curves); c < cells.size(); ++c) {
    std::vector<int> word;
    for (int i = 0; i < TCell::BoundaryLength(cells[c]); ++i) {
      const auto found = letter.find(TCell::EdgeAt(cells[c], i).Object());
      // 0 marks a passage whose edge is not an arc edge.
      word.push_back(found == letter.end() ? 0 : found->second);
    }
    words.push_back(std::move(word));
  }
  return words;
}

void CutOutCurveCell(TComplex& complex, TObjectHeader* curveCell) {
  THandle keep(curveCell);
  const int m = TCell::BoundaryLength(curveCell);
  TStopPoll poll;
  for (int i = 0; i < m; ++i) {
    int direction = 1;
    const THandle edge = TCell::PassageAt(curveCell, i, &direction);
    // The vertex reached at the end of each passage; stripping every edge from it and
    // unregistering it parts the cells that met there.
    THandle vertex = TEdge::End(edge, direction == 1 ? 2 : 1);
    if (!vertex.IsValid()) continue;
    while (TVertex::Valency(vertex) > 0) {
      poll.Step();
      const THandle attached = TVertex::EdgeAt(vertex, 0);
      const int end = TEdge::EndNumber(attached, vertex);
      if (end == 0) {
        // A loop at the vertex: both ends go.
        TEdge::DetachEnd(attached, 1);
        TEdge::DetachEnd(attached, 2);
      } else {
        TEdge::DetachEnd(attached, end);
      }
      TVertex::DetachEdge(vertex, attached);
    }
    complex.Objects().Unregister(vertex);
  }
  std::vector<THandle> touched;
  for (int i = 0; i < m; ++i) {
    poll.Step();
    const THandle edge = TCell::EdgeAt(curveCell, 0);
    // Passage 0 is cut each time, so the loop walks the shrinking boundary. An edge left in no
    // cell needs no doubling.
    TCell::CutAtPassage(curveCell, 0, 0);
    if (TEdge::Valency(edge) == 0) continue;
    const THandle first = TEdge::CellAt(edge, 0);
    const THandle second = TEdge::CellAt(edge, 1);
    // The first cell of the edge gets a fresh edge in its place, so the two sides of the curve no
    // longer share an edge.
    THandle doubled(complex.Objects().CreateObject(kEdgeKind));
    TCell::ReplaceEdge(first, edge, doubled, 1);
    touched.push_back(first);
    if (second.IsValid()) touched.push_back(second);
  }
  complex.Objects().Unregister(curveCell);
  for (const THandle& cell : touched) TCell::JoinCorners(cell, complex.Objects());
}

int CurvePairsKeepSurfaceConnected(const TExtHeegaardDiagram& diagram) {
  THeapContext context;
  THeapContextGuard guard(context);
  PrivateHeapCreate(1);
  TComplex complex;
  BuildExtHeegaardComplex(diagram, complex, nullptr);
  const int curves = CurveCount(diagram, complex);
  if (curves < 2) return 0;
  const std::size_t total = Cells(complex).size();
  for (int i = 0; i < curves; ++i) {
    for (int j = i + 1; j < curves; ++j) {
      TComplex copy;
      complex.CopyTo(copy);
      std::vector<TObjectHeader*> cells = Cells(copy);
      // The cells are listed before any removal, so the indices match the original complex; a copy
      // of another size gives 0.
      if (cells.size() != total) return 0;
      const std::size_t firstCurve = total - static_cast<std::size_t>(curves);
      // Only the surface cells and curves i and j remain: the cut discs and the other curve cells
      // go before the cutting.
      for (std::size_t c = 0; c < total; ++c) {
        const bool disc = c < 3;
        const bool otherCurve = c >= firstCurve && c != firstCurve + static_cast<std::size_t>(i) &&
                                c != firstCurve + static_cast<std::size_t>(j);
        if (disc || otherCurve) copy.RemoveCell(cells[c]);
      }
      CutOutCurveCell(copy, cells[firstCurve + static_cast<std::size_t>(i)]);
      CutOutCurveCell(copy, cells[firstCurve + static_cast<std::size_t>(j)]);
      if (CellComponents(copy, nullptr) != 1) return 0;
    }
  }
  return 1;
}

void TurnCurveWords(std::vector<std::vector<int>>& words, int value) {
  auto symmetricWithValue = [](const std::vector<int>& word, int v) {
    if (!IsPalindrome(word)) return false;
    return (!word.empty() && std::abs(word[0]) == v) || (word.size() > 1 && std::abs(word[1]) == v);
  };
  auto symmetric = [](const std::vector<int>& word, int) { return IsPalindrome(word); };
  for (std::vector<int>& word : words) {
    // Prefers a palindromic rotation whose first or second letter has absolute value equal to
    // value, and otherwise any palindromic rotation. If there is neither, the word stays as it
    // was.
    if (!TurnUntil(word, symmetricWithValue, value)) TurnUntil(word, symmetric, value);
  }
}

int CurveWordRunLength(const std::vector<int>& word, int position) {
  if (position < 0 || position >= static_cast<int>(word.size())) return 0;
  int run = 1;
  // For the word {2, 2, -1}, position 0 gives 2 and position 2 gives 1.
  while (position + run < static_cast<int>(word.size()) &&
         word[static_cast<std::size_t>(position + run)] == word[static_cast<std::size_t>(position)])
    ++run;
  return run;
}

#include "research/covering_builder.h"

#include <numeric>
#include <set>
#include <unordered_map>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/experiment_support.h"
#include "model/exact_homology.h"

bool ReadSpineCombinatorics(TSpine& spine, TSpineCombinatorics& out) {
  TSpineCombinatorics result;
  std::unordered_map<const TObjectHeader*, int> vertexIndex;
  std::unordered_map<const TObjectHeader*, int> edgeIndex;
  TObjectManager& objects = spine.Objects();
  TStopPoll poll;
  for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) {
    poll.Step();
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
      auto edge = edgeIndex.find(TCell::PassageAt(c, i, &direction).Object());
      if (edge == edgeIndex.end() || (direction != 1 && direction != 2)) return false;
      word.emplace_back(edge->second, direction);
    }
    result.cells.push_back(std::move(word));
  }
  out = std::move(result);
  return true;
}

std::vector<int> FirstMaximalTree(const TSpineCombinatorics& spine) {
  // Union-find over the vertices: each edge is looked at once, so the tree
  // is found in near-linear time.
  std::vector<int> parent(static_cast<std::size_t>(spine.vertices));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](int x) {
    while (parent[static_cast<std::size_t>(x)] != x) {
      parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
      x = parent[static_cast<std::size_t>(x)];
    }
    return x;
  };
  std::vector<int> tree;
  for (std::size_t k = 0; k < spine.edgeEnds.size(); ++k) {
    const int a = root(spine.edgeEnds[k].first);
    const int b = root(spine.edgeEnds[k].second);
    if (a == b) continue;
    parent[static_cast<std::size_t>(a)] = b;
    tree.push_back(static_cast<int>(k));
  }
  return tree;
}

bool IsAdmissibleColouring(const TSpineCombinatorics& spine, const std::vector<int>& colours, int d) {
  for (const auto& cell : spine.cells) {
    long long holonomy = 0;
    for (const auto& [edge, direction] : cell) {
      const int c = colours[static_cast<std::size_t>(edge)];
      holonomy += direction == 1 ? c : -c;
    }
    if (holonomy % d != 0) return false;
  }
  return true;
}

std::string CoveringCellText(const TSpineCombinatorics& spine, const std::vector<int>& colours, int d) {
  std::string text;
  TStopPoll poll;
  for (const auto& cell : spine.cells) {
    for (int start = 0; start < d; ++start) {
      int sheet = start;
      text += '{';
      for (const auto& [edge, direction] : cell) {
        poll.Step();
        const int c = colours[static_cast<std::size_t>(edge)];
        // Along an edge the sheet changes after it (the copy starts in the
        // current sheet); against it, before (the copy ends in the current one).
        if (direction == 2) sheet = ((sheet - c) % d + d) % d;
        const int number = edge * d + sheet + 1;
        text += direction == 1 ? std::to_string(number) : "-" + std::to_string(number);
        text += ' ';
        if (direction == 1) sheet = (sheet + c) % d;
      }
      text += "}\n";
    }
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
  for (std::size_t i = 0; i < digits.size(); ++i) result[i] = static_cast<int>((1LL * digits[i] * u) % d);
  return result;
}

}  // namespace

int TCoveringBuilder::SourceEulerCharacteristic() const { return EulerCharacteristic(source_); }

int TCoveringBuilder::SetSource(TSpine& spine, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return 0;
  };
  if (spine.Next() != nullptr) return fail("the spine is not connected");
  if (spine.IsSpecial(1) == 0) return fail("the spine is not special");
  TSpineCombinatorics source;
  if (!ReadSpineCombinatorics(spine, source) || source.vertices == 0) {
    return fail("the spine has no vertices, or an edge without ends");
  }
  if (spine.Thicken(1) == 0) return fail("the spine does not thicken: it has no manifold");
  source_ = std::move(source);
  tree_ = FirstMaximalTree(source_);
  coverings_.clear();
  counts_ = {};
  return 1;
}

int TCoveringBuilder::Build(int d, std::string* error) {
  coverings_.clear();
  counts_ = {};
  const std::size_t edges = source_.edgeEnds.size();
  std::vector<char> inTree(edges, 0);
  for (int k : tree_) inTree[static_cast<std::size_t>(k)] = 1;
  std::vector<int> free;
  for (std::size_t k = 0; k < edges; ++k) {
    if (inTree[k] == 0) free.push_back(static_cast<int>(k));
  }
  std::uint64_t total = 1;
  for (std::size_t i = 0; i < free.size(); ++i) {
    total *= static_cast<std::uint64_t>(d);
    if (total > kMaxColourings) {
      if (error) {
        *error = "too many colourings: " + std::to_string(d) + "^" + std::to_string(free.size()) +
                 " exceeds " + std::to_string(kMaxColourings);
      }
      return 0;
    }
  }
  std::vector<int> units;
  for (int u = 2; u < d; ++u) {
    if (std::gcd(u, d) == 1) units.push_back(u);
  }
  std::set<std::string> seen;
  std::vector<int> digits(free.size(), 0);
  std::vector<int> colours(edges, 0);
  TStopPoll poll(256);
  for (std::uint64_t n = 0; n < total; ++n) {
    poll.Step();
    if (n > 0) {  // the odometer: the last digit turns fastest
      for (std::size_t i = digits.size(); i-- > 0;) {
        if (++digits[i] < d) break;
        digits[i] = 0;
      }
    }
    ++counts_.colourings;
    for (std::size_t i = 0; i < free.size(); ++i) colours[static_cast<std::size_t>(free[i])] = digits[i];
    if (!IsAdmissibleColouring(source_, colours, d)) continue;
    ++counts_.admissible;
    // The cover is connected when the colours generate Z_d.
    int g = d;
    for (int c : digits) g = std::gcd(g, c);
    if (g != 1) continue;
    // The odometer meets colourings in lexicographic order, so the first of
    // a class under the units of Z_d is its least member.
    bool least = true;
    for (int u : units) {
      if (Scaled(digits, u, d) < digits) {
        least = false;
        break;
      }
    }
    if (!least) continue;
    ++counts_.connected;

    TCovering covering;
    covering.cells = CoveringCellText(source_, colours, d);
    TSpine cover;
    TBoundaryCurvesPresentation presentation;
    if (presentation.Parse(covering.cells.c_str()) == 0 || presentation.BuildSpine(cover) == 0) {
      if (error) *error = "a covering spine could not be built";
      return 0;
    }
    TIsoSignature signature;
    covering.signature = signature.Compute(cover, 1);
    // A cover whose spine is not special has no signature; it is kept.
    if (!covering.signature.empty() && !seen.insert(covering.signature).second) continue;
    covering.colours = colours;
    for (int k : tree_) covering.colours[static_cast<std::size_t>(k)] = -1;
    covering.orientable = cover.Thicken(1) != 0 && cover.Orientability(1) == 1;
    covering.homology = ComputeHomologyIfInRange(cover) != 0
                            ? HomologyText(*cover.HomologyList())
                            : "H_1=?";
    TSpineCombinatorics lifted;
    if (ReadSpineCombinatorics(cover, lifted)) covering.eulerCharacteristic = EulerCharacteristic(lifted);
    coverings_.push_back(std::move(covering));
  }
  return 1;
}

std::string TCoveringBuilder::ReportText(int d) const {
  std::string text = "Degree " + std::to_string(d) + "\nMaximal tree edges:";
  if (tree_.empty()) text += " none (one vertex)";
  for (int k : tree_) text += " " + std::to_string(k + 1);
  text += "\nAdmissible colourings: " + std::to_string(counts_.admissible) + " of " +
          std::to_string(counts_.colourings) + "; connected covers up to renaming the sheets: " +
          std::to_string(counts_.connected) + "\n";
  for (std::size_t j = 0; j < coverings_.size(); ++j) {
    const TCovering& c = coverings_[j];
    text += std::to_string(j + 1) + ": Colouring {";
    for (int colour : c.colours) text += " " + std::to_string(colour);
    text += " } ";
    text += c.orientable ? "Orientable " : "Non-orientable ";
    text += c.homology + " " + c.signature + "\n";
  }
  text += std::to_string(coverings_.size()) + " coverings\n";
  return text;
}

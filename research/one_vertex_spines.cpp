#include "research/one_vertex_spines.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/detail.h"
#include "model/detail_corners.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "recognition/spine_symmetries.h"
#include "research/experiment_support.h"
#include "research/maximal_tree_selections.h"
#include "shell/spine_covering.h"
#include "model/exact_homology.h"

namespace {

// Where a side of a free triangle leads: walking around the edge of the ball
// through the tree's gluings until a free face is met.
struct TSideEnd {
  int detail = -1;  // the detail that carries the free face reached
  int face = -1;    // that free face (its cone's centre corner)
  int entry = -1;   // the face of that detail through which the walk came in
  int x = -1, y = -1;  // the images, in that detail, of the edge's two corners
};

// The position of the corner in the face; -1 when it is not in it.
int PositionOfCorner(int face, int corner) {
  for (int p = 0; p < 3; ++p) {
    if (TDetail::FaceCornerMap(face, p) == corner) return p;
  }
  return -1;
}

}  // namespace

int TOneVertexSpineSearch::SetSource(const TComplex& spine, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return 0;
  };
  TDetailsDescription description;
  {
    TStatusSuppressionScope quiet;
    if (description.FromSpine(spine) == 0) return fail("the spine is not special: it has no details");
  }
  const int count = description.DetailCount();
  if (count == 0) return fail("the spine has no vertices");
  if (count > kMaxOneVertexSourceVertices) {
    description.ResetBuildState();
    return fail("the spine has " + std::to_string(count) + " vertices; at most " +
                std::to_string(kMaxOneVertexSourceVertices) + " are taken");
  }
  std::unordered_map<const TObjectHeader*, int> indexOf;
  for (int k = 0; k < count; ++k) indexOf.emplace(description.DetailAt(k).Object(), k);
  // Edge positions in the spine's object list to edge numbers.
  std::unordered_map<int, int> edgeOfPosition;
  const TObjectManager& objects = spine.Objects();
  for (int position = 0; position < objects.Count(); ++position) {
    if (ObjectKind(objects.At(position)) == kEdgeKind) {
      const int next = static_cast<int>(edgeOfPosition.size());
      edgeOfPosition.emplace(position, next);
    }
  }
  std::vector<std::array<TGluing, 4>> gluings(static_cast<std::size_t>(count));
  std::vector<std::array<int, 4>> edgeOfFace(static_cast<std::size_t>(count));
  std::vector<TGluedPair> edges(edgeOfPosition.size(), TGluedPair{-1, -1, -1, -1});
  bool sound = true;
  for (int k = 0; k < count && sound; ++k) {
    const TDetail* d = TDetail::Of(description.DetailAt(k).Object());
    for (int f = 0; f < 4 && sound; ++f) {
      const auto partner = indexOf.find(d->partner[f]);
      const auto edge = edgeOfPosition.find(d->edgeIndex[f]);
      if (partner == indexOf.end() || edge == edgeOfPosition.end() || d->partnerFace[f] < 0) {
        sound = false;
        break;
      }
      TGluing& g = gluings[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)];
      g.detail = partner->second;
      g.face = d->partnerFace[f];
      for (int p = 0; p < 3; ++p) g.positions[p] = d->correspondence[f][p];
      edgeOfFace[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)] = edge->second;
      TGluedPair& pair = edges[static_cast<std::size_t>(edge->second)];
      if (d->edgeEnd[f] == 1) {
        pair.detail1 = k;
        pair.face1 = f;
      } else {
        pair.detail2 = k;
        pair.face2 = f;
      }
    }
  }
  description.ResetBuildState();
  for (const TGluedPair& pair : edges) {
    sound = sound && pair.detail1 >= 0 && pair.detail2 >= 0 &&
            gluings[static_cast<std::size_t>(pair.detail1)][static_cast<std::size_t>(pair.face1)].detail == pair.detail2;
  }
  if (!sound || edges.size() != 2 * static_cast<std::size_t>(count)) {
    return fail("the details of the spine are not completely glued");
  }
  vertices_ = count;
  edges_ = std::move(edges);
  gluings_ = std::move(gluings);
  edgeOfFace_ = std::move(edgeOfFace);
  groups_.clear();
  trees_ = 0;
  return 1;
}

namespace {

// The walk from the free face (detail, face) across the edge opposite the
// corner at `position` of that face. Each step crosses a tree gluing into
// the next detail around the edge; the corner map from the first detail is
// carried along so that the edge's corners are known at the end.
template <class TGluings, class TEdgeOfFace>
std::optional<TSideEnd> WalkSide(const TGluings& gluings, const TEdgeOfFace& edgeOfFace,
                                 const std::vector<char>& inTree, int detail, int face, int position) {
  int x = TDetail::FaceCornerMap(face, (position + 1) % 3);
  int y = TDetail::FaceCornerMap(face, (position + 2) % 3);
  int d = detail;
  int entry = face;
  // Around an edge on the ball's boundary the walk meets each face at most once.
  const std::size_t bound = 4 * gluings.size() + 4;
  for (std::size_t step = 0; step < bound; ++step) {
    const int other = 6 - x - y - entry;  // the second face of d holding the edge
    const auto& faces = gluings[static_cast<std::size_t>(d)];
    const int edge = edgeOfFace[static_cast<std::size_t>(d)][static_cast<std::size_t>(other)];
    if (inTree[static_cast<std::size_t>(edge)] == 0) return TSideEnd{d, other, entry, x, y};
    const auto& g = faces[static_cast<std::size_t>(other)];
    // The corner map across the gluing: the corner at position p of the face
    // goes to the corner at position positions[p] of the partner's face.
    auto across = [&](int c) {
      return TDetail::FaceCornerMap(g.face, g.positions[PositionOfCorner(other, c)]);
    };
    x = across(x);
    y = across(y);
    entry = g.face;
    d = g.detail;
  }
  return std::nullopt;
}

}  // namespace

bool TOneVertexSpineSearch::IsMaximalTree(const std::vector<char>& inTree) const {
  if (inTree.size() != edges_.size() || vertices_ < 2) return false;
  std::vector<int> parent(static_cast<std::size_t>(vertices_));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](int v) {
    while (parent[static_cast<std::size_t>(v)] != v) v = parent[static_cast<std::size_t>(v)];
    return v;
  };
  int taken = 0;
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    if (inTree[e] == 0) continue;
    const int a = root(edges_[e].detail1);
    const int b = root(edges_[e].detail2);
    if (a == b) return false;  // a loop or a cycle
    parent[static_cast<std::size_t>(a)] = b;
    ++taken;
  }
  return taken == vertices_ - 1;
}

bool TOneVertexSpineSearch::BuildDetails(const std::vector<char>& inTree, TDetailsDescription& out) const {
  if (!IsMaximalTree(inTree)) return false;
  // One cone (new detail) per free face; its corner `face` is the centre.
  std::vector<std::array<TObjectHeader*, 4>> cone(static_cast<std::size_t>(vertices_),
                                                  {nullptr, nullptr, nullptr, nullptr});
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    if (inTree[e] != 0) continue;
    const TGluedPair& pair = edges_[e];
    TObjectHeader* first = out.NewDetail();
    TObjectHeader* second = out.NewDetail();
    cone[static_cast<std::size_t>(pair.detail1)][static_cast<std::size_t>(pair.face1)] = first;
    cone[static_cast<std::size_t>(pair.detail2)][static_cast<std::size_t>(pair.face2)] = second;
  }
  // The bases: glued as the free faces were.
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    if (inTree[e] != 0) continue;
    const TGluedPair& pair = edges_[e];
    const TGluing& g = gluings_[static_cast<std::size_t>(pair.detail1)][static_cast<std::size_t>(pair.face1)];
    if (GlueDetailSlotsByTriple(cone[static_cast<std::size_t>(pair.detail1)][static_cast<std::size_t>(pair.face1)],
                                pair.face1,
                                cone[static_cast<std::size_t>(pair.detail2)][static_cast<std::size_t>(pair.face2)],
                                pair.face2, g.positions, 1) != 1) {
      return false;
    }
  }
  // The sides: the side face of a cone over the edge opposite the base
  // corner c is its face c; it meets the cone of the free face found by the
  // walk around that edge, centre to centre.
  for (int k = 0; k < vertices_; ++k) {
    for (int f = 0; f < 4; ++f) {
      TObjectHeader* detail = cone[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)];
      if (detail == nullptr) continue;
      for (int p = 0; p < 3; ++p) {
        const int c = TDetail::FaceCornerMap(f, p);
        if (FaceIsGlued(detail, c)) continue;
        const std::optional<TSideEnd> end = WalkSide(gluings_, edgeOfFace_, inTree, k, f, p);
        if (!end) return false;
        TObjectHeader* target = cone[static_cast<std::size_t>(end->detail)][static_cast<std::size_t>(end->face)];
        const int x = TDetail::FaceCornerMap(f, (p + 1) % 3);
        int triple[3];
        for (int q = 0; q < 3; ++q) {
          const int corner = TDetail::FaceCornerMap(c, q);
          const int image = corner == f ? end->face : corner == x ? end->x : end->y;
          triple[q] = PositionOfCorner(end->entry, image);
          if (triple[q] < 0) return false;
        }
        if (GlueDetailSlotsByTriple(detail, c, target, end->entry, triple, 1) != 1) return false;
      }
    }
  }
  TStatusSuppressionScope quiet;
  return out.CheckComplete(1) == 1;
}

bool TOneVertexSpineSearch::SphereGraph(const std::vector<char>& inTree, TCentreSphereGraph& out) const {
  if (!IsMaximalTree(inTree)) return false;
  // The free faces are the graph's vertices, numbered as BuildDetails makes
  // their cones.
  std::vector<std::array<int, 4>> number(static_cast<std::size_t>(vertices_), {-1, -1, -1, -1});
  std::vector<std::pair<int, int>> face;
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    if (inTree[e] != 0) continue;
    const TGluedPair& pair = edges_[e];
    number[static_cast<std::size_t>(pair.detail1)][static_cast<std::size_t>(pair.face1)] = static_cast<int>(face.size());
    face.emplace_back(pair.detail1, pair.face1);
    number[static_cast<std::size_t>(pair.detail2)][static_cast<std::size_t>(pair.face2)] = static_cast<int>(face.size());
    face.emplace_back(pair.detail2, pair.face2);
  }
  const int n = static_cast<int>(face.size());
  // Per vertex and side p (the edge opposite position p): the neighbour, the
  // neighbour's side, and whether the neighbour's positions run the same way
  // along the shared edge.
  struct TSide {
    int to = -1, back = -1;
    bool sameWay = false;
  };
  std::vector<std::array<TSide, 3>> sides(static_cast<std::size_t>(n));
  for (int v = 0; v < n; ++v) {
    const auto [k, f] = face[static_cast<std::size_t>(v)];
    for (int p = 0; p < 3; ++p) {
      const std::optional<TSideEnd> end = WalkSide(gluings_, edgeOfFace_, inTree, k, f, p);
      if (!end) return false;
      TSide& side = sides[static_cast<std::size_t>(v)][static_cast<std::size_t>(p)];
      side.to = number[static_cast<std::size_t>(end->detail)][static_cast<std::size_t>(end->face)];
      side.back = PositionOfCorner(end->face, end->entry);
      side.sameWay = TDetail::FaceCornerMap(end->face, (side.back + 1) % 3) == end->x;
      if (side.to < 0 || side.back < 0) return false;
    }
  }
  // Orient the sphere: the side p of a triangle runs from its corner p+1 to
  // p+2 when the triangle keeps its positions' order (sign +1), the other way
  // otherwise; neighbours must run the shared side in opposite directions.
  std::vector<int> sign(static_cast<std::size_t>(n), 0);
  std::vector<int> queue{0};
  if (n > 0) sign[0] = 1;
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const int v = queue[at];
    for (const TSide& side : sides[static_cast<std::size_t>(v)]) {
      const int wanted = -sign[static_cast<std::size_t>(v)] * (side.sameWay ? 1 : -1);
      int& s = sign[static_cast<std::size_t>(side.to)];
      if (s == 0) {
        s = wanted;
        queue.push_back(side.to);
      } else if (s != wanted) {
        return false;  // not an orientable surface: not the boundary of a ball
      }
    }
  }
  if (static_cast<int>(queue.size()) != n) return false;
  // The cyclic order of the sides around a vertex follows its sign.
  auto rotation = [&](int v, int mirror, int from, int k) {
    const int direction = sign[static_cast<std::size_t>(v)] * (mirror ? -1 : 1);
    return ((from + direction * k) % 3 + 3) % 3;
  };
  // Edges: the pairs of sides; edge k (from 1) runs from the vertex of its
  // first side (in the order vertex, side) to the other.
  std::vector<std::array<int, 3>> dartEdge(static_cast<std::size_t>(n), {0, 0, 0});
  out.edgeEnds.clear();
  for (int v = 0; v < n; ++v) {
    for (int s = 0; s < 3; ++s) {
      const TSide& side = sides[static_cast<std::size_t>(v)][static_cast<std::size_t>(s)];
      if (side.to == v && side.back == s) return false;  // a side glued to itself
      if (dartEdge[static_cast<std::size_t>(v)][static_cast<std::size_t>(s)] != 0) continue;
      out.edgeEnds.emplace_back(v, side.to);
      const int id = static_cast<int>(out.edgeEnds.size());
      dartEdge[static_cast<std::size_t>(v)][static_cast<std::size_t>(s)] = id;
      dartEdge[static_cast<std::size_t>(side.to)][static_cast<std::size_t>(side.back)] = -id;
    }
  }
  // A sphere: tracing the faces of the embedding (from a side, across to the
  // neighbour, then its next side in cyclic order) gives V - E + F = 2.
  out.faces.clear();
  {
    std::vector<std::array<char, 3>> traced(static_cast<std::size_t>(n), {0, 0, 0});
    for (int v = 0; v < n; ++v) {
      for (int s = 0; s < 3; ++s) {
        if (traced[static_cast<std::size_t>(v)][static_cast<std::size_t>(s)] != 0) continue;
        std::vector<int> word;
        int at = v, side = s;
        while (traced[static_cast<std::size_t>(at)][static_cast<std::size_t>(side)] == 0) {
          traced[static_cast<std::size_t>(at)][static_cast<std::size_t>(side)] = 1;
          word.push_back(dartEdge[static_cast<std::size_t>(at)][static_cast<std::size_t>(side)]);
          const TSide& across = sides[static_cast<std::size_t>(at)][static_cast<std::size_t>(side)];
          at = across.to;
          side = rotation(at, 0, across.back, 1);
        }
        out.faces.push_back(std::move(word));
      }
    }
    const int faces = static_cast<int>(out.faces.size());
    if (2 * n - 3 * n + 2 * faces != 4) return false;  // 2(V - E + F) with E = 3V/2
  }
  out.neighbours.assign(static_cast<std::size_t>(n), {});
  for (int v = 0; v < n; ++v) {
    for (int k = 0; k < 3; ++k) {
      out.neighbours[static_cast<std::size_t>(v)].push_back(
          sides[static_cast<std::size_t>(v)][static_cast<std::size_t>(rotation(v, 0, 0, k))].to);
    }
  }
  // The canonical code: the least over every starting side and both mirror
  // images of the breadth-first numbering's neighbour lists.
  std::vector<int> best;
  std::vector<int> numberOf(static_cast<std::size_t>(n));
  std::vector<std::pair<int, int>> visit;
  for (int mirror = 0; mirror < 2; ++mirror) {
    for (int start = 0; start < n; ++start) {
      for (int first = 0; first < 3; ++first) {
        std::fill(numberOf.begin(), numberOf.end(), -1);
        visit.assign(1, {start, first});
        numberOf[static_cast<std::size_t>(start)] = 0;
        std::vector<int> code;
        code.reserve(3 * static_cast<std::size_t>(n));
        bool worse = false;
        for (std::size_t at = 0; at < visit.size() && !worse; ++at) {
          const auto [v, entry] = visit[at];
          for (int k = 0; k < 3; ++k) {
            const TSide& side = sides[static_cast<std::size_t>(v)][static_cast<std::size_t>(rotation(v, mirror, entry, k))];
            int& m = numberOf[static_cast<std::size_t>(side.to)];
            if (m < 0) {
              m = static_cast<int>(visit.size());
              visit.emplace_back(side.to, side.back);
            }
            code.push_back(m);
            // Stop as soon as the code is already greater than the best.
            if (!best.empty() && code.back() != best[code.size() - 1]) {
              if (code.back() > best[code.size() - 1]) {
                worse = true;
                break;
              }
              best.clear();  // smaller: it will replace the best
            }
          }
        }
        if (!worse && (best.empty() || code < best)) best = std::move(code);
      }
    }
  }
  out.code.clear();
  for (int v = 0; v < n; ++v) {
    for (int k = 0; k < 3; ++k) {
      out.code += std::to_string(best[static_cast<std::size_t>(3 * v + k)]) + (k < 2 ? "," : ";");
    }
  }
  return true;
}

void BuildSphereGraphComplex(const TCentreSphereGraph& graph, TSpine& complex, std::vector<int>& numberOf) {
  TObjectManager& objects = complex.Objects();
  const int savedTag = objects.CreationTag();
  objects.SetCreationTag(1);
  std::vector<THandle> edges;
  for (std::size_t k = 0; k < graph.edgeEnds.size(); ++k) edges.emplace_back(objects.CreateObject(kEdgeKind));
  for (const std::vector<int>& word : graph.faces) {
    THandle cell(objects.CreateObject(kCellKind));
    for (int letter : word) {
      TCell::AppendPassage(cell.Object(), edges[static_cast<std::size_t>(std::abs(letter) - 1)].Object(),
                           letter > 0 ? 1 : 2);
    }
    complex.AddCellWithBoundary(cell.Object());
  }
  objects.SetCreationTag(savedTag);
  objects.Renumber();
  // Joining the faces' corners made the vertices: each graph vertex is an
  // end of the edges of its sides.
  numberOf.assign(graph.neighbours.size(), 0);
  for (std::size_t k = 0; k < graph.edgeEnds.size(); ++k) {
    const auto [from, to] = graph.edgeEnds[k];
    numberOf[static_cast<std::size_t>(from)] = ObjectNumber(TEdge::End(edges[k].Object(), 1).Object());
    numberOf[static_cast<std::size_t>(to)] = ObjectNumber(TEdge::End(edges[k].Object(), 2).Object());
  }
}

void TOneVertexSpineSearch::Run(int maxSpines) {
  groups_.clear();
  trees_ = 0;
  std::vector<std::pair<int, int>> ends;
  for (const TGluedPair& pair : edges_) ends.emplace_back(pair.detail1, pair.detail2);
  TMaximalTreeSelections selections(vertices_, std::move(ends));
  TStopPoll poll(64);  // for the rejected selections, which cost little each
  // A tree met again in another order cuts the details exactly as before,
  // so its record counts it once more without a second cut.
  std::map<std::vector<char>, std::pair<std::size_t, std::size_t>> cut;
  for (bool found = selections.FirstTree(&poll); found; found = selections.NextTree(&poll)) {
    std::vector<char> inTree(edges_.size(), 0);
    std::vector<int> tree;
    for (std::uint8_t e : selections.Edges()) {
      inTree[e] = 1;
      tree.push_back(e);
    }
    if (const auto known = cut.find(inTree); known != cut.end()) {
      ++groups_[known->second.first].spines[known->second.second].trees;
    } else {
      cut.emplace(inTree, BuildOneVertexSpine(inTree, tree));
    }
    ++trees_;
    ThrowIfStopRequested();  // a cut costs a spine build: look after each one
    if (maxSpines > 0 && SpineCount() >= maxSpines) break;
  }
}

std::pair<std::size_t, std::size_t> TOneVertexSpineSearch::BuildOneVertexSpine(const std::vector<char>& inTree,
                                                                               const std::vector<int>& tree) {
  TCentreSphereGraph graph;
  TDetailsDescription details;
  if (!SphereGraph(inTree, graph) || !BuildDetails(inTree, details)) {
    throw std::runtime_error("the cut along a maximal tree gave no triangulation");
  }
  std::string sig;
  std::shared_ptr<TSpine> spine = FinishOneVertexSpine(details, sig);
  return AddIfNew(std::move(spine), sig, std::move(graph), tree);
}

std::shared_ptr<TSpine> TOneVertexSpineSearch::FinishOneVertexSpine(TDetailsDescription& details,
                                                                    std::string& sig) {
  auto spine = std::make_shared<TSpine>();
  {
    TSuppressObjectNamesScope numbersOnly(1);
    TStatusSuppressionScope quiet;
    if (details.BuildSpine(*spine, 1) == 0) throw std::runtime_error("a one-vertex spine could not be built");
  }
  TIsoSignature signature;
  sig = signature.Compute(*spine, 1);
  if (sig.empty()) throw std::runtime_error("a one-vertex spine is not special");
  return spine;
}

std::pair<std::size_t, std::size_t> TOneVertexSpineSearch::AddIfNew(std::shared_ptr<TSpine> spine,
                                                                    const std::string& sig, TCentreSphereGraph graph,
                                                                    const std::vector<int>& tree) {
  // The group: the one whose graph the new graph covers with degree one,
  // read as the map of the new graph's vertices onto the group's. The
  // canonical codes are equal exactly for isomorphic graphs on the sphere,
  // so a group with another code is skipped without the exhaustive test.
  auto complex = std::make_shared<TSpine>();
  std::vector<int> numberOf;
  BuildSphereGraphComplex(graph, *complex, numberOf);
  std::vector<int> permutation;
  auto group = groups_.end();
  for (auto g = groups_.begin(); g != groups_.end() && group == groups_.end(); ++g) {
    if (g->graph.code != graph.code) continue;
    std::vector<int> vertexMap;
    TOutput sink;
    const int covers = IsCoveringFor(*complex, *g->complex, sink, &vertexMap);
    ThrowIfStopRequested();  // a stopped test answers 0, which is no answer
    if (covers != 1 || vertexMap.size() != numberOf.size()) continue;
    // The map on complex vertex numbers, read in the cut's numbering on both
    // sides: the permutation of the new graph's vertices.
    permutation.assign(numberOf.size(), -1);
    for (std::size_t v = 0; v < numberOf.size(); ++v) {
      const int image = vertexMap[static_cast<std::size_t>(numberOf[v] - 1)];
      permutation[v] = g->vertexOfNumber[static_cast<std::size_t>(image - 1)];
    }
    group = g;
  }
  if (group != groups_.end()) {
    for (std::size_t k = 0; k < group->spines.size(); ++k) {
      TOneVertexSpineRecord& known = group->spines[k];
      // As with the graphs' codes: the signatures are equal exactly for
      // isomorphic spines, so only a record with the same one is tested.
      if (known.signature != sig) continue;
      if (AreSpinesIsomorphic(*known.spine, *spine) != 1) continue;
      ThrowIfStopRequested();
      ++known.trees;
      if (std::find(known.permutations.begin(), known.permutations.end(), permutation) == known.permutations.end()) {
        known.permutations.push_back(std::move(permutation));
      }
      return {static_cast<std::size_t>(group - groups_.begin()), k};
    }
    ThrowIfStopRequested();  // a stopped isomorphism test answers 0 as well
  }
  TOneVertexSpineRecord found;
  found.signature = sig;
  found.cells = CellPresentationText(*spine);
  found.homology = ComputeHomologyIfInRange(*spine) != 0
                       ? HomologyText(*spine->HomologyList())
                       : "H_1=?";
  found.vertices = spine->Objects().CountOfKind(kVertexKind);
  found.firstTree = tree;
  found.trees = 1;
  found.spine = std::move(spine);
  if (group == groups_.end()) {
    permutation.resize(numberOf.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    TOneVertexGroup fresh;
    fresh.vertexOfNumber.assign(numberOf.size(), -1);
    for (std::size_t v = 0; v < numberOf.size(); ++v) {
      fresh.vertexOfNumber[static_cast<std::size_t>(numberOf[v] - 1)] = static_cast<int>(v);
    }
    fresh.graph = std::move(graph);
    fresh.complex = std::move(complex);
    groups_.push_back(std::move(fresh));
    group = std::prev(groups_.end());
  }
  found.permutations.push_back(std::move(permutation));
  group->spines.push_back(std::move(found));
  return {static_cast<std::size_t>(group - groups_.begin()), group->spines.size() - 1};
}

int TOneVertexSpineSearch::SpineCount() const {
  int count = 0;
  for (const TOneVertexGroup& g : groups_) count += static_cast<int>(g.spines.size());
  return count;
}

namespace {

// The graph of a group as the report shows it: its faces numbered one per
// line in decreasing length ("n: e1 -e2 ..."), the vertices around the first
// face, and its edges ("k [ a , b ]"). Vertices are numbered in the order of
// the cut, as the permutations are, edges from 1.
std::string SphereGraphText(const TCentreSphereGraph& graph) {
  std::vector<const std::vector<int>*> faces;
  for (const std::vector<int>& face : graph.faces) faces.push_back(&face);
  std::stable_sort(faces.begin(), faces.end(),
                   [](const std::vector<int>* a, const std::vector<int>* b) { return a->size() > b->size(); });
  std::string text;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    text += std::to_string(f + 1) + ":";
    for (int letter : *faces[f]) text += (letter < 0 ? " -" : " ") + std::to_string(std::abs(letter));
    text += "\n";
  }
  text += "\n";
  if (!faces.empty()) {
    for (int letter : *faces[0]) {
      const std::pair<int, int>& ends = graph.edgeEnds[static_cast<std::size_t>(std::abs(letter) - 1)];
      text += std::to_string((letter > 0 ? ends.first : ends.second) + 1) + " ";
    }
  }
  text += "\n\nEdges:\n";
  for (std::size_t k = 0; k < graph.edgeEnds.size(); ++k) {
    const auto [from, to] = graph.edgeEnds[k];
    text += std::to_string(k + 1) + " [ " + std::to_string(from + 1) + " , " + std::to_string(to + 1) + " ]" +
            (from == to ? " Loop" : "") + "\n";
  }
  return text + "\n";
}

}  // namespace

void TOneVertexSpineSearch::Report(TOutput& output) const {
  std::string text = "Builded maximal tree: " + std::to_string(trees_) + "\n";
  const int records = SpineCount();
  if (records == 0) {
    output.AppendText(text.c_str());
    return;
  }
  text += "Non-Homeomorphic one-vertex spines: " + std::to_string(records) + "\nGraphs on the sphere: " +
          std::to_string(groups_.size()) + "\n\n\n";
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const TOneVertexGroup& group = groups_[g];
    text += "Graph " + std::to_string(g + 1) + ":\n\n" + SphereGraphText(group.graph);
    for (std::size_t s = 0; s < group.spines.size(); ++s) {
      const TOneVertexSpineRecord& spine = group.spines[s];
      if (records > 1) text += "Spine " + std::to_string(s + 1) + ":\n";
      if (spine.permutations.size() > 1) {
        text += "Involutions: " + std::to_string(spine.permutations.size()) + "\n\n";
      }
      // The pairs of the cut, 2c and 2c+1, where the permutation took them.
      for (const std::vector<int>& permutation : spine.permutations) {
        for (std::size_t k = 0; k + 1 < permutation.size(); k += 2) {
          text += "{" + std::to_string(permutation[k] + 1) + " " + std::to_string(permutation[k + 1] + 1) + "} ";
        }
        text += "\n";
      }
      text += "\n\n\n";
    }
  }
  output.AppendText(text.c_str());
}

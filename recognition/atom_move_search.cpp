#include "recognition/atom_move_search.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "model/work_heap_scope.h"
#include "moves/tet_gluing.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_details.h"
#include "recognition/atom_table.h"

namespace {

// The gluings and the tetrahedron list share their conventions (face f
// opposite corner f, the map taking each corner to the partner's corner), so
// the list is a plain copy.
TTetrahedronList TetrahedraOf(const TTetGluing& gluing) {
  TTetrahedronList tetrahedra;
  tetrahedra.Reset(gluing.Count());
  for (int t = 0; t < gluing.Count(); ++t) {
    TTetrahedron& tetrahedron = tetrahedra.At(t);
    const TTetGluing::TTet& tet = gluing.At(t);
    for (int f = 0; f < 4; ++f) {
      tetrahedron.neighbour[f] = tet.partner[static_cast<std::size_t>(f)];
      for (int c = 0; c < 4; ++c)
        tetrahedron.gluing[f][static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(tet.map[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)]);
    }
  }
  return tetrahedra;
}

// The classes of the cells of one dimension of the triangulation, as one
// representative per cell: cells are numbered per tetrahedron by `cells`
// indices (cell i of tetrahedron t is cells * t + i), and glue (map, f, i)
// gives the index in the partner of cell i across face f, or -1 when the
// cell does not lie in that face.
template <typename Glue>
std::vector<int> CellClasses(const TTetGluing& gluing, int cells, Glue&& glue) {
  std::vector<int> parent(static_cast<std::size_t>(cells * gluing.Count()));
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
  auto root = [&](int i) {
    while (parent[static_cast<std::size_t>(i)] != i) i = parent[static_cast<std::size_t>(i)];
    return i;
  };
  for (int t = 0; t < gluing.Count(); ++t) {
    const TTetGluing::TTet& tet = gluing.At(t);
    for (int f = 0; f < 4; ++f) {
      const int partner = tet.partner[static_cast<std::size_t>(f)];
      if (partner < 0) continue;
      for (int i = 0; i < cells; ++i) {
        const int image = glue(tet.map[static_cast<std::size_t>(f)], f, i);
        if (image < 0) continue;
        const int a = root(cells * t + i);
        const int b = root(cells * partner + image);
        if (a != b) parent[static_cast<std::size_t>(a > b ? a : b)] = a > b ? b : a;
      }
    }
  }
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = root(static_cast<int>(i));
  return parent;
}

int CountClasses(const std::vector<int>& classes) {
  int count = 0;
  for (std::size_t i = 0; i < classes.size(); ++i) count += classes[i] == static_cast<int>(i) ? 1 : 0;
  return count;
}

// Above every complexity of the table.
constexpr int kLargestComplexityLooked = 32;

// The corners spanning the six edges of a tetrahedron.
constexpr int kEdgeCorners[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

int EdgeIndex(int a, int b) {
  for (int e = 0; e < 6; ++e) {
    if ((kEdgeCorners[e][0] == a && kEdgeCorners[e][1] == b) || (kEdgeCorners[e][0] == b && kEdgeCorners[e][1] == a))
      return e;
  }
  return -1;
}

// Whether the triangulation is one of a manifold with k torus ends, as the
// dual of a special spine with k boundary tori is: k vertices (one in each
// end), and E = T. The Euler characteristic V - E + F - T of a triangulation
// (F = 2T) is the sum over its vertices of 1 - x/2, x the characteristic of
// the vertex link: 0 for a sphere link (so a closed manifold has E = V + T),
// 1 for a torus; V - E + T = V therefore says that no link is a sphere, and
// with orientable links that each is a torus. The moves keep both numbers,
// so a triangulation that fails here is no atom's.
// Each edge of the triangulation as its first tetrahedron edge (6t + e).
std::vector<int> EdgeClasses(const TTetGluing& gluing) {
  return CellClasses(gluing, 6, [](const TCornerMap& map, int f, int e) {
    const int a = kEdgeCorners[e][0];
    const int b = kEdgeCorners[e][1];
    if (a == f || b == f) return -1;
    return EdgeIndex(map[static_cast<std::size_t>(a)], map[static_cast<std::size_t>(b)]);
  });
}

bool HasTorusEnds(const TTetGluing& gluing, int torusCount) {
  const int vertices = CountClasses(CellClasses(gluing, 4, [](const TCornerMap& map, int f, int c) {
    return c == f ? -1 : static_cast<int>(map[static_cast<std::size_t>(c)]);
  }));
  return vertices == torusCount && CountClasses(EdgeClasses(gluing)) == gluing.Count();
}

std::string SignatureOf(const TTetGluing& gluing) { return CanonicalIsoSignature(TetrahedraOf(gluing)); }

// Answers per signature of the start, kept for the process: a search that
// fails would fail again, and the leaves of a recognition meet one piece
// many times.
class TAnswerMemo {
 public:
  bool Find(const std::string& signature, const TTableRecord*& record) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = answers_.find(signature);
    if (found == answers_.end()) return false;
    record = found->second;
    return true;
  }
  void Keep(const std::string& signature, const TTableRecord* record) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.emplace(signature, record);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, const TTableRecord*> answers_;
};

TAnswerMemo& Memo() {
  static TAnswerMemo memo;
  return memo;
}

const TTableRecord* RecordWithSignature(const TAtomTable& table, const std::string& signature, int torusCount) {
  const TTableRecord* record = table.FindBySignature(signature);
  return record != nullptr && record->GetTorusCount() == torusCount ? record : nullptr;
}

// Breadth first from the start, the smaller triangulations first: every 3-2
// move, then every 2-3 move while the size stays within the rise above the
// smallest size met so far; each new triangulation is looked up by its
// signature. A triangulation grown by random moves comes down to the
// record's size first, and the search goes up from there, not from its
// start: on the cusped census (every 59th manifold, 897 other triangulations
// of the same size and one or two tetrahedra larger) every one is found,
// after at most a few thousand triangulations.
const TTableRecord* Search(const TTetGluing& start, const std::string& startSignature, int torusCount) {
  const TAtomTable& table = LoadAtomTable();
  const int ceiling = start.Count() + kAtomMoveSearchRise;
  int lowest = start.Count();
  std::unordered_set<std::string> seen{startSignature};
  // One queue per size: the smallest triangulations are taken first, and
  // in each size the first found first.
  std::vector<std::deque<TTetGluing>> queues(static_cast<std::size_t>(ceiling + 1));
  queues[static_cast<std::size_t>(start.Count())].push_back(start);
  auto pop = [&](TTetGluing& out) {
    for (std::deque<TTetGluing>& q : queues) {
      if (q.empty()) continue;
      out = std::move(q.front());
      q.pop_front();
      return true;
    }
    return false;
  };
  TStopPoll poll(32);
  const TTableRecord* found = nullptr;
  // Looks a moved triangulation up; a new one joins the queue.
  auto visit = [&](TTetGluing& moved) {
    poll.Step();
    std::string signature = SignatureOf(moved);
    if (signature.empty() || !seen.insert(signature).second) return;
    found = RecordWithSignature(table, signature, torusCount);
    if (moved.Count() < lowest) lowest = moved.Count();
    queues[static_cast<std::size_t>(moved.Count())].push_back(std::move(moved));
  };
  TTetGluing current;
  while (found == nullptr && static_cast<int>(seen.size()) < kAtomMoveSearchBudget && pop(current)) {
    TTetGluing next = current;
    // One 3-2 move per edge of the triangulation, made from its first
    // tetrahedron edge.
    const std::vector<int> edges = EdgeClasses(current);
    for (int t = 0; t < current.Count() && found == nullptr; ++t) {
      for (int e = 0; e < 6 && found == nullptr; ++e) {
        if (edges[static_cast<std::size_t>(6 * t + e)] != 6 * t + e) continue;
        // A refused move leaves the copy as it was; only a made one needs a
        // fresh copy.
        if (!next.ThreeTwo(t, kEdgeCorners[e][0], kEdgeCorners[e][1])) continue;
        visit(next);
        next = current;
      }
    }
    if (current.Count() >= lowest + kAtomMoveSearchRise) continue;
    for (int t = 0; t < current.Count() && found == nullptr; ++t) {
      for (int f = 0; f < 4 && found == nullptr; ++f) {
        // Each face is shared by two tetrahedra: the move is made from the
        // one with the lower index.
        if (current.At(t).partner[static_cast<std::size_t>(f)] < t) continue;
        if (!next.TwoThree(t, f)) continue;
        visit(next);
        next = current;
      }
    }
  }
  return found;
}

// The largest complexity of the table's records with k tori; 0 when none.
int LargestRecord(const TAtomTable& table, int torusCount) {
  int first = -1;
  int last = -1;
  for (int c = kLargestComplexityLooked; c > 0; --c) {
    if (table.TableRangeForComplexity(c, torusCount, first, last) != 0) return c;
  }
  return 0;
}

const TTableRecord* SearchFrom(const TTetGluing& start, int torusCount) {
  // No atom has another number of ends than tori: nothing to search for.
  if (start.Count() < 1 || !HasTorusEnds(start, torusCount)) return nullptr;
  // A triangulation far larger than every record of its kind would have to
  // come down a long way, which a search that rises two above its lowest
  // size rarely finds; it costs the whole budget and finds nothing.
  if (start.Count() > LargestRecord(LoadAtomTable(), torusCount) + kAtomMoveSearchReach) return nullptr;
  const std::string signature = SignatureOf(start);
  if (signature.empty()) return nullptr;
  const std::string key = std::to_string(torusCount) + " " + signature;
  const TTableRecord* record = nullptr;
  if (Memo().Find(key, record)) return record;
  record = RecordWithSignature(LoadAtomTable(), signature, torusCount);
  if (record == nullptr) record = Search(start, signature, torusCount);
  Memo().Keep(key, record);
  return record;
}

}  // namespace

const TTableRecord* FindAtomRecordByMoves(TSpine& spine, int torusCount) {
  if (spine.Next() != nullptr || spine.IsSpecial(1) == 0) return nullptr;
  TTetGluing start;
  {
    TWorkHeapScope heap;
    TDetailsDescription details;
    if (details.FromSpine(spine) == 0 || !start.FromDetails(details)) return nullptr;
  }
  return SearchFrom(start, torusCount);
}

const TTableRecord* FindAtomRecordByMovesFromSignature(const std::string& signature, int torusCount) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  if (DecodeIsoSignature(signature, tetrahedra, position) != TIsoSigError::kNone) return nullptr;
  TTetGluing start;
  {
    TWorkHeapScope heap;
    TDetailsDescription details;
    if (!DetailsFromTetrahedra(tetrahedra, details) || !start.FromDetails(details)) return nullptr;
  }
  return SearchFrom(start, torusCount);
}

#include "recognition/atom_move_search.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/stop_deadline.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "model/work_heap_scope.h"
#include "moves/tet_gluing.h"
#include "moves/torus_coordinates.h"
#include "presentations/triangulations/iso_signature_canoniser.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_details.h"
#include "recognition/atom_homology.h"
#include "recognition/atom_table.h"
#include "recognition/peripheral_curves.h"

namespace {

// The cut-off of the innermost TAtomSearchCutoffScope of this thread.
thread_local constinit bool tCutoffActive = false;
thread_local std::chrono::steady_clock::time_point tCutoff{};

// The cut-off, when one is set and falls before the thread's stop deadline
// (a later one would never be reached first).
std::optional<std::chrono::steady_clock::time_point> CutoffBeforeDeadline() {
  if (!tCutoffActive) return std::nullopt;
  const std::optional<std::chrono::steady_clock::time_point> deadline = ActiveStopDeadline();
  if (deadline && *deadline <= tCutoff) return std::nullopt;
  return tCutoff;
}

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
    const int a = kTetrahedronEdgeCorners[e][0];
    const int b = kTetrahedronEdgeCorners[e][1];
    if (a == f || b == f) return -1;
    return TetrahedronEdgeIndex(map[static_cast<std::size_t>(a)], map[static_cast<std::size_t>(b)]);
  });
}

bool HasTorusEnds(const TTetGluing& gluing, int torusCount) {
  const int vertices = CountClasses(CellClasses(gluing, 4, [](const TCornerMap& map, int f, int c) {
    return c == f ? -1 : static_cast<int>(map[static_cast<std::size_t>(c)]);
  }));
  return vertices == torusCount && CountClasses(EdgeClasses(gluing)) == gluing.Count();
}

// The canonical signature, through a canoniser that keeps its storage from
// one triangulation to the next (a search takes hundreds of thousands).
void SignatureOf(const TTetGluing& gluing, TIsoSignatureCanoniser& canoniser, std::string& signature) {
  canoniser.Reset(gluing.Count());
  for (int t = 0; t < gluing.Count(); ++t) {
    const TTetGluing::TTet& tet = gluing.At(t);
    for (int f = 0; f < 4; ++f) {
      const TCornerMap& map = tet.map[static_cast<std::size_t>(f)];
      canoniser.SetFace(t, f, tet.partner[static_cast<std::size_t>(f)],
                        {static_cast<std::uint8_t>(map[0]), static_cast<std::uint8_t>(map[1]),
                         static_cast<std::uint8_t>(map[2]), static_cast<std::uint8_t>(map[3])});
    }
  }
  canoniser.Compute(signature);
}

std::string SignatureOf(const TTetGluing& gluing) {
  TIsoSignatureCanoniser canoniser;
  std::string signature;
  SignatureOf(gluing, canoniser, signature);
  return signature;
}

// One move of a path: a 3-2 move on the edge (a, b) of tetrahedron t, a 2-3
// move across face a of tetrahedron t, or a 4-4 move made as the 2-3 move
// across face a of t followed by the 3-2 move on the edge (c, d) of
// tetrahedron u of the result.
enum class TMoveKind { kThreeTwo, kTwoThree, kFourFour };

struct TMoveStep {
  TMoveKind kind = TMoveKind::kTwoThree;
  int t = 0;
  int a = 0;
  int b = 0;
  int u = 0;
  int c = 0;
  int d = 0;
};

// A refused move may leave the gluing changed (a 4-4 move whose 3-2 half is
// refused): the caller works on a copy.
bool MakeStep(TTetGluing& gluing, const TMoveStep& step) {
  switch (step.kind) {
    case TMoveKind::kThreeTwo:
      return gluing.ThreeTwo(step.t, step.a, step.b);
    case TMoveKind::kTwoThree:
      return gluing.TwoThree(step.t, step.a);
    case TMoveKind::kFourFour:
      return gluing.TwoThree(step.t, step.a) && gluing.ThreeTwo(step.u, step.c, step.d);
  }
  return false;
}

// The 4-4 move on the edge (a, b) of tetrahedron t, about the axis through
// the far corner of face `face` (one of the two faces of t holding the edge):
// an edge of degree 4 with four distinct tetrahedra is the diagonal of an
// octahedron, and the move replaces it by another diagonal. Made as a 2-3
// move across that face, which lowers the edge's degree to 3, and the 3-2
// move on the edge, found in the tetrahedron across t's other face holding
// it, which the 2-3 move keeps. It keeps the size but passes one tetrahedron
// above it. Filled in and true when the move can be tried; gluing is
// changed either way.
bool FourFourStep(TTetGluing& gluing, int t, int a, int b, int face, TMoveStep& step) {
  const int other = 6 - a - b - face;
  const TTetGluing::TTet& tet = gluing.At(t);
  const int across = tet.partner[static_cast<std::size_t>(other)];
  if (across < 0 || across == t || across == tet.partner[static_cast<std::size_t>(face)]) return false;
  const TCornerMap map = tet.map[static_cast<std::size_t>(other)];
  step.kind = TMoveKind::kFourFour;
  step.t = t;
  step.a = face;
  step.c = map[static_cast<std::size_t>(a)];
  step.d = map[static_cast<std::size_t>(b)];
  if (!gluing.TwoThree(t, face)) return false;
  step.u = -1;
  for (int k = 0; k < gluing.Count(); ++k)
    if (gluing.At(k).origin == across) step.u = k;
  return step.u >= 0 && gluing.ThreeTwo(step.u, step.c, step.d);
}

// What a search found from one start: the record, and the start as it was
// numbered with the moves that lead from it to the record's triangulation,
// so that curves on another numbering of the same start can follow them.
// A record met by the random walk has no path: only a free piece's search
// walks, and a free piece carries no curves.
struct TSearchAnswer {
  const TTableRecord* record = nullptr;
  TTetGluing start;
  std::vector<TMoveStep> path;
};

// Answers per signature of the start, kept for the process: a search that
// fails would fail again, and the leaves of a recognition meet one piece
// many times.
class TAnswerMemo {
 public:
  bool Find(const std::string& signature, TSearchAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = answers_.find(signature);
    if (found == answers_.end()) return false;
    answer = found->second;
    return true;
  }
  void Keep(const std::string& signature, const TSearchAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.emplace(signature, answer);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, TSearchAnswer> answers_;
};

TAnswerMemo& Memo() {
  static TAnswerMemo memo;
  return memo;
}

// The triangulations met by the last few widest searches that failed. A
// recognition meets one cusped piece on many spines, each a triangulation
// the first failed search has met already; a search from any of them would
// walk the same set again and fail again, at the widest search's full cost.
// (Where the first search spent its budget before the set closed, another
// start could reach a little further; a name missed that way is a piece
// left unnamed, and repeating the whole search on every spine is not worth
// it.) Only the last few sets are kept, so that a series of unnamed pieces does
// not hoard them, and each as hashes of the signatures: a collision can
// only skip a search, never name a piece. (A set is kept with the record
// that the random walk after the failed search met, when it met one: a
// collision could then name a piece by another's record. The hash is of
// 64 bits and a set holds at most a million signatures: with three sets
// kept, a chance of some 10^-13 per lookup.)
class TFailedSets {
 public:
  // Whether a kept set holds the signature; record is then what the walk
  // from that set's start met (null when it met none).
  bool Holds(int torusCount, const std::string& signature, const TTableRecord*& record) {
    const std::size_t hash = std::hash<std::string>{}(signature);
    std::lock_guard<std::mutex> lock(mutex_);
    for (const TSet& set : sets_) {
      if (set.torusCount == torusCount && set.hashes.count(hash) != 0) {
        record = set.walked;
        return true;
      }
    }
    return false;
  }
  void Keep(int torusCount, const std::unordered_set<std::string>& signatures, const TTableRecord* walked) {
    TSet set{torusCount, walked, {}};
    set.hashes.reserve(signatures.size());
    for (const std::string& signature : signatures) set.hashes.insert(std::hash<std::string>{}(signature));
    std::lock_guard<std::mutex> lock(mutex_);
    if (sets_.size() >= kKept) sets_.pop_front();
    sets_.push_back(std::move(set));
  }

 private:
  static constexpr std::size_t kKept = 3;
  struct TSet {
    int torusCount = 0;
    // Every triangulation of the set is joined to the walk's start by moves,
    // so the record the walk met names each of them.
    const TTableRecord* walked = nullptr;
    std::unordered_set<std::size_t> hashes;
  };
  std::mutex mutex_;
  std::deque<TSet> sets_;
};

TFailedSets& FailedFreeSearches() {
  static TFailedSets sets;
  return sets;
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
// after at most a few thousand triangulations. When every triangulation
// within the rise is met and the budget is not spent, the rise grows (up to
// lastRise, or without end for a free piece's search, whose lastRise is
// where it turns depth first along the top: see pop below). seen receives
// the signature of every triangulation met, closedRise the largest rise
// within which it met every triangulation (0 when none).
TSearchAnswer Search(const TTetGluing& start, const std::string& startSignature, int torusCount, int lastRise,
                     std::unordered_set<std::string>& seen, int& closedRise) {
  closedRise = 0;
  const TAtomTable& table = LoadAtomTable();
  int lowest = start.Count();
  int rise = kAtomMoveSearchRise;
  seen = {startSignature};
  // Each triangulation met, as the one it was reached from and the move.
  struct TNode {
    int parent = -1;
    TMoveStep step;
  };
  std::vector<TNode> nodes(1);
  // A triangulation waiting for its moves; grownOnly when its 3-2 moves were
  // made already (it waited at the top of a smaller rise), fourFourMade when
  // its 4-4 moves were too.
  struct TWaiting {
    TTetGluing gluing;
    int node = 0;
    bool grownOnly = false;
    bool fourFourMade = false;
  };
  // One queue per size: the smallest triangulations are taken first, and
  // in each size the first found first.
  // (A size is at most the start's plus the rise: the rise counts from the
  // smallest size met, which is never above the start's.)
  std::vector<std::deque<TWaiting>> queues(static_cast<std::size_t>(start.Count() + rise + 1));
  queues[static_cast<std::size_t>(start.Count())].push_back({start, 0, false});
  // The triangulations at the top of the rise, whose 2-3 moves wait for a
  // larger one.
  std::vector<TWaiting> atTop;
  // From the fourth rise of a search for a free piece on, depth first along
  // the top: the newest triangulation first in each size, and the top size
  // before the smaller ones. Taken smallest and oldest first, the
  // triangulations just below the top would first make every one of their
  // 2-3 moves (over a hundred thousand triangulations for some minimal ones
  // of t00370) before a single one at the top makes its 4-4 moves, which
  // are what leads out of a set closed within the lower rises; depth first,
  // the 4-4 moves at the top lead on at once.
  const bool freeSearch = lastRise >= kAtomMoveSearchFreeRise;
  auto depthFirst = [&] { return freeSearch && rise >= lastRise; };
  auto pop = [&](TWaiting& out) {
    if (depthFirst()) {
      std::deque<TWaiting>& top = queues[static_cast<std::size_t>(lowest + rise)];
      if (!top.empty()) {
        out = std::move(top.front());
        top.pop_front();
        return true;
      }
    }
    for (auto& q : queues) {
      if (q.empty()) continue;
      out = std::move(q.front());
      q.pop_front();
      return true;
    }
    return false;
  };
  TStopPoll poll(32);
  TSearchAnswer answer;
  int foundNode = -1;
  TIsoSignatureCanoniser canoniser;
  std::string signature;
  // Signatures computed, met already or not: what a search's time goes on.
  long signatures = 0;
  // Looks a moved triangulation up; a new one joins the queue.
  auto visit = [&](TTetGluing& moved, int parent, const TMoveStep& step) {
    poll.Step();
    ++signatures;
    SignatureOf(moved, canoniser, signature);
    if (signature.empty() || !seen.insert(signature).second) return;
    nodes.push_back({parent, step});
    answer.record = RecordWithSignature(table, signature, torusCount);
    if (answer.record != nullptr) foundNode = static_cast<int>(nodes.size()) - 1;
    if (moved.Count() < lowest) lowest = moved.Count();
    std::deque<TWaiting>& queue = queues[static_cast<std::size_t>(moved.Count())];
    TWaiting waiting{std::move(moved), static_cast<int>(nodes.size()) - 1, false};
    if (depthFirst())
      queue.push_front(std::move(waiting));
    else
      queue.push_back(std::move(waiting));
  };
  TWaiting current;
  const int budget = lastRise >= kAtomMoveSearchFreeRise ? kAtomMoveSearchFreeBudget
                     : lastRise > kAtomMoveSearchRise   ? kAtomMoveSearchWideBudget
                                                        : kAtomMoveSearchBudget;
  // A free search at its fourth rise or above has closed every lower one
  // (the rise grows only when the set within it is met whole): it may spend
  // more.
  auto withinBounds = [&] {
    const bool closedBelow = freeSearch && rise >= lastRise;
    const int triangulations = closedBelow ? kAtomMoveSearchClosedSetBudget : budget;
    const long computed = closedBelow ? kAtomMoveSearchClosedSetSignatures : kAtomMoveSearchFreeSignatures;
    return static_cast<int>(seen.size()) < triangulations && (!freeSearch || signatures < computed);
  };
  while (answer.record == nullptr && withinBounds()) {
    if (!pop(current)) {
      closedRise = rise;
      // Every triangulation within the rise was met without a record: the
      // rise grows by one while the budget lasts (some other minimal
      // triangulations of census manifolds are joined to the census one
      // only through paths three to six tetrahedra higher). A free search
      // has no last rise: its bounds of work end it.
      if (atTop.empty() || (rise >= lastRise && !freeSearch)) break;
      ++rise;
      queues.resize(static_cast<std::size_t>(start.Count() + rise + 1));
      for (TWaiting& waiting : atTop) {
        waiting.grownOnly = true;
        queues[static_cast<std::size_t>(waiting.gluing.Count())].push_back(std::move(waiting));
      }
      atTop.clear();
      continue;
    }
    const int node = current.node;
    TTetGluing next = current.gluing;
    // From the third rise of a wide search on, 4-4 moves too: each passes
    // one tetrahedron above the rise, which reaches what a search one
    // higher would for a small part of its cost (other minimal
    // triangulations of v0178 and v2890 are joined to the census ones so,
    // after some 9,000 triangulations, and within a rise of 3 by 2-3 and 3-2
    // moves alone not at all).
    const bool fourFour = rise > kAtomMoveSearchRise && !current.fourFourMade;
    current.fourFourMade = current.fourFourMade || fourFour;
    const std::vector<int> edges =
        current.grownOnly && !fourFour ? std::vector<int>{} : EdgeClasses(current.gluing);
    // The move that undoes the one this triangulation was reached by gives
    // back the one it came from, met already: not worth its signature. A
    // 2-3 move made its last three tetrahedra, around their edge (0, 1); a
    // 3-2 move its last two, glued along their faces 3.
    const int count = current.gluing.Count();
    const TMoveKind madeBy = nodes[static_cast<std::size_t>(node)].step.kind;
    const bool fromTwoThree = node > 0 && madeBy == TMoveKind::kTwoThree && count >= 3;
    const bool fromThreeTwo = node > 0 && madeBy == TMoveKind::kThreeTwo && count >= 2;
    // One 3-2 move per edge of the triangulation, made from its first
    // tetrahedron edge.
    for (int t = 0; t < current.gluing.Count() && answer.record == nullptr && !current.grownOnly; ++t) {
      for (int e = 0; e < 6 && answer.record == nullptr; ++e) {
        if (edges[static_cast<std::size_t>(6 * t + e)] != 6 * t + e) continue;
        if (fromTwoThree && t == count - 3 && e == 0) continue;
        // A refused move leaves the copy as it was; only a made one needs a
        // fresh copy.
        const TMoveStep step{TMoveKind::kThreeTwo, t, kTetrahedronEdgeCorners[e][0], kTetrahedronEdgeCorners[e][1]};
        if (!MakeStep(next, step)) continue;
        visit(next, node, step);
        next = current.gluing;
      }
    }
    for (int t = 0; t < current.gluing.Count() && answer.record == nullptr && fourFour; ++t) {
      for (int e = 0; e < 6 && answer.record == nullptr; ++e) {
        if (edges[static_cast<std::size_t>(6 * t + e)] != 6 * t + e) continue;
        const int a = kTetrahedronEdgeCorners[e][0];
        const int b = kTetrahedronEdgeCorners[e][1];
        // The two faces of t that hold the edge give the two other
        // diagonals of the octahedron.
        for (int face = 0; face < 4 && answer.record == nullptr; ++face) {
          if (face == a || face == b) continue;
          TMoveStep step;
          if (FourFourStep(next, t, a, b, face, step)) visit(next, node, step);
          next = current.gluing;
        }
      }
    }
    if (current.gluing.Count() >= lowest + rise) {
      atTop.push_back(std::move(current));
      continue;
    }
    for (int t = 0; t < current.gluing.Count() && answer.record == nullptr; ++t) {
      for (int f = 0; f < 4 && answer.record == nullptr; ++f) {
        // Each face is shared by two tetrahedra: the move is made from the
        // one with the lower index.
        if (current.gluing.At(t).partner[static_cast<std::size_t>(f)] < t) continue;
        if (fromThreeTwo && t == count - 2 && f == 3) continue;
        const TMoveStep step{TMoveKind::kTwoThree, t, f};
        if (!MakeStep(next, step)) continue;
        visit(next, node, step);
        next = current.gluing;
      }
    }
  }
  if (answer.record != nullptr) {
    answer.start = start;
    for (int k = foundNode; k > 0; k = nodes[static_cast<std::size_t>(k)].parent)
      answer.path.push_back(nodes[static_cast<std::size_t>(k)].step);
    std::reverse(answer.path.begin(), answer.path.end());
  }
  return answer;
}

// The start's gluings without its curves, when it carries any: the search
// reads only the gluings, and the curves would be carried through every
// move it tries and copied with every triangulation it keeps, for nothing
// (the path it finds is made again with the piece's curves). False, and
// the start is searched as it is, when it carries none or the copy does not
// come out the same.
bool GluingWithoutCurves(const TTetGluing& start, TTetGluing& plain) {
  if (!start.HasPeripheral()) return false;
  {
    TWorkHeapScope heap;
    TDetailsDescription details;
    start.ToDetails(details);
    if (!plain.FromDetails(details)) return false;
  }
  if (plain.HasPeripheral() || plain.Count() != start.Count()) return false;
  for (int t = 0; t < start.Count(); ++t) {
    if (plain.At(t).partner != start.At(t).partner || plain.At(t).map != start.At(t).map) return false;
  }
  return true;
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

// Units of the limit clock per step of the walk (see WalkToRecord).
constexpr std::uint64_t kLimitWorkPerWalkStep = 200;

// A seeded random walk of 2-3 and 3-2 moves from the start, each
// triangulation of a record's size looked up by its signature; the record
// met, or null when none was within kAtomMoveWalkSteps moves. Some minimal
// triangulations of census manifolds (other ones of t00385 and t00445 among
// them) lie in a set that the moves close up within a rise of four and
// whose way to the record's triangulation passes higher than any search
// that meets every triangulation on its way can afford: from the fifth
// rise on, the triangulations met grow some ten times with each rise. A
// walk that roams kAtomMoveWalkRise tetrahedra above the records' size and
// comes down again now and then goes through such heights cheaply (a move
// costs under a microsecond, a signature is computed only at a record's size)
// and meets the record's triangulation, on these, after 0.1 to 5 million
// moves. Each move is a move of the manifold, so a record met names it
// whatever way led there. The seed is made from the start's signature, so
// that a start gives the same answer on every run and every machine
// (std::mt19937 and the reductions modulo a count are defined to the bit).
const TTableRecord* WalkToRecord(const TTetGluing& start, const std::string& signature, int torusCount) {
  const TAtomTable& table = LoadAtomTable();
  const int largest = LargestRecord(table, torusCount);
  if (largest == 0) return nullptr;
  const int low = std::min(start.Count(), largest);
  const int high = low + kAtomMoveWalkRise;
  // FNV-1a of the signature.
  std::uint32_t seed = 2166136261u;
  for (const char c : signature) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  std::mt19937 random(seed);
  TTetGluing walked = start;
  TIsoSignatureCanoniser canoniser;
  std::string met;
  TStopPoll poll(1024);
  for (long step = 0; step < kAtomMoveWalkSteps; ++step) {
    // The moves of the walk change the gluings in place and allocate next
    // to nothing: the clock of the limits counts each step (about 0.4
    // microseconds, drawn moves and look-ups included).
    CountLimitWork(kLimitWorkPerWalkStep);
    poll.Step();
    const int count = walked.Count();
    const bool up = count <= low || (count < high && random() % 2u == 0u);
    // Most moves drawn are refused (a 3-2 move wants an edge of degree 3
    // in three distinct tetrahedra); a refused move changes nothing.
    bool moved = false;
    for (int attempt = 0; attempt < 50 && !moved; ++attempt) {
      const int t = static_cast<int>(random() % static_cast<std::uint32_t>(count));
      const int i = static_cast<int>(random() % (up ? 4u : 6u));
      moved = up ? walked.TwoThree(t, i)
                 : walked.ThreeTwo(t, kTetrahedronEdgeCorners[i][0], kTetrahedronEdgeCorners[i][1]);
    }
    if (!moved || walked.Count() > largest) continue;
    SignatureOf(walked, canoniser, met);
    if (met.empty()) continue;
    if (const TTableRecord* record = RecordWithSignature(table, met, torusCount)) return record;
  }
  return nullptr;
}

// The search of SearchFrom for a start no record has the signature of, and
// the walk after a free search that failed; no record when the invariants
// rule every record out.
TSearchAnswer SearchAndWalk(const TTetGluing& start, const std::string& signature, int torusCount, int lastRise,
                            bool widenForCandidate) {
  TSearchAnswer answer;
  const TAtomTableMatch match = MatchAtomTable(torusCount, TetrahedraOf(start));
  // A piece whose homology, or whose cyclic covers' homology, no record
  // of its number of tori has is no table atom: the search would spend
  // its whole budget for nothing.
  if (match == TAtomTableMatch::kNone) return answer;
  const bool freeSearch = lastRise >= kAtomMoveSearchFreeRise;
  if (widenForCandidate && match == TAtomTableMatch::kCandidate) lastRise = kAtomMoveSearchLastRise;
  TTetGluing plain;
  const TTetGluing& searched = GluingWithoutCurves(start, plain) ? plain : start;
  std::unordered_set<std::string> met;
  int closedRise = 0;
  answer = Search(searched, signature, torusCount, lastRise, met, closedRise);
  if (answer.record == nullptr && freeSearch) {
    // Only a set that the moves close up within the third rise is walked:
    // there the search has met all it could, and the way out lies far
    // higher. A search that spent its bounds before its set closed up
    // (most pieces that are no table atom) would spend the walk's seconds
    // for nothing as a rule.
    if (closedRise >= kAtomMoveSearchLastRise) answer.record = WalkToRecord(searched, signature, torusCount);
    FailedFreeSearches().Keep(torusCount, met, answer.record);
  }
  if (answer.record != nullptr) answer.start = start;
  return answer;
}

// lastRise: the largest rise of the search, or for a free piece's
// (kAtomMoveSearchFreeRise) the one from which it goes depth first, rising
// further while its work bounds allow; a search asked to widen for a
// candidate rises to kAtomMoveSearchLastRise, with its 4-4 moves and wider
// budget, when the invariants show a record that is very likely the piece.
TSearchAnswer SearchFrom(const TTetGluing& start, int torusCount, int lastRise, bool widenForCandidate = false) {
  TSearchAnswer answer;
  // No atom has another number of ends than tori: nothing to search for.
  if (start.Count() < 1 || !HasTorusEnds(start, torusCount)) return answer;
  // A triangulation far larger than every record of its kind would have to
  // come down a long way, which a search that rises two above its lowest
  // size rarely finds; it costs the whole budget and finds nothing.
  if (start.Count() > LargestRecord(LoadAtomTable(), torusCount) + kAtomMoveSearchReach) return answer;
  const std::string signature = SignatureOf(start);
  if (signature.empty()) return answer;
  const std::string key = std::to_string(torusCount) + " " + std::to_string(lastRise) + (widenForCandidate ? "w " : " ") + signature;
  if (Memo().Find(key, answer)) return answer;
  answer.record = RecordWithSignature(LoadAtomTable(), signature, torusCount);
  const bool freeSearch = lastRise >= kAtomMoveSearchFreeRise;
  const TTableRecord* walked = nullptr;
  if (answer.record != nullptr) {
    answer.start = start;
  } else if (freeSearch && FailedFreeSearches().Holds(torusCount, signature, walked)) {
    // Met by a search that failed: this one would fail too, and the walk
    // that followed it named the whole set or nothing.
    if (walked != nullptr) {
      answer.record = walked;
      answer.start = start;
    }
  } else {
    // Past the thread's cut-off the search gives up, and its answer is not
    // kept: with more time it may find the record.
    const std::optional<std::chrono::steady_clock::time_point> cutoff = CutoffBeforeDeadline();
    if (cutoff && LimitClockNow() >= *cutoff) return TSearchAnswer{};
    std::optional<TStopDeadlineScope> cutoffDeadline;
    if (cutoff) cutoffDeadline.emplace(*cutoff);
    try {
      answer = SearchAndWalk(start, signature, torusCount, lastRise, widenForCandidate);
    } catch (const TComputationStopped&) {
      if (!cutoffDeadline || IsStopFlagSet() || !StopDeadlinePassed()) throw;
      return TSearchAnswer{};
    }
  }
  Memo().Keep(key, answer);
  return answer;
}

// The record's own triangulation with its coordinate curves, and the ordinal
// among the record spine's tori of each of its boundary surfaces.
bool BuildRecordGluing(const TTableRecord& record, TTetGluing& gluing, std::vector<int>& torusOfSurface) {
  TWorkHeapScope heap;
  TSpine own;
  if (record.BuildSpine(own) != 1) return false;
  own.SplitIntoComponents();
  if (own.Next() != nullptr || own.Thicken(1) != 1) return false;
  SetBoundaryCoordinates(own);
  torusOfSurface.assign(static_cast<std::size_t>(own.BoundaryCount()), -1);
  int tori = 0;
  for (int s = 0; s < own.BoundaryCount(); ++s)
    if (own.BoundarySurfaceClass(own.BoundarySurfaceAt(s)) == 2) torusOfSurface[static_cast<std::size_t>(s)] = tori++;
  return PeripheralGluingOfSpine(own, gluing);
}

// The records' gluings, kept for the process: a census meets a few records
// many times, and each gluing costs a thickening of the record's spine.
class TRecordGluingMemo {
 public:
  struct TGluing {
    bool found = false;
    TTetGluing gluing;
    std::vector<int> torusOfSurface;
  };
  bool Find(const TTableRecord* record, TGluing& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = gluings_.find(record);
    if (found == gluings_.end()) return false;
    out = found->second;
    return true;
  }
  void Keep(const TTableRecord* record, const TGluing& gluing) {
    std::lock_guard<std::mutex> lock(mutex_);
    gluings_.emplace(record, gluing);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<const TTableRecord*, TGluing> gluings_;
};

TRecordGluingMemo& RecordGluings() {
  static TRecordGluingMemo memo;
  return memo;
}

bool RecordGluing(const TTableRecord& record, TTetGluing& gluing, std::vector<int>& torusOfSurface) {
  TRecordGluingMemo::TGluing kept;
  if (!RecordGluings().Find(&record, kept)) {
    kept.found = BuildRecordGluing(record, kept.gluing, kept.torusOfSurface);
    RecordGluings().Keep(&record, kept);
  }
  gluing = std::move(kept.gluing);
  torusOfSurface = std::move(kept.torusOfSurface);
  return kept.found;
}

// The piece's curves taken along the answer's path onto the record's
// triangulation, and read there in the record's coordinates.
int CarryTorusImages(const TTetGluing& piece, int pieceSurfaces, const TSearchAnswer& answer,
                     std::vector<std::vector<TTorusImage>>& maps) {
  // The memo's start is the same triangulation numbered perhaps otherwise:
  // the curves go over by an isomorphism first.
  const std::vector<TGluingIsomorphism> onto = GluingIsomorphisms(piece, answer.start);
  if (onto.empty()) return 0;
  TTetGluing moved = answer.start;
  if (!moved.AttachPeripheral(MapPeripheral(piece, onto.front()))) return 0;
  for (const TMoveStep& step : answer.path) {
    ThrowIfStopRequested();
    if (!MakeStep(moved, step) || !moved.HasPeripheral()) return 0;
  }
  if (!moved.PeripheralIsClosed()) return 0;
  TTetGluing record;
  std::vector<int> torusOfSurface;
  if (!RecordGluing(*answer.record, record, torusOfSurface)) return 0;
  return TorusImagesThroughGluings(moved, pieceSurfaces, record, torusOfSurface, maps);
}

}  // namespace

TAtomSearchCutoffScope::TAtomSearchCutoffScope(std::chrono::steady_clock::time_point at)
    : previous_(tCutoff), previousActive_(tCutoffActive) {
  tCutoff = at;
  tCutoffActive = true;
}

TAtomSearchCutoffScope::~TAtomSearchCutoffScope() {
  tCutoff = previous_;
  tCutoffActive = previousActive_;
}

void TAtomSearchCutoffScope::MoveTo(std::chrono::steady_clock::time_point at) { tCutoff = at; }

const TTableRecord* FindAtomRecordByMoves(TSpine& spine, int torusCount) {
  if (spine.Next() != nullptr || spine.IsSpecial(1) == 0) return nullptr;
  TTetGluing start;
  {
    TWorkHeapScope heap;
    TDetailsDescription details;
    if (details.FromSpine(spine) == 0 || !start.FromDetails(details)) return nullptr;
  }
  return SearchFrom(start, torusCount, kAtomMoveSearchFreeRise).record;
}

const TTableRecord* FindAtomRecordAndTorusImagesByMoves(TSpine& spine, int torusCount,
                                                        std::vector<std::vector<TTorusImage>>& maps) {
  maps.clear();
  if (spine.Next() != nullptr || !spine.IsThickened() || spine.IsSpecial(1) == 0) return nullptr;
  TTetGluing start;
  if (!PeripheralGluingOfSpine(spine, start)) return nullptr;
  // A filled piece is one of many a closed manifold's recognition tries,
  // most of them no atom at all: its search keeps the first rise, unless
  // the invariants point at a record it very likely is.
  const TSearchAnswer answer = SearchFrom(start, torusCount, kAtomMoveSearchRise, true);
  if (answer.record == nullptr) return nullptr;
  CarryTorusImages(start, spine.BoundaryCount(), answer, maps);
  return answer.record;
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
  return SearchFrom(start, torusCount, kAtomMoveSearchFreeRise).record;
}

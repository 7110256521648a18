#include "recognition/atom_move_search.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// The corners spanning the six edges of a tetrahedron.
constexpr int kEdgeCorners[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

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

// Breadth first from the start: every 3-2 move, then every 2-3 move while
// the size stays within the rise; each new triangulation is looked up by its
// signature. The 3-2 moves come first so that a path down to a smaller
// record is met before the many paths up.
const TTableRecord* Search(const TTetGluing& start, const std::string& startSignature, int torusCount) {
  const TAtomTable& table = LoadAtomTable();
  const int ceiling = start.Count() + kAtomMoveSearchRise;
  std::unordered_set<std::string> seen{startSignature};
  std::deque<TTetGluing> queue{start};
  TStopPoll poll(32);
  const TTableRecord* found = nullptr;
  // Looks a moved triangulation up; a new one joins the queue.
  auto visit = [&](TTetGluing& moved) {
    poll.Step();
    std::string signature = SignatureOf(moved);
    if (signature.empty() || !seen.insert(signature).second) return;
    found = RecordWithSignature(table, signature, torusCount);
    queue.push_back(std::move(moved));
  };
  while (!queue.empty() && found == nullptr && static_cast<int>(seen.size()) < kAtomMoveSearchBudget) {
    const TTetGluing current = std::move(queue.front());
    queue.pop_front();
    TTetGluing next = current;
    for (int t = 0; t < current.Count() && found == nullptr; ++t) {
      for (int e = 0; e < 6 && found == nullptr; ++e) {
        // A refused move leaves the copy as it was; only a made one needs a
        // fresh copy.
        if (!next.ThreeTwo(t, kEdgeCorners[e][0], kEdgeCorners[e][1])) continue;
        visit(next);
        next = current;
      }
    }
    if (current.Count() >= ceiling) continue;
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

const TTableRecord* SearchFrom(const TTetGluing& start, int torusCount) {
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

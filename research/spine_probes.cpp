// Separating-gluing probes.
//
// Removing a set of face gluings from a complex of details and asking whether
// it stays connected is a reachability question on the graph whose nodes are
// the details and whose edges are the remaining gluings: a breadth-first
// search from the first detail answers it in time linear in the number of
// details. The pair and quadruple searches run it on every combination of
// gluing positions in increasing order, so they cost about P^2 and P^4 / 24
// searches for P gluing positions; they poll the stop flag throughout.
#include "research/spine_probes.h"

#include <string>
#include <unordered_map>

#include "foundation/stop_poll.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "research/experiment.h"
#include "research/experiment_support.h"

namespace {

// The details by position, with each face's partner position and face.
struct TGluingTable {
  int count = 0;
  std::vector<std::array<int, 4>> partner;      // -1 for a free face
  std::vector<std::array<int, 4>> partnerFace;  // -1 for a free face

  explicit TGluingTable(const TDetailsDescription& description) {
    count = description.DetailCount();
    std::unordered_map<const TObjectHeader*, int> positionOf;
    for (int i = 0; i < count; ++i) positionOf.emplace(description.DetailAt(i).Object(), i);
    partner.assign(static_cast<std::size_t>(count), {-1, -1, -1, -1});
    partnerFace.assign(static_cast<std::size_t>(count), {-1, -1, -1, -1});
    for (int i = 0; i < count; ++i) {
      const TObjectHeader* detail = description.DetailAt(i).Object();
      for (int f = 0; f < 4; ++f) {
        auto found = positionOf.find(TDetail::Partner(detail, f).Object());
        if (found == positionOf.end()) continue;
        partner[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)] = found->second;
        partnerFace[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)] =
            TDetail::PartnerFace(detail, f);
      }
    }
  }

  int Partner(const TGluingPosition& p) const {
    return partner[static_cast<std::size_t>(p.detail)][static_cast<std::size_t>(p.face)];
  }
  bool IsGluingPosition(const TGluingPosition& p) const {
    return p.detail >= 0 && p.detail < count && p.face >= 0 && p.face < 4 && Partner(p) > p.detail;
  }
  bool IsPosition(const TGluingPosition& p) const { return p.detail >= 0 && p.detail < count; }
};

TGluingPosition After(TGluingPosition p) {
  if (p.face >= 3) return {p.detail + 1, 0};
  return {p.detail, p.face + 1};
}

bool Separates(const TGluingTable& table, std::span<const TGluingPosition> removed) {
  if (table.count == 0) return false;
  auto isRemoved = [&removed](int detail, int face) {
    for (const TGluingPosition& p : removed) {
      if (p.detail == detail && p.face == face) return true;
    }
    return false;
  };
  std::vector<bool> reached(static_cast<std::size_t>(table.count), false);
  std::vector<int> queue{0};
  reached[0] = true;
  TStopPoll poll(4096);
  for (std::size_t next = 0; next < queue.size(); ++next) {
    poll.Step();
    const int detail = queue[next];
    for (int f = 0; f < 4; ++f) {
      const int p = table.partner[static_cast<std::size_t>(detail)][static_cast<std::size_t>(f)];
      if (p < 0 || reached[static_cast<std::size_t>(p)]) continue;
      const int q = table.partnerFace[static_cast<std::size_t>(detail)][static_cast<std::size_t>(f)];
      if (isRemoved(detail, f) || isRemoved(p, q)) continue;
      reached[static_cast<std::size_t>(p)] = true;
      queue.push_back(p);
    }
  }
  return queue.size() != static_cast<std::size_t>(table.count);
}

// The nested enumeration of k increasing gluing positions: level i runs from
// its start on its first pass and from right after level i - 1 afterwards.
// `accept` sees each full combination; true ends the search.
template <std::size_t K, class Accept>
bool EnumerateCombinations(const TGluingTable& table, const std::array<TGluingPosition, K>& start,
                           const std::array<bool, K>& started, Accept accept,
                           std::array<TGluingPosition, K>& current) {
  TStopPoll poll(256);
  std::array<bool, K> firstPass{};
  firstPass.fill(true);
  // Recursion by level, written as a lambda that calls itself.
  auto level = [&](auto& self, std::size_t i) -> bool {
    TGluingPosition from;
    if (firstPass[i] && started[i]) {
      from = start[i];
    } else {
      from = i == 0 ? TGluingPosition{0, 0} : After(current[i - 1]);
    }
    // A start before the enclosing position would repeat a gluing.
    if (i > 0 && (from.detail < current[i - 1].detail ||
                  (from.detail == current[i - 1].detail && from.face <= current[i - 1].face))) {
      from = After(current[i - 1]);
    }
    for (TGluingPosition p = from; table.IsPosition(p); p = After(p)) {
      poll.Step();
      if (!table.IsGluingPosition(p)) continue;
      current[i] = p;
      if (i + 1 == K) {
        if (accept(current)) return true;
      } else if (self(self, i + 1)) {
        return true;
      }
    }
    firstPass[i] = false;
    return false;
  };
  return level(level, 0);
}

}  // namespace

bool HasSelfGluedDetail(const TDetailsDescription& description) {
  for (int i = 0; i < description.DetailCount(); ++i) {
    const TObjectHeader* detail = description.DetailAt(i).Object();
    for (int f = 0; f < 4; ++f) {
      if (TDetail::Partner(detail, f).Object() == detail) return true;
    }
  }
  return false;
}

bool SeparatesGluings(const TDetailsDescription& description,
                      std::span<const TGluingPosition> removed) {
  return Separates(TGluingTable(description), removed);
}

bool FindSeparatingPair(const TDetailsDescription& description,
                        std::optional<std::array<TGluingPosition, 2>> start,
                        std::array<TGluingPosition, 2>* found) {
  const TGluingTable table(description);
  std::array<TGluingPosition, 2> current{};
  const std::array<bool, 2> started{start.has_value(), start.has_value()};
  return EnumerateCombinations<2>(
      table, start.value_or(std::array<TGluingPosition, 2>{}), started,
      [&](const std::array<TGluingPosition, 2>& pair) {
        if (!Separates(table, pair)) return false;
        if (found != nullptr) *found = pair;
        return true;
      },
      current);
}

bool FindSeparatingQuadruple(const TDetailsDescription& description,
                             std::optional<std::array<TGluingPosition, 4>> start,
                             std::array<TGluingPosition, 4>* found) {
  const TGluingTable table(description);
  if (table.count <= 3) return false;
  std::array<TGluingPosition, 4> current{};
  std::array<bool, 4> started{};
  started.fill(start.has_value());
  return EnumerateCombinations<4>(
      table, start.value_or(std::array<TGluingPosition, 4>{}), started,
      [&](const std::array<TGluingPosition, 4>& q) {
        // Three gluings of one detail in a row.
        if (q[0].detail == q[1].detail && q[1].detail == q[2].detail) return false;
        if (q[1].detail == q[2].detail && q[2].detail == q[3].detail) return false;
        int samePartners = 0;
        for (int i = 0; i < 4; ++i) {
          for (int j = i + 1; j < 4; ++j) {
            if (table.Partner(q[static_cast<std::size_t>(i)]) == table.Partner(q[static_cast<std::size_t>(j)])) {
              ++samePartners;
            }
          }
        }
        if (samePartners >= 3) return false;
        if (!Separates(table, q)) return false;
        if (found != nullptr) *found = q;
        return true;
      },
      current);
}

int RunSpineProbes(const TDetailsDescription& description, TSpineProbeCounters& counters,
                   TSpineProbeAnswers* answers,
                   const std::function<void(int, const TSpineProbeAnswers&)>& finished) {
  TSpineProbeAnswers found;
  std::array<TGluingPosition, 2> pair{};
  std::array<TGluingPosition, 4> quadruple{};
  found.selfGlued = HasSelfGluedDetail(description);
  if (finished) finished(0, found);
  if (FindSeparatingPair(description, std::nullopt, &pair)) found.pair = pair;
  if (finished) finished(1, found);
  if (FindSeparatingQuadruple(description, std::nullopt, &quadruple)) found.quadruple = quadruple;
  if (finished) finished(2, found);
  const int count = (found.selfGlued ? 1 : 0) + (found.pair ? 1 : 0) + (found.quadruple ? 1 : 0);
  if (answers != nullptr) *answers = found;
  ++counters.calls;
  if (count == 0) ++counters.noSuccess;
  return count;
}

namespace {

std::string PositionsText(const TDetailsDescription& description,
                          std::span<const TGluingPosition> positions) {
  std::string text;
  for (const TGluingPosition& p : positions) {
    if (!text.empty()) text += ", ";
    text += DetailFaceName(description, p.detail, p.face);
  }
  return text;
}

TExperimentResult RunSeparatingGluings(TExperimentRun& run) {
  if (!run.Arguments().empty()) {
    return ExperimentUsageError("separating-gluings takes no arguments (the details come on standard input)");
  }
  TDetailsDescription description;
  std::string error;
  if (!ReadDetailsInput(run.Input(), description, 2, &error)) return ExperimentRefused(error);
  run.Progress("Searching for separating gluings");
  run.Report("Details: " + std::to_string(description.DetailCount()) + "\n");
  // Each probe's line goes out as soon as it is known: a stop during the
  // long searches keeps the answers before it.
  auto finished = [&run, &description](int probe, const TSpineProbeAnswers& answers) {
    if (probe == 0) {
      run.Report(std::string("Self-glued detail: ") + (answers.selfGlued ? "yes" : "no") + "\n");
    } else if (probe == 1) {
      run.Report("Separating pair: " + (answers.pair ? PositionsText(description, *answers.pair) : "none") + "\n");
    } else {
      run.Report("Separating quadruple: " +
                 (answers.quadruple ? PositionsText(description, *answers.quadruple) : "none") + "\n");
    }
  };
  const int count = RunSpineProbes(description, run.State<TSpineProbeCounters>(), nullptr, finished);
  run.Report("Probes answering yes: " + std::to_string(count) + " of 3\n");
  return ExperimentDone();
}

}  // namespace

TExperimentDriver SeparatingGluingsExperiment() {
  return {"separating-gluings", "",
          "probes the details on standard input: self-glued detail, separating pairs and quadruples",
          true, RunSeparatingGluings};
}

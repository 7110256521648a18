#include "invariants/group_presentation_search.h"

#include <cstdlib>
#include <deque>
#include <memory>

#include "foundation/stop_flags.h"
#include "model/stopped_spine_bin.h"

namespace {

struct TSearch {
  TGroupPresentation& best;
  std::uint64_t limit;
  const std::function<void(const TGroupPresentation&)>& improved;
  TGroupSearchOutcome outcome;
  // The presentation of each level on the path from the entry, to put the
  // level back after each move tried. The search may be as deep as there are
  // generators, each level a copy of a presentation of thousands of words:
  // a search that ends leaves them here, to be freed in one go or handed to
  // the bin of a stopped computation, not one by one as it unwinds. A deque,
  // so that a level stays in place while deeper ones come and go.
  std::shared_ptr<std::deque<TGroupPresentation>> levels = std::make_shared<std::deque<TGroupPresentation>>();

  // Returns false when the limit or a stop ended the search.
  bool Visit(TGroupPresentation& p) {
    if (IsStopRequested()) {
      outcome.stopped = true;
      return false;
    }
    if (limit != 0 && outcome.visited >= limit) {
      outcome.limitReached = true;
      return false;
    }
    ++outcome.visited;
    levels->push_back(p);
    if (!VisitLevel(p, levels->back())) return false;
    levels->pop_back();
    return true;
  }

  bool VisitLevel(TGroupPresentation& p, const TGroupPresentation& saved) {
    const int g = saved.GeneratorCount();
    const int r = saved.RelationCount();
    bool moved = false;
    for (int i = 0; i < g && !outcome.stopped; ++i) {
      const std::int32_t a = saved.Generators()[static_cast<std::size_t>(i)];
      for (int j = 0; j < r; ++j) {
        const TGroupPresentation::TWord& relation = saved.Relation(j);
        int replacement = -1;
        if (relation.size() == 1 && std::abs(relation[0]) == a) {
          replacement = p.AddReplacement(a, nullptr, 0);
        } else if (relation.size() > 1 && saved.OccursOnce(a, j)) {
          replacement = p.SolveRelationFor(a, j);
        }
        // A stop leaves the move just tested unmade, and its replacement
        // out: the generator it would express is still one.
        if (IsStopRequested()) {
          outcome.stopped = true;
          if (replacement >= 0) p = saved;
          break;
        }
        if (replacement < 0) continue;
        moved = true;
        p.RemoveRelation(j);
        p.RemoveGenerator(a);
        p.SubstituteEverywhere(replacement);
        // A search that ends here leaves p to its caller, which puts the
        // entry back once: restoring it level by level on the way out copies
        // a large presentation as often as the search is deep.
        if (!Visit(p)) return false;
        p = saved;
      }
    }
    // A presentation where no move applies is terminal; so is one whose
    // level a stop ended before its first move.
    if (!moved && p.IsBetterThan(best)) {
      best = p;
      if (improved) improved(best);
    }
    return !outcome.stopped;
  }
};

}  // namespace

TGroupSearchOutcome SearchGroupPresentation(
    TGroupPresentation& p, TGroupPresentation& best, std::uint64_t limit,
    const std::function<void(const TGroupPresentation&)>& improved) {
  TSearch search{best, limit, improved, {}};
  const TGroupPresentation entry = p;
  try {
    search.Visit(p);
  } catch (...) {
    p = entry;
    throw;
  }
  // A stop or the limit leaves the presentation as it came.
  if (search.outcome.stopped || search.outcome.limitReached) p = entry;
  // The user waits on a stop: the levels go to the bin, when there is one.
  if (search.outcome.stopped && IsStopRequested()) {
    if (TStoppedSpineBin* bin = InstalledStoppedSpineBin()) bin->Add(std::move(search.levels));
  }
  return search.outcome;
}

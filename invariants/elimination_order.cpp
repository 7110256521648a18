/*
 * Plans the order in which a sum of products of factors drops its variables, and the order in
 * which the variables of one bag are coloured. PlanEliminationOrder turns the scopes into
 * neighbour sets. It then repeatedly takes the remaining variable with the least fill-in, joins
 * its neighbours pairwise and records its bag size. BagColouringOrder keeps the given leading
 * variables, then greedily adds the rest, tracking per scope how many of its variables are still
 * uncoloured.
 */
#include "invariants/elimination_order.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "foundation/stop_poll.h"

TEliminationOrder PlanEliminationOrder(int variableCount, const std::vector<std::vector<int>>& scopes) {
  const int n = variableCount;
  std::vector<std::set<int>> adjacent(static_cast<std::size_t>(n));
  for (const std::vector<int>& scope : scopes) {
    for (int a : scope) {
      for (int b : scope) {
        if (a != b) adjacent[static_cast<std::size_t>(a)].insert(b);
      }
    }
  }
  TEliminationOrder plan;
  std::vector<char> done(static_cast<std::size_t>(n), 0);
  TStopPoll poll(64);
  for (int step = 0; step < n; ++step) {
    int best = -1;
    long bestFill = 0;
    std::size_t bestDegree = 0;
    // Since v ascends and ties need a strict improvement, a full tie keeps the lowest-numbered
    // variable.
    for (int v = 0; v < n; ++v) {
      if (done[static_cast<std::size_t>(v)] != 0) continue;
      poll.Step();
      const std::set<int>& around = adjacent[static_cast<std::size_t>(v)];
      long fill = 0;
      for (auto a = around.begin(); a != around.end(); ++a) {
        for (auto b = std::next(a); b != around.end(); ++b) {
          // Fill is the number of neighbour pairs not yet joined: neighbours {1,2,3} with only 1–2
          // joined give fill 2.
          if (adjacent[static_cast<std::size_t>(*a)].count(*b) == 0) ++fill;
        }
      }
      if (best < 0 || fill < bestFill || (fill == bestFill && around.size() < bestDegree)) {
        best = v;
        bestFill = fill;
        bestDegree = around.size();
      }
    }
    const std::set<int> around = adjacent[static_cast<std::size_t>(best)];
    // The bag is the variable plus its neighbours, so three neighbours give a bag of 4.
    plan.width = std::max(plan.width, static_cast<int>(around.size()) + 1);
    // Joining the neighbours and dropping best leaves the graph after elimination, so later fill
    // counts see these new edges.
    for (int a : around) {
      std::set<int>& of = adjacent[static_cast<std::size_t>(a)];
      of.erase(best);
      for (int b : around) {
        if (a != b) of.insert(b);
      }
    }
    done[static_cast<std::size_t>(best)] = 1;
    plan.order.push_back(best);
  }
  return plan;
}

std::vector<int> BagColouringOrder(const std::vector<int>& first,
                                   const std::vector<const std::vector<int>*>& bucket) {
  auto holds = [](const std::vector<int>& scope, int cell) {
    return std::find(scope.begin(), scope.end(), cell) != scope.end();
  };
  std::vector<int> rest;
  for (const std::vector<int>* scope : bucket) {
    for (int cell : *scope) {
      if (!holds(first, cell) && !holds(rest, cell)) rest.push_back(cell);
    }
  }
  // Sorting makes equal candidates resolve to the lowest number, because only a strictly better
  // score replaces the first found.
  std::sort(rest.begin(), rest.end());
  std::vector<int> bag(first);
  std::vector<int> missing;  // per scope: its distinct variables not yet in the bag
  for (const std::vector<int>* scope : bucket) {
    std::vector<int> distinct(*scope);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    int count = 0;
    // Repeats in a scope count once, matching the single decrement per scope when a cell is
    // placed.
    for (int cell : distinct) count += holds(first, cell) ? 0 : 1;
    missing.push_back(count);
  }
  while (!rest.empty()) {
    std::size_t best = 0;
    int bestCompleted = -1;
    int bestUses = -1;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      int completed = 0;
      int uses = 0;
      for (std::size_t k = 0; k < bucket.size(); ++k) {
        if (!holds(*bucket[k], rest[i])) continue;
        ++uses;
        // A scope with one missing variable is completed by this cell, so its factor can be
        // checked at once.
        if (missing[k] == 1) ++completed;
      }
      if (completed > bestCompleted || (completed == bestCompleted && uses > bestUses)) {
        best = i;
        bestCompleted = completed;
        bestUses = uses;
      }
    }
    const int cell = rest[best];
    for (std::size_t k = 0; k < bucket.size(); ++k) {
      if (holds(*bucket[k], cell)) --missing[k];
    }
    bag.push_back(cell);
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return bag;
}

/*
 * Each trial adds one or two defining generators to p, runs a bounded search that may update best,
 * then puts p back from the saved copy before the next trial, so every trial starts from the same
 * presentation.
 */
#include "invariants/group_presentation_stabilisation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "invariants/group_presentation_search.h"

void TryTwoLetterStabilisations(TGroupPresentation& p, std::int32_t a, std::int32_t b,
                                TGroupPresentation& best, std::uint64_t limit) {
  const TGroupPresentation saved = p;
  // The largest generator number ever used: restoring p does not lower it.
  std::int32_t largest = p.LargestGenerator();
  // The counter only ever grows by ++ from here, so a new generator's number is above every number
  // in use at entry.
  for (std::int32_t g : p.Generators()) largest = std::max(largest, g);
  using TForm = std::array<std::int32_t, 2>;
  auto addWord = [&p](const TForm& form, std::int32_t n) {
    p.AddGenerator(n);
    const std::int32_t word[3] = {form[0], form[1], n};
    p.AddRelation(word, 3);
  };
  // Every loop ends at a stop, which the search reports without throwing.
  try {
    const TForm single[] = {{a, b}, {a, -b}, {-a, b}, {b, a}};
    for (const TForm& form : single) {
      addWord(form, ++largest);
      const bool stopped = SearchGroupPresentation(p, best, limit).stopped;
      p = saved;
      if (stopped) return;
    }
    const TForm pairs[] = {{a, b}, {a, -b}, {-a, b}, {b, a}, {a, a}, {b, b}};
    for (const TForm& first : pairs) {
      // n is fixed for the whole inner loop while each second form takes a fresh number: with
      // largest 7, first gets 8 and the seconds get 9, 10, 11, 12, 13.
      const std::int32_t n = ++largest;
      for (const TForm& second : pairs) {
        // Forms are compared by address, so each first skips only itself: 6 × 5 = 30 pairs.
        if (&second == &first) continue;
        addWord(first, n);
        addWord(second, ++largest);
        const bool stopped = SearchGroupPresentation(p, best, limit).stopped;
        p = saved;
        if (stopped) return;
      }
    }
  } catch (...) {
    // A throw from a search also leaves p as it came.
    p = saved;
    throw;
  }
}

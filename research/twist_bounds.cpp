/*
 * Computes integer crossing bounds for twisted tangle pieces in checked 64-bit arithmetic, where
 * any overflow throws Out_of_Range. CombinedTwistCount gives the base count and TwistBound derives
 * one pair's bound from it. AccumulateTwistCounts splits one piece's c between two running sums
 * and adds its combined count to a third. TangleSumBound calls it once per tangle and compares the
 * sums, and MaxTangleSumBound tries the sixteen reflect-and-twist variants of the two tangles.
 */
#include "research/twist_bounds.h"

#include <algorithm>

#include "foundation/checked_int64.h"

std::int64_t CombinedTwistCount(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  const std::int64_t count = CheckedSum(CheckedProduct(a, CheckedAbs(d)), CheckedProduct(c, CheckedAbs(b)));
  const std::int64_t bd = CheckedProduct(b, d);
  // Example: a=3, b=-1, c=2, d=1 gives 3·1 + 2·1 = 5, and because |b| < 3, |d| < 2 and bd = -1 the
  // result is 5 - 2 = 3.
  if (CheckedAbs(b) < a && CheckedAbs(d) < c && bd < 0) return CheckedDifference(count, CheckedProduct(2, CheckedAbs(bd)));
  return count;
}

std::int64_t TwistBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  std::int64_t e = CombinedTwistCount(a, b, c, d);
  const std::int64_t bd = CheckedProduct(b, d);
  // f: the strands of (c, d) left untwisted, plus one.
  std::int64_t f = 1;
  // f is c + 1 when bd > 0, c - |d| + 1 when not and |d| < c, and 1 otherwise; for (3, -1, 2, 1)
  // it is 2 - 1 + 1 = 2.
  if (bd > 0) {
    f = CheckedSum(c, 1);
  } else if (CheckedAbs(d) < c) {
    f = CheckedSum(CheckedDifference(c, CheckedAbs(d)), 1);
  }
  // For the example, g = 2 - 2 + 2 = 2, and c + f = 4 is not below g, so h stays 0.
  const std::int64_t g = CheckedSum(CheckedDifference(c, f), 2);
  std::int64_t h = 0;
  if (CheckedSum(c, f) < g) h = std::max<std::int64_t>(CheckedDifference(2, CheckedProduct(2, f)), 0);
  // e becomes the combined count + 2a - c - 2; for the example that is 3 + 6 - 4 = 5.
  e = CheckedDifference(CheckedSum(e, CheckedProduct(2, a)), CheckedSum(c, 2));
  if (CheckedSum(f, e) < g) h = std::max(h, CheckedDifference(CheckedDifference(g, f), e));
  // This branch assigns h outright and replaces any value set above. In the example g + c = 4 is
  // not below f = 2; the next test sees g + e = 7 ≥ 2, so the result is h = 0.
  if (CheckedSum(g, c) < f && CheckedDifference(f, g) != c) h = CheckedDifference(CheckedDifference(f, g), c);
  if (CheckedSum(g, e) >= f || CheckedDifference(f, g) == e) return h;
  return CheckedDifference(CheckedDifference(f, g), e);
}

void AccumulateTwistCounts(std::int64_t& s, std::int64_t& u, std::int64_t& t, std::int64_t a,
                           std::int64_t b, std::int64_t c, std::int64_t d, std::int64_t e) {
  std::int64_t g = 0;
  // g is c when bd > 0, c - |d| when not and |d| < c, and 0 otherwise. s gains g and t gains c -
  // g, so s + t always grows by c.
  if (CheckedProduct(b, d) > 0) {
    g = c;
  } else if (CheckedAbs(d) < c) {
    g = CheckedDifference(c, CheckedAbs(d));
  }
  s = CheckedSum(s, g);
  t = CheckedSum(t, CheckedDifference(c, g));
  u = CheckedSum(u, CheckedDifference(CheckedSum(CombinedTwistCount(a, b, c, d), CheckedProduct(a, e)), c));
}

std::int64_t TangleSumBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
                            std::int64_t e, std::int64_t f, std::int64_t g, std::int64_t h) {
  std::int64_t s = 0;
  std::int64_t t = 0;
  std::int64_t u1 = 0;
  std::int64_t u2 = 0;
  // Each call feeds one tangle with the other's third number as e; both calls add into the same s
  // and t but into separate u.
  AccumulateTwistCounts(s, u1, t, e, f, g, h, c);
  AccumulateTwistCounts(s, u2, t, a, b, c, d, g);
  std::int64_t result = 0;
  for (std::int64_t u : {u1, u2}) {
    const std::int64_t gap = CheckedDifference(CheckedDifference(t, s), u);
    // A gap counts only when s + u < t, which makes it positive; the larger of the two is kept.
    if (CheckedSum(s, u) < t && gap > result) result = gap;
  }
  // The other direction: the later one wins.
  for (std::int64_t u : {u1, u2}) {
    // This is an assignment, so it replaces whatever the first loop chose, and for u2 it also
    // replaces u1's value.
    if (CheckedSum(t, u) < s) result = CheckedDifference(CheckedDifference(s, t), u);
  }
  return result;
}

std::int64_t MaxTangleSumBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
                               std::int64_t e, std::int64_t f, std::int64_t g, std::int64_t h,
                               std::int64_t m, std::int64_t o) {
  // Because best starts at 0, the result is never negative.
  std::int64_t best = 0;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 2; ++k) {
        for (int l = 0; l < 2; ++l) {
          // The first tangle, reflected by i and twisted e times by j.
          const std::int64_t r = CheckedSum(i ? b : d, j ? CheckedProduct(e, i ? a : c) : 0);
          const std::int64_t t = CheckedSum(i ? d : b, j ? 0 : CheckedProduct(e, i ? c : a));
          // The second, reflected by k and twisted o times by l.
          const std::int64_t p = k ? h : f;
          const std::int64_t q = k ? f : h;
          // k swaps f with h and g with m, and l chooses which of them gains o times p or q. With
          // k = l = 0 the second tangle is passed as (f, g + o·f, h, m).
          const std::int64_t second = CheckedSum(k ? m : g, l ? 0 : CheckedProduct(o, p));
          const std::int64_t fourth = CheckedSum(k ? g : m, l ? CheckedProduct(o, q) : 0);
          best = std::max(best, TangleSumBound(i ? c : a, t, i ? a : c, r, p, second, q, fourth));
        }
      }
    }
  }
  return best;
}

#include "research/twist_bounds.h"

#include <algorithm>

#include "foundation/checked_int64.h"

namespace {

// Checked 64-bit steps: the operands of a bound come from the user.
std::int64_t Sum(std::int64_t a, std::int64_t b) {
  return TInt64Sum(TInt64::FromLongLong(a), TInt64::FromLongLong(b)).ToLongLong();
}
std::int64_t Difference(std::int64_t a, std::int64_t b) {
  return TInt64Difference(TInt64::FromLongLong(a), TInt64::FromLongLong(b)).ToLongLong();
}
std::int64_t Product(std::int64_t a, std::int64_t b) {
  return TInt64Product(TInt64::FromLongLong(a), TInt64::FromLongLong(b)).ToLongLong();
}
std::int64_t Abs(std::int64_t a) { return TInt64AbsValue(TInt64::FromLongLong(a)).ToLongLong(); }

}  // namespace

std::int64_t CombinedTwistCount(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  const std::int64_t count = Sum(Product(a, Abs(d)), Product(c, Abs(b)));
  const std::int64_t bd = Product(b, d);
  if (Abs(b) < a && Abs(d) < c && bd < 0) return Difference(count, Product(2, Abs(bd)));
  return count;
}

std::int64_t TwistBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  std::int64_t e = CombinedTwistCount(a, b, c, d);
  const std::int64_t bd = Product(b, d);
  // f: the strands of (c, d) left untwisted, plus one.
  std::int64_t f = 1;
  if (bd > 0) {
    f = Sum(c, 1);
  } else if (Abs(d) < c) {
    f = Sum(Difference(c, Abs(d)), 1);
  }
  const std::int64_t g = Sum(Difference(c, f), 2);
  std::int64_t h = 0;
  if (Sum(c, f) < g) h = std::max<std::int64_t>(Difference(2, Product(2, f)), 0);
  e = Difference(Sum(e, Product(2, a)), Sum(c, 2));
  if (Sum(f, e) < g) h = std::max(h, Difference(Difference(g, f), e));
  if (Sum(g, c) < f && Difference(f, g) != c) h = Difference(Difference(f, g), c);
  if (Sum(g, e) >= f || Difference(f, g) == e) return h;
  return Difference(Difference(f, g), e);
}

void AccumulateTwistCounts(std::int64_t& s, std::int64_t& u, std::int64_t& t, std::int64_t a,
                           std::int64_t b, std::int64_t c, std::int64_t d, std::int64_t e) {
  std::int64_t g = 0;
  if (Product(b, d) > 0) {
    g = c;
  } else if (Abs(d) < c) {
    g = Difference(c, Abs(d));
  }
  s = Sum(s, g);
  t = Sum(t, Difference(c, g));
  u = Sum(u, Difference(Sum(CombinedTwistCount(a, b, c, d), Product(a, e)), c));
}

std::int64_t TangleSumBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
                            std::int64_t e, std::int64_t f, std::int64_t g, std::int64_t h) {
  std::int64_t s = 0;
  std::int64_t t = 0;
  std::int64_t u1 = 0;
  std::int64_t u2 = 0;
  AccumulateTwistCounts(s, u1, t, e, f, g, h, c);
  AccumulateTwistCounts(s, u2, t, a, b, c, d, g);
  std::int64_t result = 0;
  for (std::int64_t u : {u1, u2}) {
    const std::int64_t gap = Difference(Difference(t, s), u);
    if (Sum(s, u) < t && gap > result) result = gap;
  }
  // The other direction: the later one wins.
  for (std::int64_t u : {u1, u2}) {
    if (Sum(t, u) < s) result = Difference(Difference(s, t), u);
  }
  return result;
}

std::int64_t MaxTangleSumBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
                               std::int64_t e, std::int64_t f, std::int64_t g, std::int64_t h,
                               std::int64_t m, std::int64_t o) {
  std::int64_t best = 0;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 2; ++k) {
        for (int l = 0; l < 2; ++l) {
          // The first tangle, reflected by i and twisted e times by j.
          const std::int64_t r = Sum(i ? b : d, j ? Product(e, i ? a : c) : 0);
          const std::int64_t t = Sum(i ? d : b, j ? 0 : Product(e, i ? c : a));
          // The second, reflected by k and twisted o times by l.
          const std::int64_t p = k ? h : f;
          const std::int64_t q = k ? f : h;
          const std::int64_t second = Sum(k ? m : g, l ? 0 : Product(o, p));
          const std::int64_t fourth = Sum(k ? g : m, l ? Product(o, q) : 0);
          best = std::max(best, TangleSumBound(i ? c : a, t, i ? a : c, r, p, second, q, fourth));
        }
      }
    }
  }
  return best;
}

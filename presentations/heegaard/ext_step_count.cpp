// Step counts on a circle of n points (see the header).
//
// k b = a (mod n) has a solution k in 1..n-1 exactly when gcd(b, n) divides
// a (and a is not 0 unless some k below n works); the least one is found by
// walking k b mod n, which also avoids every product that could overflow.
#include "presentations/heegaard/ext_step_count.h"

#include <algorithm>

#include "foundation/stop_poll.h"

long long ExtStepCount(long long a, long long b, long long n) {
  if (n <= 0) return n;
  a %= n;
  if (a < 0) a += n;
  if (b == 0 && a == 0) return 0;
  if (b <= 0) return n;
  const long long step = b % n;
  long long at = 0;
  TStopPoll poll;
  for (long long k = 1; k < n; ++k) {
    poll.Step();
    at += step;
    if (at >= n) at -= n;
    if (at == a) return k;
  }
  return n;
}

long long ExtStepCountMin(long long a, long long b, long long c, long long n) {
  if (c <= 0 || n <= 0) return n;
  long long best = n;
  for (long long x = a; x <= b; ++x) {
    ThrowIfStopRequested();
    best = std::min(best, ExtStepCount(((x % n) + n) % n, c, n));
    if (x == b) break;  // b may be the largest value a long long holds
  }
  return best;
}

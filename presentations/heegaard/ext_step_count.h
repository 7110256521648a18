// Step counts of a twist on a circle of n points, used by experiments on
// extended Heegaard diagrams: how many steps of size b lead from 0 to a.
#pragma once

// The least k with 1 <= k < n and k b = a (mod n), a taken modulo n first.
// 0 when b = 0 and a = 0 (mod n); n when n <= 0, b <= 0 or no such k exists.
// Cost O(n); polls the stop flag (TComputationStopped).
long long ExtStepCount(long long a, long long b, long long n);

// The least ExtStepCount(x mod n, c, n) over x = a .. b; n when c <= 0,
// n <= 0 or the range is empty. Cost O((b - a + 1) n).
long long ExtStepCountMin(long long a, long long b, long long c, long long n);

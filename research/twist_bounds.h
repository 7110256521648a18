// Integer bounds on the twisting of two-bridge-like tangle sums.
//
// A rational tangle piece is described by two pairs (a, b), (c, d) of
// integers: a and c count strands, b and d their signed twists. The number
// of crossings that the two twisted pieces need together is a|d| + c|b|,
// less 2|bd| when the twists have opposite signs and are both small
// (|b| < a, |d| < c): then the two twist regions cancel in part. The bounds
// below combine such counts into the least number of extra crossings that a
// sum of two tangles must show, maximised over the sixteen ways of twisting
// and reflecting the two pieces.
//
// All functions are pure. They compute in 64 bits with checked arithmetic
// and throw Out_of_Range (foundation/checked_int64.h) when a value leaves
// that range, so no input gives a wrapped result.
#pragma once

#include <cstdint>

// a|d| + c|b|, less 2|bd| when |b| < a, |d| < c and bd < 0.
std::int64_t CombinedTwistCount(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

// The least number of extra crossings of one twisted pair, from its
// combined count (see the source for the case analysis).
std::int64_t TwistBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

// Adds into the running sums S, U, T: S the twisted strands of (c, d), T the
// untwisted ones, U the combined count of the pair plus a e - c.
void AccumulateTwistCounts(std::int64_t& s, std::int64_t& u, std::int64_t& t, std::int64_t a,
                           std::int64_t b, std::int64_t c, std::int64_t d, std::int64_t e);

// The bound of the sum of two tangles (a, b, c, d) and (e, f, g, h).
std::int64_t TangleSumBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
                            std::int64_t e, std::int64_t f, std::int64_t g, std::int64_t h);

// The largest TangleSumBound over the sixteen twistings (by m and o) and
// reflections of the two tangles; at least 0.
std::int64_t MaxTangleSumBound(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
                               std::int64_t e, std::int64_t f, std::int64_t g, std::int64_t h,
                               std::int64_t m, std::int64_t o);

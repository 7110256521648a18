// The framings that a framing series runs through: per free component of a
// link, every coprime slope p/q bounded by the framing written for it.
//
// For a written framing P/Q the slopes of a free component run in this order:
// p from min(P, 0) up to |P|; for p = 0 only 0/1; for every other p each q
// from 1 to |Q| with gcd(|p|, q) = 1 (q = 1 only when Q is 0). A written
// 3/4 gives 0/1, 1/1, 1/2, 1/3, 1/4, 2/1, 2/3, 3/1, 3/2, 3/4. Fixed
// components keep their written framing, and a component written without a
// framing, (0, 0), stays without one.
//
// The tuples are the odometer over these lists, the last component fastest.
#pragma once

#include <cstdint>
#include <span>

// The tail length of p/q: the steps of the subtractive Euclid algorithm on
// |p| and |q| (t(0, q) = 0, t(p, 1) = |p|, t(3, 4) = 4).
int FramingTailLength(int p, int q);

// The first slope of a free component written as (p, q): (min(p, 0), 1),
// or (0, 0) when it is written without a framing.
void FirstFramingPair(int writtenP, int writtenQ, std::int16_t& p, std::int16_t& q);

// Puts every component on its first slope (fixed components on the written one).
void FirstFramingTuple(std::span<const int> fixed, std::span<std::int16_t> curP, std::span<std::int16_t> curQ,
                       std::span<const std::int16_t> writtenP, std::span<const std::int16_t> writtenQ);

// Advances the tuple in place: the last free component that has a next slope
// takes it, and every free component after it returns to its first. Returns 1
// when a new tuple was made, 0 when all are done (the tuple is then back at
// the first). All spans hold one value per component (fixed: 1 or 0).
int NextFramingTuple(std::span<const int> fixed, std::span<std::int16_t> curP, std::span<std::int16_t> curQ,
                     std::span<const std::int16_t> writtenP, std::span<const std::int16_t> writtenQ);

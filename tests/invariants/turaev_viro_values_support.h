// Turaev-Viro values as texts, and the check that a census manifold keeps
// them when its triangulation is grown by 2-3 moves and reduced again.
#pragma once

#include <string>
#include <vector>

#include "invariants/turaev_viro_calculator.h"

class TSpine;

// The values of orders first..last as texts: the full value, and with
// both parts also the homologically trivial part.
struct TTuraevViroValues {
  std::vector<std::string> full;
  std::vector<std::string> trivial;
  bool operator==(const TTuraevViroValues&) const = default;
};

TTuraevViroValues TuraevViroValuesOf(const TSpine& spine, TTuraevViroMethod method, int first,
                                     int last, bool bothParts);
// Order r with both parts reports its progress (order r, shares in 0..1,
// growing, at least three of them); order r + 1 stopped by the caller's flag
// at its second progress report ends at the next poll with no value.
// Reports through gtest.
void ExpectProgressAndStop(TTuraevViroCalculator& calculator, int r);
// One line per order, for a failure message.
std::string Joined(const TTuraevViroValues& values);

// Orders 3..last on the census triangulation of the signature equal those
// on the triangulation grown by `extra` random (seeded) 2-3 moves and then
// reduced for the sums; the reduction leaves the grown spine as it was and
// gives a spine of at most `slack` vertices more than the census one that
// passes the spine checker, with the homology and the number of boundary
// spheres of the grown one. Reports through gtest.
void ExpectGrownTriangulationKeepsItsValues(const std::string& signature, int extra,
                                            unsigned seed, int last, bool bothParts, int slack);

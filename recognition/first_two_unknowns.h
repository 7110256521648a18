// The first two unknowns of an integer linear system, exactly.
//
// The torus map through the gluings (recognition/peripheral_curves.h) writes
// the piece's curves on a record torus as combinations of the record's basis
// curves and the vertex loops: a system of one equation per triangle side,
// with two right-hand sides (the piece's two curves), whose first two unknowns
// are the coordinates sought. Gauss-Jordan elimination decides whether the
// system is solvable and whether it fixes those two unknowns; the answer is
// the same whatever exact arithmetic does it.
//
// The systems are small and their entries are flows of a few units, so the
// elimination runs on 64-bit integers, scaling rows instead of dividing them
// (every row stays a nonzero multiple of the row the rational elimination has
// at that step, so the pivots and the answer are the same) and dividing each
// row by the gcd of its entries. An entry that would leave the 64-bit range
// sends the whole system to the same elimination on GMP rationals.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

// Each row is an equation: its unknowns' coefficients, then the two
// right-hand sides (so every row has at least two entries, all rows alike).
// True when both systems are solvable and fix the first two unknowns; then
// out[k][u] is unknown u of the system with right-hand side k. False when a
// system has no solution, leaves one of the first two unknowns free, or has
// fewer than two unknowns. Costs O(r^2 c) for r rows and c columns.
bool SolveFirstTwoUnknowns(const std::vector<std::vector<std::int64_t>>& system, mpq_class out[2][2]);

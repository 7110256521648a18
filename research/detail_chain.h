// The detail chain: a closed chain of 4a details glued in a periodic
// pattern, and the circulant matrix whose Smith normal form goes with it.
#pragma once

#include <cstdint>
#include <vector>

#include "model/details_description.h"

// Fills the (empty) description with the 4a details of a chain of a blocks
// (a >= 1), numbered 1..4a, every face glued; the indices that would run past
// the last block wrap to the first. Polls the stop flag.
void BuildDetailChain(TDetailsDescription& description, int blocks);

// The invariant factors of the 2a x 2a circulant matrix with rows
// (1, 1, -1, 0, ..., 0) shifted by one column per row, as a homology list
// (torsion above 1, free rank as zeros; {1} for the trivial group): the
// abelianised Fibonacci group F(2, 2a). Throws Out_of_Range when a factor
// exceeds 32 bits (from a = 44 on).
std::vector<std::int32_t> DetailChainCirculantForm(int blocks);

// The first homology group of a spine's manifold with torsion of any size.
//
// THomologyList keeps its summands as 32-bit integers, which every reader
// of a spine's homology relies on; a torsion coefficient beyond that range
// (a lens space L(p, q) with p above 2^31 - 1) makes TSpine::ComputeHomology
// throw. The diagonalisation itself is exact (GMP), so the group is still
// known: this entry point reads it without narrowing, for the messages of
// the commands that cannot go on with such a group.
#pragma once

#include <string>

class TSpine;

// "H_1=" and the summands of the whole chain (wholeChain false: of this
// spine alone), as the plain homology text
// prints them (torsion in divisibility order per component, then Z per free
// summand; "0" for the trivial group). Empty when a component has no
// relation rows (the computation fails). Cost and stop polls as
// THomologyList::Compute; throws TComputationStopped.
std::string ExactHomologyText(TSpine& spine, bool wholeChain = true);

// TSpine::ComputeHomology for a caller that can go on without the group:
// 1 when the spine holds its homology list afterwards; 0 when the
// computation failed or a torsion coefficient is beyond the list's 32 bits
// (the spine then holds no list). TComputationStopped passes through.
int ComputeHomologyIfInRange(TSpine& spine);

// The least renumbering of a list of lines of numbered discs: the canonical
// form of the extended epsilon record (epsilon_invariant.h).
//
// A line is a set of discs, numbered 1..k, and a tail of integers. A
// renumbering pi (a permutation of 1..k) maps every line's discs and sorts
// them; the lines are then sorted, each compared as the sequence
// (m, discs, tail) with m its number of discs, and written one after the
// other. The canonical form is the least such sequence over all k!
// renumberings, so two numberings of the discs of one polyhedron give one
// form.
//
// It is found by a branch-and-bound search over ordered partitions of the
// discs: cell 1 takes the first numbers, cell 2 the next, and so on, in an
// order within each cell not yet chosen. Every numbering of a partition
// gives each line a sequence at least its key (the discs it holds of a cell
// taking that cell's first numbers), so the lines whose numbers the
// partition fixes can be written out in order up to the first line that is
// not fixed, and the least sequence below the partition is known that far.
// There the least line is the one of least key: a line alone with that key
// must reach it, which splits its cells without a choice; lines of one key
// that differ only in the one disc each holds of a cell, and between them
// hold all of it, stand in order whatever the order within the cell;
// otherwise the search chooses which disc of the cell goes first, each
// choice a branch. A branch whose known part is
// larger than the least sequence found, or equal to it and followed by an
// entry larger than the least one's, is left. Numberings that give the same
// sequence differ by a symmetry of the lines (a permutation of the discs
// taking the lines, tails and all, to themselves); those met, and the
// exchanges of two discs that lie in the same lines, are kept: a choice that
// a symmetry keeping the cells maps to one made already is not made again,
// and finding the best sequence again ends the branch back to where the two
// parted. The discs with lines of one disc come first, in the order of those
// lines' tails, which the least sequence needs. Discs that lie in no line
// take the numbers after all the others.
//
// The result is the exhaustive search's. The cost is far below k! on the
// records of real polyhedra (lines that tell the discs apart leave few
// choices, symmetric ones are cut by their symmetries): a few milliseconds
// for tens of discs. No bound better than k! holds for every input: lines
// that hardly tell many discs apart take longer (four copies of one random
// pattern on eight discs, 32 discs in all, take from 0.1 s to 9 s). Polls
// the stop flag (TComputationStopped).
#pragma once

#include <cstdint>
#include <vector>

// Each line is (m, m disc numbers in 1..k, then its tail); every tail has
// the same length. Answers the least sequence described above, the lines
// written one after the other. Throws std::invalid_argument for a disc number
// outside 1..k, a repeated disc within a line or tails of different lengths.
std::vector<std::int64_t> LeastRenumberedLines(const std::vector<std::vector<std::int64_t>>& lines,
                                               std::int64_t k);

// Four-sheeted lifts of a crystallization.
//
// A crystallization with 2n vertices is written as three words of n letters;
// colour 0 pairs vertex 2j with 2j + 1 and word c - 1 says where colour c
// goes. A four-sheeted lift takes four copies of the graph and, at every
// (vertex, colour), permutes the sheets by one of the 24 permutations of
// {0, 1, 2, 3}: the edge of colour k leaving vertex j on sheet l arrives on
// sheet pi(l). The lift is again a four-coloured graph with 8n vertices; the
// experiment counts the lifts whose spine is connected and made of 8n
// hexagons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The code as an n x 4 table: column 0 the row number (colour 0), columns 1-3
// the letter indices of the three words. Nullopt with *error when the text is
// no crystallization code.
std::optional<std::vector<std::array<int, 4>>> CrystallizationCodeTable(const std::string& text, std::string* error);

// The 24 permutations of {0, 1, 2, 3} in lexicographic order.
const std::array<std::array<int, 4>, 24>& SheetPermutations();

// The lifted code "w1*w2*w3" (4n letters each) of the choice: digit 4j + k
// (0..23) is the permutation of the sheets at vertex j and colour k. Nullopt
// when 4n letters run past the alphabet.
std::optional<std::string> LiftCrystallization(const std::vector<std::array<int, 4>>& code,
                                                     const std::vector<int>& digits);

struct TLiftCounts {
  std::uint64_t variants = 0;   // lifts tried
  std::uint64_t successes = 0;  // lifts whose spine is connected and all hexagons
};

// The lift experiment on a code with exactly six letters per word: the
// permutations of vertices 4 and 5 run through the lifts from 0 9 0 9 9 0 9 0
// (those of vertices 0..3 stay the identity), at most maxVariants of them
// when that is not 0 (there are 24^8 in all). progress is called every 5000
// variants. Polls the stop flag (throws TComputationStopped). False with
// *error when the code is no crystallization code or has another order.
bool VariantSuccessExperiment(const std::string& codeText, std::uint64_t maxVariants, TLiftCounts& counts,
                       const std::function<void(const TLiftCounts&)>& progress, std::string* error);

// The experiment `square-chain-spines [PERMUTATION]`: the paths of two square
// chains joined by a permutation and the spines printed from it.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/square_chain_spines.h"

namespace {

// This is the largest value a permutation may hold, and so the longest chain the parser accepts.
constexpr int kLargestChain = 1000;

// "1,5,2,6,4,3": the values 1..m, each once. Empty with *error on anything else.
std::vector<int> ParsePermutation(const std::string& text, std::string* error) {
  std::vector<int> values;
  std::size_t start = 0;
  // The condition allows one token after the last comma, so "1,2," ends with an empty token and
  // empty text gives exactly one empty token.
  while (start <= text.size()) {
    // When no comma is left, find returns npos, and the clamp makes the last token run to the end
    // of the text.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string token = text.substr(start, comma - start);
    const std::optional<int> value = ParseExperimentCount(token, 1, kLargestChain);
    if (!value) {
      *error = "'" + token + "' in the permutation is not a number from 1 to " + std::to_string(kLargestChain);
      return {};
    }
    // Values are kept 0-based, so "1,5,2" is stored as 0, 4, 1.
    values.push_back(*value - 1);
    start = comma + 1;
  }
  std::vector<bool> seen(values.size(), false);
  for (int v : values) {
    // Every value is at least 0, so values that are all below the count and never repeated take
    // each of 0..n-1 exactly once; "1,3" gives 0 and 2, and 2 is not below 2.
    if (v >= static_cast<int>(values.size()) || seen[static_cast<std::size_t>(v)]) {
      *error = "the permutation '" + text + "' does not take each of 1.." + std::to_string(values.size()) + " once";
      return {};
    }
    seen[static_cast<std::size_t>(v)] = true;
  }
  return values;
}

TExperimentResult RunSquareChainSpines(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() > 1) {
    return ExperimentUsageError("square-chain-spines takes at most one permutation, as 1,5,2,6,4,3");
  }
  std::vector<int> s = DefaultSquareChainPermutation();
  if (!arguments.empty()) {
    std::string error;
    s = ParsePermutation(arguments[0], &error);
    // A successful parse always holds at least one value, so an empty result can only mean an
    // error.
    if (s.empty()) return ExperimentUsageError(error);
  }
  run.Report(ColouredSpinePaths(s));
  return ExperimentDone();
}

}  // namespace

TExperimentDriver SquareChainSpinesExperiment() {
  return {"square-chain-spines", "[PERMUTATION]",
          "paths of two square chains joined by a permutation (default 1,5,2,6,4,3) and four kinds of spines from it",
          false, RunSquareChainSpines};
}

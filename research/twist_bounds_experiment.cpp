// The experiment `twist-bounds`: the integer twist bounds of one pair of
// tangle pieces, or the largest bound of a tangle sum over its twistings.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "foundation/checked_int64.h"
#include "research/experiment.h"
#include "research/twist_bounds.h"

namespace {

// The bounds are meant for 32-bit inputs; larger ones are refused rather
// than computed into a meaningless overflow.
std::optional<std::int64_t> ParseTwistArgument(const std::string& text) {
  // Empty text is refused, and so is anything longer than 12 characters, which is still room for
  // "-2147483648".
  if (text.empty() || text.size() > 12) return std::nullopt;
  char* end = nullptr;
  // errno is cleared first, so only an ERANGE from this strtoll call causes a refusal.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // The whole word must be consumed: "12x" is refused.
  if (errno != 0 || end == nullptr || *end != '\0') return std::nullopt;
  // Values outside the 32-bit range are refused even though they fit in 64 bits.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

TExperimentResult RunTwistBounds(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  // Exactly four numbers ask for the pair bounds and exactly ten for the tangle-sum bounds; any
  // other count is a usage error.
  if (arguments.size() != 4 && arguments.size() != 10) {
    return ExperimentUsageError(
        "twist-bounds takes four numbers A B C D, or ten: A B C D E F G H M O");
  }
  std::vector<std::int64_t> v;
  for (const std::string& word : arguments) {
    std::optional<std::int64_t> value = ParseTwistArgument(word);
    if (!value) {
      return ExperimentUsageError("'" + word + "' is not a whole number of at most 32 bits");
    }
    v.push_back(*value);
  }
  // Both results are computed before Report, so an overflow in either call reports nothing and
  // refuses the run instead.
  try {
    std::string report;
    if (v.size() == 4) {
      report += "CombinedTwistCount " + std::to_string(CombinedTwistCount(v[0], v[1], v[2], v[3])) + "\n";
      report += "TwistBound " + std::to_string(TwistBound(v[0], v[1], v[2], v[3])) + "\n";
    } else {
      report += "TangleSumBound " +
                std::to_string(TangleSumBound(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7])) + "\n";
      report += "MaxTangleSumBound " +
                std::to_string(MaxTangleSumBound(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                                 v[8], v[9])) +
                "\n";
    }
    run.Report(report);
  } catch (const Out_of_Range&) {
    return ExperimentRefused("the bounds of these numbers overflow 64-bit integers");
  }
  return ExperimentDone();
}

}  // namespace

TExperimentDriver TwistBoundsExperiment() {
  return {"twist-bounds", "A B C D [E F G H M O]",
          "integer twist bounds of a pair (A,B),(C,D), or the largest bound of a tangle sum",
          false, RunTwistBounds};
}

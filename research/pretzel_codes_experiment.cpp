// The experiment "pretzel-codes": the Gauss codes of the pretzel knots
// K(p, q, r), 1 <= p <= q <= r <= 15, one link text a line, in the report and
// in PretzelKnots.txt (with CR LF line ends, as the system writes its texts).
#include <string>

#include "research/experiment.h"
#include "research/pretzel_knot_codes.h"

namespace {

TExperimentResult RunPretzelCodes(TExperimentRun& run) {
  if (!run.Arguments().empty()) return ExperimentUsageError("pretzel-codes takes no arguments");
  const std::string codes = PretzelKnotCodes();
  std::string lines;
  for (const char c : codes)
    if (c != '\r') lines += c;
  run.Report(lines);
  run.WriteOutputFile("PretzelKnots.txt", codes);
  return ExperimentDone();
}

}  // namespace

TExperimentDriver PretzelCodesExperiment() {
  return {"pretzel-codes", "", "Gauss codes of the pretzel knots K(p,q,r), p <= q <= r <= 15, one a line", false,
          RunPretzelCodes};
}

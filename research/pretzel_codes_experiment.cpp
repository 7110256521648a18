// The experiment "pretzel-codes": the Gauss codes of the pretzel knots
// K(p, q, r), 1 <= p <= q <= r <= 15, one a line in the report, and the same
// lines under a "LinkTable" heading in PretzelKnots.txt, which `sorvelin run`
// takes as a link table series (every complement recognised; the heading
// switches off the series' crossing-change experiment, whose cost on knots
// of up to 45 crossings would never end).
#include <string>

#include "research/experiment.h"
#include "research/pretzel_knot_codes.h"

namespace {

constexpr const char* kPretzelTableHeading = "LinkTable\n% SignExperiment=0\n";

TExperimentResult RunPretzelCodes(TExperimentRun& run) {
  if (!run.Arguments().empty()) return ExperimentUsageError("pretzel-codes takes no arguments");
  std::string lines;
  for (const char c : PretzelKnotCodes())
    if (c != '\r') lines += c;
  run.Report(lines);
  run.WriteOutputFile("PretzelKnots.txt", std::string(kPretzelTableHeading) + lines);
  return ExperimentDone();
}

}  // namespace

TExperimentDriver PretzelCodesExperiment() {
  return {"pretzel-codes", "", "Gauss codes of the pretzel knots K(p,q,r), p <= q <= r <= 15, as a link table", false,
          RunPretzelCodes};
}

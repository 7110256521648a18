// The Heegaard experiments in the experiment list: "heegaard-experiments"
// reads diagrams, one per line, and "separating-curves" reads a Heegaard
// series text (series_runner.h) whose table it walks. The work is done by
// the routines of series/heegaard_experiment_routines.h; these read the
// arguments and hand the report over.
#include <string>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "series/heegaard_experiment_routines.h"
#include "shell/options.h"

namespace {

// The settings of a fresh install.
TOptionValues FreshOptions() {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  return options;
}

// The largest complexity an argument may ask the splitting and draft searches
// to reach (their cost grows like its sixth power).
constexpr int kMaxBound = 200;

// Argument k as a bound, or its default; nullopt with the usage message set
// for anything else.
std::optional<int> Bound(TExperimentRun& run, std::size_t k, int fallback, std::string& usage) {
  if (run.Arguments().size() <= k) return fallback;
  const std::optional<int> value = ParseExperimentCount(run.Arguments()[k], 4, kMaxBound);
  if (!value) usage = "'" + run.Arguments()[k] + "' is no bound from 4 to " + std::to_string(kMaxBound);
  return value;
}

TExperimentResult RunDiagramExperiments(TExperimentRun& run) {
  std::string usage;
  const std::optional<int> split = Bound(run, 0, 90, usage);
  const std::optional<int> draft = split ? Bound(run, 1, 96, usage) : std::nullopt;
  if (!split || !draft || run.Arguments().size() > 2)
    return ExperimentUsageError(usage.empty() ? "heegaard-experiments takes at most two bounds" : usage);
  if (run.Input().find("heegaard") == std::string::npos && run.Input().find("Heegaard") == std::string::npos)
    return ExperimentRefused("no Heegaard diagram in the input (one \"heegaard ...\" per line)");
  TOutput output;
  std::string unreadable;
  try {
    RunHeegaardExperiments(run.Input(), FreshOptions(), output, *split, *draft, &unreadable);
  } catch (const TComputationStopped&) {
    run.Report(WithLineFeeds(output.Text()));
    throw;
  }
  run.Report(WithLineFeeds(output.Text()));
  // The diagrams that were read keep their lines; a line that was not read
  // makes the run a refusal, so that a script does not take it as done.
  if (!unreadable.empty()) return ExperimentRefused(WithLineFeeds(unreadable));
  return ExperimentDone();
}

TExperimentResult RunSeparatingCurves(TExperimentRun& run) {
  std::string usage;
  const std::optional<int> split = Bound(run, 0, 90, usage);
  if (!split || run.Arguments().size() > 1)
    return ExperimentUsageError(usage.empty() ? "separating-curves takes at most one bound" : usage);
  TOutput output;
  const TSeparatingCurvesSummary summary =
      RunSeparatingCurvesExperiment(run.Input(), FreshOptions(), run.OutputFolder().string(), output, *split);
  run.Report(WithLineFeeds(output.Text()));
  if (summary.stopped) throw TComputationStopped();
  if (!summary.error.empty()) return ExperimentRefused("cannot write '" + summary.error + "'");
  if (summary.manifolds == 0 && summary.names == 0) {
    // The series refused its text (the report says why) or gave no table.
    const std::string text = WithLineFeeds(output.Text());
    const std::size_t end = text.find('\n');
    return ExperimentRefused(text.empty() ? "the series gave no manifolds" : text.substr(0, end));
  }
  return ExperimentDone();
}

}  // namespace

TExperimentDriver HeegaardExperimentsExperiment() {
  return {"heegaard-experiments", "[SPLIT [DRAFT]]",
          "for each Heegaard diagram read (one a line): a third curve splitting it, and a larger closed "
          "diagram containing it (complexity bounds, default 90 and 96)",
          true, RunDiagramExperiments};
}

TExperimentDriver SeparatingCurvesExperiment() {
  return {"separating-curves", "[SPLIT]",
          "runs the Heegaard series text read and collects the separating curves of its diagrams, "
          "minimised, into files; compares Seifert entries' surfaces with their prediction",
          true, RunSeparatingCurves};
}

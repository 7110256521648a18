// The experiment `sphere-graph-spines`: the spines of every pairing and
// gluing over a sphere graph, or (`lift`) the four-sheeted lifts of a
// crystallization code; either text on standard input.
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "research/crystallization_lifts.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/sphere_graph_spines.h"

namespace {

constexpr const char* kUsage =
    "sphere-graph-spines takes [LIMIT] (the sphere's cells on standard input) or 'lift [LIMIT]' (a crystallization code on standard input)";

// Adds the counts' line to the report when the scope ends, whatever way: a
// stopped run (or one whose file write failed) still reports how far it got.
class TReportAtExit {
 public:
  TReportAtExit(TExperimentRun& run, std::function<std::string()> line) : run_(run), line_(std::move(line)) {}
  ~TReportAtExit() {
    // Reached while a stop or exhausted memory unwinds: a line that cannot be
    // made then is lost, never a second exception.
    try {
      run_.Report(line_());
    } catch (...) {  // NOLINT(bugprone-empty-catch)
    }
  }
  TReportAtExit(const TReportAtExit&) = delete;
  TReportAtExit& operator=(const TReportAtExit&) = delete;

 private:
  TExperimentRun& run_;
  std::function<std::string()> line_;
};

TExperimentResult RunLift(TExperimentRun& run, const std::vector<std::string>& arguments) {
  if (arguments.size() > 2) return ExperimentUsageError(kUsage);
  std::uint64_t limit = 0;
  if (arguments.size() == 2) {
    const std::optional<std::uint64_t> given = ParseExperimentLimit(arguments[1]);
    if (!given) return ExperimentUsageError("limit '" + arguments[1] + "' is not a positive whole number");
    limit = *given;
  }
  TLiftCounts& counts = run.State<TLiftCounts>();
  counts = TLiftCounts{};
  std::string error;
  bool read = false;
  {
    TReportAtExit report(run, [&counts] {
      return "Variant " + std::to_string(counts.variants) + " Success " + std::to_string(counts.successes) + "\n";
    });
    read = VariantSuccessExperiment(
        run.Input(), limit, counts,
        [&run](const TLiftCounts& c) {
          run.Progress("Variant " + std::to_string(c.variants) + " Success " + std::to_string(c.successes));
        },
        &error);
  }
  if (!read) return ExperimentRefused(error);
  return ExperimentDone();
}

TExperimentResult RunSphereGraphSpines(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (!arguments.empty() && arguments[0] == "lift") return RunLift(run, arguments);
  if (arguments.size() > 1) return ExperimentUsageError(kUsage);
  std::uint64_t limit = 0;
  if (arguments.size() == 1) {
    const std::optional<std::uint64_t> given = ParseExperimentLimit(arguments[0]);
    if (!given) return ExperimentUsageError("limit '" + arguments[0] + "' is not a positive whole number");
    limit = *given;
  }
  std::string error;
  const std::optional<TSphereGraph> graph = ReadSphereGraph(run.Input(), &error);
  if (!graph) return ExperimentRefused(error);
  TSphereGraphCounts counts;
  // Each block goes to the file as soon as it is complete, so that a stop or
  // a kill leaves every whole block and the file is never held in memory.
  TExperimentAppendFile file = run.CreateAppendFile("OutputFile.txt");
  {
    TReportAtExit report(run, [&counts, vertices = graph->vertices] {
      return std::to_string(vertices) + " vertices: " + std::to_string(counts.involutions) + " involutions, " +
             std::to_string(counts.gluings) + " gluings, " + std::to_string(counts.spines) + " spines\n";
    });
    EnumerateInvolutions(
        *graph, [&file](std::string_view block) { file.Append(WithCrLfLineEnds(block)); }, counts, limit);
  }
  return ExperimentDone();
}

}  // namespace

TExperimentDriver SphereGraphSpinesExperiment() {
  return {"sphere-graph-spines", "[LIMIT] | lift [LIMIT]",
          "spines of every vertex pairing and gluing over a trivalent sphere graph (standard input), or "
          "four-sheeted lifts of a crystallization code (standard input)",
          true, RunSphereGraphSpines};
}

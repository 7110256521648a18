// The experiment `sphere-graph-spines`: the spines of every pairing and
// gluing over a sphere graph, or (`lift`) the four-sheeted lifts of a
// crystallization code; either text on standard input.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "research/crystallization_lifts.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/sphere_graph_spines.h"

namespace {

constexpr const char* kUsage =
    "sphere-graph-spines takes [LIMIT] (the sphere's cells on standard input) or 'lift [LIMIT]' (a crystallization code on standard input)";

// The file of the spines found so far is written also when the run is
// stopped half-way.
class TKeepFile {
 public:
  TKeepFile(TExperimentRun& run, const std::string& text) : run_(run), text_(text) {}
  ~TKeepFile() {
    if (written_) return;
    try {
      run_.WriteOutputFile("OutputFile.txt", WithCrLfLineEnds(text_));
    } catch (...) {  // NOLINT(bugprone-empty-catch): already unwinding from the stop
    }
  }
  TKeepFile(const TKeepFile&) = delete;
  TKeepFile& operator=(const TKeepFile&) = delete;
  void Write() {
    written_ = true;
    run_.WriteOutputFile("OutputFile.txt", WithCrLfLineEnds(text_));
  }

 private:
  TExperimentRun& run_;
  const std::string& text_;
  bool written_ = false;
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
  // The counts so far go into the report also when the run is stopped.
  struct TReportCounts {
    TExperimentRun& run;
    const TLiftCounts& counts;
    ~TReportCounts() {
      run.Report("Variant " + std::to_string(counts.variants) + " Success " + std::to_string(counts.successes) + "\n");
    }
  };
  bool read = false;
  {
    TReportCounts report{run, counts};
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
  std::string file;
  {
    TKeepFile keep(run, file);
    EnumerateInvolutions(*graph, &file, counts, limit);
    keep.Write();
  }
  run.Report(std::to_string(graph->vertices) + " vertices: " + std::to_string(counts.involutions) + " involutions, " +
             std::to_string(counts.gluings) + " gluings, " + std::to_string(counts.spines) + " spines\n");
  return ExperimentDone();
}

}  // namespace

TExperimentDriver SphereGraphSpinesExperiment() {
  return {"sphere-graph-spines", "[LIMIT] | lift [LIMIT]",
          "spines of every vertex pairing and gluing over a trivalent sphere graph (standard input), or "
          "four-sheeted lifts of a crystallization code (standard input)",
          true, RunSphereGraphSpines};
}

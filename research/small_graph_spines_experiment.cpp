// The experiment `small-graph-spines`: the spines over the ten 4-valent
// graphs with four vertices (argument `four`, optionally one graph 1..10)
// or over the two with two vertices (argument `two`), written to files.
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/small_graph_spines.h"

namespace {

// The counts are cumulative run state, so each line reports one graph's share as after minus
// before. For example, before.written 5 and after.written 12 give "7 distinct spines".
std::string CountsLine(const char* what, int graph, const TGraphSpineCounts& before,
                       const TGraphSpineCounts& after) {
  return std::string(what) + " " + std::to_string(graph) + ": " + std::to_string(after.variants - before.variants) +
         " gluings, " + std::to_string(after.passed - before.passed) + " passed, " +
         std::to_string(after.written - before.written) + " distinct spines\n";
}

// Writes the spines found so far also when the run is stopped (or fails)
// half-way: hours of enumeration are not lost to a Ctrl+C.
class KeepFileWhenStopped {
 public:
  // The text is held by reference, so the referenced string must outlive this keeper. The keeper
  // writes whatever the string holds when it is destroyed.
  KeepFileWhenStopped(TExperimentRun& run, const char* name, const std::string& text)
      : run_(run), name_(name), text_(text) {}
  // The destructor writes only if Write was never reached. It swallows any exception, because a
  // throw while unwinding would terminate the program.
  ~KeepFileWhenStopped() {
    if (written_) return;
    try {
      run_.WriteOutputFile(name_, WithCrLfLineEnds(text_));
    } catch (...) {  // NOLINT(bugprone-empty-catch): already unwinding from the stop
    }
  }
  KeepFileWhenStopped(const KeepFileWhenStopped&) = delete;
  KeepFileWhenStopped& operator=(const KeepFileWhenStopped&) = delete;
  // written_ is set before the write. If this write throws, the destructor does not try the same
  // file again.
  void Write() {
    written_ = true;
    run_.WriteOutputFile(name_, WithCrLfLineEnds(text_));
  }

 private:
  TExperimentRun& run_;
  const char* name_;
  const std::string& text_;
  bool written_ = false;
};

TExperimentResult RunSmallGraphSpines(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  const char* usage =
      "small-graph-spines takes 'four' (optionally followed by one graph 1..10) or 'two'";
  if (arguments.empty() || arguments.size() > 2) return ExperimentUsageError(usage);
  // The counts live in the run's state and carry over between graphs. That is why CountsLine takes
  // before and after copies.
  TGraphSpineCounts& counts = run.State<TGraphSpineCounts>();
  std::string file;
  // "two" is accepted only alone. With a further argument it falls through to the "four" check and
  // gets the usage error.
  if (arguments[0] == "two" && arguments.size() == 1) {
    std::string triangulations;
    // Both keepers are declared after the strings they refer to, so they are destroyed, and write,
    // while those strings still exist.
    KeepFileWhenStopped keep{run, "KashaevSpinesAll2.txt", file};
    KeepFileWhenStopped keepTriangulations{run, "KashaevTriangulationsAll2.txt", triangulations};
    for (int g = 0; g < 2; ++g) {
      const TGraphSpineCounts before = counts;
      WriteKashaevSpines(g, &file, counts, &triangulations);
      run.Report(CountsLine("Graph", g + 1, before, counts));
    }
    // The explicit writes run outside any destructor, so a failed write propagates as an error
    // instead of being swallowed.
    keep.Write();
    keepTriangulations.Write();
    return ExperimentDone();
  }
  if (arguments[0] != "four") return ExperimentUsageError(usage);
  int first = 0;
  int last = 9;
  if (arguments.size() == 2) {
    const std::optional<int> graph = ParseExperimentCount(arguments[1], 1, 10);
    if (!graph) return ExperimentUsageError("graph '" + arguments[1] + "' is not a number from 1 to 10");
    // The graph number 1..10 becomes index 0..9. For example, "3" runs only index 2.
    first = last = *graph - 1;
  }
  KeepFileWhenStopped keep{run, "zzz.txt", file};
  for (int g = first; g <= last; ++g) {
    run.Progress("graph " + std::to_string(g + 1) + " of 10");
    const TGraphSpineCounts before = counts;
    WriteGraphSpines(g, &file, counts);
    run.Report(CountsLine("Graph", g + 1, before, counts));
  }
  keep.Write();
  return ExperimentDone();
}

}  // namespace

TExperimentDriver SmallGraphSpinesExperiment() {
  return {"small-graph-spines", "four [GRAPH] | two",
          "distinct spines of the 6^8 gluings over 4-vertex 4-valent graphs, or of the 576 over 2-vertex ones",
          false, RunSmallGraphSpines};
}

// The experiment "four-valent-graphs N": every connected 4-valent multigraph
// on N vertices (loops and multiple edges allowed), one per isomorphism
// class, grouped by number of loops, written to a graph file with a
// checkpoint beside it; "--resume FILE" continues a run from its checkpoint.
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "research/experiment.h"
#include "research/experiment_support.h"
#include "series/graph_enumeration_run.h"

namespace {

// Parses the arguments, runs or resumes the enumeration with hooks that stream progress and
// per-loop counts to the run, then reports the files, totals and elapsed seconds; usage errors and
// refused checkpoints return before any enumeration starts.
TExperimentResult RunFourValentGraphs(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  std::optional<int> vertices;
  std::optional<std::filesystem::path> resume;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // The flag may come before or after the count, and it takes the next argument as the
    // checkpoint path.
    if (word == "--resume") {
      if (i + 1 >= arguments.size()) return ExperimentUsageError("--resume needs a checkpoint file");
      resume = arguments[++i];
    } else if (!vertices) {
      vertices = ParseExperimentCount(word, 1, kMaxFourValentGraphVertices);
      if (!vertices) {
        return ExperimentUsageError("'" + word + "' is not a number of vertices in 1.." +
                                    std::to_string(kMaxFourValentGraphVertices));
      }
    } else {
      return ExperimentUsageError("unexpected argument '" + word + "'");
    }
  }
  if (!vertices) return ExperimentUsageError("four-valent-graphs needs the number of vertices N");

  TGraphEnumerationSettings settings;
  settings.vertices = *vertices;
  TGraphEnumerationHooks hooks;
  // Both hooks capture run by reference, so they are valid only while this function runs; progress
  // is posted at each multiple of 256 graphs.
  hooks.graphDone = [&](const TGraphEnumerationState& state) {
    if (state.graphCount % 256 == 0) run.Progress("Graphs: " + std::to_string(state.graphCount));
  };
  hooks.loopsDone = [&](const TGraphEnumerationState& state, int loops) {
    run.Report(std::to_string(loops) + " loops: " +
               std::to_string(state.graphsByLoops[static_cast<std::size_t>(loops)]) + " graphs\n");
  };
  auto start = std::chrono::steady_clock::now();
  TGraphEnumerationOutcome outcome;
  if (resume) {
    std::string error;
    std::optional<TGraphEnumerationState> saved = LoadGraphEnumerationState(*resume, &error);
    if (!saved) return ExperimentRefused(error);
    // A checkpoint of another vertex count is refused instead of being continued with these
    // settings.
    if (saved->vertices != *vertices) {
      return ExperimentRefused("the checkpoint " + resume->string() + " is of " + std::to_string(saved->vertices) +
                               " vertices, not " + std::to_string(*vertices));
    }
    // Loop counts finished before the checkpoint are reported from it.
    for (int loops = saved->firstLoop; loops < saved->loopCount && loops <= saved->lastLoop; ++loops) {
      hooks.loopsDone(*saved, loops);
    }
    // Resuming works from the checkpoint's own files, so the run's output folder is used only by a
    // fresh run.
    outcome = ResumeGraphEnumeration(*resume, settings, hooks);
  } else {
    outcome = RunGraphEnumeration(run.OutputFolder(), settings, hooks);
  }
  // The elapsed time covers only this process's run, not any time spent before the checkpoint was
  // written.
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  const TGraphEnumerationState& state = outcome.state;
  run.Report("Graph file: " + outcome.files.graphFile.string() + "\n");
  run.Report("Checkpoint: " + outcome.files.checkpoint.string() + "\n");
  run.Report("Graph complexity: " + std::to_string(state.vertices) + "\n");
  run.Report("Builded graphs: " + std::to_string(state.graphCount) + "\n");
  run.Report("Total time: " + std::to_string(seconds.count()) + "\n");
  // The last line repeats the total in the "N vertices: M graphs" form of the per-loop lines.
  run.Report(std::to_string(state.vertices) + " vertices: " + std::to_string(state.graphCount) + " graphs\n");
  return ExperimentDone();
}

}  // namespace

TExperimentDriver FourValentGraphsExperiment() {
  return {"four-valent-graphs", "N [--resume FILE]",
          "connected 4-valent multigraphs on N vertices by loops, with a checkpoint", false,
          RunFourValentGraphs};
}

// The driver loop of a long enumeration of 4-valent graphs: one loop count
// after another, every graph appended to the graph file, the checkpoint saved
// at most every interval (and always at the end and on a stop).
//
// The state saved is always a consistent cut: the last graph written and the
// graph file's length just after it. Graphs written after a save are cut off
// on resume and found again, so a killed run neither loses nor repeats one.
#include "series/graph_enumeration_run.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "foundation/stop_poll.h"
#include "series/four_valent_graph_signs.h"

namespace fs = std::filesystem;

namespace {

// Uses the steady clock, so a change of the wall clock cannot make a checkpoint early or late;
// only differences between these values are used, by TCheckpointInterval.
std::uint64_t NowMilliseconds() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The name in the folder, or with "-2", "-3", ... before its extension when
// that is taken.
fs::path FreeName(const fs::path& folder, const std::string& stem, const std::string& extension) {
  std::error_code code;
  // Tries the plain name first, then "-2", "-3", ... up to the first one that does not exist: with
  // "Complexity6.graph" taken, the result is "Complexity6-2.graph".
  for (int suffix = 1;; ++suffix) {
    fs::path candidate = folder / (stem + (suffix == 1 ? "" : "-" + std::to_string(suffix)) + extension);
    if (!fs::exists(candidate, code)) return candidate;
  }
}

// Shared by fresh and resumed runs, which differ only in the state passed in and the open mode
// (truncate or append). The checkpoint lambda flushes before reading the file size, so the
// recorded length covers every graph already counted in the state.
TGraphEnumerationOutcome Continue(TGraphEnumerationState state, TGraphEnumerationFiles files,
                                  std::ios::openmode mode, const TGraphEnumerationSettings& settings,
                                  const TGraphEnumerationHooks& hooks) {
  std::ofstream graphs(files.graphFile, std::ios::binary | mode);
  if (!graphs) throw std::runtime_error("cannot open the graph file " + files.graphFile.string());
  TCheckpointInterval interval(settings.checkpointMilliseconds);
  auto checkpoint = [&](bool force) {
    std::uint64_t now = NowMilliseconds();
    if (!interval.Due(now, force)) return;
    graphs.flush();
    std::error_code code;
    std::uintmax_t length = fs::file_size(files.graphFile, code);
    if (!graphs || code) throw std::runtime_error("cannot write the graph file " + files.graphFile.string());
    state.graphFileLength = length;
    std::string error;
    if (!SaveGraphEnumerationState(files.checkpoint, state, &error)) throw std::runtime_error(error);
    interval.Saved(now);
  };

  TGraphEnumerationOutcome outcome;
  TStopPoll signPoll(256);
  try {
    // A new TCheckpointInterval has never saved, so this first call always writes a checkpoint
    // before any graph is searched.
    checkpoint(false);
    for (; state.loopCount <= state.lastLoop; ++state.loopCount) {
      TFourValentGraphEnumerator enumerator(state.vertices, state.loopCount);
      // Only the first loop count of a resumed run has a current graph, because it is reset after
      // each finished loop count; every later loop count starts afresh.
      if (state.current && !enumerator.ResumeAfter(*state.current)) {
        throw std::runtime_error("the checkpoint's current graph cannot be continued");
      }
      for (;;) {
        // Checked before Next, so with lastGraph 10 and graphCount 10 no eleventh graph is made.
        // The break keeps loopCount and current as they are, so the checkpoint continues after the
        // last graph.
        if (settings.lastGraph > 0 && state.graphCount >= settings.lastGraph) {
          outcome.limitReached = true;
          break;
        }
        ThrowIfStopRequested();
        if (!enumerator.Next()) break;
        // Write first, then count: a save between the two cannot happen, and
        // a failed write leaves the state at the graph before.
        const TFourValentGraph& graph = enumerator.Current();
        TFourValentSignTable signs = FourValentSignTable(graph, enumerator.CurrentAutomorphisms(), &signPoll);
        // Graph numbers are 1-based: the first graph is written with number 1.
        graphs << WriteEnumeratedGraph(graph, state.graphCount + 1) << SignRowsText(signs, graph.vertices);
        if (!graphs) throw std::runtime_error("cannot write the graph file " + files.graphFile.string());
        ++state.graphCount;
        // loopCount never exceeds lastLoop, which is at most 2n, so the index stays within the 2n
        // + 1 entries.
        ++state.graphsByLoops[static_cast<std::size_t>(state.loopCount)];
        state.current = enumerator.Current();
        if (hooks.graphDone) hooks.graphDone(state);
        // Runs after the state is updated, so a save records this graph as current together with
        // the file length just after it.
        checkpoint(false);
      }
      // Leaving here skips the ++loopCount and the reset, so the saved state continues inside this
      // loop count.
      if (outcome.limitReached) break;
      if (hooks.loopsDone) hooks.loopsDone(state, state.loopCount);
      state.current.reset();
    }
    // After a full run loopCount is lastLoop + 1 and there is no current graph, which the parser
    // accepts as a finished run.
    checkpoint(true);
  } catch (const TComputationStopped&) {
    // The forced save records the last graph whose write and count both finished, then the stop
    // propagates to the caller.
    checkpoint(true);
    throw;
  }
  outcome.state = std::move(state);
  outcome.files = std::move(files);
  return outcome;
}

}  // namespace

// One vertex gives 2 (two loops on it); n vertices give n, for example 5 for five vertices.
int MostLoopsOfFourValentGraph(int vertices) { return vertices == 1 ? 2 : vertices; }

TGraphEnumerationOutcome RunGraphEnumeration(const fs::path& folder, const TGraphEnumerationSettings& settings,
                                             const TGraphEnumerationHooks& hooks) {
  int n = settings.vertices;
  if (n < 1 || n > kMaxFourValentGraphVertices) {
    throw std::invalid_argument("the number of vertices " + std::to_string(n) + " is not in 1.." +
                                std::to_string(kMaxFourValentGraphVertices));
  }
  int lastLoop = settings.lastLoop.value_or(MostLoopsOfFourValentGraph(n));
  if (settings.firstLoop < 0 || lastLoop < settings.firstLoop || lastLoop > 2 * n) {
    throw std::invalid_argument("the loop counts " + std::to_string(settings.firstLoop) + ".." +
                                std::to_string(lastLoop) + " are not a range within 0.." + std::to_string(2 * n));
  }
  TGraphEnumerationState state;
  state.vertices = n;
  state.firstLoop = settings.firstLoop;
  state.lastLoop = lastLoop;
  state.loopCount = settings.firstLoop;
  state.graphsByLoops.assign(static_cast<std::size_t>(2 * n + 1), 0);
  TGraphEnumerationFiles files;
  files.graphFile = FreeName(folder, "Complexity" + std::to_string(n), ".graph");
  files.checkpoint = FreeName(folder, "EnumerationOfGraphs", ".bin");
  // Only the name is stored, because resuming looks for the graph file beside the checkpoint.
  state.graphFileName = files.graphFile.filename().string();
  return Continue(std::move(state), std::move(files), std::ios::trunc, settings, hooks);
}

TGraphEnumerationOutcome ResumeGraphEnumeration(const fs::path& checkpoint,
                                                const TGraphEnumerationSettings& settings,
                                                const TGraphEnumerationHooks& hooks) {
  std::string error;
  std::optional<TGraphEnumerationState> state = LoadGraphEnumerationState(checkpoint, &error);
  if (!state) throw std::runtime_error(error);
  TGraphEnumerationFiles files;
  files.checkpoint = checkpoint;
  files.graphFile = checkpoint.parent_path() / state->graphFileName;
  std::error_code code;
  std::uintmax_t length = fs::file_size(files.graphFile, code);
  if (code) throw std::runtime_error("the graph file " + files.graphFile.string() + " of the checkpoint is missing");
  // A file shorter than recorded has lost graphs the counts include, so it is refused before
  // anything is changed.
  if (length < state->graphFileLength) {
    throw std::runtime_error("the graph file " + files.graphFile.string() + " is shorter (" +
                             std::to_string(length) + " bytes) than the checkpoint recorded (" +
                             std::to_string(state->graphFileLength) + ")");
  }
  // Cuts off graphs written after the last save, for example from 1300 bytes back to a recorded
  // 1000. The enumerator resumes after the saved current graph, so those graphs are found again.
  fs::resize_file(files.graphFile, state->graphFileLength, code);
  if (code) throw std::runtime_error("cannot cut back the graph file " + files.graphFile.string());
  return Continue(std::move(*state), std::move(files), std::ios::app, settings, hooks);
}

// A run of the enumeration of 4-valent graphs that writes every graph to a
// graph file and keeps a checkpoint, so that a run of days survives being
// stopped or killed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "series/graph_enumeration_checkpoint.h"

struct TGraphEnumerationSettings {
  int vertices = 0;
  // Loop counts enumerated, in order; the last defaults to the most loops a
  // connected 4-valent graph on that many vertices has (2 for one vertex,
  // else one per vertex).
  int firstLoop = 0;
  std::optional<int> lastLoop;
  // Stop after this many graphs in all (0: no limit); the checkpoint then
  // continues after the last one.
  std::uint64_t lastGraph = 0;
  std::uint64_t checkpointMilliseconds = TCheckpointInterval::kDefaultMilliseconds;
};

struct TGraphEnumerationFiles {
  std::filesystem::path graphFile;
  std::filesystem::path checkpoint;
};

// What a run hands back: the final state, and its files.
struct TGraphEnumerationOutcome {
  TGraphEnumerationState state;
  TGraphEnumerationFiles files;
  bool limitReached = false;
};

// The most loops a connected 4-valent graph on n vertices has.
int MostLoopsOfFourValentGraph(int vertices);

// A fresh run into the folder: the graph file "ComplexityN.graph" and the
// checkpoint "EnumerationOfGraphs.bin" (with its ".log"), each taking "-2",
// "-3", ... when the name is taken. Calls `graphDone` after each graph (for
// progress) and `loopsDone` after each finished loop count.
// Throws std::invalid_argument on bad settings, std::runtime_error when a
// file cannot be written, TComputationStopped when stopped (after a forced
// checkpoint, so nothing found is lost).
struct TGraphEnumerationHooks {
  std::function<void(const TGraphEnumerationState&)> graphDone;
  std::function<void(const TGraphEnumerationState&, int loops)> loopsDone;
};
TGraphEnumerationOutcome RunGraphEnumeration(const std::filesystem::path& folder,
                                             const TGraphEnumerationSettings& settings,
                                             const TGraphEnumerationHooks& hooks = {});

// Continues the run whose checkpoint is the file: the graph file beside it is
// cut back to the length the checkpoint recorded (graphs written after the
// save would otherwise repeat) and appended to; the checkpoint is saved over
// the same file. Throws std::runtime_error, naming the file, when the
// checkpoint is refused or the graph file is missing or shorter than
// recorded (nothing is changed then); otherwise as RunGraphEnumeration. The
// settings' loop range and vertices come from the checkpoint; lastGraph and
// the interval from `settings`.
TGraphEnumerationOutcome ResumeGraphEnumeration(const std::filesystem::path& checkpoint,
                                                const TGraphEnumerationSettings& settings,
                                                const TGraphEnumerationHooks& hooks = {});

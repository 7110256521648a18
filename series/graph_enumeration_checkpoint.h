// The checkpoint of a long enumeration of 4-valent graphs: what a stopped or
// killed run needs to continue exactly where it was.
//
// The state file has the enumeration's fixed layout of 18,151 bytes of
// 32-bit little-endian words (graph_enumeration_checkpoint.cpp); a file of
// another size, or whose words are out of range or disagree, is refused
// with the reason rather than half read. It is written beside its place and
// renamed over it, so that a crash during a save leaves the previous
// checkpoint whole. Beside it a log file holds the graph count as one line,
// for a person to read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "series/four_valent_graphs.h"

struct TGraphEnumerationState {
  int vertices = 0;
  int firstLoop = 0;
  int lastLoop = 0;
  // The loop count being enumerated; with a current graph, the run continues
  // after it, else it starts this loop count afresh.
  int loopCount = 0;
  std::uint64_t graphCount = 0;
  // Graphs found per loop count, 0 .. 2 * vertices.
  std::vector<std::uint64_t> graphsByLoops;
  std::optional<TFourValentGraph> current;
  // The graph file (a plain name, beside the state file) and its length when
  // the state was saved: graphs written after the save are cut off on resume.
  std::string graphFileName;
  std::uint64_t graphFileLength = 0;

  bool operator==(const TGraphEnumerationState&) const = default;
};

// Why the state does not fit the layout (more than 14 vertices, a count
// beyond a 32-bit word, a graph file name over 255 bytes), or nothing.
std::optional<std::string> GraphEnumerationStateUnfit(const TGraphEnumerationState& state);
// The bytes of the state file, for a state that fits the layout.
std::string SerializeGraphEnumerationState(const TGraphEnumerationState& state);
// The state of those bytes; nullopt with *error saying why when they are not
// a whole, consistent state file.
std::optional<TGraphEnumerationState> ParseGraphEnumerationState(std::string_view bytes,
                                                                 std::string* error);

// Writes the state file and, beside it, the log (the path with the extension
// ".log": the graph count and CR LF), each through a side file renamed over
// the old one. False with *error set when either cannot be written; the old
// files then stay as they were.
bool SaveGraphEnumerationState(const std::filesystem::path& path, const TGraphEnumerationState& state,
                               std::string* error);
// Reads a state file; nullopt with *error set (naming the file) when it is
// missing, unreadable or refused by ParseGraphEnumerationState.
std::optional<TGraphEnumerationState> LoadGraphEnumerationState(const std::filesystem::path& path,
                                                                std::string* error);

// The rule for saving at most every 900 seconds: the first save of a run and
// every forced save happen; any other only when more than the interval has
// passed since the last save.
class TCheckpointInterval {
 public:
  static constexpr std::uint64_t kDefaultMilliseconds = 900000;
  explicit TCheckpointInterval(std::uint64_t milliseconds = kDefaultMilliseconds)
      : milliseconds_(milliseconds) {}

  bool Due(std::uint64_t nowMilliseconds, bool force) const {
    return force || !saved_ || nowMilliseconds - lastSave_ > milliseconds_;
  }
  void Saved(std::uint64_t nowMilliseconds) {
    saved_ = true;
    lastSave_ = nowMilliseconds;
  }

 private:
  std::uint64_t milliseconds_;
  bool saved_ = false;
  std::uint64_t lastSave_ = 0;
};

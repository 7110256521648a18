// The state file of the enumeration of 4-valent graphs: 18,151 bytes in the
// fixed layout of the enumeration's checkpoint, 32-bit little-endian words
// at fixed offsets and no header. The generator's own tables have no
// counterpart here (the enumerator resumes from its current graph), so their
// blocks carry this implementation's equivalents:
//      0  n                      4  current loop count
//      8  restart word: -1 when the loop count starts afresh, 0 when the run
//         continues after the current graph
//     12  single-copy flag (0)  16  graph count
//     20  35 code triples of the current graph, bytes (i, j, m, 0)
//    160  level tables: the first row holds the graph file's name
//   8860  further tables: the first holds the current graph's n x n
//         multiplicity bytes
//  13360  29 words: graphs found per loop count 0 .. 2n
//  13476  29 words: n, first loop, last loop, the graph file's length (two
//         words, low first), the length of its name; the rest 0
//  13592  29 x 15 byte flags (1 for entries 0..n)
//  14551  3,364 bytes of working state that resuming does not need: written
//         as zeros, never read
//  18031  flag: restart values set from outside (0)
//  The other blocks are written as zeros.
// A file of another size, or whose words are out of their ranges or
// disagree with each other (counts that do not add up, a current graph that
// is no graph of the enumeration, triples that are not its triples), is
// refused with the reason.
#include "series/graph_enumeration_checkpoint.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <numeric>
#include <system_error>

#include "foundation/input_file.h"

namespace {

constexpr std::size_t kStateFileSize = 18151;
constexpr std::size_t kLoopWord = 4;
constexpr std::size_t kRestartWord = 8;
constexpr std::size_t kSingleCopyWord = 12;
constexpr std::size_t kGraphCountWord = 16;
constexpr std::size_t kTripleBlock = 20;
constexpr std::size_t kTripleRecords = 35;
constexpr std::size_t kLevelTables = 160;
constexpr std::size_t kTableRow = 300;
constexpr std::size_t kFurtherTables = 8860;
constexpr std::size_t kCountsBlock = 13360;
constexpr std::size_t kRunBlock = 13476;
constexpr std::size_t kBlockWords = 29;
constexpr std::size_t kLevelFlags = 13592;
constexpr std::size_t kFlagsPerLevel = 15;
constexpr std::size_t kOutsideFlagWord = 18031;
constexpr std::uint32_t kMaxNameLength = 255;

void PutWord(std::string& out, std::size_t at, std::uint32_t value) {
  for (std::size_t b = 0; b < 4; ++b) out[at + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
}
std::uint32_t CheckpointWordAt(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t b = 0; b < 4; ++b) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
  return value;
}

// The code triples of a graph as the layout keeps them.
std::string TripleBytes(const TFourValentGraph& graph) {
  std::string bytes(kTripleRecords * 4, '\0');
  const std::vector<TGraphCodeTriple> triples = GraphCodeTriples(graph);
  for (std::size_t t = 0; t < triples.size() && t < kTripleRecords; ++t) {
    bytes[4 * t] = static_cast<char>(triples[t].first);
    bytes[4 * t + 1] = static_cast<char>(triples[t].second);
    bytes[4 * t + 2] = static_cast<char>(triples[t].multiplicity);
  }
  return bytes;
}

bool WriteBeside(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  std::filesystem::path side = path;
  side += ".new";
  {
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(side, ignored);
      if (error) *error = "cannot write the checkpoint file " + side.string();
      return false;
    }
  }
  std::error_code renameError;
  std::filesystem::rename(side, path, renameError);
  if (renameError) {
    std::error_code ignored;
    std::filesystem::remove(side, ignored);
    if (error) *error = "cannot replace " + path.string() + ": " + renameError.message();
    return false;
  }
  return true;
}

std::nullopt_t Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> GraphEnumerationStateUnfit(const TGraphEnumerationState& state) {
  constexpr std::uint64_t kWordMax = std::numeric_limits<std::uint32_t>::max();
  if (state.vertices < 1 || state.vertices > kMaxFourValentGraphVertices)
    return "the number of vertices " + std::to_string(state.vertices) + " is out of range";
  if (state.graphCount > kWordMax) return "the graph count " + std::to_string(state.graphCount) + " exceeds a 32-bit word";
  for (std::uint64_t count : state.graphsByLoops)
    if (count > kWordMax) return "a graph count per loop count exceeds a 32-bit word";
  if (state.graphsByLoops.size() > kBlockWords) return "there are more than 29 loop counts";
  if (state.graphFileName.size() > kMaxNameLength) return "the graph file name is longer than 255 bytes";
  return std::nullopt;
}

std::string SerializeGraphEnumerationState(const TGraphEnumerationState& state) {
  std::string out(kStateFileSize, '\0');
  const std::uint32_t n = static_cast<std::uint32_t>(state.vertices);
  PutWord(out, 0, n);
  PutWord(out, kLoopWord, static_cast<std::uint32_t>(state.loopCount));
  PutWord(out, kRestartWord, state.current ? 0U : 0xFFFFFFFFU);
  PutWord(out, kSingleCopyWord, 0);
  PutWord(out, kGraphCountWord, static_cast<std::uint32_t>(state.graphCount));
  // A matrix of another size than the state's is written as zeros, which
  // the reader then refuses.
  const std::size_t cells = static_cast<std::size_t>(n) * n;
  if (state.current && state.current->multiplicity.size() == cells && cells <= kTableRow) {
    out.replace(kTripleBlock, kTripleRecords * 4, TripleBytes(*state.current));
    for (std::size_t cell = 0; cell < cells; ++cell)
      out[kFurtherTables + cell] = static_cast<char>(state.current->multiplicity[cell]);
  }
  out.replace(kLevelTables, std::min<std::size_t>(state.graphFileName.size(), kMaxNameLength),
              state.graphFileName.substr(0, kMaxNameLength));
  for (std::size_t k = 0; k < state.graphsByLoops.size() && k < kBlockWords; ++k)
    PutWord(out, kCountsBlock + 4 * k, static_cast<std::uint32_t>(state.graphsByLoops[k]));
  PutWord(out, kRunBlock, n);
  PutWord(out, kRunBlock + 4, static_cast<std::uint32_t>(state.firstLoop));
  PutWord(out, kRunBlock + 8, static_cast<std::uint32_t>(state.lastLoop));
  PutWord(out, kRunBlock + 12, static_cast<std::uint32_t>(state.graphFileLength & 0xFFFFFFFFU));
  PutWord(out, kRunBlock + 16, static_cast<std::uint32_t>(state.graphFileLength >> 32));
  PutWord(out, kRunBlock + 20, static_cast<std::uint32_t>(std::min<std::size_t>(state.graphFileName.size(), kMaxNameLength)));
  for (std::size_t level = 0; level < kBlockWords; ++level)
    for (std::size_t e = 0; e <= n && e < kFlagsPerLevel; ++e) out[kLevelFlags + level * kFlagsPerLevel + e] = 1;
  return out;
}

std::optional<TGraphEnumerationState> ParseGraphEnumerationState(std::string_view bytes,
                                                                 std::string* error) {
  if (bytes.size() != kStateFileSize) {
    return Refuse(error, "the checkpoint is " + std::to_string(bytes.size()) + " bytes long, not the " +
                             std::to_string(kStateFileSize) + " of its layout (cut short, or no checkpoint)");
  }
  TGraphEnumerationState state;
  const std::uint32_t vertices = CheckpointWordAt(bytes, 0);
  if (vertices < 1 || vertices > kMaxFourValentGraphVertices)
    return Refuse(error, "the checkpoint's number of vertices " + std::to_string(vertices) + " is out of range 1..14");
  state.vertices = static_cast<int>(vertices);
  if (CheckpointWordAt(bytes, kRunBlock) != vertices)
    return Refuse(error, "the checkpoint's two numbers of vertices differ");
  const std::uint32_t firstLoop = CheckpointWordAt(bytes, kRunBlock + 4);
  const std::uint32_t lastLoop = CheckpointWordAt(bytes, kRunBlock + 8);
  const std::uint32_t loopCount = CheckpointWordAt(bytes, kLoopWord);
  if (firstLoop > lastLoop || lastLoop > 2 * vertices || loopCount < firstLoop || loopCount > lastLoop + 1)
    return Refuse(error, "the checkpoint's loop counts are inconsistent");
  state.firstLoop = static_cast<int>(firstLoop);
  state.lastLoop = static_cast<int>(lastLoop);
  state.loopCount = static_cast<int>(loopCount);
  const std::uint32_t restart = CheckpointWordAt(bytes, kRestartWord);
  if (restart != 0 && restart != 0xFFFFFFFFU)
    return Refuse(error, "the checkpoint's restart word is " + std::to_string(restart) + ", neither -1 nor 0");
  for (const std::size_t flag : {kSingleCopyWord, kOutsideFlagWord})
    if (const std::uint32_t value = CheckpointWordAt(bytes, flag); value > 1)
      return Refuse(error, "the checkpoint's flag at byte " + std::to_string(flag) + " is " + std::to_string(value));
  for (std::size_t at = kLevelFlags; at < kLevelFlags + kBlockWords * kFlagsPerLevel; ++at)
    if (static_cast<unsigned char>(bytes[at]) > 1)
      return Refuse(error, "the checkpoint's level flag at byte " + std::to_string(at) + " is neither 0 nor 1");
  state.graphCount = CheckpointWordAt(bytes, kGraphCountWord);
  state.graphsByLoops.assign(2 * vertices + 1, 0);
  std::uint64_t sum = 0;
  for (std::size_t k = 0; k < kBlockWords; ++k) {
    const std::uint32_t count = CheckpointWordAt(bytes, kCountsBlock + 4 * k);
    if (k < state.graphsByLoops.size())
      state.graphsByLoops[k] = count;
    else if (count != 0)
      return Refuse(error, "the checkpoint counts graphs with " + std::to_string(k) + " loops, more than 2n");
    sum += count;
  }
  if (sum != state.graphCount) return Refuse(error, "the checkpoint's graph counts do not add up");
  state.graphFileLength = CheckpointWordAt(bytes, kRunBlock + 12) | (static_cast<std::uint64_t>(CheckpointWordAt(bytes, kRunBlock + 16)) << 32);
  const std::uint32_t nameLength = CheckpointWordAt(bytes, kRunBlock + 20);
  if (nameLength > kMaxNameLength)
    return Refuse(error, "the checkpoint's graph file name is " + std::to_string(nameLength) + " bytes long");
  state.graphFileName = std::string(bytes.substr(kLevelTables, nameLength));
  if (state.graphFileName.empty() || state.graphFileName.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
      state.graphFileName == "." || state.graphFileName == "..") {
    return Refuse(error, "the checkpoint's graph file name \"" + state.graphFileName + "\" is not a plain name");
  }
  if (restart == 0) {
    const std::string_view matrix = bytes.substr(kFurtherTables, static_cast<std::size_t>(vertices) * vertices);
    TFourValentGraph graph{state.vertices, std::vector<std::uint8_t>(matrix.begin(), matrix.end())};
    for (std::uint8_t m : graph.multiplicity)
      if (m > 4) return Refuse(error, "the checkpoint's current graph is not a graph of this enumeration");
    if (graph.Loops() != state.loopCount || !IsCanonicalFourValentGraph(graph))
      return Refuse(error, "the checkpoint's current graph is not a graph of this enumeration");
    if (bytes.substr(kTripleBlock, kTripleRecords * 4) != TripleBytes(graph))
      return Refuse(error, "the checkpoint's code triples are not those of its current graph");
    state.current = std::move(graph);
  }
  return state;
}

bool SaveGraphEnumerationState(const std::filesystem::path& path, const TGraphEnumerationState& state,
                               std::string* error) {
  if (std::optional<std::string> unfit = GraphEnumerationStateUnfit(state)) {
    if (error) *error = "cannot save the checkpoint " + path.string() + ": " + *unfit;
    return false;
  }
  if (!WriteBeside(path, SerializeGraphEnumerationState(state), error)) return false;
  std::filesystem::path log = path;
  log.replace_extension(".log");
  return WriteBeside(log, std::to_string(state.graphCount) + "\r\n", error);
}

std::optional<TGraphEnumerationState> LoadGraphEnumerationState(const std::filesystem::path& path,
                                                                std::string* error) {
  // Only a regular file: a device would be read without end, a FIFO would
  // block the run before it starts.
  std::string bytes;
  if (const std::string reason = ReadInputFile(path.string(), bytes); !reason.empty()) {
    Refuse(error, "cannot read the checkpoint " + path.string() + ": " + reason);
    return std::nullopt;
  }
  std::string why;
  std::optional<TGraphEnumerationState> state = ParseGraphEnumerationState(bytes, &why);
  if (!state) Refuse(error, path.string() + ": " + why);
  return state;
}

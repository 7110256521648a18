// The state file of the enumeration of 4-valent graphs.
//
// Layout (all integers little-endian):
//   "SVGE" | u32 version | u32 vertices n | u32 first loop | u32 last loop |
//   u32 loop count | u64 graph count | (2n+1) x u64 graphs per loop count |
//   u32 has current graph | n*n bytes current multiplicity matrix (zeros
//   when none) | u32 length of the graph file name | its bytes |
//   u64 graph file length | u32 FNV-1a checksum of all bytes before it.
// Every field is written and read by its own serialiser; a reader checks each
// length against what is left before it reads, and the whole against the
// checksum and the rules of the enumeration (counts add up, the current graph
// is a canonical graph with the stated loops).
#include "series/graph_enumeration_checkpoint.h"

#include <fstream>
#include <iterator>
#include <numeric>
#include <system_error>

#include "foundation/input_file.h"

namespace {

constexpr std::string_view kMagic = "SVGE";
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxNameLength = 255;

void PutWord(std::string& out, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}
void PutLong(std::string& out, std::uint64_t value) {
  for (int b = 0; b < 8; ++b) out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

std::uint32_t Checksum(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Reads fields off the front of the bytes; every read checks the length left.
class TFieldReader {
 public:
  explicit TFieldReader(std::string_view bytes) : bytes_(bytes) {}
  bool Word(std::uint32_t& value) {
    std::uint64_t wide = 0;
    if (!Bytes(4, wide)) return false;
    value = static_cast<std::uint32_t>(wide);
    return true;
  }
  bool Long(std::uint64_t& value) { return Bytes(8, value); }
  bool Raw(std::size_t count, std::string_view& value) {
    if (bytes_.size() - offset_ < count) return false;
    value = bytes_.substr(offset_, count);
    offset_ += count;
    return true;
  }
  std::size_t Offset() const { return offset_; }
  bool AtEnd() const { return offset_ == bytes_.size(); }

 private:
  bool Bytes(std::size_t count, std::uint64_t& value) {
    if (bytes_.size() - offset_ < count) return false;
    value = 0;
    for (std::size_t b = 0; b < count; ++b) {
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[offset_ + b])) << (8 * b);
    }
    offset_ += count;
    return true;
  }
  std::string_view bytes_;
  std::size_t offset_ = 0;
};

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

bool Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::string SerializeGraphEnumerationState(const TGraphEnumerationState& state) {
  std::string out(kMagic);
  PutWord(out, kVersion);
  PutWord(out, static_cast<std::uint32_t>(state.vertices));
  PutWord(out, static_cast<std::uint32_t>(state.firstLoop));
  PutWord(out, static_cast<std::uint32_t>(state.lastLoop));
  PutWord(out, static_cast<std::uint32_t>(state.loopCount));
  PutLong(out, state.graphCount);
  for (int k = 0; k <= 2 * state.vertices; ++k) {
    std::size_t index = static_cast<std::size_t>(k);
    PutLong(out, index < state.graphsByLoops.size() ? state.graphsByLoops[index] : 0);
  }
  PutWord(out, state.current ? 1 : 0);
  // A matrix of another size than the state's is written as zeros, which
  // the reader then refuses.
  const std::size_t cells = static_cast<std::size_t>(state.vertices) * static_cast<std::size_t>(state.vertices);
  const bool whole = state.current && state.current->multiplicity.size() == cells;
  for (std::size_t cell = 0; cell < cells; ++cell) {
    out.push_back(static_cast<char>(whole ? state.current->multiplicity[cell] : 0));
  }
  PutWord(out, static_cast<std::uint32_t>(state.graphFileName.size()));
  out += state.graphFileName;
  PutLong(out, state.graphFileLength);
  PutWord(out, Checksum(out));
  return out;
}

std::optional<TGraphEnumerationState> ParseGraphEnumerationState(std::string_view bytes,
                                                                 std::string* error) {
  TFieldReader reader(bytes);
  auto cut = [&]() {
    Refuse(error, "the checkpoint is cut short at byte " + std::to_string(reader.Offset()));
    return std::nullopt;
  };
  std::string_view magic;
  if (!reader.Raw(4, magic) || magic != kMagic) {
    Refuse(error, "not a checkpoint of the graph enumeration (no \"SVGE\" at its start)");
    return std::nullopt;
  }
  std::uint32_t version = 0;
  if (!reader.Word(version)) return cut();
  if (version != kVersion) {
    Refuse(error, "checkpoint version " + std::to_string(version) + " is not " + std::to_string(kVersion));
    return std::nullopt;
  }
  TGraphEnumerationState state;
  std::uint32_t vertices = 0, firstLoop = 0, lastLoop = 0, loopCount = 0;
  if (!reader.Word(vertices) || !reader.Word(firstLoop) || !reader.Word(lastLoop) || !reader.Word(loopCount)) {
    return cut();
  }
  if (vertices < 1 || vertices > kMaxFourValentGraphVertices) {
    Refuse(error, "the checkpoint's number of vertices " + std::to_string(vertices) + " is out of range");
    return std::nullopt;
  }
  state.vertices = static_cast<int>(vertices);
  if (firstLoop > lastLoop || lastLoop > 2 * vertices || loopCount < firstLoop || loopCount > lastLoop + 1) {
    Refuse(error, "the checkpoint's loop counts are inconsistent");
    return std::nullopt;
  }
  state.firstLoop = static_cast<int>(firstLoop);
  state.lastLoop = static_cast<int>(lastLoop);
  state.loopCount = static_cast<int>(loopCount);
  if (!reader.Long(state.graphCount)) return cut();
  state.graphsByLoops.assign(2 * vertices + 1, 0);
  for (std::uint64_t& count : state.graphsByLoops) {
    if (!reader.Long(count)) return cut();
  }
  std::uint32_t hasCurrent = 0;
  if (!reader.Word(hasCurrent)) return cut();
  std::string_view matrix;
  if (!reader.Raw(static_cast<std::size_t>(vertices) * vertices, matrix)) return cut();
  std::uint32_t nameLength = 0;
  if (!reader.Word(nameLength)) return cut();
  if (nameLength > kMaxNameLength) {
    Refuse(error, "the checkpoint's graph file name is " + std::to_string(nameLength) + " bytes long");
    return std::nullopt;
  }
  std::string_view name;
  if (!reader.Raw(nameLength, name)) return cut();
  if (!reader.Long(state.graphFileLength)) return cut();
  std::size_t checked = reader.Offset();
  std::uint32_t checksum = 0;
  if (!reader.Word(checksum)) return cut();
  if (!reader.AtEnd()) {
    Refuse(error, "the checkpoint has " + std::to_string(bytes.size() - reader.Offset()) +
                      " bytes after its end");
    return std::nullopt;
  }
  if (checksum != Checksum(bytes.substr(0, checked))) {
    Refuse(error, "the checkpoint's checksum does not match (the file is corrupted)");
    return std::nullopt;
  }
  std::uint64_t sum = std::accumulate(state.graphsByLoops.begin(), state.graphsByLoops.end(), std::uint64_t{0});
  if (sum != state.graphCount) {
    Refuse(error, "the checkpoint's graph counts do not add up");
    return std::nullopt;
  }
  if (hasCurrent > 1) {
    Refuse(error, "the checkpoint's current-graph flag is " + std::to_string(hasCurrent));
    return std::nullopt;
  }
  if (hasCurrent == 1) {
    TFourValentGraph graph{state.vertices, std::vector<std::uint8_t>(matrix.begin(), matrix.end())};
    if (graph.Loops() != state.loopCount || !IsCanonicalFourValentGraph(graph)) {
      Refuse(error, "the checkpoint's current graph is not a graph of this enumeration");
      return std::nullopt;
    }
    state.current = std::move(graph);
  }
  state.graphFileName = std::string(name);
  if (state.graphFileName.find_first_of("/\\") != std::string::npos || state.graphFileName == "." ||
      state.graphFileName == "..") {
    Refuse(error, "the checkpoint's graph file name \"" + state.graphFileName + "\" is not a plain name");
    return std::nullopt;
  }
  return state;
}

bool SaveGraphEnumerationState(const std::filesystem::path& path, const TGraphEnumerationState& state,
                               std::string* error) {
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

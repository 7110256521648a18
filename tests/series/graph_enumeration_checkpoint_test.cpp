// The checkpoint of the enumeration of 4-valent graphs: its file refuses
// anything cut or corrupted, its saves are atomic and spaced, and a run
// stopped, limited or killed continues to the same list as one left alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "series/graph_enumeration_checkpoint.h"
#include "series/graph_enumeration_run.h"

namespace fs = std::filesystem;

namespace {

class GraphCheckpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sorvelin-graph-checkpoint-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The graph file of an uninterrupted run on n vertices.
  std::string FullList(int vertices) {
    fs::path whole = folder_ / "whole";
    fs::create_directories(whole);
    TGraphEnumerationSettings settings;
    settings.vertices = vertices;
    return Read(RunGraphEnumeration(whole, settings).files.graphFile);
  }
  // A run into the test's folder that stops after `count` graphs.
  TGraphEnumerationOutcome FirstGraphs(int vertices, std::uint64_t count) {
    TGraphEnumerationSettings settings;
    settings.vertices = vertices;
    settings.lastGraph = count;
    return RunGraphEnumeration(folder_, settings);
  }
  // Continues that run to its end.
  TGraphEnumerationOutcome ResumeToTheEnd(const TGraphEnumerationOutcome& first) {
    TGraphEnumerationSettings settings;
    settings.vertices = first.state.vertices;
    return ResumeGraphEnumeration(first.files.checkpoint, settings);
  }

  fs::path folder_;
};

TGraphEnumerationState SampleState() {
  TFourValentGraphEnumerator enumerator(5, 2);
  enumerator.Next();
  enumerator.Next();
  TGraphEnumerationState state;
  state.vertices = 5;
  state.firstLoop = 0;
  state.lastLoop = 5;
  state.loopCount = 2;
  state.graphsByLoops = {6, 7, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  state.graphCount = 15;
  state.current = enumerator.Current();
  state.graphFileName = "Complexity5.graph";
  state.graphFileLength = 1234;
  return state;
}

TEST_F(GraphCheckpointTest, RoundTripIsByteIdentical) {
  TGraphEnumerationState state = SampleState();
  std::string bytes = SerializeGraphEnumerationState(state);
  std::string error;
  std::optional<TGraphEnumerationState> back = ParseGraphEnumerationState(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, state);
  EXPECT_EQ(SerializeGraphEnumerationState(*back), bytes);
  // The fixed layout: 18,151 bytes of little-endian words, n first, then the
  // loop count, the restart word (0: go on after the current graph) and,
  // after the single-copy flag, the graph count.
  EXPECT_EQ(bytes.size(), 18151U);
  EXPECT_EQ(bytes.substr(0, 20), std::string("\x05\0\0\0\x02\0\0\0\0\0\0\0\0\0\0\0\x0f\0\0\0", 20));
  state.current.reset();
  bytes = SerializeGraphEnumerationState(state);
  EXPECT_EQ(bytes.substr(8, 4), "\xff\xff\xff\xff") << "a loop count started afresh";
  back = ParseGraphEnumerationState(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, state);
}

// A file of another size, and words out of their ranges, are refused with a
// reason, never read as a state; the working state the layout keeps but
// resuming does not need is not read.
TEST_F(GraphCheckpointTest, FilesOfAnotherSizeOrWithWordsOutOfRangeAreRefused) {
  const std::string bytes = SerializeGraphEnumerationState(SampleState());
  std::string error;
  for (std::size_t length : {std::size_t{0}, std::size_t{20}, bytes.size() - 1}) {
    EXPECT_FALSE(ParseGraphEnumerationState(std::string_view(bytes).substr(0, length), &error)) << length;
    EXPECT_NE(error.find(std::to_string(length) + " bytes long, not the 18151"), std::string::npos) << error;
  }
  EXPECT_FALSE(ParseGraphEnumerationState(bytes + "x", &error));
  EXPECT_NE(error.find("18152 bytes long"), std::string::npos) << error;

  struct TCase {
    std::size_t offset;
    std::uint8_t value;
    const char* reason;
  };
  const TCase cases[] = {
      {0, 15, "number of vertices 15 is out of range"},
      {0, 0, "number of vertices 0 is out of range"},
      {4, 9, "loop counts are inconsistent"},
      {8, 7, "restart word is 7"},
      {12, 2, "flag at byte 12 is 2"},
      {16, 16, "graph counts do not add up"},
      {20, 3, "code triples are not those of its current graph"},
      {8860, 9, "current graph is not a graph of this enumeration"},
      {8861, 3, "current graph is not a graph of this enumeration"},
      {13360 + 4 * 12, 1, "graphs with 12 loops, more than 2n"},
      {13476, 6, "two numbers of vertices differ"},
      {13476 + 8, 11, "loop counts are inconsistent"},
      {13476 + 20, 200, "is not a plain name"},
      {13592, 2, "level flag at byte 13592"},
      {18031, 5, "flag at byte 18031 is 5"},
  };
  for (const TCase& c : cases) {
    std::string spoilt = bytes;
    spoilt[c.offset] = static_cast<char>(c.value);
    error.clear();
    EXPECT_FALSE(ParseGraphEnumerationState(spoilt, &error)) << c.offset;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.offset << ": " << error;
  }
  std::string scratch = bytes;
  scratch[15000] = 'x';
  EXPECT_TRUE(ParseGraphEnumerationState(scratch, &error)) << error;

  // A state the layout cannot hold is not saved, and leaves no file.
  TGraphEnumerationState big = SampleState();
  big.graphsByLoops[0] += 5000000000ULL;
  big.graphCount += 5000000000ULL;
  EXPECT_FALSE(SaveGraphEnumerationState(folder_ / "state.bin", big, &error));
  EXPECT_NE(error.find("exceeds a 32-bit word"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder_ / "state.bin"));
}

// A checksum-correct file whose contents break the enumeration's rules.
TEST_F(GraphCheckpointTest, InconsistentStatesAreRefused) {
  struct TCase {
    const char* what;
    void (*spoil)(TGraphEnumerationState&);
  };
  const TCase cases[] = {
      {"counts", [](TGraphEnumerationState& s) { s.graphCount = 99; }},
      {"current graph", [](TGraphEnumerationState& s) { s.current->multiplicity[1] ^= 1; }},
      {"loops", [](TGraphEnumerationState& s) { s.loopCount = 3; }},
      {"vertices", [](TGraphEnumerationState& s) { s.vertices = 15; }},
      {"name", [](TGraphEnumerationState& s) { s.graphFileName = "../elsewhere"; }},
  };
  for (const TCase& item : cases) {
    TGraphEnumerationState state = SampleState();
    item.spoil(state);
    if (state.vertices == 15) {
      // Written with the matrix of 5 vertices: the lengths no longer agree.
      std::string bytes = SerializeGraphEnumerationState(state);
      EXPECT_FALSE(ParseGraphEnumerationState(bytes, nullptr)) << item.what;
      continue;
    }
    std::string error;
    EXPECT_FALSE(ParseGraphEnumerationState(SerializeGraphEnumerationState(state), &error)) << item.what;
    EXPECT_FALSE(error.empty()) << item.what;
  }
}

TEST(CheckpointInterval, SavesAtMostEveryNineHundredSeconds) {
  TCheckpointInterval interval;
  EXPECT_TRUE(interval.Due(5, false));  // the first save of a run
  interval.Saved(5);
  EXPECT_FALSE(interval.Due(5 + 899999, false));
  EXPECT_TRUE(interval.Due(5 + 899999, true));
  EXPECT_FALSE(interval.Due(5 + 900000, false));
  EXPECT_TRUE(interval.Due(5 + 900001, false));
}

// A failed save reports why and leaves the previous checkpoint whole.
TEST_F(GraphCheckpointTest, FailedSaveKeepsThePreviousFile) {
  fs::path path = folder_ / "EnumerationOfGraphs.bin";
  TGraphEnumerationState state = SampleState();
  std::string error;
  ASSERT_TRUE(SaveGraphEnumerationState(path, state, &error)) << error;
  EXPECT_EQ(Read(folder_ / "EnumerationOfGraphs.log"), "15\r\n");
  std::string before = Read(path);
  fs::create_directory(folder_ / "EnumerationOfGraphs.bin.new");  // the side file cannot be made
  state.graphCount = 16;
  state.graphsByLoops[2] = 3;
  EXPECT_FALSE(SaveGraphEnumerationState(path, state, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(path), before);

  EXPECT_FALSE(LoadGraphEnumerationState(folder_ / "missing.bin", &error));
  EXPECT_NE(error.find("missing.bin"), std::string::npos);
}

// The whole file of two vertices: each graph's code, its sign rows, the
// all-plus row. The fourfold edge has the class of unlike signs besides; the
// double edge between two loops has every sign fixed.
TEST_F(GraphCheckpointTest, GraphFileHoldsCodesAndSignRows) {
  EXPECT_EQ(FullList(2),
            "No 1\r\nCode 1 2 4\r\n 1-1\r\n 1 1\r\n"
            "No 2\r\nCode 1 1 2 1 2 2 2 2 2\r\n 1 1\r\n");
}

TEST_F(GraphCheckpointTest, LimitedRunResumesToTheUninterruptedList) {
  std::string whole = FullList(5);
  TGraphEnumerationOutcome first = FirstGraphs(5, 5);
  EXPECT_TRUE(first.limitReached);
  EXPECT_EQ(first.state.graphCount, 5u);
  std::string saved = Read(first.files.checkpoint);
  std::optional<TGraphEnumerationState> loaded = LoadGraphEnumerationState(first.files.checkpoint, nullptr);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, first.state);
  EXPECT_EQ(SerializeGraphEnumerationState(*loaded), saved);

  TGraphEnumerationOutcome rest = ResumeToTheEnd(first);
  EXPECT_EQ(rest.state.graphCount, 28u);
  EXPECT_EQ(Read(first.files.graphFile), whole);
}

// Graphs written after the last save (a killed run) are cut off and found
// again, not repeated.
TEST_F(GraphCheckpointTest, GraphsAfterTheLastSaveAreNotRepeated) {
  std::string whole = FullList(5);
  TGraphEnumerationOutcome first = FirstGraphs(5, 9);
  {
    std::ofstream graphs(first.files.graphFile, std::ios::binary | std::ios::app);
    graphs << "No 10\r\nCode 1 1 2\r\n";
  }
  ResumeToTheEnd(first);
  EXPECT_EQ(Read(first.files.graphFile), whole);
}

TEST_F(GraphCheckpointTest, StoppedRunSavesAndResumes) {
  std::string whole = FullList(6);
  TGraphEnumerationSettings settings;
  settings.vertices = 6;
  std::atomic<int> stop{0};
  TGraphEnumerationHooks hooks;
  hooks.graphDone = [&](const TGraphEnumerationState& state) {
    if (state.graphCount == 40) stop = 1;
  };
  fs::path checkpoint;
  {
    TStopFlagScope scope(&stop);
    EXPECT_THROW(RunGraphEnumeration(folder_, settings, hooks), TComputationStopped);
  }
  checkpoint = folder_ / "EnumerationOfGraphs.bin";
  std::optional<TGraphEnumerationState> saved = LoadGraphEnumerationState(checkpoint, nullptr);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->graphCount, 40u);  // the stop is seen before the next graph
  TGraphEnumerationOutcome rest = ResumeGraphEnumeration(checkpoint, settings);
  EXPECT_EQ(rest.state.graphCount, 97u);
  EXPECT_EQ(Read(folder_ / "Complexity6.graph"), whole);
}

// A refused resume changes nothing: a cut checkpoint, a graph file shorter
// than recorded.
TEST_F(GraphCheckpointTest, RefusedResumeChangesNothing) {
  TGraphEnumerationOutcome first = FirstGraphs(4, 3);
  std::string graphs = Read(first.files.graphFile);
  std::string state = Read(first.files.checkpoint);

  {
    std::ofstream cut(first.files.checkpoint, std::ios::binary | std::ios::trunc);
    cut << state.substr(0, state.size() - 3);
  }
  EXPECT_THROW(ResumeToTheEnd(first), std::runtime_error);
  EXPECT_EQ(Read(first.files.graphFile), graphs);

  {
    std::ofstream whole(first.files.checkpoint, std::ios::binary | std::ios::trunc);
    whole << state;
    std::ofstream shorter(first.files.graphFile, std::ios::binary | std::ios::trunc);
    shorter << graphs.substr(0, 5);
  }
  try {
    ResumeToTheEnd(first);
    ADD_FAILURE() << "a short graph file was accepted";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find("shorter"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(Read(first.files.checkpoint), state);
}

}  // namespace

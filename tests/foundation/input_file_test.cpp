// Input files: only regular files are read (and, where asked for, pipes);
// folders, devices and FIFOs are refused before a byte is read.
#include "foundation/input_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <string>
#include <thread>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the system temp directory, named by the process id; TearDown
// removes it with everything in it and clears the stop flag.
class InputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("sorvelin_input_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Two tests set the stop flag to 1. Left set, every later ReadInputFile in the same process
    // would throw TComputationStopped instead of reading.
    StopFlags().stop.store(0);
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(InputFile, RegularFilesAreReadAndEverythingElseIsRefused) {
  const fs::path file = folder_ / "text.txt";
  // The file holds 200000 bytes of 'x' plus "end", 200003 bytes in all. A read that kept only part
  // of the file would fail the size check.
  std::ofstream(file, std::ios::binary) << std::string(200000, 'x') << "end";
  // Starting from "old" shows that the read replaces the string's contents. Appending would give
  // 200006 bytes, not 200003.
  std::string text = "old";
  EXPECT_EQ(ReadInputFile(file.string(), text), "");
  EXPECT_EQ(text.size(), 200003U);
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    TInputFiles allowed;
    const char* reason;
  } cases[] = {
      {"/dev/zero", TInputFiles::kRegularOnly, "it is a device, not a regular file"},
      {"/dev/zero", TInputFiles::kRegularOrStream, "it is a device, not a regular file"},
      {folder_.string(), TInputFiles::kRegularOrStream, "it is a folder, not a file"},
      // Refused at once, though no writer ever comes.
      {fifo.string(), TInputFiles::kRegularOnly, "it is a FIFO, not a regular file"},
      {(folder_ / "missing").string(), TInputFiles::kRegularOnly, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    text = "old";
    // Every refused path returns its reason as text and leaves the string empty, even though it
    // held "old" before the call.
    EXPECT_EQ(ReadInputFile(c.path, text, c.allowed), c.reason);
    EXPECT_EQ(text, "");
  }
}

TEST_F(InputFile, APipeIsReadWhereStreamsAreAllowed) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "cPcbbbiht\n", 10), 10);
  // The write end is closed before reading, so the reader sees end-of-file after the 10 bytes
  // instead of waiting for more.
  close(ends[1]);
  std::string text;
  // /dev/fd/N opens the pipe's read end by its descriptor number, giving ReadInputFile a path to a
  // pipe.
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  EXPECT_EQ(ReadInputFile(path, text, TInputFiles::kRegularOrStream), "");
  EXPECT_EQ(text, "cPcbbbiht\n");
  close(ends[0]);
}

TEST_F(InputFile, AStopRequestEndsTheRead) {
  const fs::path file = folder_ / "text.txt";
  std::ofstream(file, std::ios::binary) << "text";
  // The flag is set before the call, so the read is expected to throw even for a four-byte regular
  // file.
  StopFlags().stop.store(1);
  std::string text;
  EXPECT_THROW(ReadInputFile(file.string(), text), TComputationStopped);
}

}  // namespace

namespace {

// A FIFO whose writer comes later is waited for and read to its end, as a
// pipe is; a stop ends the wait for a writer that never comes.
TEST_F(InputFile, AFifoIsReadToItsEndOnceItsWriterComes) {
  const fs::path fifo = folder_ / "late_writer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The writer opens the FIFO only after 300 ms, so the read must wait for it. The 100 ms pause
  // between the two parts checks that reading goes on to end-of-file, which comes when out is
  // closed at the end of the lambda, and does not stop after the first chunk.
  std::thread writer([&fifo] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream out(fifo, std::ios::binary);
    out << "cPcbbbiht\n";
    out.flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    out << "second part\n";
  });
  std::string text;
  EXPECT_EQ(ReadInputFile(fifo.string(), text, TInputFiles::kRegularOrStream), "");
  writer.join();
  EXPECT_EQ(text, "cPcbbbiht\nsecond part\n");

  // The second read opens the same FIFO with no writer. The stopper sets the flag after 200 ms,
  // and the 5 s bound shows that the wait for a writer checks the stop flag.
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    StopFlags().stop.store(1);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(ReadInputFile(fifo.string(), text, TInputFiles::kRegularOrStream), TComputationStopped);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace

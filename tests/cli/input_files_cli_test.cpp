// Every reader of a named input file refuses what is no regular file: a
// device that never ends, a FIFO that would block, a folder.
#include "cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using namespace cli_fixture;

TEST_F(CliTest, NamedInputsThatAreNoRegularFilesAreRefused) {
  const std::string fifo = (directory_ / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = directory_.string();
  const std::string experiment = "experiment --output-dir '" + folder + "/out' four-valent-graphs 3 ";
  // Each would read without end or wait for ever before.
  environment_ = "timeout 20 ";
  const struct {
    std::string arguments;
    std::string input;
    int status;
    std::string message;  // on standard output or standard error
  } cases[] = {
      {"run", "/dev/zero\n", 1, "Error : Cannot read file '/dev/zero': it is a device, not a regular file"},
      {"run", fifo + "\n", 1, "Error : Cannot read file '" + fifo + "': it is a FIFO, not a regular file"},
      {"run", folder + " 2\n", 1, "Error : Cannot read file '" + folder + "': it is a folder, not a file"},
      {"run", "BinaryTableLoad=" + fifo + "\ncPcbbbiht\n", 1, "It is a FIFO, not a regular file."},
      {experiment + "--resume /dev/zero", "", 1, "it is a device, not a regular file"},
      {experiment + "--resume '" + fifo + "'", "", 1, "it is a FIFO, not a regular file"},
      {"homology-group /dev/zero", "", 2, "cannot read '/dev/zero': it is a device, not a regular file"},
      {"homology-group '" + folder + "'", "", 2, "it is a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments + " < " + c.input);
    const TRunResult r = Run(c.arguments, c.input);
    EXPECT_EQ(r.exitCode, c.status) << r.err;
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
  }
}

}  // namespace

// `sorvelin experiment` as a user runs it: the listing, the output folder and
// the usage errors.
#include <string>

#include "cli/cli_fixture.h"

namespace {

using cli_fixture::CliTest;
using cli_fixture::ReadFile;
using cli_fixture::TRunResult;
namespace fs = std::filesystem;

using ExperimentCli = CliTest;

TEST_F(ExperimentCli, WithoutANameListsTheDrivers) {
  TRunResult result = Run("experiment");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(result.err.empty()) << result.err;
  TRunResult help = Run("experiment --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find(result.out), std::string::npos);
}

TEST_F(ExperimentCli, UsageErrors) {
  struct TCase {
    const char* arguments;
    const char* said;
  };
  const TCase cases[] = {
      {"experiment no-such-driver", "unknown experiment 'no-such-driver'"},
      {"experiment --output-dir", "--output-dir needs a folder"},
      {"experiment --output-dir here", "--output-dir needs a driver"},
      {"experiment --frobnicate", "unknown option '--frobnicate'"},
  };
  for (const TCase& c : cases) {
    TRunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.arguments;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << c.arguments << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << c.arguments;
  }
  // A usage error creates no folder.
  EXPECT_FALSE(fs::exists(directory_ / "here"));
}

}  // namespace

// Exhausted memory, tried on the program run under a limit of its address
// space: a single command answers with the reason and status 1; a series
// gives the item that ran out its line with the reason, goes on with the
// items after it, saves its table, removes its lock and ends non-zero.
//
// Not under AddressSanitizer, whose shadow memory needs far more address
// space than any such limit allows.
#include "cli/cli_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define SORVELIN_MEMORY_LIMIT_TESTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVELIN_MEMORY_LIMIT_TESTS 0
#endif
#endif
#ifndef SORVELIN_MEMORY_LIMIT_TESTS
#define SORVELIN_MEMORY_LIMIT_TESTS 1
#endif

namespace {

using cli_fixture::CliTest;
using cli_fixture::TRunResult;

// The cell reader takes tens of bytes per byte of its text: 400,000 cells
// (4 MB) need well over the limit, which leaves the program itself and a
// small series item plenty.
constexpr const char* kAddressSpaceKilobytes = "120000";

std::string MemoryTestLargeCellText() {
  std::string text;
  for (int i = 0; i < 400000; ++i) text += "1 2 -1 -2\n";
  return text;
}

class MemoryExhaustionTest : public CliTest {
 protected:
  void SetUp() override {
    if (!SORVELIN_MEMORY_LIMIT_TESTS) GTEST_SKIP() << "address space limits do not work under AddressSanitizer";
    CliTest::SetUp();
    WriteInput("large.txt", MemoryTestLargeCellText());
    // The sphere: a cell on two edges and two more cells.
    WriteInput("small.txt", "1 2 -1 -2\n1\n2\n");
  }

  // The program run with its address space limited (the shell's ulimit,
  // in kilobytes, set in the shell that then becomes the program).
  TRunResult RunUnderMemoryLimit(const std::string& arguments) {
    environment_ = std::string("cd '") + directory_.string() + "' && ulimit -v " + kAddressSpaceKilobytes + " && exec ";
    TRunResult result = Run(arguments);
    environment_.clear();
    return result;
  }
};

TEST_F(MemoryExhaustionTest, ASingleCommandSaysSoWithStatusOne) {
  for (const char* command : {"homology-group", "short-information"}) {
    SCOPED_TRACE(command);
    const TRunResult result = RunUnderMemoryLimit(std::string(command) + " large.txt");
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("not enough memory"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("bad_alloc"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(MemoryExhaustionTest, ASeriesGoesOnAndSavesItsTable) {
  WriteInput("series.txt", "BinaryTableSave=table.bin\nsmall.txt\nlarge.txt\nsmall.txt\n");
  const TRunResult result = RunUnderMemoryLimit("run series.txt");
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // The item that ran out has its line with the reason, in the report and
  // in the closing list.
  EXPECT_NE(result.out.find("'large.txt' Spine 1 : Error : not enough memory"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("not enough memory"), std::string::npos) << result.err;
  // The items before and after it are recognised and in the table.
  EXPECT_NE(result.out.find("S^3"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Total  1"), std::string::npos) << result.out;
  EXPECT_EQ(ReadFile(directory_ / "table.bin").substr(0, 14), "BinFileVersion");
  EXPECT_FALSE(std::filesystem::exists(directory_ / "table.bin.lock"));
}

}  // namespace

// What the recognition cannot name it refuses, as the built program runs it:
// a non-orientable or disconnected spine, a homology group beyond its range,
// a text that presents no closed manifold. The reason goes to standard
// error, the status is 1, and no name is printed.
#include "cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace cli_fixture;

bool Mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// RP^2 x S^1, the twisted S^2 bundle over S^1 and two more non-orientable
// manifolds; each was once given an orientable name with status 0.
const char* const kNonOrientable[] = {"dLQbcccajqs", "eLAkbccddrrhrn", "fLAMcbccdeerrhrhj", "cPcbbbajs"};

// The cells of RP^3 and of a second component.
const char kDisconnected[] = "1 -2 3 -4\n1 -4 2 -3\n1 -3 4 -2\n5 7 -8 -8 -6 5 6 -7\n5\n6 -8 -7\n";

// L(2971215073, 1836311903): its H_1 = Z_2971215073 is beyond 32 bits.
const char kHugeLens[] =
    "RLAMzMzMzMzMzMzMzMzMzMzMzMzMzkbcbdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQQhxwqhxqhxqhxqhxqhxqhxqhxqhxqhxqhxqhxqh"
    "xqhxqs\n";

const char* const kNamingCommands[] = {"recognize", "till-first-presentation", "till-main-presentation",
                                       "try-to-find-all-presentations", "make-assembling"};

TEST_F(CliTest, NonOrientableAndDisconnectedSpinesAreRefused) {
  struct TCase {
    std::string text;
    const char* reason;
  };
  std::vector<TCase> cases;
  for (const char* s : kNonOrientable) cases.push_back({std::string(s) + "\n", "Manifold is not orientable"});
  cases.push_back({kDisconnected, "Spine is not connected"});
  for (const TCase& c : cases) {
    for (const char* command : kNamingCommands) {
      const TRunResult r = Run(command, c.text);
      EXPECT_EQ(r.exitCode, 1) << command << ": " << c.text << r.out;
      EXPECT_TRUE(Mentions(r.err, c.reason)) << command << ": " << c.text << r.err;
      EXPECT_EQ(r.out, "") << command << ": " << c.text;
    }
  }
}

TEST_F(CliTest, SeriesItemsThatCannotBeNamedGetTheirLine) {
  std::string list;
  for (const char* s : kNonOrientable) list += std::string(s) + "\n";
  list += "cMcabbgqw\n";  // RP^3: the orientable item is still named
  const TRunResult r = Run("run", list);
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  for (const char* s : kNonOrientable)
    EXPECT_TRUE(Mentions(r.out, std::string(s) + "\tManifold is not orientable")) << r.out;
  EXPECT_TRUE(Mentions(r.out, "cMcabbgqw\tRP^3\tH_1=Z_2")) << r.out;
}

TEST_F(CliTest, HomologyBeyondThirtyTwoBitsNeverAborts) {
  for (const char* command : kNamingCommands) {
    const TRunResult r = Run(command, kHugeLens);
    EXPECT_EQ(r.exitCode, 1) << command << r.err;
    EXPECT_TRUE(Mentions(r.err, "H_1=Z_2971215073")) << command << r.err;
  }
  const TRunResult group = Run("homology-group", kHugeLens);
  EXPECT_EQ(group.exitCode, 0) << group.out << group.err;
  EXPECT_TRUE(Mentions(group.out, "H_1=Z_2971215073")) << group.out;
}

// Small wrong answers: each row failed on the program before.
TEST_F(CliTest, TextsThatPresentNoManifoldAreRefused) {
  struct TCase {
    const char* command;
    const char* text;
    const char* reason;
  };
  const TCase cases[] = {
      // The epsilon invariant of a chain summed its first component only.
      {"epsilon-invariant", kDisconnected, "not connected"},
  };
  for (const TCase& c : cases) {
    const TRunResult r = Run(c.command, c.text);
    EXPECT_EQ(r.exitCode, 1) << c.command << ": " << c.text << r.out;
    EXPECT_TRUE(Mentions(r.out + r.err, c.reason)) << c.command << ": " << c.text << r.out << r.err;
  }
}

}  // namespace

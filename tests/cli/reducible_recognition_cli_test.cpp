// Connected sums with S^2xS^1 are named: surgery on a split link of two
// unknots, one with framing 2 and one with framing 0, is RP^3 # S^2xS^1.
#include <string>

#include "cli_fixture.h"

namespace {

using cli_fixture::CliTest;
using cli_fixture::TRunResult;

class ReducibleRecognitionCliTest : public CliTest {};

TEST_F(ReducibleRecognitionCliTest, ProjectiveSpaceAndAHandleAreNamed) {
  for (const char* framings : {"2 0", "0 2"}) {
    const std::string a(framings, 1);
    const std::string b(framings + 2, 1);
    const std::string text = "link\ncode 1 2 3 -3 framing " + a + "\ncode -1 -2 4 -4 framing " + b + "\nend\n";
    TRunResult r = Run("recognize", text);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("RP^3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("#S^2XS^1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("H_1=Z_2+Z"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Seifert"), std::string::npos) << r.out;
  }
}

}  // namespace

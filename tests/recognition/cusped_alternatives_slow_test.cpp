// Other minimal triangulations of cusped census manifolds that are joined to
// the census triangulation only through triangulations four tetrahedra
// larger by 2-3 and 3-2 moves (v0178, one cusp; v2890, two cusps): the move
// search reaches them through 4-4 moves at its last rise, and "Recognize"
// with the settings of a fresh profile names them by their records.
#include <gtest/gtest.h>

#include <string>

#include "recognition/atom_move_search.h"
#include "recognition/atom_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/shared_test_constants.h"

namespace {

TEST(CuspedAlternativesSlow, TriangulationsFarFromTheirRecordsAreNamed) {
  const struct {
    const char* signature;
    int cusps;
    const char* census;
    const char* name;
  } cases[] = {
      {"hLAwAkbcbdffgghxwqwcaw", 1, "v0178", "Q7_179 ('v0178')\tH_1=Z\r\n"},
      {"hLLzQkcdceegggqsjawvjr", 2, "v2890", "Q7^2_83 ('v2890')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    const TTableRecord* record = FindAtomRecordByMovesFromSignature(c.signature, c.cusps);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CensusName(), c.census);
    const TCommandResult r = RunCommandOnText(kRecognize, std::string(c.signature) + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    EXPECT_NE(r.shown.find(c.name), std::string::npos) << r.shown;
    EXPECT_EQ(r.shown.find("unrecognized"), std::string::npos) << r.shown;
  }
}

}  // namespace

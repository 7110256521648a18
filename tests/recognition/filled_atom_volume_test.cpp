// The volume recognition prints beside the name of a closed hyperbolic Dehn
// filling, on triangulations of the filling far from the census one.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "recognition/atom_table.h"
#include "recognition/filling_homology.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_fillings.h"
#include "support/named_atoms.h"
#include "support/recognize_report.h"
#include "support/scrambled_triangulation.h"
#include "support/shared_test_constants.h"

namespace {

// v2577(-4,1) (H_1 = Z_36, volume 5.2171409654) on a triangulation of 32
// tetrahedra, on which the volume engine once found no structure, and on
// random triangulations grown from it. Each is named as a Dehn filling of
// the table's record of v2577; the name is rebuilt: its slope filled into
// the record gives the manifold's homology. The volume is the census one.
TEST(FilledAtomVolume, AFillingOnTriangulationsLeftLargeGetsItsVolume) {
  const std::string v2577 =
      "GLLAvAvwwPLMPwzPLAPQQMccddehglmqmrorpuutuyCwCzAABBEEEDFFacvxxsoxplasooimcaqpolbrrnciiioxj";
  const std::regex filling(R"(Dehn filling (Q[0-9_^]+)\((-?\d+),(-?\d+)\)\tH_1=Z_36\tVolume=([0-9.]+))");
  for (const std::string& signature :
       {v2577, ScrambledSignature(v2577, 32, 5116), ScrambledSignature(v2577, 40, 7)}) {
    SCOPED_TRACE(signature);
    ASSERT_FALSE(signature.empty());
    const TCommandResult r = RunCommandOnText(kRecognize, signature + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    const std::string line = RecognizedLine(r.shown);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, filling)) << line;
    const TTableRecord* record = AtomRecordNamed(m[1]);
    ASSERT_NE(record, nullptr) << line;
    EXPECT_EQ(record->CensusName(), "v2577") << line;
    std::vector<std::int32_t> homology;
    ASSERT_EQ(FillingHomology(*record, std::stoi(m[2]), std::stoi(m[3]), homology), 1) << line;
    EXPECT_EQ(homology, std::vector<std::int32_t>{36}) << line;
    EXPECT_TRUE(AgreesWithPrintedVolume(std::stod(m[4]), "5.217140965")) << line;
  }
}

}  // namespace

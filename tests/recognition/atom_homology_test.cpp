// The first homology of a triangulation read from its face gluings, against
// the census values and under other triangulations of one manifold, and the
// table's answer whether any record has a given homology.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/atom_homology.h"
#include "support/scrambled_triangulation.h"

namespace {

std::string HomologyOfSignature(const std::string& signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  if (DecodeIsoSignature(signature, tetrahedra, position) != TIsoSigError::kNone) return "(undecoded)";
  return TriangulationHomologyText(tetrahedra);
}

TEST(AtomHomology, CensusValuesAndOtherTriangulations) {
  const struct {
    const char* signature;
    const char* homology;
  } cases[] = {
      {"cPcbbbiht", "1:"},                     // m004, Z
      {"cPcbbbdxm", "1:5"},                    // m003, Z + Z_5
      {"gLLAQacdefefjkxxhkw", "1:7"},          // s247, Z + Z_7
      {"hLLzQkcdceegggqsjawvjr", "2:"},        // v2890, two cusps, Z^2
      {"jLvAMPQadfgghhiiijaqgjqxims", "0:5,5"},  // closed, Z_5 + Z_5
      {"jLvALQQadfgfihhiijaqjvuxxec", "0:5"},  // closed, Z_5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    EXPECT_EQ(HomologyOfSignature(c.signature), c.homology);
    for (const int extra : {1, 3}) {
      const std::string other = ScrambledSignature(c.signature, static_cast<int>(c.signature[0] - 'a') + extra, 3u);
      ASSERT_FALSE(other.empty());
      EXPECT_EQ(HomologyOfSignature(other), c.homology) << other;
    }
  }
  EXPECT_EQ(TriangulationHomologyText(TTetrahedronList{}), "");
}

TEST(AtomHomology, TableAnswersByTheRecordsOfOneNumberOfTori) {
  const auto began = std::chrono::steady_clock::now();
  EXPECT_TRUE(AtomTableHasHomology(1, "1:"));
  EXPECT_TRUE(AtomTableHasHomology(1, "1:5"));
  EXPECT_TRUE(AtomTableHasHomology(2, "2:"));
  RecordProperty("first_call_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::chrono::steady_clock::now() - began)
                                                       .count()));
  // No record of two tori has the homology of a one-cusped manifold, and
  // none at all a closed one's or a huge torsion.
  EXPECT_FALSE(AtomTableHasHomology(2, "1:"));
  EXPECT_FALSE(AtomTableHasHomology(1, "0:5,5"));
  EXPECT_FALSE(AtomTableHasHomology(1, "1:1000003"));
}

// The spine's homology list, written as the table's homologies are: the
// same text for every group in normal form, none for a list that is not.
TEST(AtomHomology, InvariantFactorListsAsText) {
  const struct {
    std::vector<std::int32_t> elements;
    const char* text;
  } cases[] = {
      {{1}, "0:"},          {{0}, "1:"},         {{21, 0}, "1:21"},  {{5, 5}, "0:5,5"},
      {{2, 4, 0}, "1:2,4"}, {{0, 0, 0, 0, 0}, "5:"},
      // Not one group's normal form (a chain's lists one after another).
      {{4, 2}, ""},         {{0, 3}, ""},        {{3, 1}, ""},       {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HomologyTextOfInvariantFactors(c.elements), c.text) << c.text;
}

}  // namespace

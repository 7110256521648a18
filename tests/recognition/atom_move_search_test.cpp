// Hyperbolic atoms found from triangulations that are not the table's own:
// other triangulations of cusped census manifolds, of the same size and
// larger, made by random 2-3 and 3-2 moves, are named as their records both
// by the move search itself and by "Recognize" with the settings of a fresh
// profile.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recognition/atom_move_search.h"
#include "recognition/atom_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/scrambled_triangulation.h"
#include "support/shared_test_constants.h"

namespace {


struct TCensusManifold {
  int tetrahedra = 0;
  int cusps = 0;
  std::string name;
  std::string signature;
};

// Four manifolds of each size from 3 to 8 tetrahedra, spread evenly over the
// census file ("tetrahedra cusps name isosig homology"), so that the
// manifolds of two or more cusps are met too.
std::vector<TCensusManifold> CensusSpread() {
  std::vector<std::vector<TCensusManifold>> bySize(9);
  std::ifstream in(std::string(SORVELIN_TEST_DATA_DIR) + "/census/cusped-census-8.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tets, cusps;
    TCensusManifold m;
    if (!std::getline(fields, tets, '\t') || !std::getline(fields, cusps, '\t') || !std::getline(fields, m.name, '\t') ||
        !std::getline(fields, m.signature, '\t'))
      continue;
    m.tetrahedra = std::stoi(tets);
    m.cusps = std::stoi(cusps);
    if (m.tetrahedra >= 3 && m.tetrahedra <= 8) bySize[static_cast<std::size_t>(m.tetrahedra)].push_back(m);
  }
  std::vector<TCensusManifold> spread;
  for (const std::vector<TCensusManifold>& all : bySize) {
    for (std::size_t k = 0; k < 4 && !all.empty(); ++k) spread.push_back(all[(all.size() * (2 * k + 1)) / 8]);
  }
  return spread;
}

std::string RecordCensusName(const TTableRecord* record) {
  return record == nullptr ? std::string("(none)") : record->CensusName();
}

TEST(AtomMoveSearch, OtherTriangulationsOfCensusManifoldsFindTheirRecords) {
  const std::vector<TCensusManifold> census = CensusSpread();
  ASSERT_EQ(census.size(), 24u);
  int checked = 0;
  for (const TCensusManifold& m : census) {
    for (const int extra : {0, 1, 2}) {
      const std::string other =
          ScrambledSignature(m.signature, m.tetrahedra + extra, 7u * static_cast<unsigned>(checked) + 1u);
      SCOPED_TRACE(m.name + " +" + std::to_string(extra) + " " + other);
      ASSERT_FALSE(other.empty());
      EXPECT_EQ(RecordCensusName(FindAtomRecordByMovesFromSignature(other, m.cusps)), m.name);
      ++checked;
    }
  }
}

TEST(AtomMoveSearch, RecognizeNamesOtherTriangulationsAsTheirRecords) {
  const std::vector<TCensusManifold> census = CensusSpread();
  int k = 0;
  for (const TCensusManifold& m : census) {
    const int extra = k % 3;
    const std::string other = ScrambledSignature(m.signature, m.tetrahedra + extra, 11u * static_cast<unsigned>(k) + 5u);
    ++k;
    SCOPED_TRACE(m.name + " +" + std::to_string(extra) + " " + other);
    ASSERT_FALSE(other.empty());
    const TCommandResult r = RunCommandOnText(kRecognize, other + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    // Named by its record, or first by its knot when it is a knot exterior
    // (C(K5_2) for m015), with the record among the presentations.
    EXPECT_TRUE(r.shown.find("Manifold is\r\n\tQ") != std::string::npos ||
                r.shown.find("Manifold is\r\n\tC(K") != std::string::npos)
        << r.shown;
    EXPECT_NE(r.shown.find("\tQ"), std::string::npos) << r.shown;
    EXPECT_NE(r.shown.find("('" + m.name + "')"), std::string::npos) << r.shown;
  }
}

// Another minimal triangulation of s183, whose census triangulation is the
// table's Q6_184; a cusped manifold has no volume the engine computes, so
// none is said to have failed.
TEST(AtomMoveSearch, AnotherMinimalTriangulationOfS183IsNamed) {
  const TCommandResult r = RunCommandOnText(kRecognize, "gLLAQadedeffnmllwoj\n", TOptionValues{});
  ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
  EXPECT_NE(r.shown.find("Manifold is\r\n\tQ6_184 ('s183')"), std::string::npos) << r.shown;
  EXPECT_EQ(r.shown.find("Calculation of hyperbolic volume failed"), std::string::npos) << r.shown;
}

// A signature that does not decode, and a triangulation of a manifold that
// is no table atom (a closed one: its tetrahedra have no torus links), give
// no record.
TEST(AtomMoveSearch, NoRecordWithoutAnAtom) {
  EXPECT_EQ(FindAtomRecordByMovesFromSignature("not-a-signature", 1), nullptr);
  EXPECT_EQ(FindAtomRecordByMovesFromSignature("jLvAMPQadfgghhiiijaqgjqxims", 1), nullptr);
}

}  // namespace

// Hyperbolic atoms found from triangulations that are not the table's own:
// other triangulations of cusped census manifolds, of the same size and
// larger, made by random 2-3 and 3-2 moves, are named as their records both
// by the move search itself and by "Recognize" with the settings of a fresh
// profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "recognition/atom_move_search.h"
#include "foundation/limit_clock.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/atom_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/cusped_census.h"
#include "support/move_search_naming.h"
#include "support/named_atoms.h"
#include "support/recognize_report.h"
#include "support/scrambled_triangulation.h"
#include "support/shared_test_constants.h"

namespace {


// Four manifolds of each size from 3 to 8 tetrahedra, spread evenly over the
// census file, so that the manifolds of two or more cusps are met too.
std::vector<TCuspedCensusEntry> CensusSpread() {
  std::vector<std::vector<TCuspedCensusEntry>> bySize(9);
  for (TCuspedCensusEntry& m : ReadCuspedCensus())
    if (m.tetrahedra >= 3 && m.tetrahedra <= 8) bySize[static_cast<std::size_t>(m.tetrahedra)].push_back(std::move(m));
  std::vector<TCuspedCensusEntry> spread;
  for (const std::vector<TCuspedCensusEntry>& all : bySize) {
    for (std::size_t k = 0; k < 4 && !all.empty(); ++k) spread.push_back(all[(all.size() * (2 * k + 1)) / 8]);
  }
  return spread;
}

std::string RecordCensusName(const TTableRecord* record) {
  return record == nullptr ? std::string("(none)") : record->CensusName();
}

TEST(AtomMoveSearch, OtherTriangulationsOfCensusManifoldsFindTheirRecords) {
  const std::vector<TCuspedCensusEntry> census = CensusSpread();
  ASSERT_EQ(census.size(), 24u);
  int checked = 0;
  for (const TCuspedCensusEntry& m : census) {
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
  const std::vector<TCuspedCensusEntry> census = CensusSpread();
  int k = 0;
  for (const TCuspedCensusEntry& m : census) {
    const int extra = k % 3;
    const std::string other = ScrambledSignature(m.signature, m.tetrahedra + extra, 11u * static_cast<unsigned>(k) + 5u);
    ++k;
    SCOPED_TRACE(m.name + " +" + std::to_string(extra) + " " + other);
    ASSERT_FALSE(other.empty());
    const TCommandResult r = RunCommandOnText(kRecognize, other + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    // Named by its record, or first by its knot when it is a knot exterior
    // (C(K5_2) for m015), with the record among the presentations.
    const std::string name = RecognizedName(r.shown);
    EXPECT_TRUE(name.rfind("Q", 0) == 0 || name.rfind("C(K", 0) == 0) << r.shown;
    EXPECT_NE(r.shown.find("\tQ"), std::string::npos) << r.shown;
    const std::vector<std::string> named = NamedAtomCensusNames(r.shown);
    EXPECT_NE(std::find(named.begin(), named.end(), m.name), named.end()) << r.shown;
  }
}

// Other minimal triangulations: of s183, whose census triangulation is the
// table's Q6_184, and of s247 (Q6_248), joined to the census one only
// through triangulations three tetrahedra larger, which the search reaches
// once it has met everything within two. A cusped manifold has no volume
// the engine computes, so none is said to have failed.
TEST(AtomMoveSearch, OtherMinimalTriangulationsAreNamed) {
  const struct {
    const char* signature;
    const char* name;
  } cases[] = {
      {"gLLAQadedeffnmllwoj", "Q6_184 ('gLLAQacdeeffjkairhk')"},
      {"gLLAQacdefefjkxxhkw", "Q6_248 ('gLAMPaccdeffnsjqqxk')"},
  };
  for (const auto& c : cases) {
    const TCommandResult r = RunCommandOnText(kRecognize, std::string(c.signature) + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    EXPECT_EQ(RecognizedName(r.shown), c.name) << r.shown;
    EXPECT_EQ(r.shown.find("Calculation of hyperbolic volume failed"), std::string::npos) << r.shown;
  }
}

// Other minimal triangulations whose moves within a rise of three tetrahedra
// close up in a set of 1,600 (v0181) and 18,000 (t00342) triangulations
// without the census one: the 4-4 moves at the fourth rise (v0181) and at
// the third (t00342) leave it. The record found is the census manifold's
// own triangulation, and "Recognize" names it so.
TEST(AtomMoveSearch, TriangulationsBeyondAClosedSetOfSmallerOnesAreNamed) {
  const struct {
    const char* signature;
    const char* census;
    const char* name;
  } cases[] = {
      {"hLAwMkbcbdffggxxjqwrhk", "v0181", "\tQ7_182 ('hLAwMkbcbdffggxxjqwjhr')\tH_1=Z\r\n"},
      {"iLALLQcbcbegghhhhxwnannbn", "t00342",
       "\tQ8_343 ('iLALLQcbcbefhghhhxwnmvkvn')\tH_1=Z_3+Z\r\n"},
  };
  for (const auto& c : cases) ExpectNamedThroughMoveSearch(c.signature, 1, c.census, c.name);
}

// Other minimal triangulations that fill the manifold with other
// one-tetrahedron layered solid tori than the census one does, met by random
// 2-3 and 3-2 moves from the census triangulations: nearly every
// triangulation of up to ten tetrahedra that their moves reach holds such a
// tetrahedron (nine in ten for t00365 and t01145, all for the others). Those
// of t00365 and t01145 are reached from the census ones only through
// triangulations of thirteen tetrahedra: their moves within a rise of four
// close up in some 300,000 triangulations without the census one, and only
// 4-4 moves at the top of the fourth rise leave that set. Those of t01694
// and t01254 close up within the fourth rise (in 26,000 and 40,000
// triangulations), and the way out lies at the top of the fifth. "Recognize"
// names them by their records, with the settings of a fresh profile.
TEST(AtomMoveSearch, TriangulationsJoinedOnlyHighAboveTheirRecordsAreNamed) {
  const struct {
    const char* signature;
    const char* census;
    const char* name;
  } cases[] = {
      {"iLALLQcbcbefhghhxhnsqsnoj", "t00365", "\tQ8_366 ('iLALLQcbcbefhghhxhnsqbsrb')\tH_1=Z\r\n"},
      {"iLALLQcbcbegghhhhxwnxwjbb", "t01145", "\tQ8_1146 ('iLALLQcbcbefgghhxhnsqcsnr')\tH_1=Z\r\n"},
      {"iLAwwQcbcbdfghghxhnqjqxwn", "t01694", "\tQ8_1695 ('iLAwMMcbcbdffghhxhnqjkqhr')\tH_1=Z\r\n"},
      {"iLAwwQcbcbdfhgghhxwqwqhkk", "t01254", "\tQ8_1255 ('iLAwMMcbcbdffghhhxwqwjhxj')\tH_1=Z\r\n"},
  };
  for (const auto& c : cases) ExpectNamedThroughMoveSearch(c.signature, 1, c.census, c.name);
}

// Other minimal triangulations of t00445 and t00385 whose moves close up
// within a rise of four (in 30,000 and 181,000 triangulations) without the
// census one: they are joined to it only through triangulations some
// sixteen tetrahedra or more, out of the reach of a search that meets every
// triangulation on its way. The random walk that follows the failed search
// meets the census triangulations, and "Recognize" names both by their
// records. Every other triangulation the failed search met gets the walk's
// answer at once (here one a 2-3 move away).
TEST(AtomMoveSearch, TriangulationsJoinedOnlyFarAboveTheirRecordsAreNamedByTheWalk) {
  const struct {
    const char* signature;
    const char* census;
    const char* name;
  } cases[] = {
      {"iLAMLPcbcbdegghhhxwqhrwhs", "t00445", "\tQ8_446 ('iLAMLPcbcbdegghhhxwqhrnhw')\tH_1=Z\r\n"},
      {"iLAwwQcbcbdfghhhxhnhrhmks", "t00385", "\tQ8_386 ('iLAMLMcbcbdegghhhxwxhwcaw')\tH_1=Z\r\n"},
  };
  for (const auto& c : cases) {
    ExpectNamedThroughMoveSearch(c.signature, 1, c.census, c.name);
    const std::vector<std::string> larger = WalkedSignatures(c.signature, 8, 9, 1, 1u, 9);
    ASSERT_EQ(larger.size(), 1u) << c.census;
    ASSERT_EQ(larger[0][0], 'j') << larger[0];
    EXPECT_EQ(RecordCensusName(FindAtomRecordByMovesFromSignature(larger[0], 1)), c.census) << larger[0];
  }
}

// A signature that does not decode, and a triangulation of a manifold that
// is no table atom (a closed one: its tetrahedra have no torus links), give
// no record.
TEST(AtomMoveSearch, NoRecordWithoutAnAtom) {
  EXPECT_EQ(FindAtomRecordByMovesFromSignature("not-a-signature", 1), nullptr);
  EXPECT_EQ(FindAtomRecordByMovesFromSignature("jLvAMPQadfgghhiiijaqgjqxims", 1), nullptr);
}

// A search past its cut-off gives up, both before it starts and half-way,
// and is not remembered: without the cut-off the same triangulation is
// named.
TEST(AtomMoveSearch, ASearchCutOffGivesNoRecordAndIsSearchedAgainLater) {
  const TCuspedCensusEntry m = CensusSpread()[12];
  const std::string other = ScrambledSignature(m.signature, m.tetrahedra + 1, 4242u);
  ASSERT_FALSE(other.empty());
  {
    TAtomSearchCutoffScope passed(LimitClockNow());
    EXPECT_EQ(FindAtomRecordByMovesFromSignature(other, m.cusps), nullptr) << other;
  }
  EXPECT_EQ(RecordCensusName(FindAtomRecordByMovesFromSignature(other, m.cusps)), m.name) << other;
  // Half-way: the search of this piece, no table atom, runs for several
  // seconds of work unless cut off (a triangulation an earlier search in the
  // process met would be answered from what that search found, so the case
  // is one no other test searches to the end).
  {
    const auto start = LimitClockNow();
    TAtomSearchCutoffScope soon(start + std::chrono::milliseconds(50));
    EXPECT_EQ(FindAtomRecordByMovesFromSignature("jLLvMQQcdfgighgiihsajrkvnco", 1), nullptr);
    EXPECT_LT(LimitClockNow() - start, std::chrono::seconds(1));
  }
}

}  // namespace

// Other minimal triangulations of cusped census manifolds: those joined to
// the census triangulation only through triangulations four or five
// tetrahedra larger by 2-3 and 3-2 moves (v0178, t00370, one cusp; v2890,
// t09717, t12697, two cusps), which the move search reaches through 4-4
// moves at its third or fourth rise, those of the sets of t01694 and t01254
// that only the fifth rise leaves, and a hundred chosen at random;
// "Recognize" with the settings of a fresh profile names every one by its
// record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/atom_move_search.h"
#include "recognition/atom_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_rows.h"
#include "support/cusped_census.h"
#include "support/move_search_naming.h"
#include "support/named_atoms.h"
#include "support/scrambled_triangulation.h"
#include "support/shared_test_constants.h"

namespace {

// For every `every`-th one-cusped census manifold of `smallest` to 8
// tetrahedra, the last two triangulations of its size (other than the census
// one) that a seeded walk of `steps` 2-3 and 3-2 moves rising up to `rise`
// tetrahedra above it meets: each is named by the record of its census
// manifold, with the settings of a fresh profile. The number of them.
int ExpectWalkedAlternativesNamed(int smallest, int every, int rise, long steps) {
  int manifolds = 0;
  int items = 0;
  for (const TCuspedCensusEntry& entry : ReadCuspedCensus()) {
    if (entry.cusps != 1 || entry.tetrahedra < smallest || manifolds++ % every != 0) continue;
    const std::string census = CanonicalSignatureOfWord(entry.signature);
    const std::vector<std::string> met =
        WalkedSignatures(entry.signature, entry.tetrahedra, entry.tetrahedra + rise, steps,
                         static_cast<unsigned>(manifolds), entry.tetrahedra);
    int taken = 0;
    for (auto other = met.rbegin(); other != met.rend() && taken < 2; ++other) {
      if (*other == census) continue;
      ++taken;
      ++items;
      SCOPED_TRACE(entry.name);
      ExpectNamedThroughMoveSearch(*other, 1, entry.name, PrintedAtomOfCensus(entry.name));
    }
  }
  return items;
}

TEST(CuspedAlternativesSlow, TriangulationsFarFromTheirRecordsAreNamed) {
  const struct {
    const char* signature;
    int cusps;
    const char* census;
    const char* name;
  } cases[] = {
      {"hLAwAkbcbdffgghxwqwcaw", 1, "v0178", "Q7_179 ('hLALPkbcbefggghxwndanw')\tH_1=Z\r\n"},
      {"hLLzQkcdceegggqsjawvjr", 2, "v2890", "Q7^2_83 ('hLLwQkacdgfffgnkqhjnbr')"},
      // Closed within a rise of three in 21,500 and 2,900 triangulations
      // without the census one; found through 4-4 moves at the third rise
      // (t09717, after 36,000) and at the fourth (t12697, after 50,000).
      {"iLLPPPcacefefhhhjkqgvkjnb", 2, "t09717", "Q8^2_290 ('iLLLAQcacfgghhfhjkgwkltnx')"},
      {"iLLwMQcbeefefhhhhhqhqsnfw", 2, "t12697", "Q8^2_552 ('iLLAzQccdceghhhghsrpjpqmw')"},
      // Its moves within a rise of three close up in 12,000 triangulations;
      // the way out is a 2-3 move to the top of the fourth rise and two 4-4
      // moves there, then down by 3-2 and 4-4 moves to the census one.
      {"iLAwLQcbcbdfhgghhxjxwaark", 1, "t00370", "Q8_371 ('iLAMLMcbcbdegghhhxjxhwcaw')\tH_1=Z\r\n"},
  };
  for (const auto& c : cases) ExpectNamedThroughMoveSearch(c.signature, c.cusps, c.census, c.name);
}

// Triangulations of t00365 and t01145 of 8 to 11 tetrahedra met by random
// walks of 2-3 and 3-2 moves from the census triangulations that rise to 14
// tetrahedra: every one of 8 tetrahedra (the census one, three more joined
// to it within a small rise, and eight joined to those only through
// triangulations of 13 tetrahedra), every tenth of 9, every 500th of 10 and
// every 5000th of 11. "Recognize" names each by its record, with the
// settings of a fresh profile.
TEST(CuspedAlternativesSlow, TriangulationsMetByWalksThatRiseHighAreNamed) {
  const struct {
    const char* census;
    const char* signature;
    const char* name;
  } manifolds[] = {
      {"t00365", "iLALLQcbcbefhghhxhnsqbsrb", "\tQ8_366 ('iLALLQcbcbefhghhxhnsqbsrb')\tH_1=Z\r\n"},
      {"t01145", "iLALLQcbcbefgghhxhnsqcsnr", "\tQ8_1146 ('iLALLQcbcbefgghhxhnsqcsnr')\tH_1=Z\r\n"},
  };
  for (const auto& m : manifolds) {
    int eight = 0;
    int counts[12] = {};
    for (const std::string& other : WalkedSignatures(m.signature, 8, 14, 1500000, 5u, 11)) {
      const int size = other[0] - 'a';
      ASSERT_GE(size, 8);
      ASSERT_LE(size, 11);
      const int every = size == 8 ? 1 : size == 9 ? 10 : size == 10 ? 500 : 5000;
      if (counts[size]++ % every != 0) continue;
      eight += size == 8 ? 1 : 0;
      SCOPED_TRACE(std::string(m.census) + " " + other);
      const TCommandResult r = RunCommandOnText(kRecognize, other + "\n", TOptionValues{});
      ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
      EXPECT_NE(r.shown.find(m.name), std::string::npos) << r.shown;
      EXPECT_EQ(r.shown.find("unrecognized"), std::string::npos) << r.shown;
    }
    // The walk reached the other set of minimal triangulations.
    EXPECT_GE(eight, 12) << m.census;
  }
}

// The sets of the other minimal triangulations of t01694 and t01254 that
// the moves within a rise of four close up: every triangulation of 8 and 9
// tetrahedra that random walks within them meet is named by its record.
TEST(CuspedAlternativesSlow, TriangulationsOfSetsClosedWithinTheFourthRiseAreNamed) {
  const struct {
    const char* census;
    const char* signature;
    const char* name;
  } sets[] = {
      {"t01694", "iLAwwQcbcbdfghghxhnqjqxwn", "\tQ8_1695 ('iLAwMMcbcbdffghhxhnqjkqhr')\tH_1=Z\r\n"},
      {"t01254", "iLAwwQcbcbdfhgghhxwqwqhkk", "\tQ8_1255 ('iLAwMMcbcbdffghhhxwqwjhxj')\tH_1=Z\r\n"},
  };
  for (const auto& set : sets) {
    const std::vector<std::string> met = WalkedSignatures(set.signature, 8, 12, 100000, 3u, 9);
    EXPECT_GE(met.size(), 5u) << set.census;
    for (const std::string& other : met) ExpectNamedThroughMoveSearch(other, 1, set.census, set.name);
  }
}

// tests/data/census/cusped-alternatives.tsv: each is named by its census
// record, and no part is left unnamed.
TEST(CuspedAlternativesSlow, OtherMinimalTriangulationsAreNamed) {
  const std::vector<std::vector<std::string>> rows = ReadCensusRows("cusped-alternatives.tsv");
  int items = 0;
  for (const std::vector<std::string>& fields : rows) {
    ASSERT_EQ(fields.size(), 5u);
    SCOPED_TRACE(fields[0] + " " + fields[3]);
    ++items;
    const TCommandResult r = RunCommandOnText(kRecognize, fields[3] + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    const std::vector<std::string> named = NamedAtomCensusNames(r.shown);
    EXPECT_NE(std::find(named.begin(), named.end(), fields[0]), named.end()) << r.shown;
    EXPECT_EQ(r.shown.find("unrecognized"), std::string::npos) << r.shown;
  }
  EXPECT_EQ(items, 100);
}

// Other triangulations of the census size made by random moves from the
// census triangulations of many one-cusped manifolds: for every 50th
// manifold of 6 to 8 tetrahedra, the last two of its size (other than the
// census one) that a seeded walk of 2-3 and 3-2 moves rising up to five
// tetrahedra above it meets. Each is named by the record of its census
// manifold, with the settings of a fresh profile.
TEST(CuspedAlternativesSlow, RandomAlternativesOfManyOneCuspedManifoldsAreNamed) {
  // Most walks meet other triangulations of the census size.
  EXPECT_GE(ExpectWalkedAlternativesNamed(6, 50, 5, 5000), 150);
}

// Other triangulations of the census size met by seeded walks of 2-3 and
// 3-2 moves that rise twenty tetrahedra above the census triangulation: for
// every 80th one-cusped manifold of 8 tetrahedra, the last two met in
// 300,000 moves; and two that walks of a million moves met, of t00427 and
// t00431, whose moves close up within a rise of four without the census
// triangulation, so that the random walk after the failed search names
// them. Each is named by the record of its census manifold, with the
// settings of a fresh profile.
TEST(CuspedAlternativesSlow, AlternativesMetByWalksThatRiseTwentyAreNamed) {
  const struct {
    const char* census;
    const char* signature;
  } far[] = {
      {"t00427", "iLAMLPcbcbdegghhxhnhxjsqw"},
      {"t00431", "iLAMLPcbcbdegghhxxnqhrwhs"},
  };
  for (const auto& f : far) {
    SCOPED_TRACE(f.census);
    ExpectNamedThroughMoveSearch(f.signature, 1, f.census, PrintedAtomOfCensus(f.census));
  }
  EXPECT_GE(ExpectWalkedAlternativesNamed(8, 80, 20, 300000), 80);
}

}  // namespace

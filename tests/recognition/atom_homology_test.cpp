// The first homology of a triangulation read from its face gluings, against
// the census values and under other triangulations of one manifold, and the
// table's answer whether any record has a given homology.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/atom_homology.h"
#include "recognition/atom_table.h"
#include "support/census_rows.h"
#include "support/scrambled_triangulation.h"

namespace {

// The triangulation of a signature; empty when it does not decode.
TTetrahedronList TetrahedraOfSignature(const std::string& signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  if (DecodeIsoSignature(signature, tetrahedra, position) != TIsoSigError::kNone) tetrahedra.Clear();
  return tetrahedra;
}

std::string HomologyOfSignature(const std::string& signature) {
  return TriangulationHomologyText(TetrahedraOfSignature(signature));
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
  // Two disjoint copies of a closed triangulation: not connected, no text.
  const TTetrahedronList one = TetrahedraOfSignature("cPcbbbdxm");
  const int n = one.Count();
  TTetrahedronList two;
  two.Reset(2 * n);
  for (int t = 0; t < 2 * n; ++t) {
    two.At(t) = one.At(t % n);
    for (int f = 0; f < 4; ++f) two.At(t).neighbour[f] += (t / n) * n;
  }
  ASSERT_TRUE(two.IsClosed());
  EXPECT_EQ(TriangulationHomologyText(two), "");
  EXPECT_EQ(CyclicCoverHomologyText(two), "");
}

// Every manifold of the cusped census, against its census homology
// ("Z+Z+Z_2" is "2:2").
TEST(AtomHomology, EveryCuspedCensusManifold) {
  const std::vector<std::vector<std::string>> rows = ReadCensusRows("cusped-census-8.tsv");
  ASSERT_GT(rows.size(), 17000u);
  for (const std::vector<std::string>& row : rows) {
    ASSERT_EQ(row.size(), 5u);
    int rank = 0;
    std::string torsion;
    std::istringstream terms(row[4]);
    for (std::string term; std::getline(terms, term, '+');) {
      if (term == "Z") {
        ++rank;
      } else {
        torsion += (torsion.empty() ? "" : ",") + term.substr(2);
      }
    }
    EXPECT_EQ(HomologyOfSignature(row[3]), std::to_string(rank) + ":" + torsion) << row[2] << " " << row[4];
  }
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

// Records of the table are held, on any triangulation: one whose homology
// few records share is a candidate by its covers; one whose homology is
// shared by many (Z; Z^2 with two tori) is not compared. A one-cusped manifold beyond the table
// (nine tetrahedra, a filling of the Whitehead link) that shares its
// homology Z + Z_21 with records is told apart by its covers; a piece of
// five tori has no record at all.
TEST(AtomHomology, TableMayHoldOnlyWhatItsRecordsShare) {
  const struct {
    const char* signature;
    int tori;
    TAtomTableMatch match;
  } cases[] = {
      {"cPcbbbiht", 1, TAtomTableMatch::kUnknown},
      {"gLLAQacdefefjkxxhkw", 1, TAtomTableMatch::kCandidate},
      {"hLLzQkcdceegggqsjawvjr", 2, TAtomTableMatch::kUnknown},
      {"jLAMzLQbcbdefhiiihxwqhhseeh", 1, TAtomTableMatch::kNone},
      {"lLAMLLPPccbbdeghjikkkqqjqqjqjjhml", 1, TAtomTableMatch::kNone},
      {"qLLPLvMPwQMkceefejkiklmnnnpppiiatdpatjvbxphbvo", 5, TAtomTableMatch::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    for (const int extra : {0, 2}) {
      const std::string signature =
          extra == 0 ? c.signature
                     : ScrambledSignature(c.signature, static_cast<int>(c.signature[0] - 'a') + extra, 11u);
      ASSERT_FALSE(signature.empty());
      const TTetrahedronList tetrahedra = TetrahedraOfSignature(signature);
      ASSERT_GT(tetrahedra.Count(), 0);
      EXPECT_EQ(MatchAtomTable(c.tori, tetrahedra), c.match) << signature;
      EXPECT_EQ(AtomTableMayHoldManifold(c.tori, tetrahedra), c.match != TAtomTableMatch::kNone) << signature;
    }
  }
}

// Every record is held on another triangulation of its manifold: the cover
// homologies agree however the record is triangulated (every 25th record).
TEST(AtomHomology, EveryRecordIsHeldOnAnotherTriangulation) {
  const TAtomTable& table = LoadAtomTable();
  int compared = 0;
  for (int i = 0; i < table.Count(); i += 25) {
    const TTableRecord* record = table.Record(i);
    if (record->Signature().empty()) continue;
    const std::string other =
        ScrambledSignature(record->Signature(), static_cast<int>(record->Signature()[0] - 'a') + 2, 17u + i);
    if (other.empty()) continue;
    const TTetrahedronList tetrahedra = TetrahedraOfSignature(other);
    ASSERT_GT(tetrahedra.Count(), 0);
    EXPECT_TRUE(AtomTableMayHoldManifold(record->GetTorusCount(), tetrahedra)) << record->Signature() << " " << other;
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

std::string CoversOfSignature(const std::string& signature) {
  return CyclicCoverHomologyText(TetrahedraOfSignature(signature));
}

// The homology of the cyclic covers of orders 2 and 3: known values (the
// figure eight's double cover has H_1 = Z + Z_5, the order of its torsion
// |Delta(-1)| for Delta = t^2 - 3t + 1, and its triple cover Z + Z_4 + Z_4),
// the same on other triangulations of each manifold, and nothing for a
// group with no map onto Z_2 or Z_3.
TEST(AtomHomology, CyclicCoverHomologies) {
  const struct {
    const char* signature;
    const char* covers;
  } cases[] = {
      {"cPcbbbiht", "2^1[1:5]3^1[1:4,4]"},                         // m004
      {"cPcbbbdxm", "2^1[1:5]3^1[1:2,10]"},                        // m003
      {"gLLAQacdefefjkxxhkw", "2^1[1:21]3^1[1:7]"},                // s247
      {"hLLzQkcdceegggqsjawvjr", "2^2[2:2 3: 3:]3^2[2: 2: 2:2,2 2:2,2]"},  // v2890
      {"jLvAMPQadfgghhiiijaqgjqxims", "2^0[]3^0[]"},               // the Weeks manifold, Z_5 + Z_5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    EXPECT_EQ(CoversOfSignature(c.signature), c.covers);
    for (const int extra : {1, 3}) {
      const std::string other = ScrambledSignature(c.signature, static_cast<int>(c.signature[0] - 'a') + extra, 5u);
      ASSERT_FALSE(other.empty());
      EXPECT_EQ(CoversOfSignature(other), c.covers) << other;
    }
  }
}

}  // namespace

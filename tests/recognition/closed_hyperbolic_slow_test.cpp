// The closed hyperbolic manifolds of the census sample under triangulations
// that are not the census ones (grown by random 2-3 and 3-2 moves), and
// Dehn fillings of cusped census manifolds triangulated independently of this
// system, each recognised with the settings of a fresh profile: every search
// ends by itself and names a Dehn filling of a census atom (or a surgery on a
// knot or link whose exterior the atom is) with the homology and volume the
// data file lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_rows.h"
#include "support/recognize_report.h"
#include "support/scrambled_triangulation.h"

namespace {

constexpr int kRecognizeClosedCommand = 46;

TEST(ClosedHyperbolicSweep, ScrambledTriangulationsAreNamedAsDehnFillings) {
  const struct {
    const char* signature;
    int tetrahedra;
    const char* homology;
    const char* volume;
  } manifolds[] = {
      {"jLvAMPQadfgghhiiijaqgjqxims", 9, "H_1=Z_5+Z_5", "Volume=0.942707362"},
      {"jLvALQQadfgfihhiijaqjvuxxec", 9, "H_1=Z_5\t", "Volume=0.981368828"},
      {"jLLvQMQcdfeghiihihsqaggqtni", 9, "H_1=Z_5+Z_5", "Volume=1.263709238"},
      {"kLLLALQkcegfegjiijjhqhaxrlmhlf", 10, "H_1=Z_5\t", "Volume=1.529477329"},
  };
  for (const auto& m : manifolds) {
    for (const int extra : {2, 4, 6, 8}) {
      const std::string scrambled = ScrambledSignature(m.signature, m.tetrahedra + extra, 5u + static_cast<unsigned>(extra));
      SCOPED_TRACE(std::string(m.signature) + " +" + std::to_string(extra) + " " + scrambled);
      ASSERT_FALSE(scrambled.empty());
      EXPECT_NE(scrambled, m.signature);
      const TCommandResult r = RunCommandOnText(kRecognizeClosedCommand, scrambled + "\n", TOptionValues{});
      ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
      // A filling of a knot or link exterior may be named first as surgery
      // on the knot ("(K4_1;(5,1) )") or the link ("L5^2_1 1: Dehn filling ...").
      const std::string line = RecognizedLine(r.shown);
      ASSERT_FALSE(line.empty()) << r.shown;
      EXPECT_TRUE(line.rfind("Dehn filling Q", 0) == 0 || line.rfind("(K", 0) == 0 ||
                  (line.rfind("L", 0) == 0 && line.find(": Dehn filling (") != std::string::npos))
          << r.shown;
      EXPECT_NE(line.find(m.homology), std::string::npos) << line;
      EXPECT_NE(line.find(m.volume), std::string::npos) << line;
    }
  }
}

// s527(-4,1) given by a triangulation of 20 tetrahedra: its drilled piece
// is reached only through other triangulations of the atom, so naming the
// filling needs the boundary curves carried along the moves.
TEST(ClosedHyperbolicSweep, FillingWhosePieceIsFoundThroughMovesIsNamed) {
  const TCommandResult r = RunCommandOnText(
      kRecognizeClosedCommand, "uLLPvwwLMAPPMQcccffhknopmoqrqrsptsttajmajacjasfaiuxmpcnbr\n", TOptionValues{});
  ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
  const std::string line = RecognizedLine(r.shown);
  ASSERT_EQ(line.rfind("Dehn filling Q", 0), 0u) << r.shown;
  EXPECT_NE(line.find("H_1=Z_7\t"), std::string::npos) << line;
  EXPECT_NE(line.find("Volume=4.224803372"), std::string::npos) << line;
}

// A hundred fillings of one-cusped census manifolds (tests/data/census/
// closed-hyperbolic-fillings.tsv): every one is named as a Dehn filling, a
// knot surgery or a link surgery, with the homology and the volume (to 1e-6)
// the file gives.
TEST(ClosedHyperbolicSweep, FillingsOfCuspedCensusManifoldsAreNamed) {
  const std::vector<std::vector<std::string>> rows = ReadCensusRows("closed-hyperbolic-fillings.tsv");
  int items = 0;
  for (const std::vector<std::string>& fields : rows) {
    ASSERT_EQ(fields.size(), 7u);
    SCOPED_TRACE(fields[0] + "(" + fields[1] + "," + fields[2] + ") " + fields[4]);
    ++items;
    const TCommandResult r = RunCommandOnText(kRecognizeClosedCommand, fields[4] + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    const std::string head = RecognizedLine(r.shown);
    ASSERT_FALSE(head.empty()) << r.shown;
    EXPECT_TRUE(head.rfind("Dehn filling Q", 0) == 0 || head.rfind("(K", 0) == 0 ||
                (head.rfind("L", 0) == 0 && head.find(": Dehn filling (") != std::string::npos))
        << head;
    EXPECT_NE(head.find("\tH_1=" + fields[5] + "\t"), std::string::npos) << head;
    const std::size_t volume = head.find("Volume=");
    ASSERT_NE(volume, std::string::npos) << head;
    EXPECT_NEAR(std::stod(head.substr(volume + 7)), std::stod(fields[6]), 1e-6) << head;
  }
  EXPECT_EQ(items, 100);
}

}  // namespace

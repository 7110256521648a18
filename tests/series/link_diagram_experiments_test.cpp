// Link-diagram experiments: bracket similarity under a change of basis,
// windings, pair classes, and the crossing changes of the sign experiment.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/digit_counter.h"
#include "foundation/message_box.h"
#include "foundation/output.h"
#include "invariants/bracket_polynomial.h"
#include "presentations/links/link.h"
#include "series/link_diagram_experiments.h"
#include "series/link_diagram_records.h"
#include "series/link_sign_experiment.h"
#include "support/file_contents.h"

namespace {

TBracketMonomial Term(std::int64_t c, int e, std::vector<std::vector<std::int32_t>> rows) {
  TBracketMonomial m(2, 0);
  m.SetCoefficient(c);
  m.SetExponent(e);
  for (const auto& r : rows) m.AddExponentRow(1, r.data());
  return m;
}

// A bracket whose terms have independent pairs of classes, and one whose
// terms have a single class each.
TBracketPolynomial TwoRowBracket() {
  TBracketPolynomial f;
  f.AddMonomial(Term(2, 1, {{1, 0}, {0, 1}}));
  f.AddMonomial(Term(-1, -2, {{1, 1}, {1, -1}}));
  f.AddMonomial(Term(3, 0, {{2, 1}, {1, 3}}));
  return f;
}

TBracketPolynomial OneRowBracket() {
  TBracketPolynomial f;
  f.AddMonomial(Term(1, 2, {{1, 0}}));
  f.AddMonomial(Term(-1, 0, {{0, 1}}));
  f.AddMonomial(Term(2, -2, {{1, 2}}));
  return f;
}

TBracketPolynomial Mapped(const TBracketPolynomial& f, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  const std::int64_t x[2][2] = {{a, b}, {c, d}};
  TBracketPolynomial g;
  TransformBracketRows(g, f, x);
  return g;
}

std::unique_ptr<TLink> Parsed(const char* text) {
  auto link = std::make_unique<TLink>();
  EXPECT_EQ(link->Parse(text, kLinkParseOrdinary), 1) << text;
  return link;
}

}  // namespace

TEST(BracketSimilarity, UnimodularChangesOfBasisAndOthers) {
  for (const TBracketPolynomial& f : {TwoRowBracket(), OneRowBracket()}) {
    EXPECT_TRUE(BracketsSimilar(f, f));
    // Unimodular: similar, with or without orientation reversal.
    EXPECT_TRUE(BracketsSimilar(f, Mapped(f, 1, 1, 0, 1)));
    EXPECT_TRUE(BracketsSimilar(f, Mapped(f, 2, 1, 1, 1)));
    EXPECT_TRUE(BracketsSimilar(f, Mapped(f, 0, 1, 1, 0)));
    // Determinant 2: the classes are no longer a basis's image.
    EXPECT_FALSE(BracketsSimilar(f, Mapped(f, 2, 0, 0, 1)));
    EXPECT_FALSE(BracketsSimilar(f, Mapped(f, 1, 1, -1, 1)));
    // A different coefficient is never similar.
    TBracketPolynomial g = f;
    g.AddMonomial(Term(1, 7, {{1, 0}, {0, 1}}));
    EXPECT_FALSE(BracketsSimilar(f, g));
  }
}

TEST(BracketSimilarity, TheBasisTest) {
  const TBracketPolynomial f = TwoRowBracket();
  const TBracketPolynomial g = Mapped(f, 1, 1, 0, 1);
  const std::int32_t a[2][2] = {{1, 0}, {0, 1}};
  const std::int32_t b[2][2] = {{1, 0}, {1, 1}};  // the images of a's columns
  EXPECT_TRUE(BracketBasisTest(f, g, a, b));
  const std::int32_t wrong[2][2] = {{1, 0}, {0, 1}};
  EXPECT_FALSE(BracketBasisTest(f, g, a, wrong));
  const std::int32_t twice[2][2] = {{2, 0}, {0, 1}};
  EXPECT_FALSE(BracketBasisTest(f, g, a, twice)) << "determinants of different size";
}

TEST(LinkDiagramExperiments, WindingsAndDegreeOfATorusDiagram) {
  const auto parsed = Parsed("link t^2 signs 1 1 code -1 2 t1 1 -2 l1 end");
  const TLink& link = *parsed;
  const TWinding whole = ComponentWinding(link);
  EXPECT_EQ(whole, (TWinding{-1, 1}));
  // The stretches of a crossing add up to the whole.
  const TWinding w1 = StretchWinding(link, 0);
  int p1 = -1, p2 = -1;
  ASSERT_EQ(link.FindPassages(0, 1, p1, p2, 1), 2);
  const TWinding w2 = StretchWinding(link, p2);
  EXPECT_EQ(w1.h + w2.h, whole.h);
  EXPECT_EQ(w1.v + w2.v, whole.v);
  EXPECT_NE(TorusKnotDegreeText(link).find("h(Q)=1\t|Q| ="), std::string::npos) << TorusKnotDegreeText(link);
}

TEST(LinkDiagramExperiments, PairClasses) {
  EXPECT_EQ(PairClassVector(*Parsed("link code 1 -2 3 -1 2 -3 end")), (std::vector<int>{1}));
  EXPECT_EQ(PairClassVector(*Parsed("link code 1 -1 end")), (std::vector<int>{}));
}

TEST(LinkSignExperiment, RewritingTheSignsOfCrossings) {
  std::optional<TDigitCounter> counter = TDigitCounter::Create(2, 3);
  counter->SetDigit(1, 1);  // crossing 2
  EXPECT_EQ(RewriteLinkSigns("link crossings 3 signs 1 1 1 code 1 -2 3 -1 +2 -3 framing 2 end", *counter),
            "link crossings 3 signs 1 -1 1 code 1 2 3 -1 -2 -3 framing 2 end");
  // Nothing changes with all digits 0.
  counter->Fill(0);
  EXPECT_EQ(RewriteLinkSigns("link signs 1 1 1 code 1 -2 3 -1 2 -3 end", *counter),
            "link signs 1 1 1 code 1 -2 3 -1 2 -3 end");
}

// From the 126th link on every crossing change is tried; one that leaves a
// component passing only over the others is no link code. It is passed over
// without a message box (a link of n crossings has 2^(n-1) changes), and the
// findings file names the link once, with the count and the reason.
TEST(LinkSignExperiment, ChangesThatGiveNoLinkArePassedOverQuietly) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sorvelin_sign_experiment_" + std::to_string(getpid()) + ".txt");
  std::filesystem::remove(file);
  TLinkSignExperiment experiment(file.string());
  ClearMessageBoxLog();
  // Changing crossing 2 of the Hopf link leaves its first component over
  // the second at both crossings.
  const std::string hopf = "link code 1 -2 code 2 -1 end";
  for (int call = 1; call <= 126; ++call) experiment.RunLinkSignExperiment(hopf, "Hopf" + std::to_string(call), nullptr);
  EXPECT_TRUE(MessageBoxLog().empty()) << MessageBoxLog().front();
  const std::string found = ReadFile(file);
  EXPECT_EQ(found.find("%Hopf125:"), std::string::npos) << "the first 125 links are met as written";
  EXPECT_NE(found.find("%Hopf126: 1 crossing change gives no link diagram and was passed over (Code of component"),
            std::string::npos)
      << found;
  std::filesystem::remove(file);
}

TEST(LinkSignExperiment, BigonsAndSplitDiagrams) {
  struct Case {
    const char* text;
    bool bigon;
    bool split;
  };
  const std::vector<Case> cases = {
      {"link code 1 -2 3 -1 2 -3 end", false, false},             // trefoil
      {"link code 1 -2 code 2 -1 end", false, false},             // Hopf link: equal signs
      {"link code 1 2 -3 -4 code -2 -1 4 3 end", true, false},    // a bigon of opposite signs
      {"link code 1 -1 2 3 code 4 -4 -3 -2 end", true, true},     // one circle over the other
  };
  for (const Case& c : cases) {
    const auto link = Parsed(c.text);
    EXPECT_EQ(HasReidemeisterTwoBigon(*link), c.bigon) << c.text;
    EXPECT_EQ(IsVisiblySplit(*link), c.split) << c.text;
  }
}

TEST(LinkDiagramExperiments, LatexRowAndHistograms) {
  // The trefoil's interleaving pairs of opposite first passages: (1, 2)
  // first passed over, (2, 3) first passed under; a classical diagram winds
  // nowhere, so every gcd is gcd(0, 0) = 0 and every term is z^0; its
  // degree h(Q) is 0 too.
  const auto trefoil = Parsed("link code 1 -2 3 -1 2 -3 end");
  EXPECT_EQ(KnotLatexRow(*trefoil, "3_1\nextra"), "$3_1$ & $1$ & $1$ & $1$ & $1$ \\\\\r\n");
  EXPECT_EQ(TorusKnotDegreeText(*trefoil).rfind("h(Q)=0\t|Q| =0\r\nq=", 0), 0U) << TorusKnotDegreeText(*trefoil);
  EXPECT_EQ(KnotLatexRow(*trefoil, "").rfind("$1$ & $1$ & ", 0), 0U);

  TTorusDiagramHistograms histograms;
  const auto torus = Parsed("link t^2 signs 1 1 code -1 2 t1 1 -2 l1 end");
  histograms.AddCrossingExcess(*trefoil);  // no windings: |Q| = 0, excess 3
  histograms.AddCrossingExcess(*torus);
  histograms.AddDeterminantExcess(*trefoil);
  EXPECT_EQ(histograms.CrossingExcess(3), 1U);
  unsigned counted = 0;
  for (int k = 0; k < 6; ++k) counted += histograms.CrossingExcess(k);
  EXPECT_EQ(counted, 2U);
  EXPECT_EQ(histograms.DeterminantExcess(0), 1U) << "every crossing gives one z^0 term";
  EXPECT_EQ(histograms.CrossingExcessText().substr(0, 5), "0\t" + std::to_string(histograms.CrossingExcess(0)) + "\r\n");
}

namespace {

constexpr const char* kTorusDiagram = "link t^2 signs 1 1 code -1 2 t1 1 -2 l1 end";

TEST(TorusBracketProbe, PrintsTheBracketAndCountsSingleLoopStates) {
  const auto torus = Parsed(kTorusDiagram);
  TOutput output;
  unsigned single = 0;
  EXPECT_EQ(TorusBracketProbe(*torus, &output, &single), 0);
  // Every state of this diagram leaves one loop that bounds no disc.
  EXPECT_EQ(std::string(output.Text()), "(-t^{-10}+t^{-6}+t^{-4})z\r\n\r\nPrime!\r\n");
  EXPECT_EQ(single, 1u);
  EXPECT_EQ(TorusBracketProbe(*torus, nullptr, &single), 0);
  EXPECT_EQ(single, 2u);
}

TEST(TorusDiagramGroups, TheNinetiethCallGroupsTheDiagramsKept) {
  const auto torus = Parsed(kTorusDiagram);
  TTorusDiagramGroups groups;
  for (int call = 1; call < TTorusDiagramGroups::kCalls; ++call) ASSERT_FALSE(groups.Add(*torus));
  EXPECT_TRUE(groups.Text().empty());
  EXPECT_EQ(groups.GroupText(), "Brackets\r\n89 1\r\nPolynomial pairs\r\n89 1\r\n");
  ASSERT_TRUE(groups.Add(*torus));
  EXPECT_EQ(groups.Text(), "Brackets\r\n90 1\r\nPolynomial pairs\r\n90 1\r\n");
  EXPECT_FALSE(groups.Add(*torus));
  EXPECT_EQ(groups.Calls(), 91);
  EXPECT_EQ(groups.Text(), "Brackets\r\n90 1\r\nPolynomial pairs\r\n90 1\r\n");
}

TEST(DiagramRecords, RepeatsAreCountedInEitherOrder) {
  TPairClassRecords classes;
  const auto trefoil = Parsed("link code 1 -2 3 -1 2 -3 end");
  EXPECT_EQ(classes.Add(*trefoil, "3_1"), 0);
  EXPECT_EQ(classes.Add(*Parsed("link code 1 -2 3 -4 2 -1 4 -3 end"), "4_1"), 0);
  EXPECT_EQ(classes.Add(*trefoil, "3_1 again"), 1);
  EXPECT_EQ(classes.Texts(), (std::vector<std::string>{"1 ", "-1 ", "1 "}));
  EXPECT_EQ(classes.Names().back(), "3_1 again");

  TPairRecords records;
  TLaurentPolynomial z;
  z.SetVariable('z').AddTerm({1, 1});
  TLaurentPolynomial two;
  two.SetVariable('z').AddTerm({2, 3});
  TPairRecords::TPresent present = records.Add("a", 2, 1, z, two);
  EXPECT_EQ(present.numbers, 0);
  EXPECT_EQ(present.polynomials, 0);
  EXPECT_EQ(records.NumberTexts().back(), "1 2");
  present = records.Add("b", 1, 2, two, z);
  EXPECT_EQ(present.numbers, 1);
  EXPECT_EQ(present.polynomials, 1);
  EXPECT_EQ(records.Names(), (std::vector<std::string>{"a", "b"}));
}

// The first test reads the code as a chord diagram, so it does not depend
// on where the code starts; the second takes each chord's span from its
// first passage to its second, as the code is written.
TEST(TripleRelations, CountsOfChordDiagramsAndTheirRotations) {
  EXPECT_TRUE(ChordsCross(0, 2, 1, 3));
  EXPECT_FALSE(ChordsCross(0, 3, 1, 2));
  EXPECT_TRUE(ChordsCross(3, 1, 0, 2));
  EXPECT_TRUE(ChordsCross(1, 3, 2, 0));
  // The trefoil 1 -2 3 -1 2 -3: crossing 1 at 0 and 3, 2 at 1 and 4, 3 at
  // 2 and 5. Walking 4, 5 meets crossings 2 and 3, each with its other
  // passage inside (0, 3).
  const auto trefoil = Parsed("link code 1 -2 3 -1 2 -3 end");
  EXPECT_EQ(SignedChordCount(*trefoil, 0, 3, 3, 0), 2 * trefoil->CrossingSign(2));
  EXPECT_EQ(SignedChordCount(*trefoil, 0, 3, 0, 3), 2 * trefoil->CrossingSign(2));
  struct Case {
    const char* code;
    const char* rotated;
  } cases[] = {
      {"link code 1 -2 3 -4 2 -1 4 -3 end", "link code -2 3 -4 2 -1 4 -3 1 end"},
      {"link code 1 -2 3 -1 2 -3 end", "link code -3 1 -2 3 -1 2 end"},
      {"link code -1 4 -3 1 -2 6 -5 3 -4 2 -6 5 end", "link code -5 3 -4 2 -6 5 -1 4 -3 1 -2 6 end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const TTripleRelationCounts a = TestTripleRelations(*Parsed(c.code));
    const TTripleRelationCounts b = TestTripleRelations(*Parsed(c.rotated));
    EXPECT_EQ(a.pairs, b.pairs);
    EXPECT_EQ(a.pairsHolding, b.pairsHolding);
    EXPECT_EQ(a.triples, b.triples);
  }
  // The trefoil's three chords cross pairwise; the nine counts of the
  // spans (0, 3), (1, 4), (2, 5) along each other are 2, 1, 1 / 1, 2, 1 /
  // 1, 1, 2 signed passages, all of one sign.
  EXPECT_EQ(SharedCrossingRelationSum(*trefoil, 1, 2, 3), 12 * trefoil->CrossingSign(1));
  const TTripleRelationCounts three = TestTripleRelations(*trefoil);
  EXPECT_EQ(three.pairs, 0u);
  EXPECT_EQ(three.triples, 3u);
  EXPECT_EQ(three.triplesHolding, 0u);
  // The figure-eight: its four pairs of opposite signs with crossing chords
  // hold the first test.
  const TTripleRelationCounts eight = TestTripleRelations(*Parsed("link code 1 -2 3 -4 2 -1 4 -3 end"));
  EXPECT_EQ(eight.pairs, 4u);
  EXPECT_EQ(eight.pairsHolding, 4u);
}

}  // namespace

// Known values of surgeries on links, from the text of the link to the name
// the commands print: Seifert invariants checked against the theory of torus
// knot surgery, torus bundles against their monodromy, and every name
// against the homology the spine itself gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/output.h"
#include "series/series_runner.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/recognize_report.h"
#include "support/shared_test_constants.h"

namespace {

constexpr int kHomologyGroup = 23;
constexpr int kSearchForSymmetries = 34;
constexpr int kMakeAssembling = 41;

// The trefoil of this code is the right-handed one: +1 surgery is the
// Poincare sphere (with the orientation that makes it -Sigma(2,3,5)).
const std::string kTrefoil = "link code 1 -2 3 -1 2 -3";
const std::string kFigureEight = "link code 1 -2 3 -4 2 -1 4 -3";

std::string Surgery(const std::string& link, const std::string& framing) {
  return link + " framing " + framing + " end\n";
}

// The Borromean rings with the framings of the three components.
std::string Borromean(const std::string& a, const std::string& b, const std::string& c) {
  return "link code 1 -6 5 -3 framing " + a + " code 4 -1 2 -5 framing " + b + " code 6 -4 3 -2 framing " + c +
         " end\n";
}

std::string Shown(int command, const std::string& text, TOptionValues options = {}) {
  const TCommandResult r = RunCommandOnText(command, text, options);
  EXPECT_EQ(r.outcome, TCommandOutcome::kDone) << text << r.shown;
  return r.shown;
}

// The order of H_1 from "H_1=Z_2+Z_3"; 0 when it is infinite.
long long HomologyOrder(const std::string& shown) {
  std::smatch m;
  if (!std::regex_search(shown, m, std::regex(R"(H_1=([0-9Z_+]+))"))) return -1;
  long long order = 1;
  std::stringstream terms(m[1].str());
  for (std::string term; std::getline(terms, term, '+');) {
    if (term == "0") continue;
    if (term == "Z") return 0;
    order *= std::stoll(term.substr(2));
  }
  return order;
}

struct TSeifertName {
  std::string text;  // "(S^2,(2,1),(3,1),(5,1),(1,-1) )"
  std::vector<std::pair<long long, long long>> pairs;
};

// The first "Seifert manifold (S^2,...)" of a report.
TSeifertName FirstSeifertOverTheSphere(const std::string& shown) {
  TSeifertName name;
  std::smatch m;
  if (!std::regex_search(shown, m, std::regex(R"(Seifert manifold (\(S\^2((?:,\(-?\d+,-?\d+\))*) \)))"))) return name;
  name.text = m[1];
  const std::string pairs = m[2];
  const std::regex pair(R"(\((-?\d+),(-?\d+)\))");
  for (auto it = std::sregex_iterator(pairs.begin(), pairs.end(), pair); it != std::sregex_iterator(); ++it)
    name.pairs.push_back({std::stoll((*it)[1]), std::stoll((*it)[2])});
  return name;
}

// |H_1| of the Seifert manifold over S^2 with these pairs: the absolute
// value of sum b_i prod_{j != i} a_j (0 for an infinite group).
long long SeifertHomologyOrder(const std::vector<std::pair<long long, long long>>& pairs) {
  long long sum = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    long long term = pairs[i].second;
    for (std::size_t j = 0; j < pairs.size(); ++j)
      if (j != i) term *= pairs[j].first;
    sum += term;
  }
  return std::llabs(sum);
}

std::vector<long long> Multiplicities(const std::vector<std::pair<long long, long long>>& pairs) {
  std::vector<long long> a;
  for (const auto& p : pairs)
    if (p.first > 1) a.push_back(p.first);
  std::sort(a.begin(), a.end());
  return a;
}

std::string LineWith(const std::string& shown, const std::string& what) {
  const std::size_t at = shown.find(what);
  if (at == std::string::npos) return {};
  const std::size_t begin = shown.rfind('\n', at);
  const std::size_t end = shown.find('\n', at);
  return shown.substr(begin == std::string::npos ? 0 : begin + 1, end == std::string::npos ? end : end - begin - 1);
}

}  // namespace

// p/q surgery on the (2,3) torus knot is Seifert fibred over S^2 with fibres
// of multiplicities 2, 3 and |6q - p|; it is a lens space when |6q - p| = 1,
// and |H_1| = |p|. The assembled molecule and the recognition name the same
// invariants, which must give the homology the spine has.
TEST(SurgeryKnownValues, TrefoilSurgeriesAreSeifertWithFibresTwoThreeAndSixQMinusP) {
  const struct {
    int p, q;
  } cases[] = {{1, 1}, {-1, 1}, {2, 1}, {-2, 1}, {3, 1}, {4, 1}, {-5, 1}, {0, 1}, {1, 2}, {-1, 2}, {3, 2}, {9, 2},
               {5, 1}, {7, 1}, {13, 2}, {11, 2}};
  for (const auto& c : cases) {
    const std::string framing = std::to_string(c.p) + "/" + std::to_string(c.q);
    SCOPED_TRACE(framing);
    const std::string text = Surgery(kTrefoil, framing);
    const long long order = HomologyOrder(Shown(kHomologyGroup, text));
    EXPECT_EQ(order, std::llabs(c.p));
    const std::string assembled = Shown(kMakeAssembling, text);
    const std::string recognized = Shown(kTillMain, text);
    const long long third = std::llabs(6LL * c.q - c.p);
    if (third == 1) {
      // Make Assembling prints the name on a line of its own, Recognize
      // after a tab.
      const std::string lens = "L(" + std::to_string(std::abs(c.p)) + ",";
      EXPECT_NE(assembled.find("\n" + lens), std::string::npos) << assembled;
      EXPECT_NE(recognized.find("\t" + lens), std::string::npos) << recognized;
      continue;
    }
    const TSeifertName name = FirstSeifertOverTheSphere(assembled);
    ASSERT_FALSE(name.text.empty()) << assembled;
    std::vector<long long> expected = {2, 3, third};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Multiplicities(name.pairs), expected) << name.text;
    EXPECT_EQ(SeifertHomologyOrder(name.pairs), order) << name.text;
    EXPECT_EQ(FirstSeifertOverTheSphere(recognized).text, name.text) << recognized;
  }
}

// At p = 6q the fibre of multiplicity 0 makes the surgery reducible:
// 6-surgery on the trefoil is L(2,1) # L(3,1), never a "Seifert manifold"
// with a fibre (0,1).
TEST(SurgeryKnownValues, TheReducibleTrefoilSurgeryIsAConnectedSumOfLensSpaces) {
  const std::string text = Surgery(kTrefoil, "6");
  for (int command : {kMakeAssembling, kTillMain}) {
    SCOPED_TRACE(command);
    const std::string shown = Shown(command, text);
    EXPECT_NE(shown.find("Item 1  - RP^3"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Item 2  - L(3,1)"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Seifert manifold"), std::string::npos) << shown;
    EXPECT_NE(shown.find("H_1=Z_6"), std::string::npos) << shown;
  }
}

// Closed manifolds with their names, geometries and homology: the Poincare
// sphere and Sigma(2,3,7) from the trefoil, torus bundles from the figure
// eight and the Borromean rings (framings a, b, 0 give the monodromy
// (1 a; 0 1)(1 0; -b 1) of trace 2 - ab, a third framing n the Nil bundle
// (1 n; 0 1)), the graph manifold of 4-surgery on the figure eight.
TEST(SurgeryKnownValues, ClosedManifoldsHaveTheirNamesGeometriesAndHomology) {
  const struct {
    std::string text;
    const char* name;
    const char* geometry;
    const char* homology;
  } cases[] = {
      {Surgery(kTrefoil, "1"), "Seifert manifold (S^2,(2,1),(3,1),(5,1),(1,-1) )", "Elliptic", "H_1=0"},
      {Surgery(kTrefoil, "-1"), "Seifert manifold (S^2,(2,1),(3,1),(7,1),(1,-1) )", "SL_2R", "H_1=0"},
      {Surgery(kTrefoil, "0"), "Seifert manifold (S^2,(2,1),(3,1),(6,1),(1,-1) )", "Flat", "H_1=Z"},
      {Surgery(kTrefoil, "0"), "Stallings manifold with fiber a torus: ( 1 -1 ) ( 1 0 )", "Flat", "H_1=Z"},
      {Surgery(kTrefoil, "4"), "Seifert manifold (S^2,(2,1),(2,1),(3,1),(1,-1) )", "Elliptic", "H_1=Z_4"},
      {Surgery(kFigureEight, "0"), "Stallings manifold with fiber a torus: ( 2 1 ) ( 1 1 )", "Sol", "H_1=Z"},
      {Surgery(kFigureEight, "1"), "Seifert manifold (S^2,(2,1),(3,1),(7,1),(1,-1) )", "SL_2R", "H_1=0"},
      {Surgery(kFigureEight, "4"), "Seifert atom 2 (D^2,(2,1),(3,1) )", "Nongeometric", "H_1=Z_4"},
      {Borromean("0", "0", "0"), "Stallings manifold with fiber a torus: ( 1 0 ) ( 0 1 )", "Flat", "H_1=Z+Z+Z"},
      {Borromean("0", "0", "1"), "Stallings manifold with fiber a torus: ( 1 1 ) ( 0 1 )", "Nil", "H_1=Z+Z"},
      {Borromean("0", "0", "2"), "Stallings manifold with fiber a torus: ( 1 2 ) ( 0 1 )", "Nil", "H_1=Z_2+Z+Z"},
      {Borromean("1", "-1", "0"), "Stallings manifold with fiber a torus: ( 2 1 ) ( 1 1 )", "Sol", "H_1=Z"},
      {Borromean("2", "-1", "0"), "Stallings manifold with fiber a torus: ( 3 1 ) ( 2 1 )", "Sol", "H_1=Z_2+Z"},
      {Borromean("2", "1", "0"), "Seifert manifold (S^2,(2,1),(4,1),(4,1),(1,-1) )", "Flat", "H_1=Z_2+Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + c.name);
    const std::string shown = Shown(kTillMain, c.text);
    EXPECT_EQ(Shown(kHomologyGroup, c.text).find(c.homology), 0u);
    EXPECT_NE(shown.find(c.homology), std::string::npos) << shown;
    const std::string line = LineWith(shown, c.name);
    ASSERT_FALSE(line.empty()) << shown;
    // The geometry stands on the entry's summary line: after the name of a
    // single presentation, alone before several; a compound's, not on its
    // pieces'.
    const std::string where = line.find("Seifert atom") == 0 ? shown : line + "\n" + RecognizedSummary(shown);
    EXPECT_NE(where.find(c.geometry), std::string::npos) << shown;
  }
}

// Without a framing the link gives its exterior: the figure eight's is the
// table atom Q2_2 (the census manifold m004), which ends a Till Main search
// at once; the trefoil's is a Seifert piece over the disc with fibres 2, 3.
TEST(SurgeryKnownValues, KnotExteriorsAreAHyperbolicAtomAndASeifertPiece) {
  const TOptionValues defaults;
  const std::string eight = Shown(kTillMain, kFigureEight + " end\n", defaults);
  EXPECT_NE(eight.find("\tQ2_2 ('cPcbbbiht')"), std::string::npos) << eight;
  EXPECT_NE(eight.find("H_1=Z"), std::string::npos) << eight;
  EXPECT_EQ(RecognitionOutcomeOnText(kFigureEight + " end\n", kModeTillMain, defaults).stages, 1);

  const std::string trefoil = Shown(kTillMain, kTrefoil + " end\n", defaults);
  EXPECT_NE(trefoil.find("Seifert atom 1 (D^2,(2,1),(3,1) )"), std::string::npos) << trefoil;
  EXPECT_EQ(trefoil.find("Exceptional"), std::string::npos) << trefoil;
  EXPECT_EQ(RecognitionOutcomeOnText(kTrefoil + " end\n", kModeTillMain, defaults).stages, 1);
}

// The exceptional surgeries on the figure eight (slopes -4 to 4) are not
// hyperbolic, yet the first leaves of their searches give a Dehn filling of
// the knot's exterior, the table atom Q2_2, whose volume cannot be
// computed. That is no answer to settle for: Till Main and a series item go
// on to the manifold (a Sol torus bundle, small Seifert manifolds, a graph
// manifold), with the settings of a fresh profile.
TEST(SurgeryKnownValues, ExceptionalSurgeriesOnTheFigureEightAreNamedBeyondTheirFilling) {
  const char* const sigma237 = "Seifert manifold (S^2,(2,1),(3,1),(7,1),(1,-1) )";
  const char* const sfs245 = "Seifert manifold (S^2,(2,1),(4,1),(5,1),(1,-1) )";
  const char* const sfs334 = "Seifert manifold (S^2,(3,1),(3,1),(4,1),(1,-1) )";
  const char* const graph = "Seifert atom 2 (D^2,(2,1),(3,1) )";
  const struct {
    int p;
    const char* name;
  } cases[] = {
      {0, "Stallings manifold with fiber a torus: ( 2 1 ) ( 1 1 )"},
      {1, sigma237}, {-1, sigma237}, {2, sfs245}, {-2, sfs245}, {3, sfs334}, {-3, sfs334}, {4, graph}, {-4, graph},
  };
  const TOptionValues defaults;
  TOutput output;
  TSeriesRunner runner(defaults, output);
  ASSERT_EQ(runner.Run(Surgery(kFigureEight, "-4")), 1);
  const std::string series = output.Text();
  ASSERT_NE(series.find("9 framings handled"), std::string::npos) << series;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    const std::string shown = Shown(kTillMain, Surgery(kFigureEight, std::to_string(c.p)), defaults);
    EXPECT_NE(shown.find(c.name), std::string::npos) << shown;
    EXPECT_NE(RecognizedName(shown).rfind("Dehn filling", 0), 0u) << shown;
    // The series item: its line and the lines of its pieces.
    const std::size_t at = series.find("\r\n(" + std::to_string(c.p) + "/1)\t");
    ASSERT_NE(at, std::string::npos) << series;
    const std::string item = series.substr(at, series.find("\r\n\r\n", at + 2) - at);
    EXPECT_NE(item.find(c.name), std::string::npos) << item;
    EXPECT_EQ(item.find("Dehn filling"), std::string::npos) << item;
  }
}

// A filling is named by the slope in the table's own coordinates or not at
// all. Surgeries on the figure eight with different homology once all read
// "Dehn filling Q2_2(-1,0)": the slope the piece carried in its own
// coordinates. A name now stands for one manifold.
TEST(SurgeryKnownValues, AFillingNameNeverStandsForTwoManifolds) {
  std::map<std::string, std::set<long long>> homologyByName;
  for (const char* framing : {"0", "1", "-1", "2", "3", "5", "1/2"}) {
    const std::string text = Surgery(kFigureEight, framing);
    const std::string shown = Shown(kMakeAssembling, text);
    const std::string line = LineWith(shown, "Dehn filling");
    if (!line.empty()) homologyByName[line].insert(HomologyOrder(Shown(kHomologyGroup, text)));
  }
  for (const auto& [name, orders] : homologyByName) EXPECT_EQ(orders.size(), 1u) << name;
}

// Till First ends at its first presentation; Try All, within its time,
// finds at least the same: 4-surgery on the trefoil is a prism manifold,
// also fibred over RP^2. (That Try All finds more, given the time, is a slow
// test: how far it gets in a second depends on the build.)
TEST(SurgeryKnownValues, TryAllFindsAtLeastTheFirstPresentations) {
  const TOptionValues options;
  const std::string text = Surgery(kTrefoil, "4");
  const std::string first = Shown(kTillFirst, text, options);
  const std::string all = Shown(kTryAll, text, options);
  EXPECT_EQ(RecognitionOutcomeOnText(text, kModeTillFirst, options).stages, 1);
  EXPECT_GE(RecognizedNames(all).size(), RecognizedNames(first).size()) << first << all;
  for (const char* name : {"Seifert manifold (S^2,(2,1),(2,1),(3,1),(1,-1) )", "Seifert manifold (RP^2,(1,3) )"}) {
    EXPECT_NE(first.find(name), std::string::npos) << first;
    EXPECT_NE(all.find(name), std::string::npos) << all;
  }
  EXPECT_EQ(HomologyOrder(all), 4);
}

// The symmetries of the trefoil exterior's spine act on its torus by
// matrices that, with the identity, form a group (the image of the group of
// symmetries); each is +-1 on the torus of a knot exterior. Closed surgeries
// have only spheres, each sent to itself.
TEST(SurgeryKnownValues, SymmetriesOfLinkSpinesAreSane) {
  const std::string exterior = Shown(kSearchForSymmetries, kTrefoil + " end\n");
  const std::regex torus(R"(\tTorus 1 -> Torus 1: \((-?\d+) (-?\d+)\) \((-?\d+) (-?\d+)\))");
  using TMatrix = std::vector<long long>;
  std::set<TMatrix> matrices = {{1, 0, 0, 1}};
  int count = 0;
  for (auto it = std::sregex_iterator(exterior.begin(), exterior.end(), torus); it != std::sregex_iterator(); ++it) {
    ++count;
    matrices.insert({std::stoll((*it)[1]), std::stoll((*it)[2]), std::stoll((*it)[3]), std::stoll((*it)[4])});
  }
  ASSERT_GT(count, 0) << exterior;
  EXPECT_NE(exterior.find(std::to_string(count) + " symmetries were found:"), std::string::npos) << exterior;
  for (const TMatrix& a : matrices) {
    EXPECT_TRUE(a == TMatrix({1, 0, 0, 1}) || a == TMatrix({-1, 0, 0, -1})) << exterior;
    for (const TMatrix& b : matrices) {
      const TMatrix ab = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                          a[2] * b[1] + a[3] * b[3]};
      EXPECT_EQ(matrices.count(ab), 1u) << exterior;
    }
  }

  const std::string closed = Shown(kSearchForSymmetries, Surgery(kTrefoil, "1"));
  EXPECT_EQ(closed.find("Torus"), std::string::npos) << closed;
  const std::regex sphere(R"(\t Sphere (\d+) -> Sphere (\d+))");
  int spheres = 0;
  for (auto it = std::sregex_iterator(closed.begin(), closed.end(), sphere); it != std::sregex_iterator(); ++it) {
    ++spheres;
    EXPECT_EQ((*it)[1], (*it)[2]) << closed;
  }
  EXPECT_GT(spheres, 0) << closed;
}

// Surgery on a knot of the table is named by the knot and the slope of the
// framing, (p,q) for p/q (p meridians, q longitudes), with H_1 = Z_|p|. The
// figure eight is amphichiral: -p/q surgery is the same manifold, with the
// same name. 5_2 (drawn here with its crossing signs) is not.
TEST(SurgeryKnownValues, SurgeryOnATableKnotIsNamedByTheKnotAndTheFraming) {
  constexpr int kRecognizeCommand = 46;
  const std::string fiveTwo = "link crossings 5 signs 1 1 1 1 1 code 1 -2 3 -1 4 -5 2 -3 5 -4";
  struct TCase {
    const std::string& link;
    const char* framing;
    const char* name;
    long long order;
  };
  for (const TCase& c : {TCase{kFigureEight, "5", "(K4_1;(5,1) )", 5}, TCase{kFigureEight, "-7/2", "(K4_1;(7,2) )", 7},
                         TCase{fiveTwo, "7/2", "(K5_2;(7,2) )", 7}, TCase{fiveTwo, "-7/2", "(K5_2;(-7,2) )", 7}}) {
    const std::string shown = Shown(kRecognizeCommand, Surgery(c.link, c.framing));
    EXPECT_NE(shown.find(c.name), std::string::npos) << c.framing << shown;
    EXPECT_EQ(HomologyOrder(shown), c.order) << shown;
  }
}

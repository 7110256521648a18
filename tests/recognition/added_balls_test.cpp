// The count of added balls ("#kD^3") in a recognised name. A special spine
// of a closed manifold M thickens to M less s balls, one for each boundary
// sphere; the name of M stands for M less one ball, so the name says the
// k = s - 1 balls more that the spine's manifold lacks. The count belongs to
// the spine, not to the moves that simplified it: those fill the balls in
// one by one (piercing), and the count must not follow them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "model/object_table.h"
#include "model/spine.h"
#include "recognition/description_building.h"
#include "shell/document_commands.h"
#include "shell/examples.h"
#include "shell/options.h"
#include "support/boundary_characteristics.h"
#include "support/model_heap.h"
#include "support/parsed_document.h"
#include "support/shared_test_constants.h"

namespace {

constexpr int kMakeAssemblingId = 41;

// The boundary spheres of the spine's thickening; every other boundary
// surface fails the test (the cases are spines of closed manifolds).
int SphereCount(const std::string& text) {
  TParsed parsed(text);
  TSpine& spine = parsed.Spine();
  spine.SplitIntoComponents();
  EXPECT_EQ(spine.Thicken(1), 1) << text;
  const std::vector<int> euler = BoundaryCharacteristics(spine);
  EXPECT_TRUE(std::all_of(euler.begin(), euler.end(), [](int e) { return e == 2; })) << text;
  return static_cast<int>(euler.size());
}

// Every "#kD^3" of a report.
std::vector<std::string> BallCounts(const std::string& report) {
  static const std::regex count("#[0-9]+D\\^3");
  std::vector<std::string> counts;
  for (auto it = std::sregex_iterator(report.begin(), report.end(), count); it != std::sregex_iterator(); ++it)
    counts.push_back(it->str());
  return counts;
}

// The name, then the count when there is one: "L(5,2)          #2D^3".
bool NamesWithCount(const std::string& report, const std::string& name, int balls) {
  if (balls == 0) return report.find(name) != std::string::npos;
  return report.find(name) != std::string::npos &&
         std::regex_search(report, std::regex(std::regex_replace(name, std::regex(R"([()^+])"), R"(\$&)") +
                                               " *#" + std::to_string(balls) + "D\\^3"));
}

// Three special spines of L(5,2), one, two and three boundary spheres (the
// later ones by 1-4 moves on the first), and example 1, S^2 x I: the 3-sphere
// less two balls. Recognition and the assembling both say the spine's count.
TEST(AddedBalls, TheCountFollowsTheSpineNotThePathOfMoves) {
  const std::string example(ExampleText(1).value_or(""));
  ASSERT_FALSE(example.empty());
  const struct {
    std::string text;
    const char* name;
    int spheres;
  } cases[] = {
      {"bkaajn\n", "L(5,2)", 1},
      {"eLPkbcdddlgvvf\n", "L(5,2)", 2},
      {"hLLLQkbcfgefggdfpadsfs\n", "L(5,2)", 3},
      {example, "S^3", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const int spheres = SphereCount(c.text);
    EXPECT_EQ(spheres, c.spheres);  // the case is the one meant
    const int balls = spheres - 1;
    for (int command : {kRecognize, kMakeAssemblingId}) {
      SCOPED_TRACE(command);
      const TCommandResult r = RunCommandOnText(command, c.text, TOptionValues{});
      ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
      EXPECT_TRUE(NamesWithCount(r.shown, c.name, balls)) << r.shown;
      const std::vector<std::string> counts = BallCounts(r.shown);
      if (balls == 0) {
        EXPECT_TRUE(counts.empty()) << r.shown;
      } else {
        EXPECT_FALSE(counts.empty()) << r.shown;
        for (const std::string& k : counts) EXPECT_EQ(k, "#" + std::to_string(balls) + "D^3") << r.shown;
      }
    }
  }
}

// Every name of one manifold lacks the same balls: the presentations that
// the classification derives from a molecule made afresh (a Seifert space
// over RP^2 also fibred over S^2) stand under the entry's line with the
// spine's count, and a connected sum carries it once, however its summands
// were split.
// With the setting to ignore added balls no name has any.
TEST(AddedBalls, EveryPresentationAndSummandCarriesTheCountOnce) {
  const struct {
    const char* text;
    int command;
    std::vector<const char*> names;
  } cases[] = {
      // A Heegaard spine: the handlebodies' meridian discs leave two balls.
      // Its two presentations are listed under the entry's line, which
      // carries the count.
      {"heegaard 2 1 1 1 2 3\n", kRecognize, {"Seifert manifold (S^2,(2,1),(2,1),(2,1),(1,-1) )", "(RP^2,(1,2) )"}},
      // Surgery on the trefoil with framing 6 is RP^3 # L(3,1).
      {"link code 1 -2 3 -1 2 -3 framing 6 end\n", kRecognize, {"RP^3", "L(3,1)"}},
      {"link code 1 -2 3 -1 2 -3 framing 6 end\n", kMakeAssemblingId, {"RP^3", "L(3,1)"}},
  };
  for (const auto& c : cases) {
    for (const int ignore : {0, 1}) {
      SCOPED_TRACE(std::string(c.text) + " command " + std::to_string(c.command) + " ignore " +
                   std::to_string(ignore));
      if (ignore == 1 && c.command == kMakeAssemblingId) continue;  // the setting is the recognition's
      const int balls = ignore == 1 ? 0 : SphereCount(c.text) - 1;
      if (ignore == 0) {
        ASSERT_GT(balls, 0);
      }
      TOptionValues options;
      options.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls = ignore;
      const TCommandResult r = RunCommandOnText(c.command, c.text, options);
      ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
      for (const char* name : c.names) EXPECT_NE(r.shown.find(name), std::string::npos) << name << "\n" << r.shown;
      const std::vector<std::string> counts = BallCounts(r.shown);
      const std::size_t expected = ignore == 1 ? 0U : 1U;
      EXPECT_EQ(counts.size(), expected) << r.shown;
      for (const std::string& k : counts) EXPECT_EQ(k, "#" + std::to_string(balls) + "D^3") << r.shown;
    }
  }
}

// A boundary surface of higher genus is no missing ball (recognition refuses
// such manifolds, but the count must not claim balls for them either); a
// molecule read from a table file keeps no sphere count, and there every
// surface but the tori is taken for a sphere, as before.
TEST(AddedBalls, OnlySpheresAreMissingBalls) {
  TScopedModelHeap heap;
  const struct {
    int other, tori, spheres, balls;
  } cases[] = {
      {1, 0, 1, 0},   // a spine of a closed manifold with one sphere
      {3, 0, 3, 2},   // three spheres
      {2, 1, 2, 2},   // two spheres beside a torus
      {2, 1, 1, 1},   // a sphere and a surface of genus 2 beside a torus
      {2, 0, 1, 1},   // a sphere and a surface of genus 2
      {2, 0, 0, 0},   // two surfaces of genus 2
      {3, 0, -1, 2},  // read from a file: no sphere count
      {2, 1, -1, 2},
  };
  for (const auto& c : cases) {
    TObjectTable molecule;
    molecule.SetBoundaryCounts(c.other, c.tori);
    molecule.SetSphereBoundaryCount(c.spheres);
    EXPECT_EQ(AddedBalls(molecule), c.balls) << c.other << " " << c.tori << " " << c.spheres;
  }
}

}  // namespace

// The cube face-gluing analysis on gluings whose classes can be counted by
// hand.
//
// Both cubes are numbered alike: corners 1..4 go round the bottom square,
// 5..8 round the top, corner k + 4 above corner k; the second cube has the
// same corners plus 10. Its faces are the bottom [1 2 3 4], the top
// [5 6 7 8] and the sides [1 2 6 5], [2 3 7 6], [3 4 8 7], [4 1 5 8].
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "research/cube_gluings.h"
#include "research/experiment.h"
#include "support/test_folder.h"

namespace {

// The label of a corner in the gluing text (the inverse of the reader's table).
int LabelOf(int corner) {
  static const std::map<int, int> labels{{1, 107},  {2, 108},  {3, 109},  {4, 110},  {7, 111},
                                         {8, 112},  {5, 113},  {6, 114},  {11, 207}, {12, 208},
                                         {13, 209}, {14, 210}, {17, 211}, {18, 212}, {15, 213},
                                         {16, 214}};
  auto found = labels.find(corner);
  return found == labels.end() ? 999 : found->second;
}

struct TGluing {
  TCubeFace source;
  TCubeFace image;
};

std::string GluingText(const std::vector<TGluing>& gluings) {
  std::string text = "Some header\r\nTriangulation of two cubes\r\n\r\n";
  for (const TGluing& g : gluings) {
    for (int i = 0; i < 4; ++i) {
      text += "(" + std::to_string(i) + "," + std::to_string(LabelOf(g.source[i])) + ") ";
      text += "(" + std::to_string(i) + "," + std::to_string(LabelOf(g.image[i])) + ") ";
    }
    text += "\r\n";
  }
  return text;
}

int Count(const std::string& text, const std::string& word) {
  int count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// The double of a cube: every face of the first cube glued to the same face
// of the second, corner k to corner k + 10. Each edge [u, v] of the first
// cube is identified with [u + 10, v + 10] only, so there are 12 edge
// classes; each corner k with k + 10 only, so 8 vertex classes.
const std::vector<TGluing> kDouble = {
    {{1, 2, 3, 4}, {11, 12, 13, 14}}, {{5, 6, 7, 8}, {15, 16, 17, 18}},
    {{1, 2, 6, 5}, {11, 12, 16, 15}}, {{2, 3, 7, 6}, {12, 13, 17, 16}},
    {{3, 4, 8, 7}, {13, 14, 18, 17}}, {{4, 1, 5, 8}, {14, 11, 15, 18}},
};

// The 3-torus R^3 / (2Z x Z x Z) cut into two unit cubes, the first cube at
// x in [0, 1], the second at x in [1, 2] (corner 1 at the origin, 2 along x,
// 4 along y, 5 along z). Gluings: the x = 1 faces to each other, the second
// cube's x = 2 face to the first's x = 0, and each cube's y and z faces to
// their opposites by translation. Corners fall into two classes, x even
// ({1 4 5 8 12 13 16 17}) and x odd; edges into six: the x-edges of each cube
// (two classes), the y-edges and the z-edges at x even and at x odd (four).
const std::vector<TGluing> kTorus = {
    {{2, 3, 7, 6}, {11, 14, 18, 15}},     {{12, 13, 17, 16}, {1, 4, 8, 5}},
    {{1, 2, 6, 5}, {4, 3, 7, 8}},         {{1, 2, 3, 4}, {5, 6, 7, 8}},
    {{11, 12, 16, 15}, {14, 13, 17, 18}}, {{11, 12, 13, 14}, {15, 16, 17, 18}},
};

// Two gluings in the labels of the text, found by a search over gluings:
// the first folds the cubes into four edge classes and four vertex classes,
// the only shape that gives 1, and its faces are listed; the second has four
// edge classes too but a single vertex class, which lists no face.
const char* const kFourAndFour =
    "Header\r\nTriangulation of two cubes\r\n\r\n"
    "(0,207) (0,112) (1,208) (1,113) (2,214) (2,114) (3,213) (3,111)\r\n"
    "(0,109) (0,114) (1,110) (1,108) (2,112) (2,109) (3,111) (3,111)\r\n"
    "(0,207) (0,109) (1,208) (1,108) (2,209) (2,107) (3,210) (3,110)\r\n"
    "(0,110) (0,211) (1,107) (1,209) (2,113) (2,208) (3,112) (3,214)\r\n"
    "(0,107) (0,209) (1,108) (1,210) (2,114) (2,212) (3,113) (3,211)\r\n"
    "(0,213) (0,213) (1,214) (1,207) (2,211) (2,210) (3,212) (3,212)\r\n";
const char* const kFourAndOne =
    "Header\r\nTriangulation of two cubes\r\n\r\n"
    "(0,109) (0,213) (1,110) (1,212) (2,112) (2,210) (3,111) (3,207)\r\n"
    "(0,110) (0,112) (1,107) (1,113) (2,113) (2,114) (3,112) (3,111)\r\n"
    "(0,207) (0,114) (1,208) (1,113) (2,209) (2,107) (3,210) (3,108)\r\n"
    "(0,209) (0,213) (1,210) (1,214) (2,212) (2,211) (3,211) (3,212)\r\n"
    "(0,208) (0,109) (1,209) (1,111) (2,211) (2,114) (3,214) (3,108)\r\n"
    "(0,107) (0,207) (1,108) (1,208) (2,109) (2,214) (3,110) (3,213)\r\n";

TEST(CubeGluings, ClassCountsOfHandCountedGluings) {
  struct TCase {
    const char* name;
    std::string text;
    int edges;
    int vertices;
    int result;
    int faces;
  };
  const TCase cases[] = {
      {"double of a cube", GluingText(kDouble), 12, 8, 0, 0},
      {"3-torus", GluingText(kTorus), 6, 2, 0, 0},
      {"four and four", kFourAndFour, 4, 4, 1, 5},
      {"four and one", kFourAndOne, 4, 1, 0, 0},
  };
  for (const TCase& c : cases) {
    std::string output = "kept:";
    std::string error;
    const std::optional<int> result = ReadCubeGluings(output, c.text, &error);
    ASSERT_TRUE(result.has_value()) << c.name << ": " << error;
    EXPECT_EQ(*result, c.result) << c.name;
    EXPECT_EQ(output.rfind("kept:\r\n[", 0), 0u) << c.name;  // appended to what was there
    EXPECT_EQ(Count(output, "\r\nEdge"), c.edges) << c.name << output;
    EXPECT_EQ(Count(output, "\r\nVertex"), c.vertices) << c.name << output;
    EXPECT_EQ(Count(output, "Face["), c.faces) << c.name << output;
  }
}

// The driver prints the report as it is made: every gluing line after a
// line break of its own, the first too, so that the report opens with an
// empty line.
TEST(CubeGluings, TheExperimentReportOpensWithTheLineBreakOfTheFirstGluing) {
  const std::filesystem::path folder = FreshTestFolder("cube_gluings");
  const TExperimentDriver* driver = FindExperiment("cube-gluings");
  ASSERT_NE(driver, nullptr);
  TExperimentRun run(folder, {}, GluingText(kTorus));
  ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
  EXPECT_EQ(run.ReportText().rfind("\n[2 3 7 6] -> [11 14 18 15]\n[12 13 17 16] -> [1 4 8 5]\n", 0), 0u)
      << run.ReportText();
  EXPECT_NE(run.ReportText().find("\nNot four edge classes and four vertex classes\n"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(CubeGluings, FaceLinesOfTheFourAndFourGluingFoldAcrossADiagonal) {
  std::string output;
  ASSERT_EQ(ReadCubeGluings(output, kFourAndFour, nullptr), 1);
  // Each face line names a source face [a b c d] and the vertex classes
  // [e f g h] of its corners: a fold across a and c has e = g apart from f
  // and h; one across b and d has f = h apart from e and g. "twice" follows
  // when the other diagonal is one class too.
  int lines = 0;
  for (std::size_t at = output.find("Face["); at != std::string::npos; at = output.find("Face[", at + 1)) {
    const std::string line = output.substr(at, output.find("\r\n", at) - at);
    int a, b, c, d, e, f, g, h;
    ASSERT_EQ(std::sscanf(line.c_str(), "Face[%d %d %d %d] Cubulation vertices [%d %d %d %d]", &a, &b, &c, &d, &e,
                          &f, &g, &h),
              8)
        << line;
    const bool acrossAC = e == g && e != f && e != h;
    const bool acrossBD = f == h && f != e && f != g;
    EXPECT_TRUE(acrossAC || acrossBD) << line;
    EXPECT_EQ(line.find(" twice cubulation vertex ") != std::string::npos, acrossAC ? f == h : e == g) << line;
    for (int v : {e, f, g, h}) EXPECT_TRUE(v >= 1 && v <= 4) << line;
    ++lines;
  }
  EXPECT_EQ(lines, 5);
}

TEST(CubeGluings, TorusClassesAreTheHandCountedOnes) {
  std::string output;
  ASSERT_TRUE(ReadCubeGluings(output, GluingText(kTorus), nullptr));
  EXPECT_NE(output.find("\r\nVertex1=1=4=5=8=12=13=16=17"), std::string::npos) << output;
  EXPECT_NE(output.find("\r\nVertex2=2=3=6=7=11=14=15=18"), std::string::npos) << output;
  // The four x-edges of the first cube in one class, all running the same way.
  EXPECT_NE(output.find("=[2,1]=[3,4]=[6,5]=[7,8]"), std::string::npos) << output;
  // The z-edges at x even, of both cubes.
  EXPECT_NE(output.find("=[1,5]=[4,8]=[12,16]=[13,17]"), std::string::npos) << output;
}

TEST(CubeGluings, UnknownLabelIsNoCorner) {
  // Corner 1 written with a label outside the table: it reads as 0, which
  // lies in no printed class, and corner 1 itself is named by no face.
  std::string text = GluingText(kDouble);
  for (std::size_t at = text.find(",107)"); at != std::string::npos; at = text.find(",107)")) {
    text.replace(at, 5, ",300)");
  }
  std::string output;
  ASSERT_TRUE(ReadCubeGluings(output, text, nullptr));
  EXPECT_NE(output.find("[0 2 3 4] -> [11 12 13 14]"), std::string::npos);
  const std::string classes = output.substr(output.find("\r\nEdge"));
  EXPECT_EQ(classes.find("[0,"), std::string::npos);
  EXPECT_EQ(classes.find(",0]"), std::string::npos);
  EXPECT_EQ(classes.find("=1="), std::string::npos);
  EXPECT_EQ(classes.find("=0="), std::string::npos);
  // Corner 11 now has no partner: a class of its own.
  bool alone = false;
  for (std::size_t at = 0; at < classes.size();) {
    std::size_t end = classes.find("\r\n", at);
    if (end == std::string::npos) end = classes.size();
    const std::string line = classes.substr(at, end - at);
    alone = alone || (line.rfind("Vertex", 0) == 0 && line.ends_with("=11") &&
                      line.find('=') == line.size() - 3);
    at = end + 2;
  }
  EXPECT_TRUE(alone) << classes;
}

TEST(CubeGluings, UnreadableTextsAreRefusedWithTheLine) {
  struct TCase {
    const char* name;
    std::string text;
    const char* said;
  };
  std::string shortLine = GluingText(kDouble);
  shortLine.replace(shortLine.find("(3,"), 3, "x3,");
  const TCase cases[] = {
      {"no Triangulation", "(1,107) (1,207)\r\n", "no line holds \"Triangulation\""},
      {"lower case", "triangulation\r\n(1,107)\r\n", "no line holds"},
      {"five lines", GluingText({kDouble.begin(), kDouble.end() - 1}), "the text ends after 5 of the six gluing lines"},
      {"a corner missing", shortLine, "line 4: gluing 1 needs eight corners"},
      {"not a number", "Triangulation\r\n(1,abc) (1,207)\r\n", "found '(1,abc)'"},
  };
  for (const TCase& c : cases) {
    std::string output = "untouched";
    std::string error;
    EXPECT_FALSE(ReadCubeGluings(output, c.text, &error).has_value()) << c.name;
    EXPECT_EQ(output, "untouched") << c.name;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
  }
}

TEST(CubeGluings, OneCubeVariant) {
  // The 3-torus from one cube: opposite faces glued by translation; all x-,
  // y- and z-edges fall into one class each.
  std::string output;
  PrintCubeEdgeClasses(output, {{1, 2, 6, 5}, {1, 2, 3, 4}, {1, 4, 8, 5}},
                       {{4, 3, 7, 8}, {5, 6, 7, 8}, {2, 3, 7, 6}});
  EXPECT_EQ(Count(output, " Edge"), 3) << output;
  EXPECT_EQ(output.find("\r\n"), std::string::npos);
}

}  // namespace

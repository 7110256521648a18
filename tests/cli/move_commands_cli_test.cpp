// The move commands of the command-line program: they print the step headers
// of their moves (with the intermediate report type the spine after each
// step, whose homology is that of the input), and the default moves end with
// what they found.
#include <set>
#include <sstream>
#include <string>

#include "cli_fixture.h"

namespace {

using cli_fixture::CliTest;
using cli_fixture::TRunResult;

class MoveCommandsCliTest : public CliTest {};

// The boundary curves of the last spine an intermediate report shows: from
// its commented homology line to the blank line after its cells.
std::string LastSpineOfReport(const std::string& report) {
  const std::size_t at = report.rfind("%\tH_1=");
  if (at == std::string::npos) return {};
  const std::size_t end = report.find("\n\n", at);
  return report.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// One step prints its step header and nothing more, whatever the report
// type: the step's number, its text and a blank line.
TEST_F(MoveCommandsCliTest, OneStepPrintsItsStepHeader) {
  const std::string header =
      "\t*** Step 1 ***\nCrude piercing of 'Cell #1' done\n2 collapsing(s) with 1 cutting(s) and 8 reduction(s) done\n\n";
  for (const char* settings : {"", "--set ReportType=1 ", "--set ReportType=2 "}) {
    SCOPED_TRACE(settings);
    const TRunResult r = Run(std::string(settings) + "make-one-step", "bkaajn\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, header);
  }
}

TEST_F(MoveCommandsCliTest, TheSpinesOfTheIntermediateReportHaveTheHomologyOfTheInput) {
  // Surgery on the trefoil, with the surgeries that would cut it apart
  // disabled: delicate piercings and short curves keep the manifold.
  const std::string input = "link code 1 -2 3 -1 2 -3 framing 5 end\n";
  const std::string homology = Run("homology-group", input).out;
  for (const char* command : {"make-default-moves", "make-one-step", "step-by-step", "go"}) {
    SCOPED_TRACE(command);
    TRunResult r = Run(std::string("--set DisableSurgeries=1 --set ReportType=3 ") + command, input);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("*** Step 1 ***\nDelicate piercing of"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("% "), std::string::npos) << r.out;
    const std::string spine = LastSpineOfReport(r.out);
    ASSERT_NE(spine.find("Cell #"), std::string::npos) << r.out;
    TRunResult again = Run("homology-group", spine);
    EXPECT_EQ(again.exitCode, 0) << spine << again.err;
    EXPECT_EQ(again.out, homology) << spine;
  }
}

// A closed manifold is pierced and cut into pieces: the default moves' report
// ends with the molecule of the pieces, and the two solid tori of a lens space
// meet p times.
TEST_F(MoveCommandsCliTest, PiecesCutOffArePrintedInTheMolecule) {
  const struct {
    const char* input;
    const char* edge;
  } cases[] = {
      {"bkaajn", "Edge 1 { Solid torus 1 (1,0), Solid torus 2 (-2,5) }"},
      {"bkaajj", "Edge 1 { Solid torus 1 (1,0), Solid torus 2 (1,-4) }"},
      {"cMcabbjaj", "Edge 1 { Solid torus 1 (1,0), Solid torus 2 (1,0) }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    TRunResult r = Run("make-default-moves", c.input);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\nCrude piercing of 'Cell #1' done\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nVertices : Solid torus 2,\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.edge), std::string::npos) << r.out;
  }
  // The twice-punctured sphere: piercing joins its two spheres, and what is
  // left is the disc of a ball; nothing is cut off. The default moves' short
  // report ends with the molecule all the same; the intermediate one never
  // has it.
  TRunResult ball = Run("--set ReportType=3 make-default-moves", "1\n2\n1 2 -1 -2\n");
  EXPECT_EQ(ball.exitCode, 0);
  EXPECT_NE(ball.out.find("\nDelicate piercing of"), std::string::npos) << ball.out;
  EXPECT_EQ(ball.out.find("Labeled Molecule"), std::string::npos) << ball.out;
  EXPECT_EQ(Run("--set DisableSurgeries=1 --set ReportType=3 make-default-moves", "bkaajn").out.find("Labeled Molecule"),
            std::string::npos);
  EXPECT_NE(Run("make-default-moves", "1\n2\n1 2 -1 -2\n").out.find("Labeled Molecule"), std::string::npos);
}

// After the moves, the report says what they found: the result only (type
// 1) appends the labeled molecule and its assembling; the short report (2,
// the default) a line end and the short information of the spine left, then
// the same. The assembling names the manifold as "Make Assembling" does.
TEST_F(MoveCommandsCliTest, TheDefaultMovesEndWithTheMoleculeAndItsAssembling) {
  const std::string surgery = "link code 1 -2 3 -1 2 -3 framing 5 end\n";
  const std::string assembled = Run("make-assembling", surgery).out;
  ASSERT_NE(assembled.find("Manifold Is :"), std::string::npos) << assembled;
  struct TCase {
    const char* settings;
    bool header;       // the step header and the short information before the moves
    bool information;  // the short information after them
  };
  for (const TCase& c : {TCase{"", true, true}, TCase{"--set ReportType=1 ", false, false}}) {
    SCOPED_TRACE(c.settings);
    TRunResult r = Run(std::string(c.settings) + "make-default-moves", surgery);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string& report = r.out;
    const std::size_t done = report.find("transformation(s) done\n");
    ASSERT_NE(done, std::string::npos) << r.out;
    EXPECT_EQ(report.find("*** Step 0 ***") != std::string::npos, c.header) << r.out;
    const std::size_t information = report.find("Cells    :", done);
    const std::size_t molecule = report.find("\tLabeled Molecule", done);
    const std::size_t assembling = report.find("Manifold Is :", done);
    EXPECT_EQ(information != std::string::npos, c.information) << r.out;
    ASSERT_NE(molecule, std::string::npos) << r.out;
    ASSERT_NE(assembling, std::string::npos) << r.out;
    if (c.information) {
      EXPECT_LT(information, molecule) << r.out;
    }
    EXPECT_LT(molecule, assembling);
    // The transformed spine is no link: its short information has no link report.
    EXPECT_EQ(report.find("\nlink\n", done), std::string::npos) << r.out;
    EXPECT_NE(report.find(assembled.substr(0, assembled.find_last_not_of("\n") + 1), assembling), std::string::npos)
        << "\n" << assembled << "\nin\n" << r.out;
    // Nothing follows the assembling.
    EXPECT_EQ(r.out.find("\nCell #", assembling), std::string::npos) << r.out;
  }
  TRunResult resultOnly = Run("--set ReportType=1 make-default-moves", "cMcabbgqs\n");
  ASSERT_EQ(resultOnly.exitCode, 0);
  EXPECT_NE(resultOnly.out.find("Labeled molecule"), std::string::npos) << resultOnly.out;
  EXPECT_EQ(resultOnly.out.rfind("\n1 transformation(s) done\n", 0), 0u) << resultOnly.out;
}

// A spine of more than 56 vertices: each step's status says how far the
// moves are and how to stop them.
TEST_F(MoveCommandsCliTest, ABigSpinesStepsNameTheStepAndTheComplexity) {
  // The exterior of the (2,11) torus knot, surgered: 65 vertices.
  std::string code = "link code";
  for (int i = 1; i <= 22; ++i) {
    const int crossing = (i - 1) % 11 + 1;
    code += " " + std::to_string((i <= 11) == (crossing % 2 == 1) ? crossing : -crossing);
  }
  code += " framing 1 end\n";
  ASSERT_NE(Run("short-information", code).out.find("Vertices : 65"), std::string::npos);
  TRunResult r = Run("--verbose make-default-moves", code);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("\n1: (C="), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" done To stop press Ctrl+C\n"), std::string::npos) << r.err;
  // A small spine's steps say only what they did.
  TRunResult small = Run("--verbose make-default-moves", "link code 1 -2 3 -1 2 -3 framing 5 end\n");
  EXPECT_EQ(small.err.find(": (C="), std::string::npos) << small.err;
}

// The trefoil exterior cut into pieces: every molecule edge has a name of
// its own, and the edge at the virtual vertex (the open torus) is virtual.
TEST_F(MoveCommandsCliTest, MoleculeEdgesOfACutExteriorHaveTheirOwnNames) {
  const std::string text = Run("--example 4", "").out;
  TRunResult r = Run("make-default-moves", text);
  ASSERT_EQ(r.exitCode, 0);
  // The molecule, up to its assembling (which prints the assembled one).
  const std::size_t molecule = r.out.find("Labeled Molecule");
  std::istringstream lines(r.out.substr(molecule, r.out.find("Manifold Is :") - molecule));
  std::set<std::string> names;
  int edges = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t brace = line.find(" { ");
    if (line.rfind("\t", 0) != 0 || brace == std::string::npos) continue;
    ++edges;
    const std::string name = line.substr(1, brace - 1);
    EXPECT_TRUE(names.insert(name).second) << name << " twice in\n" << r.out;
    if (line.find("{ Virtual vertex") != std::string::npos) {
      EXPECT_EQ(name.rfind("Virtual edge", 0), 0u) << line;
    }
  }
  EXPECT_EQ(edges, 3) << r.out;
}

TEST_F(MoveCommandsCliTest, DefaultMovesReportWhatTheyDid) {
  TRunResult r = Run("--set DisableSurgeries=1 make-default-moves", "bkaajn");
  EXPECT_EQ(r.out.rfind("No transformation\n", 0), 0u) << r.out;
  r = Run("--set DisableSurgeries=1 --set ReportType=3 make-one-step", "bkaajn");
  EXPECT_NE(r.out.find("*** Step 1 ***"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("No transformation"), std::string::npos) << r.out;
  // The intermediate report shows the spine's short information with the step.
  EXPECT_NE(r.out.find("Cells    :"), std::string::npos) << r.out;
}

TEST_F(MoveCommandsCliTest, NoSpineIsRefused) {
  for (const char* command : {"make-default-moves", "make-one-step", "step-by-step", "go", "make-cell-reductions"}) {
    SCOPED_TRACE(command);
    TRunResult r = Run(command, "");
    EXPECT_EQ(r.exitCode, 1);
    // A refusal that holds only its reason is an error: it goes to stderr.
    EXPECT_NE(r.err.find("Unable to build special polyhedron!"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace

// The command line gives every question its default answer: a disconnected
// spine is announced and the moves go on, on each component.
TEST_F(MoveCommandsCliTest, ADisconnectedSpineIsAnnouncedAndTheMovesGoOn) {
  const std::string twoLensSpaces =
      "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n"
      "E1 = 1: E1_2 {1 3 2} 2: E1_1 {1 3 2} 3: E1_4 {3 2 1} 4: E1_3 {3 2 1}\n";
  for (const char* command : {"make-default-moves", "make-one-step", "go"}) {
    TRunResult r = Run(command, twoLensSpaces);
    EXPECT_EQ(r.exitCode, 0) << command << "\n" << r.err;
    EXPECT_NE(r.err.find("Spine is not connected, begin simplification? Yes (the default answer)"), std::string::npos)
        << command << "\n" << r.err;
    EXPECT_NE(r.out.find("*** Step 1 ***"), std::string::npos) << command << "\n" << r.out;
  }
  // Two lens spaces side by side are no connected sum: the molecule of what
  // the moves found is reported, and no name is assembled from it.
  TRunResult r = Run("make-default-moves", twoLensSpaces);
  EXPECT_NE(r.out.find("Labeled molecule is not connected, 2 connected components"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("connected sum"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("L(5,2)"), std::string::npos) << r.out;
}

// The question before one step on a complex that does not thicken gets its
// default answer too: the step is tried (nothing applies here) and the
// moved complex printed.
TEST_F(MoveCommandsCliTest, OneStepOnAComplexThatDoesNotThickenTakesTheDefaultAnswer) {
  const std::string flippedLensSpine =
      "8 9 10 11 12 13\n14\n2 -12 -3 8 6 14 -6 9\n13 3 -11 -4\n12 4 -10 -5\n11 5 -9 7 14 -7 -8 -1\n"
      "10 1 -13 -2\n-5 -3 -1 -4 -2\n6 -7\n";
  for (const char* command : {"make-one-step", "step-by-step"}) {
    TRunResult r = Run(command, flippedLensSpine);
    EXPECT_EQ(r.exitCode, 0) << command << "\n" << r.err;
    EXPECT_EQ(r.err, "Spine is not thickenable. Continue? Yes (the default answer)\n") << command;
    EXPECT_NE(r.out.find("*** Step 1 ***"), std::string::npos) << command << "\n" << r.out;
  }
}

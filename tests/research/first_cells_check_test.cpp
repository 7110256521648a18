// The check of a spine's first three cells, on cell words counted by hand,
// and the experiment that runs it over a saved table.
#include "research/first_cells_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "recognition/manifold_description.h"
#include "recognition/result_table.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"
#include "support/model_heap.h"

namespace {

// Each edge below is passed three times in all, as in a special spine.
// In "{a a b b} {a c} {b c c}" the pair (1st, 2nd) has a first cell passing
// a and b twice, but c once between them; (2nd, 3rd) passes a once; (3rd,
// 1st) passes b 3 times, c twice and a twice, though its first cell passes
// b only once.
constexpr const char* kThreeCells = "{a a b b} {a c} {b c c}";

TEST(FirstCellsCheck, CountsByTable) {
  TScopedModelHeap heap;
  const struct {
    const char* text;
    int cells, pairs, passingTwice, withoutSingle;
  } cases[] = {
      {"{a a a}", 1, 0, 0, 0},                     // one cell: no pair
      {"{a a b} {b b a}", 2, 1, 0, 1},             // only (1st, 2nd); a and b 3 times each
      {kThreeCells, 3, 3, 1, 1},
      {"{a a b b} {a c d} {b c c} {d d}", 4, 3, 1, 1},  // a fourth cell is not looked at
      {"{a a b b} {a b c} {c c}", 3, 3, 2, 1},     // (1st, 2nd) passes a, b 3 times, c once
      {"1 1 2 2\n-1 3\n2 -3 -3\n", 3, 3, 1, 1},    // one cell a line, numbered edges, signs
  };
  for (const auto& c : cases) {
    const TFirstCellsCheck check = ExamineFirstCells(c.text);
    EXPECT_TRUE(check.read) << c.text;
    EXPECT_EQ(check.cells, c.cells) << c.text;
    EXPECT_EQ(check.pairs, c.pairs) << c.text;
    EXPECT_EQ(check.firstCellsPassingTwice, c.passingTwice) << c.text;
    EXPECT_EQ(check.pairsWithoutSinglePassage, c.withoutSingle) << c.text;
  }
  EXPECT_EQ(DescribeFirstCellsCheck(ExamineFirstCells(kThreeCells)),
            "3 cells, 3 pairs: 1 first cell passes each of its edges twice or more, "
            "1 pair passes no edge exactly once");
}

// A series keeps the item it was given as an entry's text, often an
// isomorphism signature: read as boundary curves that would be one cell on
// one edge. Read as what it is, it gives the special spine (8 vertices, so 9
// cells), and the same counts as the spine's own cell list, which keeps the
// order of the cells.
TEST(FirstCellsCheck, SignaturesAreReadAsSpinesNotAsOneCell) {
  TScopedModelHeap heap;
  for (const char* signature : {"iLLAMMcacddfgghhjkaitpwas", "iLLAPMcaceefgghhnkuxiakxk", "jLvAMPQadfgghhiiijaqgjqxims"}) {
    const TFirstCellsCheck fromSignature = ExamineFirstCells(signature);
    std::string cells;
    {
      TDocumentSpine document;
      TDocumentSpine::TScope scope(document);
      ASSERT_EQ(document.ParseDocumentText(signature, TOptionValues{}), 1) << signature;
      cells = CellPresentationText(document.Spine());
    }
    const TFirstCellsCheck fromCells = ExamineFirstCells(cells.c_str());
    ASSERT_TRUE(fromSignature.read) << signature << ": " << fromSignature.refusal;
    EXPECT_EQ(fromSignature.cells, signature[0] - 'a' + 1) << signature;
    EXPECT_EQ(fromSignature.pairs, 3) << signature;
    EXPECT_EQ(fromCells.cells, fromSignature.cells) << signature;
    EXPECT_EQ(fromCells.firstCellsPassingTwice, fromSignature.firstCellsPassingTwice) << signature;
    EXPECT_EQ(fromCells.pairsWithoutSinglePassage, fromSignature.pairsWithoutSinglePassage) << signature;
  }
}

TEST(FirstCellsCheck, TextsThatDoNotReadAndDescriptions) {
  TScopedModelHeap heap;
  for (const char* text : {"", "   \n", "{a -}", "heegaard 1 2"}) {
    const TFirstCellsCheck check = ExamineFirstCells(text);
    EXPECT_FALSE(check.read) << '"' << text << '"';
    EXPECT_FALSE(check.refusal.empty()) << text;
    EXPECT_EQ(DescribeFirstCellsCheck(check), check.refusal) << text;
    EXPECT_EQ(check.pairs, 0) << text;
  }
  EXPECT_FALSE(ExamineFirstCells(static_cast<const char*>(nullptr)).read);
  // The reader's reason, with the token it stopped at.
  EXPECT_EQ(ExamineFirstCells("{a -}").refusal, "the text gives no spine: Edge name expected: '}'");
  EXPECT_EQ(ExamineFirstCells(" \n").refusal, "the text is empty");

  TManifoldDescription description;
  EXPECT_FALSE(ExamineFirstCells(description).read);
  description.SetEntryText(kThreeCells);
  const TFirstCellsCheck check = ExamineFirstCells(description);
  EXPECT_TRUE(check.read);
  EXPECT_EQ(check.firstCellsPassingTwice, 1);
}

TEST(FirstCellsCheck, ExperimentReadsTheTextsATableKeeps) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_first_cells_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "cells.bin").string();
  {
    TScopedModelHeap heap;
    // Three entries (pieces with different fibres): the first keeps a cell
    // list, the second a signature, the third nothing.
    TManifoldTable table;
    for (int fibre : {2, 3, 5}) {
      TSpine spine;
      TObjectHeader* piece = spine.MoleculeTable()->NewAtom(kSeifertAtom);
      TMoleculeVertex::ResetByType(piece, kBaseDisk);
      TMoleculeVertex::AddPair(piece, fibre, 1);
      int index = -1;
      table.LookUpSpine(index, spine);
    }
    ASSERT_EQ(table.CountEntries(), 3);
    table.SetEntryText(0, kThreeCells);
    table.SetEntryText(1, "iLLAMMcacddfgghhjkaitpwas");
    ASSERT_GT(table.SaveBinary(file), 0) << table.SaveError();
  }
  TExperimentRun run(folder, {"first-cells", file}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("piece-estimates"), run).status, TExperimentStatus::kDone);
  const std::string& report = run.ReportText();
  EXPECT_NE(report.find("\t3 cells, 3 pairs: 1 first cell passes each of its edges twice or more, "
                        "1 pair passes no edge exactly once\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("3\t-\tno text\n"), std::string::npos) << report;
  // The signature's spine adds three pairs and neither kind of pair.
  EXPECT_NE(report.find("2\t-\t9 cells, 3 pairs: 0 first cells pass each of their edges twice or more, "
                        "0 pairs pass no edge exactly once\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("2 of 3 spines read, 6 pairs: 1 first cell passes each of its edges twice or more, "
                        "1 pair passes no edge exactly once\n"),
            std::string::npos)
      << report;

  TExperimentRun bare(folder, {"first-cells"}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("piece-estimates"), bare).status, TExperimentStatus::kUsage);
  TExperimentRun missing(folder, {"first-cells", (folder / "none.bin").string()}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("piece-estimates"), missing).status, TExperimentStatus::kRefused);
  std::filesystem::remove_all(folder);
}

}  // namespace

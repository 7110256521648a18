// Unrecognised entries of a saved table recognised again: named entries
// replace them, and an entry that stays unnamed is kept exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/stop_poll.h"
#include "recognition/result_table.h"
#include "research/experiment.h"
#include "research/table_maintenance.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"

namespace {

class TableMaintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("sorvelin_tables_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    table_ = (folder_ / "simplified.bin").string();
    // A series that only simplifies leaves every entry unrecognised: L(5,2),
    // L(7,2) and a graph manifold of two Seifert pieces.
    TOptionValues options;
    TOptions::Preset(1, options).Apply(options);
    options.EnumerationOfManifoldsRecognitionMode = kModeSimplifyOnly;
    RunCommandOnText(kSeriesRunCommand,
                     "BinaryTableSave=" + table_ + "\nbkaajn\ncMcabbjqw\niLLAMMcacddfgghhjkaitpwas\n", options);
    ASSERT_TRUE(std::filesystem::exists(table_));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::string table_;
};

TEST_F(TableMaintenance, RecognisedEntriesReplaceTheUnrecognisedOnes) {
  TExperimentRun run(folder_, {"recognize", table_}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("table-maintenance"), run).status, TExperimentStatus::kDone);
  EXPECT_NE(run.ReportText().find("3 entries, 3 unrecognised: 3 recognised now, 0 kept"), std::string::npos)
      << run.ReportText();
  TManifoldTable repaired;
  ASSERT_TRUE(repaired.LoadBinary((folder_ / "simplified.recognized.bin").string()));
  ASSERT_EQ(repaired.CountEntries(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NE(repaired.IsEntryRecognised(i), 0) << i;
  // The table read is left as it was.
  TManifoldTable original;
  ASSERT_TRUE(original.LoadBinary(table_));
  EXPECT_EQ(original.IsEntryRecognised(0), 0);
}

TEST_F(TableMaintenance, AnEntryThatCannotBeRecognisedIsKeptAsItWas) {
  TManifoldTable table;
  ASSERT_TRUE(table.LoadBinary(table_));
  // Entries whose texts cannot be read again stay as they are; so does the
  // whole table on a stop.
  TManifoldTable unreadable;
  for (const char* text : {"bkaajn", "cMcabbjqw"}) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_EQ(document.ParseDocumentText(text, TOptionValues{}), 1);
    document.EnsureThickened();
    int index = -1;
    unreadable.LookUpSpine(index, document.Spine());
    ASSERT_GE(index, 0);
  }
  ASSERT_EQ(unreadable.IsEntryRecognised(0), 0);
  ASSERT_EQ(unreadable.IsEntryRecognised(1), 0);
  unreadable.SetEntryText(0, "this is no spine }{");
  unreadable.SetEntryText(1, "bkaajn");
  const TRecognitionRepair repair = RecognizeUnrecognizedInTable(unreadable, kModeTillMain, 6);
  EXPECT_EQ(repair.unrecognised, 2u);
  EXPECT_EQ(repair.recognised, 1u);
  EXPECT_EQ(repair.kept, 1u);
  ASSERT_EQ(unreadable.CountEntries(), 2);
  int unnamed = 0;
  for (int i = 0; i < 2; ++i) {
    if (unreadable.IsEntryRecognised(i) == 0) {
      ++unnamed;
      EXPECT_EQ(*unreadable.GetEntryText(i), "this is no spine }{");
    }
  }
  EXPECT_EQ(unnamed, 1);

  const std::string before = table.SaveBinaryBytes();
  StopFlags().stop.store(1);
  EXPECT_THROW(RecognizeUnrecognizedInTable(table, kModeTillMain, 6), TComputationStopped);
  StopFlags().stop.store(0);
  EXPECT_EQ(table.SaveBinaryBytes(), before);
}

TEST_F(TableMaintenance, RefusesBadArguments) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"recognize"}, {"rebuild", table_}, {"recognize", table_, "-1"}}) {
    TExperimentRun run(folder_, arguments, "");
    EXPECT_EQ(RunExperiment(*FindExperiment("table-maintenance"), run).status, TExperimentStatus::kUsage);
  }
  TExperimentRun missing(folder_, {"recognize", (folder_ / "none.bin").string()}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("table-maintenance"), missing).status, TExperimentStatus::kRefused);
}

}  // namespace

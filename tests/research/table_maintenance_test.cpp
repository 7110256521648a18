// Unrecognised entries of a saved table recognised again: named entries
// replace them, and an entry that stays unnamed is kept exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "research/experiment.h"
#include "research/table_maintenance.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/model_heap.h"
#include "support/spine_table_entry.h"

namespace {

// The status texts shown while it lives.
struct TStatusCapture {
  std::vector<std::string> texts;
  TStatusCapture() {
    SetStatusBarSink([this](const char* text) { texts.emplace_back(text != nullptr ? text : ""); });
  }
  ~TStatusCapture() { SetStatusBarSink({}); }
  bool Has(const std::string& prefix) const {
    for (const std::string& text : texts)
      if (text.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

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
  for (const char* text : {"bkaajn", "cMcabbjqw"}) ASSERT_GE(AddSpineEntry(unreadable, text), 0) << text;
  ASSERT_EQ(unreadable.IsEntryRecognised(0), 0);
  ASSERT_EQ(unreadable.IsEntryRecognised(1), 0);
  unreadable.SetEntryText(0, "this is no spine }{");
  unreadable.SetEntryText(1, "bkaajn");
  TStatusCapture status;
  const TRecognitionRepair repair = RecognizeUnrecognizedInTable(unreadable, kModeTillMain, 6);
  // One status line per entry tried: its number, the unrecognised entries
  // left, the pass, where the last answer went, and the spine complexities
  // now and at the start.
  EXPECT_TRUE(status.Has("Manifold 1 Unrecognized 2 Loop 1 PriorResult -1 (")) << ::testing::PrintToString(status.texts);
  EXPECT_TRUE(status.Has("Manifold 2 Unrecognized 2 Loop 2 PriorResult -1 (")) << ::testing::PrintToString(status.texts);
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

TEST_F(TableMaintenance, HeegaardTableIsRebuiltNameByNameAndResumes) {
  // A Heegaard series between two diagrams: six manifolds under eleven
  // diagram names.
  const std::string source = (folder_ / "heegaard.bin").string();
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  RunCommandOnText(kSeriesRunCommand,
                   "BinaryTableSave=" + source + "\nheegaard 0 1 1 0 0 0\nheegaard 2 3 1 1 0 0\n", options);
  TManifoldTable original;
  ASSERT_TRUE(original.LoadBinary(source));
  ASSERT_GT(original.CountEntries(), 1);
  std::vector<std::string> names;
  // The names of each source entry other than a lens space, in order.
  std::vector<std::vector<std::string>> namesOfEntry;
  for (int i = 0; i < original.CountEntries(); ++i) {
    const bool lens = original.GetEntry(i)->GetTypeCode() == kLensCode;
    if (!lens) namesOfEntry.emplace_back();
    for (int p = 0; p < original.CountEntryPresentations(i); ++p) {
      int name = 0, at = 0, sub = 0;
      for (int k = 0; original.GetEntry(i, p)->GetSource(k, name, at, sub) != 0; ++k) {
        names.push_back(*original.GetSourceName(name));
        if (!lens) namesOfEntry.back().push_back(names.back());
      }
    }
  }
  ASSERT_GE(namesOfEntry.size(), 4u);
  ASSERT_GT(names.size(), static_cast<std::size_t>(original.CountEntries()));
  EXPECT_EQ(FindEntryBySourceName(original, "no such name"), -1);

  TExperimentRun run(folder_, {"rebuild", source}, "");
  {
    TStatusCapture status;
    ASSERT_EQ(RunExperiment(*FindExperiment("table-maintenance"), run).status, TExperimentStatus::kDone)
        << run.ReportText();
    // Each source entry is announced with the target's size so far.
    int announced = 0;
    for (const std::string& text : status.texts) announced += std::regex_match(text, std::regex("Source [0-9]+ New [0-9]+"));
    EXPECT_GT(announced, 0) << ::testing::PrintToString(status.texts);
  }
  TManifoldTable rebuilt;
  const std::string target = (folder_ / "heegaard.rebuilt.bin").string();
  ASSERT_TRUE(rebuilt.LoadBinary(target));
  // Every manifold again, each name found in the entry of its manifold, at
  // the complexity the source gave it.
  EXPECT_EQ(rebuilt.CountEntries(), original.CountEntries());
  for (const std::string& name : names) {
    const int was = FindEntryBySourceName(original, name);
    const int now = FindEntryBySourceName(rebuilt, name);
    ASSERT_GE(now, 0) << name;
    EXPECT_EQ(CompareRecognisedManifolds(*rebuilt.GetEntry(now), *original.GetEntry(was)), 1) << name;
    EXPECT_EQ(rebuilt.GetEntry(now)->GetComplexity(), original.GetEntry(was)->GetComplexity()) << name;
  }
  // A target that is not empty resumes a rebuild: with M entries in it, the
  // first M - 1 source entries are taken as done and passed over whole, and
  // the rebuild goes on from the entry that gave the target's last one.
  // Given the rebuilt table, the names from there on are all held already.
  const std::size_t m = static_cast<std::size_t>(rebuilt.CountEntries());
  std::size_t resumed = 0;
  for (std::size_t j = m - 1; j < namesOfEntry.size(); ++j) resumed += namesOfEntry[j].size();
  TExperimentRun again(folder_, {"rebuild", source, target}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("table-maintenance"), again).status, TExperimentStatus::kDone);
  EXPECT_EQ(again.ReportText().rfind(std::to_string(m - 1) + " source entries before the resume point left as done\n" +
                                         std::to_string(resumed) + " names: " + std::to_string(resumed) +
                                         " held already, 0 recognised now",
                                     0),
            0u)
      << again.ReportText();
  // A target of three other entries: the first two source entries are
  // passed over although the target holds none of their names; every later
  // name is recognised into it.
  TManifoldTable other;
  ASSERT_TRUE(other.LoadBinary(table_));
  ASSERT_EQ(other.CountEntries(), 3);
  TExperimentRun three(folder_, {"rebuild", source, table_}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("table-maintenance"), three).status, TExperimentStatus::kDone)
      << three.ReportText();
  TManifoldTable grown;
  ASSERT_TRUE(grown.LoadBinary((folder_ / "simplified.rebuilt.bin").string()));
  for (std::size_t j = 0; j < namesOfEntry.size(); ++j) {
    for (const std::string& name : namesOfEntry[j]) {
      EXPECT_EQ(FindEntryBySourceName(grown, name) >= 0, j >= 2) << "entry " << j << " " << name;
    }
  }
}

TEST(TableCorrection, TypeCodesOfTheOlderNumbering) {
  TScopedModelHeap heap;
  // Type 6 by its molecule: the atoms of each case, in order exceptional,
  // Seifert, solid torus, virtual.
  struct Case {
    int type;
    int exceptional, seifert, solidTori, virtuals;
    int renumbered;
  } cases[] = {
      {6, 2, 0, 0, 0, 10},  // two pieces still to be recognised
      {6, 2, 1, 1, 0, 10},  // ... whatever else there is
      {6, 0, 2, 0, 1, 6},   // Seifert atoms and one more vertex
      {6, 0, 1, 1, 0, 6},   // the one more vertex may be a solid torus
      {6, 0, 1, 2, 0, 9},   // Seifert atoms and solid tori
      {6, 0, 2, 1, 1, 9},
      {6, 1, 0, 0, 1, 6},   // nothing of the above
      {6, 0, 0, 0, 0, 6},   // no molecule at all
      {7, 0, 0, 0, 0, 8},  {8, 0, 0, 0, 0, 7},   {9, 0, 0, 0, 0, 11}, {16, 0, 0, 0, 0, 18},
      {20, 0, 0, 0, 0, 22}, {21, 0, 0, 0, 0, 21}, {5, 0, 0, 0, 0, 5},   {2, 0, 0, 0, 0, 2},
  };
  for (const Case& c : cases) {
    TManifoldDescription description;
    if (c.exceptional + c.seifert + c.solidTori + c.virtuals > 0) {
      auto molecule = std::make_unique<TObjectTable>();
      for (int k = 0; k < c.exceptional; ++k) molecule->NewAtom(kExceptionalAtom);
      for (int k = 0; k < c.seifert; ++k) molecule->NewAtom(kSeifertAtom);
      for (int k = 0; k < c.solidTori; ++k) molecule->NewAtom(kSolidTorusAtom);
      for (int k = 0; k < c.virtuals; ++k) molecule->NewAtom(kVirtualAtom);
      description.SetMolecule(molecule.release());
    }
    description.SetTypeCode(c.type);
    EXPECT_EQ(RenumberedTypeCode(description), c.renumbered)
        << c.type << " " << c.exceptional << c.seifert << c.solidTori << c.virtuals;
  }
}

// A table whose entries carry codes of the older numbering: renumbered and
// sorted, it keeps every entry, and stands in order.
TEST_F(TableMaintenance, RenumberingAndSortingKeepEveryEntry) {
  const std::string recognised = (folder_ / "recognised.bin").string();
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  RunCommandOnText(kSeriesRunCommand,
                   "BinaryTableSave=" + recognised +
                       "\nbkaajn\ncMcabbjqw\niLLAMMcacddfgghhjkaitpwas\niLLAPMcaceefgghhnkuxiakxk\n",
                   options);
  TManifoldTable table;
  ASSERT_TRUE(table.LoadBinary(recognised));
  ASSERT_EQ(table.CountEntries(), 4);
  // The older codes: the current ones run backwards through 7, 8, 16 (a
  // spine record of old) and 3, so that the renumbering must move entries.
  const int older[] = {7, 8, 16, 3};
  std::multiset<std::string> texts;
  std::map<std::string, int> expected;
  for (int i = 0; i < 4; ++i) {
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      // A code of the older numbering kept the sum of its words too.
      TManifoldDescription* d = table.GetEntry(i, p);
      TPieceCode code = d->GetPieceCode();
      code.SetWord(kCodeType, older[i]);
      UpdateChecksum(code);
      d->SetPieceCode(code);
    }
    texts.insert(*table.GetEntryText(i));
    expected[*table.GetEntryText(i)] = older[i] == 7 ? 8 : older[i] == 8 ? 7 : older[i] == 16 ? 18 : 3;
  }
  const std::string old = (folder_ / "older.bin").string();
  ASSERT_GT(table.SaveBinary(old), 0);

  TExperimentRun run(folder_, {"renumber", old}, "");
  const TExperimentResult result = RunExperiment(*FindExperiment("table-maintenance"), run);
  ASSERT_EQ(result.status, TExperimentStatus::kDone) << result.message << run.ReportText();
  // Every presentation but that of code 3 changes; the order changes too.
  EXPECT_NE(run.ReportText().find("4 entries, 3 type codes changed, "), std::string::npos) << run.ReportText();
  EXPECT_EQ(run.ReportText().find(" 0 exchanges"), std::string::npos) << run.ReportText();
  TManifoldTable corrected;
  ASSERT_TRUE(corrected.LoadBinary((folder_ / "older.corrected.bin").string())) << corrected.LoadError();
  ASSERT_EQ(corrected.CountEntries(), 4);
  std::multiset<std::string> kept;
  for (int i = 0; i < 4; ++i) {
    const std::string text = *corrected.GetEntryText(i);
    kept.insert(text);
    for (int p = 0; p < corrected.CountEntryPresentations(i); ++p) {
      EXPECT_EQ(corrected.GetEntry(i, p)->GetTypeCode(), expected[text]) << text;
    }
    for (int p = 0; p + 1 < corrected.CountEntryPresentations(i); ++p) {
      EXPECT_NE(TManifoldDescription::CompareMoleculeNodes(*corrected.GetEntry(i, p), *corrected.GetEntry(i, p + 1)),
                3);
    }
    if (i + 1 < 4) {
      EXPECT_NE(TManifoldDescription::CompareMoleculeNodes(*corrected.GetEntry(i), *corrected.GetEntry(i + 1)), 3)
          << i;
    }
  }
  EXPECT_EQ(kept, texts);
  // The table read is left as it was.
  TManifoldTable again;
  ASSERT_TRUE(again.LoadBinary(old));
  EXPECT_EQ(again.GetEntry(0)->GetTypeCode(), 7);
}

TEST(TableCorrection, SortingNeverExchangesTwoSpineRecords) {
  TScopedModelHeap heap;
  TManifoldTable table;
  for (const char* text : {"bkaajn", "cMcabbjqw"}) {
    const int index = AddSpineEntry(table, text);
    ASSERT_GE(index, 0) << text;
    table.SetEntryText(index, text);
  }
  ASSERT_EQ(table.CountEntries(), 2);
  ASSERT_NE(table.GetEntryText(0), nullptr);
  // As spine records (18), put in the order the comparison would reverse.
  auto code = [&table](int type) {
    for (int i = 0; i < 2; ++i) table.GetEntry(i)->SetTypeCode(type);
  };
  code(kSpineRecordCode);
  if (TManifoldDescription::CompareMoleculeNodes(*table.GetEntry(0), *table.GetEntry(1)) != 3) table.SwapEntries(0, 1);
  ASSERT_EQ(TManifoldDescription::CompareMoleculeNodes(*table.GetEntry(0), *table.GetEntry(1)), 3);
  const std::string first = *table.GetEntryText(0);
  // Given as spine records of old (16), they become 18 and keep their order.
  code(16);
  CorrectTableFile(table);
  EXPECT_EQ(table.GetEntry(0)->GetTypeCode(), kSpineRecordCode);
  EXPECT_EQ(table.GetEntry(1)->GetTypeCode(), kSpineRecordCode);
  EXPECT_EQ(*table.GetEntryText(0), first);
}

TEST_F(TableMaintenance, RefusesBadArguments) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"recognize"}, {"rebuild"}, {"renumber", table_, "1"}, {"sort", table_},
        {"recognize", table_, "-1"}}) {
    TExperimentRun run(folder_, arguments, "");
    EXPECT_EQ(RunExperiment(*FindExperiment("table-maintenance"), run).status, TExperimentStatus::kUsage);
  }
  TExperimentRun missing(folder_, {"recognize", (folder_ / "none.bin").string()}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("table-maintenance"), missing).status, TExperimentStatus::kRefused);
}

}  // namespace

#include "recognition/result_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "recognition/piece_code.h"
#include "recognition/description_building.h"
#include "recognition/table_atom_codes.h"
#include "support/model_heap.h"
#include "support/file_contents.h"
#include "support/test_folder.h"

namespace {

std::unique_ptr<TManifoldDescription> Lens(int p, int q) {
  auto d = std::make_unique<TManifoldDescription>();
  if (p == 1) {
    d->SetTrivialCode();
  } else {
    d->SetLensCode(p, q);
  }
  d->SetComplexity(3);
  return d;
}

int LensP(const TManifoldDescription* d) {
  int p = 0;
  int q = 0;
  if (d == nullptr) return -1;
  if (d->GetLensParameters(p, q) == 0) return 1;
  return p;
}

}  // namespace

TEST(ResultTable, EqualManifoldAddsASourceNotAnEntry) {
  TManifoldTable table;
  table.SetCurrentSourceName("first");
  int index = -1;
  EXPECT_EQ(table.LookUp(index, Lens(5, 2)), kLookupRecognised);
  EXPECT_EQ(index, 0);
  table.SetCurrentSourceName("second");
  int again = -1;
  // L(5,3) is L(5,2) with the other orientation: the same entry.
  EXPECT_EQ(table.LookUp(again, Lens(5, 3)), kLookupRecognised);
  EXPECT_EQ(again, 0);
  EXPECT_EQ(table.CountEntries(), 1);
  EXPECT_EQ(table.CountPresentations(), 1);
  EXPECT_EQ(table.GetEntry(0)->CountSources(), 2);
  ASSERT_NE(table.GetSourceName(1), nullptr);
  EXPECT_EQ(*table.GetSourceName(1), "second");
}

TEST(ResultTable, RejectionsStoreNothingAndAnswerByMode) {
  struct Case {
    int ignoreReducible;
    int ignoreTrivial;
    int p;
    int mode;
    int code;
  };
  // L(0,1) is S^2xS^1 (reducible); L(1,0) stands for S^3 (trivial).
  const Case cases[] = {
      {1, 0, 0, kModeTillMain, kLookupRecognised},
      {1, 0, 0, kModeAllPresentations, kLookupReducibleRejected},
      {0, 1, 1, kModeTillFirst, kLookupRecognised},
      {0, 1, 1, kModeAllPresentations, kLookupTrivialRejected},
      {0, 1, 3, kModeAllPresentations, kLookupTrivialRejected},
  };
  for (const Case& c : cases) {
    TManifoldTable table(c.ignoreReducible, c.ignoreTrivial);
    table.SetRecognitionMode(c.mode);
    int index = 7;
    EXPECT_EQ(table.LookUp(index, Lens(c.p, 1)), c.code) << c.p << " mode " << c.mode;
    EXPECT_EQ(index, -1);
    EXPECT_EQ(table.CountEntries(), 0);
  }
  // Not ignored: stored as usual.
  TManifoldTable table;
  int index = -1;
  table.LookUp(index, Lens(0, 1));
  EXPECT_EQ(table.CountEntries(), 1);
}

TEST(ResultTable, SortedAndArrivalOrderTables) {
  const int ps[] = {7, 5, 11, 3};
  TManifoldTable sorted;
  TManifoldTable arrival;
  arrival.SetKind(kTableArrivalOrder);
  for (int p : ps) {
    int index = -1;
    sorted.LookUp(index, Lens(p, 1));
    arrival.LookUp(index, Lens(p, 1));
  }
  ASSERT_EQ(sorted.CountEntries(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LensP(arrival.GetEntry(i)), ps[i]);
  for (int i = 0; i + 1 < 4; ++i)
    EXPECT_NE(TManifoldDescription::CompareMoleculeNodes(*sorted.GetEntry(i), *sorted.GetEntry(i + 1)), 3) << i;
  EXPECT_EQ(sorted.RemoveEntry(4), -1);
  EXPECT_EQ(sorted.RemoveEntry(0), 3);
  EXPECT_EQ(sorted.GetEntry(3), nullptr);
}

TEST(ResultTable, CompareWithEntry) {
  TManifoldTable table(0, 1);
  table.SetKind(kTableSingleCommand);
  int index = -1;
  ASSERT_EQ(table.LookUp(index, Lens(7, 2)), kLookupRecognised);
  // An equal description adds no presentation.
  EXPECT_EQ(table.CompareWithEntry(index, Lens(7, 3)), kLookupEqualPresentation);
  EXPECT_EQ(table.CountEntryPresentations(index), 1);
  // A rejected one removes the entry it was compared with.
  EXPECT_EQ(table.CompareWithEntry(index, Lens(1, 0)), kLookupRecognised);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(table.CountEntries(), 0);
  // An index out of range is a plain lookup.
  index = 9;
  EXPECT_EQ(table.CompareWithEntry(index, Lens(7, 2)), kLookupRecognised);
  EXPECT_EQ(index, 0);
}

TEST(ResultTable, ReportKindAndEntryTexts) {
  TManifoldTable table;
  EXPECT_EQ(table.GetReportKind(), 0);
  int index = -1;
  table.LookUp(index, Lens(5, 2));
  EXPECT_EQ(table.GetReportKind(), 2);
  EXPECT_EQ(table.SetEntryText(index, "cells"), 1);
  EXPECT_EQ(table.SetEntryText(index, "other"), 0);
  EXPECT_EQ(*table.GetEntryText(index), "cells");
  EXPECT_EQ(table.SetEntryText(3, "x"), 0);
  EXPECT_EQ(table.GetEntryHomology(index), nullptr);
}

TEST(ResultTable, EntryAccessorsNamesAndReplacement) {
  TManifoldTable table;
  int smallest = 0;
  int largest = 0;
  table.GetComplexityRange(smallest, largest);
  EXPECT_EQ(smallest, -1);
  EXPECT_EQ(largest, -1);
  struct Case {
    int p;
    int complexity;
  };
  const Case cases[] = {{5, 3}, {7, 6}, {11, 4}};
  for (const Case& c : cases) {
    auto d = Lens(c.p, 2);
    d->SetComplexity(c.complexity);
    int index = -1;
    table.LookUp(index, std::move(d));
  }
  table.GetComplexityRange(smallest, largest);
  EXPECT_EQ(smallest, 3);
  EXPECT_EQ(largest, 6);
  const int g = table.GetEntry(0)->GetGeometry();
  EXPECT_EQ(table.CountByGeometry(g), 3);
  EXPECT_EQ(table.CountByGeometry(g, 4), 1);
  EXPECT_EQ(table.CountByGeometry(g, 5), 0);
  EXPECT_EQ(table.CountByGeometry(g + 1), 0);
  {
    // S^2xS^1 (L(0,1)) is the reducible one.
    TManifoldTable counted;
    int index = -1;
    counted.LookUp(index, Lens(0, 1));
    counted.LookUp(index, Lens(5, 2));
    auto other = Lens(7, 2);
    other->SetComplexity(4);
    counted.LookUp(index, std::move(other));
    struct CountCase {
      int filter;
      int complexity;
      int count;
    };
    const CountCase counts[] = {
        {0, -1, 3}, {0, 3, 2}, {20, -1, 1}, {kLensCode, -1, 2}, {kLensCode, 4, 1}, {kLensCode, 5, 0}, {9, -1, 0},
    };
    for (const CountCase& c : counts)
      EXPECT_EQ(counted.CountEntries(c.filter, c.complexity), c.count) << c.filter << " " << c.complexity;
  }

  // A name is given once, to an entry that has none.
  EXPECT_EQ(table.SetEntryName(0, "first"), 1);
  ASSERT_NE(table.GetEntry(0)->GetName(), nullptr);
  EXPECT_STREQ(table.GetEntry(0)->GetName(), "first");
  EXPECT_EQ(table.SetEntryName(0, "second"), 0);
  EXPECT_STREQ(table.GetEntry(0)->GetName(), "first");
  EXPECT_EQ(table.SetEntryName(3, "x"), 0);
  EXPECT_EQ(table.GetEntry(1)->GetName(), nullptr);

  table.SetCurrentSourceName("a");
  table.SetCurrentSourceName("b");
  EXPECT_EQ(table.SetCurrentSourceIndex(2), 0);
  EXPECT_EQ(table.SetCurrentSourceIndex(0), 1);

  // Replacing out of range changes nothing.
  auto entryOfLens = [&table](int p) {
    for (int i = 0; i < table.CountEntries(); ++i)
      if (LensP(table.GetEntry(i)) == p) return i;
    return -1;
  };
  int index = 7;
  EXPECT_EQ(table.ReplaceEntry(index, Lens(13, 2)), 0);
  EXPECT_EQ(table.CountEntries(), 3);
  // An entry replaced by an equal of another entry goes, and that one (with
  // its own text) takes the source; a new manifold takes the entry's place
  // and keeps its text.
  struct ReplaceCase {
    int replacedP;
    int newP;
    int newQ;
    int headP;
    const char* text;
  };
  const ReplaceCase replacements[] = {{7, 5, 3, 5, ""}, {11, 13, 2, 13, "kept"}};
  for (const ReplaceCase& c : replacements) {
    index = entryOfLens(c.replacedP);
    ASSERT_NE(index, -1);
    table.SetEntryText(index, "kept");
    EXPECT_EQ(table.ReplaceEntry(index, Lens(c.newP, c.newQ)), kLookupRecognised);
    EXPECT_EQ(table.CountEntries(), 2);
    EXPECT_EQ(LensP(table.GetEntry(index)), c.headP);
    EXPECT_EQ(*table.GetEntryText(index), c.text);
  }
}

TEST(ResultTable, DuplicatesByInvariantText) {
  TManifoldTable table;
  table.SetKind(kTableArrivalOrder);
  const char* texts[] = {"a", "b", "a", "", ""};
  for (int i = 0; i < 5; ++i) {
    int index = -1;
    table.LookUp(index, Lens(5 + 2 * i, 1));
    table.SetEntryInvariantText(index, texts[i]);
  }
  // {0, 2}, {1}, and the two entries without a text stay apart.
  EXPECT_EQ(table.FindDuplicatesByInvariants(nullptr), 4);
  EXPECT_EQ(*table.GetEntryDuplicates(0), std::vector<int>{2});
  EXPECT_EQ(*table.GetEntryDuplicates(2), std::vector<int>{0});
  EXPECT_TRUE(table.GetEntryDuplicates(3)->empty());
  // Removing an entry renumbers the references of the others.
  table.RemoveEntry(1);
  EXPECT_EQ(*table.GetEntryDuplicates(0), std::vector<int>{1});
}

class ResultTableAutoSave : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("sorvelin-autosave");
    table_.SetAutoSaveFolder(folder_.string());
    table_.SetClock([this] { return now_; });
    table_.SetWriter([this](const TManifoldTable&, const std::string& path) {
      written_.push_back(std::filesystem::path(path).filename().string());
      return 10L;
    });
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  TManifoldTable table_;
  std::chrono::steady_clock::time_point now_{};
  std::vector<std::string> written_;
};

TEST_F(ResultTableAutoSave, NumbersAlternateAndTheIntervalIsKept) {
  EXPECT_EQ(table_.AutoSave(-1), 0);  // off while the interval is 0
  table_.SetAutoSaveInterval(std::chrono::seconds(60));
  EXPECT_EQ(table_.AutoSave(-1), 10);
  now_ += std::chrono::seconds(59);
  EXPECT_EQ(table_.AutoSave(-1), 0);
  now_ += std::chrono::seconds(1);
  EXPECT_EQ(table_.AutoSave(-1), 10);
  now_ += std::chrono::seconds(60);
  table_.AutoSave(-1);
  EXPECT_EQ(written_, (std::vector<std::string>{"TableAutoSave1.bin", "TableAutoSave0.bin", "TableAutoSave1.bin"}));
  // No current source: the tables are saved, but no log says where a run
  // would pick up.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "TableAutoSave.log"));
}

// Tasks that share a folder keep their auto-saves apart: the names come
// from the table each one saves. A save that fails is reported, and no log
// names a file that was not written.
TEST_F(ResultTableAutoSave, NamesFollowTheSavedTableAndFailuresAreReported) {
  table_.SetAutoSaveTableName((folder_ / "census_3.bin").string());
  table_.SetCurrentSourceName("census.txt");
  table_.SetAutoSaveInterval(std::chrono::milliseconds(1));
  std::vector<std::string> failures;
  table_.SetAutoSaveFailureHandler(
      [&failures](const std::string& file, const std::string&) { failures.push_back(file); });
  table_.AutoSave(-1);
  now_ += std::chrono::seconds(1);
  table_.AutoSave(-1);
  EXPECT_EQ(written_, (std::vector<std::string>{"census_3.autosave1.bin", "census_3.autosave0.bin"}));
  const std::string log = "census.txt\r\n" + (folder_ / "census_3.autosave0.bin").string() + "\r\n";
  EXPECT_EQ(ReadFile(folder_ / "census_3.autosave.log"), log);
  EXPECT_TRUE(failures.empty());

  table_.SetWriter([](const TManifoldTable&, const std::string&) { return 0L; });
  now_ += std::chrono::seconds(1);
  EXPECT_EQ(table_.AutoSave(-1), 0);
  EXPECT_EQ(failures, std::vector<std::string>{(folder_ / "census_3.autosave1.bin").string()});
  EXPECT_EQ(ReadFile(folder_ / "census_3.autosave.log"), log);
}

// Different table names never share auto-saves: only ".bin" is dropped,
// and a name that starts with a dot or has another ending is kept whole
// rather than cut down to nothing or to the name of another table.
TEST_F(ResultTableAutoSave, DifferentTableNamesGiveDifferentAutoSaves) {
  struct TCase {
    const char* table;
    const char* autoSave;
    const char* log;
  };
  const TCase cases[] = {
      {"census_3.bin", "census_3.autosave1.bin", "census_3.autosave.log"},
      {"census_3.tab", "census_3.tab-autosave1.bin", "census_3.tab-autosave.log"},
      {"census_3", "census_3-autosave1.bin", "census_3-autosave.log"},
      {"run.1", "run.1-autosave1.bin", "run.1-autosave.log"},
      {"run.2", "run.2-autosave1.bin", "run.2-autosave.log"},
      {".hidden", ".hidden-autosave1.bin", ".hidden-autosave.log"},
      {".bin", ".bin-autosave1.bin", ".bin-autosave.log"},
      {"run.bin.bin", "run.bin.autosave1.bin", "run.bin.autosave.log"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.table);
    TManifoldTable table;
    std::vector<std::string> written;
    table.SetAutoSaveFolder(folder_.string());
    table.SetWriter([&written](const TManifoldTable&, const std::string& path) {
      written.push_back(std::filesystem::path(path).filename().string());
      return 10L;
    });
    table.SetAutoSaveInterval(std::chrono::milliseconds(1));
    table.SetAutoSaveTableName((folder_ / c.table).string());
    table.SetCurrentSourceName("census.txt");
    EXPECT_EQ(table.AutoSave(-1), 10);
    EXPECT_EQ(written, std::vector<std::string>{c.autoSave});
    EXPECT_TRUE(std::filesystem::exists(folder_ / c.log));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "TableAutoSave.log"));
}

TEST_F(ResultTableAutoSave, LogNamesTheSourceAndTheFile) {
  table_.SetAutoSaveInterval(std::chrono::milliseconds(1));
  table_.SetCurrentSourceName("census.txt");
  table_.SetSourcePosition(12, -1);
  table_.AutoSave(4);
  const std::string file = (folder_ / "TableAutoSave1.bin").string();
  EXPECT_EQ(ReadFile(folder_ / "TableAutoSave.log"), "census.txt\r\n12\r\n4\r\n" + file + "\r\n");
  // A clock far beyond any 32-bit tick count still compares right.
  now_ += std::chrono::hours(24 * 60);
  table_.SetSourcePosition(-1, -1);
  table_.AutoSave(-1);
  EXPECT_EQ(ReadFile(folder_ / "TableAutoSave.log"),
            "census.txt\r\n" + (folder_ / "TableAutoSave0.bin").string() + "\r\n");
}

// A duplicate search stopped after its first entry (by the stop word, or by
// a stop request that throws) leaves every list empty and says it was not
// made; the auto-save on the way held the pairs of that entry. Not stopped,
// the same search fills the lists and says so.
TEST_F(ResultTableAutoSave, AStoppedDuplicateSearchLeavesNoHalfLists) {
  table_.SetKind(kTableArrivalOrder);
  const char* texts[] = {"a", "b", "a", "b"};
  for (int i = 0; i < 4; ++i) {
    int index = -1;
    table_.LookUp(index, Lens(5 + 2 * i, 1));
    table_.SetEntryInvariantText(index, texts[i]);
  }
  table_.SetAutoSaveInterval(std::chrono::milliseconds(1));
  for (const bool request : {false, true}) {
    SCOPED_TRACE(request);
    std::atomic<int> stop{0};
    std::vector<int> savedFirst;
    table_.SetWriter([&](const TManifoldTable& table, const std::string&) {
      savedFirst = *table.GetEntryDuplicates(0);
      if (request) {
        RequestStop();
      } else {
        stop.store(1);
      }
      return 10L;
    });
    now_ += std::chrono::seconds(1);
    if (request) {
      EXPECT_THROW(table_.FindDuplicatesByInvariants(&stop), TComputationStopped);
      StopFlags().stop.store(0);
    } else {
      EXPECT_EQ(table_.FindDuplicatesByInvariants(&stop), 0);
    }
    EXPECT_EQ(savedFirst, std::vector<int>{2});
    EXPECT_FALSE(table_.DuplicatesComputed());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(table_.GetEntryDuplicates(i)->empty()) << i;
  }
  table_.SetWriter([](const TManifoldTable&, const std::string&) { return 10L; });
  EXPECT_EQ(table_.FindDuplicatesByInvariants(nullptr), 2);
  EXPECT_TRUE(table_.DuplicatesComputed());
  EXPECT_EQ(*table_.GetEntryDuplicates(2), std::vector<int>{0});
  EXPECT_EQ(*table_.GetEntryDuplicates(3), std::vector<int>{1});
  // A new entry was compared with none.
  int index = -1;
  table_.LookUp(index, Lens(31, 1));
  EXPECT_FALSE(table_.DuplicatesComputed());
}

// L(8,3) is also the Seifert manifold over RP^2 with the fibre (2,1): a
// lookup of either finds the one entry. L(8,1) has no such presentation.
TEST(ResultTable, LensSpacesBringTheirFibrationOverRP2) {
  TScopedModelHeap heap;
  auto overRP2 = [] {
    auto molecule = std::make_unique<TObjectTable>();
    THandle v(molecule->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(v, kBaseProjectivePlane);
    TMoleculeVertex::AddPair(v, 2, 1);
    auto d = std::make_unique<TManifoldDescription>();
    BuildFromSpine(*d, *molecule, -1, TOptionValues());
    d->SetComplexity(3);
    return d;
  };
  TManifoldTable table;
  int index = -1;
  table.LookUp(index, Lens(8, 3));
  EXPECT_EQ(table.CountEntryPresentations(index), 2);
  int again = -1;
  EXPECT_EQ(table.LookUp(again, overRP2()), kLookupRecognised);
  EXPECT_EQ(again, index);
  EXPECT_EQ(table.CountEntries(), 1);

  table.LookUp(index, Lens(8, 1));
  EXPECT_EQ(table.CountEntryPresentations(index), 1);
  EXPECT_EQ(table.CountEntries(), 2);
}

// After a run the entries that only a volume tells apart (Dehn fillings of
// table atoms, spine records) get the volume of the spine, once: a failure is
// kept and not tried again; named manifolds need none.
TEST(ResultTable, MergeGivesTheVolumeOnceToTheEntriesThatNeedIt) {
  TScopedModelHeap heap;
  struct TCase {
    const char* what;
    bool spineRecord;
    bool volumeFound;
    int expectedCalls;
    int expectedState;  // HasVolume: 0 none, 1 known, 2 failed
    const char* cusped = nullptr;  // the spine: of this signature, thickened
  } cases[] = {
      {"lens space", false, true, 0, 0},
      {"spine record, volume found", true, true, 1, 1},
      {"spine record, computation failed", true, false, 1, 2},
      // The engine computes closed manifolds only: a manifold with a cusp
      // (the figure eight's complement) has no volume, not a failed one.
      {"spine record with a cusp", true, false, 0, 0, "cPcbbbiht"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TManifoldTable table;
    int calls = 0;
    table.SetVolumeFunction([&calls, &c](TSpine&, double& volume) {
      ++calls;
      if (!c.volumeFound) return 0;
      volume = 0.9427073627769277;
      return 1;
    });
    std::unique_ptr<TManifoldDescription> d;
    if (c.spineRecord) {
      d = std::make_unique<TManifoldDescription>();
      TSpineRecordCounts counts;
      counts.complexity = 9;
      counts.vertices = 9;
      d->SetPieceCode(BuildSpineRecordCode(counts));
    } else {
      d = Lens(5, 2);
    }
    int index = -1;
    table.LookUp(index, std::move(d));
    ASSERT_EQ(index, 0);
    TSpine spine;
    if (c.cusped != nullptr) {
      ASSERT_EQ(LoadIsoSignature(spine, c.cusped), 1);
      ASSERT_EQ(spine.Thicken(1), 1);
      ASSERT_EQ(spine.CountBoundaries(2), 1);
    }
    for (int round = 0; round < 2; ++round) table.MergeResult(index, spine);
    EXPECT_EQ(calls, c.expectedCalls);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(table.GetEntry(index)->HasVolume(), c.expectedState);
    if (c.expectedState == 1) {
      EXPECT_DOUBLE_EQ(table.GetEntry(index)->GetVolume(), 0.9427073627769277);
    }
  }
}

// A Dehn filling of a table atom is an answer to settle for only once its
// volume is known: the search asks for the volume before it ends, the table
// computes it once (a failure is kept, and MergeResult does not try again),
// and the filling stays the entry either way. Entries named otherwise, and
// connected sums, have no such state.
TEST(ResultTable, AFillingHasItsVolumeStateAndIsComputedOnce) {
  TScopedModelHeap heap;
  auto filling = [](int type) {
    TPieceCode code;
    code.Resize(57);
    code.SetWord(kCodeType, type);
    code.SetWord(16, -1);
    code.SetWord(19, 2);
    code.Finish();
    auto d = std::make_unique<TManifoldDescription>();
    d->SetPieceCode(code);
    d->SetComplexity(6);
    return d;
  };
  struct TCase {
    const char* what;
    int type;  // 0: a lens space
    bool sum;
    bool volumeFound;
    int before;  // FillingVolumeState before and after CompleteVolume
    int after;
    int calls;
  } cases[] = {
      {"filling, volume found", kFilledAtomCode, false, true, 0, 1, 1},
      {"filling, volume failed", kFilledAtomCode, false, false, 0, 2, 1},
      {"filling of several cusps, volume failed", kMultiFilledAtomCode, false, false, 0, 2, 1},
      {"filling # L(5,2)", kFilledAtomCode, true, false, -1, -1, 1},
      {"lens space", 0, false, false, -1, -1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TManifoldTable table;
    table.SetKind(kTableSingleCommand);
    int calls = 0;
    table.SetVolumeFunction([&calls, &c](TSpine&, double& volume) {
      ++calls;
      volume = 2.0298832128193;
      return c.volumeFound ? 1 : 0;
    });
    std::unique_ptr<TManifoldDescription> d = c.type == 0 ? Lens(5, 2) : filling(c.type);
    if (c.sum) d->SetNextSummand(Lens(5, 2));
    int index = -1;
    table.LookUp(index, std::move(d));
    ASSERT_EQ(index, 0);
    EXPECT_EQ(table.FillingVolumeState(index), c.before);
    TSpine spine;
    table.CompleteVolume(index, spine);
    EXPECT_EQ(table.FillingVolumeState(index), c.after);
    table.CompleteVolume(index, spine);
    table.MergeResult(index, spine);
    EXPECT_EQ(calls, c.calls);
    ASSERT_EQ(table.CountEntries(), 1);
    EXPECT_EQ(table.GetEntry(0)->GetTypeCode(), c.type == 0 ? kLensCode : c.type);
  }
  EXPECT_EQ(TManifoldTable().FillingVolumeState(0), -1);
}

// Completing an entry of a table atom with cusps (type 8) marks it
// recognised when its census words name a link of three components; other
// links, and the same words on a Dehn filling (type 7), do not.
TEST(ResultTable, MergeRecognisesAnAtomOfAThreeComponentLink) {
  TScopedModelHeap heap;
  struct TCase {
    int type;
    int components;
    int recognised;
  } cases[] = {{kMultiFilledAtomCode, 3, 1}, {kMultiFilledAtomCode, 2, 0}, {kFilledAtomCode, 3, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.components);
    TPieceCode code;
    code.Resize(57);
    code.SetWord(kCodeType, c.type);
    code.SetWord(16, -c.components);  // the first census word, stored negated
    code.SetWord(19, 2);
    code.Finish();
    if (c.type == kMultiFilledAtomCode) {
      TWordQuintuple key;
      int tori = 0;
      std::int32_t matrices[5][4];
      ASSERT_EQ(GetFilledAtoms(code, tori, key, matrices), 1);
      ASSERT_EQ(key.keyA, c.components);
    }
    auto d = std::make_unique<TManifoldDescription>();
    d->SetPieceCode(code);
    d->SetComplexity(6);
    TManifoldTable table;
    table.SetVolumeFunction([](TSpine&, double&) { return 0; });
    int index = -1;
    table.LookUp(index, std::move(d));
    ASSERT_EQ(index, 0);
    ASSERT_EQ(table.IsEntryRecognised(index), 0);
    TSpine spine;
    table.MergeResult(index, spine);
    EXPECT_EQ(table.IsEntryRecognised(index), c.recognised);
  }
}

// A stored entry whose reducibility cache says 1 (as every summand of a
// connected sum holds) for a manifold a fresh description finds irreducible
// is still the same entry; the table keeps irreducible entries before
// reducible ones. A table file holds only what the codes give: there a
// single presentation cached as reducible is refused (a summand keeps the
// sum's answer only inside its sum).
TEST(ResultTable, AStoredCacheDoesNotHideAnEqualManifold) {
  TScopedModelHeap heap;
  TManifoldTable table;
  int index = -1;
  auto stale = Lens(5, 2);
  stale->SetReducibilityAlongSummands(1);
  table.LookUp(index, std::move(stale));
  ASSERT_EQ(index, 0);
  auto sum = Lens(3, 1);
  sum->SetNextSummand(Lens(2, 1));
  sum->SortSummands();
  int sumIndex = -1;
  table.LookUp(sumIndex, std::move(sum));
  int irreducibleIndex = -1;
  table.LookUp(irreducibleIndex, Lens(7, 2));
  ASSERT_EQ(table.CountEntries(), 3);

  TManifoldTable loaded;
  EXPECT_EQ(loaded.LoadBinaryBytes(table.SaveBinaryBytes(), "bytes"), 0);
  EXPECT_NE(loaded.LoadError().find("its cached reducibility 1 is not the one its code gives, 0"), std::string::npos)
      << loaded.LoadError();
  for (TManifoldTable* t : {&table}) {
    int found = -1;
    auto fresh = Lens(5, 2);
    ASSERT_EQ(fresh->IsReducible(), 0);
    const int code = t->LookUp(found, std::move(fresh));
    EXPECT_NE(code, kLookupNewTyped);
    EXPECT_EQ(t->CountEntries(), 3);
    ASSERT_GE(found, 0);
    EXPECT_EQ(LensP(t->GetEntry(found)), 5);
    // Irreducible entries first, the connected sum last.
    EXPECT_EQ(t->GetEntry(t->CountEntries() - 1)->CountSummands(), 2);
  }
}

TEST(ResultTable, RecognisedEntriesOfOneManifoldAreEqualAPriori) {
  // An arrival-order table keeps one manifold twice; recognised, the two
  // need no invariant to be related.
  TManifoldTable table;
  table.SetKind(kTableArrivalOrder);
  TDuplicateControlSettings settings;
  settings.mode = kDuplicateControlTuraevViro;
  table.SetDuplicateControl(settings);
  for (int k = 0; k < 3; ++k) {
    int index = -1;
    table.LookUp(index, Lens(5, k == 2 ? 1 : 2));
    table.GetEntry(index)->SetMark(1);
  }
  EXPECT_EQ(table.FindDuplicatesByInvariants(nullptr), 2);
  EXPECT_EQ(table.Statistics().aprioriPairs, 1U);
  EXPECT_EQ(*table.GetEntryDuplicates(0), std::vector<int>{1});
  EXPECT_EQ(*table.GetEntryRelations(1), std::vector<int>{kRelationApriori});
  // L(5,1) has no homology stored, L(5,2) neither: no invariant tells it
  // apart, and no text matches it.
  EXPECT_TRUE(table.GetEntryDuplicates(2)->empty());
}

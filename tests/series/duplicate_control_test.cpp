// The duplicate control of a census: entries that recognition cannot tell
// apart are told apart, or shown equal, by homology, the epsilon invariant
// and the Turaev-Viro invariants; the series report ends with the table of
// invariants, and a saved table keeps what the control needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "invariants/turaev_viro_calculator.h"
#include "recognition/binary_table_file.h"
#include "recognition/duplicate_control.h"
#include "recognition/result_table.h"
#include "recognition/result_table_printer.h"
#include "recognition/table_checksum.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/census_table_support.h"

namespace {

namespace fs = std::filesystem;

// Minimal spines of census lens spaces (isomorphism signatures).
constexpr char kL51[] = "cMcabbjxr";
constexpr char kL52[] = "bkaajn";
constexpr char kL71[] = "eLAkbcbddhhjhk";
constexpr char kL72[] = "cMcabbjqw";
constexpr char kL112[] = "eLAkbcbddhhjhr";
constexpr char kL113[] = "dLQbcbchxjn";

TOptionValues Options(int control) {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  options.EnumerationOfManifoldsDuplicateControl = control;
  return options;
}

struct TSeries {
  TOutput output;
  std::unique_ptr<TSeriesRunner> runner;
  TManifoldTable& Table() { return *runner->Table(); }
  std::string Report() const { return output.Text(); }
};

std::unique_ptr<TSeries> RunSeries(const std::string& text, const TOptionValues& options) {
  auto series = std::make_unique<TSeries>();
  series->runner = std::make_unique<TSeriesRunner>(options, series->output);
  EXPECT_EQ(series->runner->Run(text), 1);
  return series;
}

std::string Lines(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\n";
  return text;
}

// The entry whose head is the lens space L(p, q).
int LensEntry(TManifoldTable& table, int p, int q) {
  for (int i = 0; i < table.CountEntries(); ++i) {
    int a = 0;
    int b = 0;
    if (table.GetEntry(i)->GetLensParameters(a, b) && a == p && b == q) return i;
  }
  return -1;
}

unsigned Sum(const TDuplicateStatistics::TPerOrder& counts) {
  unsigned sum = 0;
  for (auto c : counts) sum += c;
  return sum;
}

std::string TableReport(TManifoldTable& table) {
  TOutput output;
  PrintResultTable(output, table, TResultTableStyle{});
  return output.Text();
}

// A folder for the files of one test, removed afterwards.
class DuplicateControlFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs of the test at once (two builds) apart.
    folder_ = fs::temp_directory_path() /
              ("sorvelin_duplicates_" + std::to_string(getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  fs::path folder_;
};

TEST(DuplicateControl, KnownPairsAreToldApartByTheInvariantThatCan) {
  // L(7,1) and L(7,2): same homology, same epsilon invariant, told apart by
  // the Turaev-Viro invariants at order 7 (both values differ there). L(5,1)
  // and L(5,2): same homology, told apart by the epsilon invariant before
  // any state sum.
  auto series = RunSeries(Lines({kL71, kL72, kL51, kL52}), Options(kDuplicateControlTuraevViro));
  TManifoldTable& table = series->Table();
  ASSERT_EQ(table.CountEntries(), 4);
  const int l71 = LensEntry(table, 7, 1);
  const int l72 = LensEntry(table, 7, 2);
  const int l51 = LensEntry(table, 5, 1);
  const int l52 = LensEntry(table, 5, 2);
  ASSERT_TRUE(l71 >= 0 && l72 >= 0 && l51 >= 0 && l52 >= 0);
  EXPECT_EQ(*table.GetEntryInvariantText(l71), *table.GetEntryInvariantText(l72));
  EXPECT_NE(*table.GetEntryInvariantText(l51), *table.GetEntryInvariantText(l52));

  const TDuplicateStatistics& s = table.Statistics();
  EXPECT_EQ(s.groups, 4U);
  EXPECT_EQ(s.homologyPairs, 4U);      // Z_7 against Z_5
  EXPECT_EQ(s.trivialOnly[0], 1U);     // L(5,1), L(5,2): epsilon
  EXPECT_EQ(s.both[7 - kFirstInvariantOrder], 1U);  // L(7,1), L(7,2)
  EXPECT_EQ(Sum(s.fullOnly) + Sum(s.trivialOnly) + Sum(s.both), 2U);
  EXPECT_EQ(s.identicalPairs + s.noTimePairs + s.aprioriPairs, 0U);
  // Orders 3..7 were computed for the two spaces of order 7 only.
  for (int r = 3; r <= 16; ++r)
    EXPECT_EQ(s.computed[static_cast<std::size_t>(r - 3)], r <= 7 ? 2U : 0U) << r;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(table.GetEntryDuplicates(i)->empty()) << i;

  const std::string report = series->Report();
  EXPECT_NE(report.find("==============================\r\n\r\nTable of invariants\r\n\r\n"
                        "         4 Groups are differentiated\r\n"
                        "         0 Pairs non-differentiated because all calculated invariants are equal\r\n"
                        "         0 Pairs non-differentiated because it is not enough time\n"
                        "         0 Pairs with apriori equal invariants\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("         1 Pairs are differentiated by Epsilon-Invariants only\r\n"
                        "         1 Pairs are differentiated by both types of invariants\r\n"
                        "         4 Pair is differentiated by homology groups\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("\r\n         7         0           0         1           1\r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\n         7         2         0              0\r\n"), std::string::npos);
  EXPECT_EQ(report.find("Has indentic"), std::string::npos);
}

TEST(DuplicateControl, TheControlsCompareWhatTheyAreFor) {
  // Mode 3 compares homology and epsilon (up to order 3 its trivial parts
  // are all 1): L(7,1) and L(7,2) stay together. Mode 4 compares no
  // homology: L(5,1) and L(7,2), epsilon eps+2 and eps+1, are told apart by
  // the epsilon text alone.
  TOptionValues epsilon = Options(kDuplicateControlEpsilon);
  epsilon.EnumerationOfManifoldsDuplicateControlMaxOrder = 3;
  auto series = RunSeries(Lines({kL71, kL72}), epsilon);
  EXPECT_EQ(series->Table().Statistics().identicalPairs, 1U);
  EXPECT_NE(series->Report().find("Has indentic invariants with"), std::string::npos);
  EXPECT_NE(series->Report().find("         0 Pairs are differentiated by Epsilon-Invariants\r\n"
                                  "         0 Pair is differentiated by homology groups\r\n\r\n"
                                  "Differentiated pairs by orders:\r\n\r\n      Order     Pairs\r\n"
                                  "         3         0\r\n\r\n\r\n"),
            std::string::npos);

  auto only = RunSeries(Lines({kL51, kL72}), Options(kDuplicateControlTuraevViroOnly));
  EXPECT_EQ(only->Table().Statistics().homologyPairs, 0U);
  EXPECT_EQ(only->Table().Statistics().trivialOnly[0], 1U);

  // The extended epsilon invariant: a thickenable spine's text still
  // carries the invariant, so L(5,1) and L(5,2) stay apart.
  TOptionValues extended = Options(kDuplicateControlTuraevViro);
  extended.EnumerationOfManifoldsDuplicateControlTuraevViroExtended = 1;
  auto ext = RunSeries(Lines({kL51, kL52}), extended);
  EXPECT_EQ(ext->Table().GetEntryInvariantText(0)->rfind("non-thickenable 0, ", 0), 0U);
  EXPECT_EQ(ext->Table().Statistics().trivialOnly[0], 1U);

  // Without the control no text is kept and no table is printed.
  auto none = RunSeries(Lines({kL71, kL72}), Options(kDuplicateControlNone));
  EXPECT_TRUE(none->Table().GetEntryInvariantText(0)->empty());
  EXPECT_EQ(none->Table().GetEntryTuraevViro(0), nullptr);
  EXPECT_EQ(none->Report().find("Table of invariants"), std::string::npos);
}

TEST_F(DuplicateControlFiles, TwoSpinesOfOneManifoldHaveIdenticalInvariants) {
  // L(5,2) from its one-tetrahedron triangulation and from a Heegaard
  // diagram (a spine with two boundary spheres: its epsilon invariant is
  // divided by the puncture's, and its state sums would differ, so it keeps
  // none). Compared as they stand, they make two entries.
  const std::string sig = Write("sig.txt", "1 1 2\r\n1 -2 -2\r\n");
  const std::string heegaard =
      Write("heegaard.txt",
            "8 9 10 11 12 13\r\n14\r\n2 -12 -3 8 6 14 -6 9\r\n13 3 -11 -4\r\n12 4 -10 -5\r\n"
            "11 5 -9 7 -14 -7 -8 -1\r\n10 1 -13 -2\r\n-5 -3 -1 -4 -2\r\n6 -7\r\n");
  TOptionValues options = Options(kDuplicateControlTuraevViro);
  options.EnumerationOfManifoldsRecognitionMode = kModeCompareOnly;
  auto series = RunSeries(sig + "\n" + heegaard + "\n", options);
  TManifoldTable& table = series->Table();
  ASSERT_EQ(table.CountEntries(), 2);
  EXPECT_NE(table.GetEntryTuraevViro(0), nullptr);
  EXPECT_EQ(table.GetEntryTuraevViro(1), nullptr);
  EXPECT_EQ(*table.GetEntryInvariantText(0), *table.GetEntryInvariantText(1));
  EXPECT_EQ(table.Statistics().identicalPairs, 1U);
  EXPECT_EQ(table.Statistics().groups, 1U);
  EXPECT_EQ(*table.GetEntryRelations(0), std::vector<int>{kRelationIdentical});
  const std::string report = series->Report();
  EXPECT_NE(report.find("1_1\tHas indentic invariants with 1_2\r\n\tH_1=Z_5\r\n\t"), std::string::npos);
  EXPECT_NE(report.find("1_2\tHas indentic invariants with 1_1\r\n"), std::string::npos);
}

TEST(DuplicateControl, ATimeLimitLeavesPairsUnderNotEnoughTimeAndLosesNone) {
  // L(11,2) and L(11,3) have equal invariants up to order 16; with 1 ms per
  // state sum some order of theirs runs out of time.
  TOptionValues options = Options(kDuplicateControlTuraevViro);
  options.EnumerationOfManifoldsDuplicateControlTimeLimit = 1;
  auto series = RunSeries(Lines({kL71, kL72, kL112, kL113}), options);
  TManifoldTable& table = series->Table();
  const TDuplicateStatistics& s = table.Statistics();
  EXPECT_GE(s.noTimePairs, 1U);
  EXPECT_GE(Sum(s.outOfTime), 1U);
  // Every pair is accounted for once: 4 by homology, 2 by what came after.
  EXPECT_EQ(s.homologyPairs + Sum(s.fullOnly) + Sum(s.trivialOnly) + Sum(s.both) + s.identicalPairs + s.noTimePairs,
            6U);
  const int a = LensEntry(table, 11, 2);
  const int b = LensEntry(table, 11, 3);
  ASSERT_TRUE(a >= 0 && b >= 0);
  EXPECT_EQ(*table.GetEntryDuplicates(a), std::vector<int>{b});
  EXPECT_EQ(*table.GetEntryRelations(a), std::vector<int>{kRelationNoTime});
  EXPECT_NE(series->Report().find("Not differentiated because it is not enough time from"), std::string::npos);

  // Without a limit the same pair is identical.
  options.EnumerationOfManifoldsDuplicateControlTimeLimit = 0;
  auto unlimited = RunSeries(Lines({kL112, kL113}), options);
  EXPECT_EQ(unlimited->Table().Statistics().identicalPairs, 1U);
  EXPECT_EQ(unlimited->Table().Statistics().computed[13], 2U);  // order 16
}

// A copy of a record that has computed nothing, as it is after order r ran
// out of the time limit in a comparison with some other entry: in the
// result record of a table file, the time limit used in word 1, and words 2
// and 4 announcing the outcomes of both parts, which follow the thirteen
// words (a record that computed nothing keeps no values).
TEntryTuraevViroPtr TimedOutAt(const TEntryTuraevViro& record, int r, long long limitMs) {
  std::string bytes;
  AppendTuraevViroResultRecord(bytes, record);
  auto word = [&](std::size_t at) {
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= std::uint32_t{static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)])} << (8 * k);
    return u;
  };
  auto put = [](std::string& out, std::size_t at, std::uint32_t u) {
    for (int k = 0; k < 4; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<char>((u >> (8 * k)) & 0xFF);
  };
  for (std::size_t w = 2; w <= 5; ++w) EXPECT_EQ(word(4 * w), 0u) << "the record has computed something";
  std::string header = bytes.substr(0, 52);
  put(header, 4, static_cast<std::uint32_t>(limitMs));
  put(header, 8, 1);   // full outcomes follow
  put(header, 16, 1);  // trivial outcomes follow
  std::string outcomes(4 * kInvariantOrders, '\0');
  put(outcomes, 4 * static_cast<std::size_t>(r - kFirstInvariantOrder), kTuraevViroTimeLimit);
  const std::string changed = header + outcomes + outcomes + bytes.substr(52);
  std::size_t read = 0;
  return ReadTuraevViroResultRecord(changed, read);
}

TEST(DuplicateControl, AnOrderPassedOverForLackOfTimeNeverMakesAPairIdentical) {
  // Three entries of one class: the first ran out of time at some order in
  // its comparison with the second; in its comparison with the third that
  // order is passed over (the limit has not grown), and if nothing else
  // tells them apart the pair is out of time, not identical. Records with
  // distinct homology compute nothing in their series, so each comes fresh.
  TOptionValues options = Options(kDuplicateControlTuraevViro);
  auto series = RunSeries(Lines({kL71, kL112}), options);
  auto other = RunSeries(Lines({kL72}), options);
  const int l71 = LensEntry(series->Table(), 7, 1);
  const int l112 = LensEntry(series->Table(), 11, 2);
  const int l72 = LensEntry(other->Table(), 7, 2);
  ASSERT_TRUE(l71 >= 0 && l112 >= 0 && l72 >= 0);
  const TEntryTuraevViro* fresh112 = series->Table().GetEntryTuraevViro(l112);
  ASSERT_NE(fresh112, nullptr);

  TDuplicateControlSettings settings;
  settings.mode = kDuplicateControlTuraevViro;
  settings.timeLimitMs = 1000;
  struct TCase {
    int maxOrder;
    int timedOutOrder;
    long long limitUsed;
    int expected;
  };
  const TCase cases[] = {
      // Only the order out of time is asked for: nothing is computed.
      {3, 3, 1000, kComparedTimeLimit},
      // The last order asked for ran out of time; the lower ones are equal.
      {5, 5, 1000, kComparedTimeLimit},
      // A longer limit than the one that ran out is worth a try: computed.
      {3, 3, 1, kComparedEqual},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("max order " + std::to_string(c.maxOrder) + ", out of time at " + std::to_string(c.timedOutOrder));
    settings.maxOrder = c.maxOrder;
    TEntryTuraevViroPtr timedOut = TimedOutAt(*fresh112, c.timedOutOrder, c.limitUsed);
    TEntryTuraevViroPtr third = CopyEntryTuraevViro(*fresh112);
    TDuplicateStatistics statistics;
    EXPECT_EQ(CompareTuraevViroResults(timedOut.get(), third.get(), kTuraevViroBoth, settings, statistics, nullptr),
              c.expected);
    EXPECT_EQ(Sum(statistics.outOfTime), 0U);  // nothing new ran out of time
  }

  // An order passed over does not hide a difference found higher up:
  // L(7,1) and L(7,2) differ at order 7.
  settings.maxOrder = 7;
  TEntryTuraevViroPtr timedOut71 = TimedOutAt(*series->Table().GetEntryTuraevViro(l71), 3, 1000);
  TEntryTuraevViroPtr fresh72 = CopyEntryTuraevViro(*other->Table().GetEntryTuraevViro(l72));
  TDuplicateStatistics statistics;
  EXPECT_EQ(CompareTuraevViroResults(timedOut71.get(), fresh72.get(), kTuraevViroBoth, settings, statistics, nullptr),
            kComparedApart);
}

TEST(DuplicateControl, ThreeEntriesOfOneClassUnderATimeLimitLoseNoPairToIdentical) {
  // Whatever the machine's speed: an entry that ran out of time at an order
  // up to the maximal one is in no identical pair. Compared as they stand,
  // three copies of L(11,2) make three entries.
  TOptionValues options = Options(kDuplicateControlTuraevViro);
  options.EnumerationOfManifoldsRecognitionMode = kModeCompareOnly;
  options.EnumerationOfManifoldsDuplicateControlTimeLimit = 1;
  options.EnumerationOfManifoldsDuplicateControlMaxOrder = 10;
  auto series = RunSeries(Lines({kL112, kL112, kL112}), options);
  ASSERT_EQ(series->Table().CountEntries(), 3);
  const TDuplicateStatistics& s = series->Table().Statistics();
  EXPECT_EQ(s.identicalPairs + s.noTimePairs, 3U);
  // One entry out of time puts two pairs out of time; two or three, all.
  EXPECT_TRUE(s.noTimePairs == 0 || s.noTimePairs >= 2) << s.noTimePairs << " pairs out of time";
  if (s.noTimePairs > 0) {
    EXPECT_GE(Sum(s.outOfTime), 1U);
  }
}

TEST(DuplicateControl, ThirtyCensusManifoldsCountAsTheirTextsSayAndASavedTableReportsAlike) {
  std::vector<std::string> signatures;
  for (const TClosedCensusEntry& e : ReadClosedCensusSample()) {
    if (signatures.size() == 30) break;
    signatures.push_back(e.signature);
  }
  ASSERT_EQ(signatures.size(), 30U);
  auto series = RunSeries(Lines(signatures), Options(kDuplicateControlTuraevViro));
  TManifoldTable& table = series->Table();
  const int n = table.CountEntries();
  ASSERT_EQ(n, 30);

  // The counts by hand, from the entries' homology and texts.
  unsigned homology = 0;
  unsigned epsilon = 0;
  unsigned rest = 0;
  for (int j = 0; j < n; ++j) {
    for (int k = j + 1; k < n; ++k) {
      const auto* hj = table.GetEntryHomology(j);
      const auto* hk = table.GetEntryHomology(k);
      ASSERT_TRUE(hj != nullptr && hk != nullptr);
      if (*hj != *hk) {
        ++homology;
      } else if (*table.GetEntryInvariantText(j) != *table.GetEntryInvariantText(k)) {
        ++epsilon;
      } else {
        ++rest;
      }
    }
  }
  const TDuplicateStatistics& s = table.Statistics();
  EXPECT_EQ(s.homologyPairs, homology);
  EXPECT_EQ(s.trivialOnly[0], epsilon);
  EXPECT_EQ(Sum(s.fullOnly) + Sum(s.trivialOnly) - s.trivialOnly[0] + Sum(s.both) + s.identicalPairs + s.noTimePairs,
            rest);
  unsigned classes = 0;
  unsigned related = 0;
  for (int j = 0; j < n; ++j) {
    const auto& refs = *table.GetEntryDuplicates(j);
    related += static_cast<unsigned>(refs.size());
    if (refs.empty() || refs.front() > j) ++classes;
  }
  EXPECT_EQ(s.groups, classes);
  EXPECT_EQ(related, 2 * (s.identicalPairs + s.noTimePairs + s.aprioriPairs));
  // L(11,2), L(11,3) and L(13,3), L(13,5): homotopy equivalent pairs that no
  // order up to 16 tells apart.
  EXPECT_EQ(s.identicalPairs, 2U);

  // Saved and loaded, the table reports alike: the values the entries keep
  // answer the comparisons, and the work counters come from the file.
  const std::string before = TableReport(table);
  const std::string bytes = table.SaveBinaryBytes();
  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinaryBytes(bytes, "saved"), 1) << loaded.LoadError();
  loaded.SetDuplicateControl(table.GetDuplicateControl());
  for (int i = 0; i < n; ++i) ASSERT_EQ((loaded.GetEntryTuraevViro(i) != nullptr), (table.GetEntryTuraevViro(i) != nullptr));
  loaded.FindDuplicatesByInvariants(nullptr);
  EXPECT_EQ(loaded.Statistics().computed, s.computed);
  EXPECT_TRUE(TableReport(loaded) == before);
  // And once more: what a loaded table saves keeps it all.
  TManifoldTable again;
  ASSERT_EQ(again.LoadBinaryBytes(loaded.SaveBinaryBytes(), "saved again"), 1) << again.LoadError();
  again.SetDuplicateControl(table.GetDuplicateControl());
  again.FindDuplicatesByInvariants(nullptr);
  EXPECT_TRUE(TableReport(again) == before);
}

TEST(DuplicateControl, TableFilesKeepTheValuesAndDamagedValuesAreRefused) {
  auto control = RunSeries(Lines({kL71, kL72}), Options(kDuplicateControlTuraevViro));
  const std::string saved = control->Table().SaveBinaryBytes();
  TManifoldTable table;
  ASSERT_EQ(table.LoadBinaryBytes(saved, "saved"), 1);
  // Every prefix of the file is refused, cut inside the values or not, and
  // the table keeps what it had (the base layout alone, without the
  // closing block, is a whole table and loads).
  const std::size_t base = SplitTableFile(saved).table.size();
  for (std::size_t cut = 0; cut < saved.size(); cut += 7) {
    if (cut == base) continue;
    ASSERT_EQ(table.LoadBinaryBytes(saved.substr(0, cut), "cut"), 0) << cut;
    ASSERT_EQ(table.CountEntries(), 2);
  }
  ASSERT_NE(table.GetEntryTuraevViro(0), nullptr);
  // Without the closing block the values are still there: they are in the
  // base layout's result records.
  TManifoldTable alone;
  ASSERT_EQ(alone.LoadBinaryBytes(saved.substr(0, base), "alone"), 1) << alone.LoadError();
  EXPECT_NE(alone.GetEntryTuraevViro(0), nullptr);
  EXPECT_NE(alone.GetEntryTuraevViro(1), nullptr);
}

TEST(DuplicateControl, AStopWordEndsTheControlWithNothingHalfDone) {
  auto series = RunSeries(Lines({kL71, kL72}), Options(kDuplicateControlTuraevViro));
  TManifoldTable& table = series->Table();
  ASSERT_TRUE(table.DuplicatesComputed());
  std::atomic<int> stop{1};
  EXPECT_EQ(table.FindDuplicatesByInvariants(&stop), 0);
  EXPECT_FALSE(table.DuplicatesComputed());
  EXPECT_TRUE(table.GetEntryDuplicates(0)->empty());
  EXPECT_TRUE(table.GetEntryRelations(0)->empty());
  // The values computed stay with the entries; no table claims a result.
  EXPECT_NE(table.GetEntryTuraevViro(0), nullptr);
  EXPECT_EQ(TableReport(table).find("Table of invariants"), std::string::npos);
}

TEST_F(DuplicateControlFiles, EntriesKeepTheirMoveListsAndTheReportShowsThem) {
  const std::string heegaard =
      Write("heegaard.txt",
            "8 9 10 11 12 13\r\n14\r\n2 -12 -3 8 6 14 -6 9\r\n13 3 -11 -4\r\n12 4 -10 -5\r\n"
            "11 5 -9 7 -14 -7 -8 -1\r\n10 1 -13 -2\r\n-5 -3 -1 -4 -2\r\n6 -7\r\n");
  TOptionValues options = Options(kDuplicateControlNone);
  options.OptionsOutputMoveList = 1;
  auto series = RunSeries(heegaard + "\n", options);
  ASSERT_EQ(series->Table().CountEntries(), 1);
  const TManifoldDescription& d = *series->Table().GetEntry(0);
  ASSERT_GT(d.CountMoveLines(), 0);
  EXPECT_NE(series->Report().find("\t1\t" + *d.MoveLine(0) + "\r\n"), std::string::npos);
  // A saved table keeps them.
  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinaryBytes(series->Table().SaveBinaryBytes(), "saved"), 1);
  EXPECT_EQ(loaded.GetEntry(0)->CountMoveLines(), d.CountMoveLines());

  // Without the option nothing is logged.
  options.OptionsOutputMoveList = 0;
  auto quiet = RunSeries(heegaard + "\n", options);
  ASSERT_NE(quiet->Table().GetEntry(0), nullptr);
  EXPECT_EQ(quiet->Table().GetEntry(0)->CountMoveLines(), 0);
}

}  // namespace

// The recognition driver's own paths: the simplify-only search (surgeries
// off, the kept simplest spine), recognition after simplifying first, the
// nested deeper pass, the progress texts and the report on a hit, and a stop
// in the middle of a search.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include <regex>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/quiet_scope.h"
#include "model/spine.h"
#include "moves/move_types.h"
#include "recognition/recognition_driver.h"
#include "recognition/piece_code.h"
#include "recognition/recognition_input.h"
#include "recognition/result_table.h"
#include "recognition/result_table_printer.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "shell/spine_text_view.h"
#include "support/busy_machine.h"
#include "support/census_table_support.h"
#include "support/recognize_report.h"
#include "driver_input_fixture.h"

namespace {

// The -1/2 surgery on the figure eight: its first leaf keeps a piece that is
// named only after a few more moves.
const char* const kHalfSurgeryOnFigureEight = "link code 1 -2 3 -4 2 -1 4 -3 framing -1/2 end\n";

struct TNotation {
  const char* text;
  const char* manifold;
};

// S^3, RP^3 and lens spaces from signatures, crystallizations and surgeries
// on the unknot.
const std::vector<TNotation> kNotations = {
    {"bkaajn", "L(5,2)"},
    {"cMcabbjqs", "L(8,3)"},
    {"a*a*a", "S^3"},
    {"badc*cdab*dcba", "RP^3"},
    {"link code 1 -1 framing 7/2 end", "L(7,2)"},
    {"link code 1 -1 framing 5 end", "L(5,1)"},
    {"link code 1 -1 framing 2 end", "RP^3"},
};

// Recognises a spine into a series table, as a series item.
void SeriesFill(TManifoldTable& table, TSpine& spine, int mode) {
  TRecognitionDriver driver(table, mode);
  driver.SetSeriesSchedule(TSeriesSchedule{});
  TQuietScope quiet;
  driver.Recognize(spine);
}

TOptionValues SimplifyFirstOptions() {
  TOptionValues options;
  options.OptionsTryToSimplifySpineBeforeRecognizing = 1;
  return options;
}

// The manifold's name as the recognition command prints it.
std::string RecognisedName(const std::string& text, const TOptionValues& options) {
  const TCommandResult r = RunCommandOnText(46, text + "\n", options);
  EXPECT_EQ(r.outcome, TCommandOutcome::kDone) << text << "\n" << r.shown;
  // The name, without the balls and summands added to it.
  const std::string name = RecognizedName(r.shown);
  return name.empty() ? r.shown : name;
}

// Collects the status texts while it lives.
class TStatusCapture {
 public:
  TStatusCapture() {
    SetStatusBarSink([this](const char* text) { texts.emplace_back(text != nullptr ? text : ""); });
  }
  ~TStatusCapture() { SetStatusBarSink({}); }
  TStatusCapture(const TStatusCapture&) = delete;
  TStatusCapture& operator=(const TStatusCapture&) = delete;
  std::vector<std::string> texts;
};

class TSurgeriesSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = DisableSurgeries.load();
    DisableSurgeries.store(0);
  }
  void TearDown() override { DisableSurgeries.store(saved_); }

 private:
  int saved_ = 0;
};

using SimplifyOnlySearch = TSurgeriesSwitch;
using RecognitionDriver = TSurgeriesSwitch;

TEST_F(SimplifyOnlySearch, KeepsASpecialSpineNoLargerThanTheInputAndNeverCutsIt) {
  for (const TNotation& n : kNotations) {
    SCOPED_TRACE(n.text);
    TDriverInput input(n.text);
    ASSERT_TRUE(input.Valid());
    const int vertices = CountChainVertices(input.Spine());
    TManifoldTable table;
    TRecognitionDriver driver(table, kModeSimplifyOnly);
    driver.SetSeriesSchedule(TSeriesSchedule{});
    TRecognitionOutcome outcome;
    {
      TQuietScope quiet;
      outcome = driver.Recognize(input.Spine());
    }
    // The switch is the user's again afterwards.
    EXPECT_EQ(DisableSurgeries.load(), 0);
    ASSERT_NE(outcome.entryIndex, -1);
    EXPECT_GT(outcome.variants, 0);
    EXPECT_EQ(outcome.presentations, 0);
    ASSERT_GE(outcome.keptVertices, 1);
    EXPECT_LE(outcome.keptVertices, vertices);
    // No surgery: what is kept is one special spine, not pieces of one.
    TSpine kept;
    driver.KeptSpine().CopyTo(kept);
    EXPECT_EQ(kept.Next(), nullptr);
    EXPECT_EQ(kept.IsSpecial(1), 1);
    EXPECT_EQ(CountChainVertices(kept), outcome.keptVertices);
    // The entry's text is the kept spine, one cell per line.
    const std::string* text = table.GetEntryText(outcome.entryIndex);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->empty());
    // The same input recognised with and without simplifying first.
    EXPECT_EQ(RecognisedName(n.text, SimplifyFirstOptions()), n.manifold);
    EXPECT_EQ(RecognisedName(n.text, TOptionValues{}), n.manifold);
  }
}

TEST_F(SimplifyOnlySearch, SimplifiesASpineMadeLargerOnPurpose) {
  // The surgery descriptions give spines of 6 to 10 vertices; each of these
  // lens spaces has a special spine of at most 2.
  for (const char* text : {"link code 1 -1 framing 7/2 end", "link code 1 -1 framing 5 end"}) {
    SCOPED_TRACE(text);
    TDriverInput input(text);
    ASSERT_TRUE(input.Valid());
    ASSERT_GT(CountChainVertices(input.Spine()), 2);
    TManifoldTable table;
    TRecognitionDriver driver(table, kModeSimplifyOnly);
    driver.SetSeriesSchedule(TSeriesSchedule{});
    TQuietScope quiet;
    EXPECT_LE(driver.Recognize(input.Spine()).keptVertices, 2);
  }
}

TEST_F(SimplifyOnlySearch, CompareOnlyLooksTheSpineUpAsItStandsUnlessAskedToSimplify) {
  TDriverInput input("link code 1 -1 framing 5 end");
  ASSERT_TRUE(input.Valid());
  for (const int simplifyFirst : {0, 1}) {
    SCOPED_TRACE(simplifyFirst);
    TManifoldTable table;
    TRecognitionDriver driver(table, kModeCompareOnly);
    driver.SetSeriesSchedule(TSeriesSchedule{});
    driver.SetSimplifyFirst(simplifyFirst, 2, 2);
    TQuietScope quiet;
    const TRecognitionOutcome outcome = driver.Recognize(input.Spine());
    ASSERT_NE(outcome.entryIndex, -1);
    if (simplifyFirst == 0) {
      EXPECT_EQ(outcome.variants, 1);
      EXPECT_EQ(outcome.keptVertices, -1);
    } else {
      EXPECT_GT(outcome.variants, 1);
      EXPECT_LE(outcome.keptVertices, 2);
    }
  }
}

// Simplifying first makes an entry only to keep the simplest spine, and
// removes it again; its spine text must not then be written through the
// index it had, which by then belongs to another entry of the table.
TEST_F(SimplifyOnlySearch, TheRemovedEntryLeavesItsNeighboursAlone) {
  // One document for all inputs, parsed as a series parses its items; the
  // table's descriptions live in its heap.
  TOptionValues options;
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  std::vector<std::unique_ptr<TCommandRun>> runs;
  auto parse = [&](const char* text) {
    TDocumentSpine::TScope itemScope(document);
    runs.push_back(std::make_unique<TCommandRun>(document, text, options, false, nullptr, [&document, text, &options] {
      return document.ParseDocumentText(text, options, kViewModeSeries);
    }));
    std::string homology;
    return RecognitionInput(*runs.back(), homology);
  };
  TManifoldTable table;
  for (const char* text : {"cMcabbjqs", "bkaajn", "cMcabbjqw", "eLAkbcbddhhjhk"}) {
    TSpine* spine = parse(text);
    ASSERT_NE(spine, nullptr);
    SeriesFill(table, *spine, kModeTillMain);
  }
  // Unsimplified spines, entered as they stand, sort after the simplest
  // spine of the item below.
  for (const char* text : {"link code 1 -1 framing 7/2 end", "link code 1 -1 framing 9/2 end"}) {
    TSpine* spine = parse(text);
    ASSERT_NE(spine, nullptr);
    SeriesFill(table, *spine, kModeCompareOnly);
  }
  const int before = table.CountEntries();
  ASSERT_GE(before, 3);
  TSpine* spine = parse("link code 1 -1 framing 5 end");
  ASSERT_NE(spine, nullptr);
  TRecognitionDriver driver(table, kModeTillMain);
  TSeriesSchedule schedule;
  driver.SetSeriesSchedule(schedule);
  driver.SetSimplifyFirst(1, 2, 2);
  TRecognitionOutcome outcome;
  {
    TQuietScope quiet;
    outcome = driver.Recognize(*spine);
  }
  EXPECT_GE(outcome.keptVertices, 1);
  ASSERT_NE(outcome.entryIndex, -1);
  EXPECT_EQ(table.CountEntries(), before + 1);
  for (int i = 0; i < table.CountEntries(); ++i) {
    const std::string* text = table.GetEntryText(i);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->empty()) << i << ": " << *text;
  }
}

TEST_F(RecognitionDriver, AStopMidSearchStillCompletesTheEntry) {
  TDriverInput input("cMcabbjqs");  // L(8,3): Try All looks up many variants
  ASSERT_TRUE(input.Valid());
  for (const int simplifyFirst : {0, 1}) {
    SCOPED_TRACE(simplifyFirst);
    TManifoldTable table;
    table.SetKind(kTableSingleCommand);
    TRecognitionDriver driver(table, kModeAllPresentations);
    std::atomic<int> stop{0};
    driver.SetStopFlag(&stop);
    driver.SetSimplifyFirst(simplifyFirst, 2, 2);
    // Every leaf reports its progress; the first report asks for a stop.
    driver.SetProgressInterval(std::chrono::milliseconds(0));
    TStatusCapture status;
    SetStatusBarSink([&stop](const char* text) {
      if (text != nullptr && std::string(text).find(", Variant ") != std::string::npos) stop.store(1);
    });
    TQuietScope quiet;
    EXPECT_THROW(driver.Recognize(input.Spine()), TComputationStopped);
    EXPECT_EQ(DisableSurgeries.load(), 0);
    if (simplifyFirst == 0) {
      // The entry of the first leaf is there, with the homology of the input.
      ASSERT_EQ(table.CountEntries(), 1);
      const std::vector<std::int32_t>* homology = table.GetEntryHomology(0);
      ASSERT_NE(homology, nullptr);
      EXPECT_EQ(*homology, std::vector<std::int32_t>{8});
    } else {
      // Stopped while simplifying: the entry of that search is removed.
      EXPECT_EQ(table.CountEntries(), 0);
    }
  }
}

TEST_F(RecognitionDriver, ALeafItCannotNameIsSearchedDeeper) {
  // The first leaf of the -1/2 surgery on the figure eight is not named; the
  // nested pass then looks a few levels further from that leaf, within the
  // first stage. A leaf that is named (the lens spaces) needs no nested pass.
  const struct {
    const char* signature;
    bool firstLeafNamed;
  } cases[] = {{"bkaajn", true}, {"cMcabbjqs", true}, {kHalfSurgeryOnFigureEight, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    TDriverInput input(c.signature);
    ASSERT_TRUE(input.Valid());
    TManifoldTable table;
    table.SetKind(kTableSingleCommand);
    TRecognitionDriver driver(table, kModeTillFirst);
    driver.SetLastStage(1);
    TQuietScope quiet;
    const TRecognitionOutcome outcome = driver.Recognize(input.Spine());
    if (c.firstLeafNamed) {
      EXPECT_GT(outcome.presentations, 0);
      EXPECT_EQ(outcome.variants, 1);
    } else {
      EXPECT_GT(outcome.variants, 1);
    }
  }
}

TEST_F(RecognitionDriver, ASingleCommandReportsItsProgressAndASeriesItemDoesNot) {
  const std::regex exceptional(R"(Exceptional spine complexity \d+, Variant \d+, Level \d+, To stop press Ctrl\+Break)");
  const std::regex simplifying(R"(Spine complexity \d+, Variant \d+, Level \d+, To stop press Ctrl\+Break)");
  const std::regex presentations(R"(Presentations \d+, Variant \d+, Level \d+, To stop press Ctrl\+Break)");
  auto count = [](const std::vector<std::string>& texts, const std::regex& re) {
    int n = 0;
    for (const std::string& t : texts) n += std::regex_match(t, re) ? 1 : 0;
    return n;
  };
  // The filling s620(5,3) of a cusped census manifold, triangulated
  // independently of this system: its first leaves are not named, later ones
  // are.
  TDriverInput input("qLLLLwMzQPMkacfihjilmlkonmpopnkgaalxnkfkhxkxwk\n");
  ASSERT_TRUE(input.Valid());
  for (const bool series : {false, true}) {
    SCOPED_TRACE(series);
    TManifoldTable table;
    TRecognitionDriver driver(table, kModeAllPresentations);
    driver.SetProgressInterval(std::chrono::milliseconds(0));
    driver.SetSimplifyFirst(1, 2, 2);
    driver.SetLastStage(4);
    // All presentations of this manifold take long to search: the time
    // limit of a fresh profile ends the search once the three kinds of
    // progress were shown (a shorter one could end it, on a loaded machine,
    // before the first presentation).
    const std::chrono::milliseconds limit(TOptionValues{}.MaxAllVariantsTime);
    driver.SetTimeLimit(limit);
    TSeriesSchedule schedule;
    schedule.timeLimit = limit;
    if (series) driver.SetSeriesSchedule(schedule);
    TStatusCapture status;
    TRecognitionOutcome outcome;
    {
      TQuietScope quiet;
      outcome = driver.Recognize(input.Spine());
    }
    ASSERT_GT(outcome.presentations, 0);
    // The moves report too; only the driver's own texts are counted.
    const int shown = series ? 0 : 1;
    EXPECT_EQ(count(status.texts, simplifying) > 0 ? 1 : 0, shown);
    EXPECT_EQ(count(status.texts, exceptional) > 0 ? 1 : 0, shown);
    EXPECT_EQ(count(status.texts, presentations) > 0 ? 1 : 0, shown);
  }
}

}  // namespace

// A single command with the recognition time limit of the settings, on a
// clock that moves a second at every reading.
// Recognises the text as a single command does, with the driver's clock
// the test's own; `inspect` reads the table and the outcome while the
// document's heap still holds them. The outcome is returned as well.
TRecognitionOutcome RecogniseOnClock(
    const char* text, int mode, std::chrono::milliseconds limit, TRecognitionDriver::TClock clock,
    int lastStage = 0,
    const std::function<void(const TManifoldTable&, const TRecognitionOutcome&)>& inspect = {}) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  const TOptionValues options;
  TCommandRun run(document, text, options);
  std::string homology;
  TSpine* spine = RecognitionInput(run, homology);
  EXPECT_NE(spine, nullptr);
  if (spine == nullptr) return {};
  TManifoldTable table;
  table.SetKind(kTableSingleCommand);
  TRecognitionDriver driver(table, mode);
  if (lastStage != 0) driver.SetLastStage(lastStage);
  driver.SetTimeLimit(limit);
  driver.SetClock(std::move(clock));
  TRecognitionOutcome outcome;
  {
    TQuietScope quiet;
    outcome = driver.Recognize(*spine);
  }
  if (inspect) inspect(table, outcome);
  return outcome;
}

// A clock that moves a second at every reading.
TRecognitionDriver::TClock SecondPerReading() {
  auto now = std::make_shared<std::chrono::steady_clock::time_point>();
  return [now] { return *now += std::chrono::seconds(1); };
}

TRecognitionOutcome RecogniseWithClock(const char* signature, std::chrono::milliseconds limit) {
  return RecogniseOnClock(signature, kModeAllPresentations, limit, SecondPerReading(), 3);
}

// Where a search for all presentations of the text ended, with a limit it
// reaches on the limit clock, and what it found.
struct TEndOfSearch {
  TRecognitionOutcome outcome;
  std::string table;
};

TEndOfSearch SearchToTheLimit(const char* text, std::chrono::milliseconds limit) {
  TEndOfSearch end;
  end.outcome = RecogniseOnClock(text, kModeAllPresentations, limit, [] { return LimitClockNow(); }, 0,
                                 [&end](const TManifoldTable& table, const TRecognitionOutcome&) {
                                   TOutput printed;
                                   TResultTableStyle style;
                                   style.seriesRun = false;
                                   // The printer may complete what it prints, so it takes a table it can change.
                                   PrintResultTable(printed, const_cast<TManifoldTable&>(table), style);
                                   end.table = printed.Text();
                                 });
  return end;
}

// The limits count the search's work, not time: beside busy work on every
// core (which makes each step of the search take longer, in processor time
// too) the same search ends at the same leaf, with the same answer.
TEST(RecognitionTimeLimit, ASearchEndsAtTheSameLeafBesideBusyCores) {
  // The Weeks manifold: every leaf names it, so the search runs for a
  // quarter of the limit, through a few hundred leaves.
  const char* const weeks = "jLvAMPQadfgghhiiijaqgjqxims";
  const std::chrono::milliseconds limit(1000);
  // A first search fills the process's memos (of the pieces met), which
  // spare later searches some work whatever the clock: it only warms up.
  SearchToTheLimit(weeks, limit);
  const TEndOfSearch alone = SearchToTheLimit(weeks, limit);
  ASSERT_GT(alone.outcome.variants, 10);
  TEndOfSearch loaded;
  {
    TBusyMachine busy;
    loaded = SearchToTheLimit(weeks, limit);
  }
  EXPECT_EQ(loaded.outcome.variants, alone.outcome.variants);
  EXPECT_EQ(loaded.outcome.presentations, alone.outcome.presentations);
  EXPECT_EQ(loaded.outcome.stages, alone.outcome.stages);
  EXPECT_EQ(loaded.table, alone.table);
}

TEST(RecognitionTimeLimit, EndsASingleCommandWithWhatItHasFound) {
  // L(8,3): every leaf names it, so the quarter of the limit applies at once.
  const TRecognitionOutcome unlimited = RecogniseWithClock("cMcabbjqs", std::chrono::milliseconds(0));
  ASSERT_GT(unlimited.variants, 2);
  EXPECT_EQ(unlimited.stages, 3);
  const TRecognitionOutcome limited = RecogniseWithClock("cMcabbjqs", std::chrono::milliseconds(2000));
  EXPECT_EQ(limited.variants, 1);
  EXPECT_EQ(limited.presentations, 1);
  EXPECT_EQ(limited.stages, 1);
  EXPECT_NE(limited.entryIndex, -1);
  // With a presentation found the search may run a quarter of the limit (3 s
  // of the clock here): a few more leaves, far fewer than without a limit.
  const TRecognitionOutcome longer = RecogniseWithClock("cMcabbjqs", std::chrono::milliseconds(12000));
  EXPECT_GT(longer.variants, 1);
  EXPECT_LT(longer.variants, unlimited.variants);
}

// On a machine so slow that a quarter of the time limit has passed by the
// first leaf (the clock stands at 2 s of a 6 s limit from then on), Till
// Main still names the figure eight's 0-surgery: the Dehn filling
// Q2_2(-1,2) its first leaf gives has no hyperbolic volume (the manifold is
// the Sol torus bundle), so it does not end the search at the quarter. A
// closed hyperbolic manifold ends there with its filling and the volume.
TEST(RecognitionTimeLimit, AFillingWithoutVolumeDoesNotEndTheSearchAtTheQuarter) {
  const struct {
    const char* text;
    int type;  // of the entry's head
    int volumeState;
  } cases[] = {
      {"link code 1 -2 3 -4 2 -1 4 -3 framing 0 end\n", kBundleCode, 0},
      // The Weeks manifold, headed by its surgery on the Whitehead link.
      {"jLvAMPQadfgghhiiijaqgjqxims", kMultiFilledAtomCode, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The clock stands at 2 s from its second reading on.
    auto readings = std::make_shared<int>(0);
    TRecognitionDriver::TClock clock = [readings] {
      return std::chrono::steady_clock::time_point{} + std::chrono::seconds((*readings)++ == 0 ? 0 : 2);
    };
    RecogniseOnClock(c.text, kModeTillMain, std::chrono::milliseconds(6000), clock, 0,
                     [&c](const TManifoldTable& table, const TRecognitionOutcome& outcome) {
      ASSERT_NE(outcome.entryIndex, -1);
      const TManifoldDescription* head = table.GetEntry(outcome.entryIndex);
      ASSERT_NE(head, nullptr);
      EXPECT_EQ(head->GetTypeCode(), c.type);
      EXPECT_EQ(head->HasVolume(), c.volumeState);
      if (c.type == kMultiFilledAtomCode) {
        EXPECT_EQ(outcome.stages, 1);
        EXPECT_NEAR(head->GetVolume(), 0.942707362, 1e-8);
      } else {
        EXPECT_EQ(outcome.mainFound, 1);
        // The filling stays a presentation of the entry.
        bool filling = false;
        for (int p = 0; p < table.CountEntryPresentations(outcome.entryIndex); ++p)
          filling = filling || table.GetEntry(outcome.entryIndex, p)->GetTypeCode() == kFilledAtomCode;
        EXPECT_TRUE(filling);
      }
    });
  }
}

// A presentation with a part nothing names (the exterior of a knot of ten
// crossings: its hyperbolic piece is no atom of the table) is no answer to
// settle for at a quarter of the limit: on a clock that moves a second at
// every reading the search goes on to the limit itself (6 s), through more
// stages and leaves than the two readings the quarter would allow.
TEST(RecognitionTimeLimit, AnUnnamedPartDoesNotEndTheSearchAtTheQuarter) {
  RecogniseOnClock("link dowkercode 4 10 14 16 12 2 20 18 8 6 end\n", kModeTillMain,
                   std::chrono::milliseconds(6000), SecondPerReading(), 0,
                   [](const TManifoldTable& table, const TRecognitionOutcome& outcome) {
    ASSERT_NE(outcome.entryIndex, -1);
    EXPECT_EQ(table.GetEntry(outcome.entryIndex)->GetTypeCode(), kSpineRecordCode);
    EXPECT_GT(outcome.presentations, 0);
    EXPECT_GT(outcome.stages, 1);
    EXPECT_GE(outcome.variants, 4);
  });
}

// A piece that no atom of the table can be (the exterior of a chain of five
// rings: five tori, and the table's atoms have at most four) is settled for
// at the quarter of the limit like a name: on a clock that moves a second at
// every reading the search ends in its first stage, where a part the table
// may still name (the knot exterior above) goes on to the limit.
TEST(RecognitionTimeLimit, APieceNoAtomCanBeEndsTheSearchAtTheQuarter) {
  RecogniseOnClock("qLLPLvMPwQMkceefejkiklmnnnpppiiatdpatjvbxphbvo", kModeTillMain,
                   std::chrono::milliseconds(6000), SecondPerReading(), 0,
                   [](const TManifoldTable& table, const TRecognitionOutcome& outcome) {
    ASSERT_NE(outcome.entryIndex, -1);
    EXPECT_EQ(table.GetEntry(outcome.entryIndex)->GetTypeCode(), kSpineRecordCode);
    EXPECT_EQ(outcome.presentations, 1);
    EXPECT_EQ(outcome.stages, 1);
  });
}

// Till Main never finds the main presentation of a closed hyperbolic
// manifold (a Dehn filling is never recognised as the main one), so it
// searches through the stages as a search for all presentations does: on
// the same stages, both end with the same filling, its volume known.
TEST(RecognitionStages, TillMainGoesOnPastAFillingWithItsVolume) {
  const struct {
    const char* signature;
    double volume;
  } cases[] = {
      {"jLvAMPQadfgghhiiijaqgjqxims", 0.942707362},  // the Weeks manifold
      {"uLLPvwwLMAPPMQcccffhknopmoqrqrsptsttajmajacjasfaiuxmpcnbr", 4.224803372},  // s527(-4,1)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    int presentations[2] = {0, 0};
    for (int mode : {kModeTillMain, kModeAllPresentations}) {
      const TRecognitionOutcome outcome = RecogniseOnClock(
          c.signature, mode, std::chrono::milliseconds(0), [] { return LimitClockNow(); }, 2,
          [&c](const TManifoldTable& table, const TRecognitionOutcome& outcome) {
            ASSERT_NE(outcome.entryIndex, -1);
            const TManifoldDescription* head = table.GetEntry(outcome.entryIndex);
            ASSERT_NE(head, nullptr);
            EXPECT_TRUE(head->GetTypeCode() == kFilledAtomCode || head->GetTypeCode() == kMultiFilledAtomCode);
            EXPECT_EQ(head->HasVolume(), 1);
            EXPECT_NEAR(head->GetVolume(), c.volume, 1e-8);
            EXPECT_EQ(outcome.mainFound, 0);
          });
      EXPECT_EQ(outcome.stages, 2) << mode;
      presentations[mode == kModeTillMain ? 0 : 1] = outcome.presentations;
    }
    EXPECT_EQ(presentations[0], presentations[1]);
  }
}

namespace {

// The first two stages are quick looks: whatever the goal, each ends at its
// first presentation (the first stage has a single leaf, the second one per
// cell and move). So after two stages a search has at most two presentations
// however many leaves would name the manifold; a Till Main search used to go
// on through all of them until the manifold was recognised, and a search for
// all presentations through every leaf.
TEST(RecognitionStages, TheFirstTwoStagesEndAtTheirFirstPresentationInEveryMode) {
  const std::vector<TClosedCensusEntry> census = ReadClosedCensusSample();
  ASSERT_FALSE(census.empty());
  int named = 0;
  for (const TClosedCensusEntry& e : census) {
    if (e.tetrahedra > 4) continue;
    SCOPED_TRACE(e.signature + " " + e.name);
    TDriverInput input(e.signature);
    ASSERT_TRUE(input.Valid());
    for (const int mode : {kModeTillMain, kModeAllPresentations}) {
      SCOPED_TRACE(mode);
      TManifoldTable table;
      table.SetKind(kTableSingleCommand);
      TRecognitionDriver driver(table, mode);
      driver.SetLastStage(2);
      TRecognitionOutcome outcome;
      {
        TQuietScope quiet;
        outcome = driver.Recognize(input.Spine());
      }
      EXPECT_LE(outcome.presentations, outcome.stages);
      if (mode == kModeAllPresentations && outcome.presentations > 0) ++named;
    }
  }
  EXPECT_GE(named, 10);
}

// A series item recognised on a copy of its spine, the way the tests below
// compare the recognition on the item's own spine with.
TRecognitionOutcome RecognizeSeriesItemCopy(TManifoldTable& table, const TSpine& spine) {
  TRecognitionDriver byCopy(table, kModeTillMain);
  byCopy.SetSeriesSchedule(TSeriesSchedule{});
  return byCopy.Recognize(spine);
}

std::string PrintedTable(TManifoldTable& table) {
  TOutput output;
  TResultTableStyle style;
  PrintResultTable(output, table, style);
  return std::string(output.Text());
}

}  // namespace

// A series item is recognised on its own parsed spine: the table must be the
// one a recognition of a copy gives, for lens spaces, a Seifert manifold, a
// graph manifold cut by rings and a hyperbolic filling.
TEST(RecognizeOwnSpine, GivesTheTableARecognitionOfACopyGives) {
  const char* const texts[] = {"bkaajn", "cMcabbjqs", "eLPkbcddddgros", "fLLQcbeddeehhowum",
                               "kLLPvPQkcdefjhjhiijhsatdfioitv", "link code 1 -1 framing 7/2 end"};
  TManifoldTable copied;
  TManifoldTable own;
  for (const char* text : texts) {
    TDriverInput first(text);
    TDriverInput second(text);
    ASSERT_TRUE(first.Valid() && second.Valid()) << text;
    TQuietScope quiet;
    const TRecognitionOutcome a = RecognizeSeriesItemCopy(copied, first.Spine());
    TRecognitionDriver inPlace(own, kModeTillMain);
    inPlace.SetSeriesSchedule(TSeriesSchedule{});
    const TRecognitionOutcome b = inPlace.RecognizeOwnSpine(second.Spine());
    EXPECT_EQ(a.entryIndex, b.entryIndex) << text;
    EXPECT_EQ(a.presentations, b.presentations) << text;
  }
  ASSERT_GE(copied.CountEntries(), static_cast<int>(std::size(texts)) - 1);
  EXPECT_EQ(copied.CountEntries(), own.CountEntries());
  EXPECT_EQ(PrintedTable(copied), PrintedTable(own));
}

// A series item's first pass makes its moves on the item's own spine, which
// the search reads again only when it needs it as it was read: the table is
// the one a recognition of a copy gives, also where a later pass, the volume
// of a hyperbolic filling or the nested pass needs the spine again.
TEST(RecognizeOwnSpine, UsingUpTheSpineGivesTheTableACopyGives) {
  struct TCase {
    const char* text;
    bool readAgain;  // the search needs the spine as it was read after its first pass
  };
  const TCase cases[] = {
      {"bkaajn", false},
      {"cMcabbjqs", false},
      {"eLPkbcddddgros", false},
      {"fLLQcbeddeehhowum", false},
      // Closed hyperbolic manifolds: the volume of the filling is computed
      // on the spine as read.
      {"kLLPvPQkcdefjhjhiijhsatdfioitv", true},
      {"jLvAMPQadfgghhiiijaqgjqxims", true},
      {kHalfSurgeryOnFigureEight, true},
  };
  TManifoldTable copied;
  TManifoldTable own;
  for (const TCase& c : cases) {
    TDriverInput first(c.text);
    TDriverInput second(c.text);
    ASSERT_TRUE(first.Valid() && second.Valid()) << c.text;
    const int objects = second.Spine().Objects().Count();
    TQuietScope quiet;
    const TRecognitionOutcome a = RecognizeSeriesItemCopy(copied, first.Spine());
    TRecognitionDriver usingUp(own, kModeTillMain);
    usingUp.SetSeriesSchedule(TSeriesSchedule{});
    usingUp.SetReadAgain([&second](TSpine& spine) { second.ReadAgain(spine); });
    const TRecognitionOutcome b = usingUp.RecognizeOwnSpine(second.Spine());
    EXPECT_EQ(a.entryIndex, b.entryIndex) << c.text;
    EXPECT_EQ(a.presentations, b.presentations) << c.text;
    EXPECT_EQ(a.stages, b.stages) << c.text;
    // The moves were made on the spine itself, and it was read again at most once.
    EXPECT_NE(second.Spine().Objects().Count(), objects) << c.text;
    EXPECT_EQ(second.ReadsAgain(), c.readAgain ? 1 : 0) << c.text;
  }
  EXPECT_EQ(copied.CountEntries(), own.CountEntries());
  EXPECT_EQ(PrintedTable(copied), PrintedTable(own));
}

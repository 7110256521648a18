// Series items whose later passes reach the leaves of the passes before them
// again: closed Dehn fillings of the census link exterior L5^2_1, which the
// first pass does not name. The pass that offers every move chooses the same
// piercings as the pass that offers only the piercings, so its leaves are
// looked up from the descriptions made before: the report names them as
// before, and the search gives what it gives with every leaf reached and
// described afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/output.h"
#include "model/quiet_scope.h"
#include "model/spine.h"
#include "recognition/recognition_driver.h"
#include "recognition/result_table.h"
#include "recognition/result_table_printer.h"
#include "series/series_runner.h"
#include "shell/move_commands.h"
#include "shell/options.h"
#include "support/fresh_profile_options.h"
#include "driver_input_fixture.h"

namespace {

struct TRepeatedLeafFilling {
  const char* signature;
  const char* name;
  const char* homology;
  const char* volume;
  int presentations;
};

const std::vector<TRepeatedLeafFilling> kRepeatedLeafFillings = {
    {"kLwLPLQkacgehhiijjjngjbxhipmgw", "L5^2_1 1: Dehn filling (-5,1) 2: Dehn filling (-5,2)", "Z_5+Z_5",
     "0.942707362777", 9},
    {"kLLPvPQkcdefjhjhiijhsatdfioitv", "L5^2_1 1: Dehn filling (1,1) 2: Dehn filling (-5,1)", "Z_5",
     "0.981368828892", 13},
    {"lLLLLLQQccdghjkihijkkhshweiswwpln", "L5^2_1 1: Dehn filling (1,1) 2: Dehn filling (-5,2)", "Z_5",
     "1.529477329430", 10},
};

std::string FillingItemLine(int number, const TRepeatedLeafFilling& f) {
  return std::to_string(number) + ":\t" + f.signature + "\t" + f.name + "\tH_1=" + f.homology +
         "\tVolume=" + f.volume;
}

std::string RunFillingSeries(const std::string& text) {
  const TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run(text), 1);
  return output.Text() != nullptr ? output.Text() : "";
}

TEST(RepeatedLeaves, FillingsNamedFromTheSecondPassKeepTheirNamesAndPresentations) {
  for (const TRepeatedLeafFilling& f : kRepeatedLeafFillings) {
    SCOPED_TRACE(f.signature);
    const std::string report = RunFillingSeries(std::string(f.signature) + "\n");
    EXPECT_NE(report.find(FillingItemLine(1, f)), std::string::npos) << report;
    EXPECT_NE(report.find("Presentations\t" + std::to_string(f.presentations) + "\r\n"), std::string::npos)
        << report;
  }
}

// What the driver's search gives: its counts and the table it fills.
struct TRepeatedLeafSearch {
  TRecognitionOutcome outcome;
  std::string table;
};

TRepeatedLeafSearch SearchAsSeriesItem(TSpine& spine, const TOptionValues& options, bool reuse) {
  // The move switches of the settings, as a command sets them.
  PrepareMoves(options);
  TManifoldTable table;
  TRecognitionDriver driver(table, options.EnumerationOfManifoldsRecognitionMode);
  TSeriesSchedule schedule;
  schedule.step = options.AllVariantsStepToMakeAll;
  schedule.useOnlyFirst = options.AllVariantsUseOnlyFirstPossibilities;
  schedule.complicating = options.AllVariantsEnableComplicatingMoves;
  schedule.maximal = options.AllVariantsMaximalMode;
  driver.SetSeriesSchedule(schedule);
  driver.SetLeafReuse(reuse);
  TRepeatedLeafSearch result;
  {
    TQuietScope quiet;
    result.outcome = driver.Recognize(spine);
  }
  TOutput text;
  TResultTableStyle style;
  PrintResultTable(text, table, style);
  result.table = text.Text() != nullptr ? text.Text() : "";
  return result;
}

// A leaf taken from an earlier pass is looked up and counted like one
// reached afresh: the search with the memo gives what the search without it
// gives, leaf for leaf, with every presentation in the table.
TEST(RepeatedLeaves, TheSearchGivesWhatItGivesWithEveryLeafReachedAfresh) {
  const TOptionValues options = DefaultOptions();
  for (const TRepeatedLeafFilling& f : kRepeatedLeafFillings) {
    SCOPED_TRACE(f.signature);
    TDriverInput input(f.signature);
    ASSERT_TRUE(input.Valid());
    const TRepeatedLeafSearch plain = SearchAsSeriesItem(input.Spine(), options, false);
    const TRepeatedLeafSearch reused = SearchAsSeriesItem(input.Spine(), options, true);
    EXPECT_EQ(reused.outcome.variants, plain.outcome.variants);
    EXPECT_EQ(reused.outcome.presentations, plain.outcome.presentations);
    EXPECT_EQ(reused.outcome.mainFound, plain.outcome.mainFound);
    EXPECT_EQ(reused.outcome.stages, plain.outcome.stages);
    EXPECT_EQ(reused.outcome.entryIndex, plain.outcome.entryIndex);
    EXPECT_EQ(reused.table, plain.table);
    // The third pass ran and met leaves: the comparison covers the reuse.
    EXPECT_EQ(plain.outcome.stages, 3);
    EXPECT_GT(plain.outcome.variants, 20);
  }
}

}  // namespace

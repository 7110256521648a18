// The framing series: the order of the framing tuples, and all surgeries on
// the unknot and the trefoil named as the classical results say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "series/framing_tuple.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/fresh_profile_options.h"
#include "support/recording_task_view.h"

namespace {

// The slopes of a single free component written as p/q, in odometer order.
std::vector<std::string> Slopes(std::int16_t p, std::int16_t q) {
  const std::vector<int> fixed = {0};
  const std::vector<std::int16_t> wp = {p}, wq = {q};
  std::vector<std::int16_t> cp(1), cq(1);
  FirstFramingTuple(fixed, cp, cq, wp, wq);
  std::vector<std::string> seen;
  do {
    seen.push_back(std::to_string(cp[0]) + "/" + std::to_string(cq[0]));
  } while (NextFramingTuple(fixed, cp, cq, wp, wq) != 0 && seen.size() < 100);
  return seen;
}

// The line of a tuple in the report: "(p/q)<tab>..." up to its line end.
std::string TupleLine(const std::string& report, const std::string& label) {
  const std::size_t at = report.find("\r\n" + label + "\t");
  if (at == std::string::npos) return std::string();
  const std::size_t end = report.find("\r\n", at + 2);
  return report.substr(at + 2, end - at - 2);
}

std::string RunFramingSeries(const std::string& text, TOptionValues options = DefaultOptions()) {
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run(text), 1) << output.Text();
  return output.Text();
}

}  // namespace

TEST(FramingTuples, SlopesOfAWrittenFraming) {
  EXPECT_EQ(Slopes(3, 1), (std::vector<std::string>{"0/1", "1/1", "2/1", "3/1"}));
  EXPECT_EQ(Slopes(3, 4),
            (std::vector<std::string>{"0/1", "1/1", "1/2", "1/3", "1/4", "2/1", "2/3", "3/1", "3/2", "3/4"}));
  EXPECT_EQ(Slopes(-2, 1), (std::vector<std::string>{"-2/1", "-1/1", "0/1", "1/1", "2/1"}));
  // The trivial filling 1/0 runs through 0/1 and 1/1.
  EXPECT_EQ(Slopes(1, 0), (std::vector<std::string>{"0/1", "1/1"}));
}

TEST(FramingTuples, TailLengths) {
  struct Case {
    int p, q, tail;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{3, 1, 3}, Case{-3, 1, 3}, Case{3, 4, 4}, Case{3, 2, 3},
                        Case{2, 3, 3}, Case{1, 0, 0}}) {
    EXPECT_EQ(FramingTailLength(c.p, c.q), c.tail) << c.p << "/" << c.q;
  }
}

TEST(FramingTuples, TheLastFreeComponentRunsFastestAndFixedOnesStay) {
  // Components: free 1/1, fixed 5/2, without framing, free 2/1.
  const std::vector<int> fixed = {0, 1, 0, 0};
  const std::vector<std::int16_t> wp = {1, 5, 0, 2}, wq = {1, 2, 0, 1};
  std::vector<std::int16_t> cp(4), cq(4);
  FirstFramingTuple(fixed, cp, cq, wp, wq);
  std::vector<std::string> seen;
  do {
    std::string tuple;
    for (std::size_t i = 0; i < 4; ++i) tuple += std::to_string(cp[i]) + "/" + std::to_string(cq[i]) + " ";
    seen.push_back(tuple);
  } while (NextFramingTuple(fixed, cp, cq, wp, wq) != 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"0/1 5/2 0/0 0/1 ", "0/1 5/2 0/0 1/1 ", "0/1 5/2 0/0 2/1 ",
                                            "1/1 5/2 0/0 0/1 ", "1/1 5/2 0/0 1/1 ", "1/1 5/2 0/0 2/1 "}));
  // Exhausted: back at the first tuple.
  EXPECT_EQ(cp, (std::vector<std::int16_t>{0, 5, 0, 0}));
}

TEST(FramingSeries, SurgeriesOnTheUnknotAreLensSpaces) {
  // An unknot drawn with one kink; every slope p/q up to 3/2.
  const std::string report = RunFramingSeries("link code 1 -1 framing 3/2 end\n");
  EXPECT_NE(TupleLine(report, "(0/1)").find("S^2xS^1"), std::string::npos) << report;
  EXPECT_NE(TupleLine(report, "(1/1)").find("S^3"), std::string::npos);
  EXPECT_NE(TupleLine(report, "(1/2)").find("S^3"), std::string::npos);
  EXPECT_NE(TupleLine(report, "(2/1)").find("RP^3"), std::string::npos);
  EXPECT_NE(TupleLine(report, "(3/1)").find("L(3,1)"), std::string::npos);
  EXPECT_NE(TupleLine(report, "(3/2)").find("L(3,1)"), std::string::npos);
  EXPECT_NE(report.find("MaxSumOfTails=3"), std::string::npos);
  EXPECT_NE(report.find("6 framings handled"), std::string::npos);
}

TEST(FramingSeries, SurgeriesOnTheTrefoil) {
  const std::string report = RunFramingSeries("link code 1 -2 3 -1 2 -3 framing -6 end\n");
  for (int p = -6; p <= 6; ++p) {
    const std::string line = TupleLine(report, "(" + std::to_string(p) + "/1)");
    ASSERT_FALSE(line.empty()) << p << "\n" << report;
    const int order = p < 0 ? -p : p;
    const std::string homology = order == 0 ? "H_1=Z" : order == 1 ? "H_1=0" : "H_1=Z_" + std::to_string(order);
    EXPECT_NE(line.find(homology), std::string::npos) << line;
  }
  // This trefoil's +1 surgery is the Poincare sphere, its -1 surgery the
  // Brieskorn sphere Sigma(2,3,7); +5 is a lens space, +6 RP^3 # L(3,1),
  // and 0 the torus bundle of the trefoil's monodromy.
  EXPECT_NE(TupleLine(report, "(1/1)").find("(2,1),(3,1),(5,1),(1,-1)"), std::string::npos);
  EXPECT_NE(TupleLine(report, "(-1/1)").find("(2,1),(3,1),(7,1),(1,-1)"), std::string::npos);
  EXPECT_NE(TupleLine(report, "(5/1)").find("L(5,1)"), std::string::npos);
  const std::size_t six = report.find("\r\n(6/1)\t");
  ASSERT_NE(six, std::string::npos);
  const std::string sum = report.substr(six, 200);
  EXPECT_NE(sum.find("connected sum of 2 items"), std::string::npos) << sum;
  EXPECT_NE(sum.find("RP^3"), std::string::npos);
  EXPECT_NE(sum.find("L(3,1)"), std::string::npos);
  EXPECT_NE(report.find("Stallings manifold with fiber a torus"), std::string::npos);
  EXPECT_NE(report.find("13 framings handled"), std::string::npos);
}

TEST(FramingSeries, KeysOfTheSeriesText) {
  // Sums of tails 2 to 3 only.
  std::string report = RunFramingSeries("% TimeLimit=7 MinSumOfTails=2 MaxSumOfTails=3\nlink code 1 -1 framing 3/2 end\n");
  EXPECT_NE(report.find("TimeLimit=7\r\nMinSumOfTails=2\r\nMaxSumOfTails=3\r\n"), std::string::npos) << report;
  EXPECT_EQ(TupleLine(report, "(1/1)"), "");
  EXPECT_NE(report.find("4 framings handled"), std::string::npos);  // 1/2, 2/1, 3/1, 3/2
  TOptionValues options = DefaultOptions();
  options.MaxAllVariantsTime = 4000;
  report = RunFramingSeries("link code 1 -1 framing 2 end\n", options);
  EXPECT_NE(report.find("TimeLimit=4\r\n"), std::string::npos) << "without the key, the option's limit";

  // Every total of the range has its heading, those no tuple reaches too
  // (the unknot's slopes up to 2 reach 2).
  report = RunFramingSeries("% MaxSumOfTails=4\nlink code 1 -1 framing 2 end\n");
  EXPECT_NE(report.find("3 framings handled"), std::string::npos) << report;
  EXPECT_NE(report.find("\tSum of tail lengths 3\r\n\r\n\r\n\tSum of tail lengths 4\r\n\r\n\r\n\r\n3 framings"),
            std::string::npos)
      << report;
  // A range from a larger total to a smaller one recognises nothing.
  report = RunFramingSeries("% MinSumOfTails=5 MaxSumOfTails=2\nlink code 1 -1 framing 2 end\n");
  EXPECT_NE(report.find("MinSumOfTails=5\r\nMaxSumOfTails=2\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("Sum of tail lengths"), std::string::npos) << report;
  EXPECT_NE(report.find("0 framings handled"), std::string::npos) << report;

  // Keys may also follow the link, each with a value that is a whole number.
  report = RunFramingSeries("link code 1 -1 framing 3/2 end\nMinSumOfTails = 2\nMaxSumOfTails: 3 % comment\n");
  EXPECT_NE(report.find("4 framings handled"), std::string::npos) << report;
}

// A link without any framing has no surgery to run: the series prints the
// link and its keys, and nothing more (no totals, no trailer).
TEST(FramingSeries, ALinkWithoutFramingsRunsNothing) {
  const std::string report = RunFramingSeries("link code 1 -2 code 2 -1 end\n");
  EXPECT_NE(report.find("Framing1 is not fixed\r\nFraming2 is not fixed\r\n\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("Sum of tail lengths"), std::string::npos) << report;
  EXPECT_EQ(report.find("framings handled"), std::string::npos) << report;
}

// The key TimeLimit sets the option MaxAllVariantsTime, which keeps it
// after the series (in the desktop program, for the next command).
TEST(FramingSeries, TheTimeLimitKeyStaysInTheOption) {
  TRecordingTaskView view;
  view.Run(TTaskKind::SeriesRun, "% TimeLimit=9\nlink code 1 -1 framing 1 end\n");
  ASSERT_EQ(view.reports.size(), 1u);
  EXPECT_NE(view.reports[0].find("TimeLimit=9\r\n"), std::string::npos) << view.reports[0];
  EXPECT_EQ(view.optionsAfter.MaxAllVariantsTime, 9000);
  view.Run(TTaskKind::SeriesRun, "link code 1 -1 framing 1 end\n");
  EXPECT_EQ(view.optionsAfter.MaxAllVariantsTime, DefaultOptions().MaxAllVariantsTime);
}

TEST(FramingSeries, BadKeysAreRefusedWithTheirValues) {
  struct Case {
    std::string text;
    const char* message;
  };
  const std::string unknot = "link code 1 -1 framing 2 end\n";
  for (const Case& c : {Case{"% TimeLimit=-3\nlink code 1 -1 framing 2 end\n", "TimeLimit wants a number of seconds of 0 or more, not '-3'"},
                        Case{"% MinSumOfTails=-1\nlink code 1 -1 framing 2 end\n", "MinSumOfTails wants a total tail length of 0 or more, not '-1'"},
                        Case{"link code 1 -1 framing 2/4 end\n", "The framing (2,4) of component number 1"},
                        // Never the number a value begins with, nor no key at all.
                        Case{"% TimeLimit=0.5\n" + unknot, "TimeLimit wants a number of seconds (a whole decimal number), not '0.5'"},
                        Case{"% TimeLimit=2.9\n" + unknot, "not '2.9'"},
                        Case{"% MaxSumOfTails=1x\n" + unknot, "MaxSumOfTails wants a total tail length (a whole decimal number), not '1x'"},
                        Case{"% TimeLimit=abc\n" + unknot, "not 'abc'"},
                        Case{"% TimeLimit=\n" + unknot, "not ''"},
                        Case{"% TimeLimit=99999999999999999999\n" + unknot, "is too large"},
                        // Each total has a heading: the range is bounded.
                        Case{"% MaxSumOfTails=2000000000\n" + unknot,
                             "MaxSumOfTails wants a total tail length from 0 to 1000000, not '2000000000'"},
                        // A key spelt otherwise than the search for
                        // "Framing1=const" finds (it would leave the component
                        // free unseen).
                        Case{unknot + "Framing01=const\n",
                             "line 2: 'Framing01=const' is no key of the framing series (a component k is fixed by "
                             "Framing<k>=const"},
                        Case{"% framing1=const\n" + unknot, "line 1: 'framing1=const' is no key"},
                        Case{unknot + "Framing1 = const\n", "line 2: 'Framing1 = const' is no key"},
                        Case{unknot + "Framing1=constant\n", "line 2: 'Framing1=constant' is no key"}}) {
    TOptionValues options = DefaultOptions();
    TOutput output;
    TSeriesRunner runner(options, output);
    EXPECT_EQ(runner.Run(c.text), 0) << c.text;
    EXPECT_NE(std::string(output.Text()).find(c.message), std::string::npos) << output.Text();
  }
}

// A key counts where it first stands (the text is searched for it); the keys
// of components the link does not have are never looked for; after the
// link's "end" only the keys are read.
TEST(FramingSeries, KeysCountWhereTheyFirstStandAndOtherWordsAreNotRead) {
  struct Case {
    std::string text;
    std::vector<std::string> found;
    std::vector<std::string> absent;
  };
  const std::string unknot = "link code 1 -1 framing 2 end";
  for (const Case& c : {
           Case{unknot + "\nMaxSumOfTails=1\n% later: MaxSumOfTails=2\n",
                {"MaxSumOfTails=1\r\n", "(1/1)\t", "2 framings handled"},
                {"Sum of tail lengths 2"}},
           Case{"% TimeLimit=7\n% MinSumOfTails=1\n" + unknot + "\nTimeLimit=3 MinSumOfTails=0\n",
                {"TimeLimit=7\r\n", "MinSumOfTails=1\r\n", "2 framings handled"},
                {"Sum of tail lengths 0"}},
           Case{unknot + "\nFraming5=const\n", {"Framing1 is not fixed\r\n", "3 framings handled"}, {"Framing5"}},
           Case{"% Framing1=const\n" + unknot + "\nFraming1=const\n", {"Framing1=const\r\n", "1 framings handled"}, {}},
           Case{unknot + " trefoil surgeries\n7\n", {"3 framings handled"}, {"unexpected"}},
       }) {
    const std::string report = RunFramingSeries(c.text);
    for (const std::string& text : c.found) EXPECT_NE(report.find(text), std::string::npos) << c.text << "\n" << report;
    for (const std::string& text : c.absent) EXPECT_EQ(report.find(text), std::string::npos) << c.text << "\n" << report;
  }
}

TEST(FramingSeries, AFixedComponentKeepsItsFramingEvenWhenNamedInAComment) {
  // A Hopf link: component 2 fixed at 1 (a key inside a comment counts).
  const std::string report = RunFramingSeries("% Framing2=const\nlink code 1 -2 framing 2 code 2 -1 framing 1 end\n");
  EXPECT_NE(report.find("Framing1 is not fixed\r\nFraming2=const\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("(0/1)(1/1)\t"), std::string::npos);
  EXPECT_NE(report.find("(2/1)(1/1)\t"), std::string::npos);
  EXPECT_EQ(report.find("(2/1)(0/1)"), std::string::npos);
  // Tails 1 + 1 exceed nothing: 0/1 and 1/1 and 2/1 for the free one.
  EXPECT_NE(report.find("3 framings handled"), std::string::npos);
}

TEST(FramingSeries, ACuspLeftOpenAndTooLongTails) {
  // A Hopf link whose second component stays a cusp: every surgery on the
  // first is a solid torus.
  std::string report = RunFramingSeries("link code 1 -2 framing 1/2 code 2 -1 end\n");
  EXPECT_NE(TupleLine(report, "(1/2)(None)").find("Solid torus"), std::string::npos) << report;
  // 5/2 has tail 4, 5/1 tail 5: with a larger sum, 5/1 is listed as too long.
  report = RunFramingSeries("% MaxSumOfTails=5\nlink code 1 -1 framing 5/2 end\n");
  EXPECT_NE(report.find("(5/1)\tToo long tails"), std::string::npos) << report;
  EXPECT_NE(TupleLine(report, "(5/2)").find("L(5,2)"), std::string::npos);
}

/*
 * Checks where the status reporter sends a text: to the bar sink, to a status window, to the trace
 * buffer and into the remembered last text. The fixture records every bar text into `bar`. SetUp
 * and TearDown both reset the reporter's process-wide switches (window, trace, mutes and
 * suppression count), so no test inherits another's state.
 */
#include "foundation/status_reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/output.h"
#include "foundation/trace_forward.h"

namespace {

// Records what reaches the status bar and the dialog, and restores the
// reporter's process-wide state afterwards.
class StatusReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures `this`, so TearDown removes it before the fixture is destroyed.
    SetStatusBarSink([this](const char* text) { bar.emplace_back(text); });
    ClearStatusWindow();
    ClearTraceOutput();
    UnmuteStatusLog();
    UnmuteTraceOutput();
    while (StatusSuppressionCount() != 0) UnsuppressStatus();
    // Seeds a known last text so a test can tell that a report stored nothing; the bar entry this
    // makes is dropped on the next line.
    ShowStatusText("start");
    bar.clear();
  }
  void TearDown() override {
    SetStatusBarSink(nullptr);
    ClearStatusWindow();
    ClearTraceOutput();
    UnmuteStatusLog();
    while (StatusSuppressionCount() != 0) UnsuppressStatus();
  }
  static std::string Last() {
    TString text;
    GetLastStatusText(text);
    return text.CStr();
  }
  std::vector<std::string> bar;
};

// Two suppressions need two unsuppressions. While the count is above zero, no form of report
// reaches the bar or replaces the last text, yet an internal error and a direct ShowStatusText
// still show.
TEST_F(StatusReporterTest, SuppressionSilencesReportsButNotInternalErrors) {
  SuppressStatus();
  SuppressStatus();
  EXPECT_EQ(StatusSuppressionCount(), 2u);
  ReportStatus(TString("hidden"), -1);
  ReportStatusId(159);
  ReportStatusIdFormatSU(-1, 155, "x", 1u);
  EXPECT_TRUE(bar.empty());
  EXPECT_EQ(Last(), "start");

  // Formatted through id 155, "Internal error : %s %u", with the name and the number.
  ReportInternalError("objman", 369);
  ShowStatusText("direct");
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[0], "Internal error : objman 369");
  EXPECT_EQ(bar[1], "direct");

  UnsuppressStatus();
  UnsuppressStatus();
  UnsuppressStatus();  // at 0 it stays 0
  EXPECT_EQ(StatusSuppressionCount(), 0u);
  ReportStatus(TString("shown"), -1);
  EXPECT_EQ(bar.back(), "shown");
}

TEST_F(StatusReporterTest, ComposedReportsJoinPrefixAndMessage) {
  // Each case is one report and the text it shows. A prefix id of -1 adds nothing, while 151
  // prefixes its text "%", so "<-" shows as "%<-". ReportStatusIdId joins its two texts
  // unformatted. Arguments fill the second id's placeholders: with one number for 156 the second
  // count stays empty, and 155 shows only "a b".
  struct TCase {
    void (*report)();
    const char* expected;
  } cases[] = {
      {[] { ReportStatus(TString("alone"), -1); }, "alone"},
      {[] { ReportStatus(TString("<-"), 151); }, "%<-"},
      {[] { ReportStatusId(159); }, "Error! Unable to load file."},
      {[] { ReportStatusIdId(153, 152); }, "%%%s ***"},
      {[] { ReportStatusIdFormatU(-1, 156, 7u); }, "Error! Only 7 of  bytes can be loaded. Continue?"},
      {[] { ReportStatusIdFormatII(151, 156, 1, 2); }, "%Error! Only 1 of 2 bytes can be loaded. Continue?"},
      {[] { ReportStatusIdFormatIS(-1, 155, 4, "cell"); }, "Internal error : 4 cell"},
      {[] { ReportStatusIdFormatS(-1, 158, "a.txt"); }, "Unable to write file a.txt"},
      {[] { ReportStatusIdFormatSSSS(-1, 155, "a", "b", "c", "d"); }, "Internal error : a b"},
  };
  for (const TCase& c : cases) {
    c.report();
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar.back(), c.expected);
    EXPECT_EQ(Last(), c.expected);
  }
}

TEST_F(StatusReporterTest, MutedLogShowsButKeepsTheLastText) {
  ShowStatusText("before");
  MuteStatusLog();
  ShowStatusText("while muted");
  ReportInternalError("cell", 498);
  EXPECT_EQ(bar.back(), "Internal error : cell 498");
  EXPECT_EQ(Last(), "before");
  UnmuteStatusLog();
}

// With a status window set, a report goes only to the window, not to the bar or the trace. An
// internal error skips the window and goes to the bar.
TEST_F(StatusReporterTest, StatusWindowTakesReportsButNotInternalErrors) {
  TOutput trace;
  SetTraceOutput(&trace);
  std::vector<std::string> dialog;
  SetStatusWindow([&](const char* text) { dialog.emplace_back(text); });
  ReportStatus(TString("to the dialog"), -1);
  EXPECT_EQ(dialog, std::vector<std::string>{"to the dialog"});
  EXPECT_TRUE(bar.empty());
  EXPECT_STREQ(trace.Text(), "");
  ReportInternalError("thickcell", 392);
  EXPECT_EQ(dialog.size(), 1u);
  EXPECT_EQ(bar.back(), "Internal error : thickcell 392");
  ClearStatusWindow();
  ClearTraceOutput();
}

// Status lines enter the trace each followed by a CRLF, but an internal error has none, so the
// later "x" joins it. While muted neither kind is written, and after ClearTraceOutput the buffer
// gets nothing more.
TEST_F(StatusReporterTest, TraceGetsStatusLinesAndInternalErrorsWithoutBreak) {
  TOutput trace;
  SetTraceOutput(&trace);
  EXPECT_EQ(GetTraceOutput(), &trace);
  ShowStatusText("one");
  ReportInternalError("Reduction", 437);
  MuteTraceOutput();
  ShowStatusText("not traced");
  TraceAppend("nor this");
  UnmuteTraceOutput();
  TraceAppend("x");
  TraceNewLine();
  ClearTraceOutput();
  ShowStatusText("after");
  EXPECT_STREQ(trace.Text(), "one\r\nInternal error : Reduction 437x\r\n");
}

TEST_F(StatusReporterTest, ClearStatusLineStoresNothing) {
  ShowStatusText("kept");
  ClearStatusLine();
  EXPECT_EQ(bar.back(), "");
  EXPECT_EQ(Last(), "kept");
}

// A printer forwarded to the trace writes, like every trace text, only
// while a buffer is installed and the trace is not muted; so does a comment
// marker.
TEST_F(StatusReporterTest, ForwardedPrintersAndMarkersObeyTheMute) {
  auto printer = [](TOutput& output, const char* text, int n) {
    output.AppendText(text);
    output.AppendText(std::to_string(n).c_str());
  };
  // With no trace buffer installed, TraceForward reports false and the marker call gives null.
  EXPECT_FALSE(TraceForward(printer, "none", 0));
  EXPECT_EQ(TraceCommentMarker(0), nullptr);
  TOutput trace;
  SetTraceOutput(&trace);
  EXPECT_TRUE(TraceForward(printer, "a", 1));
  EXPECT_EQ(TraceCommentMarker(0), &trace);
  MuteTraceOutput();
  EXPECT_FALSE(TraceForward(printer, "muted", 2));
  EXPECT_EQ(TraceCommentMarker(1), nullptr);
  TraceAppend("muted");
  UnmuteTraceOutput();
  TraceAppend("b");
  // "a1" is the printer's output and "%" is what the unmuted marker call wrote; the muted texts
  // left nothing.
  EXPECT_STREQ(trace.Text(), "a1%b");
  ClearTraceOutput();
}

}  // namespace

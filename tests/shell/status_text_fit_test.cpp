#include "shell/status_text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kTerminalHint = "To stop press Ctrl+C";

// The progress line of a terminal: a long step keeps how to stop it, its
// start and its end; other texts are cut at the last column, and a line is
// counted in characters, not in bytes.
TEST(StatusTextFit, ATerminalLineKeepsTheStopHint) {
  struct TCase {
    std::string text;
    std::size_t columns;
    std::string line;
  };
  const std::string step =
      "2: (C=1) Counterpass simplification of Cell #1 done\r\n3 collapsing(s) with 1 cutting(s) and 8 "
      "reduction(s) done To stop press Ctrl+C";
  const TCase cases[] = {
      // The step of a long run of moves: its line breaks become blanks.
      {step, 78, "2: (C=1) Counterpass simpli...(s) and 8 reduction(s) done To stop press Ctrl+C"},
      // Room for the whole text: as it is.
      {"Spine complexity 5, Variant 1, Level 2, To stop press Ctrl+C", 78,
       "Spine complexity 5, Variant 1, Level 2, To stop press Ctrl+C"},
      {step, 200,
       "2: (C=1) Counterpass simplification of Cell #1 done  3 collapsing(s) with 1 cutting(s) and 8 "
       "reduction(s) done To stop press Ctrl+C"},
      // No room for more than the hint.
      {step, 24, "To stop press Ctrl+C"},
      {step, 30, "2: ...one To stop press Ctrl+C"},
      // A text without the hint is cut at the last column.
      {std::string(100, 'x'), 78, std::string(78, 'x')},
      {"Spine is\tthickenable", 78, "Spine is thickenable"},
      // Characters, not bytes: "ü" is one column and is never cut in two.
      {"Kreuzungs\xc3\xbc" "berg\xc3\xa4nge 12: \xc3\x9c" "berpr\xc3\xbc" "fung l\xc3\xa4uft \xc3\xbc"
       "ber alle M\xc3\xb6glichkeiten der Diagramme, To stop press Ctrl+C",
       40, "Kreuzung...agramme, To stop press Ctrl+C"},
      {"\xc3\xbc\xc3\xbc\xc3\xbc", 2, "\xc3\xbc\xc3\xbc"},
  };
  for (const TCase& c : cases) {
    const std::string line = TerminalStatusLine(c.text, kTerminalHint, c.columns);
    EXPECT_EQ(line, c.line) << c.text << " in " << c.columns;
    EXPECT_LE(CharacterWidth(line), static_cast<int>(c.columns)) << line;
  }
}

// The desktop program measures in pixels; the same cutting serves it with
// its own measure.
TEST(StatusTextFit, TheCallerMeasures) {
  const std::string hint = "To stop press Esc or Ctrl+Break";
  const std::string text = "Spine complexity 12, Variant 3, Level 2, " + hint;
  // Digits, blanks and punctuation narrow, letters wide.
  const TTextWidth pixels = [](std::string_view part) {
    int width = 0;
    for (char c : part) width += (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '.' ? 4 : 8;
    return width;
  };
  const std::string fitted = FitStatusText(text, hint, 400, pixels);
  EXPECT_EQ(fitted, "Spine comple...3, Level 2, " + hint);
  EXPECT_LE(pixels(fitted), 400);
  EXPECT_EQ(FitStatusText(text, hint, pixels(text), pixels), text);
  // A text that does not end with the hint is the caller's to cut.
  EXPECT_EQ(FitStatusText("Spine is thickenable", hint, 10, pixels), "Spine is thickenable");
}

}  // namespace

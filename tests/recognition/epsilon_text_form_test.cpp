// The forms of the epsilon texts an entry keeps: what the invariant writes
// is accepted, any other text refused with the place of its fault.
#include "recognition/epsilon_text_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "invariants/epsilon_invariant.h"

namespace {

// The extended form of a record of two discs with four lines: weights 1,
// -eps, eps+2 (both parts) and -3 on the discs {}, {1}, {1 2} and {2},
// written in the order of their keys.
std::string DecodedLines() {
  const std::vector<std::int64_t> record{0, 2, 4, 4,                //
                                         0, 0, 0, 1, 0,             // {}: 1
                                         1, 1, 0, 0, 0, -1,         // {1}: -eps
                                         2, 1, 2, 0, 0, 2, 1,       // {1 2}: eps+2
                                         1, 2, 0, 0, -3, 0};        // {2}: -3
  TEpsilonCalculator calculator;
  calculator.Decode(record);
  calculator.SetMode(kEpsilonExtended);
  return calculator.FormatResult(2);
}

TEST(EpsilonTextForm, TheTextsTheInvariantWritesAreAccepted) {
  const std::string lines = DecodedLines();
  EXPECT_EQ(lines, "non-thickenable 2, 1{} -eps{1 } -3{2 } +(eps+2){1 2 } ");
  for (const std::string& text : {std::string(), std::string("0\r\n\r\n"), std::string("eps+6\r\n\r\n"),
                                  std::string("-eps+3\r\n\r\n"), std::string("-2eps-1\r\n\r\n"),
                                  std::string("-eps\r\n\r\n"), std::string("12\r\n\r\n"),
                                  std::string("non-thickenable undecided, 3eps+2"),
                                  std::string("non-thickenable 0, 0{ }"), std::string("non-thickenable 0, (eps+2){} "),
                                  std::string("non-thickenable 3, "), lines}) {
    EXPECT_EQ(EpsilonTextFault(text), "") << text;
  }
}

TEST(EpsilonTextForm, OtherTextsAreRefusedWithThePlaceOfTheirFault) {
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"eps*6\r\n\r\n", "the value is not followed by two line ends alone at byte 3"},
      {"dps+6\r\n\r\n", "the value is not one at byte 0"},
      {"1eps+6\r\n\r\n", "the value is not one at byte 0"},       // the coefficient 1 is left out
      {"eps+0\r\n\r\n", "the value is not one at byte 0"},        // so is a zero part
      {"eps+-6\r\n\r\n", "the value is not one at byte 0"},
      {"06\r\n\r\n", "the value is not one at byte 0"},
      {"eps+6\r\n", "the value is not followed by two line ends alone at byte 5"},
      {"non-thickenable undecided, ", "the value is not one at byte 27"},
      {"non-thickenable -1, 1{} ", "the number of discs that do not thicken is not one at byte 16"},
      {"non-thickenable 1, eps+1{} ", "a line's weight is bracketed otherwise than its parts ask at byte 19"},
      {"non-thickenable 1, (eps){} ", "a line's weight is bracketed otherwise than its parts ask at byte 20"},
      {"non-thickenable 1, 1{} 2{1} ", "a line's weight is joined otherwise than its sign asks at byte 23"},
      {"non-thickenable 1, 1{} +-2{1} ", "a line's weight is joined otherwise than its sign asks at byte 23"},
      {"non-thickenable 1, +1{} ", "a first line opens with \"+\" at byte 19"},
      {"non-thickenable 1, 1{x} ", "a line's discs are not numbers closed by \"} \" at byte 21"},
      {"non-thickenable 1, 1{1}", "a line's discs are not numbers closed by \"} \" at byte 22"},
      {"non-thickenable 1, (eps+1{} ", "a line's bracket is not closed at byte 25"},
      {"non-thickenable 1, 1 ", "a line has no discs in braces at byte 20"},
  };
  for (const auto& c : cases) EXPECT_EQ(EpsilonTextFault(c.text), c.fault) << c.text;
}

}  // namespace

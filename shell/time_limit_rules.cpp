/*
 * Parses and steps the integer text field of a time-limit dialog. ReadTimeLimitField turns the
 * field's text into a 32-bit value, or into a status with a message from the string table. The
 * dialog's Plus and Minus read the field without the range check and replace its text with the
 * value stepped by an amount that grows with the value. Ok checks the optional minimum and maximum
 * before it stores the value and sets changed. Stepping saturates at the 32-bit limits instead of
 * wrapping.
 */
#include "shell/time_limit_rules.h"

#include <charconv>
#include <limits>

#include "foundation/text_scanners.h"
#include "shell/string_text.h"

namespace {

constexpr int kLimitTitleText = 9100;
constexpr int kLimitIncorrectDataText = 9101;
constexpr int kLimitTooSmallText = 9102;
constexpr int kLimitTooLargeText = 9103;

// The field is read up to this many characters.
constexpr std::size_t kLimitFieldLength = 20;

constexpr std::int64_t kLimitInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kLimitInt32Max = std::numeric_limits<std::int32_t>::max();

// The caller adds or subtracts in 64 bits and this clamps the result back, so 2147483647 + 60
// stays 2147483647 instead of wrapping to a negative value.
std::int32_t SaturateLimit(std::int64_t value) {
  if (value < kLimitInt32Min) return static_cast<std::int32_t>(kLimitInt32Min);
  if (value > kLimitInt32Max) return static_cast<std::int32_t>(kLimitInt32Max);
  return static_cast<std::int32_t>(value);
}

}  // namespace

// The step grows with the value: 1 below 60, 5 below 120, 10 below 300, 30 below 600, and 60 above
// that. Example: 118 goes to 123, and 120 goes to 130.
std::int32_t TimeLimitStepUp(std::int32_t value) {
  std::int64_t step = 60;
  if (value < 60) {
    step = 1;
  } else if (value < 120) {
    step = 5;
  } else if (value < 300) {
    step = 10;
  } else if (value < 600) {
    step = 30;
  }
  return SaturateLimit(std::int64_t{value} + step);
}

// The bounds are inclusive here and exclusive in TimeLimitStepUp, so stepping down from a boundary
// undoes the step that reached it: 120 goes to 115 (and 115 goes back up to 120), 60 goes to 59,
// and 600 goes to 570.
std::int32_t TimeLimitStepDown(std::int32_t value) {
  std::int64_t step = 60;
  if (value <= 60) {
    step = 1;
  } else if (value <= 120) {
    step = 5;
  } else if (value <= 300) {
    step = 10;
  } else if (value <= 600) {
    step = 30;
  }
  return SaturateLimit(std::int64_t{value} - step);
}

TTimeLimitField ReadTimeLimitField(std::string_view text, bool checkRange,
                                   std::optional<std::int32_t> minimum,
                                   std::optional<std::int32_t> maximum) {
  TTimeLimitField field;
  // The text is cut to the field length before the blanks are trimmed, so characters past that
  // length are ignored rather than rejected.
  std::string_view digits = TrimBlanks(text.substr(0, kLimitFieldLength));
  // std::from_chars takes no leading '+', so a single '+' is dropped here. "+-5" keeps it and then
  // fails, and a lone "+" also fails.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Empty text, digits outside the int32 range and trailing characters (such as "12s") all give
  // NotInteger, with no value set.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    field.status = TTimeLimitFieldStatus::NotInteger;
    field.message = StringText(kLimitIncorrectDataText);
    return field;
  }
  field.value = value;
  // The minimum is checked before the maximum, so only one message is given. The value is kept
  // even when out of range: with minimum 10, "5" gives BelowMinimum with value 5.
  if (checkRange && minimum && value < *minimum) {
    field.status = TTimeLimitFieldStatus::BelowMinimum;
    field.message = FormatStringText(kLimitTooSmallText, *minimum);
  } else if (checkRange && maximum && value > *maximum) {
    field.status = TTimeLimitFieldStatus::AboveMaximum;
    field.message = FormatStringText(kLimitTooLargeText, *maximum);
  }
  return field;
}

std::string TTimeLimitDlg::Title() const {
  return caption.empty() ? StringText(kLimitTitleText) : caption;
}

std::string TTimeLimitDlg::FieldText(std::int32_t value) { return std::to_string(value); }

TTimeLimitDlg::TPress TTimeLimitDlg::Plus(std::string_view fieldText) const {
  const TTimeLimitField field = ReadTimeLimitField(fieldText, false, minimum, maximum);
  // Plus and Minus skip the range check, so a value outside the limits can still be stepped. A
  // refusal returns no new text, only the message.
  if (field.status != TTimeLimitFieldStatus::Ok) return {false, {}, field.message};
  return {true, FieldText(TimeLimitStepUp(field.value)), {}};
}

TTimeLimitDlg::TPress TTimeLimitDlg::Minus(std::string_view fieldText) const {
  const TTimeLimitField field = ReadTimeLimitField(fieldText, false, minimum, maximum);
  if (field.status != TTimeLimitFieldStatus::Ok) return {false, {}, field.message};
  return {true, FieldText(TimeLimitStepDown(field.value)), {}};
}

// Only Ok stores value and sets changed; a refused Ok leaves both as they were.
TTimeLimitDlg::TPress TTimeLimitDlg::Ok(std::string_view fieldText) {
  const TTimeLimitField field = ReadTimeLimitField(fieldText, true, minimum, maximum);
  if (field.status != TTimeLimitFieldStatus::Ok) return {false, {}, field.message};
  value = field.value;
  changed = true;
  return {true, FieldText(value), {}};
}

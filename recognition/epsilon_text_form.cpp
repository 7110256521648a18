/*
 * Checks that a text is written exactly in the canonical form of an epsilon value or a
 * non-thickenable result, answering an empty string when it is and otherwise a message with the
 * byte offset of the first fault. EpsilonTextFault picks the form by its prefix. ReadValue accepts
 * a value only when TEpsilonNumber writes the same bytes back. LinesFault walks the weighted lines
 * of the form that gives a count of discs.
 */
#include "recognition/epsilon_text_form.h"

#include <charconv>
#include <cstdint>

#include "foundation/epsilon_number.h"
#include "foundation/text_scanners.h"

namespace {

// kUndecided begins with kNonThickenable, so it has to be tested first.
constexpr std::string_view kUndecided = "non-thickenable undecided, ";
constexpr std::string_view kNonThickenable = "non-thickenable ";
constexpr std::string_view kTwoLineEnds = "\r\n\r\n";

// A signed decimal as std::to_string writes it (no "+", no leading zeros).
bool ReadInteger(std::string_view text, std::int64_t& value) {
  if (text.empty() || text == "-") return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The round trip through std::to_string rejects "+5", "007" and "-0", which from_chars alone
  // would accept or read as equal to other texts.
  return error == std::errc() && end == text.data() + text.size() && std::to_string(value) == text;
}

// The value written at `at`: the longest run of the characters a value is
// written with, read back and written again to the same bytes. `at` moves
// past it.
bool ReadValue(std::string_view text, std::size_t& at) {
  // The scan is greedy but stops at ')', '{' or ',', so a bracket or brace never becomes part of
  // the value.
  std::size_t end = at;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '-' || text[end] == '+' || text[end] == 'e' ||
                               text[end] == 'p' || text[end] == 's'))
    ++end;
  const std::string_view run = text.substr(at, end - at);
  std::int64_t a = 0;
  std::int64_t b = 0;
  // A run such as "3eps-2" splits into the coefficient b = 3 and the constant a = -2; a bare "eps"
  // or "-eps" gives b = 1 or -1 with a = 0.
  const std::size_t eps = run.find("eps");
  if (eps == std::string_view::npos) {
    if (!ReadInteger(run, a)) return false;
  } else {
    const std::string_view coefficient = run.substr(0, eps);
    if (coefficient.empty()) {
      b = 1;
    } else if (coefficient == "-") {
      b = -1;
    } else if (!ReadInteger(coefficient, b)) {
      return false;
    }
    std::string_view rest = run.substr(eps + 3);
    if (!rest.empty()) {
      // A '+' is dropped here because ReadInteger refuses it, while a '-' stays as the constant's
      // sign.
      if (rest.front() == '+') rest.remove_prefix(1);
      if (!ReadInteger(rest, a)) return false;
    }
  }
  // Requiring the value to be written again to the same bytes rejects any spelling the writer
  // would not produce, even when it parses.
  if (TEpsilonNumber(a, b).ToText() != run) return false;
  at = end;
  return true;
}

std::string Fault(const char* what, std::size_t at) {
  return std::string(what) + " at byte " + std::to_string(at);
}

// The weighted lines of the extended form, from `at` to the end.
std::string LinesFault(std::string_view text, std::size_t at) {
  // "0{ }" is the whole text of a form with no lines.
  if (text.substr(at) == "0{ }") return {};
  bool first = true;
  while (at < text.size()) {
    const std::size_t term = at;
    bool bracketed = false;
    if (text.substr(at, 2) == "+(") {
      if (first) return Fault("a first line opens with \"+\"", term);
      bracketed = true;
      at += 2;
    } else if (text[at] == '(') {
      if (!first) return Fault("a line is not joined by \"+\"", term);
      bracketed = true;
      ++at;
    } else if (text[at] == '+') {
      if (first) return Fault("a first line opens with \"+\"", term);
      ++at;
    }
    const std::size_t value = at;
    if (!ReadValue(text, at)) return Fault("a line's weight is not a value", value);
    const std::string_view weight = text.substr(value, at - value);
    // Both parts of a weight are bracketed, and only those; a weight joined
    // without a bracket is positive after "+" and negative otherwise.
    const bool both = weight.find("eps") != std::string_view::npos && weight.find("eps") + 3 < weight.size();
    if (both != bracketed) return Fault("a line's weight is bracketed otherwise than its parts ask", value);
    // The fault is raised when the line has "+" before a negative weight, or no "+" before a
    // positive one.
    if (!bracketed && !first && (text[term] == '+') == (weight.front() == '-'))
      return Fault("a line's weight is joined otherwise than its sign asks", term);
    if (bracketed) {
      if (at >= text.size() || text[at] != ')') return Fault("a line's bracket is not closed", at);
      ++at;
    }
    if (at >= text.size() || text[at] != '{') return Fault("a line has no discs in braces", at);
    ++at;
    while (at < text.size() && (IsDigit(text[at]) || text[at] == ' ')) ++at;
    // Every line, including the last, ends in "} ", so the loop ends only when the text ends right
    // after one.
    if (text.substr(at, 2) != "} ") return Fault("a line's discs are not numbers closed by \"} \"", at);
    at += 2;
    first = false;
  }
  return {};
}

}  // namespace

std::string EpsilonTextFault(std::string_view text) {
  // An empty text is taken as valid.
  if (text.empty()) return {};
  std::size_t at = 0;
  if (text.starts_with(kUndecided)) {
    at = kUndecided.size();
    if (!ReadValue(text, at) || at != text.size()) return Fault("the value is not one", kUndecided.size());
    return {};
  }
  if (text.starts_with(kNonThickenable)) {
    at = kNonThickenable.size();
    const std::size_t comma = text.find(", ", at);
    std::int64_t count = 0;
    if (comma == std::string_view::npos || !ReadInteger(text.substr(at, comma - at), count) || count < 0)
      return Fault("the number of discs that do not thicken is not one", at);
    // The count must be a non-negative integer in the to_string form, and the lines start just
    // after ", ".
    return LinesFault(text, comma + 2);
  }
  if (!ReadValue(text, at)) return Fault("the value is not one", 0);
  // A plain value must be followed by exactly "\r\n\r\n", with nothing after it.
  if (text.substr(at) != kTwoLineEnds) return Fault("the value is not followed by two line ends alone", at);
  return {};
}

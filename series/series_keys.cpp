/*
 * Reads the numbers that series keys set: SeriesKeyValueAt cuts out the raw value written after a
 * key, and ReadSeriesKeyNumber turns it into a checked number or into a refusal text naming the
 * key.
 */
#include "series/series_keys.h"

#include <climits>

#include "shell/options.h"

std::optional<std::string> ReadSeriesKeyNumber(std::string_view key, std::string_view value, long long minimum,
                                               long long maximum, std::string_view what, long long& result) {
  bool tooLarge = false;
  const std::optional<std::int64_t> number = ParseOptionInteger(value, &tooLarge);
  const std::string quoted = "'" + std::string(value) + "'";
  // The "too large" wording is used when the parser overflows, or when the maximum is at least
  // INT_MAX. A smaller maximum gets the range wording below: with maximum 100, the value "200"
  // reaches the check on 132.
  if (tooLarge || (number && *number > maximum && maximum >= INT_MAX)) {
    return "Error : the number " + quoted + " is too large for " + std::string(key) + " (at most " +
           std::to_string(maximum) + ")";
  }
  if (!number) {
    return "Error : " + std::string(key) + " wants " + std::string(what) + " (a whole decimal number), not " + quoted;
  }
  if (*number > maximum) {
    return "Error : " + std::string(key) + " wants " + std::string(what) + " from " + std::to_string(minimum) + " to " +
           std::to_string(maximum) + ", not " + quoted;
  }
  if (*number < minimum) {
    return "Error : " + std::string(key) + " wants " + std::string(what) + " of " + std::to_string(minimum) +
           " or more, not " + quoted;
  }
  // Only success writes result; every refusal leaves it unchanged.
  result = *number;
  return std::nullopt;
}

std::string_view SeriesKeyValueAt(std::string_view text, std::size_t at, std::size_t* end) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '=' || text[at] == ':')) ++at;
  // The '%' stop makes "5%note" give "5".
  std::size_t stop = at;
  while (stop < text.size() && text[stop] != ' ' && text[stop] != '\t' && text[stop] != '\r' && text[stop] != '\n' &&
         text[stop] != '%' && text[stop] != '\0')
    ++stop;
  if (end != nullptr) *end = stop;
  return text.substr(at, stop - at);
}

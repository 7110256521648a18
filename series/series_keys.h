// The numbers that a series text sets by keys: the header line
// BinaryTableAutoSave and the keys of the framing series. One strict reading
// for all of them: a whole decimal number in its range, or a refusal that
// names the key and the value ("0.5", "2.9", "1x", "abc" and an empty value
// are refused, never read as the number they begin with or as no key at all).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reads value as the number of key, from minimum to maximum; `what` says what
// the number counts ("a number of seconds"). Returns the refusal, or nothing
// with the number in result.
std::optional<std::string> ReadSeriesKeyNumber(std::string_view key, std::string_view value, long long minimum,
                                               long long maximum, std::string_view what, long long& result);

// The value written after a key at `at` in text: blanks, tabs, '=' and ':'
// skipped, then the characters up to the next blank, line end, comment
// marker or the end of the text. `end` receives the position after it.
std::string_view SeriesKeyValueAt(std::string_view text, std::size_t at, std::size_t* end = nullptr);

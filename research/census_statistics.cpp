/*
 * Reads a census text in three ways. PrintHomologyTypes tallies the homology names of
 * CensusHomologyNames found in the sections ty 8 to ty 32, cutting the sections with FindSection
 * and the names at IsNameEnd. UntalliedCensusWords lists the H_1 words and headings that no tally
 * can count, checking them with GroupLength and ReadOrder. CleanTableText filters lines by the
 * link patterns and Type2. The functions share only the function-local static lists, and each
 * steps its own TStopPoll as it scans.
 */
#include "research/census_statistics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

#include "foundation/stop_poll.h"
#include "foundation/stray_words.h"
#include "foundation/text_scanners.h"

namespace {

// Sections ty 8 through ty 32 are tallied, 25 in all. Each count array is indexed by the section
// number minus kFirstSection.
constexpr unsigned kFirstSection = 8;
constexpr unsigned kLastSection = 32;

// These separators end a homology name. A name that runs into the end of its section has none and
// is not counted.
bool IsNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The start and end of section N: "ty N" with N not continued by a digit
// (so "ty 8" is not found inside "ty 80"), searched from `from`.
bool FindSection(std::string_view text, unsigned number, std::size_t from, std::size_t& begin,
                 std::size_t& end) {
  // The heading needs exactly one blank after ty. A heading written with more blanks is never
  // matched here.
  const std::string heading = "ty " + std::to_string(number);
  for (std::size_t at = text.find(heading, from); at != std::string_view::npos;
       at = text.find(heading, at + 1)) {
    const std::size_t after = at + heading.size();
    if (after < text.size() && IsDigit(text[after])) continue;
    begin = after;
    // The section runs up to, but not including, the next "==" after the heading. A last section
    // without one runs to the end of the text.
    const std::size_t close = text.find("==", after);
    end = close == std::string_view::npos ? text.size() : close;
    return true;
  }
  return false;
}

// The decimal number at `at` fits 32 bits (signed); `end` is past its digits.
bool ReadOrder(std::string_view text, std::size_t at, std::size_t& end) {
  unsigned long long value = 0;
  end = at;
  while (end < text.size() && IsDigit(text[end])) {
    value = value * 10 + static_cast<unsigned>(text[end] - '0');
    // The check after each digit keeps value below 2^31 times 10 plus 9, so the unsigned long long
    // never overflows. For example, "2147483648" fails at its last digit.
    if (value > 0x7fffffffULL) return false;
    ++end;
  }
  // Having no digit at all also fails, so "Z_" alone is no group.
  return end > at;
}

// The length of the homology group written at `at` ("0", or terms "Z" and
// "Z_n" joined by "+"), or 0 when none stands there or an order is too large.
std::size_t GroupLength(std::string_view text, std::size_t at) {
  // "0" is a whole group by itself. Whatever follows is left to the caller, which treats a
  // following letter or digit as part of the word.
  if (at < text.size() && text[at] == '0') return 1;
  std::size_t end = at;
  for (;;) {
    if (end >= text.size() || text[end] != 'Z') return 0;
    ++end;
    if (end < text.size() && text[end] == '_') {
      if (!ReadOrder(text, end + 1, end)) return 0;
    }
    // A "+" joins only when another Z follows, so "Z+" ends the group at the Z. For "Z_3+Z" the
    // scan passes Z, reads 3 to reach +, steps over it and takes the last Z, giving length 5.
    if (end + 1 < text.size() && text[end] == '+' && text[end + 1] == 'Z') {
      ++end;
      continue;
    }
    return end - at;
  }
}

bool IsWordCharacter(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The word at `at` as the user wrote it, for a message.
std::string WordAt(std::string_view text, std::size_t at) {
  // The word runs to the first separator but stops after 40 characters, which bounds the length of
  // a message.
  std::size_t end = at;
  while (end < text.size() && !IsNameEnd(text[end]) && end - at < 40) ++end;
  return std::string(text.substr(at, end - at));
}

}  // namespace

std::vector<TUntalliedCensusWord> UntalliedCensusWords(std::string_view text) {
  TStopPoll poll(256);
  std::vector<std::pair<std::size_t, std::string>> found;  // position, word
  const std::string_view group = "H_1=";
  for (std::size_t at = text.find(group); at != std::string_view::npos; at = text.find(group, at + 1)) {
    poll.Step();
    const std::size_t length = GroupLength(text, at + group.size());
    const std::size_t end = at + group.size() + length;
    // A word is noted when no group stands after H_1=, or when the group runs on into a letter,
    // digit or underscore, as in H_1=Z_2x.
    if (length == 0 || (end < text.size() && IsWordCharacter(text[end]))) found.emplace_back(at, WordAt(text, at));
  }
  const std::string_view heading = "ty ";
  for (std::size_t at = text.find(heading); at != std::string_view::npos; at = text.find(heading, at + 1)) {
    poll.Step();
    std::size_t digit = at + heading.size();
    while (digit < text.size() && text[digit] == ' ') ++digit;
    std::size_t end = digit;
    // Only a heading whose number does not fit 32 bits is noted. Numbers outside 8..32 pass
    // silently, and a ty not followed by a digit is ignored.
    if (digit < text.size() && IsDigit(text[digit]) && !ReadOrder(text, digit, end)) {
      found.emplace_back(at, "ty " + WordAt(text, digit));
    }
  }
  // Each scan yields its words in position order, and sorting merges the two into text order.
  // Positions never tie, since an H_1= and a ty cannot start at the same place.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Lines counted in one sweep, not from the start for every word.
  std::vector<TUntalliedCensusWord> words;
  unsigned line = 1;
  std::size_t counted = 0;
  for (auto& [at, word] : found) {
    poll.Step();
    // LineOfPosition is asked only about the stretch since the previous word. One less than its
    // answer is added, so the line where that stretch starts, already counted, is not counted
    // twice.
    line += LineOfPosition(text.substr(counted), at - counted) - 1;
    counted = at;
    words.push_back({line, std::move(word)});
  }
  return words;
}

const std::vector<std::string>& CensusHomologyNames() {
  // The list is built once, on the first call. It holds 3831 names (1 + 199 + 3610 + 1 + 19 + 1),
  // and the report rows follow this order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list{"H_1=0"};
    for (int c = 2; c <= 200; ++c) list.push_back("H_1=Z_" + std::to_string(c));
    for (int p = 2; p <= 20; ++p) {
      // c starts at p, so each two-term sum is listed once, with the smaller order first. Z_3+Z_2
      // is not a name and is never tallied.
      for (int c = p; c <= 200; ++c) {
        list.push_back("H_1=Z_" + std::to_string(p) + "+Z_" + std::to_string(c));
      }
    }
    list.push_back("H_1=Z");
    for (int p = 2; p <= 20; ++p) list.push_back("H_1=Z_" + std::to_string(p) + "+Z");
    list.push_back("H_1=Z+Z");
    return list;
  }();
  return names;
}

std::string PrintHomologyTypes(std::string_view text) {
  const std::vector<std::string>& names = CensusHomologyNames();
  // The keys view the static names, which outlive the map.
  std::unordered_map<std::string_view, std::size_t> indexOf;
  for (std::size_t i = 0; i < names.size(); ++i) indexOf.emplace(names[i], i);

  // counts[s][g]: occurrences of group g in section kFirstSection + s. The
  // sections are the same for every group, so the text is read once.
  constexpr unsigned kSections = kLastSection - kFirstSection + 1;
  std::vector<std::array<unsigned, kSections>> counts(names.size());
  TStopPoll poll(256);
  std::size_t from = 0;
  for (unsigned s = 0; s < kSections; ++s) {
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindSection(text, kFirstSection + s, from, begin, end)) continue;
    // A missing section leaves from in place, so the search for each later number starts where the
    // last found section ended. A section standing earlier in the text than one already found is
    // not seen.
    from = end;
    const std::string_view section = text.substr(begin, end - begin);
    for (std::size_t at = section.find("H_1="); at != std::string_view::npos;
         at = section.find("H_1=", at + 1)) {
      poll.Step();
      std::size_t stop = at;
      while (stop < section.size() && !IsNameEnd(section[stop])) ++stop;
      if (stop == section.size()) continue;  // a name must be followed by a separator
      // The whole token up to the separator must match a listed name exactly. So H_1=Z_2+Z_3
      // counts, while H_1=Z_3+Z_2 and H_1=Z_201 count nowhere.
      auto found = indexOf.find(section.substr(at, stop - at));
      if (found != indexOf.end()) ++counts[found->second][s];
    }
  }

  std::string report;
  char line[96];
  for (unsigned q = kFirstSection; q <= kLastSection; ++q) {
    unsigned groups = 0;
    unsigned long long occurrences = 0;
    for (const auto& perSection : counts) {
      unsigned long long total = 0;
      // The tally for q is cumulative over sections 8..q. For q = 10 it adds sections 8, 9 and 10,
      // and a group counts once in groups however many of those sections hold it.
      for (unsigned s = 0; s + kFirstSection <= q; ++s) total += perSection[s];
      if (total > 0) ++groups;
      occurrences += total;
    }
    // The mean is occurrences per distinct group: 12 occurrences over 4 groups print 4.000000.
    const double mean = groups == 0 ? 0.0 : static_cast<double>(occurrences) / groups;
    std::snprintf(line, sizeof line, "%u\t%u\t%llu\t%f\r\n", q, groups, occurrences, mean);
    report += line;
  }
  report += "\r\n";
  for (std::size_t g = 0; g < names.size(); ++g) {
    unsigned long long total = 0;
    std::string row = names[g] + "\t";
    for (unsigned n : counts[g]) {
      total += n;
      // Each of the 25 sections ends in a semicolon, left empty when zero. A group seen 3 times in
      // ty 8 and once in ty 10 starts "3;;1;" and ends with the total 4.
      row += n == 0 ? ";" : std::to_string(n) + ";";
    }
    if (total > 0) report += row + "\t" + std::to_string(total) + "\r\n";
  }
  return report;
}

const std::vector<std::string>& CleanedLinkPatterns() {
  static const std::vector<std::string> patterns{"L6^3_", "L7^3_", "L8^3_", "L9^3_", "L9^4_"};
  return patterns;
}

TCleanedText CleanTableText(std::string_view text) {
  const std::vector<std::string>& patterns = CleanedLinkPatterns();
  TCleanedText cleaned;
  // There is one counter per pattern, plus a last one for Type2 lines.
  cleaned.dropped.assign(patterns.size() + 1, 0);
  TStopPoll poll(1024);
  std::size_t start = 0;
  while (start < text.size()) {
    poll.Step();
    std::size_t end = text.find('\n', start);
    // next is computed before end is clamped, so a final line without LF still moves start to the
    // text end and ends the loop. A trailing LF leaves no empty last line.
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Only a single CR directly before the line end is removed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = next;

    bool drop = false;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      const std::size_t at = line.find(patterns[p]);
      if (at == std::string_view::npos) continue;
      // The first pattern found decides: a link of the family up to 20.
      std::size_t digit = at + patterns[p].size();
      unsigned long number = 0;
      bool any = false;
      // Digits stop being read once the number passes 20. L6^3_12 drops with 12, L6^3_123 stops at
      // 123 and is kept, and L6^3_5b drops, since only the leading digits matter.
      while (digit < line.size() && IsDigit(line[digit]) && number <= 20) {
        number = number * 10 + static_cast<unsigned>(line[digit] - '0');
        any = true;
        ++digit;
      }
      if (any && number <= 20) {
        drop = true;
        ++cleaned.dropped[p];
      }
      // Any found pattern ends the search, even when no small number follows it. A line holding
      // L6^3_ without digits is therefore never tried against L9^4_.
      break;
    }
    // Type2 is checked only for lines not already dropped, so each dropped line adds to exactly
    // one counter.
    if (!drop && line.find("Type2") != std::string_view::npos) {
      drop = true;
      ++cleaned.dropped.back();
    }
    if (drop) continue;
    cleaned.text.append(line);
    // Kept lines always end in CR LF, whatever line ends the input used.
    cleaned.text += "\r\n";
    ++cleaned.kept;
  }
  return cleaned;
}

/*
 * Parses settings text into a list of lines that keeps each line's original text, tags each line
 * as a header, an entry or other, and records the section it lies in. Find, Entries and
 * PartsWithEntries read that list, Set edits it in place, and Text joins the stored texts back
 * together. Lookups compare the section recorded on each line, so a section split across several
 * parts of the file acts as one section. Diagnostics are gathered only while parsing.
 */
#include "shell/ini_file.h"

#include "foundation/text_scanners.h"
#include "shell/quoted_text.h"
#include "shell/string_text.h"

namespace {

// Message ids passed to FormatStringText with the 1-based line number and the quoted line.
constexpr int kMalformedLineText = 9130;
constexpr int kStrayBracketText = 9142;

}  // namespace

TIniFile::TIniFile(std::string_view text) {
  // Files put together from pieces that each had a byte order mark can start
  // with several; none of them is text of the first line.
  while (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Carried from line to line; lines before the first header keep it empty, which is the unnamed
  // section.
  std::string section;
  while (!text.empty()) {
    // A line ends at LF, CR LF or a lone CR (files from old editors).
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view raw = text.substr(0, end);
    std::size_t next = text.size();
    if (end != std::string_view::npos) {
      next = end + 1;
      // For "a\r\nb", end is 1 and next becomes 2, then 3 past the LF, so CR LF yields one line
      // rather than an empty extra one.
      if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    }
    text.remove_prefix(next);

    TLine line;
    line.text = std::string(raw);
    // Every line is pushed, including blank and malformed ones, so the list size plus one is this
    // line's 1-based number.
    const std::size_t number = lines_.size() + 1;
    const std::string_view trimmed = TrimBlanks(raw);
    const std::size_t equals = trimmed.find('=');
    // A line such as "=x" has an '=' but an empty key, so it falls through to the malformed
    // branch.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
      // blank or comment
    } else if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() >= 2) {
      section = std::string(TrimBlanks(trimmed.substr(1, trimmed.size() - 2)));
      line.kind = TLineKind::Section;
      // "[Options]]" names a section "Options]" that nobody reads.
      if (section.find_first_of("[]") != std::string::npos) {
        diagnostics_.push_back(
            {number, FormatStringText(kStrayBracketText, number, QuotedText(trimmed))});
      }
    } else if (equals != std::string_view::npos && !TrimBlanks(trimmed.substr(0, equals)).empty()) {
      line.kind = TLineKind::Entry;
      line.key = std::string(TrimBlanks(trimmed.substr(0, equals)));
      line.value = std::string(TrimBlanks(trimmed.substr(equals + 1)));
    } else {
      diagnostics_.push_back({number, FormatStringText(kMalformedLineText, number,
                                                       QuotedText(trimmed))});
    }
    // Comments, blank and malformed lines also record the current section; Set relies on this to
    // find where a section ends.
    line.section = section;
    lines_.push_back(std::move(line));
  }
}

bool TIniFile::SameSection(std::string_view a, std::string_view b) {
  // Only ASCII letters are folded; any other byte must match exactly.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::vector<TIniFile::TPart> TIniFile::PartsWithEntries() const {
  std::vector<TPart> parts;
  // The 1-based line of the latest header, or 0 before any. A new part starts only when an entry's
  // header differs from the last part's, so entries under one header separated by comments stay
  // one part.
  std::size_t header = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TLine& line = lines_[i];
    if (line.kind == TLineKind::Section) header = i + 1;
    if (line.kind != TLineKind::Entry) continue;
    if (parts.empty() || parts.back().headerLine != header) parts.push_back({line.section, header, i + 1, 0});
    ++parts.back().entryCount;
  }
  return parts;
}

std::vector<TIniFile::TEntry> TIniFile::Entries(std::string_view section) const {
  std::vector<TEntry> entries;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TLine& line = lines_[i];
    if (line.kind == TLineKind::Entry && SameSection(line.section, section)) {
      entries.push_back({line.key, line.value, i + 1});
    }
  }
  return entries;
}

std::optional<TIniFile::TValue> TIniFile::Find(std::string_view section,
                                               std::string_view key) const {
  // Scans backward so the later of two duplicate entries wins.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    const TLine& line = lines_[i];
    if (line.kind == TLineKind::Entry && SameSection(line.section, section) && line.key == key) {
      return TValue{line.value, i + 1};
    }
  }
  return std::nullopt;
}

void TIniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  for (std::size_t i = lines_.size(); i-- > 0;) {
    TLine& line = lines_[i];
    if (line.kind == TLineKind::Entry && SameSection(line.section, section) && line.key == key) {
      line.value = std::string(value);
      // The line is rebuilt without its original spacing: "  key = old " becomes "key=new".
      line.text = line.key + "=" + line.value;
      return;
    }
  }

  TLine entry;
  entry.kind = TLineKind::Entry;
  entry.section = std::string(section);
  entry.key = std::string(key);
  entry.value = std::string(value);
  entry.text = entry.key + "=" + entry.value;

  // After the last non-blank line of the section, so that the blank line that
  // separates it from the next section stays in place. Entries before the
  // first header form the unnamed section.
  std::optional<std::size_t> after;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Header lines are non-blank too, so for a section holding only its header the entry goes
    // right after that header.
    if (SameSection(lines_[i].section, section) && !TrimBlanks(lines_[i].text).empty()) after = i;
  }
  if (after.has_value() || section.empty()) {
    const std::size_t position = after.has_value() ? *after + 1 : 0;
    // Takes the section name as the file spells it, since the caller's spelling may differ in
    // letter case.
    entry.section = after.has_value() ? lines_[*after].section : std::string();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
    return;
  }

  // Adds a separating blank line unless the file already ends in one; the blank line belongs to
  // the preceding section.
  if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) {
    TLine blank;
    blank.section = lines_.back().section;
    lines_.push_back(std::move(blank));
  }
  TLine header;
  header.kind = TLineKind::Section;
  header.section = std::string(section);
  header.text = "[" + header.section + "]";
  lines_.push_back(std::move(header));
  lines_.push_back(std::move(entry));
}

// Every line gets an LF, so CR LF and CR endings become LF, and a file without a final line end
// gains one.
std::string TIniFile::Text() const {
  std::string text;
  for (const TLine& line : lines_) {
    text += line.text;
    text += '\n';
  }
  return text;
}

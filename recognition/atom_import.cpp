/*
 * Adds "%%Next={TypeN| ...}" lines, built from entries of a text document, to the records of an
 * atom table text. The table is copied line by line; at each record head beginning "%*** Q" whose
 * name has the cusp count the kind needs, the document is searched for entries that name that
 * record, and each entry is turned into a line. TImport keeps a cursor into the table (row_) and
 * the current record's text (buffer_), which is flushed to output_ when the next head starts, so
 * new lines land after the head's "%" lines and before the record's body. Every matrix read next
 * to the record's name is inverted before it is written. Kinds 17 and 18 first need a LinkName
 * from the document; without one, the table comes back unchanged.
 */
#include "recognition/atom_import.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/stop_poll.h"
#include "foundation/text_lines.h"
#include "foundation/text_scanners.h"

namespace {

using TLines = std::vector<std::string_view>;

// Only spaces and tabs count as blanks, here and in Trim.
std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}


// The position of the name in the line followed by one of the characters of
// `after` (or the line's end when endOk); npos when absent.
std::size_t FindName(std::string_view line, std::string_view name, std::string_view after, bool endOk) {
  // The search restarts one place after each hit, so an earlier false match does not hide a later
  // true one. Example: for "m004" with after " " in "m0041 m004 x", the hit at 0 is followed by
  // '1' and is skipped, and the hit at 6 is returned.
  for (std::size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
    const std::size_t next = at + name.size();
    // the name must not be the tail of a longer word ("m0041" is not "m004")
    if (at > 0 && (IsDigit(line[at - 1]) || (line[at - 1] >= 'a' && line[at - 1] <= 'z'))) continue;
    // A hit that reaches the line's end is accepted only when endOk is set.
    if (next == line.size() ? endOk : after.find(line[next]) != std::string_view::npos) return at;
  }
  return std::string_view::npos;
}

// Reads a signed integer after blanks; advances at.
bool ReadInt(std::string_view text, std::size_t& at, std::int64_t& value) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  // A sign written just before the digits is read; blanks between the sign and the digits make the
  // read fail.
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at >= text.size() || !IsDigit(text[at])) return false;
  value = 0;
  while (at < text.size() && IsDigit(text[at])) {
    value = value * 10 + (text[at++] - '0');
    // Values above 1e9 are refused. This keeps the products and their sums in Invert and
    // RewriteFreeMatrix well inside the int64 range, about 2e18 at most.
    if (value > 1'000'000'000) return false;
  }
  if (negative) value = -value;
  return true;
}

// Four integers, passing over blanks, parentheses and commas between them.
bool ReadMatrix(std::string_view text, std::size_t& at, std::int64_t m[4]) {
  for (int i = 0; i < 4; ++i) {
    while (at < text.size() && std::string_view(" \t(),").find(text[at]) != std::string_view::npos) ++at;
    if (!ReadInt(text, at, m[i])) return false;
  }
  while (at < text.size() && text[at] == ')') ++at;
  return true;
}

// det * adj(m): the inverse of a unimodular matrix; false when not unimodular.
bool Invert(const std::int64_t m[4], std::int64_t out[4]) {
  const std::int64_t det = m[0] * m[3] - m[1] * m[2];
  if (det != 1 && det != -1) return false;
  // For det -1 this gives -adj, which is again the inverse. Example: (2 1)(1 1) has det 1 and
  // gives (1 -1)(-1 2), and their product is the identity.
  out[0] = det * m[3];
  out[1] = -det * m[1];
  out[2] = -det * m[2];
  out[3] = det * m[0];
  return true;
}

// Writes "(a b) (c d)", a form that ReadMatrix reads back.
std::string MatrixText(const std::int64_t m[4]) {
  return "(" + std::to_string(m[0]) + " " + std::to_string(m[1]) + ") (" + std::to_string(m[2]) + " " +
         std::to_string(m[3]) + ")";
}

// The record's name in its head line "%*** Q..." (up to the first space).
std::string RecordNameOf(std::string_view line) {
  // Skips the five characters "%*** "; callers pass only lines that already matched "%*** Q", so
  // the substring is in range.
  std::string_view rest = line.substr(5);
  return std::string(rest.substr(0, rest.find(' ')));
}

int CuspCountOf(std::string_view name) {
  std::size_t caret = name.find('^');
  // A name without a caret counts as having one cusp, and so does one whose caret is not followed
  // by a readable number; "x^3" gives 3.
  if (caret == std::string_view::npos) return 1;
  std::size_t at = caret + 1;
  std::int64_t n = 0;
  return ReadInt(name, at, n) ? static_cast<int>(n) : 1;
}

// Replaces the matrix after "Free" by its product with the inverse; false
// when the text has no readable matrix there.
bool RewriteFreeMatrix(std::string& text, const std::int64_t inverse[4]) {
  // Only the first "Free" in the text is rewritten.
  std::size_t free = text.find("Free");
  if (free == std::string::npos) return false;
  std::size_t at = free + 4;
  std::int64_t m[4];
  // The replacement starts at the first '(' after "Free" and runs through the last character
  // ReadMatrix consumed, its closing parentheses included.
  std::size_t start = text.find('(', at);
  if (start == std::string::npos || !ReadMatrix(text, at, m)) return false;
  // The row-by-column product of the read matrix with the inverse, m times inverse.
  const std::int64_t product[4] = {m[0] * inverse[0] + m[1] * inverse[2], m[0] * inverse[1] + m[1] * inverse[3],
                                   m[2] * inverse[0] + m[3] * inverse[2], m[2] * inverse[1] + m[3] * inverse[3]};
  text.replace(start, at - start, MatrixText(product));
  return true;
}

class TImport {
 public:
  TImport(std::string_view table, std::string_view document, int kind)
      : table_(SplitTextLines(table)), doc_(SplitTextLines(document)), kind_(kind) {}

  int Added() const { return added_; }
  bool LinkNameMissing() const { return linkNameMissing_; }

  std::string Run() {
    // Records whose names have another cusp count are still copied, but they are not searched for.
    const int cusps = kind_ == 18 ? 2 : 1;
    if ((kind_ == 17 || kind_ == 18) && !ReadLinkName()) {
      linkNameMissing_ = true;
      return CopyWhole();
    }
    TStopPoll poll(256);
    bool first = true;
    while (CopyUntilRecordHead()) {
      // The first record keeps the lines before it in its buffer, so the table's opening lines are
      // flushed together with it.
      if (!first) Flush();
      first = false;
      name_ = RecordNameOf(table_[row_]);
      CopyRecordHead();
      if (CuspCountOf(name_) != cusps) continue;
      std::size_t pos = 0;
      while (Find(pos)) {
        poll.Step();
        const std::size_t before = pos;
        Write(pos);
        // A Write that does not move pos forward is pushed on by one line, so the loop always
        // ends.
        if (pos <= before) pos = before + 1;  // every entry is read once
      }
    }
    Flush();
    return output_;
  }

 private:
  std::string CopyWhole() {
    while (row_ < table_.size()) Add(table_[row_++]);
    Flush();
    return output_;
  }

  void Add(std::string_view line) {
    // Every line is ended with CR LF, whatever the input used.
    buffer_ += line;
    buffer_ += "\r\n";
  }
  void Flush() {
    output_ += buffer_;
    buffer_.clear();
  }
  // The line is added unless the record already holds it.
  void AddUnique(const std::string& line) {
    // a whole line of the record, not a part of a longer one
    const std::string whole = line + "\r\n";
    // Only an occurrence at the buffer's start or just after a '\n' is a whole line. The buffer
    // holds only the lines since the last Flush, so duplicates are found within the current record
    // and, for the first record, the opening lines before it.
    for (std::size_t at = buffer_.find(whole); at != std::string::npos; at = buffer_.find(whole, at + 1)) {
      if (at == 0 || buffer_[at - 1] == '\n') return;
    }
    Add(line);
    ++added_;
  }

  bool CopyUntilRecordHead() {
    while (row_ < table_.size()) {
      // rfind with position 0 is a prefix test. "%*** " heads of other records are copied as
      // ordinary lines and start no search.
      if (table_[row_].rfind("%*** Q", 0) == 0) return true;
      Add(table_[row_++]);
    }
    return false;
  }
  void CopyRecordHead() {
    Add(table_[row_++]);
    // Head continuation lines are the following non-empty lines that start with '%' but are not
    // another "%*** " head. Lines added later go after them.
    while (row_ < table_.size() && !table_[row_].empty() && table_[row_][0] == '%' &&
           table_[row_].rfind("%*** ", 0) != 0) {
      Add(table_[row_++]);
    }
  }

  // Only the first line holding "LinkName" is used. The name must be quoted and carry a caret, and
  // the count after the caret must lie between 1 and 5.
  bool ReadLinkName() {
    for (std::size_t i = 0; i < doc_.size(); ++i) {
      std::size_t at = doc_[i].find("LinkName");
      if (at == std::string_view::npos) continue;
      std::size_t open = doc_[i].find('"', at);
      if (open == std::string_view::npos) return false;
      std::size_t close = doc_[i].find('"', open + 1);
      if (close == std::string_view::npos) return false;
      link_ = std::string(doc_[i].substr(open + 1, close - open - 1));
      components_ = CuspCountOf(link_);
      std::size_t caret = link_.find('^');
      if (caret == std::string::npos || components_ < 1 || components_ > 5) return false;
      return true;
    }
    return false;
  }

  bool Find(std::size_t& pos) { return kind_ == 18 ? FindTwoCuspEntry(pos) : FindCensusEntry(pos); }

  void Write(std::size_t& pos) {
    switch (kind_) {
      case 15: WriteType2Line(pos); break;
      case 16: WriteType3Line(pos); break;
      case 17: WriteType4LinkLine(pos); break;
      default: WriteTwoCuspLine(pos); break;
    }
  }

  bool FindCensusEntry(std::size_t& pos) {
    for (std::size_t i = pos; i < doc_.size(); ++i) {
      lines_.Step();
      // The name must be followed by a blank, not end the line, and lines that also hold "Edge"
      // are passed over.
      if (FindName(doc_[i], name_, " \t", false) == std::string_view::npos) continue;
      if (doc_[i].find("Edge") != std::string_view::npos) continue;
      // The first "H_1" line at or after the naming line becomes the entry. When there is none,
      // the search for this record ends without trying later naming lines.
      for (std::size_t j = i; j < doc_.size(); ++j) {
        lines_.Step();
        if (doc_[j].find("H_1") != std::string_view::npos) {
          pos = j;
          return true;
        }
      }
      return false;
    }
    return false;
  }

  bool FindTwoCuspEntry(std::size_t& pos) {
    const int cusps = CuspCountOf(name_);
    for (std::size_t i = pos; i < doc_.size(); ++i) {
      lines_.Step();
      // After the naming line, the first line holding "(None)" must hold it exactly as many times
      // as the record has cusps; otherwise the whole search for this record gives up.
      if (FindName(doc_[i], name_, " )", false) == std::string_view::npos) continue;
      std::size_t none = i;
      while (none < doc_.size() && doc_[none].find("(None)") == std::string_view::npos) {
        lines_.Step();
        ++none;
      }
      if (none == doc_.size()) return false;
      int count = 0;
      for (std::size_t at = doc_[none].find("(None)"); at != std::string_view::npos;
           at = doc_[none].find("(None)", at + 1)) {
        ++count;
      }
      if (count != cusps) return false;
      bool rejected = false;
      int virtuals = 0, edges = 0;
      for (std::size_t j = none + 1; j < doc_.size(); ++j) {
        lines_.Step();
        std::string_view line = doc_[j];
        // The block of lines below ends at the first line that has no blank, does not mention the
        // record, or says none of "Seifert", "Virtual" and "Edge".
        if (line.find_first_of(" \t") == std::string_view::npos || line.find(name_) == std::string_view::npos) break;
        if (line.find("Seifert") != std::string_view::npos) {
          rejected = true;
        } else if (line.find("Virtual") != std::string_view::npos) {
          ++virtuals;
        } else if (line.find("Edge") != std::string_view::npos) {
          ++edges;
        } else {
          break;
        }
      }
      if (!rejected && virtuals == cusps && edges == 0) {
        pos = none;
        return true;
      }
      i = none > i ? none - 1 : i;  // go on after this entry
    }
    return false;
  }

  // kind 15: fillings of two-cusped table atoms, on numbered lines.
  void WriteType2Line(std::size_t& pos) {
    // When the H_1 line itself names the record, that line is passed over, and the next Find
    // resumes one line further on.
    if (FindName(doc_[pos], name_, " \t", true) != std::string_view::npos) {
      ++pos;
      return;
    }
    std::size_t line = pos;
    std::size_t at = std::string_view::npos;
    for (; line < doc_.size(); ++line) {
      at = FindName(doc_[line], name_, " \t(", true);
      if (at != std::string_view::npos) break;
    }
    if (line == doc_.size()) {
      pos = doc_.size();
      return;
    }
    at += name_.size();
    std::int64_t m[4], inverse[4];
    // An entry whose matrix cannot be read, or whose matrix is not unimodular, adds nothing, and
    // the search resumes after the matrix line.
    if (!ReadMatrix(doc_[line], at, m) || !Invert(m, inverse)) {
      pos = line + 1;
      return;
    }
    std::size_t next = line + 1;
    for (; next < doc_.size(); ++next) {
      std::string_view text = doc_[next];
      // The numbered lines run until the first line without a dot; a line with a dot whose word is
      // not a two-cusp "Q" name is passed over without ending the run.
      std::size_t dot = text.find('.');
      if (dot == std::string_view::npos) break;
      std::size_t word = dot + 1;
      while (word < text.size() && (IsDigit(text[word]) || text[word] == ' ' || text[word] == '\t')) ++word;
      if (word >= text.size() || text[word] != 'Q') continue;
      std::size_t end = word;
      while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
      std::string_view atom = text.substr(word, end - word);
      if (CuspCountOf(atom) != 2) continue;
      std::string_view rest = text.substr(end);
      // The rest is split at the first "2:". Example: " 1: Free (1 0) (0 1) 2: Free (0 1) (1 0)"
      // gives "1: Free (1 0) (0 1)" and "2: Free (0 1) (1 0)".
      std::size_t second = rest.find("2:");
      if (second == std::string_view::npos) continue;
      std::string first(Trim(rest.substr(0, second)));
      std::string other(Trim(rest.substr(second)));
      // A half that names "Free" but has no readable matrix drops the whole entry.
      if (first.find("Free") != std::string::npos && !RewriteFreeMatrix(first, inverse)) continue;
      if (other.find("Free") != std::string::npos && !RewriteFreeMatrix(other, inverse)) continue;
      AddUnique("%%Next={Type2| " + std::string(atom) + " " + first + " " + other + " }");
    }
    // The next Find resumes at the first line after the numbered run.
    pos = next;
  }

  void SkipUnderscoreLines(std::size_t& pos) {
    // Always moves past the current line, then past every following line that holds an underscore.
    ++pos;
    while (pos < doc_.size() && doc_[pos].find('_') != std::string_view::npos) ++pos;
  }

  // kind 16: a knot complement "k<a>_<b>: ... <record> (a b c d)".
  void WriteType3Line(std::size_t& pos) {
    std::string_view text = TrimLeft(doc_[pos]);
    std::size_t i = 1;
    auto digits = [&] {
      std::size_t start = i;
      while (i < text.size() && IsDigit(text[i])) ++i;
      return i > start;
    };
    // The line must read as one character, digits, '_', digits, ':'. The comma expression steps
    // over the '_' before the second run of digits is read.
    bool shaped = text.size() > 1 && digits() && i < text.size() && text[i] == '_' && (++i, digits()) &&
                  i < text.size() && text[i] == ':';
    if (shaped) {
      // Example: "k12_3:" gives the knot name "K12_3".
      std::string knot = "K" + std::string(text.substr(1, i - 1));
      std::size_t at = FindName(text, name_, " \t(", true);
      std::int64_t m[4], inverse[4];
      if (at != std::string_view::npos) {
        at += name_.size();
        if (ReadMatrix(text, at, m) && Invert(m, inverse)) {
          AddUnique("%%Next={Type3| " + knot + ": Free " + MatrixText(inverse) + "}");
        }
      }
    }
    SkipUnderscoreLines(pos);
  }

  // kind 17: "(p,q) (None) ... <record> (a b c d)", one parenthesis per component.
  void WriteType4LinkLine(std::size_t& pos) {
    std::string_view text = TrimLeft(doc_[pos]);
    std::size_t at = FindName(text, name_, " \t(", true);
    std::int64_t m[4], inverse[4];
    // Only lines that start with '(' and name the record are read; the matrix after the name is
    // inverted once and written for every "(None)" component.
    if (!text.empty() && text[0] == '(' && at != std::string_view::npos) {
      std::size_t after = at + name_.size();
      if (ReadMatrix(text, after, m) && Invert(m, inverse)) {
        std::string line = "%%Next={Type4| " + link_;
        std::size_t cursor = 0;
        int filled = 0;
        bool good = true;
        for (int c = 0; c < components_ && good; ++c) {
          cursor = text.find('(', cursor);
          // A parenthesis at or past the record's name belongs to its matrix, so a line with fewer
          // component parentheses than components_ adds nothing.
          if (cursor == std::string_view::npos || cursor >= at) {
            good = false;
            break;
          }
          // Unfilled components are labelled 1 and filled ones from 2. Example: "(1,2) (None)"
          // with two components gives " 2: Dehn Filling (1,2) 1: Free ...".
          if (text.substr(cursor, 6) == "(None)") {
            line += " 1: Free " + MatrixText(inverse);
          } else {
            std::size_t read = cursor;
            std::int64_t p = 0, q = 0;
            ++read;
            good = ReadInt(text, read, p);
            if (good && read < text.size() && text[read] == ',') ++read;
            good = good && ReadInt(text, read, q);
            ++filled;
            line += " " + std::to_string(filled + 1) + ": Dehn Filling (" + std::to_string(p) + "," +
                    std::to_string(q) + ")";
          }
          // The cursor moves to this component's closing parenthesis, so the next search for '('
          // starts after it.
          cursor = text.find(')', cursor);
          if (cursor == std::string_view::npos) good = false;
        }
        if (good) AddUnique(line + "}");
      }
    }
    SkipUnderscoreLines(pos);
  }

  // kind 18: "(p,q) (None) (None)" with "Virtual vertex <u> ... <record> (a b c d)" below.
  void WriteTwoCuspLine(std::size_t& pos) {
    const std::size_t copied = pos;
    std::string_view text = TrimLeft(doc_[copied]);
    if (text.empty() || text[0] != '(') {
      ++pos;
      return;
    }
    std::string line = "%%Next={Type4| " + link_;
    std::size_t cursor = 0;
    int filled = 0, unfilled = 0;
    bool good = true;
    // Filled components are labelled from 3. Each "(None)" needs a "Virtual vertex k" line among
    // the next two lines, where k counts the "(None)" components met so far, and that line must
    // name the record with an invertible matrix. The line's place among the two (1 or 2) is its
    // label.
    for (int c = 0; c < components_ && good; ++c) {
      cursor = text.find('(', cursor);
      if (cursor == std::string_view::npos) {
        good = false;
        break;
      }
      if (text.substr(cursor, 6) != "(None)") {
        std::size_t read = cursor + 1;
        std::int64_t p = 0, q = 0;
        good = ReadInt(text, read, p);
        if (good && read < text.size() && text[read] == ',') ++read;
        good = good && ReadInt(text, read, q);
        ++filled;
        line += " " + std::to_string(filled + 2) + ": Dehn filling (" + std::to_string(p) + "," +
                std::to_string(q) + ")";
      } else {
        ++unfilled;
        const std::string label = "Virtual vertex " + std::to_string(unfilled);
        good = false;
        for (std::size_t v = 0; v < 2 && copied + 1 + v < doc_.size(); ++v) {
          std::string_view candidate = doc_[copied + 1 + v];
          if (FindName(candidate, label, " \t:", true) == std::string_view::npos) continue;
          std::size_t at = FindName(candidate, name_, " \t(", true);
          // A matching vertex line that does not name the record ends the lookup, and the
          // component makes the entry fail.
          if (at == std::string_view::npos) break;
          std::size_t read = candidate.find('(', at + name_.size());
          std::int64_t m[4], inverse[4];
          if (read != std::string_view::npos && ReadMatrix(candidate, read, m) && Invert(m, inverse)) {
            line += " " + std::to_string(v + 1) + ": Free " + MatrixText(inverse);
            good = true;
          }
          break;
        }
      }
      cursor = text.find(')', cursor);
      if (cursor == std::string_view::npos) good = false;
    }
    if (good) {
      const std::size_t before = buffer_.size();
      AddUnique(line + "}");
      // The buffer grows only when AddUnique added the line; then the two vertex lines are skipped
      // as well.
      if (buffer_.size() != before) {
        pos = copied + 3;
        return;
      }
    }
    pos = copied + 1;
  }

  TLines table_;
  TLines doc_;
  int kind_;
  // The next table line to copy.
  std::size_t row_ = 0;
  std::string name_;
  std::string link_;
  // The number after the caret of link_, read by ReadLinkName.
  int components_ = 0;
  // The current record's lines, and before the first record the table's opening lines, not yet
  // moved to output_.
  std::string buffer_;
  std::string output_;
  int added_ = 0;              // lines added to the records
  bool linkNameMissing_ = false;
  // Every table record searches the whole document for its name: the
  // lines of the document walked, counted for the stop flag.
  TStopPoll lines_{4096};
};

}  // namespace

std::string ImportPresentations(std::string_view tableText, std::string_view documentText, int kind,
                                TImportSummary* summary) {
  // The summary is reset first, so it holds zeros even when the function returns early.
  if (summary != nullptr) *summary = TImportSummary{};
  // A document of 10 characters or fewer, or a kind outside 15 to 18, gives an empty string rather
  // than the table text.
  if (documentText.size() <= 10 || kind < 15 || kind > 18) return "";
  TImport import(tableText, documentText, kind);
  std::string result = import.Run();
  if (summary != nullptr) {
    summary->linesAdded = import.Added();
    summary->linkNameMissing = import.LinkNameMissing();
  }
  return result;
}

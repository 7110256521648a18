/*
 * Turns census text into the text of the atom table, and reads the two side lists (knot exteriors
 * and further Next lines) that are written under some records. GenerateAtomTable drops the entries
 * with too many tetrahedra and sorts the rest by cusps, then tetrahedra, then census name. For
 * each entry, SpineRecordBody builds and checks the spine in a private heap and returns its cell
 * lines. The record is then written: head line, name line, matching Next lines, cells and end
 * line. Entries that fail a check go to the problems list and take no record number.
 */
#include "recognition/atom_table_generation.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "foundation/heap_string.h"
#include "foundation/private_heap.h"
#include "foundation/stop_poll.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "moves/move_types.h"
#include "moves/step_loop.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/triangulations/iso_signature.h"

namespace {

// Ranks m, s, v, t as 0 to 3; any other byte gets 4 plus its unsigned value, so it sorts after t
// in byte order ('a' gives 101).
int LetterRank(char letter) {
  switch (letter) {
    case 'm': return 0;
    case 's': return 1;
    case 'v': return 2;
    case 't': return 3;
    default: return 4 + static_cast<unsigned char>(letter);
  }
}

// True only when the whole token is a decimal int that fits: "12x" stops early (at != end), and an
// empty token or a leading '+' is an error.
bool ReadInt(std::string_view token, int& value) {
  const char* end = token.data() + token.size();
  auto [at, error] = std::from_chars(token.data(), end, value);
  return error == std::errc() && at == end;
}

// The line of the text that starts at `at` (LF or CR LF ended, the end
// dropped), counted in lineNumber; `at` moves past it. False at the end.
bool NextLine(std::string_view text, std::size_t& at, int& lineNumber, std::string_view& line) {
  // A text ending in LF yields no empty last line: after "a\n" the position is 2, the size, so the
  // next call answers false.
  if (at >= text.size()) return false;
  std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(at, end - at);
  at = end + 1;
  ++lineNumber;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// Always yields at least one field, and empty fields are kept: "a\t\tb" gives "a", "", "b".
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

// Sums over the whole chain, so after SplitIntoComponents a spine with several components counts
// the vertices of all of them.
int VertexCountOfChain(TSpine& spine) {
  int vertices = 0;
  for (TSpine* part = &spine; part != nullptr; part = part->Next()) {
    vertices += part->Objects().CountOfKind(kVertexKind);
  }
  return vertices;
}

// The record name: "Q%u_%u" for one torus, "Q%u^%u_%u" for more.
std::string RecordName(int cusps, int complexity, int number) {
  // RecordName(1, 3, 6) gives "Q3_6" and RecordName(2, 4, 2) gives "Q4^2_2".
  std::string name = "Q" + std::to_string(complexity);
  if (cusps != 1) name += "^" + std::to_string(cusps);
  return name + "_" + std::to_string(number);
}

// The spine of one entry checked, and its cell lines; empty with a reason when
// a check fails. Everything is built in a heap of its own, destroyed here.
std::string SpineRecordBody(const TAtomCensusEntry& entry, bool checkMoves, std::string& signature,
                            std::string& problem) {
  THeapContext context;
  PushHeapContext(context);
  PrivateHeapCreate(1);
  std::string body;
  // On any exception, including a stop request, the heap is destroyed and the context popped
  // before the rethrow, in the same order as on the normal path.
  try {
    TSpine spine;
    if (LoadIsoSignature(spine, entry.signature) != 1) {
      problem = "the signature does not decode";
    } else {
      // After the split, a second component shows as a non-null Next(), so the check below rejects
      // disconnected spines as well as an empty canonical signature.
      spine.SplitIntoComponents();
      TIsoSignature canonical;
      signature = canonical.Compute(spine, 1);
      if (spine.Next() != nullptr || signature.empty()) {
        problem = "the spine is not one connected special spine";
      } else if (VertexCountOfChain(spine) != entry.tetrahedra) {
        problem = "the spine has " + std::to_string(VertexCountOfChain(spine)) + " vertices";
      } else {
        TString cells;
        // The cells are written from the spine before it is thickened, and they are kept only if
        // every later check passes.
        TBoundaryCurvesPresentation::Write(cells, spine, kCellsNumbered);
        // The two counts must agree: the Euler count on the thickened spine and the stored
        // boundary count must both equal the census cusps.
        if (spine.Thicken(1) != 1) {
          problem = "the spine does not thicken";
        } else if (spine.CountBoundariesByEuler(1, 0) != entry.cusps ||
                   spine.BoundaryCount() != entry.cusps) {
          problem = "the spine has " + std::to_string(spine.BoundaryCount()) + " boundary surfaces";
        } else {
          if (checkMoves) {
            // The moves run on a copy with QuietMode forced to 1 and then restored. A copy that
            // ends with fewer vertices than the census tetrahedra fails the entry.
            TSpine simplified;
            spine.CopyTo(simplified);
            const int quiet = QuietMode.exchange(1);
            RunStepsUntilStable(simplified, nullptr);
            QuietMode.store(quiet);
            const int after = VertexCountOfChain(simplified);
            if (after < entry.tetrahedra) {
              problem = "the moves reduce the spine to " + std::to_string(after) + " vertices";
            }
          }
          if (problem.empty()) body = cells.CStr();
        }
      }
    }
  } catch (...) {
    PrivateHeapDestroyCurrent();
    PopHeapContext(context);
    throw;
  }
  PrivateHeapDestroyCurrent();
  PopHeapContext(context);
  if (!problem.empty()) body.clear();
  return body;
}

}  // namespace

// Each name splits at its first digit into a letter prefix and a number. Example: "m004" against
// "s000" gives ranks 0 and 1, so true. "v1234" against "m999" gives false. A name without letters
// ranks -1, first. When ranks, prefixes and numbers all tie, the full strings decide, so "m04"
// comes before "m4".
bool CensusNameLess(std::string_view a, std::string_view b) {
  auto split = [](std::string_view name) {
    std::size_t digits = name.find_first_of("0123456789");
    if (digits == std::string_view::npos) digits = name.size();
    int number = 0;
    ReadInt(name.substr(digits), number);
    return std::make_pair(name.substr(0, digits), number);
  };
  auto [letterA, numberA] = split(a);
  auto [letterB, numberB] = split(b);
  const int rankA = letterA.empty() ? -1 : LetterRank(letterA[0]);
  const int rankB = letterB.empty() ? -1 : LetterRank(letterB[0]);
  if (rankA != rankB) return rankA < rankB;
  if (letterA != letterB) return letterA < letterB;
  if (numberA != numberB) return numberA < numberB;
  return a < b;
}

std::vector<TAtomCensusEntry> ReadAtomCensus(std::string_view text, std::string& error) {
  std::vector<TAtomCensusEntry> entries;
  error.clear();
  int lineNumber = 0;
  std::size_t start = 0;
  std::string_view line;
  while (NextLine(text, start, lineNumber, line)) {
    if (line.empty() || (lineNumber == 1 && line.rfind("tetrahedra", 0) == 0)) continue;
    std::vector<std::string_view> fields = SplitTabs(line);
    TAtomCensusEntry entry;
    // A fifth field (homology), or any further fields, are accepted and ignored.
    if (fields.size() < 4) {
      error = "line " + std::to_string(lineNumber) + ": expected 4 or 5 fields, found '" + std::string(line) + "'";
      return {};
    }
    if (!ReadInt(fields[0], entry.tetrahedra) || entry.tetrahedra < 1) {
      error = "line " + std::to_string(lineNumber) + ": bad number of tetrahedra '" + std::string(fields[0]) + "'";
      return {};
    }
    // Cusps must lie in 1 to 5.
    if (!ReadInt(fields[1], entry.cusps) || entry.cusps < 1 || entry.cusps > 5) {
      error = "line " + std::to_string(lineNumber) + ": bad number of cusps '" + std::string(fields[1]) + "'";
      return {};
    }
    // The name must be non-empty and hold no space, and the signature must be non-empty.
    if (fields[2].empty() || fields[2].find(' ') != std::string_view::npos || fields[3].empty()) {
      error = "line " + std::to_string(lineNumber) + ": bad name or signature '" + std::string(line) + "'";
      return {};
    }
    entry.name = fields[2];
    entry.signature = fields[3];
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace {

// Reads the tab-separated lines of a list (a first line beginning "record"
// is the header, empty lines are passed over): onLine(fields, line, where)
// answers false after writing error, which stops the read.
template <typename TOnLine>
void ReadListLines(std::string_view text, std::string& error, TOnLine onLine) {
  error.clear();
  int lineNumber = 0;
  std::size_t at = 0;
  std::string_view line;
  while (NextLine(text, at, lineNumber, line)) {
    // A line beginning "record" is skipped only when it is the first line. Elsewhere it goes to
    // onLine like any other line.
    if (line.empty() || (lineNumber == 1 && line.starts_with("record"))) continue;
    if (!onLine(SplitTabs(line), line, "line " + std::to_string(lineNumber) + ": ")) return;
  }
}

}  // namespace

std::vector<TKnotExterior> ReadKnotExteriors(std::string_view text, std::string& error) {
  std::vector<TKnotExterior> exteriors;
  ReadListLines(text, error, [&](const std::vector<std::string_view>& fields, std::string_view line,
                                 const std::string& where) {
    if (fields.size() < 4) {
      error = where + "expected a record, a census name, a knot and matrices, found '" + std::string(line) + "'";
      return false;
    }
    TKnotExterior exterior{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), {}};
    // The record must begin with "Q" and the knot with "K", and the knot name may hold no space,
    // colon or brace.
    if (!exterior.record.starts_with("Q") || exterior.census.empty() || !exterior.knot.starts_with("K") ||
        exterior.knot.find_first_of(" :{}") != std::string::npos) {
      error = where + "bad record, census or knot name '" + std::string(line) + "'";
      return false;
    }
    // Every field from the fourth on is one matrix, so each exterior has at least one.
    for (std::size_t f = 3; f < fields.size(); ++f) {
      std::array<int, 4> m{};
      std::size_t from = 0;
      bool good = true;
      for (int& v : m) {
        while (from < fields[f].size() && fields[f][from] == ' ') ++from;
        std::size_t to = fields[f].find(' ', from);
        if (to == std::string_view::npos) to = fields[f].size();
        good = good && ReadInt(fields[f].substr(from, to - from), v);
        from = to;
      }
      const long long det = static_cast<long long>(m[0]) * m[3] - static_cast<long long>(m[1]) * m[2];
      if (!good || from != fields[f].size() || (det != 1 && det != -1)) {
        error = where + "bad matrix '" + std::string(fields[f]) + "'";
        return false;
      }
      exterior.matrices.push_back(m);
    }
    exteriors.push_back(std::move(exterior));
    return true;
  });
  // Any error empties the whole answer, not just the bad line.
  if (!error.empty()) return {};
  return exteriors;
}

std::vector<TRecordNextLine> ReadRecordNextLines(std::string_view text, std::string& error) {
  std::vector<TRecordNextLine> lines;
  ReadListLines(text, error, [&](const std::vector<std::string_view>& fields, std::string_view line,
                                 const std::string& where) {
    // Exactly three fields are needed, unlike the exterior list, which allows extra matrix fields.
    if (fields.size() != 3 || !fields[0].starts_with("Q") || fields[1].empty()) {
      error = where + "expected a record, a census name and a Next line, found '" + std::string(line) + "'";
      return false;
    }
    if (!fields[2].starts_with("%Next={Type") || !fields[2].ends_with("}") ||
        fields[2].find_first_of("\r\n") != std::string_view::npos) {
      error = where + "bad Next line '" + std::string(fields[2]) + "'";
      return false;
    }
    lines.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
    return true;
  });
  if (!error.empty()) return {};
  return lines;
}

std::string KnotNextLines(const TKnotExterior& exterior) {
  // Example: knot K5_2 with matrices (1 0 0 1) and (-1 0 0 -1) gives "%Next={Type3| K5_2: Free (1
  // 0) (0 1)", CR LF, "%; 1: Free (-1 0) (0 -1)}" and CR LF. Every continuation line is labelled
  // "1:".
  std::string text = "%Next={Type3| " + exterior.knot + ":";
  for (std::size_t i = 0; i < exterior.matrices.size(); ++i) {
    const std::array<int, 4>& m = exterior.matrices[i];
    if (i > 0) text += "\r\n%; 1:";
    text += " Free (" + std::to_string(m[0]) + " " + std::to_string(m[1]) + ") (" + std::to_string(m[2]) + " " +
            std::to_string(m[3]) + ")";
  }
  return text + "}\r\n";
}

TAtomTableGenerationResult GenerateAtomTable(std::vector<TAtomCensusEntry> entries,
                                             const TAtomTableGenerationOptions& options) {
  // The move order table is set up before any spine is simplified in SpineRecordBody.
  InitMoveOrderTable();
  // The entries are taken by value, so filtering and sorting leave the caller's list unchanged.
  std::erase_if(entries, [&](const TAtomCensusEntry& e) { return e.tetrahedra > options.maxTetrahedra; });
  std::stable_sort(entries.begin(), entries.end(), [](const TAtomCensusEntry& a, const TAtomCensusEntry& b) {
    if (a.cusps != b.cusps) return a.cusps < b.cusps;
    if (a.tetrahedra != b.tetrahedra) return a.tetrahedra < b.tetrahedra;
    return CensusNameLess(a.name, b.name);
  });

  TAtomTableGenerationResult result;
  std::string& text = result.text;
  text.reserve(entries.size() * 240);
  // The counters start at 0, so the first written entry always resets the number.
  int cusps = 0, complexity = 0, number = 0;
  for (const TAtomCensusEntry& entry : entries) {
    ThrowIfStopRequested();
    std::string signature, problem;
    std::string body = SpineRecordBody(entry, options.checkMoves, signature, problem);
    // A failed entry is skipped before the counters change, so the record numbers count only
    // written records.
    if (!problem.empty()) {
      result.problems.push_back(entry.name + " " + entry.signature + ": " + problem);
      continue;
    }
    // Example: written entries with (cusps, tetrahedra) (1,3), (1,3), (1,4) are named Q3_1, Q3_2
    // and Q4_1.
    if (entry.cusps != cusps || entry.tetrahedra != complexity) number = 0;
    cusps = entry.cusps;
    complexity = entry.tetrahedra;
    const std::string name = RecordName(cusps, complexity, ++number);
    text += "%*** " + name + " " + signature + "\r\n";
    text += "%Name=\"" + entry.name + "\"\r\n";
    // A mismatched record name is reported while the record itself is still written, just without
    // that exterior's lines.
    for (const TKnotExterior& exterior : options.knotExteriors) {
      if (exterior.census != entry.name) continue;
      if (exterior.record != name) {
        result.problems.push_back(entry.name + ": the knot " + exterior.knot + " names record " + exterior.record +
                                  ", the table " + name);
        continue;
      }
      text += KnotNextLines(exterior);
    }
    for (const TRecordNextLine& next : options.nextLines) {
      if (next.census != entry.name) continue;
      if (next.record != name) {
        result.problems.push_back(entry.name + ": a Next line names record " + next.record + ", the table " + name);
        continue;
      }
      text += next.line + "\r\n";
    }
    // The writer ends every cell with CR LF already; keep them, drop stray LF-only ends.
    for (std::size_t at = 0; at < body.size();) {
      std::size_t end = body.find('\n', at);
      if (end == std::string::npos) end = body.size();
      std::string_view line(body.data() + at, end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      if (!line.empty()) {
        text += line;
        text += "\r\n";
      }
      at = end + 1;
    }
    text += "%*** End of " + name + "\r\n";
    // Counts written records only, so it equals the number of head lines in the text.
    ++result.records;
  }
  return result;
}

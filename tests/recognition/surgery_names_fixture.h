// Surgery names rebuilt from their diagrams. A knot or link name that the
// internal table prints ("(K6_2;(7,2) )", "L5^2_1 1: Dehn filling (-5,1)
// 2: Dehn filling (-5,2)") is a claim that the user rebuilds by typing the
// diagram with those framings. These helpers type our own diagram of every
// knot and link of the table's Next lines with chosen framings, recognise
// the surgery, and compare the slopes of every name of that knot or link in
// the report with the slopes typed, up to the symmetries of the knot or link
// (components exchanged; either sign only for an amphichiral one).
//
// The diagrams: a knot Kc_n is the line "c n" of tests/data/knots/
// prime-knots-8.txt (its Dowker code); the links are the texts of
// SurgeryNamesLinkDiagram, which the README lists. The Type2 lines are
// checked on the Whitehead link, their record's filled torus as the
// framing of its second component.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "recognition/atom_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/shared_test_constants.h"

namespace surgery_names {

using TSurgerySlope = std::pair<int, int>;

// p/q with q > 0, or 1/0.
inline TSurgerySlope Normal(TSurgerySlope s) {
  if (s.second < 0 || (s.second == 0 && s.first < 0)) return {-s.first, -s.second};
  return s;
}

// The link texts the table's Type4 lines describe, without framings: the
// components in the order of the line's tori.
inline const std::map<std::string, std::vector<std::string>>& LinkDiagrams() {
  static const std::map<std::string, std::vector<std::string>> diagrams{
      {"L5^2_1", {"5", "1 -2 5 -4 3 -5", "-1 2 -3 4", "-1 -1 1 1 -1"}},
      {"L6^3_2", {"6", "1 -2 4 -5", "5 -6 2 -3", "3 -4 6 -1", "1 -1 1 -1 1 -1"}},
      {"L6^2_3", {"6", "-3 4 -6 5 -4 3 -2 1", "-1 2 -5 6", "1 1 -1 -1 1 1"}},
      {"L7^2_1", {"7", "-1 2 -4 5 -6 7", "-3 4 -5 6 -7 3 -2 1", "1 1 -1 -1 -1 -1 -1"}},
      {"L8^2_3", {"8", "-3 4 -8 7 -6 5 -4 3 -2 1", "-1 2 -5 6 -7 8", "1 1 -1 -1 1 1 1 1"}},
      {"L8^2_6", {"8", "-3 4 -5 6 -8 7 -6 5 -4 3 -2 1", "-1 2 -7 8", "1 1 -1 -1 -1 -1 1 1"}}};
  return diagrams;
}

// The link text of a table link with component i framed by slopes[i].
inline std::string LinkSurgeryText(const std::string& link, const std::vector<TSurgerySlope>& slopes) {
  const std::vector<std::string>& d = LinkDiagrams().at(link);
  std::string text = "link crossings " + d[0];
  for (std::size_t i = 0; i + 2 < d.size(); ++i) {
    text += " code " + d[i + 1];
    if (i < slopes.size())
      text += " framing " + std::to_string(slopes[i].first) + "/" + std::to_string(slopes[i].second);
  }
  return text + " signs " + d.back() + " end\n";
}

// The Dowker codes of the knot table, by name ("K6_2").
inline const std::map<std::string, std::string>& KnotCodes() {
  static const std::map<std::string, std::string> codes = [] {
    std::map<std::string, std::string> read;
    std::ifstream file(std::string(SORVELIN_TEST_DATA_DIR) + "/knots/prime-knots-8.txt");
    for (std::string line; std::getline(file, line);) {
      const std::string body = line.substr(0, line.find('%'));
      std::istringstream words(body);
      int crossings = 0, number = 0;
      if (!(words >> crossings >> number)) continue;
      std::string code, word;
      while (words >> word) code += (code.empty() ? "" : " ") + word;
      read["K" + std::to_string(crossings) + "_" + std::to_string(number)] = code;
    }
    return read;
  }();
  return codes;
}

inline std::string KnotSurgeryText(const std::string& knot, TSurgerySlope s) {
  return "link dowkercode " + KnotCodes().at(knot) + " framing " + std::to_string(s.first) + "/" +
         std::to_string(s.second) + " end\n";
}

// The knots of the table that are their own mirror images.
inline bool IsAmphichiralKnot(const std::string& knot) {
  static const std::set<std::string> amphichiral{"K4_1", "K6_3", "K8_3", "K8_9", "K8_12", "K8_17", "K8_18"};
  return amphichiral.count(knot) != 0;
}

// The slope tuples a name may show for the typed ones: the link's
// symmetries permute its components (every permutation for these links:
// the 2-bridge links have an involution exchanging their components, the
// Borromean rings any); the Borromean rings are their own mirror image.
inline std::set<std::vector<TSurgerySlope>> Equivalent(const std::string& name, std::vector<TSurgerySlope> typed) {
  for (TSurgerySlope& s : typed) s = Normal(s);
  std::set<std::vector<TSurgerySlope>> all;
  std::vector<std::vector<TSurgerySlope>> signs{typed};
  if (name == "L6^3_2" || (name[0] == 'K' && IsAmphichiralKnot(name))) {
    std::vector<TSurgerySlope> mirror;
    for (const TSurgerySlope& s : typed) mirror.push_back(Normal({-s.first, s.second}));
    signs.push_back(mirror);
  }
  for (std::vector<TSurgerySlope> v : signs) {
    std::sort(v.begin(), v.end());
    do all.insert(v);
    while (std::next_permutation(v.begin(), v.end()));
  }
  return all;
}

// Every name of the knot or link in the report, as its slopes: "(K6_2;(-5,1)
// )" gives {(-5,1)}; "L5^2_1 1: Dehn filling (2,1) 2: Dehn filling (3,1)"
// gives {(2,1), (3,1)}, a free torus (0,0).
inline std::vector<std::vector<TSurgerySlope>> NamesIn(const std::string& report, const std::string& name) {
  std::vector<std::vector<TSurgerySlope>> names;
  const std::string quoted = std::regex_replace(name, std::regex(R"([\^])"), R"(\^)");
  if (name[0] == 'K') {
    const std::regex knot("\\(" + quoted + ";\\((-?[0-9]+),(-?[0-9]+)\\)");
    for (auto m = std::sregex_iterator(report.begin(), report.end(), knot); m != std::sregex_iterator(); ++m)
      names.push_back({{std::stoi((*m)[1]), std::stoi((*m)[2])}});
    return names;
  }
  const std::regex head(quoted + "((?: [0-9]+: (?:Free|Dehn filling \\(-?[0-9]+,-?[0-9]+\\)))+)");
  const std::regex entry(R"( [0-9]+: (?:Free|Dehn filling \((-?[0-9]+),(-?[0-9]+)\)))");
  for (auto m = std::sregex_iterator(report.begin(), report.end(), head); m != std::sregex_iterator(); ++m) {
    const std::string entries = (*m)[1];
    std::vector<TSurgerySlope> slopes;
    for (auto e = std::sregex_iterator(entries.begin(), entries.end(), entry); e != std::sregex_iterator(); ++e)
      slopes.push_back((*e)[1].matched ? TSurgerySlope{std::stoi((*e)[1]), std::stoi((*e)[2])} : TSurgerySlope{0, 0});
    names.push_back(slopes);
  }
  return names;
}

// The hyperbolic volume a report prints (-1 without one), and its
// presentations as fillings of records ("Dehn filling Q3_1(-1,7)"), which
// recognition names from the spine alone, each slope in its least form.
inline double ReportVolume(const std::string& report) {
  std::smatch m;
  return std::regex_search(report, m, std::regex(R"(Volume=([0-9.]+))")) ? std::stod(m[1]) : -1;
}

inline std::string ReportHomology(const std::string& report) {
  std::smatch m;
  return std::regex_search(report, m, std::regex(R"(H_1=[0-9Z_+]+)")) ? m.str() : "";
}

inline std::set<std::string> RecordFillings(const std::string& report) {
  std::set<std::string> found;
  const std::regex filling(R"(Dehn filling Q[0-9^_]+\(-?[0-9]+,-?[0-9]+\))");
  for (auto m = std::sregex_iterator(report.begin(), report.end(), filling); m != std::sregex_iterator(); ++m)
    found.insert(m->str());
  return found;
}

// The surgery a name describes, typed on the diagram of its knot or link.
inline std::string NamedSurgeryText(const std::string& name, const std::vector<TSurgerySlope>& slopes) {
  return name[0] == 'K' ? KnotSurgeryText(name, slopes[0]) : LinkSurgeryText(name, slopes);
}

// Recognises the text and checks every name of the knot or link in the
// report against the typed slopes. A name with other slopes (a coincidence
// of surgeries, such as a filling of an amphichiral knot exterior with
// either sign) is rebuilt from the diagram: the rebuilt surgery, with all
// its presentations, must have the volume of the typed surgery and a
// filling of a record in common with it (without a
// volume: none either, and the same group). Answers the number of names
// found. The command recognises the typed surgery: Recognize lists every
// presentation its search meets within the limit (a closed hyperbolic
// manifold is never recognised as a main presentation, so it searches to the
// limit's quarter); Till First, the search's first stages, lists the names
// the table gives the first presentation found, in a fraction of the time.
inline int ExpectNamedBySlopes(const std::string& text, const std::string& name, const std::vector<TSurgerySlope>& typed,
                               int command = kRecognize) {
  const TCommandResult r = RunCommandOnText(command, text, TOptionValues{});
  const std::set<std::vector<TSurgerySlope>> allowed = Equivalent(name, typed);
  const std::vector<std::vector<TSurgerySlope>> names = NamesIn(r.shown, name);
  for (const std::vector<TSurgerySlope>& got : names) {
    std::vector<TSurgerySlope> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    if (allowed.count(sorted) != 0) continue;
    // The rebuilt surgery with all its presentations: a search that stops
    // once the manifold is named holds only the few its path met first, and
    // two paths to one manifold may meet different records.
    const TCommandResult rebuilt = RunCommandOnText(kTryAll, NamedSurgeryText(name, got), TOptionValues{});
    const std::set<std::string> typedFillings = RecordFillings(r.shown);
    bool shared = false;
    for (const std::string& f : RecordFillings(rebuilt.shown)) shared |= typedFillings.count(f) != 0;
    // A surgery that is not hyperbolic (an exceptional surgery on the
    // figure eight, which is its own mirror image) has no volume and may be
    // named without a record filling: then the rebuilt one must have no
    // volume either and the same group.
    const double v = ReportVolume(r.shown), w = ReportVolume(rebuilt.shown);
    const bool same = v < 0 ? w < 0 && (shared || ReportHomology(r.shown) == ReportHomology(rebuilt.shown))
                            : shared && std::abs(w - v) < 1e-8;
    EXPECT_TRUE(same)
        << "typed " << text << r.shown << "the name rebuilt:\n" << rebuilt.shown;
  }
  return static_cast<int>(names.size());
}

// The Next lines of the table of one type, with their records.
inline std::vector<std::pair<const TTableRecord*, const TTableRecord*>> NextLines(int type) {
  std::vector<std::pair<const TTableRecord*, const TTableRecord*>> lines;
  const TAtomTable& table = LoadAtomTable();
  for (int i = 0; i < table.Count(); ++i)
    for (const TTableRecord* d = table.Record(i)->Child(); d != nullptr; d = d->Child())
      if (d->GetNextType() == type) lines.emplace_back(table.Record(i), d);
  return lines;
}

// The link slope of a Type2 line's filled torus: its slope (x, y) in the
// Whitehead record's coordinates, taken by that record's Type4 matrix of
// torus 2 to the second component's.
inline TSurgerySlope WhiteheadSlopeOfFilling(const TTableRecord& fillingLine) {
  const TTableRecord* whitehead = LoadAtomTable().FindTableRecord({fillingLine.Index(), 0, 0, 0, 0});
  const TTableRecord* link = nullptr;
  for (const TTableRecord* d = whitehead == nullptr ? nullptr : whitehead->Child(); d != nullptr; d = d->Child())
    if (d->GetNextType() == kNextLink) link = d;
  if (link == nullptr) return {0, 0};
  // Boundary blocks: per torus its number, a step count, then c, d, a, b.
  const std::int32_t* filled = &fillingLine.GetBoundary()[7];
  const std::int32_t* m = &link->GetBoundary()[7];
  const long long x = filled[4], y = filled[2];
  return Normal({static_cast<int>(m[4] * x + m[5] * y), static_cast<int>(m[2] * x + m[3] * y)});
}

// The Whitehead link surgery that a filling of a one-torus record names when
// the record has a Type2 line onto the Whitehead link's record ("Q4^2_2
// 1: Free (a b) (c d) 2: Dehn (p,q)"): the record's torus is the link
// record's torus 1 by the line's matrix, the link record's torus 2 is filled
// by the line's slope, and both go to the link's components by the link
// record's Type4 matrices. Empty when the record has no such line.
inline std::vector<TSurgerySlope> WhiteheadSlopesOfRecordFilling(const TTableRecord& record, TSurgerySlope slope) {
  const TTableRecord* line = nullptr;
  for (const TTableRecord* d = record.Child(); d != nullptr; d = d->Child())
    if (d->GetNextType() == kNextTableName && d->GetTorusCount() == 2) line = d;
  const TTableRecord* whitehead = line == nullptr ? nullptr : LoadAtomTable().FindTableRecord({line->Index(), 0, 0, 0, 0});
  const TTableRecord* link = nullptr;
  for (const TTableRecord* d = whitehead == nullptr ? nullptr : whitehead->Child(); d != nullptr; d = d->Child())
    if (d->GetNextType() == kNextLink && d->LinkName() == "L5^2_1") link = d;
  if (link == nullptr || line->GetBoundary().size() < 13 || link->GetBoundary().size() < 13) return {};
  // Boundary blocks: per torus its number, a step count, then c, d, a, b.
  const std::int32_t* free = &line->GetBoundary()[1];
  const std::int32_t* m = &link->GetBoundary()[1];
  if (free[0] != 0 || free[1] != 0) return {};
  const long long x = free[4] * static_cast<long long>(slope.first) + free[5] * static_cast<long long>(slope.second);
  const long long y = free[2] * static_cast<long long>(slope.first) + free[3] * static_cast<long long>(slope.second);
  const TSurgerySlope first =
      Normal({static_cast<int>(m[4] * x + m[5] * y), static_cast<int>(m[2] * x + m[3] * y)});
  return {first, WhiteheadSlopeOfFilling(*line)};
}

}  // namespace surgery_names

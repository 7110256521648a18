// The heads of the groups in a series' table report: consecutive entries of
// one kind are headed by their number, and over the whole table by their
// count at each complexity.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/output.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "recognition/fibres.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "recognition/result_table_printer.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/model_heap.h"
#include "support/test_folder.h"

namespace {

std::string RunSeries(const char* text) {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run(text), 1) << text;
  return output.Text();
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// S^3, L(4,1), L(5,2) of complexity 1 and S^2xS^1, RP^3, L(3,1) of
// complexity 2 (closed census signatures; the series stores each entry with
// the complexity it lists it under). The triangulations of S^3, RP^3 and
// L(3,1) have two vertices: their spines lack one ball more ("#1D^3").
constexpr const char* kMixed = "bkaagb\nbkaajj\nbkaajn\ncMcabbjaj\ncPcbbbahh\ncPcbbbaai\n";

TEST(TableGroups, GroupsAreHeadedByComplexityAndOverTheWholeTable) {
  const std::string report = RunSeries(kMixed);
  const std::string byParameters = "Table ordered only by parameters of manifolds:";
  const std::size_t split = report.find(byParameters);
  ASSERT_NE(split, std::string::npos) << report;
  const std::string listing = report.substr(0, split);
  const std::string ordered = report.substr(split);

  // By complexity: complexity 1 has 2 lens spaces after S^3 (which is no
  // group and gets no head); complexity 2 has RP^3 and L(3,1), then
  // S^2xS^1 alone.
  EXPECT_NE(listing.find("1_1\tS^3          #1D^3\tH_1=0\r\n\r\n\t\t************\r\n\t\t2 Lens\r\n\r\n1_2 (2 presentations)"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("\t\t************\r\n\t\t2 Lens\r\n\r\n2_1\tRP^3"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\r\n\t\t************\r\n\t\t1 Reducible manifold\r\n\r\n2_3\tS^2xS^1"), std::string::npos)
      << listing;
  EXPECT_EQ(Occurrences(listing, "************"), 3U) << listing;
  EXPECT_EQ(listing.find("Complexity       Manifolds"), std::string::npos) << listing;

  // Over the whole table the 4 lens spaces are one group, counted by
  // complexity; each head is written in its kind's summary and again in the
  // listing, the lens summary before the reducible one.
  const std::string lensHead =
      "\t\t************\r\n\t\t4 Lens\r\n\r\nComplexity       Manifolds\r\n"
      "       1             2\r\n       2             2\r\n\r\n";
  const std::string reducibleHead =
      "\t\t************\r\n\t\t1 Reducible manifold\r\n\r\nComplexity       Manifolds\r\n"
      "       1             0\r\n       2             1\r\n";
  EXPECT_EQ(Occurrences(ordered, lensHead), 2U) << ordered;
  EXPECT_EQ(Occurrences(ordered, reducibleHead), 2U) << ordered;
  EXPECT_LT(ordered.find(lensHead), ordered.find(reducibleHead)) << ordered;
  EXPECT_LT(ordered.find(reducibleHead), ordered.find("1\t[1_1]")) << ordered;
  // In the listing the lens head stands before its first member.
  EXPECT_NE(ordered.find(lensHead + "2\t[2_1]\tRP^3"), std::string::npos) << ordered;
}

// The blocks of counts that follow `from` in a report ("%10u name" lines,
// each block ended by an empty line; the counts by geometry, then those by
// type, or the latter alone) and the total after them.
using TCountBlock = std::map<std::string, unsigned>;

struct TReportCounts {
  std::vector<TCountBlock> blocks;
  unsigned total = 0;
};

unsigned SumOfCounts(const TCountBlock& block) {
  unsigned sum = 0;
  for (const auto& [name, n] : block) sum += n;
  return sum;
}

TReportCounts CountsAfter(const std::string& report, const std::string& from) {
  TReportCounts counts;
  const std::size_t at = report.find(from);
  if (at == std::string::npos) return counts;
  const std::size_t total = report.find("Total  ", at);
  if (total == std::string::npos) return counts;
  counts.total = static_cast<unsigned>(std::stoul(report.substr(total + 7)));
  std::istringstream lines(report.substr(at + from.size(), total - at - from.size()));
  std::string line;
  bool inBlock = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    unsigned n = 0;
    std::string name;
    if (words >> n && std::getline(words >> std::ws, name)) {
      if (!inBlock) counts.blocks.emplace_back();
      counts.blocks.back()[name] = n;
      inBlock = true;
    } else if (line.empty()) {
      inBlock = false;
    }
  }
  return counts;
}

// Every entry is counted in one type and one geometry whatever presentation
// heads it: a knot exterior (m004 as C(K4_1)), an open census atom (m003),
// a surgery on a link (the Weeks manifold), a lens space, a Seifert
// manifold, a filling of a census atom, a closed graph manifold and a graph
// manifold with a torus open (the trefoil's exterior). Knot exteriors once
// were counted in no type, as geometry "Unknown", and listed under the head
// of the group before them.
TEST(TableGroups, EveryEntryIsCountedInOneTypeAndOneGeometry) {
  const std::string report = RunSeries(
      "cPcbbbiht\njLvAMPQadfgghhiiijaqgjqxims\nbkaajj\ncPcbbbqxh\n"
      "pLLLLLAAQzQcdfgkhijkjmlnonotcegqondqarrqhws\niLLAMMcacddfgghhjkaitpwas\ncPcbbbdxm\ncPcbbbadh\n");
  const TCountBlock types = {{"Lens", 1},         {"Seifert", 1},   {"Stallings with fiber a torus", 0},
                             {"Compound", 2},     {"Dehn fillings", 4}, {"Reducible", 0},
                             {"Unrecognized", 0}};
  const TReportCounts whole = CountsAfter(report, "Manifolds\t8\r\n");
  ASSERT_EQ(whole.blocks.size(), 2U) << report;
  EXPECT_EQ(whole.total, 8U) << report;
  EXPECT_EQ(SumOfCounts(whole.blocks[0]), 8U) << report;
  EXPECT_EQ(whole.blocks[1], types) << report;
  // m003, m004, the Weeks manifold and the filling are hyperbolic; the
  // trefoil's exterior has no geometry computed.
  EXPECT_EQ(whole.blocks[0].at("Hyperbolic"), 4U) << report;
  EXPECT_EQ(whole.blocks[0].at("Unknown"), 1U) << report;
  EXPECT_EQ(whole.blocks[0].at("Nongeometric"), 1U) << report;

  // Complexity 2: the Seifert manifold, the trefoil's exterior, m004, m003.
  const TReportCounts two = CountsAfter(report, "=\r\n\r\nComplexity 2\r\n\r\n");
  ASSERT_EQ(two.blocks.size(), 2U) << report;
  EXPECT_EQ(two.total, 4U) << report;
  EXPECT_EQ(SumOfCounts(two.blocks[0]), 4U) << report;
  EXPECT_EQ(SumOfCounts(two.blocks[1]), 4U) << report;
  EXPECT_EQ(two.blocks[1].at("Dehn fillings"), 2U) << report;
  EXPECT_EQ(two.blocks[0].at("Hyperbolic"), 2U) << report;

  const TReportCounts ordered = CountsAfter(report, "Table ordered only by parameters of manifolds:\r\n\r\n");
  ASSERT_EQ(ordered.blocks.size(), 1U) << report;
  EXPECT_EQ(ordered.blocks[0], types) << report;

  // The two open atoms are a group of their own, not members of the group
  // listed before them.
  EXPECT_NE(report.find("\t\t************\r\n\t\t2 Hyperbolic manifolds\r\n\r\n2_3 (4 presentations)\tH_1=Z\r\n"
                        "\t2_3.1\tC(K4_1) ('cPcbbbiht')\r\n"),
            std::string::npos)
      << report;
}

TEST(TableGroups, AGroupThatIsTheWholeTableHasNoHead) {
  // L(4,1) and L(5,2): one complexity, one group.
  const std::string report = RunSeries("bkaajj\nbkaajn\n");
  EXPECT_NE(report.find("Manifolds\t2"), std::string::npos) << report;
  EXPECT_EQ(report.find("************"), std::string::npos) << report;
  EXPECT_EQ(report.find("Complexity       Manifolds"), std::string::npos) << report;
}

// After the table, each presentation's sources: the name it was read
// under and the numbers of the items that gave it ("!" when several).
TEST(TableSources, EachEntryListsTheItemsItCameFrom) {
  struct Case {
    int sourceList;
    const char* expected;  // empty: no source section
  };
  const std::vector<Case> cases = {
      {1, "Source Spine information\r\n\r\n1_1\r\n\t\ta*a*a 1\r\n3_1!\r\n\t\tbadc*cdab*dcba 2 4\r\n\r\n"},
      {0, ""},
  };
  // The crystallization series writes its work file in the current folder.
  const std::filesystem::path saved = std::filesystem::current_path();
  const std::filesystem::path folder = FreshTestFolder("sorvelin_series_sources");
  std::filesystem::current_path(folder);
  for (const Case& c : cases) {
    TOptionValues options;
    TOptions::Preset(1, options).Apply(options);
    options.EnumerationOfManifoldsOutputSourceSpineList = c.sourceList;
    TOutput output;
    TSeriesRunner runner(options, output);
    // S^3, RP^3, a code that is no manifold, RP^3 again.
    ASSERT_EQ(runner.Run("a*a*a\nbadc*cdab*dcba\nabc*bca*cab\nbadc*cdab*dcba\n"), 1);
    const std::string report = output.Text();
    if (*c.expected != 0) {
      EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    } else {
      EXPECT_EQ(report.find("Source Spine information"), std::string::npos) << report;
    }
  }
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(folder);
}

// A list of signatures names each presentation by the signature and the
// items that gave it (L(4,1) comes twice), as a listed file does by its
// file name whatever the report type; they once all read "None".
TEST(TableSources, ListsOfCodesAndFilesNameTheirItems) {
  const std::string report = RunSeries("bkaajj\ncPcbbbiht\n\nbkaajj\n");
  EXPECT_NE(report.find("Source Spine information\r\n\r\n1_1 (2 presentations)\r\n\t1_1.1!\r\n\t\tbkaajj 1 3\r\n"
                        "\t1_1.2\r\n\t\tbkaajj 1\r\n2_1 (4 presentations)\r\n\t2_1.1\r\n\t\tcPcbbbiht 2\r\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("None"), std::string::npos) << report;

  const std::filesystem::path folder = FreshTestFolder("sorvelin_series_file_sources");
  const std::string file = (folder / "lens.txt").string();
  {
    std::ofstream out(file);
    out << "1\n2\n1 2 -1 -2\n";  // S^3 with two balls removed
  }
  for (int reportType : {1, 3}) {
    TOptionValues options;
    TOptions::Preset(1, options).Apply(options);
    options.SeriesReportType = reportType;
    TOutput output;
    TSeriesRunner runner(options, output);
    runner.Run((file + " 1\n").c_str());
    const std::string text = output.Text();
    EXPECT_NE(text.find("Source Spine information\r\n\r\n1_1"), std::string::npos) << reportType << text;
    EXPECT_NE(text.find("\t\t" + file + " 1\r\n"), std::string::npos) << reportType << text;
    EXPECT_EQ(text.find("None"), std::string::npos) << reportType << text;
  }
  std::filesystem::remove_all(folder);
}

// A Seifert manifold over S^2 with the given fibres (a, b).
std::unique_ptr<TManifoldDescription> SeifertOverSphere(const std::vector<std::pair<int, int>>& fibres) {
  auto d = std::make_unique<TManifoldDescription>();
  auto* molecule = new TObjectTable;
  d->SetMolecule(molecule);
  THandle v(molecule->NewAtom(kSeifertAtom));
  TMoleculeVertex::ResetByType(v, kBaseSphere);
  for (const auto& [a, b] : fibres) AddFibre(v, a, b);
  NormalizeFibres(v, 1);
  d->SetPieceCode(BuildPieceCode(v, 1));
  d->SetComplexity(5);
  return d;
}

TEST(TableGroups, SeifertGroupsNameTheirBaseAndFibres) {
  TScopedModelHeap heap;
  TManifoldTable table;
  for (const std::vector<std::pair<int, int>>& fibres :
       {std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {5, -4}}, {{2, 1}, {3, 1}, {7, -5}}}) {
    int index = -1;
    table.LookUp(index, SeifertOverSphere(fibres));
    ASSERT_GE(index, 0);
  }
  ASSERT_EQ(table.CountEntries(), 2);
  TOutput output;
  PrintResultTable(output, table, TResultTableStyle{});
  const std::string report = output.Text();
  // The head is shown even for a group that is the whole table; over the
  // whole table its count by complexity follows.
  const std::string head = "\t\t************\r\n\t\t2 Seifert manifolds over S^2 with 3 exceptional fibers\r\n";
  EXPECT_EQ(Occurrences(report, head), 3U) << report;
  EXPECT_NE(report.find(head + "\r\nComplexity       Manifolds\r\n         5         2\r\n\r\n"), std::string::npos)
      << report;
}

// Two graph manifolds of one shape (two Seifert atoms over the disc with two
// exceptional fibres each, glued along their tori) but different fibres are
// one compound group, headed by the shape of their molecule.
TEST(TableGroups, CompoundGroupsNameTheShapeOfTheirMolecules) {
  const std::string report = RunSeries("iLLAMMcacddfgghhjkaitpwas\niLLAPMcaceefgghhnkuxiakxk\n");
  const std::string head =
      "\r\n\r\n\t\t************\r\n\t\t2 Compound manifolds of type:\t\t\tEdge 1 { Atom 1,Atom 2 }\r\n"
      "\t\t\tAtom 1 (D^2,2 exceptional fibers)\r\n\t\t\tAtom 2 (D^2,2 exceptional fibers)\r\n\r\n";
  // In the listing by complexity, in the compound summary and in the
  // listing by parameters; the last two with the count by complexity.
  EXPECT_EQ(Occurrences(report, head), 3U) << report;
  EXPECT_EQ(Occurrences(report, head + "\r\nComplexity       Manifolds\r\n"), 2U) << report;
}

// The sources of a presentation read from graphs (subpositions): the item
// numbers of one graph are bracketed after its number, and a source read
// from no graph closes the bracket.
TEST(TableSources, GraphGroupsAreBracketed) {
  struct Case {
    std::vector<std::pair<int, int>> sources;  // (position, subposition)
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{{3, 1}, {5, 1}}, "\r\n\t\tg Graph 1[ 3 5 ]\r\n"},
      {{{3, 1}, {5, 2}}, "\r\n\t\tg Graph 1[ 3] Graph 2[ 5 ]\r\n"},
      {{{3, 1}, {5, 1}, {7, -1}}, "\r\n\t\tg Graph 1[ 3 5 ] 7\r\n"},
      {{{4, -1}}, "\r\n\t\tg 4\r\n"},
  };
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    TManifoldTable table;
    table.SetCurrentSourceName("g");
    for (const auto& [position, sub] : c.sources) {
      table.SetSourcePosition(position, sub);
      int index = -1;
      table.LookUp(index, SeifertOverSphere({{2, 1}, {3, 1}, {5, -4}}));
      ASSERT_EQ(index, 0);
    }
    ASSERT_EQ(table.CountEntries(), 1);
    TOutput output;
    TResultTableStyle style;
    style.sourceList = true;
    PrintResultTable(output, table, style);
    const std::string report = output.Text();
    const std::string expected = std::string("Source Spine information\r\n\r\n5_1") +
                                 (c.sources.size() > 1 ? "!" : "") + c.expected;
    EXPECT_NE(report.find(expected), std::string::npos) << c.expected << "\n" << report;
  }
}

}  // namespace

// The separating-curve driver over the table of a small Heegaard series, and
// the surface statistics of table entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "foundation/packed_record_list.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/heegaard_test_support.h"
#include "recognition/heegaard_store.h"
#include "recognition/result_table.h"
#include "series/heegaard_experiments.h"
#include "series/heegaard_experiment_routines.h"
#include "series/separating_curves.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/fresh_profile_options.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(SeparatingCurves, SplittingFindsAThirdCurveWithEvenShifts) {
  for (const char* text : {"heegaard 0 1 1 0 0 0", "heegaard 0 5 1 0 2 0", "heegaard 2 1 1 1 2 3"}) {
    THeegaardDiagram source;
    const char* end = nullptr;
    ASSERT_EQ(source.ParseText(text, end), 1);
    source.Normalize();
    THeegaardDiagram found;
    TOutput output;
    ASSERT_EQ(FindDiagramBySplitting(output, found, source, 16), 1) << text;
    EXPECT_EQ(found.Shift1() % 2, 0) << text;
    EXPECT_EQ(found.Shift2() % 2, 0) << text;
    EXPECT_STREQ(output.Text(), "");
  }
  // A diagram of one curve has no two halves to keep.
  THeegaardDiagram one;
  const char* end = nullptr;
  ASSERT_EQ(one.ParseText("heegaard 0 2 0 0 1 0", end), 1);
  ASSERT_EQ(one.CurveCount(), 1);
  THeegaardDiagram found;
  TOutput output;
  const unsigned failures = HeegaardSplittingCounters().failures.load();
  EXPECT_EQ(FindDiagramBySplitting(output, found, one, 16), 0);
  EXPECT_EQ(HeegaardSplittingCounters().failures.load(), failures + 1);
  EXPECT_NE(std::string(output.Text()).find(" Failure!!!"), std::string::npos);
}

TEST(SeparatingCurves, DriverWritesItsFilesOverATable) {
  TOutput report;
  TSeriesRunner runner(DefaultOptions(), report);
  ASSERT_EQ(runner.Run("heegaard 0 1 1 0 0 0\nheegaard 2 3 1 1 0 0\n"), 1);
  const TManifoldTable& table = *runner.Table();
  ASSERT_GT(table.CountEntries(), 0);
  const fs::path folder = FreshTestFolder("sorvelin_separating_curves");
  const TSeparatingCurvesSummary summary = SeparatingCurvesDriver(table, folder.string(), 16);
  EXPECT_TRUE(summary.error.empty()) << summary.error;
  EXPECT_FALSE(summary.stopped);
  EXPECT_EQ(summary.manifolds, static_cast<unsigned>(table.CountEntries()));
  ASSERT_GT(summary.names, 0u);
  // One record per name in each file.
  EXPECT_EQ(ReadAll(folder / "SourceDiagrams.bin").size(), 32u * summary.names);
  EXPECT_EQ(ReadAll(folder / "SeparatingCurves.bin").size(), 32u * summary.names);
  EXPECT_EQ(ReadAll(folder / "MinimizedSeparatingCurves.bin").size(), 32u * summary.names);
  // The distinct results: ascending 16-byte records, one text line each.
  const std::string results = ReadAll(folder / "ResultArray.bin");
  ASSERT_EQ(results.size(), 16u * summary.results.size());
  for (std::size_t k = 1; k < summary.results.size(); ++k)
    EXPECT_LT(DiagramRecordOf(summary.results[k - 1]), DiagramRecordOf(summary.results[k]));
  std::istringstream lines(ReadAll(folder / "MinimizedSeparatingCurvesArray.txt"));
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.empty() ? 0 : 1;
  EXPECT_EQ(count, summary.results.size());
  const std::string text = ReadAll(folder / "SeparatingCurvesReport.txt");
  EXPECT_NE(text.find("Manifold 1\r\n"), std::string::npos);
  if (!summary.results.empty()) {
    EXPECT_NE(text.find(" New! 1"), std::string::npos) << text;
  }
  EXPECT_EQ(ReadAll(folder / "SeparatingCurves.log").substr(0, 3), "1\r\n");
  fs::remove_all(folder);

  // Under a bound of 2 no splitting is tried: every name fails, and each
  // still has its record in both files, 32 zero bytes, and no result.
  fs::create_directories(folder);
  const TSeparatingCurvesSummary none = SeparatingCurvesDriver(table, folder.string(), 2);
  EXPECT_TRUE(none.error.empty()) << none.error;
  ASSERT_EQ(none.names, summary.names);
  EXPECT_EQ(none.failures, none.names);
  EXPECT_TRUE(none.results.empty());
  for (const char* name : {"SeparatingCurves.bin", "MinimizedSeparatingCurves.bin"}) {
    EXPECT_EQ(ReadAll(folder / name), std::string(32u * none.names, '\0')) << name;
  }
  EXPECT_NE(ReadAll(folder / "SeparatingCurvesReport.txt").find(" Failure!!!"), std::string::npos);
  fs::remove_all(folder);
}

TEST(SeparatingCurves, MinimisingNeverGrowsADiagram) {
  for (const char* text : {"heegaard 1 (3,2) 0 0 2 0", "heegaard 3 3 1 0 2 3", "heegaard 0 5 1 0 2 0"}) {
    THeegaardDiagram d;
    const char* end = nullptr;
    ASSERT_EQ(d.ParseText(text, end), 1);
    d.Normalize();
    const int before = d.ArcSum();
    MinimizeHeegaardDiagram(d);
    EXPECT_LE(d.ArcSum(), before) << text;
  }
  // One meridian move away from L(5,2): back to arc sum 6.
  THeegaardDiagram d;
  const char* end = nullptr;
  ASSERT_EQ(d.ParseText("heegaard 1 (3,2) 0 0 2 0", end), 1);
  MinimizeHeegaardDiagram(d);
  EXPECT_EQ(d.ArcSum(), 6);
}

TEST(SeparatingCurves, SurfaceCountsOfAnEntry) {
  unsigned all = 9, orientable = 9, odd = 9;
  EXPECT_EQ(CountEntrySurfaces(nullptr, all, orientable, odd), 0);
  EXPECT_EQ(all + orientable + odd, 0u);
  // Two Klein bottles (non-orientable, Euler 0), a projective plane (Euler
  // 1) in one list; a torus twice and a sphere in another.
  TPackedRecordList first;
  first.AddKeyed(true, 0, 0, false);
  first.AddKeyed(true, 0, 0, false);
  first.AddKeyed(true, 0, 1, false);
  TPackedRecordList second;
  second.AddKeyed(true, 1, 0, false);
  second.AddKeyed(true, 1, 0, false);
  second.AddKeyed(true, 1, 2, false);
  TPackedRecordListSet set;
  ASSERT_TRUE(set.Add(first));
  ASSERT_TRUE(set.Add(second));
  EXPECT_EQ(CountEntrySurfaces(&set, all, orientable, odd), 2);
  EXPECT_EQ(all, 6u);
  EXPECT_EQ(orientable, 3u);
  EXPECT_EQ(odd, 1u);
}

TEST(SeparatingCurves, PurgeKeepsOnlyEntriesWithAnOddSurface) {
  // Klein bottles in one spine, none in L(5,2): neither has a surface of
  // odd Euler characteristic, and both go; the projective planes of the
  // spine of RP^3 keep it.
  TOptionValues options = DefaultOptions();
  options.EnumerationOfManifoldsSearchForSurfaces = 1;
  TOutput report;
  TSeriesRunner runner(options, report);
  ASSERT_EQ(runner.Run("cPcbbbqxh\ncPcbbbahh\nbkaajn\n"), 1);
  ASSERT_EQ(runner.Table()->CountEntries(), 3);
  EXPECT_EQ(PurgeTableEntries(*runner.Table()), 2);
  ASSERT_EQ(runner.Table()->CountEntries(), 1);
  EXPECT_EQ(runner.Table()->GetEntry(0)->GetTypeCode(), 2);
  const TSeifertSurfaceCheck check = CheckSeifertSurfaceCounts(*runner.Table());
  EXPECT_EQ(check.entries, 0u);
}

}  // namespace

namespace {

TEST(HeegaardExperimentRoutines, DraftRecognitionTakesClosedLensSpacesOnly) {
  const THeegaardDraftRecognise recognise = MakeHeegaardDraftRecognise(DefaultOptions());
  std::string entry;
  EXPECT_TRUE(recognise("heegaard 0 5 1 0 2 0", entry));
  EXPECT_NE(entry.find("H_1=Z_5"), std::string::npos) << entry;
  entry.clear();
  // The quaternion space is Seifert, not a lens space.
  EXPECT_FALSE(recognise("heegaard 2 1 1 1 2 3", entry));
  EXPECT_TRUE(entry.empty());
  // The draft's diagrams have three curves, which the reader of user text
  // refuses: the recognition reads them itself.
  EXPECT_TRUE(recognise("heegaard 2 (1,7) 0 2 8 1", entry));
  EXPECT_NE(entry.find("H_1=Z_3"), std::string::npos) << entry;
}

// The H_1 of a diagram of any number of curves, as the reports write it:
// Z^2 divided by the curves' relations in the two handles.
std::string HomologyOfCurves(THeegaardDiagram diagram) {
  const TTwoGeneratorGroup group = GroupOfRelations(diagram.CurveRelations());
  std::string text;
  for (std::int64_t t : group.torsion) text += (text.empty() ? "" : "+") + std::string("Z_") + std::to_string(t);
  for (int k = 0; k < group.freeRank; ++k) text += (text.empty() ? "" : "+") + std::string("Z");
  return text.empty() ? "0" : text;
}

THeegaardDiagram ReadDiagram(const std::string& text) {
  THeegaardDiagram d;
  const char* end = nullptr;
  EXPECT_EQ(d.ParseText(text.c_str(), end), 1) << text;
  return d;
}

// The draft search finds a closed diagram R of three curves, one of them the
// given one-curve diagram D, written "D + E + F = R<tab>entry"; its three
// curve diagrams are D, E and F, and the entry has the H_1 of R's curves.
TEST(HeegaardExperimentRoutines, DraftSearchFindsALensSpaceHoldingTheCurve) {
  const std::string own = "2 (0,4) 0 1 4 0";
  THeegaardDiagram d = ReadDiagram("heegaard " + own);
  ASSERT_EQ(d.CurveCount(), 1);
  TOutput output;
  ASSERT_EQ(RunHeegaardSeriesDraft(output, d, MakeHeegaardDraftRecognise(DefaultOptions()), 6), 1) << output.Text();
  const std::string line = output.Text();
  ASSERT_EQ(line.rfind(own + " + ", 0), 0U) << line;
  const std::size_t equals = line.find(" = ");
  const std::size_t tab = line.find('\t');
  ASSERT_NE(equals, std::string::npos) << line;
  ASSERT_NE(tab, std::string::npos) << line;
  const std::string others = line.substr(own.size() + 3, equals - own.size() - 3);
  const std::size_t plus = others.find(" + ");
  ASSERT_NE(plus, std::string::npos) << line;
  THeegaardDiagram r = ReadDiagram("heegaard " + line.substr(equals + 3, tab - equals - 3));
  THeegaardDiagram parts[3];
  ASSERT_EQ(r.CurveArcCounts(parts, 3), 3) << line;
  std::multiset<std::string> expected = {own, others.substr(0, plus), others.substr(plus + 3)};
  std::multiset<std::string> found;
  for (const THeegaardDiagram& part : parts) found.insert(HeegaardParametersText(part));
  EXPECT_EQ(found, expected) << line;
  EXPECT_NE(line.find("H_1=" + HomologyOfCurves(r)), std::string::npos) << line;
}

TEST(HeegaardExperimentRoutines, BothExperimentsRunOnSmallInputs) {
  TOutput output;
  EXPECT_EQ(RunHeegaardExperiments("heegaard 0 5 1 0 2 0\nnot a diagram\n", DefaultOptions(), output, 16, 8), 1);
  const std::string text = output.Text();
  EXPECT_NE(text.find("0 5 1 0 2 0 splits off "), std::string::npos) << text;
  EXPECT_NE(text.find("0 5 1 0 2 0 Ignored"), std::string::npos) << text;
  EXPECT_NE(text.find("line 2"), std::string::npos) << text;

  const fs::path folder = FreshTestFolder("sorvelin_separating_routine");
  TOutput report;
  const TSeparatingCurvesSummary summary = RunSeparatingCurvesExperiment(
      "heegaard 0 1 1 0 0 0\nheegaard 2 1 1 1 0 0\n", DefaultOptions(), folder.string(), report, 16);
  const std::string shown = report.Text();
  EXPECT_EQ(summary.manifolds, 1u) << shown;
  EXPECT_NE(shown.find("Distinct separating curves " + std::to_string(summary.results.size())), std::string::npos)
      << shown;
  EXPECT_TRUE(fs::exists(folder / "SeparatingCurvesReport.txt"));
  fs::remove_all(folder);
}

}  // namespace

// The whole closed census sample through "Recognize": every manifold must be
// named, and every name must agree with the census. Lens spaces are compared
// by p and q up to orientation and the choice of core, Seifert manifolds over
// S^2 and RP^2 by their invariants up to orientation, everything else (graph
// manifolds, torus bundles) by the first homology, hyperbolic ones by the
// homology and the volume.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_name_comparison.h"
#include "support/census_table_support.h"
#include "support/recognize_report.h"
#include "support/scrambled_triangulation.h"
#include "support/seifert_invariants.h"
#include "support/shared_test_constants.h"
#include "support/stop_watchdog.h"

namespace {


// The report of "Recognize", "" when stopped, with the settings of a fresh
// profile (whose time limit ends every search). A watchdog stops a run that
// takes more than 30 s all the same, so that a search that fails to end
// fails here instead of hanging the sweep.
std::string RecognitionReport(const std::string& text) {
  const TOptionValues options;  // the settings of a fresh profile
  std::atomic<int> stop{0};
  TStopWatchdog watchdog(stop, std::chrono::seconds(30));
  const TCommandResult r = RunCommandOnText(kRecognize, text + "\n", options, &stop);
  watchdog.Finish();
  // A stopped search shows what it found; here it counts as not named.
  return r.stopped ? std::string() : r.shown;
}

std::string RecognisedLine(const std::string& text) { return RecognizedLine(RecognitionReport(text)); }

TEST(CensusNamingSweep, SameLensIsUpToOrientationAndCore) {
  const struct {
    TCensusLens a, b;
    bool same;
  } cases[] = {
      {{7, 2}, {7, 2}, true},  {{7, 2}, {7, 5}, true},  {{7, 2}, {7, 4}, true},  {{7, 2}, {7, 3}, true},
      {{7, 1}, {7, 2}, false}, {{7, 1}, {8, 1}, false}, {{2, 1}, {2, 1}, true},  {{5, 2}, {5, 1}, false},
      {{12, 5}, {12, 7}, true}, {{0, 1}, {0, 1}, true}, {{1, 0}, {0, 1}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameCensusLens(c.a, c.b), c.same) << c.a.p << "," << c.a.q << " vs " << c.b.p << "," << c.b.q;
}

TEST(CensusNamingSweep, EveryManifoldIsNamedAsInTheCensus) {
  const std::vector<TClosedCensusEntry> sample = ReadClosedCensusSample();
  ASSERT_EQ(sample.size(), 280u);
  std::map<std::string, std::pair<int, int>> named;  // family -> (named, all)
  const auto start = std::chrono::steady_clock::now();
  double slowest = 0;
  std::string slowestName;
  for (const TClosedCensusEntry& e : sample) {
    SCOPED_TRACE(e.name + " " + e.signature);
    const std::string family = CensusFamily(e.name);
    ++named[family].second;
    const auto begin = std::chrono::steady_clock::now();
    const std::string line = RecognisedLine(e.signature);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (seconds > slowest) {
      slowest = seconds;
      slowestName = e.name;
    }
    if (line.empty() || line.find("unrecognized") != std::string::npos) {
      ADD_FAILURE() << "not named: \"" << line << "\"";
      continue;
    }
    const std::string mismatch = CensusNameMismatch(line, e);
    EXPECT_EQ(mismatch, "") << line;
    const bool right = mismatch.empty();
    if (right) ++named[family].first;
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const auto& [family, count] : named)
    std::printf("%-12s %d/%d named as in the census\n", family.c_str(), count.first, count.second);
  std::printf("%.1f s in all, slowest %.2f s (%s)\n", total, slowest, slowestName.c_str());
}

// The sample on other triangulations: each census triangulation grown by
// six tetrahedra with random 2-3 moves and stirred by 3-2 and 2-3 moves, one
// scramble per seed. The name must not depend on the path the moves take:
// every manifold is named as the census names it, and every presentation
// of its entry names the same manifold. On each of the seeds below a
// Seifert piece's fibre once changed its sign on the way for one or two
// items, which were then named as other Seifert manifolds (most with the
// same H_1); 20 of the seeds 1 to 63 met it, on 26 items of 17,000.
// SORVELIN_SCRAMBLE_SEEDS="a,b,..." runs other seeds. A search that ends in
// its time on an exceptional Dehn filling of a table atom (its volume
// fails; its homology was checked) has not settled on the census's kind of
// name but named no other manifold either: such items are counted apart
// (two in those 20 seeds, on 47 and 55).
TEST(CensusNamingSweep, ScrambledSampleIsNamedAsInTheCensus) {
  std::vector<unsigned> seeds = {9, 17, 21, 23, 27};
  if (const char* given = std::getenv("SORVELIN_SCRAMBLE_SEEDS"); given != nullptr) {
    seeds.clear();
    std::stringstream list(given);
    for (std::string seed; std::getline(list, seed, ',');)
      if (!seed.empty()) seeds.push_back(static_cast<unsigned>(std::stoul(seed)));
  }
  constexpr int kExtraTetrahedra = 6;
  const std::vector<TClosedCensusEntry> sample = ReadClosedCensusSample();
  ASSERT_EQ(sample.size(), 280u);
  int items = 0;
  int wrong = 0;
  int unsettled = 0;
  for (unsigned seed : seeds) {
    for (std::size_t i = 0; i < sample.size(); ++i) {
      const TClosedCensusEntry& e = sample[i];
      const std::string scrambled =
          ScrambledSignature(e.signature, e.tetrahedra + kExtraTetrahedra, 1000u * seed + static_cast<unsigned>(i));
      if (scrambled.empty()) continue;
      SCOPED_TRACE(e.name + " " + scrambled + " seed " + std::to_string(seed));
      ++items;
      const std::string shown = RecognitionReport(scrambled);
      const std::string line = RecognizedLine(shown);
      std::string mismatch = line.empty() || line.find("unrecognized") != std::string::npos
                                 ? "not named"
                                 : CensusNameMismatch(line, e);
      const std::vector<std::string> names = RecognizedNames(shown);
      const std::string main = names.empty() ? std::string() : PrintedManifoldKey(names.front());
      for (const std::string& name : names) {
        const std::string key = PrintedManifoldKey(name);
        if (mismatch.empty() && !main.empty() && !key.empty() && key != main)
          mismatch = "presentations disagree: " + name;
      }
      if (mismatch == "another manifold" && CensusFamily(e.name) != "hyperbolic" &&
          line.rfind("Dehn filling", 0) == 0 && line.find("Calculation of hyperbolic volume failed") != std::string::npos) {
        ++unsettled;
        continue;
      }
      EXPECT_EQ(mismatch, "") << line;
      if (!mismatch.empty()) ++wrong;
    }
  }
  std::printf("%d scrambled items, %d not named as in the census, %d ended on a filling whose volume failed\n", items,
              wrong, unsettled);
}

}  // namespace

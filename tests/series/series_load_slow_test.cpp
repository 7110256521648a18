// A census run must give the same table wherever it runs: the limits of the
// recognition count the work of the searching thread, so a core shared with
// busy work changes how long the run takes, not what it finds. The closed hyperbolic manifolds of the census sample, under
// other triangulations, run as one series with the settings of a fresh
// profile, first on a core of their own, then on the same core shared with
// three threads that only spin.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/output.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/scrambled_triangulation.h"

namespace {

// The closed hyperbolic lines of the sample ("tets name isosig homology",
// names "Hyp_..."), each grown by two tetrahedra with random moves.
std::string ScrambledHyperbolicSeries() {
  std::ifstream in(std::string(SORVELIN_TEST_DATA_DIR) + "/census/closed-census-sample.tsv");
  std::string line;
  std::string text;
  unsigned seed = 3;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tets, name, signature;
    if (!std::getline(fields, tets, '\t') || !std::getline(fields, name, '\t') ||
        !std::getline(fields, signature, '\t') || name.rfind("Hyp_", 0) != 0)
      continue;
    const std::string other = ScrambledSignature(signature, std::stoi(tets) + 2, seed++);
    if (!other.empty()) text += other + "\n";
  }
  return text;
}

// The report without its lines of times, which may differ.
std::string TableOf(const std::string& report) {
  std::istringstream lines(report);
  std::string line;
  std::string kept;
  while (std::getline(lines, line)) {
    if (line.find("Time") != std::string::npos || line.find("time") != std::string::npos) continue;
    kept += line + "\n";
  }
  return kept;
}

std::string RunSeries(const std::string& text, const TOptionValues& options = TOptionValues{}) {
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run(text), 1);
  return output.Text();
}

void PinToCpu(pthread_t thread, int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  pthread_setaffinity_np(thread, sizeof(set), &set);
}

// The runs of a series on a core of its own and on the same core shared
// with three threads that only spin.
struct TIdleAndLoaded {
  std::string idle;
  std::string loaded;
};

TIdleAndLoaded RunIdleAndLoaded(const std::string& text, const TOptionValues& options) {
  TIdleAndLoaded runs;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  CPU_ZERO(&allowed);
  if (pthread_getaffinity_np(pthread_self(), sizeof(allowed), &allowed) != 0) return runs;
  int cpu = 0;
  while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed)) ++cpu;
  if (cpu == CPU_SETSIZE) return runs;
  PinToCpu(pthread_self(), cpu);

  runs.idle = RunSeries(text, options);

  std::atomic<bool> spin{true};
  std::vector<std::thread> busy;
  for (int i = 0; i < 3; ++i) {
    busy.emplace_back([&spin] {
      volatile unsigned long long sink = 0;
      while (spin.load(std::memory_order_relaxed)) sink = sink + 1;
    });
    PinToCpu(busy.back().native_handle(), cpu);
  }
  runs.loaded = RunSeries(text, options);
  spin.store(false);
  for (std::thread& t : busy) t.join();
  pthread_setaffinity_np(pthread_self(), sizeof(allowed), &allowed);
  return runs;
}

TEST(SeriesUnderLoad, ClosedHyperbolicSeriesGivesTheSameTableOnABusyCore) {
  const std::string text = ScrambledHyperbolicSeries();
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
  const TIdleAndLoaded runs = RunIdleAndLoaded(text, TOptionValues{});
  EXPECT_NE(runs.idle.find("Manifolds\t4"), std::string::npos) << runs.idle;
  EXPECT_EQ(TableOf(runs.idle), TableOf(runs.loaded)) << runs.idle << "\n----\n" << runs.loaded;
}

}  // namespace

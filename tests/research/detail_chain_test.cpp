// The detail chain: the Smith normal form of its circulant is the homology
// of the cyclic branched covers of the figure-eight knot, and the chain itself
// closes up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/checked_int64.h"
#include "model/detail.h"
#include "model/homology.h"
#include "model/spine.h"
#include "research/detail_chain.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "support/model_heap.h"

namespace {

TEST(DetailChain, CirculantFormsAreTheFibonacciGroups) {
  TScopedModelHeap heap;
  // H_1 of the a-fold cyclic branched cover of the figure-eight knot, the
  // abelianised Fibonacci group F(2, 2a).
  const char* const expected[] = {"H_1=0",         "H_1=Z_5",        "H_1=Z_4+Z_4",
                                  "H_1=Z_3+Z_15",  "H_1=Z_11+Z_11",  "H_1=Z_8+Z_40",
                                  "H_1=Z_29+Z_29", "H_1=Z_21+Z_105"};
  for (int a = 1; a <= 8; ++a) {
    EXPECT_EQ(HomologyText(DetailChainCirculantForm(a)), expected[a - 1]) << "a = " << a;
  }
}

TEST(DetailChain, LargeFactorsOverflowInsteadOfWrapping) {
  TScopedModelHeap heap;
  // The largest factor grows like phi^a: that of a = 43 (969323029) still
  // fits 32 bits, that of a = 44 (5 F_44 = 3507043665) does not.
  EXPECT_EQ(HomologyText(DetailChainCirculantForm(43)), "H_1=Z_969323029+Z_969323029");
  EXPECT_THROW(DetailChainCirculantForm(44), Out_of_Range);
}

TEST(DetailChain, ChainIsCompletelyGluedAndWrapsOnItself) {
  TScopedModelHeap heap;
  for (int a = 1; a <= 4; ++a) {
    TDetailsDescription description;
    BuildDetailChain(description, a);
    ASSERT_EQ(description.DetailCount(), 4 * a);
    int unglued = -1;
    EXPECT_EQ(description.CheckComplete(2, &unglued), 1) << "a = " << a;
    EXPECT_EQ(unglued, 0) << "a = " << a;
    if (a == 1) {
      // The only block glues D(0) face 2 to its own face 3.
      const TObjectHeader* d0 = description.DetailAt(0).Object();
      EXPECT_EQ(TDetail::Partner(d0, 2).Object(), d0);
      EXPECT_EQ(TDetail::PartnerFace(d0, 2), 3);
    }
  }
}

TEST(DetailChain, SpineOfTheChainHasTheCirculantHomology) {
  // The chain is a triangulation of the cyclic branched cover itself: the
  // homology of its spine is the circulant's form.
  for (int a = 1; a <= 6; ++a) {
    TScopedModelHeap heap;
    TDetailsDescription description;
    BuildDetailChain(description, a);
    TSpine spine;
    ASSERT_EQ(description.BuildSpine(spine, 1), 1) << "a = " << a;
    THomologyList list;
    ASSERT_EQ(list.Compute(spine, 1), 1) << "a = " << a;
    EXPECT_EQ(HomologyText(list), HomologyText(DetailChainCirculantForm(a))) << "a = " << a;
  }
}

TEST(DetailChain, ChainsAndRepeatedReportsKeepTellableNames) {
  // Three chains into one folder: the chain of A blocks is always
  // detail-chain-A.txt, and the later reports are numbered after a dot, so
  // that no report takes the name of a chain.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_chain_names_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::string> reports;
  for (int a = 1; a <= 3; ++a) {
    TExperimentRun run(folder, {std::to_string(a)}, "");
    ASSERT_EQ(RunExperiment(*FindExperiment("detail-chain"), run).status, TExperimentStatus::kDone);
    reports.push_back(run.ReportText());
  }
  auto read = [&folder](const char* name) {
    std::ifstream file(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read("detail-chain.txt"), reports[0]);
  EXPECT_EQ(read("detail-chain.2.txt"), reports[1]);
  EXPECT_EQ(read("detail-chain.3.txt"), reports[2]);
  for (int a = 1; a <= 3; ++a) {
    TScopedModelHeap heap;
    TDetailsDescription chain;
    BuildDetailChain(chain, a);
    const std::string name = "detail-chain-" + std::to_string(a) + ".txt";
    // A data file of a driver has CR LF line ends, as the system's tables do.
    EXPECT_EQ(read(name.c_str()), WithCrLfLineEnds(DetailsDescriptionText(chain))) << name;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

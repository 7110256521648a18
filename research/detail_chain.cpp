// The detail chain experiment.
//
// A chain of a blocks of four details D(4u)..D(4u+3) is glued face to face in
// a fixed periodic pattern, the last block wrapping round to the first, so
// that the chain closes up. Beside it stands the 2a x 2a circulant matrix of
// the relations x_i + x_{i+1} = x_{i+2} (indices mod 2a): the abelianised
// Fibonacci group F(2, 2a), which is the first homology of the a-fold cyclic
// branched cover of the figure-eight knot. Its Smith normal form is a direct
// test of the integer diagonalisation: the trivial group for a = 1, then
// Z_5, Z_4^2, Z_3+Z_15, Z_11^2, Z_8+Z_40, Z_29^2, Z_21+Z_105 for a = 2..8.
//
// Cost: linear in a for the chain; the diagonalisation is cubic in a for a
// dense matrix, but the circulant has three entries a row and measured about
// as a log a for a up to 40 (bench/research_drivers_bench.cpp). The group has order L_2a - 2 (L the Lucas numbers), so its
// largest invariant factor grows like phi^a and outgrows the 32 bits of a
// homology list from a = 44 (reported as an overflow, never wrapped).
#include "research/detail_chain.h"

#include <string>

#include "foundation/int_matrix.h"
#include "foundation/stop_poll.h"
#include "model/detail.h"
#include "model/homology.h"
#include "research/experiment.h"
#include "research/experiment_support.h"

namespace {

struct TChainGluing {
  int first;        // detail offset within block u
  int firstFace;
  int second;       // detail offset, counted from block u (4 = next block)
  int secondFace;
  int x, y, z;      // images of the corners 0, 1, 2 of the first face
};

// The five passes; each runs over all blocks before the next starts.
constexpr TChainGluing kPasses[][2] = {
    {{0, 2, 4, 3, 1, 0, 2}, {0, 1, 1, 2, 0, 2, 1}},
    {{3, 3, 7, 2, 1, 0, 2}, {3, 1, 2, 1, 1, 0, 2}},
    {{1, 3, 2, 2, 1, 0, 2}, {1, 1, 6, 3, 2, 1, 0}},
    {{0, 0, 6, 0, 0, 2, 1}, {-1, 0, 0, 0, 0, 0, 0}},
    {{1, 0, 3, 0, 1, 0, 2}, {-1, 0, 0, 0, 0, 0, 0}},
};

}  // namespace

void BuildDetailChain(TDetailsDescription& description, int blocks) {
  const int count = 4 * blocks;
  TStopPoll poll(1024);
  std::vector<TObjectHeader*> details;
  details.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    poll.Step();
    details.push_back(description.NewDetail());
  }
  for (const auto& pass : kPasses) {
    for (const TChainGluing& gluing : pass) {
      if (gluing.first < 0) continue;
      for (int u = 0; u < blocks; ++u) {
        poll.Step();
        const int first = 4 * u + gluing.first;
        // Offsets 4..7 point into the next block; past the last block they
        // wrap to the first (so with a = 1 a detail may meet itself).
        const int second = (4 * u + gluing.second) % count;
        GlueDetailsSymmetric(details[static_cast<std::size_t>(first)], gluing.firstFace,
                             details[static_cast<std::size_t>(second)], gluing.secondFace,
                             gluing.x, gluing.y, gluing.z, 1);
      }
    }
  }
}

std::vector<std::int32_t> DetailChainCirculantForm(int blocks) {
  const std::uint32_t n = 2 * static_cast<std::uint32_t>(blocks);
  TIntMatrix matrix(n, n);
  TStopPoll poll(256);
  for (std::uint32_t i = 0; i < n; ++i) {
    poll.Step();
    // Added, not set: with n = 2 the columns i + 2 and i coincide.
    matrix.Row(i)[i] += 1;
    matrix.Row(i)[(i + 1) % n] += 1;
    matrix.Row(i)[(i + 2) % n] -= 1;
  }
  THomologyList list;
  list.DiagonaliseMatrix(matrix);
  std::vector<std::int32_t> form = list.Elements();
  if (form.empty()) form.push_back(1);
  return form;
}

namespace {

// From a = 44 on an invariant factor exceeds the 32 bits of a homology list;
// the run is refused at once rather than after the elimination.
constexpr int kMaxBlocks = 43;

TExperimentResult RunDetailChain(TExperimentRun& run) {
  if (run.Arguments().size() != 1) return ExperimentUsageError("detail-chain takes one argument: the number of blocks A");
  std::optional<int> blocks = ParseExperimentCount(run.Arguments()[0], 1, kMaxBlocks);
  if (!blocks) {
    return ExperimentUsageError("the number of blocks '" + run.Arguments()[0] +
                                "' is not a whole number from 1 to " + std::to_string(kMaxBlocks) +
                                " (from 44 on the invariant factors exceed 32 bits)");
  }
  const int a = *blocks;
  run.Progress("Detail chain of " + std::to_string(a) + " blocks");

  TDetailsDescription description;
  BuildDetailChain(description, a);
  int complete = 0;
  {
    TStatusSuppressionScope quiet;
    complete = description.CheckComplete(1);
  }
  run.WriteOutputFile("detail-chain-" + std::to_string(a) + ".txt",
                      WithCrLfLineEnds(DetailsDescriptionText(description)));

  std::string report = "Detail chain of " + std::to_string(a) + " block" + (a == 1 ? "" : "s") +
                       ": " + std::to_string(4 * a) + " details, " +
                       (complete ? "every face glued" : "not completely glued") + "\n";
  report += "Smith normal form of the " + std::to_string(2 * a) + "x" + std::to_string(2 * a) +
            " circulant (1, 1, -1): " + HomologyText(DetailChainCirculantForm(a)) + "\n";
  run.Report(report);
  return ExperimentDone();
}

}  // namespace

TExperimentDriver DetailChainExperiment() {
  return {"detail-chain", "A",
          "the chain of 4A details; prints the Smith normal form of its 2A x 2A circulant",
          false, RunDetailChain};
}

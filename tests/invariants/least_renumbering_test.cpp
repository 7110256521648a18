// The least renumbering of lines of discs: the search against the plain
// walk over all k! renumberings on generated lines, the same form for every
// numbering of many discs (symmetric lines included, where the walk over
// renumberings would never end), the refusals, and the stop.
#include "invariants/least_renumbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"

namespace {

using TLines = std::vector<std::vector<std::int64_t>>;

// Renumbers the discs of every line by pi (disc d becomes pi[d - 1]).
TLines Renumbered(const TLines& lines, const std::vector<std::int64_t>& pi) {
  TLines result = lines;
  for (auto& line : result) {
    const auto m = static_cast<std::size_t>(line[0]);
    for (std::size_t i = 1; i <= m; ++i) line[i] = pi[static_cast<std::size_t>(line[i] - 1)];
    std::sort(line.begin() + 1, line.begin() + 1 + static_cast<std::ptrdiff_t>(m));
  }
  return result;
}

std::vector<std::int64_t> Flat(TLines lines) {
  std::sort(lines.begin(), lines.end());
  std::vector<std::int64_t> flat;
  for (const auto& line : lines) flat.insert(flat.end(), line.begin(), line.end());
  return flat;
}

// The least sequence by trying every renumbering.
std::vector<std::int64_t> LeastByEveryRenumbering(const TLines& lines, int k) {
  std::vector<std::int64_t> pi(static_cast<std::size_t>(k));
  std::iota(pi.begin(), pi.end(), 1);
  std::vector<std::int64_t> best = Flat(lines);
  do {
    best = std::min(best, Flat(Renumbered(lines, pi)));
  } while (std::next_permutation(pi.begin(), pi.end()));
  return best;
}

std::vector<std::int64_t> RandomRenumbering(int k, std::mt19937& random) {
  std::vector<std::int64_t> pi(static_cast<std::size_t>(k));
  std::iota(pi.begin(), pi.end(), 1);
  std::shuffle(pi.begin(), pi.end(), random);
  return pi;
}

// A line of the extended epsilon record: its discs, then |a|, |b|, a, b.
std::vector<std::int64_t> Line(const std::vector<std::int64_t>& discs, std::int64_t a, std::int64_t b) {
  std::vector<std::int64_t> line{static_cast<std::int64_t>(discs.size())};
  line.insert(line.end(), discs.begin(), discs.end());
  line.insert(line.end(), {a < 0 ? -a : a, b < 0 ? -b : b, a, b});
  return line;
}

// Lines on distinct random sets of discs 1..k with weights from a few values,
// so that many lines look alike.
TLines RandomLines(int k, int count, int weights, std::mt19937& random) {
  std::set<std::vector<std::int64_t>> sets;
  TLines lines;
  for (int attempt = 0; static_cast<int>(lines.size()) < count && attempt < 20 * count; ++attempt) {
    std::vector<std::int64_t> discs;
    for (int d = 1; d <= k; ++d) {
      if (random() % 3 == 0) discs.push_back(d);
    }
    if (!sets.insert(discs).second) continue;
    const auto w = static_cast<std::int64_t>(random() % static_cast<unsigned>(weights));
    lines.push_back(Line(discs, w - 1, w % 2));
  }
  return lines;
}

// `copies` copies of one pattern of lines on `size` discs each, every copy
// on discs of its own, and the line of all discs: a symmetry group of order
// copies! at least.
TLines CopiesOfOnePattern(int size, int copies, std::mt19937& random) {
  const TLines pattern = RandomLines(size, 2 * size, 3, random);
  TLines lines;
  for (int c = 0; c < copies; ++c) {
    for (auto line : pattern) {
      for (std::size_t i = 1; i <= static_cast<std::size_t>(line[0]); ++i) line[i] += c * size;
      lines.push_back(line);
    }
  }
  std::vector<std::int64_t> all(static_cast<std::size_t>(size * copies));
  std::iota(all.begin(), all.end(), 1);
  lines.push_back(Line(all, 1, 1));
  return lines;
}

TEST(LeastRenumbering, IsTheLeastOverEveryRenumbering) {
  // Random lines with few weights (many alike), and copies of one pattern
  // (symmetric lines: one disc in each of 2..7 copies, two discs in each of
  // two or three, three in each of two).
  std::mt19937 random(20240611);
  const int shapes[][2] = {{1, 2}, {1, 4}, {1, 7}, {2, 2}, {2, 3}, {3, 2}};
  for (int trial = 0; trial < 1200; ++trial) {
    int k = 1 + trial % 7;
    TLines lines;
    if (trial % 3 == 2) {
      const auto* shape = shapes[(trial / 3) % std::size(shapes)];
      lines = CopiesOfOnePattern(shape[0], shape[1], random);
      k = shape[0] * shape[1];
    } else {
      lines = RandomLines(k, 1 + static_cast<int>(random() % 14), 1 + trial % 3, random);
    }
    const auto expected = LeastByEveryRenumbering(lines, k);
    EXPECT_EQ(LeastRenumberedLines(lines, k), expected) << "trial " << trial;
    EXPECT_EQ(LeastRenumberedLines(Renumbered(lines, RandomRenumbering(k, random)), k), expected)
        << "trial " << trial;
  }
}

TEST(LeastRenumbering, ManyDiscsGetOneFormWhateverTheirNumbers) {
  // Past ten discs the walk over k! renumberings is out of reach; the form
  // must still be one for every numbering, the symmetric lines included.
  std::mt19937 random(7);
  const struct {
    int k;
    int copies;  // 0: random lines
  } cases[] = {{10, 0}, {12, 0}, {16, 0}, {20, 0}, {12, 6}, {20, 10}, {24, 8}, {30, 15}};
  for (const auto& c : cases) {
    const TLines lines = c.copies == 0 ? RandomLines(c.k, 3 * c.k, 2, random)
                                       : CopiesOfOnePattern(c.k / c.copies, c.copies, random);
    const auto form = LeastRenumberedLines(lines, c.k);
    for (int numbering = 0; numbering < 3; ++numbering) {
      EXPECT_EQ(LeastRenumberedLines(Renumbered(lines, RandomRenumbering(c.k, random)), c.k), form)
          << c.k << " discs, " << c.copies << " copies";
    }
  }
}

TEST(LeastRenumbering, DiscsInNoLineTakeTheLastNumbers) {
  // Discs 1 and 3 of 5 lie in no line: discs 2, 4, 5 are numbered 1, 2, 3.
  const TLines lines = {Line({2, 4}, 1, 0), Line({5}, 0, 1)};
  EXPECT_EQ(LeastRenumberedLines(lines, 5),
            (std::vector<std::int64_t>{1, 1, 0, 1, 0, 1, 2, 2, 3, 1, 0, 1, 0}));
  EXPECT_TRUE(LeastRenumberedLines({}, 4).empty());
}

TEST(LeastRenumbering, LinesThatDoNotHoldTogetherAreRefused) {
  EXPECT_THROW(LeastRenumberedLines({Line({1, 4}, 1, 0)}, 3), std::invalid_argument);
  EXPECT_THROW(LeastRenumberedLines({Line({0}, 1, 0)}, 3), std::invalid_argument);
  EXPECT_THROW(LeastRenumberedLines({Line({2, 2}, 1, 0)}, 3), std::invalid_argument);
  EXPECT_THROW(LeastRenumberedLines({{1, 1, 0}, Line({2}, 1, 0)}, 3), std::invalid_argument);
  EXPECT_THROW(LeastRenumberedLines({{3, 1, 2}}, 3), std::invalid_argument);
}

TEST(LeastRenumbering, StopsWhenAsked) {
  std::mt19937 random(3);
  const TLines lines = CopiesOfOnePattern(2, 12, random);
  RequestStop();
  EXPECT_THROW(LeastRenumberedLines(lines, 24), TComputationStopped);
  StopFlags().stop.store(0);
}

}  // namespace

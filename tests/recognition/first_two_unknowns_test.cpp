#include "recognition/first_two_unknowns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Each case: the rows (coefficients, then the two right-hand sides) and the
// expected first two unknowns of each side as "p/q" texts, or no answer.
TEST(FirstTwoUnknowns, SolvesOrRefusesExactly) {
  // Products of this size leave the 64-bit range during the elimination:
  // the answer then comes from the rationals.
  constexpr std::int64_t kLarge = 4000000000LL;
  struct TCase {
    const char* what;
    std::vector<std::vector<std::int64_t>> rows;
    bool solved;
    const char* answer[2][2];  // [side][unknown]
  } cases[] = {
      {"diagonal", {{1, 0, 3, 1}, {0, 1, -2, 5}}, true, {{"3", "-2"}, {"1", "5"}}},
      {"a pivot found below, then eliminated upwards", {{0, 1, 5, 1}, {1, 1, 7, 2}}, true, {{"2", "5"}, {"1", "1"}}},
      {"rational coordinates", {{2, 0, 1, 4}, {0, 3, 1, 3}}, true, {{"1/2", "1/3"}, {"2", "1"}}},
      {"a free loop the first two do not depend on", {{1, 0, 0, 3, 1}, {0, 1, 0, -2, 5}}, true,
       {{"3", "-2"}, {"1", "5"}}},
      {"a redundant row", {{1, 0, 1, 1}, {0, 1, 2, 2}, {1, 1, 3, 3}}, true, {{"1", "2"}, {"1", "2"}}},
      {"the first unknown moves with a free loop", {{1, 0, 1, 1, 1}, {0, 1, 0, 2, 2}}, false, {}},
      {"the second unknown is free", {{1, 0, 1, 1}}, false, {}},
      {"inconsistent for the second side only", {{1, 0, 1, 0}, {1, 0, 1, 2}, {0, 1, 0, 0}}, false, {}},
      {"one unknown only", {{1, 1, 1}}, false, {}},
      {"no rows", {}, false, {}},
      {"entries that overflow 64 bits", {{kLarge, 1, kLarge + 1, 1}, {1, kLarge, kLarge + 1, kLarge}}, true,
       {{"1", "1"}, {"0", "1"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    mpq_class out[2][2];
    ASSERT_EQ(SolveFirstTwoUnknowns(c.rows, out), c.solved);
    if (!c.solved) continue;
    for (int k = 0; k < 2; ++k)
      for (int u = 0; u < 2; ++u) EXPECT_EQ(out[k][u].get_str(), std::string(c.answer[k][u])) << k << " " << u;
  }
}

// The DW command on sums of six and eight Weeks manifolds (90 and 120
// tetrahedra): about a hundred vertex classes after the split, a raw sum
// far past 64 bits, and the value 1 (H^1(Weeks; Z_2) = 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gmpxx.h>

#include "support/connected_sum_triangulation.h"
#include "support/dw_command_values.h"

namespace {

TEST(DWConnectedSumSlow, SumsOfSixAndEightWeeksManifolds) {
  for (const std::size_t summands : {std::size_t{6}, std::size_t{8}}) {
    const std::string sum =
        ConnectedSumSignature(std::vector<std::string>(summands, "jLvAMPQadfgghhiiijaqgjqxims"));
    ASSERT_FALSE(sum.empty());
    SCOPED_TRACE(std::to_string(summands) + " summands: " + sum);
    const TDWCommandValues values = DWCommandValues(sum);
    EXPECT_EQ(values.value, "1");
    const mpz_class raw(values.rawSum);
    const std::size_t bits = mpz_sizeinbase(raw.get_mpz_t(), 2);
    EXPECT_EQ(raw, mpz_class(1) << (bits - 1)) << "2^(b-1)";
    EXPECT_GT(bits, 64u);
  }
}

}  // namespace

// The shipped table of atoms is reproducible (label "slow"): generated again
// from the census it is the embedded text byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "recognition/atom_table.h"
#include "recognition/atom_table_generation.h"
#include "support/census_table_support.h"

namespace {

TEST(AtomTableSlow, RegeneratingFromTheCensusGivesTheShippedTextByteForByte) {
  std::ifstream in(FullCensusPath(), std::ios::binary);
  if (!in) GTEST_SKIP() << "skipped: the census file " << FullCensusPath() << " is missing";
  std::string census((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::vector<TAtomCensusEntry> entries = ReadAtomCensus(census, error);
  ASSERT_EQ(error, "");
  // The knot exteriors' lines come from the list beside the census.
  const std::string census8 = FullCensusPath();
  std::ifstream knots(census8.substr(0, census8.rfind('/') + 1) + "knot-exteriors.tsv", std::ios::binary);
  ASSERT_TRUE(knots.good());
  const std::string knotText((std::istreambuf_iterator<char>(knots)), std::istreambuf_iterator<char>());
  TAtomTableGenerationOptions options;
  options.knotExteriors = ReadKnotExteriors(knotText, error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(options.knotExteriors.empty());
  // The link names and fillings likewise.
  std::ifstream next(census8.substr(0, census8.rfind('/') + 1) + "next-lines.tsv", std::ios::binary);
  ASSERT_TRUE(next.good());
  const std::string nextText((std::istreambuf_iterator<char>(next)), std::istreambuf_iterator<char>());
  options.nextLines = ReadRecordNextLines(nextText, error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(options.nextLines.empty());
  TAtomTableGenerationResult result = GenerateAtomTable(entries, options);
  EXPECT_TRUE(result.problems.empty()) << result.problems.front();
  EXPECT_EQ(result.records, static_cast<int>(entries.size()));
  EXPECT_EQ(result.text.size(), AtomTableText().size());
  EXPECT_TRUE(result.text == AtomTableText());
}

}  // namespace

// A link description of three or more components offers its record's
// boundary symmetries too, conjugated into its own coordinates.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recognition/atom_next_description.h"
#include "recognition/atom_table.h"

namespace {

using TRow = std::vector<std::int32_t>;

// A block or row of k tori: torus numbers and matrices (a, b, c, d).
TRow BorrowedRowsBlock(const std::vector<int>& numbers, const std::vector<std::vector<std::int32_t>>& matrices) {
  return BoundaryBlock(numbers, matrices);
}

struct TBorrowedRowsFixture {
  TTableRecord record;
  TTableRecord link;

  TBorrowedRowsFixture(int components, int nextType) {
    record.torusCount = 3;
    link.torusCount = 3;
    link.nextType = nextType;
    link.keyA = components;
    link.parent = &record;
  }
};

TEST(BorrowedSymmetryRows, OnlyLinkDescriptionsOfThreeComponentsBorrow) {
  const TRow cyclic = BorrowedRowsBlock({1, 2, 0}, {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  struct TCase {
    int components;
    int nextType;
    int recordTori;
    int expected;
  } cases[] = {
      {3, kNextLink, 3, 2},   // its own row and the record's
      {2, kNextLink, 3, 1},   // two components: its own only
      {3, kNextKnot, 3, 1},   // not a link description
      {3, kNextLink, 2, 1},   // the record has another number of tori
  };
  for (const TCase& c : cases) {
    TBorrowedRowsFixture f(c.components, c.nextType);
    f.record.torusCount = c.recordTori;
    f.record.symmetries.push_back(cyclic);
    f.link.boundary = BorrowedRowsBlock({0, 1, 2}, {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    f.link.symmetries.push_back(BorrowedRowsBlock({0, 1, 2}, {{-1, 0, 0, -1}, {1, 0, 0, 1}, {1, 0, 0, 1}}));
    EXPECT_EQ(f.link.TotalSymmetryCount(), c.expected) << c.components << " " << c.nextType << " " << c.recordTori;
    EXPECT_EQ(f.link.SymmetryCount(), 1);
    EXPECT_TRUE(f.link.GetSymmetryRow(c.expected).empty());
  }
}

TEST(BorrowedSymmetryRows, RecordRowIsConjugatedByTheBlock) {
  TBorrowedRowsFixture f(3, kNextLink);
  // The record's row: tori kept, the first one's coordinates sheared by
  // P = (1 1; 0 1), the others kept.
  f.record.symmetries.push_back(BorrowedRowsBlock({0, 1, 2}, {{1, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}}));
  // The description lists the record's tori as 2, 0, 1 with F = (0 1; -1 0)
  // on its first torus (the record's torus 2) and F' = (1 0; 2 1) on its
  // second (the record's torus 0).
  f.link.boundary = BorrowedRowsBlock({2, 0, 1}, {{0, 1, -1, 0}, {1, 0, 2, 1}, {1, 0, 0, 1}});
  ASSERT_EQ(f.link.TotalSymmetryCount(), 1);
  // F'^-1 P F' = (1 0; -2 1)(1 1; 0 1)(1 0; 2 1) = (3 1; -4 -1) on the
  // description's second torus; the identity on the others.
  const TRow expected = BorrowedRowsBlock({2, 0, 1}, {{1, 0, 0, 1}, {3, 1, -4, -1}, {1, 0, 0, 1}});
  EXPECT_EQ(f.link.GetSymmetryRow(0), expected);
  EXPECT_TRUE(f.link.IsOrientationPreservingSymmetry(0));
}

TEST(BorrowedSymmetryRows, ConjugationKeepsThePermutationOfTheTori) {
  TBorrowedRowsFixture f(3, kNextLink);
  // The record's row sends torus 0 to 1, 1 to 2 and 2 to 0, coordinates kept;
  // a description whose block is the identity offers the same row.
  const TRow cyclic = BorrowedRowsBlock({1, 2, 0}, {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  f.record.symmetries.push_back(cyclic);
  f.link.boundary = BorrowedRowsBlock({0, 1, 2}, {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  EXPECT_EQ(f.link.GetSymmetryRow(0), cyclic);
  // A block that is not unimodular offers no row.
  f.link.boundary = BorrowedRowsBlock({0, 1, 2}, {{2, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  EXPECT_TRUE(f.link.GetSymmetryRow(0).empty());
  EXPECT_FALSE(f.link.IsOrientationPreservingSymmetry(0));
}

}  // namespace

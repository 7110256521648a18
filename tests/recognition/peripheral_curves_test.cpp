// Boundary coordinates carried through 2-3 and 3-2 moves: the torus images
// read through the triangulations agree with those of spine isomorphisms on
// the table's own spines, and on other triangulations of census manifolds
// every filling slope, taken into the record's coordinates, gives the first
// homology the piece itself gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/spine.h"
#include "model/work_heap_scope.h"
#include "moves/torus_coordinates.h"
#include "recognition/atom_move_search.h"
#include "recognition/atom_table.h"
#include "recognition/atom_torus_map.h"
#include "recognition/filling_homology.h"
#include "recognition/peripheral_curves.h"
#include "support/cusped_census.h"
#include "support/scrambled_triangulation.h"
#include "support/thick_spine_support.h"

namespace {

using TImageRow = std::vector<std::tuple<int, bool, int, int, int, int>>;

std::vector<TImageRow> SortedImageRows(const std::vector<std::vector<TTorusImage>>& maps) {
  std::vector<TImageRow> rows;
  for (const std::vector<TTorusImage>& row : maps) {
    TImageRow r;
    for (const TTorusImage& image : row)
      r.emplace_back(image.recordTorus, image.hasMatrix, image.toRecord.a, image.toRecord.b, image.toRecord.c,
                     image.toRecord.d);
    rows.push_back(std::move(r));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// A moved gluing keeps its curves closed, and a record's own spine read
// through its triangulation gives exactly the torus images its spine
// isomorphisms give (every symmetry of the atom, both orientations).
TEST(PeripheralCurves, RecordSpinesGiveTheImagesOfTheirIsomorphisms) {
  // Records of one, two and three tori, spread over the table.
  const TAtomTable& table = LoadAtomTable();
  std::vector<const TTableRecord*> chosen;
  for (int tori = 1; tori <= 3; ++tori) {
    std::vector<const TTableRecord*> all;
    for (int i = 0; i < table.Count(); ++i) {
      const TTableRecord* r = table.Record(i);
      if (r->GetTorusCount() == tori && r->GetNextType() == kNextNone && r->Complexity() <= 8) all.push_back(r);
    }
    for (std::size_t k = 0; k < 4 && !all.empty(); ++k) chosen.push_back(all[(all.size() * k) / 4]);
  }
  ASSERT_GE(chosen.size(), 8u);
  for (const TTableRecord* chosenRecord : chosen) {
    const TTableRecord& record = *chosenRecord;
    SCOPED_TRACE(table.FormatAtomName(record.GetKey()));
    TWorkHeapScope heap;
    TSpine own;
    ASSERT_EQ(record.BuildSpine(own), 1);
    own.SplitIntoComponents();
    ASSERT_EQ(own.Thicken(1), 1);
    SetBoundaryCoordinates(own);
    std::vector<std::vector<TTorusImage>> bySpine, byMoves;
    ASSERT_EQ(FindTorusImages(own, record, bySpine), 1);
    EXPECT_EQ(FindAtomRecordAndTorusImagesByMoves(own, record.GetTorusCount(), byMoves), &record);
    // The spines' curves do not always come over as a closed basis (an
    // entry without a matrix); the flows always do. Where both have a
    // matrix they agree.
    ASSERT_EQ(byMoves.size(), bySpine.size());
    for (const std::vector<TTorusImage>& spineRow : bySpine) {
      const bool met = std::any_of(byMoves.begin(), byMoves.end(), [&](const std::vector<TTorusImage>& row) {
        if (row.size() != spineRow.size()) return false;
        for (std::size_t k = 0; k < row.size(); ++k) {
          if (!row[k].hasMatrix || row[k].recordTorus != spineRow[k].recordTorus) return false;
          if (spineRow[k].hasMatrix && !(row[k].toRecord == spineRow[k].toRecord)) return false;
        }
        return true;
      });
      EXPECT_TRUE(met) << testing::PrintToString(SortedImageRows({spineRow})) << " among "
                       << testing::PrintToString(SortedImageRows(byMoves));
    }
    // Rows that the spines carried whole are found whole.
    const std::vector<TImageRow> moved = SortedImageRows(byMoves);
    for (const TImageRow& row : SortedImageRows(bySpine)) {
      const bool whole = std::all_of(row.begin(), row.end(), [](const auto& entry) { return std::get<1>(entry); });
      if (whole) {
        EXPECT_TRUE(std::binary_search(moved.begin(), moved.end(), row));
      }
    }

    TTetGluing gluing;
    ASSERT_TRUE(PeripheralGluingOfSpine(own, gluing));
    for (int step = 0; step < 6; ++step) {
      bool moved = false;
      for (int t = 0; t < gluing.Count() && !moved; ++t)
        for (int f = 0; f < 4 && !moved; ++f) moved = gluing.TwoThree((t + 3 * step) % gluing.Count(), f);
      ASSERT_TRUE(moved);
      ASSERT_TRUE(gluing.PeripheralIsClosed());
    }
  }
}

// One-cusped census manifolds of 4 to 7 tetrahedra, two of each size.
std::vector<TCuspedCensusEntry> PeripheralTestManifolds() {
  std::vector<std::vector<TCuspedCensusEntry>> bySize(8);
  for (TCuspedCensusEntry& m : ReadCuspedCensus())
    if (m.cusps == 1 && m.tetrahedra >= 4 && m.tetrahedra <= 7)
      bySize[static_cast<std::size_t>(m.tetrahedra)].push_back(std::move(m));
  std::vector<TCuspedCensusEntry> chosen;
  for (const std::vector<TCuspedCensusEntry>& all : bySize)
    for (std::size_t k = 0; k < 2 && !all.empty(); ++k) chosen.push_back(all[(all.size() * (2 * k + 1)) / 4]);
  return chosen;
}

// The piece is another triangulation of the record's manifold with
// coordinates of its own; a filling slope written in them and taken to the
// record's by the carried map must give the same group on both sides.
TEST(PeripheralCurves, CarriedSlopesGiveTheHomologyOfThePieceFilling) {
  const std::vector<TCuspedCensusEntry> manifolds = PeripheralTestManifolds();
  ASSERT_GE(manifolds.size(), 6u);
  const int slopes[][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, -2}, {3, 5}, {-4, 1}};
  unsigned seed = 3;
  for (const TCuspedCensusEntry& m : manifolds) {
    const std::string other = ScrambledSignature(m.signature, m.tetrahedra + 1, seed += 7);
    SCOPED_TRACE(m.name + " " + other);
    ASSERT_FALSE(other.empty());
    TWorkHeapScope heap;
    TSpine piece;
    ASSERT_TRUE(LoadThickenedSpine(piece, other.c_str()));
    SetBoundaryCoordinates(piece);
    std::vector<std::vector<TTorusImage>> maps;
    const TTableRecord* record = FindAtomRecordAndTorusImagesByMoves(piece, 1, maps);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CensusName(), m.name);
    ASSERT_FALSE(maps.empty());
    for (const std::vector<TTorusImage>& row : maps) {
      ASSERT_EQ(row.size(), 1u);
      ASSERT_TRUE(row[0].hasMatrix);
      const TIntQuad& b = row[0].toRecord;
      for (const auto& s : slopes) {
        std::vector<std::int32_t> own, named;
        ASSERT_EQ(SpineFillingHomology(piece, s[0], s[1], own), 1);
        ASSERT_EQ(FillingHomology(*record, b.a * s[0] + b.b * s[1], b.c * s[0] + b.d * s[1], named), 1);
        EXPECT_EQ(named, own) << s[0] << "," << s[1];
      }
    }
  }
}

}  // namespace

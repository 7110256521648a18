/*
 * Checks that details descriptions read from text build spines and complexes with the expected
 * vertices, edges, cell boundary lengths, homology and orientability. It also checks that building
 * twice numbers cells alike, that incomplete or non-special input fails with a status message, and
 * that FromSpine recovers a description which rebuilds an equivalent spine. ParseDetails fills a
 * TDetailsDescription before BuildSpine, BuildComplex or Orient are called on it. Orient works
 * from per-detail marks, so its result depends on marks left by earlier work until ResetMarks
 * clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/detail.h"
#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/spine.h"
#include "model/vertex.h"
#include "presentations/details/details_reader.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/last_status.h"

namespace {

// Collects every status text shown while it is alive.
class TStatusTrace {
 public:
  // Routes trace output into output_ for as long as this object lives, and the destructor clears
  // it again, so the trace only covers statuses shown inside the object's scope.
  TStatusTrace() { SetTraceOutput(&output_); }
  ~TStatusTrace() { ClearTraceOutput(); }
  std::string Text() const { return output_.Text(); }

 private:
  TOutput output_;
};

// One tetrahedron with its faces glued in two pairs. Face maps written as the
// reader takes them (positions counted from 1).
const char* const kSphere =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {2 1 3} 4: D1_3 {2 1 3}\n";
const char* const kLens52 =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n";
const char* const kLens41 =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {1 3 2} 4: D1_3 {1 3 2}\n";
// Glued by an even map: the tetrahedron meets itself with reversed orientation.
const char* const kNonOrientable =
    "Details:\nD1 = 1: D1_2 {1 2 3} 2: D1_1 {1 2 3} 3: D1_4 {2 3 1} 4: D1_3 {3 1 2}\n";

// Walks NthCell from 0 until the handle is invalid, then sorts the boundary lengths so that spines
// whose cells are numbered differently still compare equal.
std::vector<int> SortedLengths(TComplex& complex) {
  std::vector<int> lengths;
  for (int n = 0;; ++n) {
    THandle cell = complex.NthCell(n);
    if (!cell.IsValid()) break;
    lengths.push_back(TCell::BoundaryLength(cell));
  }
  std::sort(lengths.begin(), lengths.end());
  return lengths;
}

// The result is compared with HomologyGroupsEqual against lists such as {1} for the trivial group
// or {5} for Z_5.
std::vector<std::int32_t> Homology(TSpine& spine) {
  THomologyList list;
  list.Compute(spine, 1);
  return list.Elements();
}

// One row per glued tetrahedron; orientable is the value Orient is expected to return, and
// cellLengths is sorted to match SortedLengths.
struct TOneTetrahedronCase {
  const char* name;
  const char* text;
  std::vector<int> cellLengths;
  int orientable;
  std::vector<std::int32_t> homology;  // as a homology list: {1} trivial, {n} Z_n
};

// In every row the cell lengths add up to 6, because each of the two edges passes three times
// through the cells: {1,5}, {3,3} and {2,4} all sum to 2 × 3.
TEST(DetailsSpine, OneTetrahedronGivesOneVertexTwoEdgesTwoCells) {
  const TOneTetrahedronCase cases[] = {
      {"S^3", kSphere, {1, 5}, 1, {1}},
      {"L(5,2)", kLens52, {3, 3}, 1, {5}},
      {"L(4,1)", kLens41, {2, 4}, 1, {4}},
      {"non-orientable", kNonOrientable, {1, 5}, 0, {3}},
  };
  for (const TOneTetrahedronCase& c : cases) {
    // A fresh heap for each case, with the model objects in an inner block, so that they are
    // destroyed before LiveBlocks is read.
    TScopedModelHeap heap;
    {
      TDetailsDescription description;
      ASSERT_EQ(ParseDetails(description, c.text, 1), 1) << c.name << ": " << LastStatus();
      TSpine spine;
      ASSERT_EQ(description.BuildSpine(spine, 1), 1) << c.name;
      EXPECT_EQ(spine.SourceKind(), kSourceDetails) << c.name;
      EXPECT_EQ(HomologyGroupsEqual(Homology(spine), c.homology), 1) << c.name;
      EXPECT_EQ(spine.Objects().CountOfKind(kVertexKind), 1) << c.name;
      EXPECT_EQ(spine.Objects().CountOfKind(kEdgeKind), 2) << c.name;
      EXPECT_EQ(spine.Objects().CountOfKind(kCellKind), 2) << c.name;
      EXPECT_EQ(SortedLengths(spine), c.cellLengths) << c.name;
      EXPECT_EQ(description.Orient(), c.orientable) << c.name;
      // Every edge passes three times and the vertex is special.
      THandle vertex(spine.Objects().First(kVertexKind));
      EXPECT_TRUE(TVertex::HasSpecialNeighbourhood(vertex)) << c.name;
      // The vertex keeps the detail's name; the edges are named by face pairs.
      EXPECT_STREQ(vertex.DisplayName(), "D1") << c.name;
      EXPECT_STREQ(THandle(spine.Objects().First(kEdgeKind)).DisplayName(), "[D1_1;D1_2]");
    }
    // Zero live blocks means the description, the spine and their handles released everything they
    // allocated.
    EXPECT_EQ(heap.LiveBlocks(), 0u) << c.name;
  }
}

// Building twice from one description must give the same signed boundary words for both cells, so
// the numbering does not depend on earlier builds.
TEST(DetailsSpine, BuildingTwiceGivesTheSameNumbering) {
  TScopedModelHeap heap;
  TDetailsDescription description;
  ASSERT_EQ(ParseDetails(description, kLens52, 1), 1);
  TComplex first;
  TComplex second;
  ASSERT_EQ(description.BuildComplex(first, 1), 1);
  ASSERT_EQ(description.BuildComplex(second, 1), 1);
  for (int n = 0; n < 2; ++n)
    EXPECT_EQ(SignedWord(first.NthCell(n)), SignedWord(second.NthCell(n)));
  // Mode 2 keeps the details' vertices.
  TComplex third;
  ASSERT_EQ(description.BuildComplex(third, 2), 1);
  // In mode 2 the complex's vertex is the detail's own vertex object, and FindDetailOfVertex maps
  // it back to detail 0.
  EXPECT_EQ(TDetail::Vertex(description.DetailAt(0)).Object(), third.Objects().First(kVertexKind));
  EXPECT_EQ(description.FindDetailOfVertex(third.Objects().First(kVertexKind)).Object(),
            description.DetailAt(0).Object());
}

TEST(DetailsSpine, IncompleteDetailsBuildNothing) {
  TScopedModelHeap heap;
  TDetailsDescription description;
  // Only gluing 1 of D1 is written; reading in mode 2 accepts this, and the missing gluings are
  // found when building.
  ASSERT_EQ(ParseDetails(description, "Details: D1 = 1: D1_2 {1 3 2}", 2), 1);
  TComplex spine;
  EXPECT_EQ(description.BuildComplex(spine, 1), 0);
  // A failed build leaves the complex with no objects at all.
  EXPECT_TRUE(spine.IsEmpty());
  EXPECT_EQ(LastStatus(), "Detail representation error : Gluing 4 of Detail 'D1' is not defined!");
}

// Details from a spine and back: the spine comes out with the same cells.
TEST(DetailsSpine, DetailsOfASpineBuildTheSameSpine) {
  // The round trip is judged by sorted cell lengths, homology and edge count, not by cell
  // numbering or names, which FromSpine may choose differently.
  for (const char* text : {kSphere, kLens52, kLens41, kNonOrientable}) {
    TScopedModelHeap heap;
    TDetailsDescription description;
    ASSERT_EQ(ParseDetails(description, text, 1), 1);
    TSpine spine;
    ASSERT_EQ(description.BuildSpine(spine, 1), 1);

    TDetailsDescription computed;
    ASSERT_EQ(computed.FromSpine(spine), 1) << text << LastStatus();
    EXPECT_EQ(computed.DetailCount(), 1);
    EXPECT_EQ(computed.Orient(), description.Orient()) << text;
    TSpine rebuilt;
    ASSERT_EQ(computed.BuildSpine(rebuilt, 1), 1);
    EXPECT_EQ(SortedLengths(rebuilt), SortedLengths(spine)) << text;
    EXPECT_EQ(HomologyGroupsEqual(Homology(rebuilt), Homology(spine)), 1) << text;
    EXPECT_EQ(rebuilt.Objects().CountOfKind(kEdgeKind), 2);
  }
}

TEST(DetailsSpine, SpineOfTwoDetailsRoundTrips) {
  // Two details glued face to face by the same odd map.
  const char* text =
      "Details:\n"
      "A1 = 1: B2_1 {1 3 2} 2: B2_2 {1 3 2} 3: B2_3 {1 3 2} 4: B2_4 {1 3 2}\n"
      "B2 = 1: A1_1 {1 3 2} 2: A1_2 {1 3 2} 3: A1_3 {1 3 2} 4: A1_4 {1 3 2}\n";
  TScopedModelHeap heap;
  TDetailsDescription description;
  ASSERT_EQ(ParseDetails(description, text, 1), 1);
  TComplex spine;
  // Two details give two vertices; with each edge passing three times through a special spine, the
  // 4 edges here match 2 vertices.
  ASSERT_EQ(description.BuildComplex(spine, 1), 1);
  EXPECT_EQ(spine.Objects().CountOfKind(kVertexKind), 2);
  EXPECT_EQ(spine.Objects().CountOfKind(kEdgeKind), 4);
  EXPECT_EQ(description.Orient(), 1);
  TDetailsDescription computed;
  ASSERT_EQ(computed.FromSpine(spine), 1) << LastStatus();
  ASSERT_EQ(computed.DetailCount(), 2);
  TComplex rebuilt;
  ASSERT_EQ(computed.BuildComplex(rebuilt, 1), 1);
  EXPECT_EQ(SortedLengths(rebuilt), SortedLengths(spine));
}

// Orient starts from the marks it finds: a mark left over from earlier work
// contradicts the gluings until the marks are reset.
TEST(DetailsSpine, ResetMarksLetsOrientStartAfresh) {
  const char* text =
      "Details:\n"
      "A1 = 1: B2_1 {1 3 2} 2: B2_2 {1 3 2} 3: B2_3 {1 3 2} 4: B2_4 {1 3 2}\n"
      "B2 = 1: A1_1 {1 3 2} 2: A1_2 {1 3 2} 3: A1_3 {1 3 2} 4: A1_4 {1 3 2}\n";
  TScopedModelHeap heap;
  TDetailsDescription description;
  ASSERT_EQ(ParseDetails(description, text, 1), 1);
  // Marking detail 1 with 2 by hand makes the gluings inconsistent with the marks Orient starts
  // from, so it reports 0 here.
  TDetail::SetMark(description.DetailAt(1).Object(), 2);
  EXPECT_EQ(description.Orient(), 0);
  description.ResetMarks();
  for (int i = 0; i < description.DetailCount(); ++i)
    EXPECT_EQ(TDetail::Mark(description.DetailAt(i).Object()), 0);
  EXPECT_EQ(description.Orient(), 1);
  // Odd face maps give both details the first detail's mark.
  EXPECT_EQ(TDetail::Mark(description.DetailAt(0).Object()), 1);
  EXPECT_EQ(TDetail::Mark(description.DetailAt(1).Object()), 1);
}

TEST(DetailsSpine, NonSpecialSpinesGiveNoDetails) {
  TScopedModelHeap heap;
  {
    // A vertex of valency 6: three loops at one vertex.
    TComplex spine;
    // Edges 1, 2 and 3 each occur twice in these words, so the single vertex has valency 6 and
    // FromSpine stops at it.
    BuildComplexFromWords(spine, {{1, 2, 3}, {1, -2}, {3}});
    TDetailsDescription description;
    EXPECT_EQ(description.FromSpine(spine), 0);
    EXPECT_EQ(LastStatus(),
              "Detail representation error : Valency of vertex 'v1' is 6, should be less or equal 4");
    EXPECT_EQ(description.DetailCount(), 0);
  }
  {
    // An edge of valency 4.
    TComplex spine;
    // Edge 1 occurs once in the first word, once in the second and twice in the third, so its
    // valency is 1 + 1 + 2 = 4.
    BuildComplexFromWords(spine, {{1, 2}, {1, -2}, {1, 1}});
    TDetailsDescription description;
    TStatusTrace trace;
    EXPECT_EQ(description.FromSpine(spine), 0);
    // The message is searched in the whole trace rather than compared with LastStatus, so the
    // check holds whatever is reported after it.
    EXPECT_NE(trace.Text().find(
                  "Detail representation error : Valency of edge '1' is 4, should be 1, 2 or 3"),
              std::string::npos)
        << trace.Text();
  }
  // Read once after both blocks have closed, so both complexes and descriptions must have released
  // their blocks.
  EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace

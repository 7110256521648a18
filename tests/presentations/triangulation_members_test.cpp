// The members of the tetrahedron form that order, find and relabel
// tetrahedra, and the details a triangulation description holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/output.h"
#include "foundation/permutation.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "presentations/details/details_reader.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_description.h"
#include "presentations/triangulations/triangulation_details.h"
#include "support/model_heap.h"
#include "triangulation_homology_support.h"

namespace {

// Decodes a signature into its gluing table. A failed decode is recorded as a non-fatal failure
// and the list is still returned, so the calling test goes on.
TTetrahedronList SignatureTetrahedra(const char* signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  EXPECT_EQ(DecodeIsoSignature(signature, tetrahedra, position), TIsoSigError::kNone);
  return tetrahedra;
}

::testing::AssertionResult SameGluings(const TTetrahedronList& a, const TTetrahedronList& b) {
  // Compares the counts, then each tetrahedron's number and the neighbour and gluing of all four
  // faces in order. It names the first difference, so a failure says where the tables part.
  if (a.Count() != b.Count()) return ::testing::AssertionFailure() << "counts differ";
  for (int t = 0; t < a.Count(); ++t) {
    if (a.At(t).number != b.At(t).number) return ::testing::AssertionFailure() << "number of " << t;
    for (int f = 0; f < 4; ++f) {
      if (a.At(t).neighbour[f] != b.At(t).neighbour[f] || a.At(t).gluing[f] != b.At(t).gluing[f])
        return ::testing::AssertionFailure() << "tetrahedron " << t << " face " << f;
    }
  }
  return ::testing::AssertionSuccess();
}

// Renders a description with Write, so that descriptions can be compared as text, names and order
// included.
std::string DescriptionText(const TTriangulationDescription& description) {
  TOutput output;
  description.Write(output);
  return output.Text();
}

// A closed 3-sphere, closed manifolds of two and three tetrahedra (with faces
// glued within one tetrahedron) and a cusped one.
const char* const kRelabelSignatures[] = {"bkaagj", "cPcbbbiht", "cMcabbjqw", "dLQbcbchhjs", "cPcbbbdxm"};

// Relabelling any tetrahedron by any of the 24 maps keeps the triangulation
// up to isomorphism and a consistent gluing table; the inverse map undoes it.
TEST(TetrahedronRelabel, KeepsTheTriangulationAndTheInverseUndoesIt) {
  // Every tetrahedron of every signature is tried with each of the kVertexMapCount vertex maps.
  for (const char* signature : kRelabelSignatures) {
    SCOPED_TRACE(signature);
    const TTetrahedronList original = SignatureTetrahedra(signature);
    const std::string canonical = CanonicalIsoSignature(original);
    for (int t = 0; t < original.Count(); ++t) {
      for (int index = 0; index < kVertexMapCount; ++index) {
        const TVertexMap s = VertexMapFromIndex(index);
        // Each map starts from a fresh copy of the original, so no relabel depends on the ones
        // before it.
        TTetrahedronList list = original;
        // Relabel is handed the whole list. The consistency check after it asserts that the two
        // sides of every glued face still agree, which includes the records of the neighbours.
        ASSERT_TRUE(list.At(t).Relabel(s, list));
        ASSERT_TRUE(list.IsConsistent()) << t << " " << index;
        EXPECT_EQ(CanonicalIsoSignature(list), canonical) << t << " " << index;
        // The identity map must leave the table exactly as it was, not only up to isomorphism.
        if (IsIdentityVertexMap(s)) {
          EXPECT_TRUE(SameGluings(list, original));
        }
        // Relabelling by the inverse map must restore the exact table, numbers included.
        ASSERT_TRUE(list.At(t).Relabel(InverseVertexMap(s), list));
        EXPECT_TRUE(SameGluings(list, original)) << t << " " << index;
      }
    }
  }
}

TEST(TetrahedronRelabel, AFaceMovesWithItsVertex) {
  // Exchanging vertices 0 and 1 of the one-tetrahedron sphere: old face 0
  // (glued to old face 1) is face 1 now, glued to face 0 by s g s^-1.
  TTetrahedronList list = SignatureTetrahedra("bkaagj");
  // The gluing is read before the relabel, because the conjugation below needs the old map.
  const TVertexMap g = list.At(0).gluing[0];
  ASSERT_EQ(list.At(0).neighbour[0], 0);
  // The exchange of 0 and 1 is given as a TPermutation; the expectation below writes the same
  // exchange as s.
  TPermutation swap(4);
  swap.SetAt(0, 1);
  swap.SetAt(1, 0);
  ASSERT_TRUE(list.At(0).Relabel(swap, list));
  const TVertexMap s = {1, 0, 2, 3};
  // The gluing now sits on face 1 and is g conjugated by s: new labels are turned back into old
  // ones, glued by g, and turned into new ones again.
  EXPECT_EQ(list.At(0).gluing[1], ComposeVertexMaps(s, ComposeVertexMaps(g, InverseVertexMap(s))));
}

TEST(TetrahedronRelabel, RefusesWhatIsNoPermutationOrNoRecordOfTheList) {
  const TTetrahedronList original = SignatureTetrahedra("cPcbbbiht");
  TTetrahedronList list = original;
  // Each of these is refused: a repeated entry is no permutation, a permutation of 3 entries does
  // not fit 4 vertices, and an entry of 7 lies outside 0 to 3.
  EXPECT_FALSE(list.At(0).Relabel(TVertexMap{0, 0, 1, 2}, list));
  EXPECT_FALSE(list.At(0).Relabel(TPermutation(3), list));
  TPermutation large(4);
  large.SetAt(3, 7);
  EXPECT_FALSE(list.At(0).Relabel(large, list));
  TTetrahedron stray;
  // A tetrahedron that is not a record of the list is refused, and none of the refusals change the
  // list.
  EXPECT_FALSE(stray.Relabel(TVertexMap{1, 0, 2, 3}, list));
  EXPECT_TRUE(SameGluings(list, original));
}

TEST(TriangulationMembers, SwappingTetrahedraKeepsNumbersByPlaceAndTheTriangulation) {
  TTriangulationDescription written;
  // Writing the tetrahedra and reading them back gives them names, which the reader stores in
  // lower case, so the first is t1.
  written.SetTetrahedra(SignatureTetrahedra("dLQbcbchhjs"));
  const std::string text = DescriptionText(written);
  TTriangulationDescription description;
  ASSERT_EQ(description.Parse(text), 1) << text;
  const TTriangulationDescription& read = description;
  const std::string canonical = CanonicalIsoSignature(read.Tetrahedra());
  ASSERT_EQ(read.TetrahedronCount(), 3);
  ASSERT_EQ(read.TetrahedronName(0), "t1");

  // Swapping the first and last tetrahedra moves their names and gluings, while numbers stay by
  // place at 1, 2 and 3.
  ASSERT_TRUE(description.SwapTetrahedra(0, 2));
  for (int t = 0; t < 3; ++t) EXPECT_EQ(read.Tetrahedra().At(t).number, t + 1);
  EXPECT_EQ(read.TetrahedronName(0), "t3");
  EXPECT_EQ(read.TetrahedronName(2), "t1");
  EXPECT_TRUE(read.Tetrahedra().IsConsistent());
  EXPECT_EQ(CanonicalIsoSignature(read.Tetrahedra()), canonical);
  // The text changes with the order, and swapping back gives it again byte for byte.
  EXPECT_NE(DescriptionText(read), text);
  ASSERT_TRUE(description.SwapTetrahedra(2, 0));
  EXPECT_EQ(DescriptionText(read), text);

  // Index 3 is one past the last of the three and -1 is negative, so both are refused; swapping a
  // tetrahedron with itself succeeds and changes nothing.
  for (const auto& [a, b] : {std::pair{0, 3}, std::pair{-1, 0}}) EXPECT_FALSE(description.SwapTetrahedra(a, b));
  EXPECT_TRUE(description.SwapTetrahedra(1, 1));
  EXPECT_EQ(DescriptionText(read), text);

  // IndexOfTetrahedron goes by address: a default-made tetrahedron outside the list gives -1, and
  // so does null.
  for (int t = 0; t < 3; ++t) EXPECT_EQ(read.IndexOfTetrahedron(&read.Tetrahedra().At(t)), t);
  const TTetrahedron stray;
  EXPECT_EQ(read.IndexOfTetrahedron(&stray), -1);
  EXPECT_EQ(read.IndexOfTetrahedron(nullptr), -1);
}

// The details held follow the tetrahedra: each detail finds its tetrahedron,
// they give the same triangulation back, and they go when the tetrahedra
// change or are handed away.
TEST(TriangulationMembers, TheDetailsHeldStandForTheTetrahedra) {
  TScopedModelHeap heap;
  TTriangulationDescription description;
  const TTriangulationDescription& read = description;
  // Before any tetrahedra are set there are no details to give or to hand away.
  EXPECT_EQ(description.Details(), nullptr);
  EXPECT_EQ(description.DetachDetails(), nullptr);
  description.SetTetrahedra(SignatureTetrahedra("cPcbbbiht"));
  // Details exist once tetrahedra are set, and a second call returns the same object.
  TDetailsDescription* details = description.Details();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(description.Details(), details);
  ASSERT_EQ(details->DetailCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // Each detail's object leads to the tetrahedron at the same index.
    const TTetrahedron* tetrahedron = read.FindTetrahedronOfDetail(details->DetailAt(i).Object());
    ASSERT_NE(tetrahedron, nullptr);
    EXPECT_EQ(read.IndexOfTetrahedron(tetrahedron), i);
  }
  EXPECT_EQ(read.FindTetrahedronOfDetail(nullptr), nullptr);
  TTetrahedronList back;
  ASSERT_TRUE(TetrahedraFromDetails(*details, back));
  EXPECT_EQ(CanonicalIsoSignature(back), CanonicalIsoSignature(read.Tetrahedra()));

  // Building a spine leaves them as they are.
  TSpine spine;
  // Building a spine keeps the held details, so their objects still lead to their tetrahedra.
  ASSERT_EQ(description.BuildSpine(spine), 1);
  EXPECT_EQ(read.FindTetrahedronOfDetail(details->DetailAt(0).Object()), &read.Tetrahedra().At(0));

  // DetachDetails hands the held object to the caller, and its details then lead to no
  // tetrahedron.
  std::unique_ptr<TDetailsDescription> owned = description.DetachDetails();
  ASSERT_EQ(owned.get(), details);
  EXPECT_EQ(read.FindTetrahedronOfDetail(owned->DetailAt(0).Object()), nullptr);
  // Details can be asked for again after the hand-over, and the first detail of that object leads
  // to a tetrahedron.
  TDetailsDescription* again = description.Details();
  ASSERT_NE(again, nullptr);
  const TObjectHeader* first = again->DetailAt(0).Object();
  EXPECT_NE(read.FindTetrahedronOfDetail(first), nullptr);
  // Setting new tetrahedra drops the held details: the earlier first detail leads nowhere, and the
  // single new tetrahedron is all there is.
  description.SetTetrahedra(SignatureTetrahedra("bkaagj"));
  EXPECT_EQ(read.FindTetrahedronOfDetail(first), nullptr);
  EXPECT_EQ(read.TetrahedronCount(), 1);
}

TEST(TriangulationMembers, SetDetailsTakesCompleteDetailsOnly) {
  TScopedModelHeap heap;
  TTriangulationDescription description;
  description.SetTetrahedra(SignatureTetrahedra("cPcbbbiht"));
  const std::string before = DescriptionText(description);

  std::unique_ptr<TDetailsDescription> none;
  // A null pointer, empty details and one unglued detail are all refused. A refused pointer stays
  // with the caller and is not moved from, and the written text stays as it was.
  EXPECT_FALSE(description.SetDetails(std::move(none)));
  auto empty = std::make_unique<TDetailsDescription>();
  EXPECT_FALSE(description.SetDetails(std::move(empty)));
  EXPECT_NE(empty, nullptr);
  auto unglued = std::make_unique<TDetailsDescription>();
  unglued->NewDetail();
  EXPECT_FALSE(description.SetDetails(std::move(unglued)));
  EXPECT_NE(unglued, nullptr);
  EXPECT_EQ(DescriptionText(description), before);

  // Details are parsed from text, with one detail named D1.
  auto lens = std::make_unique<TDetailsDescription>();
  ASSERT_EQ(ParseDetails(*lens, "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n", 1),
            1);
  TDetailsDescription* taken = lens.get();
  // On success the pointer is taken and Details() returns that very object. The single tetrahedron
  // takes the detail's name D1 and a closed table whose homology is Z_5.
  ASSERT_TRUE(description.SetDetails(std::move(lens)));
  EXPECT_EQ(lens, nullptr);
  EXPECT_EQ(description.Details(), taken);
  const TTriangulationDescription& read = description;
  ASSERT_EQ(read.TetrahedronCount(), 1);
  EXPECT_EQ(read.TetrahedronName(0), "D1");
  EXPECT_EQ(read.FindTetrahedronOfDetail(taken->DetailAt(0).Object()), &read.Tetrahedra().At(0));
  EXPECT_TRUE(read.Tetrahedra().IsClosed());
  EXPECT_EQ(TriangulationHomology(read.Tetrahedra()), "Z_5");
}

}  // namespace

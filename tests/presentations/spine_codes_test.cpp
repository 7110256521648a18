// Signatures and dehydrated descriptions of the spines that the codes build.
#include <gtest/gtest.h>

#include <string>

#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "model/complex.h"
#include "model/object_header.h"
#include "presentations/triangulations/dehydrated_description.h"
#include "model/details_description.h"
#include "presentations/triangulations/facets.h"
#include "presentations/triangulations/iso_signature.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_description.h"
#include "presentations/triangulations/triangulation_details.h"
#include "support/model_heap.h"
#include "support/last_status.h"

namespace {

struct TCounts {
  int vertices;
  int edges;
  int cells;
};

// Counts each of the three kinds on its own through the complex's object list; objects of any
// other kind are not counted.
TCounts CountsOf(const TComplex& complex) {
  return {complex.Objects().CountOfKind(kVertexKind), complex.Objects().CountOfKind(kEdgeKind),
          complex.Objects().CountOfKind(kCellKind)};
}

TEST(SpineCodes, SignatureOfTheSpineOfASignatureIsTheSignature) {
  struct TCase {
    const char* signature;
    int cells;  // edge classes of the triangulation
  };
  // Each signature is read into details and built into a spine, and the spine's own signature must
  // equal the text it came from.
  const TCase cases[] = {{"bkaagj", 2}, {"cMcabbgqs", 3}, {"cMcabbjaj", 3}, {"bkaajj", 2},
                         {"bkaajn", 2}, {"cPcbbbiht", 2}, {"cPcbbbdxm", 2}, {"fvPQcdecedekrsnrs", 6}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.signature);
    // A fresh heap for each case, so the leak check at the end of the loop body sees only this
    // case's blocks.
    TScopedModelHeap heap;
    {
      ASSERT_TRUE(IsIsoSignatureText(c.signature));
      TDetailsDescription details;
      ASSERT_EQ(IsoSignatureToDetails(c.signature, details), 1);
      TComplex spine;
      ASSERT_EQ(details.BuildComplex(spine, 1), 1);
      const int n = details.DetailCount();
      TCounts counts = CountsOf(spine);
      // Each detail gives one vertex and two edges of the spine. For the last case, with 5
      // details, that is 5 vertices and 10 edges, while its cells are its 6 edge classes.
      EXPECT_EQ(counts.vertices, n);
      EXPECT_EQ(counts.edges, 2 * n);
      EXPECT_EQ(counts.cells, c.cells);

      TIsoSignature signature;
      // The spine's signature must come back as the very text that was read, so every case is
      // already written in the canonical form ComputeOfComplex gives.
      EXPECT_EQ(signature.ComputeOfComplex(spine, 2), c.signature);
      TTriangulationDescription canonical;
      // The canonical text is itself a triangulation text; read back, its tetrahedra must give the
      // signature again.
      ASSERT_EQ(canonical.Parse(signature.CanonicalText()), 1) << signature.CanonicalText();
      EXPECT_EQ(CanonicalIsoSignature(canonical.Tetrahedra()), c.signature);
      // rfind from position 0 matches only at the start, so the text must open with the written
      // header and a first tetrahedron named T1.
      EXPECT_EQ(signature.CanonicalText().rfind("\t\ttriangulation\r\n\r\n\tT1(", 0), 0u);
    }
    // The inner block has ended, so the details, spine, signature and canonical description are
    // destroyed; a block still live here leaked from them.
    EXPECT_EQ(heap.LiveBlocks(), 0u);
  }
}

TEST(SpineCodes, DehydrationsOfSpinesComeBack) {
  // Each dehydration goes to details, then to a spine, then back to letters; the letters must
  // match, so each input is already in the form FromComplex writes.
  for (const char* dehydration : {"baaaabj", "cabbbbaei", "cabbbbapt"}) {
    SCOPED_TRACE(dehydration);
    TScopedModelHeap heap;
    TDetailsDescription details;
    ASSERT_EQ(DehydrationToDetails(dehydration, details), 1);
    TComplex spine;
    ASSERT_EQ(details.BuildComplex(spine, 1), 1);
    TDehydratedDescription description;
    EXPECT_EQ(description.FromComplex(spine), dehydration);
  }
}

TEST(SpineCodes, FacetsOfTheFourSimplexBoundaryGiveTheSpineOfTheSphere) {
  TScopedModelHeap heap;
  TFacetsDescription facets;
  // The five facets of the boundary of the 4-simplex, each leaving out one of the labels 1 to 5.
  ASSERT_EQ(facets.Parse("facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]", nullptr, 1), 1);
  TTetrahedronList tetrahedra;
  facets.ToTetrahedra(tetrahedra);
  TDetailsDescription details;
  ASSERT_TRUE(DetailsFromTetrahedra(tetrahedra, details));
  TComplex spine;
  ASSERT_EQ(details.BuildComplex(spine, 1), 1);
  TCounts counts = CountsOf(spine);
  // One vertex and two edges per tetrahedron give 5 and 10; the 10 cells match the 10 pairs of
  // labels, each pair being an edge class.
  EXPECT_EQ(counts.vertices, 5);
  EXPECT_EQ(counts.edges, 10);
  EXPECT_EQ(counts.cells, 10);
  TIsoSignature signature;
  EXPECT_FALSE(signature.ComputeOfComplex(spine, 1).empty());
}

TEST(SpineCodes, TriangulationOfASpineReadsBackAsTheSameTriangulation) {
  TScopedModelHeap heap;
  TDetailsDescription details;
  ASSERT_EQ(IsoSignatureToDetails("fvPQcdecedekrsnrs", details), 1);
  TComplex spine;
  ASSERT_EQ(details.BuildComplex(spine, 1), 1);
  TTriangulationDescription triangulation;
  // FromComplex names the tetrahedra v1, v2 and so on, so the names passed below match the ones it
  // made.
  ASSERT_EQ(triangulation.FromComplex(spine), 1);
  EXPECT_EQ(triangulation.TetrahedronName(0), "v1");
  TOutput output;
  // The hand-built lines get the same header and footer that Write produces, so Parse accepts
  // them.
  output.AppendText("\t\ttriangulation\r\n\r\n");
  for (int t = 0; t < triangulation.TetrahedronCount(); ++t) {
    output.NewLines(1);
    PrintTetrahedronLines(output, triangulation.Tetrahedra(), t, {"v1", "v2", "v3", "v4", "v5"});
  }
  output.AppendText("\r\n\t\tend\r\n");
  TTriangulationDescription back;
  ASSERT_EQ(back.Parse(output.Text()), 1) << output.Text();
  EXPECT_EQ(CanonicalIsoSignature(back.Tetrahedra()), "fvPQcdecedekrsnrs");

  // A complex that is no special spine has no triangulation.
  TComplex empty;
  TTriangulationDescription none;
  // A complex with no objects fails and leaves no tetrahedra behind.
  EXPECT_EQ(none.FromComplex(empty), 0);
  EXPECT_EQ(none.TetrahedronCount(), 0);
}

TEST(SpineCodes, DetailsAndTetrahedraConvertBothWays) {
  TScopedModelHeap heap;
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  ASSERT_EQ(DecodeIsoSignature("fvPQcdecedekrsnrs", tetrahedra, position), TIsoSigError::kNone);
  TDetailsDescription details;
  ASSERT_TRUE(DetailsFromTetrahedra(tetrahedra, details, nullptr));
  EXPECT_EQ(details.CheckComplete(1), 1);
  // Details are numbered from 1 by place, so the fifth is number 5.
  EXPECT_EQ(details.DetailAt(4).Number(), 5);
  TTetrahedronList back;
  std::vector<std::string> names;
  ASSERT_TRUE(TetrahedraFromDetails(details, back, &names));
  ASSERT_EQ(back.Count(), 5);
  for (int t = 0; t < 5; ++t) {
    // Each rebuilt tetrahedron points at the object of the detail it came from, and its neighbours
    // and gluings match the decoded table face by face.
    EXPECT_EQ(back.At(t).detail, details.DetailAt(t).Object());
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(back.At(t).neighbour[f], tetrahedra.At(t).neighbour[f]);
      EXPECT_EQ(back.At(t).gluing[f], tetrahedra.At(t).gluing[f]);
    }
  }
  // Details carry no names, so each of the five names handed back is empty.
  EXPECT_EQ(names, std::vector<std::string>(5));
}

// A word that reads whole only when its steps may leave faces unglued is the
// signature of a triangulation with boundary: one tetrahedron with faces 0
// and 1 free and face 2 glued to face 3 ("bGab": the steps 0, 0, 2 in "G",
// the destination "a", the map 0132 of index 1). A closed signature, one cut
// short, or one whose gluing meets a face used already is none.
TEST(SpineCodes, SignaturesWithBoundaryFacesAreCounted) {
  EXPECT_EQ(IsoSignatureBoundaryFaces("bGab"), 2);
  // A result of 0 covers closed signatures and unreadable words alike, so it does not tell them
  // apart.
  for (const char* word : {"bkaajn", "bkaa", "bGa", "bGaa", "bGab*", "cPcbbbdxm"})
    EXPECT_EQ(IsoSignatureBoundaryFaces(word), 0) << word;
}

TEST(SpineCodes, UnreadableCodesAddNoDetailsAndSayWhy) {
  TScopedModelHeap heap;
  {
    TDetailsDescription details;
    // The blanks around the word and the % comment after it are dropped. The message quotes only
    // 'bkabgj' and counts its characters from 1, the fourth being its second 'b'.
    EXPECT_EQ(IsoSignatureToDetails("  bkabgj  % destination out of range", details), 0);
    // A failed read adds no details.
    EXPECT_EQ(details.DetailCount(), 0);
    EXPECT_EQ(LastStatus(),
              "'bkabgj' is not an isomorphism signature: character 4 'b' names a tetrahedron beyond the 1 it has");
    // LastStatus holds only the latest message, so each message is checked straight after its own
    // call.
    EXPECT_EQ(IsoSignatureToDetails("bkaa*j", details), 0);
    EXPECT_EQ(LastStatus(), "'bkaa*j' is not an isomorphism signature: character 5 '*' is outside the signature alphabet");
    EXPECT_EQ(IsoSignatureToDetails("baaagj", details), 0);
    EXPECT_EQ(LastStatus(),
              "'baaagj' is not the isomorphism signature of a closed triangulation: character 2 'a' leaves a face unglued");
  }
  {
    TDetailsDescription details;
    // Letters of a dehydration are counted from 1 as well: letter 5 of 'baaacbj' is 'c'.
    EXPECT_EQ(DehydrationToDetails("baaacbj", details), 0);
    EXPECT_EQ(details.DetailCount(), 0);
    EXPECT_EQ(LastStatus(),
              "'baaacbj' is not a dehydrated description: letter 5 'c' names a tetrahedron beyond the 1 it has");
    EXPECT_EQ(DehydrationToDetails("babaaaa", details), 0);
    EXPECT_EQ(LastStatus(),
              "'babaaaa' is not a dehydrated description: its gluing bits call for 1 gluings to reached "
              "tetrahedra, not 2");
  }
}

}  // namespace

/*
 * Checks the corner tables of TDetail and the per-face gluing, correspondence and edge state that
 * a detail keeps. The table tests check FaceCornerMap, OppositeCorner and EdgeIndexOfCorners
 * against each other and against a local numbering of corner pairs, so a change to one table shows
 * up as a mismatch. The object tests create details through a TObjectManager inside a
 * TScopedModelHeap, glue faces in pairs and read the three-entry maps back from both sides. They
 * also attach edge ends at a vertex and look faces up by edge. Some steps rely on earlier ones:
 * the overwrite check follows a refused second gluing, and FaceOfEdge runs only after edgeIndex
 * has been written.
 */
#include "model/detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "support/model_heap.h"

namespace {

// The edge number of the pair of corners {a, b}: 0 {1,2}, 1 {0,2}, 2 {0,1},
// 3 {0,3}, 4 {1,3}, 5 {2,3}.
int EdgeNumberOfCorners(int a, int b) {
  // Compared as sets, so the order of a and b does not matter; a == b gives a one-element set that
  // matches no edge, and the lookup returns -1.
  std::set<int> pair{a, b};
  const std::set<int> edges[6] = {{1, 2}, {0, 2}, {0, 1}, {0, 3}, {1, 3}, {2, 3}};
  for (int e = 0; e < 6; ++e)
    if (edges[e] == pair) return e;
  return -1;
}

}  // namespace

// Corner numbers and face numbers share the range 0 to 3, and face f must hold exactly the three
// corners other than f.
TEST(DetailTables, EachFaceHoldsTheThreeOtherCorners) {
  for (int face = 0; face < 4; ++face) {
    std::set<int> corners;
    for (int p = 0; p < 3; ++p) corners.insert(TDetail::FaceCornerMap(face, p));
    EXPECT_EQ(corners.size(), 3u);
    EXPECT_EQ(corners.count(face), 0u) << "face " << face << " is opposite its corner";
  }
  EXPECT_EQ(TDetail::FaceCornerMap(0, 0), 3);
  EXPECT_EQ(TDetail::FaceCornerMap(2, 1), 0);
  // Face 4 and position 3 are out of range and read as -1.
  EXPECT_EQ(TDetail::FaceCornerMap(4, 0), -1);
  EXPECT_EQ(TDetail::FaceCornerMap(0, 3), -1);
}

TEST(DetailTables, OppositeCornerIsTheCommonPosition) {
  // Corner a stands in face b at the same position as corner b in face a.
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      if (a == b) {
        EXPECT_EQ(OppositeCorner(a, b), -1);
        continue;
      }
      // The position where corner a stands in face b is also where b stands in face a; for
      // example, corners 2 and 3 give position 2, as checked below.
      int position = OppositeCorner(a, b);
      ASSERT_GE(position, 0);
      EXPECT_EQ(TDetail::FaceCornerMap(b, position), a) << a << " in face " << b;
      EXPECT_EQ(TDetail::FaceCornerMap(a, position), b) << b << " in face " << a;
    }
  }
  EXPECT_EQ(OppositeCorner(2, 3), 2);
  EXPECT_EQ(OppositeCorner(1, 2), 0);
  EXPECT_EQ(OppositeCorner(0, 5), -1);
}

TEST(DetailTables, EdgeIndexNamesTheEdgeOppositeTheCorner) {
  // The edge at position p of face f joins the two corners of f other than
  // the one at p.
  for (int face = 0; face < 4; ++face) {
    for (int p = 0; p < 3; ++p) {
      // The positions after p hold the two corners other than the one at p. For face 0 and p 1
      // these are FaceCornerMap(0, 2) and FaceCornerMap(0, 0) = 3, and the expected 4 below is
      // edge {1,3}.
      int a = TDetail::FaceCornerMap(face, (p + 1) % 3);
      int b = TDetail::FaceCornerMap(face, (p + 2) % 3);
      EXPECT_EQ(EdgeIndexOfCorners(face, p), EdgeNumberOfCorners(a, b)) << face << "," << p;
    }
  }
  EXPECT_EQ(EdgeIndexOfCorners(0, 1), 4);
  EXPECT_EQ(EdgeIndexOfCorners(1, 0), 3);
  EXPECT_EQ(EdgeIndexOfCorners(-1, 0), -1);
}

TEST(Detail, AFreshDetailIsUnglued) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle d(objects.CreateObject(kDetailKind));
  // A detail gets the vertex form of display name.
  EXPECT_STREQ(d.DisplayName(), "v1");
  EXPECT_EQ(TDetail::Mark(d), 0);
  const TDetail* detail = TDetail::Of(d);
  ASSERT_NE(detail, nullptr);
  for (int f = 0; f < 4; ++f) {
    EXPECT_FALSE(TDetail::Partner(d, f).IsValid());
    EXPECT_EQ(TDetail::PartnerFace(d, f), -1);
    EXPECT_EQ(detail->edgeSlot[f], -1);
    EXPECT_EQ(detail->edgeIndex[f], -1);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(TDetail::Correspondence(d, f, p), -1);
  }
  for (int e = 0; e < 6; ++e) EXPECT_EQ(detail->edgeValue[e], -1);
  // Null details answer with defaults. SetCorrespondence on null still returns 1, so its result
  // alone does not show that anything was stored.
  EXPECT_EQ(TDetail::PartnerFace(nullptr, 0), -1);
  EXPECT_EQ(TDetail::Mark(nullptr), 0);
  EXPECT_EQ(TDetail::SetCorrespondence(nullptr, 0, 0, 1, 1), 1);
}

TEST(Detail, GluingFacesSetsBothSidesAndTheParityFollowsTheMap) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle a(objects.CreateObject(kDetailKind));
  THandle b(objects.CreateObject(kDetailKind));
  // Stores the map {2,0,1} on face 1 of a and its inverse on face 3 of b. Because a sends 0 to 2,
  // 1 to 0 and 2 to 1, b sends 2 to 0, 0 to 1 and 1 to 2, which gives {1,2,0}.
  TDetail::GlueFaces(a, 1, b, 3, 2, 0, 1, 1);
  int x, y, z;
  TDetail::FaceCorrespondences(a, 1, &x, &y, &z);
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{2, 0, 1}));
  TDetail::FaceCorrespondences(b, 3, &x, &y, &z);
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(TDetail::Partner(a, 1).Object(), b.Object());
  EXPECT_EQ(TDetail::PartnerFace(b, 3), 1);
  EXPECT_TRUE(TDetail::FaceMapIsEven(a, 1));  // a rotation keeps the cyclic order

  struct Case {
    int x, y, z;
    bool even;
  };
  // The identity and the two rotations are even; the three maps that swap one pair are odd.
  const Case cases[] = {{0, 1, 2, true}, {1, 2, 0, true}, {2, 0, 1, true},
                        {0, 2, 1, false}, {1, 0, 2, false}, {2, 1, 0, false}};
  for (const Case& c : cases) {
    THandle d(objects.CreateObject(kDetailKind));
    THandle e(objects.CreateObject(kDetailKind));
    ASSERT_EQ(GlueDetailsSymmetric(d, 0, e, 2, c.x, c.y, c.z, 1), 1);
    EXPECT_EQ(TDetail::FaceMapIsEven(d, 0), c.even) << c.x << c.y << c.z;
    EXPECT_EQ(TDetail::FaceMapIsEven(e, 2), c.even);  // the inverse has the same parity
    // The two maps are inverse to each other.
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(TDetail::Correspondence(e, 2, TDetail::Correspondence(d, 0, p)), p);
  }
  EXPECT_FALSE(TDetail::FaceMapIsEven(nullptr, 0));

  // A map that is no permutation of the three corners glues nothing.
  THandle d(objects.CreateObject(kDetailKind));
  // {0,0,1} repeats corner 0, and the next call uses 3, which is no position, so faces 0 and 2 of
  // a and face 1 of d all stay unglued.
  EXPECT_EQ(GlueDetailsSymmetric(a, 0, d, 0, 0, 0, 1, 1), 0);
  TDetail::GlueFaces(a, 2, d, 1, 0, 3, 1, 1);
  EXPECT_FALSE(TDetail::Partner(a, 0).IsValid());
  EXPECT_FALSE(TDetail::Partner(a, 2).IsValid());
  EXPECT_EQ(TDetail::Correspondence(d, 1, 0), -1);
}

TEST(Detail, ASecondGluingOfACornerIsRefusedUnlessOverwriting) {
  TScopedModelHeap heap;
  TObjectManager objects;
  objects.SetCreationTag(1);
  THandle d(objects.CreateObject(kDetailKind));
  d.SetName(nullptr, "T");
  ASSERT_EQ(TDetail::SetCorrespondence(d, 2, 1, 0, 1), 1);
  // With the last argument 1, a position that is already set is refused and keeps its value;
  // passing 2 instead, as below, overwrites it.
  EXPECT_EQ(TDetail::SetCorrespondence(d, 2, 1, 2, 1), 0);
  EXPECT_EQ(TDetail::Correspondence(d, 2, 1), 0);
  TString last;
  GetLastStatusText(last);
  EXPECT_EQ(std::string(last.CStr()), "Detail representation error : Gluing of T_3 arc 2 is already defined");
  EXPECT_EQ(TDetail::SetCorrespondence(d, 2, 1, 2, 2), 1);
  EXPECT_EQ(TDetail::Correspondence(d, 2, 1), 2);
  EXPECT_EQ(TDetail::SetCorrespondence(d, 4, 0, 1, 2), 0);  // no such face
}

TEST(Detail, AttachingEdgeEndsRecordsTheirSlots) {
  TScopedModelHeap heap;
  TComplex spine;
  TObjectManager& objects = spine.Objects();
  THandle d(objects.CreateObject(kDetailKind));
  THandle v(objects.CreateObject(kVertexKind));
  THandle e(objects.CreateObject(kEdgeKind));
  THandle f(objects.CreateObject(kEdgeKind));
  TDetail::SetVertex(d, v);
  // Records e's end 1 in face 2 and f's end 2 in face 0; FaceFlag keeps the end number, and f's
  // end 2 becomes the detail's vertex v.
  TDetail::AttachEdgeEnd(d, e, 1, 2);
  TDetail::AttachEdgeEnd(d, f, 2, 0);
  EXPECT_EQ(TDetail::FaceEdge(d, 2).Object(), e.Object());
  EXPECT_EQ(TDetail::FaceEdge(d, 0).Object(), f.Object());
  EXPECT_EQ(TDetail::FaceFlag(d, 0), 2);
  EXPECT_EQ(TEdge::End(f, 2).Object(), v.Object());
  EXPECT_FALSE(TDetail::FaceEdge(d, 1).IsValid());
  // Found back by edge and end; the wrong end or an edge not at the vertex finds nothing.
  EXPECT_EQ(TDetail::FindFaceByEdge(d, e, 1), 2);
  EXPECT_EQ(TDetail::FindFaceByEdge(d, f, 2), 0);
  EXPECT_EQ(TDetail::FindFaceByEdge(d, e, 2), -1);
  EXPECT_EQ(TDetail::FindFaceByEdge(d, nullptr, 1), -1);

  // Faces found from the spine's edges: face 2 holds e's first end.
  TDetail* detail = TDetail::Of(d);
  // FaceOfEdge and CommonEdge work from edgeIndex, the edge's index in the spine's manager, so it
  // is filled in here before they are called.
  detail->edgeIndex[2] = objects.IndexOf(e);
  detail->edgeIndex[0] = objects.IndexOf(f);
  EXPECT_EQ(TDetail::FaceOfEdge(d, spine, e, 1, 0), 2);
  EXPECT_EQ(TDetail::FaceOfEdge(d, spine, e, 1, 1), -1);
  EXPECT_EQ(TDetail::FaceOfEdge(d, spine, f, 2, 0), 0);
  // e, passed against, arrives through face 2; f leaves through face 0.
  EXPECT_EQ(TDetail::CommonEdge(d, spine, e, 2, f, 2), OppositeCorner(2, 0));

  // The value is stored by corner pair: corners 0 and 1 land in edgeValue[4], not in slot 2 of the
  // local numbering above.
  TDetail::SetEdgeValue(d, 11, 0, 1);
  EXPECT_EQ(TDetail::EdgeValue(d, 0, 1), 11);
  EXPECT_EQ(detail->edgeValue[4], 11);
  // Clearing the vertex also drops the face edges, so the lookup by edge stops finding face 2.
  TDetail::ClearVertex(d);
  EXPECT_FALSE(TDetail::Vertex(d).IsValid());
  EXPECT_FALSE(TDetail::FaceEdge(d, 2).IsValid());
  EXPECT_EQ(TDetail::FindFaceByEdge(d, e, 1), -1);
}

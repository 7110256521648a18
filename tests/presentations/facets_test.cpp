/*
 * Tests the reader of facets lists, in which each entry names four vertex labels of a simplex and
 * simplices sharing three labels are glued along that face. Parse reads the list and fails as a
 * whole, with a status and a message naming the entry, while AddSimplex, FindFace and the
 * per-simplex lookups are also called directly. ToTetrahedra turns a parsed list into a
 * TTetrahedronList whose closedness, consistency and homology are checked. TPlainFacets restates
 * the gluing rule as a walk over every earlier simplex, and a seeded random test requires the
 * reader's indexed lookup to glue and refuse exactly as that walk does.
 */
#include "presentations/triangulations/facets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "triangulation_homology_support.h"
#include "support/last_status.h"

namespace {

// The five entries are the four-label subsets of {1,...,5}, so each three-label face lies in
// exactly two entries; for example, {1,2,3} is in [1,2,3,4] and [1,2,3,5].
constexpr const char* kSimplexBoundary = "facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]";

TEST(Facets, BoundaryOfTheFourSimplexIsTheThreeSphere) {
  ASSERT_TRUE(IsFacetsText(kSimplexBoundary));
  TFacetsDescription facets;
  ASSERT_EQ(facets.Parse(kSimplexBoundary, nullptr, 1), 1);
  EXPECT_EQ(facets.Status(), TFacetsDescription::kGood);
  ASSERT_EQ(facets.SimplexCount(), 5);
  TTetrahedronList tetrahedra;
  EXPECT_EQ(facets.ToTetrahedra(tetrahedra), 20);
  EXPECT_TRUE(tetrahedra.IsClosed());
  EXPECT_TRUE(tetrahedra.IsConsistent());
  EXPECT_EQ(TriangulationHomology(tetrahedra), "0");
  // Every face of the boundary is glued label to label.
  for (int t = 0; t < 5; ++t) {
    const TFacetSimplex& s = facets.Simplex(t);
    for (int f = 0; f < 4; ++f) {
      const TFacetSimplex& n = facets.Simplex(tetrahedra.At(t).neighbour[f]);
      for (int c = 0; c < 4; ++c) {
        if (c == f) continue;
        EXPECT_EQ(n.labels[tetrahedra.At(t).gluing[f][static_cast<std::size_t>(c)]], s.labels[c]);
      }
    }
  }
}

// Separators, line breaks, comments, entry order, the order inside an entry and stray closing
// brackets do not change the result, which is checked through the homology of the built
// tetrahedra.
TEST(Facets, LayoutVariantsReadAlike) {
  const char* texts[] = {
      "facets: [[1 2 3 4] [1 2 3 5] [1 2 4 5] [1 3 4 5] [2 3 4 5]]",
      "facets=[\r\n [1,2,3,4],\r\n [1,2,3,5], % a comment\r\n [1,2,4,5],[1,3,4,5],\t[2,3,4,5]\r\n]",
      "facets [[5,4,3,2],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,1]];",
      // Every "]" after an entry is passed over with the separators: the
      // list's own closing bracket may be missing or repeated, or close an
      // entry early.
      "facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]",
      "facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]]",
      "facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]]];",
      "facets [[1,2,3,4]],[1,2,3,5];[1,2,4,5]] [1,3,4,5],[2,3,4,5]]",
  };
  for (const char* text : texts) {
    TFacetsDescription facets;
    EXPECT_EQ(facets.Parse(text, nullptr, 1), 1) << text;
    TTetrahedronList tetrahedra;
    facets.ToTetrahedra(tetrahedra);
    EXPECT_EQ(TriangulationHomology(tetrahedra), "0") << text;
  }
}

TEST(Facets, RecognitionTest) {
  EXPECT_TRUE(IsFacetsText("facets [[1,2,3,4],[1,2,3,5]]"));
  EXPECT_TRUE(IsFacetsText("% note\n  facets [[1,2,3,4]]"));
  // "facets [[1,2,3,4]]" is 18 characters, and with two spaces the text is 20, which is too short
  // to be recognised although its content is valid.
  EXPECT_FALSE(IsFacetsText("facets [[1,2,3,4]]  "));  // exactly 20 characters
  EXPECT_FALSE(IsFacetsText("Facets [[1,2,3,4],[1,2,3,5]]"));
  EXPECT_FALSE(IsFacetsText("triangulation [1,2,3,4] (1,2,3) - (1,2,4) end"));
}

// Each failure returns 0, sets the matching status, keeps no simplex even when earlier entries
// were read, and reports entries counted from 1.
TEST(Facets, FailuresHaveTheirStatusAndAMessageNamingTheEntry) {
  struct TCase {
    const char* text;
    int status;
    const char* message;
  };
  const TCase cases[] = {
      {"facets [[1,2,3,4],[1,2,3,5]]", TFacetsDescription::kUngluedFace,
       "Facets: the face {2,3,4} of entry 1 [1,2,3,4] is glued to no other simplex"},
      {"facets [[1,2,3,4],[1,2,3,5],[1,2,3,6]]", TFacetsDescription::kFaceSharedByThree,
       "Facets: the face {1,2,3} of entry 3 [1,2,3,6] is shared by more than two simplices"},
      {"facets [[1,2,3,4],[1,2,3]]", TFacetsDescription::kLabelNotANumber,
       "Facets: vertex label 4 of entry 2 is not a number at ']]'"},
      {"facets [[1,2,3,4],[1,2,x,4]]", TFacetsDescription::kLabelNotANumber,
       "Facets: vertex label 3 of entry 2 is not a number at 'x,4]]'"},
      {"facets [[1,2,3,4,5],[1,2,3,5]]", TFacetsDescription::kMissingClosingBracket,
       "Facets: entry 1 should end with ']' after four vertex labels, at '5],[1,2,3,5]]'"},
      {"facets [[1,2,3,4],(1,2,3,5)]", TFacetsDescription::kMissingOpeningBracket,
       "Facets: entry 2 should start with '[' at '(1,2,3,5)]'"},
      {"facets 1,2,3,4 and more text", TFacetsDescription::kMissingOpeningBracket,
       "Facets: entry 1 should start with '[' at '1,2,3,4'"},
      {"facets [                    ", TFacetsDescription::kNoEntries, "Facets: the list has no entries"},
      {"facets [                    ]", TFacetsDescription::kMissingOpeningBracket,
       "Facets: entry 1 should start with '[' at ']'"},
      // The brackets after an entry are passed over, words are not.
      {"facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]] and more", TFacetsDescription::kMissingOpeningBracket,
       "Facets: entry 6 should start with '[' at 'and'"},
      {"facets [[1,2,3,4],[1,2,2,5]]", TFacetsDescription::kRepeatedLabel,
       "Facets: entry 2 [1,2,2,5] names the vertex label 2 twice"},
  };
  for (const TCase& c : cases) {
    TFacetsDescription facets;
    EXPECT_EQ(facets.Parse(c.text, nullptr, 1), 0) << c.text;
    EXPECT_EQ(facets.Status(), c.status) << c.text;
    EXPECT_EQ(facets.SimplexCount(), 0) << c.text;
    EXPECT_EQ(LastStatus(), c.message) << c.text;
  }
}

// The copies share all four faces, yet only face 0 of each is glued, since one earlier simplex is
// glued to a new one along a single face.
TEST(Facets, EqualEntriesAreGluedAlongOneFaceOnly) {
  TFacetsDescription facets;
  ASSERT_EQ(facets.AddSimplex(1, 2, 3, 4), 1);
  ASSERT_EQ(facets.AddSimplex(1, 2, 3, 4), 1);
  EXPECT_EQ(facets.Simplex(0).neighbour[0], 1);
  EXPECT_EQ(facets.Simplex(0).neighbourFace[0], 0);
  EXPECT_EQ(facets.Simplex(0).neighbour[1], -1);
  EXPECT_EQ(facets.Simplex(1).neighbour[1], -1);
  // A third copy would share the glued face: refused, and nothing changes.
  EXPECT_EQ(facets.AddSimplex(1, 2, 3, 4), 0);
  EXPECT_EQ(facets.Status(), TFacetsDescription::kFaceSharedByThree);
  EXPECT_EQ(facets.SimplexCount(), 2);
  EXPECT_EQ(facets.Simplex(1).neighbour[0], 0);
}

// The copy matches face {2,3,4} of the first simplex, which is still free, but also {1,2,3}, which
// already joins the first two, so it is refused, and the gluing to the first is never written.
TEST(Facets, RefusedSimplexLeavesEarlierGluingsAlone) {
  TFacetsDescription facets;
  ASSERT_EQ(facets.AddSimplex(1, 2, 3, 4), 1);
  ASSERT_EQ(facets.AddSimplex(1, 2, 3, 5), 1);
  // A copy of the first would glue to it along {2,3,4}, then meets the
  // second's glued face {1,2,3}.
  EXPECT_EQ(facets.AddSimplex(1, 2, 3, 4), 0);
  EXPECT_EQ(facets.SimplexCount(), 2);
  EXPECT_EQ(facets.Simplex(0).neighbour[0], -1) << "the face {2,3,4} of the first stays free";
}

// Face f leaves out corner f: for [7,3,9,4], face 0 is {3,9,4} and face 1 is {7,9,4}, matched in
// any order, and {3,7,9} leaves out corner 3, so FindFace gives face 3.
TEST(Facets, FaceLookupAndCorners) {
  TFacetsDescription facets;
  ASSERT_EQ(facets.AddSimplex(7, 3, 9, 4), 1);
  EXPECT_EQ(facets.Simplex(0).SimplexFaceOfLabels(9, 4, 3), 0);
  EXPECT_EQ(facets.Simplex(0).SimplexFaceOfLabels(4, 7, 9), 1);
  EXPECT_EQ(facets.Simplex(0).SimplexFaceOfLabels(7, 3, 5), -1);
  EXPECT_EQ(facets.Simplex(0).CornerOfLabel(9), 2);
  EXPECT_EQ(facets.Simplex(0).CornerOfLabel(5), -1);
  int simplex = -1;
  int face = -1;
  EXPECT_EQ(facets.FindFace(3, 7, 9, simplex, face), 1);
  EXPECT_EQ(simplex, 0);
  EXPECT_EQ(face, 3);
  EXPECT_EQ(facets.FindFace(3, 7, 8, simplex, face), 0);
}

// In mode 2 the entries are read without the keyword, and reading stops at the first text that
// does not open an entry, leaving position at "(2,3,4)".
TEST(Facets, ListInsideOtherTextEndsAtTheFirstNonEntry) {
  TFacetsDescription facets;
  std::size_t position = 0;
  std::string text = "[1,2,3,4] [1,2,3,5] (2,3,4) - (2,3,5) end";
  ASSERT_EQ(facets.Parse(text, &position, 2), 1);
  EXPECT_EQ(facets.SimplexCount(), 2);
  EXPECT_EQ(text.substr(position, 7), "(2,3,4)");
  EXPECT_EQ(facets.Parse("(1,2,3) - (1,2,4)", &position, 2), 0);
  EXPECT_EQ(facets.Status(), TFacetsDescription::kMissingOpeningBracket);
}

// The gluing rule walked over every earlier simplex, written out plainly:
// the reader finds the simplices to visit through an index by face, and must
// glue and refuse exactly as this walk does.
struct TPlainFacets {
  std::vector<TFacetSimplex> simplices;

  // Returns false and changes nothing for a repeated label or for a face that would be shared by
  // three simplices; otherwise it appends the simplex with its gluings.
  bool Add(const int (&labels)[4]) {
    TFacetSimplex simplex;
    for (int i = 0; i < 4; ++i) simplex.labels[i] = labels[i];
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        if (labels[i] == labels[j]) return false;
    for (int f = 0; f < 4; ++f) {
      // Face f takes the labels after corner f, sorted; for [7,3,9,4], face 1 takes 9, 4, 7 and
      // stores {4,7,9}, so faces compare equal whatever order the entries list them in.
      for (int k = 0; k < 3; ++k) simplex.faceLabels[f][k] = labels[(f + 1 + k) % 4];
      std::sort(simplex.faceLabels[f], simplex.faceLabels[f] + 3);
    }
    simplex.index = static_cast<int>(simplices.size());
    auto complete = [](const TFacetSimplex& s) {
      return s.neighbour[0] >= 0 && s.neighbour[1] >= 0 && s.neighbour[2] >= 0 && s.neighbour[3] >= 0;
    };
    // Gluings to earlier simplices are only collected here and written after every earlier simplex
    // has been checked, so a refusal found later leaves the earlier simplices as they were.
    std::vector<std::array<int, 3>> glued;  // other, its face, new face
    for (const TFacetSimplex& other : simplices) {
      // Complete simplices have no free face to offer. Once the new simplex has four gluings it is
      // complete, so no further simplex is glued to it.
      if (glued.size() >= 4 || complete(other) || complete(simplex)) continue;
      for (int fo = 0; fo < 4; ++fo) {
        int fn = 0;
        while (fn < 4 && !std::equal(other.faceLabels[fo], other.faceLabels[fo] + 3, simplex.faceLabels[fn])) ++fn;
        if (fn == 4) continue;
        // A matching face that is already glued on either side would be shared by three simplices,
        // so the whole addition is refused.
        if (other.neighbour[fo] >= 0 || simplex.neighbour[fn] >= 0) return false;
        simplex.neighbour[fn] = other.index;
        simplex.neighbourFace[fn] = fo;
        glued.push_back({other.index, fo, fn});
        // Only the first matching face of each earlier simplex is glued, which is why two equal
        // entries meet along face 0 alone.
        break;
      }
    }
    for (const auto& g : glued) {
      simplices[static_cast<std::size_t>(g[0])].neighbour[g[1]] = simplex.index;
      simplices[static_cast<std::size_t>(g[0])].neighbourFace[g[1]] = g[2];
    }
    simplices.push_back(simplex);
    return true;
  }
};

// The fixed seed makes every round repeatable, and with only 5 to 8 labels the 40 entries of a
// round share faces often enough to hit refusals.
TEST(Facets, IndexedGluingAgreesWithTheWalkOverAllSimplices) {
  std::mt19937 random(3);
  for (int round = 0; round < 300; ++round) {
    // Few labels, so that faces are shared often, by two simplices and more.
    const int labelCount = 5 + round % 4;
    TFacetsDescription facets;
    TPlainFacets plain;
    for (int n = 0; n < 40; ++n) {
      // Four distinct labels; now and then a repeated one, which is refused.
      std::vector<int> pool(static_cast<std::size_t>(labelCount));
      std::iota(pool.begin(), pool.end(), 1);
      std::shuffle(pool.begin(), pool.end(), random);
      int labels[4] = {pool[0], pool[1], pool[2], pool[3]};
      // About one entry in thirty repeats a label; both sides must refuse it, which ends the
      // round.
      if (random() % 30 == 0) labels[3] = labels[0];
      const bool added = plain.Add(labels);
      ASSERT_EQ(facets.AddSimplex(labels[0], labels[1], labels[2], labels[3]) == 1, added) << round;
      if (!added) break;
    }
    ASSERT_EQ(facets.SimplexCount(), static_cast<int>(plain.simplices.size()));
    for (int i = 0; i < facets.SimplexCount(); ++i) {
      for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(facets.Simplex(i).neighbour[f], plain.simplices[i].neighbour[f]) << round;
        EXPECT_EQ(facets.Simplex(i).neighbourFace[f], plain.simplices[i].neighbourFace[f]) << round;
      }
    }
    // FindFace names the first simplex with the face.
    for (int a = 1; a <= labelCount; ++a) {
      int simplex = -1;
      int face = -1;
      const int found = facets.FindFace(a, a % labelCount + 1, (a + 1) % labelCount + 1, simplex, face);
      int expected = -1;
      for (const TFacetSimplex& s : plain.simplices) {
        if (s.SimplexFaceOfLabels(a, a % labelCount + 1, (a + 1) % labelCount + 1) >= 0) {
          expected = s.index;
          break;
        }
      }
      EXPECT_EQ(found == 1 ? simplex : -1, expected) << round;
    }
  }
}

}  // namespace

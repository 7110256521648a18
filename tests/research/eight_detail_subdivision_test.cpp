// The eight-detail subdivision keeps the manifold: eight times the vertices,
// the same homology, a sound spine.
#include <gtest/gtest.h>

#include <string>

#include "model/object_header.h"
#include "model/spine.h"
#include "research/eight_detail_subdivision.h"
#include "shell/examples.h"
#include "support/parsed_document.h"
#include "support/spine_checker.h"

namespace {

struct TSubdivisionCase {
  const char* name;
  std::string text;
};

std::string Example(int number) { return std::string(*ExampleText(number)); }

TEST(EightDetailSubdivision, KeepsTheManifold) {
  const TSubdivisionCase cases[] = {
      // One tetrahedron folded up: one-vertex spines of L(5,2), L(4,1), S^3.
      {"L(5,2)", "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n"},
      {"L(4,1)", "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {1 3 2} 4: D1_3 {1 3 2}\n"},
      {"one-vertex S^3", "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {2 1 3} 4: D1_3 {2 1 3}\n"},
      {"example 1", Example(1)},
      {"boundary of the 4-simplex", Example(6)},
      {"singular triangulation", Example(7)},
      {"crystallization", Example(9)},
      {"figure-eight knot complement", Example(12)},
  };
  for (const TSubdivisionCase& c : cases) {
    TParsed parsed(c.text);
    TSpine& source = parsed.Spine();
    ASSERT_EQ(source.Next(), nullptr) << c.name;
    const int vertices = source.Objects().CountOfKind(kVertexKind);
    ASSERT_GT(vertices, 0) << c.name;
    ASSERT_EQ(source.Thicken(1), 1) << c.name;
    const TSpineChecker checker(source);

    TSpine target;
    ASSERT_EQ(BuildEightDetailSubdivision(target, source), 1) << c.name;
    EXPECT_EQ(target.Objects().CountOfKind(kVertexKind), 8 * vertices) << c.name;
    ASSERT_EQ(target.Thicken(1), 1) << c.name;
    EXPECT_TRUE(checker.Check(target)) << c.name;
    // The same manifold, punctured where the subdivision made new vertices
    // of the triangulation: as many tori, spheres only besides them.
    EXPECT_EQ(target.CountBoundaries(2), source.CountBoundaries(2)) << c.name;
    EXPECT_EQ(target.CountBoundaries(0), target.CountBoundaries(1) + target.CountBoundaries(2)) << c.name;
    EXPECT_EQ(target.Orientability(2), source.Orientability(2)) << c.name;
  }
}

// The subdivided spine is built with objects known by their numbers only:
// its vertices and edges carry no names taken from the details, whatever
// the numbers-only mode was before, and the mode is as it was afterwards.
TEST(EightDetailSubdivision, TheNewSpineIsKnownByNumbersOnly) {
  for (int before : {0, 1}) {
    SCOPED_TRACE(before);
    TParsed parsed(Example(1));
    TSpine& source = parsed.Spine();
    TSpine target;
    {
      TSuppressObjectNamesScope mode(before);
      ASSERT_EQ(BuildEightDetailSubdivision(target, source), 1);
      EXPECT_EQ(SuppressObjectNames.load(), before);
    }
    int named = 0;
    const TObjectManager& objects = target.Objects();
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* object = objects.At(i);
      if ((ObjectKind(object) == kVertexKind || ObjectKind(object) == kEdgeKind) && ObjectNameText(object) != nullptr)
        ++named;
    }
    EXPECT_EQ(named, 0);
  }
}

TEST(EightDetailSubdivision, RefusesASpineThatIsNotSpecial) {
  // One cell along each of its three edges twice: edges of valency 2, whose
  // details do not close up.
  for (const char* text : {"1 2 -1 -2\n", "1 2 3 -1 -2 -3\n"}) {
    TParsed parsed(text);
    TSpine& source = parsed.Spine();
    const int cells = source.Objects().CountOfKind(kCellKind);
    TSpine target;
    EXPECT_EQ(BuildEightDetailSubdivision(target, source), 0) << text;
    EXPECT_TRUE(target.IsEmpty()) << text;
    EXPECT_EQ(source.Objects().CountOfKind(kCellKind), cells) << text;
  }
}

}  // namespace

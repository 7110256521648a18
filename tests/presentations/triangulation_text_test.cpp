/*
 * Checks the singular triangulation text against the gluing tables TTriangulationDescription reads
 * and writes. The writer's output, hand-printed tetrahedron lines and the labelled facets form are
 * each parsed, then compared through CanonicalIsoSignature with the signature they came from.
 * Failing texts are checked for both the Status() code and the message LastStatus() holds, which
 * only the latest call sets. Further tests relabel single tetrahedra by vertex maps, swap and look
 * up tetrahedra in a description, and follow the details object it holds as its tetrahedra change
 * or are handed away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "foundation/permutation.h"
#include "foundation/status_reporter.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "presentations/details/details_reader.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_description.h"
#include "presentations/triangulations/triangulation_details.h"
#include "triangulation_homology_support.h"
#include "support/last_status.h"
#include "support/model_heap.h"

namespace {

// Decodes a signature, records a failed decode as a non-fatal failure, and returns the gluing
// table.
TTetrahedronList FromSignature(const char* signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  EXPECT_EQ(DecodeIsoSignature(signature, tetrahedra, position), TIsoSigError::kNone);
  return tetrahedra;
}

// Sets the tetrahedra on an unnamed description and returns what Write makes of them.
std::string Written(const TTetrahedronList& tetrahedra) {
  TTriangulationDescription description;
  description.SetTetrahedra(tetrahedra);
  TOutput output;
  description.Write(output);
  return output.Text();
}

// The one-tetrahedron 3-sphere in named gluings, padded past the length
// below which no text is a triangulation.
constexpr const char* kOneTetrahedronSphere =
    "triangulation\n"
    "  T1(2,3,4) - T1(1,3,4)\n"
    "  T1(1,2,4) - T1(2,3,1)\n"
    "end\n";

TEST(TriangulationText, WriterGivesEachGluingOnceAndCommentsTheOtherSide) {
  // Vertices are written 1 to 4, and each face by its three other vertices. Each gluing appears
  // once as a line, and its reverse follows as a '%' comment, so a reader meets every gluing only
  // once.
  EXPECT_EQ(Written(FromSignature("bkaagj")),
            "\t\ttriangulation\r\n\r\n"
            "\tT1(2,3,4) - T1(1,3,4)\r\n"
            "%\tT1(1,3,4) - T1(2,3,4)\r\n"
            "\tT1(1,2,4) - T1(2,3,1)\r\n"
            "%\tT1(1,2,3) - T1(4,1,2)\r\n"
            "\r\n\t\tend\r\n");
  TOutput output;
  // A description without tetrahedra writes nothing, not even the header.
  TTriangulationDescription().Write(output);
  EXPECT_EQ(output.TextLength(), 0u);
}

TEST(TriangulationText, ReaderGluesVerticesInTheOrderWritten) {
  TTriangulationDescription description;
  ASSERT_EQ(description.Parse(kOneTetrahedronSphere), 1);
  ASSERT_EQ(description.TetrahedronCount(), 1);
  // Names are stored in lower case, so T1 is read as t1.
  EXPECT_EQ(description.TetrahedronName(0), "t1");
  const TTetrahedron& t = description.Tetrahedra().At(0);
  EXPECT_EQ(t.neighbour[0], 0);
  // T1(2,3,4) - T1(1,3,4) glues face 0, the one without vertex 1, to face 1. Counted from 0,
  // vertices 1, 2, 3 go to 0, 2, 3, and the left-out vertex 0 goes to the left-out 1, giving
  // {1,0,2,3}.
  EXPECT_EQ(t.gluing[0], (TVertexMap{1, 0, 2, 3}));
  // In the same way T1(1,2,4) - T1(2,3,1) sends 0, 1, 3 to 1, 2, 0 and the left-out 2 to 3, giving
  // {1,2,3,0}.
  EXPECT_EQ(t.gluing[2], (TVertexMap{1, 2, 3, 0}));
  EXPECT_EQ(CanonicalIsoSignature(description.Tetrahedra()), "bkaagj");

  // a(1,2,3) - b(1,2,4): face 3 of a onto face 2 of b, 1->1, 2->2, 3->4.
  ASSERT_EQ(description.Parse("triangulation a(1,2,3) - b(1,2,4) a(2,3,4)-b(2,3,4) "
                              "a(1,3,4)-b(1,3,4) a(1,2,4)-b(1,2,3) end"),
            1);
  const TTetrahedron& a = description.Tetrahedra().At(0);
  EXPECT_EQ(a.neighbour[3], 1);
  // Counted from 0, a's vertices 0, 1, 2 go to 0, 1, 3 and the left-out 3 goes to 2, giving
  // {0,1,3,2}. Face 2 of b carries the inverse, which is the same map because swapping 2 and 3
  // undoes itself.
  EXPECT_EQ(a.gluing[3], (TVertexMap{0, 1, 3, 2}));
  EXPECT_EQ(description.Tetrahedra().At(1).gluing[2], (TVertexMap{0, 1, 3, 2}));
}

TEST(TriangulationText, WrittenTextReadsBackToTheSameTriangulation) {
  for (const char* signature : {"bkaagj", "cMcabbjaj", "bkaajn", "cPcbbbdxm", "fvPQcdecedekrsnrs"}) {
    TTriangulationDescription description;
    // The written text of each signature must parse back to tetrahedra with that same canonical
    // signature.
    ASSERT_EQ(description.Parse(Written(FromSignature(signature))), 1) << signature;
    EXPECT_EQ(CanonicalIsoSignature(description.Tetrahedra()), signature);
  }
}

TEST(TriangulationText, DetailLinesReadBackAsATriangulation) {
  TTetrahedronList tetrahedra = FromSignature("cPcbbbiht");
  std::vector<std::string> names = {"left", "right"};
  TOutput output;
  output.AppendText("\t\ttriangulation\r\n\r\n");
  for (int t = 0; t < tetrahedra.Count(); ++t) {
    output.NewLines(1);
    // Lines are printed one tetrahedron at a time with the names given, inside the same framing
    // that Write uses.
    PrintTetrahedronLines(output, tetrahedra, t, names);
  }
  output.AppendText("\r\n\t\tend\r\n");
  std::string text = output.Text();
  // The given names appear in the lines, and some lines of the second tetrahedron are '%'
  // comments.
  EXPECT_NE(text.find("left(4,3,2) - "), std::string::npos) << text;
  EXPECT_NE(text.find("%right("), std::string::npos) << text;
  TTriangulationDescription description;
  ASSERT_EQ(description.Parse(text), 1) << text;
  // Names read back as they were printed, since they were lower case already.
  EXPECT_EQ(description.TetrahedronName(1), "right");
  EXPECT_EQ(CanonicalIsoSignature(description.Tetrahedra()), "cPcbbbiht");

  TTetrahedronList open;
  // Reset(1) gives one tetrahedron whose faces print as unglued, *(***), and an empty name list
  // falls back to v1. The 22 characters checked are 9 for v1(4,3,2), 3 for ' - ', 6 for *(***), 2
  // for the line break and 2 for the next v1.
  open.Reset(1);
  TOutput lines;
  PrintTetrahedronLines(lines, open, 0, {});
  EXPECT_EQ(std::string(lines.Text()).substr(0, 22), "v1(4,3,2) - *(***)\r\nv1");
}

TEST(TriangulationText, EndIsAWordNotAPrefixOfANameAndCaseDoesNotMatter) {
  TTriangulationDescription description;
  ASSERT_EQ(description.Parse("TRIANGULATION\n"
                              " Endpoint(2,3,4) - ENDPOINT(1,3,4)\n"
                              " endpoint(1,2,4) - endpoint(2,3,1)\n"
                              "End % a comment may follow\n"),
            1);
  // 'End' closes the list in any case, 'Endpoint' is read as a name rather than as the end, and
  // names are stored in lower case.
  EXPECT_EQ(description.TetrahedronName(0), "endpoint");
  // A tetrahedron may even be named end: followed by '(' the word is a name, and only the bare
  // word closes the list.
  ASSERT_EQ(description.Parse("triangulation end(2,3,4) - end(1,3,4) end(1,2,4) - end(2,3,1) end"), 1);
  EXPECT_EQ(description.TetrahedronName(0), "end");
}

// The list is closed by "end": a text cut short is refused, naming what is
// missing; what follows "end" is not read (a second text, a note).
TEST(TriangulationText, TextsWithoutEndAreRefusedAndWordsAfterItAreNotRead) {
  // Neither text has an end: the second mentions it only inside a % comment, and the third is in
  // the facets form.
  const std::string gluings = "triangulation\n  T1(2,3,4) - T1(1,3,4)\n  T1(1,2,4) - T1(2,3,1)\n";
  const std::string facets = "triangulation [1,2,3,4] [1,2,3,5] (2,3,4) - (2,3,5) (1,3,4)-(1,3,5) (1,2,4)-(1,2,5)";
  for (const std::string& text : {gluings, gluings + "% end\n", facets}) {
    SCOPED_TRACE(text);
    TTriangulationDescription description;
    EXPECT_EQ(description.Parse(text), 0);
    EXPECT_EQ(description.Status(), TTriangulationDescription::kMissingEnd);
    EXPECT_EQ(LastStatus(), "The singular triangulation text has no 'end' after its gluings");
  }
  // Nothing after end is read, whether it is more words, a second header or a number, and the %%
  // block comment before end is skipped.
  const std::pair<std::string, int> read[] = {
      {gluings + "end extra words\n", 1},
      {gluings + "end\ntriangulation\n", 1},
      {gluings + "%% a block\ncomment %%\nend % a note\n\n\n  Second\n", 1},
      {facets + " end 7", 2},
  };
  for (const auto& [text, tetrahedra] : read) {
    SCOPED_TRACE(text);
    TTriangulationDescription description;
    EXPECT_EQ(description.Parse(text), 1) << LastStatus();
    EXPECT_EQ(description.Tetrahedra().Count(), tetrahedra);
  }
  TTriangulationDescription description;
  // Blank lines or a comment after end are accepted as well.
  EXPECT_EQ(description.Parse(gluings + "end\n\n"), 1) << LastStatus();
  EXPECT_EQ(description.Parse(facets + " end % the comment\n"), 1) << LastStatus();
}

TEST(TriangulationText, RecognitionTest) {
  EXPECT_TRUE(IsTriangulationText(kOneTetrahedronSphere));
  // This text is recognised even though it has no end and its second gluing is plain words, so
  // recognition does not need a complete text.
  EXPECT_TRUE(IsTriangulationText("% comment\nTriangulation a(1,2,3) - b(1,2,4) and so on"));
  EXPECT_FALSE(IsTriangulationText("triangulation a(1,2,3) - a(1,2,4) end  "));  // 42 characters
  // A bare facets list without the keyword is not taken as a triangulation text.
  EXPECT_FALSE(IsTriangulationText("facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]"));
}

TEST(TriangulationText, FailuresHaveTheirStatusAndMessage) {
  struct TCase {
    const char* gluings;
    int status;
    const char* message;
  };
  // Messages number faces from 1 by the vertex left out. In the redefinition case a(1,2,3) is face
  // 4 of a both times; in the last case a(1,2,3) and a(2,3,4) set faces 4 and 1, so face 2 is the
  // first unset face reported.
  const TCase cases[] = {
      {"a(1,2,2) - b(1,2,4)", TTriangulationDescription::kRepeatedSymbol,
       "The specification 'a(1,2,2)' of tetrahedron face contains symbol '2' twice"},
      {"a(1,2,5) - b(1,2,4)", TTriangulationDescription::kUnsuitableSymbol,
       "The specification 'a(1,2,5)' of tetrahedron face contains unsuitable symbol '5'"},
      {"a(1,2) - b(1,2,4)", TTriangulationDescription::kNotThreeVertices,
       "The specification 'a(1,2)' of tetrahedron face should name three different vertices from 1 to 4"},
      {"a(1,2,3,4) - b(1,2,4)", TTriangulationDescription::kNotThreeVertices,
       "The specification 'a(1,2,3,4)' of tetrahedron face should name three different vertices from 1 to 4"},
      {"a(1,2,3) - b(1,2,4) a(1,2,3) - b(2,3,4)", TTriangulationDescription::kTetrahedronFaceRedefined,
       "Redifinition of gluing of tetrahedron 'a' face 4"},
      {"a(1,2,3) - a(3,2,1)", TTriangulationDescription::kTetrahedronFaceToItself,
       "Face 4 of tetrahedron 'a' glues with itself"},
      {"a(1,2,3) - b(1,2,4) and nothing more", TTriangulationDescription::kMissingParenthesis,
       "The specification of gluing number 2 'and nothing more end' in the singular triangulation code "
       "should contain '('"},
      {"(1,2,3) - b(1,2,4)", TTriangulationDescription::kMissingName,
       "The gluing number 1 '(1,2,3)' in the singular triangulation code names no tetrahedron before '('"},
      {"a_name_that_is_much_longer_than_forty_chars(1,2,3) - b(1,2,4)", TTriangulationDescription::kNameTooLong,
       "Tetrahedron name 'a_name_that_is_much_longer_than_forty_chars' is longer than 39 characters maximum"},
      {"a(1,2,3) - b(1,2,4) a(2,3,4)-b(2,3,4)", TTriangulationDescription::kGluingMissing,
       "The gluing of tetrahedron 'a' face 2 is not specified"},
  };
  for (const TCase& c : cases) {
    // Each case is padded with blanks after the keyword, as kOneTetrahedronSphere is padded, and
    // closed with end.
    std::string text = std::string("triangulation                              ") + c.gluings + " end";
    TTriangulationDescription description;
    // In the missing-parenthesis case the quoted gluing runs to the end of the text and takes in
    // the appended end.
    EXPECT_EQ(description.Parse(text), 0) << c.gluings;
    EXPECT_EQ(description.Status(), c.status) << c.gluings;
    EXPECT_EQ(LastStatus(), c.message) << c.gluings;
  }
  TTriangulationDescription description;
  // A header and an end with no gluing between them fail with kNoGluing.
  EXPECT_EQ(description.Parse("triangulation                                        end"), 0);
  EXPECT_EQ(description.Status(), TTriangulationDescription::kNoGluing);
}

// In the facets form the tetrahedra are lists of labels after the keyword, and each face is glued
// by naming three of its labels.
constexpr const char* kFacetsTriangulation =
    "triangulation [1,2,3,4] [1,2,3,5]\n"
    " (2,3,4) - (2,3,5)\n"
    " (1,3,4) - (1,3,5)\n"
    " (1,2,4) - (1,2,5)\n"
    "end";

TEST(TriangulationText, FacetsFormGluesFacesByLabels) {
  TTriangulationDescription description;
  ASSERT_EQ(description.Parse(kFacetsTriangulation), 1);
  ASSERT_EQ(description.TetrahedronCount(), 2);
  // Tetrahedra in the facets form have no names.
  EXPECT_EQ(description.TetrahedronName(0), "");
  // Face {2,3,4} of the first (face 0) onto face {2,3,5} of the second (face 0), 4 -> 5.
  EXPECT_EQ(description.Tetrahedra().At(0).neighbour[0], 1);
  // Labels 4 and 5 both stand third in their faces, so every position is kept and the map is the
  // identity.
  EXPECT_EQ(description.Tetrahedra().At(0).gluing[0], (TVertexMap{0, 1, 2, 3}));
  EXPECT_EQ(TriangulationHomology(description.Tetrahedra()), "0");
}

TEST(TriangulationText, FacetsFormFailures) {
  struct TCase {
    const char* gluings;
    int status;
    const char* message;
  };
  // Only labels 1 to 5 occur, so 6 belongs to no tetrahedron, 0 is below the lowest number
  // allowed, and x is not a number.
  const TCase cases[] = {
      {"(2,3,4) - (2,3,6)", TTriangulationDescription::kNoSuchFace,
       "There is no tetrahedron with the face '(2,3,6)'"},
      {"(1,2,3) - (2,3,5)", TTriangulationDescription::kFaceRedefined,
       "Redefinition of gluin of the face '(1,2,3)'"},
      {"(2,3,4) - (4,3,2)", TTriangulationDescription::kFaceGluedToItself,
       "Polyhedron face '(2,3,4)' glues with itself"},
      {"(2,x,4) - (2,3,5)", TTriangulationDescription::kVertexNotANumber,
       "Unable to read number of vertex in face specification 'x'"},
      {"(2,0,4) - (2,3,5)", TTriangulationDescription::kVertexBelowOne,
       "Unsuitable number of vertex '0' in specification of polyhedron face"},
      {"(2,3,4,1) - (2,3,5)", TTriangulationDescription::kUnsuitableSymbol,
       "The specification '(2,3,4,1)' of tetrahedron face contains unsuitable symbol '1'"},
  };
  for (const TCase& c : cases) {
    // The same two facets head every case, and end closes it.
    std::string text = std::string("triangulation [1,2,3,4] [1,2,3,5] ") + c.gluings + " end";
    TTriangulationDescription description;
    EXPECT_EQ(description.Parse(text), 0) << c.gluings;
    EXPECT_EQ(description.Status(), c.status) << c.gluings;
    EXPECT_EQ(LastStatus(), c.message) << c.gluings;
  }
  TTriangulationDescription description;
  // A facet that repeats a label fails in the facets step itself, and its message counts entries
  // from 1, so [1,2,2,5] is entry 2.
  EXPECT_EQ(description.Parse("triangulation [1,2,3,4] [1,2,2,5] (2,3,4) - (2,3,5) end"), 0);
  EXPECT_EQ(description.Status(), TTriangulationDescription::kFacetsFailed);
  EXPECT_EQ(LastStatus(), "Facets: entry 2 [1,2,2,5] names the vertex label 2 twice");
}

}  // namespace

namespace {

// Every cut of a triangulation text is read or refused, never misread.
TEST(TriangulationText, EveryPrefixOfATextIsReadOrRefused) {
  // Every cut of the written text, from empty to whole, is parsed. A cut that is accepted must be
  // closed and give the full triangulation, so a cut through the gluings can never pass as a
  // smaller triangulation.
  const std::string full = Written(FromSignature("cPcbbbdxm"));
  for (std::size_t n = 0; n <= full.size(); ++n) {
    TTriangulationDescription description;
    if (description.Parse(full.substr(0, n)) == 1) {
      EXPECT_TRUE(description.Tetrahedra().IsClosed());
      EXPECT_EQ(CanonicalIsoSignature(description.Tetrahedra()), "cPcbbbdxm") << n;
    }
  }
  // The same holds for the facets form, where only closure is checked.
  const std::string facets = "triangulation [1,2,3,4] [1,2,3,5] (2,3,4) - (2,3,5) (1,3,4)-(1,3,5) (1,2,4)-(1,2,5) end";
  for (std::size_t n = 0; n <= facets.size(); ++n) {
    TTriangulationDescription description;
    if (description.Parse(facets.substr(0, n)) == 1) {
      EXPECT_TRUE(description.Tetrahedra().IsClosed());
    }
  }
}

}  // namespace

// The members of the tetrahedron form that order, find and relabel
// tetrahedra, and the details a triangulation description holds.
namespace {

// Reads a signature into its table, flags a decode error as a non-fatal failure, and returns the
// list anyway.
TTetrahedronList SignatureTetrahedra(const char* signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  EXPECT_EQ(DecodeIsoSignature(signature, tetrahedra, position), TIsoSigError::kNone);
  return tetrahedra;
}

::testing::AssertionResult SameGluings(const TTetrahedronList& a, const TTetrahedronList& b) {
  // Looks for a difference in the count, then tetrahedron by tetrahedron in the number and in the
  // neighbour and gluing of each face, and names the first one found.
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

// Gives the Write output of a description as a string, so descriptions can be compared as text.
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
  for (const char* signature : kRelabelSignatures) {
    SCOPED_TRACE(signature);
    const TTetrahedronList original = SignatureTetrahedra(signature);
    const std::string canonical = CanonicalIsoSignature(original);
    for (int t = 0; t < original.Count(); ++t) {
      for (int index = 0; index < kVertexMapCount; ++index) {
        const TVertexMap s = VertexMapFromIndex(index);
        // Each map starts from an untouched copy of the table.
        TTetrahedronList list = original;
        ASSERT_TRUE(list.At(t).Relabel(s, list));
        // After the relabel, the table must still agree with itself across every face and keep its
        // canonical signature.
        ASSERT_TRUE(list.IsConsistent()) << t << " " << index;
        EXPECT_EQ(CanonicalIsoSignature(list), canonical) << t << " " << index;
        if (IsIdentityVertexMap(s)) {
          EXPECT_TRUE(SameGluings(list, original));
        }
        // The inverse map brings back the exact table.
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
  const TVertexMap g = list.At(0).gluing[0];
  ASSERT_EQ(list.At(0).neighbour[0], 0);
  TPermutation swap(4);
  swap.SetAt(0, 1);
  swap.SetAt(1, 0);
  ASSERT_TRUE(list.At(0).Relabel(swap, list));
  const TVertexMap s = {1, 0, 2, 3};
  // The gluing of old face 0 has moved to face 1, and its map is g conjugated by s.
  EXPECT_EQ(list.At(0).gluing[1], ComposeVertexMaps(s, ComposeVertexMaps(g, InverseVertexMap(s))));
}

TEST(TetrahedronRelabel, RefusesWhatIsNoPermutationOrNoRecordOfTheList) {
  const TTetrahedronList original = SignatureTetrahedra("cPcbbbiht");
  TTetrahedronList list = original;
  // A map with a repeated entry, a permutation of size 3 and an entry of 7 are all refused.
  EXPECT_FALSE(list.At(0).Relabel(TVertexMap{0, 0, 1, 2}, list));
  EXPECT_FALSE(list.At(0).Relabel(TPermutation(3), list));
  TPermutation large(4);
  large.SetAt(3, 7);
  EXPECT_FALSE(list.At(0).Relabel(large, list));
  TTetrahedron stray;
  // A tetrahedron outside the list is refused too, and the list comes through all of these
  // unchanged.
  EXPECT_FALSE(stray.Relabel(TVertexMap{1, 0, 2, 3}, list));
  EXPECT_TRUE(SameGluings(list, original));
}

TEST(TriangulationMembers, SwappingTetrahedraKeepsNumbersByPlaceAndTheTriangulation) {
  TTriangulationDescription written;
  written.SetTetrahedra(SignatureTetrahedra("dLQbcbchhjs"));
  const std::string text = DescriptionText(written);
  TTriangulationDescription description;
  ASSERT_EQ(description.Parse(text), 1) << text;
  const TTriangulationDescription& read = description;
  const std::string canonical = CanonicalIsoSignature(read.Tetrahedra());
  ASSERT_EQ(read.TetrahedronCount(), 3);
  ASSERT_EQ(read.TetrahedronName(0), "t1");

  // Names travel with the swapped tetrahedra, while numbers stay 1, 2, 3 by place.
  ASSERT_TRUE(description.SwapTetrahedra(0, 2));
  for (int t = 0; t < 3; ++t) EXPECT_EQ(read.Tetrahedra().At(t).number, t + 1);
  EXPECT_EQ(read.TetrahedronName(0), "t3");
  EXPECT_EQ(read.TetrahedronName(2), "t1");
  EXPECT_TRUE(read.Tetrahedra().IsConsistent());
  EXPECT_EQ(CanonicalIsoSignature(read.Tetrahedra()), canonical);
  EXPECT_NE(DescriptionText(read), text);
  ASSERT_TRUE(description.SwapTetrahedra(2, 0));
  EXPECT_EQ(DescriptionText(read), text);

  // Pairs outside 0 to 2 are refused; a swap with itself is accepted and leaves the text as it
  // was.
  for (const auto& [a, b] : {std::pair{0, 3}, std::pair{-1, 0}}) EXPECT_FALSE(description.SwapTetrahedra(a, b));
  EXPECT_TRUE(description.SwapTetrahedra(1, 1));
  EXPECT_EQ(DescriptionText(read), text);

  // Lookup is by address, so only records inside the list are found.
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
  // A new description holds no details.
  EXPECT_EQ(description.Details(), nullptr);
  EXPECT_EQ(description.DetachDetails(), nullptr);
  description.SetTetrahedra(SignatureTetrahedra("cPcbbbiht"));
  TDetailsDescription* details = description.Details();
  ASSERT_NE(details, nullptr);
  // The held details are kept from one call to the next.
  EXPECT_EQ(description.Details(), details);
  ASSERT_EQ(details->DetailCount(), 2);
  for (int i = 0; i < 2; ++i) {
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
  // BuildSpine leaves the held details and their mapping to tetrahedra in place.
  ASSERT_EQ(description.BuildSpine(spine), 1);
  EXPECT_EQ(read.FindTetrahedronOfDetail(details->DetailAt(0).Object()), &read.Tetrahedra().At(0));

  // After the hand-over the caller owns the details, and they no longer lead to tetrahedra.
  std::unique_ptr<TDetailsDescription> owned = description.DetachDetails();
  ASSERT_EQ(owned.get(), details);
  EXPECT_EQ(read.FindTetrahedronOfDetail(owned->DetailAt(0).Object()), nullptr);
  TDetailsDescription* again = description.Details();
  ASSERT_NE(again, nullptr);
  const TObjectHeader* first = again->DetailAt(0).Object();
  EXPECT_NE(read.FindTetrahedronOfDetail(first), nullptr);
  // Setting new tetrahedra replaces the held details.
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
  // Refused inputs stay with the caller and leave the description as it was.
  EXPECT_FALSE(description.SetDetails(std::move(none)));
  auto empty = std::make_unique<TDetailsDescription>();
  EXPECT_FALSE(description.SetDetails(std::move(empty)));
  EXPECT_NE(empty, nullptr);
  auto unglued = std::make_unique<TDetailsDescription>();
  unglued->NewDetail();
  EXPECT_FALSE(description.SetDetails(std::move(unglued)));
  EXPECT_NE(unglued, nullptr);
  EXPECT_EQ(DescriptionText(description), before);

  auto lens = std::make_unique<TDetailsDescription>();
  ASSERT_EQ(ParseDetails(*lens, "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n", 1),
            1);
  TDetailsDescription* taken = lens.get();
  // A successful SetDetails takes ownership, and the tetrahedra then follow the details.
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

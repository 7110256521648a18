/*
 * Tests the triangulation reports of a parsed document (homology, isomorphism signature,
 * dehydrated description and triangulation text), along with the order in which notations are
 * recognised and the conversions run as commands. TDocument parses its text once, on construction.
 * Each of its report helpers opens a TDocumentSpine::TScope on the document, prints into a fresh
 * TOutput, and returns the text and, where asked, the report's return value. Summands and
 * FirstLine turn the first line of a homology report into a sorted list of summands, so two groups
 * compare equal whatever order they are written in. ChainSignature builds spines with any number
 * of vertices, which the size limit of the dehydrated description is tested with.
 */
#include "shell/triangulation_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "model/object_header.h"
#include "presentations/triangulations/iso_signature.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/spine_reports.h"
#include "support/census_table_support.h"

namespace {

// The summands of a group written "Z+Z_5" or "H_1=Z_5+Z", in a fixed order.
std::vector<std::string> Summands(std::string group) {
  // rfind with position 0 matches only at the start. So "H_1=Z_5+Z" loses its first four
  // characters, while "Z+Z_5" is kept whole; after the sort, both give {"Z", "Z_5"}.
  if (group.rfind("H_1=", 0) == 0) group = group.substr(4);
  std::vector<std::string> summands;
  std::stringstream in(group);
  std::string summand;
  while (std::getline(in, summand, '+')) summands.push_back(summand);
  // Sorting lets the report and the expected text list summands in any order. A group "0" stays
  // the single summand "0", and an empty string gives an empty list, since getline then reads
  // nothing.
  std::sort(summands.begin(), summands.end());
  return summands;
}

// Reports end their lines with "\r\n", so the text up to the first '\r' is the first line. A text
// with no '\r' comes back whole, because find then returns npos.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\r')); }

// Keeps the source text next to the parsed document, because PrintTriangulation is given the text
// as well as the document.
struct TDocument {
  explicit TDocument(const std::string& text) : text(text) {
    // nonEmpty keeps what ParseDocumentText returned. The tests expect 1 for texts that build a
    // spine, and 0 for unreadable codes and for an unglued triangulation.
    nonEmpty = document.ParseDocumentText(text.c_str(), options);
  }
  std::string Homology() {
    TDocumentSpine::TScope scope(document);
    TOutput output;
    PrintHomologyGroupReport(document, output, 0);
    return output.Text();
  }
  // When result is given, it receives PrintIsoSignature's return value: 1 where a signature was
  // printed, 0 where the spine was refused, as the tests below check.
  std::string Signature(int* result = nullptr) {
    TDocumentSpine::TScope scope(document);
    TOutput output;
    int printed = PrintIsoSignature(document, output);
    if (result != nullptr) *result = printed;
    return output.Text();
  }
  std::string Dehydration(int* result = nullptr) {
    TDocumentSpine::TScope scope(document);
    TOutput output;
    int printed = PrintDehydratedDescription(document, output);
    if (result != nullptr) *result = printed;
    return output.Text();
  }
  // fromText is passed through to PrintTriangulation unchanged; every call in this file passes 1.
  std::string Triangulation(int fromText, int* result = nullptr) {
    TDocumentSpine::TScope scope(document);
    TOutput output;
    int printed = PrintTriangulation(document, text.c_str(), output, fromText);
    if (result != nullptr) *result = printed;
    return output.Text();
  }

  std::string text;
  TOptionValues options;
  TDocumentSpine document;
  int nonEmpty = 0;
};

// The closed chain of n tetrahedra (each folded onto itself, consecutive ones
// glued): a special spine with n vertices, given by its signature.
std::string ChainSignature(int n) {
  TTetrahedronList chain;
  chain.Reset(n);
  for (int t = 0; t < n; ++t) {
    // Face 0 of each tetrahedron is glued to the same tetrahedron by the swap of 0 and 1. Face 2
    // is glued to the next tetrahedron, and (t + 1) % n closes the chain: for n = 3, tetrahedron 2
    // is glued back to tetrahedron 0.
    chain.Glue(t, 0, t, {1, 0, 2, 3});
    chain.Glue(t, 2, (t + 1) % n, {0, 1, 3, 2});
  }
  // The canonical signature is the form the signature report prints, so callers can search a
  // report for this string.
  return CanonicalIsoSignature(chain);
}

TEST(TriangulationReports, PublishedCodesParseToTheirManifolds) {
  struct TCase {
    const char* text;
    const char* homology;
  };
  // The last case puts a '%' comment line before a facets text; its homology must still parse as
  // the trivial group.
  const TCase cases[] = {
      {"bkaagj", "0"},
      {"cMcabbgqs", "0"},
      {"cMcabbjaj", "Z"},
      {"bkaajj", "Z_4"},
      {"bkaajn", "Z_5"},
      {"cPcbbbiht", "Z"},
      {"cPcbbbdxm", "Z+Z_5"},
      {"fvPQcdecedekrsnrs", "0"},
      {"cabbbbaei", "Z"},
      {"cabbbbapt", "Z+Z_5"},
      {"baaaabj", "0"},
      {"% the boundary of the 4-simplex\nfacets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]", "0"},
  };
  for (const TCase& c : cases) {
    TDocument document(c.text);
    ASSERT_EQ(document.nonEmpty, 1) << c.text;
    EXPECT_EQ(Summands(FirstLine(document.Homology())), Summands(c.homology)) << c.text;
  }
  // The facets text is parsed again on its own so that its objects can be counted: 5 vertices, 10
  // edges and 10 cells.
  TDocument facets("facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]");
  TDocumentSpine::TScope scope(facets.document);
  TSpine& spine = facets.document.Spine();
  EXPECT_EQ(spine.Objects().CountOfKind(kVertexKind), 5);
  EXPECT_EQ(spine.Objects().CountOfKind(kEdgeKind), 10);
  EXPECT_EQ(spine.Objects().CountOfKind(kCellKind), 10);
  EXPECT_EQ(spine.SourceKind(), kSourceFacets);
  // A census string of the dehydrated kind records a different source kind from the facets text.
  EXPECT_EQ(TDocument("cabbbbaei").document.Spine().SourceKind(), kSourceDehydrated);
}

TEST(TriangulationReports, SignatureReportGivesThePublishedStringBack) {
  for (const char* signature : {"bkaagj", "cMcabbgqs", "cMcabbjaj", "bkaajj", "bkaajn", "cPcbbbiht",
                                "cPcbbbdxm", "fvPQcdecedekrsnrs"}) {
    TDocument document(signature);
    int printed = 0;
    std::string report = document.Signature(&printed);
    EXPECT_EQ(printed, 1);
    // rfind with position 0 is a prefix test. The report must open with the header, the same
    // signature, and the heading of the canonical labelling.
    EXPECT_EQ(report.rfind(std::string("\tIsomorphism signature:\r\n\r\n") + signature + "\r\n\r\n"
                               "\tCanonical labelling of specified triangulation:\r\n\r\n"
                               "\t\ttriangulation\r\n\r\n",
                           0),
              0u)
        << report;
  }
  // For "bkaajn" the whole report is fixed: one tetrahedron T1 with its four face gluings, and
  // every second gluing line starts with '%'.
  EXPECT_EQ(TDocument("bkaajn").Signature(),
            "\tIsomorphism signature:\r\n\r\nbkaajn\r\n\r\n"
            "\tCanonical labelling of specified triangulation:\r\n\r\n"
            "\t\ttriangulation\r\n\r\n"
            "\tT1(2,3,4) - T1(3,4,1)\r\n"
            "%\tT1(1,3,4) - T1(4,2,3)\r\n"
            "\tT1(1,2,4) - T1(3,1,2)\r\n"
            "%\tT1(1,2,3) - T1(2,4,1)\r\n"
            "\r\n\t\tend\r\n\r\n");
}

TEST(TriangulationReports, DehydrationReportGivesTheCensusStringBack) {
  for (const char* text : {"cabbbbaei", "cabbbbapt", "baaaabj", "cPcbbbiht"}) {
    TDocument document(text);
    int printed = 0;
    std::string report = document.Dehydration(&printed);
    EXPECT_EQ(printed, 1) << text;
    // "cPcbbbiht" does not come back as its own text but as "cabbbbaei", which has the same
    // homology Z in the first test. The other texts come back unchanged.
    if (std::string(text) == "cPcbbbiht") {
      EXPECT_EQ(report, "cabbbbaei\r\n");
    } else {
      EXPECT_EQ(report, std::string(text) + "\r\n");
    }
  }
}

TEST(TriangulationReports, SpinesWithoutACodeAreRefusedAndNeverGiveAStaleCode) {
  // Every refusal ends with this hint after its message, so each expected report is the message
  // followed by the hint.
  const std::string hint = "\r\n\r\n\r\nClick Sorvelin|Initial State to restore original text\r\n";
  struct TCase {
    std::string text;
    std::string signature;
    std::string dehydration;
  };
  // The two-line cell text gives a disconnected spine, and "1 2 -1 -2" gives a spine that is not
  // special. Both reports refuse each of them.
  const TCase cases[] = {
      {"a a a\nb b b\n", "Isomorphism signature is implemented for connected spines only",
       "Dehydrated description is defined for connected spines only"},
      {"1 2 -1 -2\n", "Isomorphism signature is implemented for special spines only",
       "Dehydrated description is defined for special spines only"},
  };
  for (const TCase& c : cases) {
    TDocument document(c.text);
    // printed starts at -1 so that the check proves the report wrote 0, rather than leaving the
    // value untouched.
    int printed = -1;
    EXPECT_EQ(document.Signature(&printed), c.signature + hint);
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(document.Dehydration(&printed), c.dehydration + hint);
    EXPECT_EQ(printed, 0);
  }
  // One object computing for a special spine and then for others: the text
  // goes empty instead of keeping the earlier code.
  TIsoSignature signature;
  TDocument sphere("fvPQcdecedekrsnrs");
  TDocument disconnected("a a a\nb b b\n");
  TDocument notSpecial("1 2 -1 -2\n");
  auto compute = [&](TDocument& document, int mode) {
    TDocumentSpine::TScope scope(document.document);
    return signature.Compute(document.document.Spine(), mode);
  };
  // A successful computation on the sphere comes before each refused one. An object that kept its
  // last result would therefore return "fvPQcdecedekrsnrs" on the next line.
  EXPECT_EQ(compute(sphere, 2), "fvPQcdecedekrsnrs");
  EXPECT_EQ(compute(disconnected, 2), "");
  EXPECT_EQ(signature.CanonicalText(), "");
  EXPECT_EQ(compute(sphere, 1), "fvPQcdecedekrsnrs");
  EXPECT_EQ(compute(notSpecial, 1), "");
}

TEST(TriangulationReports, DehydrationStopsAtTwentyFiveVertices) {
  // ChainSignature(25) gives a spine with exactly 25 vertices, the largest count the dehydrated
  // description accepts.
  TDocument twentyFive(ChainSignature(25));
  ASSERT_EQ(twentyFive.document.Spine().Objects().CountOfKind(kVertexKind), 25);
  int printed = 0;
  std::string dehydration = twentyFive.Dehydration(&printed);
  EXPECT_EQ(printed, 1);
  // The expected length grows by two characters per vertex. The final 2 counts the "\r\n" that
  // ends each dehydration report, as seen in the test above.
  EXPECT_EQ(dehydration.size(), 2u * 25 + 14 + 3 + 2);
  // The description reads back to the same spine.
  TDocument back(dehydration);
  // A non-empty first line shows that the description parsed to a spine with a signature. The next
  // check shows that this signature is the chain's own.
  EXPECT_EQ(FirstLine(back.Signature()).empty(), false);
  EXPECT_NE(back.Signature().find(ChainSignature(25)), std::string::npos);

  TDocument twentySix(ChainSignature(26));
  EXPECT_EQ(twentySix.Dehydration(&printed),
            "Dehydrated description is defined for spines with <=25 vertices only\r\n\r\n\r\n"
            "Click Sorvelin|Initial State to restore original text\r\n");
  EXPECT_EQ(printed, 0);
  // Only the dehydration report refuses the 26-vertex spine; its signature still prints.
  EXPECT_NE(twentySix.Signature().find(ChainSignature(26)), std::string::npos);
}

TEST(TriangulationReports, UnreadableCodesBuildNoSpine) {
  // Each text differs in one letter from a code that parses above, yet none of them parses, so no
  // spine is built.
  for (const char* text : {"baaacbj", "baaaaby", "bkabgj", "bkaagy"}) {
    TDocument document(text);
    EXPECT_EQ(document.nonEmpty, 0) << text;
    EXPECT_TRUE(document.document.Spine().IsEmpty()) << text;
    std::string report = document.Signature();
    // The signature report of an empty spine opens with the build failure, and then quotes the
    // text exactly as it was given.
    EXPECT_EQ(report.rfind("Unable to build special polyhedron!\r\n\r\n'", 0), 0u) << report;
    EXPECT_NE(report.find(std::string("'") + text + "' is not"), std::string::npos) << report;
  }
}

TEST(TriangulationReports, ParseOrderOfTheNotations) {
  // A signature is the first word of the text: what follows it is not read.
  EXPECT_EQ(TDocument("bkaajn and some words").nonEmpty, 1);
  EXPECT_EQ(TDocument("bkaajn % and a comment").nonEmpty, 1);
  EXPECT_EQ(TDocument("bkaajn\ntriangulation ... end").nonEmpty, 1);
  // A dehydrated description before a signature: "baaaabj" has seven letters.
  EXPECT_EQ(TDocument("baaaabj").document.Spine().SourceKind(), kSourceDehydrated);
  // The six-letter "bkaagj" is read as a signature instead, which records the details source kind.
  EXPECT_EQ(TDocument("bkaagj").document.Spine().SourceKind(), kSourceDetails);
  // Texts that no recogniser takes fall back to the cell presentation.
  EXPECT_EQ(TDocument("a a a").document.Spine().SourceKind(), kSourceBoundaryCurves);
  // Only style detection is asked for here; the text is never parsed.
  EXPECT_EQ(DetectTextStyle("triangulation a(1,2,3) - b(1,2,4) and so on and so on"), kTriangulationStyle);
}

TEST(TriangulationReports, TriangulationReportReadsBackAndShowsWhatIsMissing) {
  int printed = 0;
  std::string report;
  {
    TDocument sphere("fvPQcdecedekrsnrs");
    report = sphere.Triangulation(1, &printed);
  }
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(report.rfind("\t\ttriangulation\r\n\r\n\r\nv1(4,3,2) - v", 0), 0u) << report;
  // The last 7 characters are two tabs, "end", and "\r\n".
  EXPECT_EQ(report.substr(report.size() - 7), "\t\tend\r\n");
  {
    TDocument back(report);
    ASSERT_EQ(back.nonEmpty, 1) << report;
    EXPECT_NE(back.Signature().find("fvPQcdecedekrsnrs"), std::string::npos);
  }
  {
    // A triangulation text with a face left unglued: the reader's message in
    // a comment block, then what was read, the missing gluing shown.
    TDocument broken("triangulation\n a(1,2,3) - b(1,2,4)\n a(2,3,4) - b(2,3,4)\n"
                     " a(1,3,4) - b(1,3,4)\nend\n");
    // The unglued face makes the parse fail. The triangulation report is still printed from the
    // text, and returns 1.
    EXPECT_EQ(broken.nonEmpty, 0);
    report = broken.Triangulation(1, &printed);
    EXPECT_EQ(printed, 1);
    EXPECT_NE(report.find("%%\r\nThe gluing of tetrahedron 'a' face 3 is not specified\r\n%%\r\n"),
              std::string::npos)
        << report;
    // The face with no gluing is shown with stars in place of the other tetrahedron and its
    // vertices.
    EXPECT_NE(report.find("a(2,1,4) - *(***)\r\n"), std::string::npos) << report;
  }
  {
    TDocument none("");
    // For an empty text the report is the bare message, with no line end, and it returns 0.
    EXPECT_EQ(none.Triangulation(1, &printed), "No gluing was found");
    EXPECT_EQ(printed, 0);
  }
}

TEST(TriangulationReports, ViewSwitchWritesATriangulationThatCountsAsParsed) {
  TDocument document("cPcbbbdxm");
  TDocumentSpine::TScope scope(document.document);
  TOutput output;
  // The first conversion returns 1 and writes the triangulation text into output.
  ASSERT_EQ(ConvertPresentation(document.document, "cPcbbbdxm", kTriangulationStyle, document.options,
                                output),
            1);
  std::string text = output.Text();
  EXPECT_EQ(DetectTextStyle(text.c_str()), kTriangulationStyle);
  TOutput again;
  // Converting a text that is already in the triangulation style returns 0 and does no work.
  EXPECT_EQ(ConvertPresentation(document.document, text.c_str(), kTriangulationStyle, document.options,
                                again),
            0);
  TDocument back(text);
  // The written text parses back to the homology Z+Z_5 of the original code.
  EXPECT_EQ(Summands(FirstLine(back.Homology())), Summands("Z+Z_5"));
}

TEST(TriangulationReports, CensusSampleThroughTheSpine) {
  std::vector<TCensusEntry> entries = ReadCensusTable(CensusSamplePath());
  // At least 100 rows are required, so an unreadable or cut-short table fails here instead of
  // passing with a handful of entries.
  ASSERT_GE(entries.size(), 100u);
  for (const TCensusEntry& entry : entries) {
    TDocument document(entry.signature);
    ASSERT_EQ(document.nonEmpty, 1) << entry.name;
    EXPECT_EQ(Summands(FirstLine(document.Homology())), Summands(entry.homology)) << entry.name;
    // The signature must appear framed by blank lines, as a paragraph of its own in the report.
    EXPECT_NE(document.Signature().find("\r\n\r\n" + entry.signature + "\r\n\r\n"), std::string::npos)
        << entry.name;
  }
}

TEST(TriangulationReports, CommandsRunThroughTheView) {
  TOptionValues options;
  // Each call below is judged only by its outcome and by the text it shows.
  TCommandResult result = RunCommandOnText(21, "bkaajn\n", options);
  EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
  EXPECT_NE(result.shown.find("\r\nbkaajn\r\n"), std::string::npos) << result.shown;

  result = RunCommandOnText(20, "cPcbbbiht", options);
  EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
  // This command shows the same text as the dehydration report for "cPcbbbiht".
  EXPECT_EQ(result.shown, "cabbbbaei\r\n");

  result = RunCommandOnText(20, "a a a\nb b b\n", options);
  // A disconnected spine gives kRefused instead of kDone.
  EXPECT_EQ(result.outcome, TCommandOutcome::kRefused);

  result = RunCommandOnText(12, "cPcbbbiht", options);
  EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(DetectTextStyle(result.shown.c_str()), kTriangulationStyle);
  // A text already in the style stays.
  TCommandResult again = RunCommandOnText(12, result.shown, options);
  EXPECT_EQ(again.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(again.shown, result.shown);

  result = RunCommandOnText(19, "bkaagj", options);
  EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
  // The shown text opens with the heading and the first gluing line of tetrahedron v1, like the
  // sphere's report.
  EXPECT_EQ(result.shown.rfind("\t\ttriangulation\r\n\r\n\r\nv1(4,3,2) - v1(", 0), 0u) << result.shown;
}

}  // namespace

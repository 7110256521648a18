// The contract around the commands, as the built program keeps it: a failure
// never exits 0, a text that is no presentation never comes back as an
// answer, reports go to standard output and reasons to standard error.
#include "cli/cli_fixture.h"
#include "support/scrambled_triangulation.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace cli_fixture;

// A spine of the twice punctured sphere: thickens, H_1 = 0.
const char kSphere[] = "1\n2\n1 2 -1 -2\n";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Texts that no notation reads become cell presentations. A complex that
// does not thicken gives no manifold: the reports on the manifold refuse it
// with the reason (status 1). Its homology group is the complex's own and is
// given, with a note on standard error that the complex is no spine of a
// manifold.
TEST_F(CliTest, ComplexesThatDoNotThickenGiveNoManifold) {
  const std::string question =
      "The text was read as a cell presentation (the boundary word of one 2-cell a line; the vertices are numbered "
      "by the reader): is it a text of another notation?";
  for (const char* text : {"hello world\n", "aa*aa*aa\n"}) {
    for (const char* command : {"labeled-molecule", "short-information"}) {
      TRunResult r = Run(command, text);
      EXPECT_EQ(r.exitCode, 1) << command << ": " << text;
      EXPECT_TRUE(Has(r.out + r.err, "Thicking error : Valency of vertex 'v1' is equal 2"))
          << command << ": " << text << "\n" << r.out;
    }
    // A refusal goes to standard error, and says how the text was read.
    TRunResult r = Run("labeled-molecule", text);
    EXPECT_TRUE(Has(r.err, "The complex cannot be thickened")) << r.err;
    EXPECT_TRUE(Has(r.err, question)) << r.err;
    EXPECT_EQ(r.out, "") << r.out;
    EXPECT_EQ(Run("boundary", text).exitCode, 1) << text;
    // The group is the complex's own: standard output, with the note on
    // standard error repeating nothing of it; the complex is not special, so
    // no spine came of the text and the status says so.
    TRunResult group = Run("homology-group", text);
    EXPECT_EQ(group.exitCode, 1) << text << group.err;
    EXPECT_EQ(group.out, "H_1=0\n\n\n") << text;
    EXPECT_EQ(group.err,
              "sorvelin: homology-group refused: the text gives no special spine; the group printed is that of its "
              "2-complex\n"
              "The complex cannot be thickened, so it is no special spine of a 3-manifold\n"
              "Thicking error : Valency of vertex 'v1' is equal 2\n" +
                  question + "\n")
        << text;
  }
  // A disc, all that the reductions leave of a lens space spine: its group.
  TRunResult disc = Run("homology-group", "Cell #28 = { -#24 }\n");
  EXPECT_EQ(disc.exitCode, 1) << disc.err;
  EXPECT_EQ(disc.out.substr(0, disc.out.find('\n')), "H_1=0");
  EXPECT_TRUE(Has(disc.err, "The complex cannot be thickened")) << disc.err;
  // The Boundary report of a complex that does not thicken says why first,
  // then goes on to the boundary it would have: the refusal gives that
  // first line as its reason, not the report's last lines.
  {
    const TRunResult r = Run("boundary", "Details:\nD1 = 1: D1_2 {1 2 3} 2: D1_1 {1 2 3} 3: D1_4 {2 3 1} 4: D1_3 {3 1 2}\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.out, "Boundary cells:")) << r.out;
    EXPECT_EQ(r.err, "sorvelin: boundary refused: Spine is not thickenable, 2 non-thickenable cells\n");
  }
  // A recognition refuses it with the view's words, the reason, and the
  // question whether the text was meant in another notation.
  for (const char* command : {"recognize", "till-first-presentation", "try-to-find-all-presentations"}) {
    TRunResult r = Run(command, "hello world\n");
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_EQ(r.err, "Spine is not thickenable!\nThicking error : Valency of vertex 'v1' is equal 2\n" + question + "\n")
        << command;
    EXPECT_EQ(r.out, "") << command;
  }
  // Short Information describes the complex, its own homology included.
  EXPECT_TRUE(Has(Run("short-information", "hello world\n").out, "H_1=0\n"));
  // A cell presentation that thickens reads as before.
  TRunResult sphere = Run("homology-group", "1\n2\n1 2 -1 -2\n");
  EXPECT_EQ(sphere.exitCode, 0);
  EXPECT_FALSE(Has(sphere.out + sphere.err, "cannot be thickened")) << sphere.out;
}

// A special polyhedron that does not thicken: a spine of L(5,2) with the
// sign of edge 14 turned in one cell, so that cell 9 runs along edge 14
// twice the same way round and its neighbourhood is a Moebius band. Its
// group, signature and dehydrated description are the complex's own (the
// signature describes its dual gluing of tetrahedra, which is no manifold)
// and are given, with a note that names the cell; the reports on the
// manifold refuse it and name the cell too.
TEST_F(CliTest, ASpecialComplexThatDoesNotThickenHasItsOwnGroupAndCodes) {
  const std::string text =
      "8 9 10 11 12 13\n14\n2 -12 -3 8 6 14 -6 9\n13 3 -11 -4\n12 4 -10 -5\n11 5 -9 7 14 -7 -8 -1\n"
      "10 1 -13 -2\n-5 -3 -1 -4 -2\n6 -7\n";
  const std::string note =
      "The complex cannot be thickened, so it is no special spine of a 3-manifold\n"
      "Spine is not thickenable, 1 non-thickenable cells: Cell #9\n";
  const TRunResult group = Run("homology-group", text);
  EXPECT_EQ(group.exitCode, 0) << group.err;
  EXPECT_EQ(group.out, "H_1=Z_5\n\n\n");
  // A special complex was meant as cells: no question about the notation.
  EXPECT_EQ(group.err, note);
  // The codes read back to a complex with the same group that does not
  // thicken either.
  const TRunResult signature = Run("isomorphism-signature", text);
  EXPECT_EQ(signature.exitCode, 0) << signature.err;
  EXPECT_EQ(signature.err, note);
  const std::size_t codeAt = signature.out.find("Isomorphism signature:\n\n") + 24;
  const std::string code = signature.out.substr(codeAt, signature.out.find('\n', codeAt) - codeAt);
  const TRunResult dehydration = Run("dehydrated-description", text);
  EXPECT_EQ(dehydration.exitCode, 0) << dehydration.err;
  EXPECT_EQ(dehydration.err, note);
  for (const std::string& read : {code, dehydration.out}) {
    const TRunResult again = Run("homology-group", read);
    EXPECT_EQ(again.exitCode, 0) << read << again.err;
    EXPECT_EQ(again.out.substr(0, again.out.find('\n')), "H_1=Z_5") << read;
    EXPECT_TRUE(Has(again.err, "non-thickenable cells")) << read << again.err;
  }
  EXPECT_EQ(Run("isomorphism-signature", code).out, signature.out);
  // Where a refusal stays, it names the cell, as the Boundary report does.
  for (const char* command : {"labeled-molecule", "recognize", "dw-invariants"}) {
    const TRunResult r = Run(command, text);
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_TRUE(Has(r.err, "Spine is not thickenable, 1 non-thickenable cells: Cell #9\n")) << command << r.err;
    EXPECT_FALSE(Has(r.err, "Thicking error\n")) << command << r.err;
    EXPECT_FALSE(Has(r.err, "another notation")) << command << r.err;
  }
}

// A text that opens with a notation's keyword was meant for that notation:
// the cell reader refuses it and says which rule the text broke.
TEST_F(CliTest, TextsWithANotationsKeywordAreNotReadAsCells) {
  struct TCase {
    const char* text;
    const char* reason;
  };
  const TCase cases[] = {
      {"link code 1 -2 3 -1 2 -3\n", "begins with the keyword 'link' but is no link text (a link text ends with the keyword "
       "'end')"},
      {"LINK code 1 -1\n", "begins with the keyword 'link'"},
      {"facets [[1,2,3,4]\n", "begins with the keyword 'facets'"},
      {"facets\n[[1,1,1,1]]\n", "begins with the keyword 'facets'"},
      {"triangulation\nT1(1,2,3) - T1(1,2,3)\nend\n",
       "(a triangulation text is longer than 43 characters)"},
      {"% a comment first\ndetails D1 = 1: D1_2\n", "begins with the keyword 'details'"},
      // The rule the text broke, not one it keeps.
      {"Facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]\n",
       "begins with the keyword 'Facets' but is no facets text (a facets text begins with the keyword 'facets', in "
       "lower case)"},
      {"extheegaard 21845 21845 21847 2 2 2\n", "has 65537 arcs, more than the 65535"},
      // A gluing left undefined is named by the completeness check, and a
      // detail named as adjacent but never given an item of its own with its
      // line (a misspelt name makes one).
      {"Details:\nD1 = 1: D1_2 {1 3 2} 3: D9_4 {3 2 1}\n",
       "Gluing 4 of Detail 'D1' is not defined! Detail 'D9' (line 2) is named as adjacent but has no item of its "
       "own: is its name misspelt?"},
      // A misspelt keyword with its colon is asked about.
      {"Detials:\nD1 = 1: D1_2 {1 2 3} 3: D1_4 {1 2 3}\n",
       "Edge name expected:\n'Detials:'\nThe text was read as a cell presentation (the boundary word of one 2-cell "
       "a line): is it a text of another notation?"},
      // The brackets after a facets entry are passed over, words are not.
      {"facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]] and more\n",
       "Facets: entry 6 should start with '[' at 'and'"},
  };
  for (const TCase& c : cases) {
    for (const char* command : {"homology-group", "boundary-curves", "graph-code"}) {
      TRunResult r = Run(command, c.text);
      EXPECT_EQ(r.exitCode, 1) << command << ": " << c.text;
      EXPECT_EQ(r.out, "") << command << ": " << c.text;
      EXPECT_TRUE(Has(r.err, c.reason)) << command << ": " << c.text << "\n" << r.err;
    }
  }
  TRunResult link = Run("homology-group", "link code 1 -2 3 -1 2 -3 end\n");
  EXPECT_EQ(link.exitCode, 0) << link.err;
  EXPECT_EQ(link.out.substr(0, link.out.find('\n')), "H_1=Z");
  // A byte order mark before a signature is no part of it.
  TRunResult marked = Run("homology-group", "\xEF\xBB\xBF" "cPcbbbiht\n");
  EXPECT_EQ(marked.exitCode, 0) << marked.err;
  EXPECT_EQ(marked.out.substr(0, marked.out.find('\n')), "H_1=Z");
  // The canonical labelling that the signature report writes reads back.
  TRunResult report = Run("isomorphism-signature", "cPcbbbiht\n");
  const std::size_t block = report.out.find("\t\ttriangulation");
  ASSERT_NE(block, std::string::npos) << report.out;
  EXPECT_EQ(Run("homology-group", report.out.substr(block)).out.substr(0, 5), "H_1=Z") << report.out;
}

// An extended diagram is built whatever its build code: one that is not
// regular, or whose dual has a loop, gives its spine, the commands answer on
// it, and the short information puts what the diagram lacks where the
// report of the diagram stands, before the report of the spine. A plain
// diagram without arcs has no spine.
TEST_F(CliTest, ExtendedHeegaardDiagramsOfEveryBuildCodeAreAnswered) {
  struct TCase {
    const char* text;
    const char* verdict;
    const char* homology;
  };
  const TCase cases[] = {
      {"extheegaard 3 3 3 4 4 2", "There exist loop on dual diagram", "H_1=0"},
      {"extheegaard 5 3 3 2 2 2", "There exist loop on dual diagram", "H_1=Z_3"},
      {"extheegaard 3 1 1 0 0 0", "Wrong number of curves", "H_1=0"},
      {"extheegaard 3 3 3 2 1 2", "Even violation", "H_1=Z_10"},
      {"extheegaard 1 1 1 1 1 1", "Even violation", "H_1=Z+Z"},
  };
  for (const TCase& c : cases) {
    TRunResult information = Run("short-information", c.text);
    EXPECT_EQ(information.exitCode, 0) << c.text << "\n" << information.err;
    EXPECT_EQ(information.out.rfind("Source diagram: " + std::string(c.text + 12) + "\n\n" + c.verdict + "\n\nCells", 0),
              0u)
        << c.text << "\n" << information.out;
    EXPECT_TRUE(Has(information.out, c.homology)) << c.text << "\n" << information.out;
    TRunResult homology = Run("homology-group", c.text);
    EXPECT_EQ(homology.exitCode, 0) << c.text << "\n" << homology.err;
    EXPECT_EQ(homology.out.substr(0, homology.out.find('\n')), c.homology) << c.text;
  }
  TRunResult plain = Run("homology-group", "heegaard 0 0 0 0 0 0");
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_EQ(plain.out, "");
  EXPECT_TRUE(Has(plain.err, "has no arcs")) << plain.err;
}

// What a reader would otherwise drop or misread is refused, with the word
// named: a word after a diagram, a diagram whose arcs do not
// close into the two curves its notation needs.
TEST_F(CliTest, ReadersRefuseWhatTheyWouldDropOrMisread) {
  struct TCase {
    const char* text;
    const char* reason;
  };
  const TCase cases[] = {
      {"heegaard 1 2 0 2 0 1\n", "do not close into exactly two curves"},
      {"heegaard 0 5 1 0 2 0 9\n", "unexpected \"9\" after the diagram (a diagram is its arc counts a b c d"},
      {"extheegaard 3 3 3 2 2 2 7\n", "unexpected \"7\" after the diagram"},
      // A crystallization code with a word after it, on its line, or cut short.
      {"badc*cdab*dcba x\n", "line 1: unexpected 'x' after the crystallization code"},
      {"badc * cdab * dcba badc*cdab*dcba\n", "line 1: unexpected 'badc*cdab*dcba' after the crystallization code"},
      {"badc*cdab*dcb\n",
       "line 1: \"badc*cdab*dcb\" is not a crystallization code: its words have 4, 4 and 3 letters, where each needs "
       "as many as the first (is it cut short?)"},
      {"% RP^3\nbadc*cdab\n",
       "line 2: \"badc*cdab\" is not a crystallization code: it has two words, where a code has three (is it cut "
       "short?)"},
      {"abc*bcd*cab\n", "line 1: \"abc*bcd*cab\" is not a crystallization code\n"},
      {"triangulation\nv1(4,3,2) - v2(4,2,3)\nv1(3,4,1) - v2(4,3,1)\nv1(2,1,4) - v2(2,4,1)\n"
       "v1(1,2,3) - v2(2,1,3)\n",
       "The singular triangulation text has no 'end' after its gluings"},
  };
  for (const TCase& c : cases) {
    for (const char* command : {"homology-group", "recognize"}) {
      TRunResult r = Run(command, c.text);
      EXPECT_EQ(r.exitCode, 1) << command << ": " << c.text;
      EXPECT_EQ(r.out.find("H_1="), std::string::npos) << command << ": " << c.text << r.out;
      EXPECT_EQ(r.out.find("S^3"), std::string::npos) << command << ": " << c.text << r.out;
      EXPECT_TRUE(Has(r.err, c.reason)) << command << ": " << c.text << "\n" << r.err;
    }
  }
  // Comments may follow, and the texts themselves still read.
  for (const char* text : {"heegaard 0 5 1 0 2 0 % L(5,2)\n", "cPcbbbdxm % m003\n", "cabbbbapt\n",
                           "triangulation\nv1(4,3,2) - v2(4,2,3)\nv1(3,4,1) - v2(4,3,1)\nv1(2,1,4) - v2(2,4,1)\n"
                           "v1(1,2,3) - v2(2,1,3)\nend % m003\n"}) {
    TRunResult r = Run("homology-group", text);
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
  }
}

// A text of one word that is neither code (cut short, a wrong letter, a
// signature of an open triangulation, or any word) is read as cells, as
// every text that no notation takes. One word is one cell along one edge,
// no special spine: what is said of that adds that the word is neither code
// and why.
TEST_F(CliTest, AOneWordTextIsReadAsCellsAndTheNoteSaysWhyItIsNoCode) {
  struct TCase {
    const char* word;
    const char* reason;
  };
  const std::string cutShort = "its length does not fit the size its first letters give: is it cut short?";
  const TCase cases[] = {
      {"hello", cutShort.c_str()},
      {"cPcbbbdx", cutShort.c_str()},
      {"bkaaj", cutShort.c_str()},
      {"bqaaabj", "its letter 'q' (character 2) is no bit letter of a dehydrated description, which are a to p"},
      {"bGab", "it reads as the isomorphism signature of a triangulation with 2 faces glued to nothing, and only "
               "closed triangulations, every face glued, are read"},
  };
  for (const TCase& c : cases) {
    const std::string note = "The text '" + std::string(c.word) +
                             "' is one word but neither an isomorphism signature nor a dehydrated description (" +
                             c.reason + ")\n";
    const std::string text = std::string(c.word) + "\n";
    TRunResult information = Run("short-information", text);
    EXPECT_EQ(information.exitCode, 1) << c.word;
    EXPECT_TRUE(Has(information.out, "H_1=")) << c.word << "\n" << information.out;
    EXPECT_TRUE(Has(information.out + information.err, note)) << c.word << "\n" << information.out << information.err;
    TRunResult group = Run("homology-group", text);
    EXPECT_EQ(group.exitCode, 1) << c.word;
    EXPECT_EQ(group.out.rfind("H_1=", 0), 0u) << c.word << "\n" << group.out;
    EXPECT_TRUE(Has(group.err, "The text was read as a cell presentation")) << c.word << "\n" << group.err;
    EXPECT_TRUE(Has(group.err, note)) << c.word << "\n" << group.err;
  }
  // A word too long for an edge name is refused by the cell reader, with
  // the same note.
  const std::string longWord = "vLLvLLPwPQQccddfhklnkmmjqpoprtsuuqrqqmahmfjhmmiijuhleoonxvbtvfiaa";
  TRunResult group = Run("homology-group", longWord + "\n");
  EXPECT_EQ(group.exitCode, 1);
  EXPECT_TRUE(Has(group.err, "is longer than the 63 character maximum")) << group.err;
  EXPECT_TRUE(Has(group.err, "is one word but neither an isomorphism signature nor a dehydrated description")) << group.err;
}

// What follows a code after a blank, a tab or a line end is not read: a
// census line "code name" reads as its code, whatever the name holds (no
// word of it makes the text another notation's). Only the first line of a
// crystallization code is read, and nothing after the "end" of a link or a
// singular triangulation.
TEST_F(CliTest, WhatFollowsACodeOrAnEndIsNotRead) {
  struct TCase {
    const char* text;
    const char* homology;
  };
  const TCase cases[] = {
      {"cabbabakn L(8,3)\n", "H_1=Z_8"},
      {"cMcabbjqs L(8,3)\n", "H_1=Z_8"},
      {"cMcabbjqs\tL(8,3)\n", "H_1=Z_8"},
      {"cPcbbbdxm cPcbbbiht\n", "H_1=Z_5+Z"},
      {"cPcbbbiht\nhello world\n", "H_1=Z"},
      {"cPcbbbiht link\n", "H_1=Z"},
      {"cPcbbbiht triangulation a(1,2,3) - b(1,2,4) and more\n", "H_1=Z"},
      {"cPcbbbiht a*b*c\n", "H_1=Z"},
      {"cabbabakn extheegaard 3 1 1 0 0 2\n", "H_1=Z_8"},
      // A dehydrated description is its run of letters: what is glued to
      // the run is not read either.
      {"cabbabakn,\n", "H_1=Z_8"},
      {"cabbabakn1\n", "H_1=Z_8"},
      {"% a census line\ncabbabakn;L(8,3)\n", "H_1=Z_8"},
      // A census name may hold "=" and brackets.
      {"iLLAMMcacddfgghhjkaitpwas\tSFS [D: (2,1) (2,1)] U/m SFS [D: (2,1) (3,2)], m = [ 1,1 | 1,0 ]\n", "H_1=Z_32"},
      // The brackets after a facets entry are passed over: the list's own
      // closing bracket may be missing or doubled.
      {"facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]\n", "H_1=0"},
      {"facets [[1,2,3,4],[1,2,3,5],[1,2,4,5],[1,3,4,5],[2,3,4,5]]]\n", "H_1=0"},
      {"baaaabj\njunk\n", "H_1=0"},
      {"a*a*a\n99999999999\n", "H_1=0"},
      {"link code 1 -2 3 -1 2 -3 end 7\n", "H_1=Z"},
      {"link code 1 -2 3 -1 2 -3 end\nlink code 1 -1 end\n", "H_1=Z"},
      {"triangulation\nv1(4,3,2) - v2(4,2,3)\nv1(3,4,1) - v2(4,3,1)\nv1(2,1,4) - v2(2,4,1)\n"
       "v1(1,2,3) - v2(2,1,3)\nend\nextra words\n",
       "H_1=Z_5+Z"},
  };
  for (const TCase& c : cases) {
    TRunResult r = Run("homology-group", c.text);
    EXPECT_EQ(r.exitCode, 0) << c.text << "\n" << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.homology) << c.text;
  }
}

// A document without a presentation, or one too short for its notation,
// says what is missing beside "Unable to build special polyhedron!".
TEST_F(CliTest, AnEmptyOrShortDocumentSaysWhatIsMissing) {
  struct TCase {
    const char* text;
    const char* reason;
  };
  const TCase cases[] = {
      {"", "The document is empty: there is no presentation of a manifold to read"},
      {" \n\t\n", "The document is empty"},
      {"% a note\n%%\n1 2 -1 -2\n%%\n", "The document holds only comments: there is no presentation"},
      {"heegaard 0 5 1 0 2\n",
       "the text is too short to hold a diagram (\"heegaard\"): it needs six numbers, the arc counts a b c d "
       "(b and c each a number or a pair (b1,b2)) and the two twists"},
      {"extheegaard 1 2\n", "it needs six numbers, three arc counts and three twists"},
  };
  for (const TCase& c : cases) {
    TRunResult r = Run("homology-group", c.text);
    EXPECT_EQ(r.exitCode, 1) << c.text;
    EXPECT_TRUE(Has(r.out + r.err, "Unable to build special polyhedron!")) << c.text << r.out << r.err;
    EXPECT_TRUE(Has(r.out + r.err, c.reason)) << c.text << "\n" << r.out << r.err;
  }
  // Every view command refuses an empty document alike, the view of the
  // boundary curves too (an empty text is in no notation, not in its own).
  for (const char* command : {"view-boundary-curves", "view-singular-triangulation", "view-details"}) {
    for (const TCase& c : {cases[0], cases[2]}) {
      TRunResult r = Run(command, c.text);
      EXPECT_EQ(r.exitCode, 1) << command << " " << c.text;
      EXPECT_TRUE(Has(r.out + r.err, c.reason)) << command << " " << c.text << "\n" << r.out << r.err;
    }
  }
}

TEST_F(CliTest, CommandsWithNothingToShowSayWhy) {
  TRunResult list = Run("transformation-list", kSphere);
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_EQ(list.out, "");
  EXPECT_TRUE(Has(list.err, "no move has been made")) << list.err;

  // A connected special spine has no graph part and its graph code no line
  // of its own (the connectedness line is for a spine that is not
  // connected): every example's report is two line ends.
  for (int example = 1; example <= 12; ++example) {
    const std::string text = Run("--example " + std::to_string(example)).out;
    TRunResult code = Run("graph-code", text);
    if (code.exitCode != 0) continue;  // an example that is no spine: said on stderr
    EXPECT_EQ(code.out, "\n\n") << "example " << example;
  }
  TRunResult cellular = Run("graph-code", kSphere);
  EXPECT_EQ(cellular.exitCode, 0);
  EXPECT_EQ(cellular.out, "\n\n");

  // A details report that holds only the reader's errors is a failure.
  TRunResult details = Run("details", "1 2 3\n");
  EXPECT_EQ(details.exitCode, 1);
  EXPECT_TRUE(Has(details.out, "is not defined!")) << details.out;
  EXPECT_EQ(Run("details", kSphere).exitCode, 0);
}

TEST_F(CliTest, AReportThatCannotBeWrittenIsAFailure) {
  for (const char* redirection : {"> /dev/full", ">&-"}) {
    TRunResult r = RunWithOutput("homology-group", "1\n2\n1 2 -1 -2\n", redirection);
    EXPECT_EQ(r.exitCode, 1) << redirection;
    EXPECT_TRUE(Has(r.err, "cannot write the report")) << redirection << ": " << r.err;
    r = RunWithOutput("--list", "", redirection);
    EXPECT_EQ(r.exitCode, 1) << redirection;
  }
}

TEST_F(CliTest, CoveringTestSaysOnceWhatIsWrong) {
  struct TCase {
    const char* text;
    const char* message;
  };
  const TCase cases[] = {
      {"a a\n", "Cannot find the string 'Preimage spine'"},
      {"Preimage spine\na a\n", "Cannot find the string 'Image spine'"},
      {"Image spine\na a\nPreimage spine\na a\n",
       "The string 'Image spine' stands before 'Preimage spine': the image spine follows the "
       "preimage spine"},
      {"Preimage spine Image spine\na a\n",
       "The string 'Image spine' shares the line of 'Preimage spine': each needs a line of its own"},
  };
  for (const TCase& c : cases) {
    TRunResult r = Run("is-covering-for", c.text);
    EXPECT_EQ(r.exitCode, 1) << c.text;
    EXPECT_EQ(r.out, "") << c.text;
    EXPECT_EQ(r.err, std::string(c.message) + "\n") << c.text;
  }
  // Both spines read but no covering: the report ends with "Failure!" and
  // the refusal says why, not with the document's last lines.
  const TRunResult r = Run("is-covering-for", "Preimage spine\n2\n-2 1 2 1 1\nImage spine\n1\n2\n1 2 -1 -2\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.out, "\n\nFailure!\n")) << r.out;
  EXPECT_EQ(r.err,
            "sorvelin: is-covering-for refused: the preimage spine has 2 2-cells and the image spine 3: a covering "
            "of degree 1, the ratio of their vertices, needs 3\n");
}

// The status texts are the window's: on a terminal the stop key is Ctrl+C and
// there is no menu to restore the text from.
TEST_F(CliTest, StatusTextsNameTheTerminalsStopKeyAndNoMenu) {
  for (const char* command : {"recognize", "turaev-viro-invariants"}) {
    TRunResult verbose = Run(std::string("--verbose ") + command, "bkaajn\n");
    EXPECT_EQ(verbose.exitCode, 0) << command;
    EXPECT_TRUE(Has(verbose.err, "To stop press Ctrl+C")) << command << ": " << verbose.err;
    EXPECT_FALSE(Has(verbose.err, "Ctrl+Break")) << command << ": " << verbose.err;
    EXPECT_FALSE(Has(verbose.err, "Initial State")) << command << ": " << verbose.err;
  }
}

// The Turaev-Viro list has the orders 3 to 16 whatever the maximal order of
// the series' duplicate control, and the status names the order summed.
TEST_F(CliTest, TuraevViroListsTheOrdersThreeToSixteenAndNamesTheOrderSummed) {
  TRunResult r = Run("--verbose --set EnumerationOfManifoldsDuplicateControlMaxOrder=5 turaev-viro-invariants",
                     "bkaajn\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, " T_16\ts_4 +2s_2 +3\n")) << r.out;
  for (int order = 3; order <= 16; ++order) {
    const std::string status = "Calculation of Invariant order " + std::to_string(order) + "\tTo stop press Ctrl+C\n";
    EXPECT_TRUE(Has(r.err, status)) << status << r.err;
  }
  EXPECT_FALSE(Has(r.err, "order 17")) << r.err;
}

// A sum that ran on a spine reduced by T-moves says so on standard error:
// the Turaev-Viro report on standard output is the census spine's.
TEST_F(CliTest, TheSpineASumRanOnIsANoteOnStandardError) {
  const std::string grown = ScrambledSignature("cPcbbbqxh", 6, 7);
  ASSERT_FALSE(grown.empty());
  for (const char* command : {"turaev-viro-invariants", "dw-invariants"}) {
    const TRunResult census = Run(command, "cPcbbbqxh\n");
    const TRunResult reduced = Run(command, grown + "\n");
    ASSERT_EQ(reduced.exitCode, 0) << command << ": " << reduced.err;
    if (std::string(command) == "turaev-viro-invariants") {
      EXPECT_EQ(reduced.out, census.out);
    }
    EXPECT_FALSE(Has(reduced.out, "Summed on")) << command << ": " << reduced.out;
    EXPECT_EQ(reduced.err.rfind("Summed on a spine of 2 vertices, 4 edges, 3 2-cells, reduced from the given spine "
                                "of 6 vertices by ",
                                0),
              0u)
        << command << ": " << reduced.err;
    EXPECT_EQ(census.err, "") << command;
  }
}

TEST_F(CliTest, StatusTextsOnlyWhenVerbose) {
  const char* lens = "1\n2\n1 2 -1 -2\n";
  TRunResult quiet = Run("homology-group", lens);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
  TRunResult verbose = Run("--verbose homology-group", lens);
  EXPECT_EQ(verbose.exitCode, 0);
  EXPECT_EQ(verbose.out, quiet.out);
  EXPECT_TRUE(Has(verbose.err, "Spine is thickenable")) << verbose.err;
  EXPECT_EQ(Run("homology-group --verbose", lens).err, verbose.err);

  // A reader's error comes once, on standard error only.
  TRunResult link = Run("homology-group", "link code 1 -2 3 -1 2 -7 end\n");
  EXPECT_EQ(link.exitCode, 1);
  EXPECT_EQ(link.out, "");
  const std::string message = "contains entry -7";
  ASSERT_TRUE(Has(link.err, message)) << link.err;
  EXPECT_EQ(link.err.find(message), link.err.rfind(message)) << link.err;
}

// The report: the signature under its caption, then the canonical labelling
// of the triangulation, which reads back as the same manifold.
TEST_F(CliTest, SignatureReportShowsTheCodeAndATriangulationThatReadsBack) {
  TRunResult report = Run("isomorphism-signature", "bkaajn\n");
  ASSERT_EQ(report.exitCode, 0) << report.err;
  EXPECT_EQ(report.out.rfind("\tIsomorphism signature:\n\nbkaajn\n\n"
                             "\tCanonical labelling of specified triangulation:\n\n\t\ttriangulation\n",
                             0),
            0u)
      << report.out;
  TRunResult again = Run("homology-group", report.out.substr(report.out.find("\t\ttriangulation")));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out.substr(0, again.out.find('\n')), "H_1=Z_5");
}

TEST_F(CliTest, CommandLineMistakesAreUsageErrors) {
  struct TCase {
    const char* arguments;
    const char* message;
  };
  const TCase cases[] = {
      {"--reduce 7 homology-group", "--reduce needs 0 (full), 1 (standard) or 2"},
      {"--reduce -1 homology-group", "not '-1'"},
      {"homology-group --list", "'--list' takes the place of a command"},
      {"--list extra", "unexpected argument 'extra' after '--list', which takes the place of a command"},
      {"homology-group --example 1", "'--example' takes the place of a command"},
      {"--reduce 1 dialog-with-debugging",
       "'dialog-with-debugging' is not in the standard command set of --reduce 1"},
      {"--set ReportType=99999999999999999999 homology-group", "is too large"},
      {"--set ReportType=seven homology-group", "is not an integer"},
      {"--set DisableSurgeries=2 homology-group", "DisableSurgeries is a switch: 0 (off) or 1 (on), not '2'"},
      {"--set DisableSurgeries=-1 homology-group", "DisableSurgeries is a switch"},
  };
  for (const TCase& c : cases) {
    TRunResult r = Run(c.arguments, kSphere);
    EXPECT_EQ(r.exitCode, 2) << c.arguments;
    EXPECT_EQ(r.out, "") << c.arguments;
    EXPECT_TRUE(Has(r.err, c.message)) << c.arguments << ": " << r.err;
  }
  // Options that belong to the run may follow the command.
  EXPECT_EQ(Run("homology-group --reduce 1", kSphere).exitCode, 0);
  EXPECT_EQ(Run("dialog-with-debugging", "a\n").exitCode, 0);
}

TEST_F(CliTest, SettingsFileMistakesNameTheLine) {
  const std::string text = kSphere;
  struct TCase {
    std::string file;
    std::string message;
  };
  const TCase cases[] = {
      {"[Options]\nReportTyp=1\n", "line 2: \"ReportTyp\" is no option key"},
      {"[Options]\nReportType=1\n\nReportType=2\n", "line 4: ReportType is set again (the value of line 2"},
      {"[Options]]\nReportType=1\n", "line 1: the section header \"[Options]]\" holds a stray bracket"},
      {"[Options]\nReportType=99999999999999999999\n", "line 2: the value \"99999999999999999999\" of ReportType is too large"},
      {"[Options]\nReportType=\x1b[31m\n", "line 2: the value \"\\x1B[31m\" of ReportType is not an integer"},
  };
  for (const TCase& c : cases) {
    const fs::path ini = WriteInput("settings.ini", c.file);
    TRunResult r = Run("--ini '" + ini.string() + "' homology-group", text);
    EXPECT_EQ(r.exitCode, 2) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_TRUE(Has(r.err, ini.string() + ": " + c.message)) << c.file << "\n" << r.err;
  }

  // A folder given as the settings file is refused with the reason, as the
  // document's reader gives it.
  {
    const TRunResult folder = Run("--ini '" + directory_.string() + "' homology-group", text);
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_EQ(folder.err, "sorvelin: Unable to read the settings file '" + directory_.string() +
                              "': it is a folder, not a file\n");
  }

  // A name the system cannot even look at (a loop of links, a name longer
  // than a path may be) is refused with the system's reason, not an abort.
  {
    fs::create_symlink(directory_ / "loop-b", directory_ / "loop-a");
    fs::create_symlink(directory_ / "loop-a", directory_ / "loop-b");
    const std::string tooLong = (directory_ / std::string(5000, 'n')).string();
    const struct {
      std::string path;
      std::string reason;
    } unreachable[] = {{(directory_ / "loop-a").string(), "Too many levels of symbolic links"},
                       {tooLong, "File name too long"}};
    for (const auto& c : unreachable) {
      const TRunResult r = Run("--ini '" + c.path + "' homology-group", text);
      EXPECT_EQ(r.exitCode, 2) << c.path.substr(0, 80) << "\n" << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(Has(r.err, "sorvelin: cannot open '")) << r.err;
      EXPECT_TRUE(Has(r.err, c.reason)) << r.err;
    }
  }

  // A long value is quoted short; a binary file is refused, not echoed.
  const fs::path huge = WriteInput("huge.ini", "[Options]\nReportType=" + std::string(100000, '7') + "x\n");
  TRunResult r = Run("--ini '" + huge.string() + "' homology-group", text);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_LT(r.err.size(), 1000u) << r.err.substr(0, 2000);
  const fs::path binary = WriteInput("binary.ini", std::string("\x7f" "ELF\x02\x01\0\0\x1b[2J", 12));
  r = Run("--ini '" + binary.string() + "' homology-group", text);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Has(r.err, "is not a text file")) << r.err;
  EXPECT_FALSE(Has(r.err, "\x1b")) << r.err;

  // CR-only line ends are line ends: the value of line 2 is read (and refused).
  const fs::path oldMac = WriteInput("cr.ini", "[Options]\rReportType=seven\r");
  r = Run("--ini '" + oldMac.string() + "' homology-group", text);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Has(r.err, "line 2: the value \"seven\" of ReportType")) << r.err;
  // The desktop program's recent-file list is no setting; any other entry
  // outside the section [Options] (its name in any letter case) is named,
  // as nothing the file says may go unread without a word.
  const fs::path good =
      WriteInput("good.ini", "[options]\rReportType=1\r\n[Recent%20File%20List]\nFile1=/home/u/a.txt\n");
  EXPECT_EQ(Run("--ini '" + good.string() + "' homology-group", text).exitCode, 0);
  for (const TCase& c : {TCase{"[Options]\nReportType=1\n[Other]\nAnything=at all\n",
                               "line 3: the section [Other] is not read"},
                         TCase{"EnumerationOfManifoldsDuplicateControlMaxOrder=7\n",
                               "line 1: the entries from here to the first section header are not read"},
                         TCase{"[OpTions]\nEnumerationOfManifoldsDuplicateControlMaxOrder=7\nDisableSurgeries=2\n",
                               "line 3: DisableSurgeries is a switch: 0 (off) or 1 (on), not \"2\""}}) {
    const fs::path ini = WriteInput("outside.ini", c.file);
    r = Run("--ini '" + ini.string() + "' homology-group", text);
    EXPECT_EQ(r.exitCode, 2) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_TRUE(Has(r.err, ini.string() + ": " + c.message)) << c.file << "\n" << r.err;
  }
}

// A keyword out of its place is named with the order of a link text.
TEST_F(CliTest, LinkKeywordsOutOfOrderAreNamed) {
  for (const char* text : {"link code 1 -1 signs -1 framing 5 end",
                           "link code 1 -2 2 -1 signs 1 1 crossings 2 end",
                           "link crossings 2 t^2 signs 1 1 code -1 2 t1 1 -2 l1 end"}) {
    TRunResult r = Run("homology-group", text);
    EXPECT_EQ(r.exitCode, 1) << text;
    EXPECT_EQ(r.out, "") << text;
    EXPECT_TRUE(Has(r.err, "out of order: the order is link, [t^2 or k^2], [crossings N], "
                           "[signs ...], each component's code"))
        << text << "\n" << r.err;
  }
  TRunResult missing = Run("homology-group", "link t^2 code -1 2 t1 1 -2 l1 end");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Has(missing.err, "Signs of double points should be explicitly specified"))
      << missing.err;
}

// The profile the desktop program keeps only gives warnings: a slip in it
// must not stop every run.
TEST_F(CliTest, TheProfileWarnsAndTheRunGoesOn) {
  fs::create_directories(directory_ / "config" / "Sorvelin");
  WriteInput("config/Sorvelin/Sorvelin.ini", "[Options]\nReportTyp=1\nReportType=seven\n");
  environment_ = "XDG_CONFIG_HOME='" + (directory_ / "config").string() + "' ";
  TRunResult r = Run("homology-group", kSphere);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "H_1=0");
  EXPECT_TRUE(Has(r.err, "Sorvelin.ini: line 2: \"ReportTyp\" is no option key")) << r.err;
  EXPECT_TRUE(Has(r.err, "Sorvelin.ini: line 3: the value \"seven\" of ReportType")) << r.err;
}

// A switch takes 0 or 1 in the profile too: another word is named by file
// and line and not used, so the moves make their surgeries as a fresh
// install does.
TEST_F(CliTest, ASwitchOutOfItsRangeInTheProfileIsNamedAndNotUsed) {
  fs::create_directories(directory_ / "config" / "Sorvelin");
  environment_ = "XDG_CONFIG_HOME='" + (directory_ / "config").string() + "' ";
  for (const std::string& value : std::vector<std::string>{"2", "7", "-1"}) {
    WriteInput("config/Sorvelin/Sorvelin.ini", "[Options]\nDisableSurgeries=" + value + "\n");
    const TRunResult r = Run("make-one-step", "bkaajn");
    EXPECT_EQ(r.exitCode, 0) << value << "\n" << r.err;
    EXPECT_TRUE(Has(r.err, "Sorvelin.ini: line 2: DisableSurgeries is a switch: 0 (off) or 1 (on), not \"" + value +
                               "\"\n"))
        << value << "\n" << r.err;
    EXPECT_TRUE(Has(r.out, "Crude piercing of 'Cell #1' done")) << value << "\n" << r.out;
  }
}

// A keyword misspelt makes the text a complex of cells, which no command
// takes for what was meant: the recognition refuses it as the homology
// command notes it, both with the question whether it is a text of another
// notation.
TEST_F(CliTest, AMisspeltKeywordIsAskedAboutByTheRecognitionToo) {
  for (const char* text : {"lnk code 1 -2 3 -1 2 -3 end\n", "heegard 0 5 1 0 2 0\n"}) {
    for (const char* command : {"homology-group", "recognize", "till-first-presentation"}) {
      const TRunResult r = Run(command, text);
      EXPECT_TRUE(Has(r.err, "read as a cell presentation")) << command << ": " << text << r.err;
      EXPECT_TRUE(Has(r.err, "is it a text of another notation?\n")) << command << ": " << text << r.err;
    }
    EXPECT_EQ(Run("recognize", text).exitCode, 1) << text;
    EXPECT_EQ(Run("homology-group", text).exitCode, 1) << text;
  }
}

// A question that the command line answers with its default button says
// which answer it took.
TEST_F(CliTest, AQuestionSaysTheAnswerTaken) {
  // The search on this exterior goes on until it is stopped; a bound on
  // the surfaces met ends it once the question has been answered.
  const TRunResult r = Run("--set NormalSurfacesSearchLimit=100000 search-for-normal-surfaces",
                           "link code 1 -2 3 -1 2 -3 4 -5 6 -4 5 -6 end\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "The spine contains 26 2-components\nso computation may take very long time.\n"
                         "Continue? OK (the default answer)\n"))
      << r.err;
}

// With a terminal as standard input the program says that it reads the
// document there, rather than wait without a word; the text typed and ended
// with Ctrl+D is the document.
TEST_F(CliTest, ADocumentTypedAtATerminalIsAskedFor) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const std::string program = Program();
  const std::string out = (directory_ / "typed.out").string();
  const std::string err = (directory_ / "typed.err").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    const int input = open(terminal.c_str(), O_RDWR);
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || output < 0 || error < 0) _exit(126);
    dup2(input, 0);
    dup2(output, 1);
    dup2(error, 2);
    close(master);
    execl(program.c_str(), "sorvelin", "homology-group", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto notice = [&] { return Has(ReadFile(err), "reading the document from standard input"); };
  for (int k = 0; k < 3000 && !notice(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFile(err),
            "sorvelin: reading the document from standard input (end it with Ctrl+D at the start of a line; "
            "'sorvelin --help' shows the usage)\n");
  const std::string typed = std::string(kSphere) + "\x04";
  EXPECT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  int status = 0;
  // The terminal echoes what is typed; its output is read away so that the
  // echo never fills it while the program runs.
  for (int k = 0; k < 3000; ++k) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    char echo[256];
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 10) > 0 && read(master, echo, sizeof echo) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "the program did not end after Ctrl+D";
  }
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);
  EXPECT_EQ(ReadFile(out), "H_1=0\n\n\n");
}

}  // namespace

namespace {

// Every command, on texts it cannot use, says why on standard error when it
// exits with a failure: a script that sees the status must also see the reason.
TEST_F(CliTest, EveryRefusalSaysWhyOnStandardError) {
  const TRunResult list = Run("--list");
  ASSERT_EQ(list.exitCode, 0);
  std::vector<std::string> commands;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(' '));
    if (!name.empty()) commands.push_back(name);
  }
  ASSERT_GT(commands.size(), 40u);
  const std::vector<std::pair<const char*, const char*>> inputs = {
      {"empty", ""},
      {"garbage", "heegaard 0 5 1 0 2 0 x\n"},
      {"a bad details text", "Details: D1 = 1: D1_99999999999 {1 3 2}\n"},
      // A vertex of valency 2: neither special nor thickenable.
      {"not special", "1 1\n"},
  };
  for (std::size_t k = 0; k < inputs.size(); ++k) WriteInput("in" + std::to_string(k), inputs[k].second);
  // The runs are many: three at a time, each into files of its own. A
  // command that waits on a question or runs long is cut off, which is a
  // failure of its own, said by its status.
  std::vector<std::string> silent;
  std::mutex found;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t job = next++; job < commands.size() * inputs.size(); job = next++) {
      const std::string& command = commands[job / inputs.size()];
      const std::size_t k = job % inputs.size();
      const std::string base = (directory_ / ("run" + std::to_string(job))).string();
      const std::string line = "timeout 60 " + Program() + " " + command + " < '" +
                               (directory_ / ("in" + std::to_string(k))).string() + "' > '" + base + ".out' 2> '" +
                               base + ".err'";
      const int status = std::system(line.c_str());
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      const std::string err = ReadFile(base + ".err");
      if (code != 0 && err.find_first_not_of(" \r\n") == std::string::npos) {
        std::lock_guard<std::mutex> lock(found);
        silent.push_back(command + " on " + inputs[k].first + " exits " + std::to_string(code) +
                         " without a reason; standard output:\n" + ReadFile(base + ".out"));
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  for (const std::string& s : silent) ADD_FAILURE() << s;
}

}  // namespace

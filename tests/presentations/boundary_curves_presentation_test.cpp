/*
 * Tests the reader and writers of cell presentations. Cell words written in several styles (named
 * braces, bare braces, bare lines, colon names with % comments) are parsed and built into spines.
 * The spines are compared through a summary of counts, first homology and signed words, across
 * styles, write-then-read round trips, writer modes, name and number limits and parse errors.
 * TCellWordText and TCellWordList are also checked directly: index access, copying, shape,
 * building from a spine and reading from a file. TOutput::LoadInto is driven with a reader lambda,
 * and the tests work inside a TScopedModelHeap.
 */
#include "presentations/cells/boundary_curves_presentation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/status_reporter.h"
#include "model/cell.h"
#include "model/cell_components.h"
#include "model/edge.h"
#include "model/homology.h"
#include "foundation/text_reader.h"
#include "presentations/cells/cell_word_text.h"
#include "presentations/heegaard/ext_heegaard_diagram.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

namespace {

// The defaulted equality compares every field, so two summaries match only when the counts, the
// homology list and the words, in object order, all agree.
struct TSummary {
  int vertices = 0;
  int edges = 0;
  int cells = 0;
  std::vector<std::int32_t> homology;
  std::vector<std::vector<int>> words;  // each cell's word as signed edge numbers
  bool operator==(const TSummary&) const = default;
};

// Counts come per object kind and homology from THomologyList at dimension 1. The words are
// gathered by walking the object table by index, skipping empty slots and non-cells, so their
// order is the table's order.
TSummary Summarise(TSpine& spine) {
  TSummary summary;
  const TObjectManager& objects = spine.Objects();
  summary.vertices = objects.CountOfKind(kVertexKind);
  summary.edges = objects.CountOfKind(kEdgeKind);
  summary.cells = objects.CountOfKind(kCellKind);
  THomologyList list;
  list.Compute(spine, 1);
  summary.homology = list.Elements();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* cell = objects.At(i);
    if (cell != nullptr && cell->kind == kCellKind) summary.words.push_back(SignedWord(cell));
  }
  return summary;
}

// Gives 0 when the text does not parse, otherwise whatever BuildSpine returns; the tests compare
// that against the number of cell words in the text.
int Build(TSpine& spine, const char* text) {
  TBoundaryCurvesPresentation presentation;
  if (presentation.Parse(text) == 0) return 0;
  return presentation.BuildSpine(spine);
}

// The mode picks the writer style; the named style ends each cell with \r\n, as the expected
// strings below show.
std::string Written(const TComplex& complex, int mode) {
  TString text;
  TBoundaryCurvesPresentation::Write(text, complex, mode);
  return text.CStr();
}

// The twice-punctured 3-sphere in the three styles, with names in two of them.
TEST(BoundaryCurvesPresentation, ThreeStylesGiveTheSameSpine) {
  TScopedModelHeap heap;
  // The same three cells in each style: explicit names with braces and commas, bare braces, one
  // word per line, and colon names with a % line comment and a %% block comment spanning a line
  // break.
  const char* texts[] = {
      "A = { 1 }\nB = { 2 }\nC = { 1, 2, -1, -2 }\n",
      "{1} {2}\n{1 2 -1 -2}\n",
      "1\n2\n1 2 -1 -2\n",
      "% the same, commented\nA: 1 %% a block\ncomment %%\nB: 2\nC: 1 2 -1 -2\n",
  };
  std::vector<TSummary> summaries;
  for (const char* text : texts) {
    TSpine spine;
    // Three words give three cells, so Build must return 3 whatever the style.
    ASSERT_EQ(Build(spine, text), 3) << text;
    summaries.push_back(Summarise(spine));
  }
  for (const TSummary& summary : summaries) EXPECT_EQ(summary, summaries[0]);
  EXPECT_EQ(summaries[0].vertices, 1);
  EXPECT_EQ(summaries[0].edges, 2);
  EXPECT_EQ(summaries[0].homology, (std::vector<std::int32_t>{1}));
}

TEST(BoundaryCurvesPresentation, WriteThenReadGivesTheSameSpine) {
  const char* texts[] = {
      "1\n2\n1 2 -1 -2",
      "top = {e, f, -e, -f}\nbottom: e\nside : f",
      "5 7\n-7 -5\n9 9 9",
      "x = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2}",
  };
  // Each text gets its own heap. The named output must rebuild to the same summary and must write
  // back to the identical text, so one pass of writing is already stable.
  for (const char* text : texts) {
    TScopedModelHeap heap;
    TSpine first;
    ASSERT_GT(Build(first, text), 0) << text;
    std::string written = Written(first, kCellsNamed);
    TSpine second;
    ASSERT_GT(Build(second, written.c_str()), 0) << written;
    EXPECT_EQ(Summarise(second), Summarise(first)) << text;
    EXPECT_EQ(Written(second, kCellsNamed), written);
  }
}

TEST(BoundaryCurvesPresentation, NamesAndNumbers) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_EQ(Build(spine, "x = {e, -f}\ny = {f, -e}"), 2);
  // Named output separates entries with ", ", pads the braces with spaces and keeps the edge names
  // from the text.
  EXPECT_EQ(Written(spine, kCellsNamed), "x = { e, -f }\r\ny = { f, -e }\r\n");
  TObjectHeader* e = spine.Objects().FindByNumber(kEdgeKind, 1);
  TObjectHeader* f = spine.Objects().FindByNumber(kEdgeKind, 2);
  EXPECT_STREQ(ObjectNameText(e), "e");
  EXPECT_STREQ(ObjectNameText(f), "f");

  TSpine numbered;
  ASSERT_EQ(Build(numbered, "5 7\n-7 -5"), 2);
  EXPECT_EQ(numbered.Objects().CountOfKind(kEdgeKind), 2);
  EXPECT_NE(numbered.Objects().FindByNumber(kEdgeKind, 5), nullptr);
  EXPECT_NE(numbered.Objects().FindByNumber(kEdgeKind, 7), nullptr);
  // A numeric edge in the text keeps that number and has no name attached.
  EXPECT_EQ(ObjectNameText(numbered.Objects().FindByNumber(kEdgeKind, 5)), nullptr);
  // Edges made later never take a number the text gave.
  EXPECT_GT(ObjectNumber(numbered.Objects().CreateObject(kEdgeKind)), 7);

  TSpine named;
  ASSERT_EQ(Build(named, "a = {1 -2}"), 1);
  EXPECT_EQ(Written(named, kCellsNamed), "a = { 1, -2 }\r\n");
  TSpine unnamed;
  ASSERT_EQ(Build(unnamed, "{1 -2}"), 1);
  // A cell with no name in the text is written as "Cell #" followed by its number.
  EXPECT_EQ(Written(unnamed, kCellsNamed), "Cell #1 = { 1, -2 }\r\n");
}

TEST(BoundaryCurvesPresentation, WriterModes) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_EQ(Build(spine, "1 2 -3\n3 -1"), 2);
  // Plain mode puts spaces between entries but nothing between cells, so "-3" and "3" run
  // together.
  EXPECT_EQ(Written(spine, kCellsPlain), "1 2 -33 -1");
  EXPECT_EQ(Written(spine, kCellsNamed), "Cell #1 = { 1, 2, -3 }\r\nCell #2 = { 3, -1 }\r\n");
  EXPECT_EQ(Written(spine, kCellsNumbered), "1: { 1 2 -3 }\r\n2: { 3 -1 }\r\n");
  EXPECT_EQ(Written(spine, kCellsBraced), "{1 2 -3 }{3 -1 }");
  // Chained mode closes each word with the letter z.
  EXPECT_EQ(Written(spine, kCellsChained), "1 2 -3z3 -1z");
  TSpine empty;
  TString text;
  // An empty spine writes a notice and returns 0.
  EXPECT_EQ(TBoundaryCurvesPresentation::Write(text, empty, kCellsNamed), 0);
  EXPECT_STREQ(text.CStr(), "\r\nSpine Is empty.\r\n");
}

TEST(BoundaryCurvesPresentation, LongNamesAreWrittenWhole) {
  TScopedModelHeap heap;
  // Two names that agree in their first 40 characters stay two edges.
  std::string a(40, 'q');
  // Each name is 41 characters, 40 q's plus x or y, well under the 63-character limit. Writing
  // them whole is what keeps the reread spine at two edges.
  std::string text = "{" + a + "x " + a + "y}";
  TSpine first;
  ASSERT_EQ(Build(first, text.c_str()), 1);
  std::string written = Written(first, kCellsNamed);
  TSpine second;
  ASSERT_EQ(Build(second, written.c_str()), 1);
  EXPECT_EQ(second.Objects().CountOfKind(kEdgeKind), 2);
}

TEST(BoundaryCurvesPresentation, SuppressedNames) {
  TScopedModelHeap heap;
  {
    // With names suppressed, "#3" reads as edge number 3 and the cell name c is not written; a
    // text of bare names is refused and leaves the spine empty.
    TSuppressObjectNamesScope suppress(1);
    TSpine spine;
    ASSERT_EQ(Build(spine, "c = {#3 -#4}"), 1);
    EXPECT_EQ(Written(spine, kCellsNamed), "Cell #1 = { 3, -4 }\r\n");
    TSpine refused;
    EXPECT_EQ(Build(refused, "a b"), 0);
    EXPECT_TRUE(refused.IsEmpty());
  }
}

// Every failure of the reader, with the message it reports.
TEST(BoundaryCurvesPresentation, ParseErrors) {
  struct TCase {
    std::string text;
    std::string message;
  };
  // Over-long names are quoted cut to their first 63 characters, for example 64 n's are shown as
  // 63. A 20-digit edge number exceeds the 999999999 limit.
  const TCase cases[] = {
      {std::string(64, 'n') + " = {1}",
       "The cell name\r\n'" + std::string(63, 'n') + "'\r\nis longer than the 63 character maximum"},
      {"{1 , : 2}", "Edge name expected:\r\n': 2}'"},
      {"1 2\nlonely:", "Edge name expected:\r\n'lonely:'"},
      {"{1 " + std::string(70, 'e') + "}",
       "The edge name\r\n'" + std::string(63, 'e') + "'\r\nis longer than the 63 character maximum"},
      {"1 12345678901234567890",
       "The edge number\r\n'12345678901234567890'\r\nis larger than the 999999999 maximum"},
  };
  for (const TCase& c : cases) {
    TScopedModelHeap heap;
    // Clearing the status first makes the text read afterwards the message from this parse alone.
    ShowStatusText("");
    TCellWordText words;
    EXPECT_EQ(words.Parse(c.text.c_str()), 0) << c.text;
    EXPECT_EQ(words.CellCount(), 0);
    TString status;
    GetLastStatusText(status);
    EXPECT_EQ(std::string(status.CStr()), c.message) << c.text;
  }
}

TEST(CellWordList, AccessCopyAndShape) {
  TScopedModelHeap heap;
  TCellWordText words;
  // One named cell of three entries and one unnamed cell of one entry.
  ASSERT_EQ(words.Parse("a: 1 -2 3\n{4}"), 2);
  EXPECT_EQ(words.WordLength(0), 3);
  // Out-of-range cells or positions give length 0, entry 0 or a null name rather than failing.
  EXPECT_EQ(words.WordLength(5), 0);
  EXPECT_EQ(words.EntryAt(0, 1), -2);
  EXPECT_EQ(words.EntryAt(0, 3), 0);
  EXPECT_EQ(words.EntryAt(-1, 0), 0);
  EXPECT_NE(words.CellName(0), nullptr);
  EXPECT_EQ(words.CellName(1), nullptr);
  EXPECT_EQ(words.CellName(2), nullptr);

  // The copy holds its own entries but points to the same name objects as the original.
  TCellWordText copy(words);
  EXPECT_EQ(copy.SetEntry(0, 1, 9), 1);
  EXPECT_EQ(copy.EntryAt(0, 1), 9);
  EXPECT_EQ(words.EntryAt(0, 1), -2);  // the words were copied
  // Setting a position past the end of the word is refused with 0.
  EXPECT_EQ(copy.SetEntry(0, 3, 9), 0);
  EXPECT_EQ(copy.CellName(0), words.CellName(0));  // the names are shared

  TCellWordList shape;
  // The shape gets the word lengths with no objects filled in. SetName accepts cell 1 but refuses
  // index 2, which is past the two cells.
  words.CopyShape(shape, 0);
  ASSERT_EQ(shape.CellCount(), 2);
  EXPECT_EQ(shape.WordLength(0), 3);
  EXPECT_EQ(shape.ObjectAt(0, 2), nullptr);
  EXPECT_EQ(shape.SetName(1, words.CellName(0)), 1);
  EXPECT_EQ(shape.SetName(2, nullptr), 0);
}

}  // namespace

namespace {

// Returns true only when WriteFile reports 1.
bool WriteCellsTestFile(const std::string& path, const char* text) {
  TOutput writer(path.c_str(), TOutput::kOpenWrite);
  writer.AppendText(text);
  return writer.WriteFile() == 1;
}

// A cell presentation loaded from a file through the output buffer gives the
// spine its text gives; a missing file gives no spine and calls no reader.
TEST(BoundaryCurvesPresentation, LoadedFromAFileThroughTheOutputBuffer) {
  TScopedModelHeap heap;
  const std::string path = ::testing::TempDir() + "cells_load_into.txt";
  const char* text = "{1} {2}\n{1 2 -1 -2}\n";
  ASSERT_TRUE(WriteCellsTestFile(path, text));
  TSpine expected;
  ASSERT_EQ(Build(expected, text), 3);
  // LoadInto hands the file's text to this reader; it returns null when the text does not build a
  // spine.
  auto reader = [](std::string_view loaded) {
    auto spine = std::make_unique<TSpine>();
    if (Build(*spine, std::string(loaded).c_str()) == 0) spine.reset();
    return spine;
  };
  TOutput file(path.c_str(), TOutput::kOpenRead);
  std::unique_ptr<TSpine> spine = file.LoadInto(reader);
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(Summarise(*spine), Summarise(expected));
  // After a successful load the file is closed and its text buffer is emptied.
  EXPECT_FALSE(file.IsFileOpen());
  EXPECT_EQ(file.TextLength(), 0u);  // the loaded text is released

  // With the file removed, LoadInto must return null without ever calling the reader.
  std::remove(path.c_str());
  int calls = 0;
  TOutput missing(path.c_str(), TOutput::kOpenRead);
  EXPECT_EQ(missing.LoadInto([&](std::string_view) {
    ++calls;
    return std::make_unique<TSpine>();
  }),
            nullptr);
  EXPECT_EQ(calls, 0);
  spine.reset();
}

}  // namespace

namespace {

TEST(BoundaryCurvesPresentation, ListAndComponentWriters) {
  TScopedModelHeap heap;
  TSpine spine;
  // Two components: a torus of one cell, and a sphere of two discs.
  ASSERT_EQ(Build(spine, "1 2 -1 -2\n3\n-3"), 3);
  TOutput output;
  // WriteToOutput returns the cell count and writes exactly what the named writer gives.
  EXPECT_EQ(TBoundaryCurvesPresentation::WriteToOutput(output, spine), 3);
  EXPECT_EQ(std::string(output.Text()), Written(spine, kCellsNamed));

  TCellWordList components;
  // CellComponents returns 0 here because the spine is not connected, and still fills one word per
  // component.
  ASSERT_EQ(CellComponents(spine, &components), 0);  // not one component
  TOutput listing;
  WriteCellWordComponents(listing, components);
  EXPECT_STREQ(listing.Text(), "Component 1 = { Cell #1 }\r\nComponent 2 = { Cell #2 Cell #3 }\r\n");

  TString cells;
  // The second component's cells are written in the named style with no line breaks between them.
  TBoundaryCurvesPresentation::WriteCellList(cells, TObjectList::OfBody(components.WordAt(1)));
  EXPECT_STREQ(cells.CStr(), "Cell #2 = { 3 }Cell #3 = { -3 }");

  TOutput none;
  // An empty component list gives its own notice.
  WriteCellWordComponents(none, TCellWordList());
  EXPECT_STREQ(none.Text(), "Spine is empty.");
}

}  // namespace

namespace {

// Widens each entry to long so that word lists from different sources compare as plain vectors.
std::vector<std::vector<long>> FromSpineWordsOf(const TCellWordList& list) {
  std::vector<std::vector<long>> words;
  for (int i = 0; i < list.CellCount(); ++i) {
    std::vector<long> word;
    for (int j = 0; j < list.WordLength(i); ++j) word.push_back(static_cast<long>(list.EntryAt(i, j)));
    words.push_back(word);
  }
  return words;
}

// The words as a cell presentation: one braced entry per line.
std::string FromSpineWordsText(const TCellWordList& list) {
  std::string text;
  for (const std::vector<long>& word : FromSpineWordsOf(list)) {
    text += "{";
    for (long entry : word) text += " " + std::to_string(entry);
    text += " }\n";
  }
  return text;
}

// Spine -> word list -> spine: the same numbers of vertices, edges and cells,
// the same homology, and the words of the second spine are those of the
// first (its edges renumbered by first appearance, which is an isomorphism
// of the cells and edges; the corners then give the same vertices).
TEST(CellWordList, FromSpineRoundTripGivesAnIsomorphicSpine) {
  TScopedModelHeap heap;
  struct Case {
    const char* text;
    bool extHeegaard;
  };
  const Case cases[] = {
      {"A = { 1 }\nB = { 2 }\nC = { 1, 2, -1, -2 }\n", false},
      {"top = {e, f, -e, -f}\nbottom: e\nside : f", false},
      {"5 7\n-7 -5\n9 9 9", false},
      {"x = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2}", false},
      {"extheegaard 1 1 1 0 0 0", true},
      {"extheegaard 3 3 3 2 2 2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TSpine original;
    if (c.extHeegaard) {
      ASSERT_EQ(LoadExtHeegaardDiagram(original, c.text), 1);
    } else {
      ASSERT_GT(Build(original, c.text), 0);
    }
    TCellWordText words;
    ASSERT_EQ(words.FromSpine(original), original.Objects().CountOfKind(kCellKind));
    // FromSpine records edges by number only and keeps no edge names.
    EXPECT_EQ(words.EdgeNames(), nullptr);
    TSpine rebuilt;
    ASSERT_EQ(Build(rebuilt, FromSpineWordsText(words).c_str()), words.CellCount());
    const TSummary before = Summarise(original);
    const TSummary after = Summarise(rebuilt);
    EXPECT_EQ(after.vertices, before.vertices);
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.homology, before.homology);
    TCellWordList again;
    again.FromSpine(rebuilt);
    // Equal words show that renumbering by first appearance gives the same words from both spines.
    EXPECT_EQ(FromSpineWordsOf(again), FromSpineWordsOf(words));
  }
}

// Edges take 1, 2, ... by first appearance whatever their numbers or names;
// a passage against its edge is negative; cell names are kept as copies.
TEST(CellWordList, FromSpineNumbersEdgesByFirstAppearance) {
  TScopedModelHeap heap;
  TSpine spine;
  // Edge f appears first and becomes 1, then e becomes 2 and 9 becomes 3. So {f,-e} gives {1,-2},
  // {e,9,-f} gives {2,3,-1} and {-9} gives {-3}.
  ASSERT_EQ(Build(spine, "x = {f, -e}\n{e, 9, -f}\ny = {-9}"), 3);
  TCellWordText words;
  // The earlier parse must be replaced by FromSpine, not added to.
  ASSERT_EQ(words.Parse("stale = {1}"), 1);
  ASSERT_EQ(words.FromSpine(spine), 3);
  EXPECT_EQ(FromSpineWordsOf(words), (std::vector<std::vector<long>>{{1, -2}, {2, 3, -1}, {-3}}));
  ASSERT_NE(words.CellName(0), nullptr);
  EXPECT_STREQ(static_cast<const TNameObject*>(words.CellName(0))->Text(), "x");
  EXPECT_EQ(words.CellName(1), nullptr);
  EXPECT_STREQ(static_cast<const TNameObject*>(words.CellName(2))->Text(), "y");
  EXPECT_EQ(words.NamesUsed(), 1);
  EXPECT_EQ(words.EdgeNames(), nullptr);

  TSpine empty;
  // An empty spine leaves no cells and no names.
  EXPECT_EQ(words.FromSpine(empty), 0);
  EXPECT_EQ(words.CellCount(), 0);
  EXPECT_EQ(words.NamesUsed(), 0);
}

// Reading through a text reader gives the words the parse of the same text
// gives; a reader without a loadable file gives none.
TEST(CellWordList, ReadFromTextLoadsThroughTheTextReader) {
  TScopedModelHeap heap;
  const std::string path = ::testing::TempDir() + "cells_read_from_text.txt";
  const char* text = "a = {1, -2}\n{2 3}\n";
  ASSERT_TRUE(WriteCellsTestFile(path, text));
  TCellWordText parsed;
  ASSERT_EQ(parsed.Parse(text), 2);
  TCellWordText read;
  // The one-cell word parsed here must be replaced by what the reader loads.
  ASSERT_EQ(read.Parse("{9}"), 1);
  {
    TTextReader reader(path.c_str());
    EXPECT_EQ(read.ReadFromText(reader), 2);
  }
  EXPECT_EQ(FromSpineWordsOf(read), FromSpineWordsOf(parsed));
  EXPECT_EQ(read.NamesUsed(), 1);
  std::remove(path.c_str());

  TTextReader missing(path.c_str());
  // A reader with no file yields 0 and clears the list.
  EXPECT_EQ(read.ReadFromText(missing), 0);
  EXPECT_EQ(read.CellCount(), 0);
}

}  // namespace

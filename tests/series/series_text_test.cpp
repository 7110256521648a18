// The series text: header lines, the kind of series, list lines and the
// items of a listed file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentations/triangulations/iso_signature.h"
#include "series/series_text.h"
#include "support/census_table_support.h"

namespace {

TEST(SeriesHeader, ReadsTheThreeLinesInOrderAndPointsAtTheSeries) {
  const std::string text = "\r\n BinaryTableLoad=a.bin\r\nBinaryTableSavemy table.bin\nBinaryTableAutoSave=60\r\nlist.txt 1\r\n";
  const TSeriesHeader h = ReadTableHeader(text);
  EXPECT_TRUE(h.error.empty()) << h.error;
  EXPECT_EQ(h.loadName, "a.bin");
  EXPECT_EQ(h.saveName, "my table.bin");  // every character up to the line end
  EXPECT_TRUE(h.notes.empty());
  EXPECT_EQ(h.autoSaveSeconds, 60);
  EXPECT_EQ(text.substr(h.cursor), "list.txt 1\r\n");
}

// The header lines are a set: in any order they mean the same; a line out
// of order never falls through to the series as a file name (which made
// the run save an empty table over the one it should have loaded).
TEST(SeriesHeader, LinesAreReadInAnyOrderAndKeywordsAreCaseSensitive) {
  for (const char* text : {"BinaryTableSave=b\nBinaryTableLoad=a\nBinaryTableAutoSave=5\nlist.txt\n",
                           "BinaryTableAutoSave 5\r\n\r\nBinaryTableLoad=a\r\nBinaryTableSave=b\r\nlist.txt\n"}) {
    SCOPED_TRACE(text);
    const TSeriesHeader h = ReadTableHeader(text);
    EXPECT_TRUE(h.error.empty()) << h.error;
    EXPECT_EQ(h.loadName, "a");
    EXPECT_EQ(h.saveName, "b");
    EXPECT_EQ(h.autoSaveSeconds, 5);
    EXPECT_EQ(std::string(text).substr(h.cursor), "list.txt\n");
  }
  EXPECT_EQ(ReadTableHeader("binarytableload=a\n").hasLoad, false);
  EXPECT_EQ(ReadTableHeader("list.txt\n").autoSaveSeconds, -1);
  EXPECT_EQ(ReadTableHeader("BinaryTableAutoSave=0\n").error, "");  // 0: no auto-save
}

TEST(SeriesHeader, RefusesNamesWithBlanksEmptyNamesAndBadSeconds) {
  struct Case {
    const char* text;
    const char* inError;
  };
  const std::vector<Case> cases = {
      {"BinaryTableLoad=\n", "BinaryTableLoad names no file"},
      {"BinaryTableAutoSave=soon\n", "'soon'"},
      {"BinaryTableAutoSave=99999999999\n", "'99999999999' is too large"},
      {"BinaryTableAutoSave=-5\n", "BinaryTableAutoSave wants a number of seconds of 0 or more, not '-5'"},
      {"BinaryTableSave=a\nBinaryTableSave=b\n", "BinaryTableSave is given twice"},
      {"BinaryTableLoad=a\nBinaryTableSave=b\nBinaryTableLoad=a\n", "BinaryTableLoad is given twice"},
      {"BinaryTableAutoSave=1\nBinaryTableAutoSave=2\n", "BinaryTableAutoSave is given twice"},
      {"BinaryTableSave=a\nBinaryTableAutosave=60\n", "unknown header line 'BinaryTableAutosave'"},
      // A misspelt keyword is a header line meant, on the first line too,
      // not a file of the list.
      {"BinaryTabelSave=x.bin\nbkaajn\n", "unknown header line 'BinaryTabelSave'"},
      {"BinaryTableLoad=a\nBinaryTabelSave=x.bin\nbkaajn\n", "unknown header line 'BinaryTabelSave'"},
      {"binarytableload=a\nlist.txt\n", "unknown header line 'binarytableload'"},
      {"BinryTableAutoSav 60\nlist.txt\n", "unknown header line 'BinryTableAutoSav 60'"},
  };
  for (const Case& c : cases) {
    const TSeriesHeader h = ReadTableHeader(c.text);
    EXPECT_NE(h.error.find(c.inError), std::string::npos) << c.text << " -> " << h.error;
  }
  // File names are not taken for misspelt keywords, nor for header lines
  // where they only begin like one.
  for (const char* text : {"binary.txt 5\n", "table_save.txt 1 - 3\n", "census.bin\n", "BinaryTable1.txt 1\n",
                           "BinaryTables.txt\n"}) {
    const TSeriesHeader h = ReadTableHeader(text);
    EXPECT_EQ(h.error, "") << text;
    EXPECT_EQ(h.cursor, 0u) << text;
  }
}

// A file name is every character after the keyword and its "=" up to the
// line end; a blank at either end is kept, with a note.
TEST(SeriesHeader, NamesKeepTheirBlanksAndBlanksAtTheEndsAreNoted) {
  struct Case {
    const char* text;
    const char* name;
    const char* note;  // "" for none
  };
  for (const Case& c : {Case{"BinaryTableSave=my table.bin\n", "my table.bin", ""},
                        Case{"BinaryTableSave t.bin\n", " t.bin", "begins with a blank"},
                        Case{"BinaryTableSave=t.bin \r\n", "t.bin ", "ends with a blank"}}) {
    const TSeriesHeader h = ReadTableHeader(c.text);
    EXPECT_TRUE(h.error.empty()) << c.text << h.error;
    EXPECT_EQ(h.saveName, c.name);
    const std::string notes = h.notes.empty() ? "" : h.notes.front();
    EXPECT_EQ(std::string(c.note).empty(), notes.empty()) << notes;
    EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
  }
}

TEST(SeriesKind, DetectsEachKindInTheGivenOrder) {
  struct Case {
    const char* text;
    int kind;
  };
  const std::vector<Case> cases = {
      {"extheegaard 3 3 1 2 2 2\n", kSeriesExtHeegaard},
      {"heegaard 0 5 1 0 2 0\n", kSeriesHeegaard},
      {"abc*bca*cab\nbca*cab*abc\n", kSeriesCrystallization},
      {"ab*ba\n", kSeriesGraphCode},
      {"LinkTable\n", kSeriesLinkTable},
      {"linktable\n", kSeriesFileList},  // the prefixes are case-sensitive
      {"link code 1 -2 3 -1 2 -3 end\n", kSeriesFraming},
      {"baaaabn\n", kSeriesDehydrated},
      {"\r\n  cPcbbbiht\ncPcbbbdxm\n", kSeriesIsoSignature},
      // What follows a signature on its line (a census name) is not read.
      {"bkaajn\tL(5,2)\ncPcbbbqxh\tSFS [S2: (2,1) (2,1) (2,-1)], m = [ 0,1 | 1,0 ]\n", kSeriesIsoSignature},
      {"bkaajn = { 1 2 }\n", kSeriesFileList},
      {"KnotTable 3\n", kSeriesKnotTable},
      {"Graphs\n", kSeriesGraphs},
      {"spines.txt 1 - 5\n", kSeriesFileList},
      {"", kSeriesFileList},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectSeriesKind(c.text), c.kind) << c.text;
}

// A census table as published, "signature<TAB>name": its names may hold
// "=", brackets and blanks (a graph manifold's gluing matrix), and none of
// that makes a line anything but its signature. A list of both samples, the
// closed and the cusped census, is a list of signatures, every line an item.
TEST(SeriesKind, EveryLineOfTheCensusSamplesIsASignatureWhateverItsName) {
  std::vector<std::string> lines;
  for (const TClosedCensusEntry& e : ReadClosedCensusSample()) lines.push_back(e.signature + "\t" + e.name);
  const std::size_t closed = lines.size();
  ASSERT_EQ(closed, 280u);
  for (const TCensusEntry& e : ReadCensusTable(CensusSamplePath())) lines.push_back(e.signature + "\t" + e.name);
  ASSERT_GT(lines.size(), closed);
  std::string text;
  std::size_t named = 0;
  for (const std::string& line : lines) {
    EXPECT_TRUE(IsIsoSignatureText(line)) << line;
    named += line.find_first_of("{}=") != std::string::npos ? 1 : 0;
    text += line + "\n";
  }
  EXPECT_EQ(named, 51u);  // the sample holds names with "=" or braces
  EXPECT_EQ(DetectSeriesKind(text), kSeriesIsoSignature);
}

TEST(SeriesListLine, ReadsFirstLastAndRest) {
  struct Case {
    const char* line;
    long first;
    long last;
    const char* rest;
  };
  const std::vector<Case> cases = {
      {"a.txt", 0, 0, ""},
      {"a.txt 5", 5, 5, ""},
      {"a.txt 5 - 9", 5, 9, ""},
      {"a.txt 5-9", 5, 9, ""},
      {"a.txt 5 >", 5, 0, ""},
      {"a.txt 5 - 0", 5, 0, ""},
      {"a.txt 5 - 3", 5, 0, ""},  // a last below the first: to the end
      {"a.txt 3 7 2", 3, 3, "7 2"},
      {"  a.txt\t 2  >  6 % the rest is a comment", 2, 0, "6"},
      // After the first number a dash, with or without blanks, leads to the last.
      {"a.txt 1 -5", 1, 5, ""},
      {"a.txt 1 --5", 1, 5, ""},
      {"a.txt 5 - -9", 5, 9, ""},
      {"a.txt 3 7 -2", 3, 3, "7 -2"},
      // No number above 0 after the name: the whole file, the rest after the name.
      {"a.txt 0", 0, 0, "0"},
      {"a.txt 0 5", 0, 0, "0 5"},
      {"a.txt -3", 0, 0, "-3"},
      {"a.txt foo", 0, 0, "foo"},
  };
  for (const Case& c : cases) {
    const TSeriesListLine l = ParseSeriesListLine(c.line);
    EXPECT_FALSE(l.empty) << c.line;
    EXPECT_TRUE(l.error.empty()) << c.line << ": " << l.error;
    EXPECT_EQ(l.name, "a.txt") << c.line;
    EXPECT_EQ(l.first, c.first) << c.line;
    EXPECT_EQ(l.last, c.last) << c.line;
    EXPECT_EQ(l.rest, c.rest) << c.line;
  }
}

TEST(SeriesListLine, CommentLinesAreEmptyAndNumbersTooLargeAreNamed) {
  EXPECT_TRUE(ParseSeriesListLine("   % only a comment").empty);
  EXPECT_TRUE(ParseSeriesListLine("").empty);
  for (const char* line : {"a.txt 1 - 3000000000", "a.txt 3000000000"}) {
    const TSeriesListLine huge = ParseSeriesListLine(line);
    EXPECT_NE(huge.error.find("'3000000000'"), std::string::npos) << huge.error;
  }
  // The name ends at the first blank: "my spines.txt 3" names the file "my".
  const TSeriesListLine blank = ParseSeriesListLine("my spines.txt 3");
  EXPECT_TRUE(blank.error.empty()) << blank.error;
  EXPECT_EQ(blank.name, "my");
  EXPECT_EQ(blank.first, 0);
}

TEST(SeriesListLine, TakesTheRestNumberByNumber) {
  std::string rest = "7 2";
  long n = 0;
  ASSERT_TRUE(TakeRestNumber(rest, n));
  EXPECT_EQ(n, 7);
  ASSERT_TRUE(TakeRestNumber(rest, n));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(TakeRestNumber(rest, n));
}

TEST(SeriesItems, NumberedRunsAreItemsAndOtherLinesSeparateThem) {
  const std::string text =
      "Spine one\r\n1 2 -1 -2\r\n1\r\n2\r\n\r\n%%\r\n5 5 5\r\n%%\r\n"
      "Spine two\n1 1\n-1\nend of file\n";
  TSeriesItemReader reader(text);
  std::string item;
  ASSERT_TRUE(reader.ReadItem(&item));
  // The heading before the item is kept as a comment of it.
  EXPECT_EQ(item, "% Spine one\r\n1 2 -1 -2\r\n1\r\n2\r\n");
  item.clear();
  ASSERT_TRUE(reader.ReadItem(&item));
  // The blank line and the "%%" block are left out; the block's line is no item.
  EXPECT_EQ(item, "% \r\n% Spine two\r\n1 1\r\n-1\r\n");
  item.clear();
  EXPECT_FALSE(reader.ReadItem(&item));
  reader.Rewind();
  EXPECT_TRUE(reader.ReadItem(nullptr));
}

TEST(SeriesItems, ATriangulationBlockIsOneItemAndTheRestIsBounded) {
  const std::string text = "% a census\r\n\r\nTriangulation\r\n1: 2 3\r\nend\r\n7 7\r\n";
  TSeriesItemReader reader(text);
  std::string item;
  ASSERT_TRUE(reader.ReadItem(&item));
  EXPECT_EQ(item, "Triangulation\r\n1: 2 3\r\nend\r\n");
  item.clear();
  ASSERT_TRUE(reader.ReadItem(&item));
  EXPECT_EQ(item, "7 7\r\n");
  // A last line without a line end, and a block without "end", stay inside
  // the text.
  TSeriesItemReader open("triangulation 1: 2 3");
  item.clear();
  EXPECT_FALSE(open.ReadItem(&item));
  EXPECT_EQ(item, "% triangulation 1: 2 3\r\n");
  TSeriesItemReader whole("  \r\n");
  EXPECT_FALSE(whole.ReadRest(nullptr));
}

}  // namespace

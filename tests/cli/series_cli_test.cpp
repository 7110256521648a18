// `sorvelin run`: a series from a file or standard input; refusals go to
// standard error with status 1.
#include "cli/cli_fixture.h"

#include <gtest/gtest.h>

#include "support/census_table_support.h"

#include <string>
#include <vector>

namespace {

using namespace cli_fixture;

// A refused run: status 1, nothing on standard output, the reason on
// standard error.
void ExpectRefused(const TRunResult& r, const std::string& message) {
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
}

TEST_F(CliTest, RunReadsTheSeriesFromAFileOrStandardInput) {
  const std::string census = "cPcbbbdxm\ncPcbbbiht\n";
  const fs::path file = WriteInput("census.txt", census);
  for (const std::string& arguments : {std::string("run"), "run '" + file.string() + "'"}) {
    SCOPED_TRACE(arguments);
    const TRunResult r = Run(arguments, arguments == "run" ? census : "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("2:\tcPcbbbiht\tC(K4_1) ('cPcbbbiht')\tH_1=Z\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Manifolds\t2\n"), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
  }
}

TEST_F(CliTest, RunRefusalsGoToStandardErrorWithStatusOne) {
  struct TCase {
    const char* input;
    const char* message;
  };
  const TCase cases[] = {
      {"heegaard 0 5 1 0 2 0\n", "Error : the Heegaard series text \"heegaard 0 5 1 0 2 0\" is in none of its forms"},
      {"BinaryTableSave=\ncPcbbbiht\n", "BinaryTableSave names no file"},
      {"extheegaard 3 3 1 2 2 2\n", "Extended Heegaard diagram, line 1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.input);
    ExpectRefused(Run("run", c.input), c.message);
  }
}

// A line of the list that cannot be run as asked does not stop the series,
// but the run is no clean success: the report stands, the status is 1.
TEST_F(CliTest, RunWithALineThatCannotBeRunEndsWithStatusOne) {
  const fs::path missing = WriteInput("absent-dir-marker.txt", "").parent_path() / "no-such-file.txt";
  const TRunResult r = Run("run", missing.string() + " 1\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("Error : Cannot read file '" + missing.string() + "'"), std::string::npos) << r.out;
}

// The header lines are a set: the order in which a user writes them does
// not matter, and a table that cannot be loaded ends the run before any
// file is touched.
TEST_F(CliTest, RunHeaderLinesInAnyOrderKeepTheTable) {
  const std::string table = (directory_ / "c.bin").string();
  const TRunResult first = Run("run", "BinaryTableSave=" + table + "\ncPcbbbdxm\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string saved = ReadFile(table);
  ASSERT_FALSE(saved.empty());

  const TRunResult resumed = Run("run", "BinaryTableSave=" + table + "\nBinaryTableLoad=" + table + "\ncPcbbbiht\n");
  EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_NE(resumed.out.find("Manifolds\t2\n"), std::string::npos) << resumed.out;
  EXPECT_GT(ReadFile(table).size(), saved.size());

  const std::string before = ReadFile(table);
  struct TCase {
    std::string input;
    std::string message;
  };
  const TCase cases[] = {
      {"BinaryTableSave=" + table + "\nBinaryTableLoad=" + (directory_ / "missing.bin").string() + "\ncPcbbbdxm\n",
       "Unable to load table from"},
      {"BinaryTableSave=" + table + "\nBinaryTableLoad=" + directory_.string() + "\ncPcbbbdxm\n", "It is a folder"},
      {"BinaryTableSave=" + table + "\nBinaryTableSave=" + table + "\ncPcbbbdxm\n", "given twice"},
      {"BinaryTableSave=" + table + "\nBinaryTableAutosave=10\ncPcbbbdxm\n", "unknown header line"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.input);
    ExpectRefused(Run("run", c.input), c.message);
    EXPECT_EQ(ReadFile(table), before) << "the table file was touched";
  }
}

// A table of the version without a checksum still loads, with a warning on
// standard error that nothing beyond its entries' own words could be checked;
// one whose entry disagrees with its code is refused with the entry.
TEST_F(CliTest, RunLoadsATableWithoutItsChecksumWithAWarningAndRefusesADamagedOne) {
  const std::string table = (directory_ / "new.bin").string();
  ASSERT_EQ(Run("run", "BinaryTableSave=" + table + "\ncMcabbjqw\n").exitCode, 0);
  std::string old = ReadFile(table);
  ASSERT_GT(old.size(), 30u);
  // The table without the closing block and its checksum, as another
  // program writes it.
  old.resize(old.rfind("TableExtension"));
  const std::string oldTable = WriteInput("old.bin", old).string();
  const TRunResult loaded = Run("run", "BinaryTableLoad=" + oldTable + "\ncPcbbbiht\n");
  EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_NE(loaded.out.find("Manifolds\t2\n"), std::string::npos) << loaded.out;
  EXPECT_NE(loaded.err.find("carries no checksum"), std::string::npos) << loaded.err;
  EXPECT_EQ(loaded.out.find("checksum"), std::string::npos);

  // L(7,2) as L(7,5): the code's own sum made again, the file without its
  // checksum.
  const std::size_t code = old.find(std::string("\x07\0\0\0\x02\0\0\0", 8));
  ASSERT_NE(code, std::string::npos);
  old[code + 4] = 5;
  old[code - 4 * 16 + 4] = static_cast<char>(old[code - 4 * 16 + 4] + 3);
  const std::string damaged = WriteInput("damaged.bin", old).string();
  const TRunResult refused = Run("run", "BinaryTableLoad=" + damaged + "\ncPcbbbiht\n");
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE((refused.out + refused.err).find("entry 1: the lens parameters L(7,5) are out of range"), std::string::npos)
      << refused.out << refused.err;
}

// A table that cannot be saved is an error on standard error with status 1;
// the report still stands, and what was at the path is left as it was.
TEST_F(CliTest, RunFailedSavesAreErrorsAndKeepWhatWasThere) {
  fs::create_directories(directory_ / "folder");
  const fs::path kept = WriteInput("kept.bin", "keep");
  fs::create_symlink(kept, directory_ / "link.bin");
  const fs::path readOnly = WriteInput("readonly.bin", "keep");
  fs::permissions(readOnly, fs::perms::owner_read);
  const std::string targets[] = {(directory_ / "no" / "x.bin").string(), (directory_ / "folder").string(),
                                 (directory_ / "link.bin").string(), readOnly.string(), "/dev/null"};
  // Refused before the first item, not after the last one.
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const TRunResult r = Run("run", "BinaryTableSave=" + target + "\ncPcbbbdxm\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Error : the table could not be saved to '" + target + "'."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was run"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Q2_1"), std::string::npos) << r.out;
  }
  EXPECT_TRUE(fs::is_symlink(directory_ / "link.bin"));
  EXPECT_EQ(ReadFile(kept), "keep");
  EXPECT_EQ(ReadFile(readOnly), "keep");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // An auto-save and the crystallization list's work file that cannot be
  // written (a folder stands in their place) fail the run the same way.
  environment_ = "cd '" + directory_.string() + "' && ";
  fs::create_directories(directory_ / "t.autosave1.bin");
  const TRunResult autoSave = Run("run", "BinaryTableAutoSave=1\nBinaryTableSave=t.bin\ncPcbbbdxm\n");
  EXPECT_EQ(autoSave.exitCode, 1);
  EXPECT_NE(autoSave.err.find("Error : the auto-save 't.autosave1.bin' could not be written: it is a folder"),
            std::string::npos)
      << autoSave.err;
  EXPECT_TRUE(fs::is_regular_file(directory_ / "t.bin")) << "the final save is made all the same";
  fs::create_directories(directory_ / "Temp.out");
  const TRunResult work = Run("run", "a*a*a\n");
  EXPECT_EQ(work.exitCode, 1);
  EXPECT_NE(work.err.find("Error : the work file 'Temp.out' could not be written."), std::string::npos) << work.err;
}

// Two tasks of a job array in one folder: each auto-saves beside its own
// table under names taken from it, and neither overwrites the other's.
TEST_F(CliTest, RunAutoSavesOfTasksInOneFolderKeepApart) {
  environment_ = "cd '" + directory_.string() + "' && ";
  // Names that differ only after their last dot, or that start with one,
  // keep apart too.
  for (const char* table : {"census_1.bin", "census_2.bin", "run.1", "run.2", ".hidden"}) {
    const TRunResult r =
        Run("run", std::string("BinaryTableAutoSave=1\nBinaryTableSave=") + table + "\ncPcbbbdxm\ncPcbbbiht\n");
    EXPECT_EQ(r.exitCode, 0) << table << ": " << r.err;
  }
  for (const char* name : {"census_1.bin", "census_2.bin", "census_1.autosave1.bin", "census_2.autosave1.bin",
                           "census_1.autosave.log", "census_2.autosave.log", "run.1-autosave1.bin",
                           "run.2-autosave1.bin", "run.1-autosave.log", "run.2-autosave.log",
                           ".hidden-autosave1.bin", ".hidden-autosave.log"})
    EXPECT_TRUE(fs::exists(directory_ / name)) << name;
  EXPECT_FALSE(fs::exists(directory_ / "TableAutoSave1.bin"));
  EXPECT_FALSE(fs::exists(directory_ / "run.autosave1.bin"));
}

// Without a table name the auto-saves are made in the current folder, and
// their log names the file just written as it stands there.
TEST_F(CliTest, RunAutoSaveLogNamesTheFileInTheCurrentFolder) {
  environment_ = "cd '" + directory_.string() + "' && ";
  const TRunResult r = Run("run", "BinaryTableAutoSave=1\ncPcbbbdxm\ncPcbbbiht\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = ReadFile(directory_ / "TableAutoSave.log");
  const std::size_t last = log.rfind("\r\n", log.size() - 3);
  const std::string named = log.substr(last == std::string::npos ? 0 : last + 2);
  EXPECT_TRUE(named == "TableAutoSave1.bin\r\n" || named == "TableAutoSave0.bin\r\n") << log;
  EXPECT_TRUE(fs::exists(directory_ / named.substr(0, named.size() - 2))) << named;
}

// The report copied item by item to a work file: tasks of one folder that
// name their tables write their own work files, named as the auto-saves are;
// without a table name it is Temp.out. (The codes are connected graphs: one
// whose graph falls apart gives a disconnected spine, which is not named.)
TEST_F(CliTest, RunWorkFilesOfTasksInOneFolderKeepApart) {
  environment_ = "cd '" + directory_.string() + "' && ";
  struct TCase {
    const char* header;
    const char* item;
    const char* workFile;
  };
  const TCase cases[] = {
      {"BinaryTableSave=census_1.bin\n", "a*a*a", "census_1.temp.out"},
      {"BinaryTableSave=census_2.bin\n", "badc*cdab*dcba", "census_2.temp.out"},
      {"BinaryTableSave=run.1\n", "ab*ba*ab", "run.1-temp.out"},
      {"", "badc*dcba*cdab", "Temp.out"},
  };
  for (const TCase& c : cases) {
    const TRunResult r = Run("run", std::string(c.header) + c.item + "\n");
    EXPECT_EQ(r.exitCode, 0) << c.workFile << ": " << r.err;
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.workFile);
    const std::string work = ReadFile(directory_ / c.workFile);
    EXPECT_NE(work.find(std::string("1:\t") + c.item + "\r\n"), std::string::npos) << work;
    EXPECT_NE(work.find("1 crystallizations handled"), std::string::npos) << work;
  }
}

// A line of a list of files that cannot be run as asked gets its line with
// its error, and the run then ends with status 1 after the full report.
TEST_F(CliTest, RunGivesEveryListedItemItsLineAndBadOnesMakeStatusOne) {
  const fs::path spines = WriteInput("spines.txt", "1 2 3\n\n1 -1 1 -1\n");
  environment_ = "cd '" + directory_.string() + "' && ";
  const TRunResult r = Run("run", spines.string() + " 1\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("'" + spines.string() + "' Spine 1 : "), std::string::npos) << r.out;
}

// A line of a list of codes or of a link table that gives no item (no code,
// or a code or link that loads into no spine) is skipped: not in the
// report, no error of the run (status 0), one line on standard error
// naming it. What follows a code on its line is not read, so the lines of a
// census table, "signature<TAB>name", are its items.
TEST_F(CliTest, RunSkipsTheLinesThatGiveNoItemAndNamesThemOnStandardError) {
  struct TCase {
    std::string input;
    std::vector<std::string> lines;
    std::string err;
  };
  std::string census;
  std::vector<TClosedCensusEntry> rows = ReadClosedCensusSample();
  ASSERT_GE(rows.size(), 8u);
  rows.resize(8);
  for (const TClosedCensusEntry& row : rows) census += row.signature + "\t" + row.name + "\n";
  const TCase cases[] = {
      {"a*a*a\nabc*bca*cab\nba*ab*ba\nhello\nab*ba*ab\n",
       {"1:\ta*a*a\n", "2:\tba*ab*ba\n", "3:\tab*ba*ab\n", "\n3 crystallizations handled, incorrect crystallizations: 1\n"},
       "Skipped line 2: 'abc*bca*cab' (Unable to build special polyhedron! line 1: the crystallization "
       "\"abc*bca*cab\" is not a closed 3-manifold: its residue of colours 2, 3, 4 is a surface of Euler "
       "characteristic 0, not a sphere)\nSkipped line 4: 'hello' (not a crystallization code)\n"},
      {"LinkTable\nX link code 1 2 end\n",
       {"\n0 links handled\n"},
       "Skipped line 2: 'link code 1 2 end' (link 1 (X): The code of component number 1 contains entry 2 which is "
       "greater than the number of crossings)\n"},
      {"KnotTable\nfive 2 4 8 10 2 6\n3 1 4 6 2\n",
       {"K3A1:\t4 6 2\t", "\n1 knots handled\n"},
       "Skipped line 2: 'five 2 4 8 10 2 6' (no crossing number at 'five' (a knot is \"n_m\" and a Gauss code, or "
       "\"n m\" and a Dowker code))\n"},
      {"cMcabbjqs L(8,3)\ncPcbbbqxh prism\n",
       {"1:\tcMcabbjqs L(8,3)\t", "2:\tcPcbbbqxh prism\t", "\n2 isomorphism signature(s) handled\n"},
       ""},
      {census, {"\n8 isomorphism signature(s) handled\n"}, ""},
      // A census name may hold "=" and brackets: it is not read.
      {"bkaajn\tL(5,2)\ncPcbbbqxh\tSFS [S2: (2,1) (2,1) (2,-1)], m = [ 0,1 | 1,0 ]\n",
       {"1:\tbkaajn\tL(5,2)\t", "2:\tcPcbbbqxh\tSFS [S2: (2,1) (2,1) (2,-1)], m = [ 0,1 | 1,0 ]\t",
        "\n2 isomorphism signature(s) handled\n", "Manifolds\t2"},
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.input);
    environment_ = "cd '" + directory_.string() + "' && ";
    const TRunResult r = Run("run", c.input);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    for (const char* word : {"hello", "abc*bca*cab", "five", "X link"})
      EXPECT_EQ(r.out.find(word), std::string::npos) << word << "\n" << r.out;
    EXPECT_EQ(r.err, c.err);
  }
}

// The two census samples as published tables, "signature<TAB>name": a
// list of both runs every line as an item, whatever the names hold (the
// closed census names graph manifolds "A U/m B, m = [ a,b | c,d ]").
TEST_F(CliTest, RunTakesEveryLineOfBothCensusSamplesWhateverItsName) {
  std::vector<std::string> lines;
  for (const TClosedCensusEntry& e : ReadClosedCensusSample()) lines.push_back(e.signature + "\t" + e.name);
  for (const TCensusEntry& e : ReadCensusTable(CensusSamplePath())) lines.push_back(e.signature + "\t" + e.name);
  ASSERT_GT(lines.size(), 280u);
  std::string list;
  for (const std::string& line : lines) list += line + "\n";
  const TRunResult r = Run("run", list);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\n" + std::to_string(lines.size()) + " isomorphism signature(s) handled\n"),
            std::string::npos);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string item = std::to_string(i + 1) + ":\t" + lines[i] + "\t";
    EXPECT_NE(r.out.find(item), std::string::npos) << item;
  }
}

}  // namespace

// A line a series could not run is said on standard error too, where a job
// log that keeps only standard error has it, and the status is 1; an empty
// series text prints the empty table, with a note on standard error.
TEST_F(CliTest, LinesASeriesCouldNotRunReachStandardError) {
  TRunResult r = Run("run", "badc*cdab\nab*ba 7\nab*ba\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("%BadGraphs:1"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Error : line 2: 'ab*ba 7' is no graph code"), std::string::npos) << r.err;
  TRunResult empty = Run("run", "\n");
  EXPECT_EQ(empty.exitCode, 0) << empty.err;
  EXPECT_NE(empty.out.find("Manifolds\t0"), std::string::npos) << empty.out;
  EXPECT_NE(empty.err.find("the series text holds no items"), std::string::npos) << empty.err;
}

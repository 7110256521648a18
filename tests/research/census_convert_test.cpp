// Census records of neighbour and gluing-code lines to triangulations and spines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/dehydration_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "research/covering_builder.h"
#include "research/covering_images.h"
#include "recognition/result_table.h"
#include "research/experiment.h"
#include "research/simple_subpolyhedra.h"
#include "research/experiment_support.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "model/spine.h"
#include "model/homology.h"
#include "support/census_table_support.h"
#include "support/file_contents.h"
#include "support/spine_table_entry.h"

namespace {

// A file the converter wrote, its CR LF line ends (checked: no line ends
// with a bare LF) turned into LF for the comparisons below.
std::string WrittenText(const std::filesystem::path& path) {
  const std::string text = ReadFile(path);
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) {
      ADD_FAILURE() << path << ": a line ends with LF alone at byte " << k;
      break;
    }
  }
  return WithLineFeeds(text);
}

struct Converted {
  TExperimentStatus status;
  std::string report;
  std::string message;
  std::string result;  // ResultText.txt
};

Converted Convert(const std::string& input) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_census_convert_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {}, input);
  const TExperimentResult outcome = RunExperiment(*FindExperiment("census-convert"), run);
  const std::string result = WrittenText(folder / "ResultText.txt");
  std::filesystem::remove_all(folder);
  return {outcome.status, run.ReportText(), outcome.message, result};
}

// The census record of a signature's triangulation: the dashes, "N", then per
// tetrahedron its neighbours and gluing codes.
std::string Record(const std::string& signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  EXPECT_EQ(DecodeIsoSignature(signature, tetrahedra, position), TIsoSigError{}) << signature;
  std::string text = "-----\n" + std::to_string(tetrahedra.Count()) + " " + signature + "\n";
  for (int t = 0; t < tetrahedra.Count(); ++t) {
    const TTetrahedron& tet = tetrahedra.At(t);
    for (int f = 0; f < 4; ++f) text += std::to_string(tet.neighbour[f]) + (f < 3 ? " " : "\n");
    for (int f = 0; f < 4; ++f) {
      for (int v = 0; v < 4; ++v) text += static_cast<char>('0' + tet.gluing[f][static_cast<std::size_t>(v)]);
      text += f < 3 ? " " : "\n";
    }
  }
  return text;
}

// A one-vertex closed triangulation of N tetrahedra has a dual spine of
// N + 1 cells; the converted record keeps the signature and homology.
TEST(CensusConvert, RecordsKeepTheirSignatureAndHomology) {
  std::string census = "a census\n";
  std::vector<TClosedCensusEntry> chosen;
  for (const TClosedCensusEntry& entry : ReadClosedCensusSample()) {
    if (entry.tetrahedra <= 4 && chosen.size() < 12) {
      chosen.push_back(entry);
      census += Record(entry.signature) + "a note\n";
    }
  }
  ASSERT_GE(chosen.size(), 10u);
  const Converted converted = Convert(census);
  ASSERT_EQ(converted.status, TExperimentStatus::kDone) << converted.message;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const TClosedCensusEntry& e = chosen[k];
    const std::string head = "Manifold " + std::to_string(k + 1) + ": " + std::to_string(e.tetrahedra) + " tetrahedra, ";
    const std::size_t at = converted.report.find(head);
    ASSERT_NE(at, std::string::npos) << head << "\n" << converted.report;
    const std::string line = converted.report.substr(at, converted.report.find('\n', at) - at);
    EXPECT_NE(line.find(" cells, H_1=" + e.homology + ", " + e.signature + ","), std::string::npos) << line;
    // The dual spine has N + v cells for v vertices of the triangulation.
    EXPECT_GE(std::stoi(line.substr(head.size())), e.tetrahedra + 1) << line;
  }
  // One-vertex triangulations: L(4,1) of one tetrahedron, L(6,1) of three.
  EXPECT_NE(converted.report.find(": 1 tetrahedra, 2 cells, H_1=Z_4, bkaajj,"), std::string::npos);
  EXPECT_NE(converted.report.find(": 3 tetrahedra, 4 cells, H_1=Z_6, dLQbcbchhjs,"), std::string::npos);
  EXPECT_NE(converted.result.find("a note\n"), std::string::npos);
  // The minimal spine of L(5,2) has no proper simple subpolyhedron.
  EXPECT_NE(converted.report.find("bkaajn, proper simple subpolyhedra: 0\n"), std::string::npos);
  EXPECT_NE(converted.result.find("No simple polyhedra! 1\n"), std::string::npos);
  EXPECT_NE(converted.report.find(std::to_string(chosen.size()) + " manifolds"), std::string::npos);
}

// The files of one record, the one-tetrahedron triangulation of L(4,1):
// its triangulation text writes each face's vertices without separators,
// every gluing once plainly and once as a comment, and the heading of the
// next manifold is written before the end of the census is seen; the
// result numbers the spine's cells one a line.
TEST(CensusConvert, TheFilesOfARecord) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_census_files_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {}, "-----\n1\n0 0 0 0\n1230 3012 1230 3012\n");
  ASSERT_EQ(RunExperiment(*FindExperiment("census-convert"), run).status, TExperimentStatus::kDone);
  EXPECT_EQ(WrittenText(folder / "SpineText.txt"),
            "% Manifold 1\ntriangulation\nt1(234) - t1(341)\n%t1(134) - t1(423)\nt1(124) - t1(231)\n"
            "%t1(123) - t1(412)\nend\n% Manifold 2\n");
  const std::string result = WrittenText(folder / "ResultText.txt");
  EXPECT_NE(result.find("\n1230 3012 1230 3012\n\n1: 1 1 2 2\n2: 1 -2\n\nIsomorphism signature:\nbkaajj\n"),
            std::string::npos)
      << result;
  std::filesystem::remove_all(folder);
}

TEST(CensusConvert, RefusesBrokenRecordsNamingTheLine) {
  struct Case {
    const char* text;
    const char* named;
  } cases[] = {
      {"-----\nx\n", "line 2"},
      {"-----\n1\n0 0 0\n0123 0123 0123 0123\n", "line 3"},
      {"-----\n1\n0 0 0 0\n0123 0123 0113 0123\n", "line 4"},
      {"-----\n2\n1 1 1 1\n0123 0123 0123 0123\n", "before tetrahedron 1"},
      // Tetrahedron 1's face 0 claims a gluing that is not the way back of
      // tetrahedron 0's face 0: the second half of the pair is named.
      {"-----\n2\n1 1 1 1\n0123 0123 0123 0123\n0 0 0 0\n1023 0123 0123 0123\n", "line 6: tetrahedron 1 face 0"},
      {"-----\n2\n1 1 1 1\n0123 0123 0123 0123\n0 0 0 1\n0123 0123 0123 0123\n", "line 6: tetrahedron 1 face 3 goes to tetrahedron 1"},
      {"-----\n1\n0 0 0 0\n0123 1230 1230 1230\n", "face 0 (line 4, code 0123) is glued to itself"},
      // No line of dashes, or nothing after it: not a census.
      {"hello world\n", "no census record"},
      {"", "no census record"},
      {"a title\n-----\n", "no census record"},
  };
  for (const Case& c : cases) {
    const Converted converted = Convert(c.text);
    EXPECT_EQ(converted.status, TExperimentStatus::kRefused) << c.text;
    EXPECT_NE(converted.message.find(c.named), std::string::npos) << converted.message;
  }
}

// A stopped run still writes both files with the records converted so far,
// and its report says where it stopped.
TEST(CensusConvert, AStoppedRunWritesWhatItHas) {
  std::string census;
  for (int copy = 0; copy < 20; ++copy) {  // enough lines to reach a poll
    for (const TClosedCensusEntry& entry : ReadClosedCensusSample()) {
      if (entry.tetrahedra <= 3) census += Record(entry.signature);
    }
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_census_stop_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {}, census);
  // The driver itself, under a stop flag that is already set: it stops at
  // its first poll, after some records (the harness would stop before it).
  const std::atomic<int> stop{1};
  {
    TStopFlagScope scope(&stop);
    EXPECT_THROW(FindExperiment("census-convert")->run(run), TComputationStopped);
  }
  EXPECT_NE(run.ReportText().find("Stopped at manifold "), std::string::npos) << run.ReportText();
  EXPECT_TRUE(std::filesystem::exists(folder / "SpineText.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "ResultText.txt"));
  std::stringstream spineText;
  spineText << WrittenText(folder / "SpineText.txt");
  // Every manifold the report lists is in the triangulation file.
  for (int k = 1; run.ReportText().find("Manifold " + std::to_string(k) + ":") != std::string::npos; ++k) {
    EXPECT_NE(spineText.str().find("% Manifold " + std::to_string(k) + "\n"), std::string::npos) << k;
  }
  std::filesystem::remove_all(folder);
}

// The letter code of a signature's triangulation of eight tetrahedra: 'h',
// each gluing once as four letters (tetrahedron, face, tetrahedron, face),
// '_' and the vertex map of each gluing as its lexicographic index.
std::string Q8Line(const std::string& signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  EXPECT_EQ(DecodeIsoSignature(signature, tetrahedra, position), TIsoSigError{}) << signature;
  std::string groups, maps;
  for (int t = 0; t < tetrahedra.Count(); ++t) {
    const TTetrahedron& tet = tetrahedra.At(t);
    for (int f = 0; f < 4; ++f) {
      const int other = tet.neighbour[f];
      const int face = tet.gluing[f][static_cast<std::size_t>(f)];
      if (other < t || (other == t && face < f)) continue;  // written from the other side
      std::array<int, 4> map{};
      for (int v = 0; v < 4; ++v) map[static_cast<std::size_t>(v)] = tet.gluing[f][static_cast<std::size_t>(v)];
      std::array<int, 4> p{0, 1, 2, 3};
      int index = 0;
      while (p != map) {
        std::next_permutation(p.begin(), p.end());
        ++index;
      }
      groups += std::string{static_cast<char>('a' + t), static_cast<char>('a' + f), static_cast<char>('a' + other),
                            static_cast<char>('a' + face)};
      maps += static_cast<char>('a' + index);
    }
  }
  return "h" + groups + "_" + maps;
}

// A vertex-map letter whose permutation does not send face `from` to face `to`.
std::string WrongMapLetter(int from, int to) {
  std::array<int, 4> p{0, 1, 2, 3};
  for (char letter = 'a'; letter <= 'x'; ++letter, std::next_permutation(p.begin(), p.end())) {
    if (p[static_cast<std::size_t>(from)] != to) return std::string(1, letter);
  }
  return "a";
}

// Coded lines of eight tetrahedra: the four-cusped census manifold t12047
// becomes a record with four tori (and H_1 = Z^4), a one-cusped one does not.
TEST(CensusConvert, Q8LinesCountTheirToriAndKeepTheFourTorusOnes) {
  const std::string four = Q8Line("iLLvQQccefhhhgggddaadfffc");
  const std::string one = Q8Line("iLMzMPcbcdefghhhhhhhhhhml");
  ASSERT_EQ(four.size(), 1u + 64 + 1 + 16);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_census_q8_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    TExperimentRun run(folder, {"q8"}, "a title\n" + four + "\n" + one + "\n");
    const TExperimentResult outcome = RunExperiment(*FindExperiment("census-convert"), run);
    ASSERT_EQ(outcome.status, TExperimentStatus::kDone) << outcome.message;
    EXPECT_EQ(run.ReportText(), "Line 2: torus boundaries: 4, Q8^4_1\nLine 3: torus boundaries: 1\n2 triangulations, 1 with four tori\n");
    const std::string spineText = WrittenText(folder / "SpineText.txt");
    // Each line as a comment: "%" directly followed by the line.
    EXPECT_EQ(spineText.rfind("% Manifold 1\n%a title\n% Manifold 2\n%" + four + "\ntriangulation\n", 0), 0u)
        << spineText;
    EXPECT_NE(spineText.find("end\n%Tori: 4\n\n% Manifold 3\n%" + one + "\n"), std::string::npos) << spineText;
    const std::string text = WrittenText(folder / "Q8^4.txt");
    ASSERT_EQ(text.rfind("%*** Q8^4_1\n", 0), 0u) << text;
    ASSERT_NE(text.find("%*** End of Q8^4_1\n"), std::string::npos);
    const std::string cells = text.substr(12, text.find("%*** End") - 12);
    EXPECT_EQ(cells.rfind("1: ", 0), 0u) << cells;  // numbered, one cell a line
    EXPECT_EQ(cells.find("Cell #"), std::string::npos) << cells;
    TSpine spine;
    TBoundaryCurvesPresentation presentation;
    ASSERT_GT(presentation.Parse(cells.c_str()), 0) << cells;
    ASSERT_GT(presentation.BuildSpine(spine), 0);
    ASSERT_NE(spine.ComputeHomology(), 0);
    EXPECT_EQ(HomologyText(*spine.HomologyList()), "H_1=Z+Z+Z+Z");
  }
  std::filesystem::remove_all(folder);

  struct Case {
    std::string text;
    const char* named;
  } refused[] = {
      {"no code here\n", "no coded triangulation"},
      {"title\n" + four.substr(0, 40) + "_abc\n", "line 2: 39 gluing letters"},
      {"title\n" + four.substr(0, 6) + "e" + four.substr(7) + "\n", "line 2: gluing 2: 'e' at column 7 is not a face letter"},
      {four.substr(0, 66) + "y" + four.substr(67) + "\n", "gluing 1: 'y' at column 67 is not a vertex-map letter"},
      // The map letter must send the first face to the second.
      {four.substr(0, 66) + WrongMapLetter(four[2] - 'a', four[4] - 'a') + four.substr(67) + "\n", "gluing 1: the vertex map"},
  };
  for (const Case& c : refused) {
    std::filesystem::create_directories(folder);
    TExperimentRun inFolder(folder, {"q8"}, c.text);
    const TExperimentResult outcome = RunExperiment(*FindExperiment("census-convert"), inFolder);
    EXPECT_EQ(outcome.status, TExperimentStatus::kRefused) << c.text;
    EXPECT_NE(outcome.message.find(c.named), std::string::npos) << outcome.message;
    std::filesystem::remove_all(folder);
  }
}

std::string DehydrationOf(const std::string& signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  EXPECT_EQ(DecodeIsoSignature(signature, tetrahedra, position), TIsoSigError{}) << signature;
  return CanonicalDehydration(tetrahedra);
}

Converted ConvertWords(const std::string& input, std::vector<std::string> arguments) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_census_words_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, std::move(arguments), input);
  const TExperimentResult outcome = RunExperiment(*FindExperiment("census-convert"), run);
  std::filesystem::remove_all(folder);
  return {outcome.status, run.ReportText(), outcome.message, ""};
}

// Named words: the spine of S^3/Q_8, its double cover (a spine of L(4,1),
// made by the coverings driver) and L(4,1) itself: the cover is found both
// ways, and nothing else covers.
TEST(CensusConvert, NamedWordsWithTheirHomologyAndCoverings) {
  const std::string text = "a list\nMVQ8 $" + DehydrationOf("cPcbbbqxh") + " (the quaternion space)\nMVcover$" +
                           DehydrationOf("eLMkbcdddhhhah") + "\nMVL41$" + DehydrationOf("bkaajj") + "\n";
  const Converted plain = ConvertWords(text, {"words"});
  ASSERT_EQ(plain.status, TExperimentStatus::kDone) << plain.message;
  // Each word: a comment line "%k: name H_1", then its cells numbered, one
  // a line.
  EXPECT_EQ(plain.report.rfind("%1: MVQ8 H_1=Z_2+Z_2\n1: ", 0), 0u) << plain.report;
  EXPECT_EQ(plain.report.find("Cell #"), std::string::npos) << plain.report;
  EXPECT_NE(plain.report.find("\n%2: MVcover H_1=Z_4\n1: "), std::string::npos) << plain.report;
  EXPECT_NE(plain.report.find("\n%3: MVL41 H_1=Z_4\n1: "), std::string::npos) << plain.report;
  EXPECT_EQ(plain.report.find("\tнакрыва"), std::string::npos);  // only with `covers`
  // The covering lists follow the heading on its line.
  const Converted covers = ConvertWords(text, {"words", "covers"});
  ASSERT_EQ(covers.status, TExperimentStatus::kDone) << covers.message;
  EXPECT_EQ(covers.report.rfind("%1: MVQ8 H_1=Z_2+Z_2\tнакрывается: MVcover\n\n1: ", 0), 0u) << covers.report;
  EXPECT_NE(covers.report.find("\n%2: MVcover H_1=Z_4\tнакрывает: MVQ8\n\n1: "), std::string::npos) << covers.report;
  EXPECT_NE(covers.report.find("\n%3: MVL41 H_1=Z_4\n1: "), std::string::npos) << covers.report;

  struct Case {
    std::string text;
    std::vector<std::string> arguments;
    TExperimentStatus status;
    const char* named;
  } cases[] = {
      {"nothing named\n", {"words"}, TExperimentStatus::kRefused, "no named word"},
      {"MVa$baaaabj\nMVb baaaabj\n", {"words"}, TExperimentStatus::kRefused, "line 2: the name 'MVb baaaabj' has no '$'"},
      {"MVa$\n", {"words"}, TExperimentStatus::kRefused, "line 1: no word after the '$' of 'MVa'"},
      // A word that is neither code reads as one cell, no special spine.
      {"MVa$baaaabj\nMVb$qqqq\n", {"words"}, TExperimentStatus::kRefused,
       "line 2: the spine of MVb is not special; The text 'qqqq' is one word but neither an isomorphism signature "
       "nor a dehydrated description"},
      {"MVa$baaaabj\n", {"words", "all"}, TExperimentStatus::kUsage, "covers"},
      {"MVa$baaaabj\n", {"other"}, TExperimentStatus::kUsage, "words [covers]"},
  };
  for (const Case& c : cases) {
    const Converted converted = ConvertWords(c.text, c.arguments);
    EXPECT_EQ(converted.status, c.status) << c.text;
    EXPECT_NE(converted.message.find(c.named), std::string::npos) << converted.message;
  }
}

// Subsets with no edge met once, neither empty nor all.
TEST(CensusConvert, SimpleSubpolyhedraAreCountedWithoutTheEmptyOne) {
  TSpineCombinatorics spine;
  spine.vertices = 1;
  spine.edgeEnds = {{0, 0}};
  // Three cells on one edge, each passing it once: a single cell meets the
  // edge once (a free edge), but any two meet it twice.
  // The probe answers 1 exactly when the count is 0.
  struct Case {
    std::vector<std::vector<std::pair<int, int>>> cells;
    std::uint64_t count;
    const char* why;
  } cases[] = {
      // A single cell meets the edge once (a free edge), any two meet it twice.
      {{{{0, 1}}, {{0, 1}}, {{0, 1}}}, 3, "three cells on one edge: the three pairs"},
      {{{{0, 1}}, {{0, 1}, {0, 1}}}, 1, "the cell passing twice, alone"},
      {{{{0, 1}}, {{0, 1}}}, 0, "two cells: only the whole"},
      {{{{0, 1}}}, 0, "one cell: no proper subset but the empty one"},
  };
  for (const Case& c : cases) {
    spine.cells = c.cells;
    EXPECT_EQ(CountSimpleSubpolyhedra(spine), c.count) << c.why;
    EXPECT_EQ(NoClosedCellSubset(spine), c.count == 0 ? 1 : 0) << c.why;
  }
  // Any number of cells is counted: 20 cells on the edge give every subset
  // of two or more but the whole, and the probe on 40 cells finds the
  // first pair at once; a long count is stopped.
  spine.cells.assign(20, {{0, 1}});
  EXPECT_EQ(CountSimpleSubpolyhedra(spine), (std::uint64_t{1} << 20) - 1 - 20 - 1);
  spine.cells.assign(40, {{0, 1}});
  EXPECT_EQ(NoClosedCellSubset(spine), 0);
  const std::atomic<int> stop{1};
  TStopFlagScope scope(&stop);
  EXPECT_THROW(CountSimpleSubpolyhedra(spine), TComputationStopped);
}

// The covering list of a table: the spine of S^3/Q_8 among the first
// fourteen entries is covered by its double cover (a spine of L(4,1), made
// by the coverings driver) after them, and by nothing else; with the
// candidate test (two 12-gons first, two cells that do not thicken) no
// manifold spine is tested.
TEST(CensusConvert, CoveringImagesListWhichEntriesCoverTheFirstFourteen) {
  std::vector<std::optional<std::string>> entries(16);
  entries[0] = "cPcbbbqxh";   // S^3/Q_8
  entries[1] = "cPcbbbahh";   // RP^3
  entries[2] = "bkaajj";      // L(4,1)
  entries[14] = "eLMkbcdddhhhah";  // the double cover of the first
  entries[15] = "cMcabbjaj";  // S^2 x S^1
  auto every = [](TSpine&) { return true; };
  std::vector<std::string> written;
  const TCoveringImagesList all =
      ListCoveringImages(entries, every, [&written](const std::string& text) { written.push_back(text); });
  ASSERT_TRUE(all.refusal.empty()) << all.refusal;
  std::string expected = "\nImage 1\n 1\n";
  for (int i = 2; i <= 14; ++i) expected += "\nImage " + std::to_string(i) + "\n";
  EXPECT_EQ(all.text, expected);
  EXPECT_EQ(all.images, 14);
  EXPECT_EQ(all.candidates, 2);
  EXPECT_EQ(all.coverings, 1);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), all.text);  // the file is kept up to date

  const TCoveringImagesList branched = ListCoveringImages(entries);
  EXPECT_EQ(branched.candidates, 0);
  EXPECT_EQ(branched.coverings, 0);
  EXPECT_EQ(branched.text, expected.substr(0, 9) + expected.substr(12));

  // N entries, N at most 14: N - 1 headings, and nothing past them to test.
  entries.resize(5);
  const TCoveringImagesList few = ListCoveringImages(entries, every);
  EXPECT_EQ(few.text, "\nImage 1\n\nImage 2\n\nImage 3\n\nImage 4\n");
  EXPECT_EQ(few.candidates, 0);

  // A text with no spine refuses the list, naming the entry.
  entries.resize(16);
  entries[15] = "no spine here";
  const TCoveringImagesList bad = ListCoveringImages(entries, every);
  EXPECT_NE(bad.refusal.find("entry 16: "), std::string::npos) << bad.refusal;

  {
    const std::atomic<int> stop{1};
    TStopFlagScope scope(&stop);
    EXPECT_THROW(ListCoveringImages(entries, every), TComputationStopped);
  }

  // The experiment reads a saved table: the texts of its entries, here three
  // (two headings), the second one unreadable the second time.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_covering_images_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string tableFile = (folder / "table.bin").string();
  auto saveTable = [&tableFile](const std::vector<std::string>& texts) {
    TManifoldTable table;
    for (const char* signature : {"bkaajn", "cMcabbjqw", "cPcbbbahh"}) {
      ASSERT_GE(AddSpineEntry(table, signature), 0) << signature;
    }
    ASSERT_EQ(table.CountEntries(), 3);
    for (int i = 0; i < 3; ++i) table.SetEntryText(i, texts[static_cast<std::size_t>(i)]);
    ASSERT_GT(table.SaveBinary(tableFile), 0);
  };
  saveTable({"bkaajn", "cMcabbjqw", "cPcbbbahh"});
  {
    const std::filesystem::path out = folder / "out";
    std::filesystem::create_directories(out);
    TExperimentRun run(out, {"images", tableFile}, "");
    const TExperimentResult outcome = RunExperiment(*FindExperiment("census-convert"), run);
    ASSERT_EQ(outcome.status, TExperimentStatus::kDone) << outcome.message;
    EXPECT_EQ(run.ReportText(), "2 images, 0 candidates, 0 coverings (Covering.txt)\n");
    EXPECT_EQ(ReadFile(out / "Covering.txt"), "\r\nImage 1\r\n\r\nImage 2\r\n");
  }
  saveTable({"bkaajn", "no spine }{", "cPcbbbahh"});
  const Converted unreadable = ConvertWords("", {"images", tableFile});
  EXPECT_EQ(unreadable.status, TExperimentStatus::kRefused);
  EXPECT_NE(unreadable.message.find("entry 2: "), std::string::npos) << unreadable.message;
  std::filesystem::remove_all(folder);
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "sorvelin_no_such_table.bin";
  EXPECT_EQ(ConvertWords("", {"images", missing.string()}).status, TExperimentStatus::kRefused);
  EXPECT_EQ(ConvertWords("", {"images"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(ConvertWords("", {"images", "a", "b"}).status, TExperimentStatus::kUsage);
}

}  // namespace

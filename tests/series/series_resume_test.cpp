// A series killed at any moment and resumed from its last auto-save ends with
// the table of a series that was never stopped: every auto-save holds whole
// items only; a list goes on after the item its log names (here: the
// table's own words) and keeps the item numbers of the whole list; an
// enumeration given its text again passes over what the table has done.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "recognition/result_table.h"
#include "recognition/result_table_printer.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/census_table_support.h"
#include "support/fresh_profile_options.h"
#include "support/work_folder_scope.h"

namespace {

namespace fs = std::filesystem;

// The table as a series prints it, with the sources of every presentation
// (names and item numbers).
std::string ResumedTableReport(TManifoldTable& table) {
  TOutput output;
  TResultTableStyle style;
  style.sourceList = true;
  PrintResultTable(output, table, style);
  return output.Text();
}

// A word of the table record: 11 the current source name, 12 the position
// of the item the table was at.
int SavedWord(const std::string& bytes, int w) {
  const std::size_t at = 14 + 4 + 4 + 3 * 56 + 4 * static_cast<std::size_t>(w);
  std::uint32_t word = 0;
  for (int b = 3; b >= 0; --b) word = (word << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(b)]);
  return static_cast<int>(word);
}

std::vector<std::string> ListLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

struct TResumeCase {
  const char* kind;
  std::string series;
  // The series text that resumes from a saved table (its bytes): the lines
  // not yet done, or the whole text when the series finds its place in the
  // table itself.
  std::function<std::string(const std::string& bytes)> rest;
  // What the report of a run resumed from the last auto-save (every item
  // done) says, when the series passes over the items done by itself.
  const char* nothingLeft = nullptr;
};

// The lines of a list after the item the table was at.
std::function<std::string(const std::string&)> LinesAfterLastItem(const std::string& series) {
  return [series](const std::string& bytes) {
    std::string rest;
    const std::vector<std::string> lines = ListLines(series);
    for (std::size_t k = static_cast<std::size_t>(SavedWord(bytes, 12)); k < lines.size(); ++k) rest += lines[k] + "\n";
    return rest;
  };
}

std::function<std::string(const std::string&)> WholeText(const std::string& series) {
  return [series](const std::string&) { return series; };
}

// One case per series kind with auto-save; `file` is a file the list of
// files may name.
TResumeCase ResumeCase(int k, const fs::path& file) {
  switch (k) {
    case 0: {
      std::string signatures;
      int count = 0;
      for (const TCensusEntry& e : ReadCensusTable(FullCensusPath())) {
        if (e.tetrahedra > 3) continue;
        signatures += e.signature + "\n";
        // A manifold met again: an item that adds no entry.
        if (++count == 4) signatures += "cPcbbbiht\n";
      }
      return {"signatures", signatures, LinesAfterLastItem(signatures)};
    }
    case 1: {
      // Codes of S^3 and RP^3, a code met again and one that gives no
      // manifold: the items keep their numbers in the sources whatever they
      // add. (A resumed list is told from its first line: no line here is
      // other than a code.)
      const std::string codes = "a*a*a\nabc*bca*cab\nbadc*cdab*dcba\nab*ba*ab\nabcd*badc*cdab\nbadc*cdab*dcba\n";
      return {"crystallization codes", codes, LinesAfterLastItem(codes)};
    }
    case 2: {
      const std::string lens =
          "\t\ttriangulation\r\nv1(4,3,2) - v1( 1, 4, 3 )\r\nv1(2,1,4) - v1( 1, 3, 2 )\r\n\t\tend\r\n";
      std::ofstream(file, std::ios::binary) << lens + "\r\n1\r\n2\r\n1 2 -1 -2\r\n\r\nnot a spine\r\n7 7\r\n\r\n" + lens;
      return {"file list", file.string() + " 1 >\n", [file](const std::string& bytes) {
                return file.string() + " " + std::to_string(SavedWord(bytes, 12) + 1) + " >\n";
              }};
    }
    case 3: {
      // A knot table resumes after the knot the auto-save names (its
      // current source; the knots are named in the order of their lines).
      const std::vector<std::string> knots = {"3 1 4 6 2", "4 1 4 6 8 2", "5 1 6 8 10 2 4"};
      auto knotsAfter = [knots](int done) {
        std::string text = "KnotTable\n";
        for (std::size_t k = static_cast<std::size_t>(done); k < knots.size(); ++k) text += knots[k] + "\n";
        return text;
      };
      return {"knot table", knotsAfter(0),
              [knotsAfter](const std::string& bytes) { return knotsAfter(SavedWord(bytes, 11) + 1); }};
    }
    // The enumerations pass over what the loaded table says is done.
    case 4: {
      const std::string heegaard = "heegaard 0 1 1 0 0 0\nheegaard 2 3 1 1 0 0\n";
      return {"Heegaard enumeration", heegaard, WholeText(heegaard)};
    }
    case 5: {
      const std::string link = "link code 1 -1 framing 3/2 end\n";
      return {"framings", link, WholeText(link), "\n0 framings handled"};
    }
    default: {
      const std::string range = "extheegaard 1 1 1 0 0 0\nextheegaard 7 3 1 2 2 2\n";
      return {"extended Heegaard diagrams", range, WholeText(range), "\n0 diagrams handled"};
    }
  }
}
constexpr int kResumeCases = 7;

class SeriesResume : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sorvelin_resume_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the series with an auto-save after every item (the clock jumps an
  // hour per look) and keeps every auto-save's bytes.
  std::string RunKeepingAutoSaves(const std::string& series, std::vector<std::string>& saves) {
    TOutput output;
    TSeriesRunner runner(DefaultOptions(), output);
    auto now = std::chrono::steady_clock::now();
    runner.SetTableObserver([&](TManifoldTable& table) {
      table.SetClock([&now] { return now += std::chrono::hours(1); });
      table.SetWriter([&saves](const TManifoldTable& t, const std::string&) {
        saves.push_back(t.SaveBinaryBytes());
        return static_cast<long>(saves.back().size());
      });
    });
    EXPECT_EQ(runner.Run("BinaryTableAutoSave=1\n" + series), 1) << output.Text();
    EXPECT_FALSE(runner.Stopped());
    return ResumedTableReport(*runner.Table());
  }

  fs::path folder_;
};

TEST_P(SeriesResume, EveryAutoSaveResumesToTheUninterruptedTable) {
  TWorkFolderScope workFolder;
  const TResumeCase c = ResumeCase(GetParam(), folder_ / "items.txt");
  SCOPED_TRACE(c.kind);
  std::vector<std::string> saves;
  const std::string expected = RunKeepingAutoSaves(c.series, saves);
  ASSERT_GE(saves.size(), 3U);
  for (std::size_t s = 0; s < saves.size(); ++s) {
    SCOPED_TRACE("auto-save " + std::to_string(s + 1) + " of " + std::to_string(saves.size()));
    const fs::path saved = folder_ / "killed.autosave1.bin";
    std::ofstream(saved, std::ios::binary) << saves[s];
    TOutput output;
    TSeriesRunner resumed(DefaultOptions(), output);
    ASSERT_EQ(resumed.Run("BinaryTableLoad=" + saved.string() + "\n" + c.rest(saves[s])), 1) << output.Text();
    EXPECT_EQ(ResumedTableReport(*resumed.Table()), expected) << output.Text();
    if (c.nothingLeft != nullptr && s + 1 == saves.size()) {
      EXPECT_NE(std::string(output.Text()).find(c.nothingLeft), std::string::npos) << output.Text();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SeriesKinds, SeriesResume, ::testing::Range(0, kResumeCases));

}  // namespace

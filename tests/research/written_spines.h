// Reading back the spines an enumeration writes as numbered cell lists
// ("% N" and the cells), and checking each.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "model/spine.h"
#include "shell/document_spine.h"
#include "support/spine_checker.h"

// The cell lists of the report's numbered records "% N", in order.
inline std::vector<std::string> WrittenCellLists(const std::string& report) {
  std::vector<std::string> lists;
  std::istringstream lines(report);
  std::string line;
  bool inRecord = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.rfind("% ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2]))) {
      EXPECT_EQ(line, "% " + std::to_string(lists.size() + 1)) << "records are numbered in order";
      lists.emplace_back();
      inRecord = true;
    } else if (line.empty()) {
      inRecord = false;
    } else if (inRecord) {
      lists.back() += line + "\n";
    }
  }
  return lists;
}

// Checks that every cell list is written one cell a line in the style of
// the report printer, its edges by their numbers alone: style 2 "k: a -b"
// with k running from 1, style 3 " a -b".
inline void ExpectCellListStyle(const std::vector<std::string>& lists, int style) {
  for (const std::string& cells : lists) {
    std::istringstream lines(cells);
    std::string line;
    int running = 0;
    while (std::getline(lines, line)) {
      std::string rest = line;
      if (style == 2) {
        const std::string number = std::to_string(++running) + ":";
        ASSERT_EQ(line.rfind(number, 0), 0u) << cells;
        rest = line.substr(number.size());
      }
      ASSERT_FALSE(rest.empty()) << cells;
      std::istringstream words(rest);
      for (std::string word; words >> word;) {
        EXPECT_EQ(word.find_first_not_of("-0123456789"), std::string::npos) << word << " in\n" << cells;
      }
      EXPECT_EQ(rest[0], ' ') << cells;
    }
  }
}

// Reads every written cell list back as a spine and checks it.
inline void CheckWrittenSpines(const std::string& report, std::uint64_t written, bool special) {
  const std::vector<std::string> lists = WrittenCellLists(report);
  EXPECT_EQ(lists.size(), written);
  for (const std::string& cells : lists) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_NE(document.ParseDocumentText(cells.c_str(), TOptionValues{}), 0) << cells;
    TSpine& spine = document.Spine();
    if (special) {
      EXPECT_EQ(spine.IsSpecial(1), 1) << cells;
    }
    ASSERT_EQ(spine.Thicken(1), 1) << cells;
    TSpineChecker checker(spine);
    EXPECT_TRUE(checker.Check(spine)) << cells;
    if (special) {
      EXPECT_EQ(spine.Orientability(1), 0) << cells;
    }
  }
}


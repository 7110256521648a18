// A LaTeX table row of a spine: its triangulation's vertices, complexity,
// row number, dehydrated description and homology in LaTeX.
#include "shell/latex_table_row.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/output.h"
#include "shell/options.h"

namespace {

TEST(LatexTableRow, ARowPerSpineAndNothingForBadText) {
  struct Case {
    const char* text;
    unsigned number;
    const char* row;  // null: refused
  };
  // L(3,1) by its dehydrated description and by its isomorphism signature
  // (one row), and a text that is no spine.
  const Case cases[] = {
      {"cabbbbexx", 4, "$T2^{2}_{5}$ & cabbbbexx & \\mathbb{Z}_{3} & -- \\\\ \\hline\r\n"},
      {"cPcbbbaai", 0, "$T2^{2}_{1}$ & cabbbbexx & \\mathbb{Z}_{3} & -- \\\\ \\hline\r\n"},
      {"not a spine at all", 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TOutput output;
    const int written = LatexTableRow(output, c.text, c.number, TOptionValues{});
    if (c.row == nullptr) {
      EXPECT_EQ(written, 0);
      EXPECT_STREQ(output.Text(), "");
    } else {
      EXPECT_EQ(written, 1);
      EXPECT_EQ(std::string(output.Text()), c.row);
    }
  }
}

}  // namespace

// The cell list named by TRenumberedNames against the list of a renumbered
// copy, which it stands in for in the surface reports: the two must agree
// byte for byte, or the cells that a report's lines name are not the cells
// it lists.
#include <gtest/gtest.h>

#include <string>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "model/objman.h"
#include "model/renumbered_names.h"
#include "model/spine.h"
#include "shell/document_spine.h"
#include "shell/object_printers.h"

namespace {

std::string Listed(const TSpine& spine, int style, const TRenumberedNames* names) {
  TOutput output;
  PrintCellList(output, &spine, style, names);
  return std::string(output.Text(), output.TextLength());
}

std::string ListedFromCopy(const TSpine& spine, int style) {
  TSpine copy;
  spine.CopyTo(copy);
  copy.Objects().Renumber();
  return Listed(copy, style, nullptr);
}

TEST(RenumberedCellList, NamesTheCellsAsARenumberedCopyDoes) {
  struct TCase {
    const char* text;
    bool thicken;  // the thick objects share the list, as after the searches' checks
    bool cellListedTwice;
  };
  const TCase cases[] = {
      // Named cells and edges lose their names.
      {"P = { a, }\nQ = { b, }\nR = { a, b, -a, -b, }\n", false, false},
      // Edge numbers with gaps are numbered afresh.
      {"7\n12\n7 12 -7 -12\n", false, false},
      {"eLMkbbddddhapu", true, false},
      {"heegaard 0 7 1 0 2 0", true, false},
      // A cell listed twice is copied twice: each copy has its own number.
      {"1\n2\n1 2 -1 -2\n", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TDocumentSpine document;
    SuppressStatus();
    const int parsed = document.ParseDocumentText(c.text, TOptionValues{});
    if (c.thicken) document.EnsureThickened();
    UnsuppressStatus();
    ASSERT_NE(parsed, 0);
    TSpine& spine = document.Spine();
    if (c.thicken) {
      ASSERT_TRUE(spine.IsThickened());
    }
    if (c.cellListedTwice) spine.Objects().Register(spine.NthCell(1));
    const TRenumberedNames names(spine.Objects());
    for (int style = 1; style <= 4; ++style) {
      SCOPED_TRACE(style);
      EXPECT_EQ(Listed(spine, style, &names), ListedFromCopy(spine, style));
    }
  }
}

}  // namespace

// One row of a LaTeX table of spines. See latex_table_row.h.
#include "shell/latex_table_row.h"

#include <string>

#include "model/object_kinds.h"
#include "model/spine.h"
#include "presentations/triangulations/dehydrated_description.h"
#include "shell/document_spine.h"
#include "shell/object_printers.h"
#include "shell/string_text.h"

// Each check returns 0 before any output. The text must parse, give a single component that is
// special (IsSpecial(2) == 1) and thickens, and its homology must compute. Only then is the whole
// row appended.
int LatexTableRow(TOutput& output, const char* spineText, unsigned number, const TOptionValues& options) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (spineText == nullptr || document.ParseDocumentText(spineText, options) != 1) return 0;
  TSpine& spine = document.Spine();
  // A spine with further components in its chain is refused.
  if (spine.Next() != nullptr || spine.IsSpecial(2) != 1) return 0;
  document.EnsureThickened();
  if (!spine.IsThickened()) return 0;
  TDehydratedDescription description;
  description.FromSpine(spine);
  // The description is built before this last check, but nothing reaches the output until every
  // check has passed.
  if (spine.ComputeHomology() == 0 || spine.HomologyList() == nullptr) return 0;
  const unsigned vertices = static_cast<unsigned>(spine.BoundaryCount());
  const unsigned complexity = static_cast<unsigned>(spine.Objects().CountOfKind(kVertexKind));
  // With 1 boundary, 2 vertex objects and number 4, this writes "$T1^{2}_{5}$ & ".
  output.AppendText(FormatText("$T%u^{%u}_{%u}$ & ", vertices, complexity, number + 1).c_str());
  output.AppendText(description.Text().c_str());
  output.AppendText(" & ");
  PrintHomologyGroup(output, spine.HomologyList(), true);
  output.AppendText(" & -- \\\\ \\hline");
  output.NewLines(1);
  return 1;
}

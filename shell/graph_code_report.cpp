/*
 * Writes the graph parts of each component of a document's spine, following the chain of
 * components through Next(). PrintConnectedness decides whether components get headings.
 * RunGraphCode parses the text first and maps the 1 or 0 result to done or refused.
 */
#include "shell/graph_code_report.h"

#include <string>

#include "shell/spine_reports.h"

int PrintGraphCode(TDocumentSpine& document, TOutput& output) {
  TSpine& spine = document.Spine();
  if (spine.IsEmpty()) {
    ShowEmptySpineReport(output);
    return 0;
  }
  output.NewLines(1);
  const int connected = PrintConnectedness(spine, output, 2, 1);
  unsigned number = 0;
  for (TSpine* component = &spine; component != nullptr; component = component->Next()) {
    // Components count from 1, and the two line ends go before every component except the first.
    if (++number > 1) output.NewLines(2);
    if (!connected) {
      output.Tabs(1);
      output.AppendText(("Component " + std::to_string(number)).c_str());
      output.NewLines(1);
    }
    // A component without free edges or separate vertices has no graph
    // part and writes nothing.
    PrintGraphParts(*component, output);
  }
  output.NewLines(1);
  return 1;
}

TCommandOutcome RunGraphCode(TCommandRun& run) {
  run.Parse();
  return PrintGraphCode(run.Document(), run.output) == 1 ? TCommandOutcome::kDone
                                                         : TCommandOutcome::kRefused;
}

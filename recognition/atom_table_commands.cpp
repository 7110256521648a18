#include "shell/atom_table_commands.h"

#include <string>

#include <optional>

#include "foundation/stop_poll.h"
#include "foundation/string_table.h"
#include "recognition/atom_import.h"
#include "recognition/atom_table.h"

TCommandOutcome RunDisplayHyperbolicAtoms(TCommandRun& run) {
  std::string_view text = AtomTableText();
  if (text.empty()) {
    std::optional<std::string_view> message = StringTableText(9900);
    run.output.AppendText((std::string(message ? *message : "") + "\r\n").c_str());
    run.messageOnly = true;
    return TCommandOutcome::kRefused;
  }
  run.output.AppendText(std::string(text).c_str());
  run.show = TCommandShow::kReport;
  return TCommandOutcome::kDone;
}

namespace {

// Why an import gives no table: the document is no census text for it.
TCommandOutcome RefuseImport(TCommandRun& run, const char* reason) {
  run.output.AppendText(reason);
  run.output.NewLines(1);
  run.messageOnly = true;
  return TCommandOutcome::kRefused;
}

}  // namespace

TCommandOutcome RunImportPresentations(TCommandRun& run, int kind) {
  std::string result;
  TImportSummary summary;
  try {
    result = ImportPresentations(AtomTableText(), run.Text(), kind, &summary);
  } catch (const TComputationStopped&) {
    return TCommandOutcome::kStopped;
  }
  // The result is the table's new text. An empty one (a document too short
  // to hold an entry) would stand for a table without records, and lines
  // without the link's name would be no presentations: both are refused.
  if (result.empty()) {
    return RefuseImport(run, "Nothing to import: the document holds no census entries");
  }
  if (summary.linkNameMissing) {
    return RefuseImport(run,
                        "Nothing to import: the document names no link (a line LinkName = "
                        "\"<name>^<components>_<index>\" is needed)");
  }
  // A document that adds nothing (no entry for any record, or every line
  // present already) gives the table as it was.
  run.output.AppendText(result.c_str());
  run.show = TCommandShow::kReport;
  return TCommandOutcome::kDone;
}

TCommandOutcome RunImportOneCuspByAtoms(TCommandRun& run) { return RunImportPresentations(run, 15); }
TCommandOutcome RunImportOneCuspByKnots(TCommandRun& run) { return RunImportPresentations(run, 16); }
TCommandOutcome RunImportOneCuspByLinks(TCommandRun& run) { return RunImportPresentations(run, 17); }
TCommandOutcome RunImportTwoCuspByLinks(TCommandRun& run) { return RunImportPresentations(run, 18); }

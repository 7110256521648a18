// The Heegaard experiments as routines (see the header). The work is done by
// the experiment and driver functions; these read the text, run them in
// turn and say what came out.
#include "series/heegaard_experiment_routines.h"

#include <sstream>

#include "foundation/output.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/quiet_scope.h"
#include "model/spine.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "recognition/piece_code.h"
#include "recognition/recognition_driver.h"
#include "recognition/recognition_input.h"
#include "recognition/result_printer.h"
#include "recognition/result_table.h"
#include "series/series_runner.h"
#include "shell/document_readers.h"
#include "shell/document_spine.h"
#include "shell/string_text.h"

namespace {

// The draft search's diagrams have three curves; the reader of user text
// takes "heegaard ..." as two curves and refuses them.
void ReadDraftDiagram(TDocumentRead& read) { LoadHeegaardDiagramOfKind(read.spine, read.text, 0); }
// This reader loads the line with kind 0 through LoadHeegaardDiagramOfKind, which is how
// three-curve draft diagrams get past the user-text reader.
constexpr TDocumentReader kDraftDiagramReader = {"heegaard any curves", nullptr, ReadDraftDiagram};

}  // namespace

THeegaardDraftRecognise MakeHeegaardDraftRecognise(const TOptionValues& options) {
  // The options are captured by value, so the recogniser stays usable after the caller's options
  // go away.
  return [options](const std::string& text, std::string& entry) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    // The table's descriptions live in the document's heap context: the
    // table goes before the document.
    auto table = std::make_unique<TManifoldTable>();
    // Each call recognises into a fresh table, so results never accumulate between calls.
    table->SetRecognitionOptions(options);
    bool accepted = false;
    {
      // The run, the quiet scope and the spine live in this inner block, so they end before the
      // table is released.
      TCommandRun run(document, text, options, false, nullptr, [&document, &text, &options] {
        return document.ParseWithReader(kDraftDiagramReader, text.c_str(), options);
      });
      TQuietScope quiet;
      std::string homology;
      TSpine* spine = RecognitionInput(run, homology);
      // A spine is recognised only when it is non-null and its boundary count equals
      // CountBoundariesByEuler(1, 2); otherwise the call answers false.
      if (spine != nullptr && spine->BoundaryCount() == spine->CountBoundariesByEuler(1, 2)) {
        TRecognitionDriver driver(*table, kModeTillMain);
        const TRecognitionOutcome outcome = driver.Recognize(*spine);
        const TManifoldDescription* d = table->GetEntry(outcome.entryIndex);
        // A null entry, or any type code other than trivial or lens, leaves entry untouched and
        // the answer false.
        if (d != nullptr && (d->GetTypeCode() == kTrivialCode || d->GetTypeCode() == kLensCode)) {
          TOutput printed;
          PrintAssemblyResult(printed, *d, 2, homology);
          entry = printed.Text();
          accepted = true;
        }
      }
    }
    // Releasing the table here frees it while the document scope is still open.
    table.reset();
    return accepted;
  };
}

int RunHeegaardExperiments(std::string_view text, const TOptionValues& options, TOutput& output, int maxSplitting,
                           int maxDraft, std::string* firstError) {
  const THeegaardDraftRecognise recognise = MakeHeegaardDraftRecognise(options);
  std::istringstream lines{std::string(text)};
  int handled = 0;
  int number = 0;
  // Numbering starts at 1 and counts blank lines too, so messages cite the line's real position.
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // The stop flag is polled once per line, before blank lines are skipped.
    ThrowIfStopRequested();
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    THeegaardDiagram diagram;
    THeegaardReadError error;
    const char* end = nullptr;
    if (diagram.ParseText(line.c_str(), end, &error) == 0) {
      const std::string message = FormatStringText(error.messageId, number, error.token);
      // Only the first message is kept, and only if *firstError was empty on entry.
      if (firstError != nullptr && firstError->empty()) *firstError = message;
      output.AppendText(message.c_str());
      output.NewLines(1);
      continue;
    }
    ++handled;
    // Diagrams are normalised before printing, so the splitting and draft searches see the normal
    // form.
    diagram.Normalize();
    TOutput numbers;
    PrintHeegaardParameters(numbers, diagram);
    output.AppendText(numbers.Text());
    THeegaardDiagram third;
    // On failure FindDiagramBySplitting writes its own failure line, so nothing more is printed
    // here.
    if (FindDiagramBySplitting(output, third, diagram, maxSplitting) == 1) {
      TOutput split;
      PrintHeegaardParameters(split, third);
      output.AppendText((std::string(" splits off ") + split.Text()).c_str());
      output.NewLines(1);
    }
    // The draft search runs whatever the splitting gave, and its result is not used.
    RunHeegaardSeriesDraft(output, diagram, recognise, maxDraft);
  }
  return handled;
}

TSeparatingCurvesSummary RunSeparatingCurvesExperiment(std::string_view seriesText, const TOptionValues& options,
                                                       const std::string& folder, TOutput& output,
                                                       int maxSplitting) {
  TSeriesRunner runner(options, output);
  TSeparatingCurvesSummary summary;
  // A series that fails, stops or leaves no table returns an otherwise empty summary carrying only
  // the runner's stop state.
  if (runner.Run(seriesText) == 0 || runner.Stopped() || runner.Table() == nullptr) {
    summary.stopped = runner.Stopped();
    return summary;
  }
  summary = SeparatingCurvesDriver(*runner.Table(), folder, maxSplitting);
  // The error holds the name of the file that could not be written; the report and Seifert check
  // are skipped.
  if (!summary.error.empty()) {
    output.AppendText(("Error : the file '" + summary.error + "' could not be written.").c_str());
    output.NewLines(1);
    return summary;
  }
  const TSeifertSurfaceCheck check = CheckSeifertSurfaceCounts(*runner.Table());
  std::ostringstream text;
  // Lines end in CR LF; the distinct count is the size of the results list printed below it.
  text << "Manifolds " << summary.manifolds << "\r\nDiagrams " << summary.names << "\r\nUnreadable "
       << summary.unreadable << "\r\nFailures " << summary.failures << "\r\nDistinct separating curves "
       << summary.results.size() << "\r\n";
  for (const THeegaardDiagram& d : summary.results) {
    TOutput numbers;
    PrintHeegaardParameters(numbers, d);
    text << numbers.Text() << "\r\n";
  }
  text << "Seifert entries with odd fibres " << check.entries << ", surfaces as predicted " << check.agreements
       << "\r\n";
  // This reflects the driver's stop, not the series runner's.
  if (summary.stopped) text << "stopped\r\n";
  output.AppendText(text.str().c_str());
  return summary;
}

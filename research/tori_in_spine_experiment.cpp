// The experiment `tori-in-spine`: edge pairs of the spine on standard input
// that bound tori in its thickening; with the argument `completions`, the
// 288 completions of the text on standard input by two glued triangles.
#include <string>

#include "foundation/comment_rules.h"
#include "model/spine.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/tori_in_spine.h"
#include "research/triangle_completions.h"
#include "shell/document_spine.h"

namespace {

// The edges of the two open triangles that the base text does not use, as
// "203, 206"; empty when it uses all six. Comments do not count.
std::string MissingTriangleEdges(const std::string& text) {
  // Comments are blanked out first, so a number inside a comment never marks an edge as used.
  std::string blanked = text;
  BlankOutComments(blanked.data());
  bool used[6] = {false, false, false, false, false, false};
  std::size_t at = 0;
  // Splits the text into words at blanks and commas and drops one leading sign, so "-203" and
  // "+203" both mark edge 203; in "1: 201 -203" the word "1:" matches nothing, and only 201 and
  // 203 are marked.
  while (at < blanked.size()) {
    while (at < blanked.size() && (IsBlankCharacter(blanked[at]) || blanked[at] == ',')) ++at;
    std::size_t end = at;
    while (end < blanked.size() && !IsBlankCharacter(blanked[end]) && blanked[end] != ',') ++end;
    std::string word = blanked.substr(at, end - at);
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
    for (int k = 0; k < 6; ++k)
      if (word == std::to_string(201 + k)) used[k] = true;
    at = end;
  }
  std::string missing;
  for (int k = 0; k < 6; ++k)
    if (!used[k]) missing += (missing.empty() ? "" : ", ") + std::to_string(201 + k);
  return missing;
}

TExperimentResult RunToriInSpine(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  // Only no argument at all, or the single word "completions", gets past this check.
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != "completions")) {
    return ExperimentUsageError(
        "tori-in-spine takes no argument, or the word 'completions' (the text comes on standard input)");
  }
  if (arguments.size() == 1) {
    // An input of only spaces, tabs and line ends is refused here, before the edge check would
    // report all six edges as unused.
    if (run.Input().find_first_not_of(" \t\r\n") == std::string::npos) {
      return ExperimentRefused("the base text is empty");
    }
    if (const std::string missing = MissingTriangleEdges(run.Input()); !missing.empty()) {
      return ExperimentRefused("the base text leaves no two triangles open: it uses no edge " + missing +
                               " (the open triangles are the edges 201, 203, 205 and 202, 204, 206)");
    }
    unsigned distinct = 0;
    const std::string report = PrintTriangulationSymmetries(run.Input(), &distinct);
    // One report text feeds both outputs: the file gets CR LF line ends and the on-screen report
    // gets line feeds.
    run.WriteOutputFile("completions.txt", WithCrLfLineEnds(report));
    run.Report(WithLineFeeds(report));
    run.Report(std::to_string(distinct) + " distinct spines\n");
    return ExperimentDone();
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (const std::string refused = ReadConnectedSpine(run.Input(), document); !refused.empty()) {
    return ExperimentRefused(refused);
  }
  TSpine& spine = document.Spine();
  // EnsureThickened is not tested for failure itself; the spine's own IsThickened decides, and
  // ThickeningError gives the reason.
  document.EnsureThickened();
  if (!spine.IsThickened()) {
    return ExperimentRefused("the spine does not thicken: " + document.ThickeningError());
  }
  std::string report;
  // The counts are the run's state, so they go on growing over each search of the run; the
  // returned pair count is not used.
  FindToriInSpine(&report, spine, run.State<TToriSearchCounts>());
  run.Report(WithLineFeeds(report));
  return ExperimentDone();
}

}  // namespace

TExperimentDriver ToriInSpineExperiment() {
  return {"tori-in-spine", "[completions]",
          "edge pairs of the spine on standard input that bound tori; 'completions': two glued triangles", true,
          RunToriInSpine};
}

// The experiment `link-diagrams`: the experiments on Gauss codes of knot
// diagrams, over a list of diagrams on standard input, one a line ("NAME",
// a tab, and the diagram, or the diagram alone; lines starting with "%" are
// skipped). Per diagram: its LaTeX row, its pair-class vector and pair
// record with how often each was met before, and the triple relation tests;
// for a diagram on a torus or Klein bottle also its degree and crossing
// polynomial and the torus bracket probe. The torus diagrams feed the
// histograms and the grouping of the first 90, printed after the 90th and
// at the end.
#include <memory>
#include <sstream>
#include <string>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "presentations/links/link.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "series/link_diagram_experiments.h"
#include "series/link_diagram_records.h"

namespace {

std::string WithoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string Summary(const TTorusDiagramHistograms& histograms, const std::string& groups, unsigned singleLoop) {
  return "n - |Q|:\n" + WithLineFeeds(histograms.CrossingExcessText()) + "n - determinant weight:\n" +
         WithLineFeeds(histograms.DeterminantExcessText()) + WithLineFeeds(groups) +
         "Brackets with one loop per state: " + std::to_string(singleLoop) + "\n";
}

TExperimentResult RunLinkDiagrams(TExperimentRun& run) {
  if (!run.Arguments().empty()) return ExperimentUsageError("link-diagrams takes no arguments (the diagrams come on standard input)");
  TTorusDiagramHistograms histograms;
  TTorusDiagramGroups groups;
  TPairClassRecords pairClasses;
  TPairRecords pairRecords;
  unsigned singleLoop = 0;
  unsigned diagrams = 0;
  unsigned torusDiagrams = 0;
  std::istringstream lines(run.Input());
  std::string line;
  int lineNumber = 0;
  TStopPoll poll;
  while (std::getline(lines, line)) {
    poll.Step();
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '%') continue;
    std::string name;
    std::string text = line;
    if (const std::size_t tab = line.find('\t'); tab != std::string::npos && line.compare(0, 4, "link") != 0) {
      name = line.substr(0, tab);
      text = line.substr(tab + 1);
    }
    TLink link;
    if (link.Parse(text.c_str(), kLinkParseOrdinary) != 1) {
      return ExperimentRefused("line " + std::to_string(lineNumber) + ": " + std::string(link.ErrorText().CStr()));
    }
    ++diagrams;
    if (name.empty()) name = std::to_string(diagrams);
    std::string report = std::to_string(diagrams) + ": " + name + "\n";
    report += "LaTeX: " + WithoutLineEnd(KnotLatexRow(link, name)) + "\n";
    const int classesBefore = pairClasses.Add(link, name);
    report += "Pair classes: " + pairClasses.Texts().back() + "(met before: " + std::to_string(classesBefore) + ")\n";
    const TKnotLatexData numbers = KnotLatexNumbers(link);
    const TPairRecords::TPresent present = pairRecords.Add(name, numbers.p, numbers.q, numbers.first, numbers.second);
    report += "Pair record: " + pairRecords.NumberTexts().back() + " (met before: " + std::to_string(present.numbers) +
              "), " + pairRecords.PolynomialTexts().back() + " (met before: " + std::to_string(present.polynomials) +
              ")\n";
    const TTripleRelationCounts triples = TestTripleRelations(link);
    report += "Triple relations: " + std::to_string(triples.pairsHolding) + " of " + std::to_string(triples.pairs) +
              " pairs, " + std::to_string(triples.triplesHolding) + " of " + std::to_string(triples.triples) +
              " triples hold\n";
    if (link.IsOnTorus() != 0 || link.IsOnKleinBottle() != 0) {
      ++torusDiagrams;
      report += WithLineFeeds(TorusKnotDegreeText(link));
      TOutput probe;
      TorusBracketProbe(link, &probe, &singleLoop);
      report += WithLineFeeds(probe.Text());
      histograms.AddCrossingExcess(link);
      histograms.AddDeterminantExcess(link);
      if (groups.Add(link)) {
        report += "\nAfter " + std::to_string(TTorusDiagramGroups::kCalls) + " torus diagrams:\n" +
                  Summary(histograms, groups.Text(), singleLoop);
      }
    }
    run.Report(report + "\n");
  }
  if (diagrams == 0) return ExperimentRefused("no diagram on standard input");
  if (torusDiagrams > 0) {
    run.Report("Over " + std::to_string(torusDiagrams) + " torus diagrams" +
               (torusDiagrams > TTorusDiagramGroups::kCalls
                    ? " (the groups over the first " + std::to_string(TTorusDiagramGroups::kCalls) + ")"
                    : std::string()) +
               ":\n" + Summary(histograms, groups.GroupText(), singleLoop));
  }
  return ExperimentDone();
}

}  // namespace

TExperimentDriver LinkDiagramsExperiment() {
  return {"link-diagrams", "",
          "Gauss-code experiments over the knot diagrams on standard input, one a line: LaTeX rows, pair classes, "
          "triple relations, torus degrees and brackets",
          true, RunLinkDiagrams};
}

// The experiments `piece-estimates TABLE` and `molecule-complexity TABLE`:
// complexity estimates of the graph manifolds of a saved result table, and
// the agreement of the two- and three-piece formula with the complexities
// the table stores, and the sweep of one piece's fibres against the table.
// Beside the estimates, `piece-estimates first-cells TABLE` runs the check of
// the first three cells over the entries' spines and `piece-estimates
// division` the exact division of the probe's two polynomials.
#include <optional>
#include <string>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "recognition/manifold_description.h"
#include "recognition/result_table.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/first_cells_check.h"
#include "research/piece_estimates.h"
#include "research/piece_table_sweep.h"
#include "research/polynomial_division.h"

namespace {

// Loads the table named by the run's one argument.
bool LoadTable(TExperimentRun& run, const char* name, TManifoldTable& table, TExperimentResult& result) {
  if (run.Arguments().size() != 1) {
    result = ExperimentUsageError(std::string(name) + " takes one argument: a saved table file");
    return false;
  }
  if (!table.LoadBinary(run.Arguments()[0])) {
    result = ExperimentRefused(table.LoadError());
    return false;
  }
  return true;
}

// The entry's name in the table ("c_k"), or "-" when it has none.
std::string DescriptionName(const TManifoldDescription& description) {
  const char* name = description.GetName();
  return name == nullptr || *name == '\0' ? "-" : name;
}

// `piece-estimates first-cells TABLE`: the first-cells check of each entry's
// spine: the description's entry text, else the text the table keeps for the
// entry (the item a series was given, or the spine recognition kept).
TExperimentResult RunFirstCells(TExperimentRun& run) {
  if (run.Arguments().size() != 2) {
    return ExperimentUsageError("piece-estimates first-cells takes one more argument: a saved table file");
  }
  TManifoldTable table;
  if (!table.LoadBinary(run.Arguments()[1])) return ExperimentRefused(table.LoadError());
  TFirstCellsCheck total;
  int read = 0;
  for (int i = 0; i < table.CountEntries(); ++i) {
    ThrowIfStopRequested();
    const TManifoldDescription* entry = table.GetEntry(i);
    if (entry == nullptr) continue;
    const char* text = entry->GetEntryText(true);
    if (text == nullptr) {
      const std::string* stored = table.GetEntryText(i);
      if (stored != nullptr && !stored->empty()) text = stored->c_str();
    }
    const TFirstCellsCheck check = ExamineFirstCells(text);
    // Reported line by line, so that a stopped run keeps the entries it checked.
    run.Report(std::to_string(i + 1) + "\t" + DescriptionName(*entry) + "\t" + DescribeFirstCellsCheck(check) + "\n");
    if (!check.read) continue;
    ++read;
    total.pairs += check.pairs;
    total.firstCellsPassingTwice += check.firstCellsPassingTwice;
    total.pairsWithoutSinglePassage += check.pairsWithoutSinglePassage;
  }
  run.Report(std::to_string(read) + " of " + std::to_string(table.CountEntries()) + " spines read, " +
             DescribeFirstCellsPairs(total) + "\n");
  return ExperimentDone();
}

// `piece-estimates division`: the probe's two polynomials divided exactly.
TExperimentResult RunPolynomialDivision(TExperimentRun& run) {
  if (run.Arguments().size() != 1) return ExperimentUsageError("piece-estimates division takes no more arguments");
  const TPolynomialQuotient division = PolynomialDivisionExperiment();
  run.Report("(5x^10 + 6x^9 + 7x^8 + 8x^7 + 9x^6 + 7x^5 + 8x^4 + 9x^3 + 7x^2 + 8x + 9)"
             " / (3x^5 + 4x^4 + 5x^3 + 3x^2 + 4x + 5)\n");
  run.Report("quotient  " + PolynomialText(division.quotient) + "\n");
  run.Report("remainder " + PolynomialText(division.remainder) + "\n");
  return ExperimentDone();
}

TExperimentResult RunPieceEstimates(TExperimentRun& run) {
  if (!run.Arguments().empty() && run.Arguments()[0] == "first-cells") return RunFirstCells(run);
  if (!run.Arguments().empty() && run.Arguments()[0] == "division") return RunPolynomialDivision(run);
  TManifoldTable table;
  TExperimentResult result;
  if (!LoadTable(run, "piece-estimates", table, result)) return result;
  std::string report;
  unsigned estimated = 0;
  for (int i = 0; i < table.CountEntries(); ++i) {
    ThrowIfStopRequested();
    const TManifoldDescription* entry = table.GetEntry(i);
    if (entry == nullptr || entry->GetTypeCode() != 5) continue;
    std::int64_t estimate = -1;
    try {
      estimate = MoleculeComplexityEstimate(*entry);
    } catch (const Out_of_Range&) {
      report += std::to_string(i + 1) + "\t" + DescriptionName(*entry) + "\tOVERFLOW\n";
      continue;
    }
    if (estimate < 0) continue;
    ++estimated;
    report += std::to_string(i + 1) + "\t" + DescriptionName(*entry) + "\tcomplexity " +
              std::to_string(entry->GetComplexity()) + "\testimate " + std::to_string(estimate) + "\n";
  }
  report += std::to_string(estimated) + " of " + std::to_string(table.CountEntries()) +
            " entries estimated\n";
  run.Report(report);
  return ExperimentDone();
}

// `molecule-complexity sweep TABLE [PAIRS]`: the piece sweep against the
// table (research/piece_table_sweep.h), with 1 to 8 pairs (1 by default).
TExperimentResult RunPieceSweep(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() < 2 || arguments.size() > 3) {
    return ExperimentUsageError("molecule-complexity sweep takes a saved table file and at most a number of pairs");
  }
  int pairs = 1;
  if (arguments.size() == 3) {
    const std::optional<int> parsed = ParseExperimentCount(arguments[2], 1, 8);
    if (!parsed) return ExperimentUsageError("the number of pairs must be from 1 to 8, not '" + arguments[2] + "'");
    pairs = *parsed;
  }
  TManifoldTable table;
  if (!table.LoadBinary(arguments[1])) return ExperimentRefused(table.LoadError());
  std::string report;
  const TPieceSweepCounts counts = FibonacciTableExperiment(table, pairs, report);
  report += std::to_string(counts.states) + " states, " + std::to_string(counts.lookups) + " looked up, " +
            std::to_string(counts.newEntries) + " new manifolds, " + std::to_string(counts.matches) +
            " in the table\n";
  run.Report(report);
  return ExperimentDone();
}

TExperimentResult RunMoleculeComplexity(TExperimentRun& run) {
  if (!run.Arguments().empty() && run.Arguments()[0] == "sweep") return RunPieceSweep(run);
  TManifoldTable table;
  TExperimentResult result;
  if (!LoadTable(run, "molecule-complexity", table, result)) return result;
  TMoleculeFormulaCounts& counts = run.State<TMoleculeFormulaCounts>();
  for (int i = 0; i < table.CountEntries(); ++i) {
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      ThrowIfStopRequested();
      const TManifoldDescription* presentation = table.GetEntry(i, p);
      if (presentation == nullptr) continue;
      TMoleculeFormulaValue formula;
      try {
        AnalyseTwoVertexMolecule(*presentation, counts, &formula);
      } catch (const Out_of_Range&) {
        run.Report("entry " + std::to_string(i + 1) + ": OVERFLOW\n");
        continue;
      }
      // Each presentation the formula applies to, with both numbers, so that
      // a disagreement can be read off (the formula is no complexity: see
      // research/piece_estimates.h).
      if (formula.pieces == 0) continue;
      run.Report(std::to_string(i + 1) + "\t" + DescriptionName(*presentation) + "\t" +
                 (formula.pieces == 2 ? "two" : "three") + " pieces\tcomplexity " +
                 std::to_string(presentation->GetComplexity()) + "\tformula " +
                 std::to_string(formula.value) + "\n");
    }
  }
  run.Report("Two pieces: " + std::to_string(counts.twoPieceAgree) + " agree, " +
             std::to_string(counts.twoPieceDisagree) + " disagree\n");
  run.Report("Three pieces: " + std::to_string(counts.threePieceAgree) + " agree, " +
             std::to_string(counts.threePieceDisagree) + " disagree\n");
  return ExperimentDone();
}

}  // namespace

TExperimentDriver PieceEstimatesExperiment() {
  return {"piece-estimates", "[first-cells] TABLE | division",
          "complexity estimates of the graph manifolds of a saved table from their molecules; "
          "first-cells: the first three cells of each entry's spine; division: the probe's polynomials",
          false, RunPieceEstimates};
}

TExperimentDriver MoleculeComplexityExperiment() {
  return {"molecule-complexity", "[sweep] TABLE [PAIRS]",
          "the two- and three-piece complexity formula against a saved table's complexities; "
          "sweep: the manifolds of one Seifert piece's fibres looked for in the table",
          false, RunMoleculeComplexity};
}

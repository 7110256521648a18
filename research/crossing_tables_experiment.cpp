// The experiment `crossing-tables [pruned] [LIMIT]`: the search for crossing tables
// over five elements (research/crossing_tables.h), each solution written to
// "Solution5.txt" and, when a link diagram comes on standard input, used to
// count the diagram's colourings (research/link_colourings.h).
#include <charconv>
#include <optional>
#include <string>

#include "foundation/stop_poll.h"
#include "presentations/links/link.h"
#include "research/crossing_tables.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/link_colourings.h"

namespace {

constexpr const char* kUsage =
    "crossing-tables takes [pruned] [LIMIT]: LIMIT the number of tables to visit (default 1000000000), 'pruned' to "
    "take hints from every table; a link text may come on standard input";

// 120 x 20! tables is far beyond any run; the hints skip most, but what is
// left still takes hours, so a run ends after this many tables unless told.
constexpr std::uint64_t kDefaultTableLimit = 1000000000;

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The solution file and the closing count line are kept also when the run is
// stopped half-way (the stop unwinds through here).
class TSolutionFileKeeper {
 public:
  TSolutionFileKeeper(TExperimentRun& run, const TCrossingTableSearchCounts& counts)
      : run_(run), counts_(counts) {}
  ~TSolutionFileKeeper() {
    if (written_) return;
    try {
      Finish("Stopped!");
    } catch (...) {  // NOLINT(bugprone-empty-catch): already unwinding from the stop
    }
  }
  TSolutionFileKeeper(const TSolutionFileKeeper&) = delete;
  TSolutionFileKeeper& operator=(const TSolutionFileKeeper&) = delete;

  void Add(const std::string& text) { file_ += text; }
  void Finish(const std::string& word) {
    written_ = true;
    const std::string line = word + " Solutions " + std::to_string(counts_.solutions) + " Variants " +
                             std::to_string(counts_.variants);
    file_ += line + "\r\n";
    run_.Report(line + "\n");
    run_.WriteOutputFile("Solution5.txt", file_);
  }

 private:
  TExperimentRun& run_;
  const TCrossingTableSearchCounts& counts_;
  std::string file_;
  bool written_ = false;
};

TExperimentResult SearchLinkSolutions(TExperimentRun& run) {
  std::vector<std::string> arguments = run.Arguments();
  const bool hintsFirst = !arguments.empty() && arguments.front() == "pruned";
  if (hintsFirst) arguments.erase(arguments.begin());
  if (arguments.size() > 1) return ExperimentUsageError(kUsage);
  std::uint64_t limit = kDefaultTableLimit;
  if (arguments.size() == 1) {
    const std::optional<std::uint64_t> given = ParseExperimentLimit(arguments[0]);
    if (!given) return ExperimentUsageError("limit '" + arguments[0] + "' is not a positive whole number");
    limit = *given;
  }

  std::optional<TColouringDiagram> diagram;
  if (!IsBlank(run.Input())) {
    TLink link;
    {
      TStatusSuppressionScope quiet;
      if (link.Parse(run.Input().c_str(), kLinkParseOrdinary) != 1) {
        const std::string message = link.ErrorText().CStr() != nullptr ? link.ErrorText().CStr() : "";
        return ExperimentRefused("the input is no link text: " +
                                 (message.empty() ? std::string("it cannot be read") : message));
      }
    }
    if (link.IsClassical() == 0) {
      return ExperimentRefused("colourings are counted on a classical diagram, not on one drawn on a surface");
    }
    diagram = ColouringDiagramOf(link);
    run.Report("Link: " + std::to_string(link.CrossingCount()) + " crossings, " +
               std::to_string(link.ComponentCount()) + " components\n");
  }

  // The accepted tables belong to the run, so a second run starts afresh.
  TAcceptedCrossingTables& accepted = run.State<TAcceptedCrossingTables>();
  TCrossingTableSearchCounts counts;
  TSolutionFileKeeper file(run, counts);
  TCrossingTableSearchOptions options;
  options.n = 5;
  options.maxVariants = limit;
  options.hintsFirst = hintsFirst;
  options.onSolution = [&](const TCrossingTable& table, std::uint32_t number) {
    const std::string forward = CrossingTableText(table);
    const std::string backward = CrossingTableText(table.Inverse());
    file.Add("Solution " + std::to_string(number) + "\r\n" + forward + "\r\n" + backward + "\r\n\r\n");
    std::string line = "Solution " + std::to_string(number) + ": T = " + forward + " T^-1 = " + backward;
    if (diagram) {
      try {
        line += " colourings " + std::to_string(CountLinkColourings(*diagram, table));
      } catch (const TComputationStopped&) {
        run.Report(line + " colourings (stopped)\n");
        throw;
      }
    }
    run.Report(line + "\n");
  };
  options.onProgress = [&run](const TCrossingTableSearchCounts& c) {
    run.Progress("Solutions " + std::to_string(c.solutions) + " Variants " + std::to_string(c.variants));
  };
  SearchCrossingTables(options, accepted, counts);
  file.Finish(counts.finished ? "Finish!" : "Limit reached!");
  return ExperimentDone();
}

}  // namespace

TExperimentDriver CrossingTablesExperiment() {
  return {"crossing-tables", "[pruned] [LIMIT]",
          "searches the crossing tables over five elements (up to LIMIT tables, default 10^9) and counts the "
          "colourings of a link on standard input by each",
          true, SearchLinkSolutions};
}

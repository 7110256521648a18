// The experiment `table-maintenance recognize TABLE [SECONDS]`: the
// unrecognised entries of a saved table recognised again, the repaired table
// saved as TABLE's name with ".recognized.bin" in the output folder (after
// every entry replaced, so that a stopped run keeps what it did). The table
// read is never written.
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "recognition/result_table.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/table_maintenance.h"

namespace {

TExperimentResult RunTableMaintenance(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() < 2 || arguments.size() > 3 || arguments[0] != "recognize") {
    return ExperimentUsageError("table-maintenance takes: recognize TABLE [SECONDS]");
  }
  int seconds = 6;
  if (arguments.size() == 3) {
    std::optional<int> limit = ParseExperimentCount(arguments[2], 0, 86400);
    if (!limit) return ExperimentUsageError("'" + arguments[2] + "' is not a number of seconds from 0 to 86400");
    seconds = *limit;
  }
  // A name of its own in the output folder: an existing file is never replaced.
  const std::string stem = std::filesystem::path(arguments[1]).stem().string();
  std::filesystem::path target = run.OutputFolder() / (stem + ".recognized.bin");
  for (int n = 2; std::filesystem::exists(target); ++n) {
    target = run.OutputFolder() / (stem + ".recognized-" + std::to_string(n) + ".bin");
  }
  const std::string output = target.string();
  TManifoldTable table;
  if (!table.LoadBinary(arguments[1])) return ExperimentRefused(table.LoadError());
  auto save = [&table, &output] {
    if (table.SaveBinary(output) <= 0) throw std::runtime_error("cannot write '" + output + "'");
  };
  run.Progress("Recognising the unrecognised entries of " + arguments[1]);
  const TRecognitionRepair repair = RecognizeUnrecognizedInTable(table, kModeTillMain, seconds, save);
  save();
  run.Report(std::to_string(table.CountEntries()) + " entries, " + std::to_string(repair.unrecognised) +
             " unrecognised: " + std::to_string(repair.recognised) + " recognised now, " +
             std::to_string(repair.kept) + " kept as they were\nSaved to " + output + "\n");
  return ExperimentDone();
}

}  // namespace

TExperimentDriver TableMaintenanceExperiment() {
  return {"table-maintenance", "recognize TABLE [SECONDS]",
          "recognises the unrecognised entries of a saved table again (SECONDS each, default 6)",
          false, RunTableMaintenance};
}

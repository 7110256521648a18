// The experiment `table-maintenance`, over saved result tables:
//   recognize TABLE [SECONDS]  the unrecognised entries recognised again;
//   rebuild SOURCE [TARGET]    the Heegaard diagrams named by SOURCE
//                              recognised into TARGET (or a new table);
//                              with M entries in TARGET, the first M - 1
//                              source entries are taken as done, and the
//                              names TARGET holds are skipped;
//   renumber TABLE             the older type numbering brought to the
//                              current one, presentations and entries sorted.
// The result is saved under the table's name with ".recognized.bin",
// ".rebuilt.bin" or ".corrected.bin" in the output folder (the first two
// after every entry recognised, so that a stopped run keeps what it did).
// The tables read are never written.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "recognition/result_table.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/table_maintenance.h"

namespace {

// A name of its own in the output folder: an existing file is never replaced.
std::string OutputName(const TExperimentRun& run, const std::string& table, const std::string& suffix) {
  const std::string stem = std::filesystem::path(table).stem().string();
  std::filesystem::path target = run.OutputFolder() / (stem + "." + suffix + ".bin");
  // A name that cannot be looked at is left to the save, which names it and
  // why.
  std::error_code code;
  for (int n = 2; std::filesystem::exists(target, code); ++n) {
    target = run.OutputFolder() / (stem + "." + suffix + "-" + std::to_string(n) + ".bin");
  }
  return target.string();
}

std::function<void()> Saver(const TManifoldTable& table, const std::string& output) {
  return [&table, output] {
    if (table.SaveBinary(output) <= 0) throw std::runtime_error("cannot write '" + output + "'");
  };
}

constexpr const char* kTableMaintenanceUsage =
    "table-maintenance takes: recognize TABLE [SECONDS], rebuild SOURCE [TARGET] or renumber TABLE";

TExperimentResult RunRecognize(TExperimentRun& run, const std::vector<std::string>& arguments) {
  int seconds = 6;
  if (arguments.size() == 3) {
    std::optional<int> limit = ParseExperimentCount(arguments[2], 0, 86400);
    if (!limit) return ExperimentUsageError("'" + arguments[2] + "' is not a number of seconds from 0 to 86400");
    seconds = *limit;
  }
  const std::string output = OutputName(run, arguments[1], "recognized");
  TManifoldTable table;
  if (!table.LoadBinary(arguments[1])) return ExperimentRefused(table.LoadError());
  const std::function<void()> save = Saver(table, output);
  run.Progress("Recognising the unrecognised entries of " + arguments[1]);
  const TRecognitionRepair repair = RecognizeUnrecognizedInTable(table, kModeTillMain, seconds, save);
  save();
  run.Report(std::to_string(table.CountEntries()) + " entries, " + std::to_string(repair.unrecognised) +
             " unrecognised: " + std::to_string(repair.recognised) + " recognised now, " +
             std::to_string(repair.kept) + " kept as they were\nSaved to " + output + "\n");
  return ExperimentDone();
}

TExperimentResult RunRebuild(TExperimentRun& run, const std::vector<std::string>& arguments) {
  TManifoldTable source;
  if (!source.LoadBinary(arguments[1])) return ExperimentRefused(source.LoadError());
  TManifoldTable target;
  if (arguments.size() == 3 && !target.LoadBinary(arguments[2])) return ExperimentRefused(target.LoadError());
  const std::string output = OutputName(run, arguments.size() == 3 ? arguments[2] : arguments[1], "rebuilt");
  const std::function<void()> save = Saver(target, output);
  run.Progress("Rebuilding the table of " + arguments[1]);
  const TTableRebuild rebuild = RebuildHeegaardTable(target, source, 6, save);
  save();
  const std::string resumed =
      rebuild.skipped > 0 ? std::to_string(rebuild.skipped) + " source entries before the resume point left as done\n" : "";
  run.Report(resumed + std::to_string(rebuild.names) + " names: " + std::to_string(rebuild.present) + " held already, " +
             std::to_string(rebuild.recognised) + " recognised now, " + std::to_string(rebuild.failed) +
             " not recognised\n" + std::to_string(target.CountEntries()) + " entries\nSaved to " + output + "\n");
  return ExperimentDone();
}

TExperimentResult RunRenumber(TExperimentRun& run, const std::vector<std::string>& arguments) {
  TManifoldTable table;
  if (!table.LoadBinary(arguments[1])) return ExperimentRefused(table.LoadError());
  const std::string output = OutputName(run, arguments[1], "corrected");
  const TTableCorrection correction = CorrectTableFile(table);
  Saver(table, output)();
  run.Report(std::to_string(table.CountEntries()) + " entries, " + std::to_string(correction.presentations) +
             " type codes changed, " + std::to_string(correction.moved) + " exchanges\nSaved to " + output +
             "\n");
  return ExperimentDone();
}

TExperimentResult RunTableMaintenance(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() < 2 || arguments.size() > 3) return ExperimentUsageError(kTableMaintenanceUsage);
  if (arguments[0] == "recognize") return RunRecognize(run, arguments);
  if (arguments[0] == "rebuild") return RunRebuild(run, arguments);
  if (arguments[0] == "renumber" && arguments.size() == 2) return RunRenumber(run, arguments);
  return ExperimentUsageError(kTableMaintenanceUsage);
}

}  // namespace

TExperimentDriver TableMaintenanceExperiment() {
  return {"table-maintenance", "recognize TABLE [SECONDS] | rebuild SOURCE [TARGET] | renumber TABLE",
          "recognises a saved table's unrecognised entries again (SECONDS each, default 6), rebuilds a "
          "Heegaard table from its diagram names, or renumbers and sorts a table of the older type codes",
          false, RunTableMaintenance};
}

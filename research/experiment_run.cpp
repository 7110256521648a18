// The run of one experiment: its output folder, its files, its heap and the
// catch of a stop.
//
// Every run works in a heap context of its own, so that the objects a driver
// builds (details, spines, lists) go with the run whatever way it ends, and
// nothing of one run is seen by the next.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "foundation/checked_int64.h"
#include "foundation/private_heap.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "research/experiment.h"

namespace fs = std::filesystem;

TExperimentRun::TExperimentRun(fs::path outputFolder, std::vector<std::string> arguments,
                               std::string input)
    : outputFolder_(std::move(outputFolder)),
      arguments_(std::move(arguments)),
      input_(std::move(input)) {}

namespace {

// "name.txt", "name.2.txt", "name.3.txt", ... The repeat number follows a
// dot, not a dash: drivers put their own numbers after a dash
// ("detail-chain-2.txt" is the chain of 2 blocks), and a second report
// "detail-chain-2.txt" would pass for it.
fs::path NumberedName(std::string_view name, int number) {
  if (number <= 1) return fs::path(std::string(name));
  const fs::path plain{std::string(name)};
  return fs::path(plain.stem().string() + "." + std::to_string(number) + plain.extension().string());
}

// Opens a new file for writing; fails when the file exists (so no file of an
// earlier run is overwritten, not even by two runs at once).
std::FILE* CreateNewFile(const fs::path& path) { return std::fopen(path.c_str(), "wbx"); }

std::string Timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A plain file name: no folder part, not "." or "..".
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// The heap context of one run, popped and destroyed on every exit path.
class TRunHeapScope {
 public:
  TRunHeapScope() {
    PushHeapContext(context_);
    PrivateHeapCreate(1);
  }
  ~TRunHeapScope() { PopHeapContext(context_); }
  TRunHeapScope(const TRunHeapScope&) = delete;
  TRunHeapScope& operator=(const TRunHeapScope&) = delete;

 private:
  THeapContext context_;
};

}  // namespace

std::FILE* TExperimentRun::CreateNumberedFile(std::string_view name, fs::path& path) {
  if (!IsPlainFileName(name)) {
    throw std::runtime_error("'" + std::string(name) + "' is not a plain file name");
  }
  for (int number = 1;; ++number) {
    path = outputFolder_ / NumberedName(name, number);
    std::FILE* file = CreateNewFile(path);
    if (file == nullptr) {
      if (errno == EEXIST) continue;
      throw std::runtime_error("cannot create '" + path.string() + "': " + std::strerror(errno));
    }
    return file;
  }
}

fs::path TExperimentRun::WriteOutputFile(std::string_view name, std::string_view text) {
  fs::path path;
  std::FILE* file = CreateNumberedFile(name, path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    throw std::runtime_error("cannot write '" + path.string() + "'");
  }
  files_.push_back(path);
  return path;
}

TExperimentAppendFile TExperimentRun::CreateAppendFile(std::string_view name) {
  fs::path path;
  std::FILE* file = CreateNumberedFile(name, path);
  files_.push_back(path);
  return TExperimentAppendFile(file, std::move(path));
}

void TExperimentAppendFile::TCloser::operator()(std::FILE* file) const { std::fclose(file); }

void TExperimentAppendFile::Append(std::string_view text) {
  if (!file_) throw std::runtime_error("cannot write '" + path_.string() + "': the file is closed");
  const bool written = std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size();
  if (!written || std::fflush(file_.get()) != 0) {
    throw std::runtime_error("cannot write '" + path_.string() + "': " + std::strerror(errno));
  }
}

void TExperimentRun::Progress(const std::string& text) const { ShowStatusText(text.c_str()); }

std::optional<fs::path> PrepareExperimentFolder(const std::optional<fs::path>& given,
                                                std::string_view name, std::string* error) {
  std::error_code code;
  if (given) {
    if (given->empty()) {
      if (error) *error = "the output folder is an empty name";
      return std::nullopt;
    }
    if (fs::exists(*given, code) && !fs::is_directory(*given, code)) {
      if (error) *error = "'" + given->string() + "' exists and is not a folder";
      return std::nullopt;
    }
    fs::create_directories(*given, code);
    if (code || !fs::is_directory(*given, code)) {
      if (error) *error = "cannot create the folder '" + given->string() + "': " + code.message();
      return std::nullopt;
    }
    return *given;
  }
  const std::string base = std::string(name) + "-" + Timestamp();
  for (int number = 1; number < 10000; ++number) {
    const fs::path folder = fs::current_path(code) / NumberedName(base, number);
    if (code) break;
    // create_directory reports false for a folder that is already there: a
    // new run never shares a folder with an earlier one.
    if (fs::create_directory(folder, code)) return folder;
    if (code && code != std::errc::file_exists) break;
  }
  if (error) {
    *error = "cannot create an output folder under the current directory" +
             (code ? ": " + code.message() : std::string());
  }
  return std::nullopt;
}

TExperimentResult RunExperiment(const TExperimentDriver& driver, TExperimentRun& run,
                                const std::atomic<int>* stop) {
  TExperimentResult result;
  {
    TStopFlagScope stopScope(stop);
    TRunHeapScope heap;
    try {
      ThrowIfStopRequested();
      result = driver.run(run);
    } catch (const TComputationStopped&) {
      result = {TExperimentStatus::kStopped, "stopped"};
    } catch (const Out_of_Range&) {
      result = ExperimentRefused("an integer outgrew the exact arithmetic (overflow)");
    } catch (const std::runtime_error& failure) {
      result = ExperimentRefused(failure.what());
    } catch (const std::bad_alloc&) {
      result = ExperimentRefused("out of memory");
    } catch (const std::exception& failure) {
      result = ExperimentRefused(std::string("internal error: ") + failure.what());
    }
  }
  if (!run.ReportText().empty()) {
    try {
      run.WriteOutputFile(std::string(driver.name) + ".txt", run.ReportText());
    } catch (const std::runtime_error& failure) {
      if (result.status == TExperimentStatus::kDone) result = ExperimentRefused(failure.what());
    }
  }
  return result;
}

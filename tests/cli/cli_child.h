// A run of the built `sorvelin` program as a child process that a test can
// signal: its standard input from a file (or a pipe the test holds open),
// its standard output and error in files of the test's folder, its end and
// how long it took watched without blocking.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/file_contents.h"
#include "support/instrumented_slowdown.h"
#include "support/signal_catching.h"

extern char** environ;

namespace cli_child {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// How long a child that failed to stop is given before it is killed, so that
// a failure costs seconds, not minutes. The sanitizers' instrumented builds
// do the same work several times slower: there the child is given that much
// longer before it counts as not stopping.
constexpr auto kGiveUp = 5s * SORVELIN_INSTRUMENTED_SLOWDOWN;

// `sorvelin homology-group` as a child, with its streams in files (standard
// input from a file, or from a pipe the test holds open).
class TChild {
 public:
  // workingDirectory, when given, is the child's current folder (where a
  // series writes its work file).
  TChild(const fs::path& directory, const std::optional<std::string>& input, const char* command = "homology-group",
         std::vector<std::string> options = {}, const std::optional<fs::path>& workingDirectory = std::nullopt)
      : out_(directory / "stdout.txt"), err_(directory / "stderr.txt") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (workingDirectory) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory->c_str());
    fs::path in = directory / "stdin.txt";
    if (input) {
      std::ofstream(in, std::ios::binary) << *input;
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    } else {
      if (pipe(pipe_) != 0) ADD_FAILURE() << "no pipe";
      posix_spawn_file_actions_adddup2(&actions, pipe_[0], STDIN_FILENO);
      posix_spawn_file_actions_addclose(&actions, pipe_[1]);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = std::string(SORVELIN_BINARY_DIR) + "/sorvelin";
    std::vector<char*> argv{program.data()};
    for (std::string& option : options) argv.push_back(option.data());
    argv.push_back(const_cast<char*>(command));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipe_[0] >= 0) close(pipe_[0]);
    started_ = TClock::now();
  }
  ~TChild() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (pipe_[1] >= 0) close(pipe_[1]);
  }

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Whether the child catches SIGINT now (bit 2 of SigCgt in its status).
  bool CatchesInterrupt() const { return CatchesSignal(pid_, SIGINT); }
  // Waits until the program has installed its handler (a signal sent before
  // would end it by the default action); false when it never did.
  bool WaitForHandler() {
    const auto begin = TClock::now();
    while (TClock::now() - begin < kGiveUp) {
      if (CatchesInterrupt()) return true;
      if (Ended()) return false;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  void Interrupt() { kill(pid_, SIGINT); }
  void Signal(int signal) { kill(pid_, signal); }
  // Whether the child has ended by now (and then its status is known).
  bool Ended() {
    if (status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }
  // Waits for the end, at most kGiveUp or the time given (then kills it);
  // the time it took.
  TClock::duration WaitForEnd(TClock::duration giveUp = kGiveUp) {
    const auto begin = TClock::now();
    while (!Ended() && TClock::now() - begin < giveUp) std::this_thread::sleep_for(2ms);
    const auto took = TClock::now() - begin;
    if (!Ended()) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      status_ = status;
    }
    return took;
  }
  // Sleeps until the child has run for the time given; false if it has ended.
  bool RunFor(TClock::duration time) {
    while (TClock::now() - started_ < time) {
      if (Ended()) return false;
      std::this_thread::sleep_for(2ms);
    }
    return !Ended();
  }

  int Status() const { return *status_; }
  std::string Out() const { return ReadFile(out_); }
  // Whether the child has begun to write its standard output (the command
  // line writes a report only once its command is done).
  bool HasWrittenOutput() const {
    std::error_code error;
    const auto size = fs::file_size(out_, error);
    return !error && size > 0;
  }
  std::string Err() const { return ReadFile(err_); }

 private:
  fs::path out_, err_;
  int pipe_[2] = {-1, -1};
  pid_t pid_ = -1;
  TClock::time_point started_;
  std::optional<int> status_;
};

inline long long Milliseconds(TClock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

}  // namespace cli_child

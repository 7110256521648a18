// A task view that records what a worker's task shows in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/computation_task.h"
#include "shell/task_bodies.h"
#include "shell/task_view.h"

class TRecordingTaskView : public TTaskView {
 public:
  void BeginComputation(TTaskKind) override { ++begun; }
  void EndComputation(TTaskKind) override { ++ended; }
  void SetInformationMode(bool on, std::optional<std::string> report) override {
    if (report) reports.push_back(*report);
    informationMode = on;
  }
  void WriteText(std::string) override {}
  void SaveOriginalText() override {}
  void SetTransformedState(bool) override {}
  void Beep() override { ++beeps; }

  // Runs the built-in body of the task kind on the document text, with the
  // settings of a fresh profile, showing in this view.
  void Run(TTaskKind kind, const std::string& text) {
    TComputationTask task;
    task.SetKind(this, kind);
    task.SetDocumentText(text);
    const TTaskBodies bodies = BuiltInTaskBodies();
    if (const TTaskBody* body = bodies.Find(kind)) (*body)(task);
    optionsAfter = task.Options();
  }
  int begun = 0;
  int beeps = 0;
  int ended = 0;
  std::vector<std::string> reports;
  bool informationMode = false;  // as the last call left it
  TOptionValues optionsAfter;     // the task's settings when its body ended
};

// The worker protocol with fake engines: launch, stop, forced stop on close,
// the option snapshot, the view hooks and the heap context of a task.
#include <gtest/gtest.h>

#include <new>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/private_heap.h"
#include "shell/computation_task.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "shell/task_runner.h"
#include "shell/task_view.h"

namespace {

using namespace std::chrono_literals;

// Records what the worker asked of the view, in order.
class TRecordingView : public TTaskView {
 public:
  // The kind is recorded by its number, so RecognizeTillMain appears as 'begin 3', DefaultMoves as
  // 'begin 5' and SeriesRun as 'begin 1' in the expectations below.
  void BeginComputation(TTaskKind kind) override {
    Add("begin " + std::to_string(TaskKindNumber(kind)));
  }
  void EndComputation(TTaskKind kind) override {
    Add("end " + std::to_string(TaskKindNumber(kind)));
  }
  // A report, when one is given, follows a colon, as in 'info on: Cancelled by user'.
  void SetInformationMode(bool on, std::optional<std::string> report) override {
    Add(std::string(on ? "info on" : "info off") + (report ? ": " + *report : ""));
  }
  void WriteText(std::string text) override { Add("write: " + text); }
  void SaveOriginalText() override { Add("save original"); }
  void SetTransformedState(bool transformed) override {
    Add(transformed ? "transformed" : "not transformed");
  }

  // Returns a copy taken under the lock, because the worker thread may still be adding calls while
  // a test reads them.
  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  void Add(std::string call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
  }
  // Mutable so that the const Calls can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// Spins until the condition holds or two seconds pass.
template <typename Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(1ms);
  }
  // One more check after the deadline, so a condition that became true during the last sleep still
  // counts.
  return condition();
}

// A long engine: begins the computation, changes settings the way presets do,
// and polls the stop flag until it is set.
void LongRecognitionBody(TComputationTask& task, std::atomic<bool>& started) {
  task.BeginComputation();
  // These edits go to the task's working options; the tests expect the finished handler's snapshot
  // to show the values from before them.
  TOptionValues& options = task.Options();
  options.ReportType = 4;
  options.EnumerationOfManifoldsRecognitionMode = 3;
  options.AllVariantsStepToMakeAll = 5;
  options.AllVariantsMaximalMode = 1;
  // Set only after the edits, so a test that has seen started knows the settings were already
  // changed.
  started = true;
  while (!IsStopRequested()) std::this_thread::sleep_for(1ms);
  // The output text is shown through the view before the computation ends, which gives the call
  // order the first test expects.
  task.Output().AppendText("Cancelled by user");
  task.GetView()->SetInformationMode(true, std::string(task.Output().Text()));
  task.EndComputation();
}

class TaskRunnerTest : public ::testing::Test {
 protected:
  // Each test starts with an empty handler, and TearDown puts back the one that was in place,
  // since the close test installs its own.
  void SetUp() override { previousHandler_ = SetMessageBoxHandler({}); }
  void TearDown() override { SetMessageBoxHandler(previousHandler_); }

  std::unique_ptr<TComputationTask> MakeTask(TTaskKind kind, TTaskView* view,
                                             const TOptionValues& options = {}) {
    // The options passed here are what the task starts from: the defaults unless a test gives its
    // own.
    auto task = std::make_unique<TComputationTask>();
    task->SetKind(view, kind);
    task->SetOptions(options);
    return task;
  }

  TMessageBoxHandler previousHandler_;
};

TEST_F(TaskRunnerTest, StopEndsTheTaskAndTheSnapshotComesBack) {
  std::atomic<bool> started{false};
  TTaskBodies bodies;
  bodies.Set(TTaskKind::RecognizeTillMain,
             [&](TComputationTask& task) { LongRecognitionBody(task, started); });
  TTaskRunner runner(std::move(bodies));
  std::optional<TTaskEnd> end;
  bool busyInHandler = false;
  runner.SetFinishedHandler([&](TTaskEnd e) {
    // Reading IsBusy inside the handler shows whether the handler runs before or after the runner
    // clears its busy state.
    busyInHandler = runner.IsBusy();
    end = std::move(e);
  });

  TRecordingView view;
  TOptionValues options;
  options.OptionsOutputMoveList = 1;
  // OptionsOutputMoveList is set only at launch and never touched by the body, so it must come
  // back as 1 in the snapshot.
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::RecognizeTillMain, &view, options)));
  EXPECT_TRUE(runner.IsBusy());
  EXPECT_TRUE(runner.IsHeapHeld());
  EXPECT_EQ(runner.RunningKind(), TTaskKind::RecognizeTillMain);
  EXPECT_EQ(runner.RunningView(), &view);
  ASSERT_TRUE(Eventually([&] { return started.load(); }));
  // A false WaitFor after 20 ms shows that the body is still looping rather than having ended
  // early.
  EXPECT_FALSE(runner.WaitFor(20ms)) << "the engine runs until it is stopped";

  runner.Stop();
  // Stop only requests an end; Wait blocks until the worker has finished and the finished handler
  // has run.
  runner.Wait();
  EXPECT_FALSE(runner.IsBusy());
  EXPECT_FALSE(runner.IsHeapHeld());
  EXPECT_FALSE(runner.RunningKind().has_value());
  EXPECT_EQ(runner.RunningView(), nullptr);
  EXPECT_TRUE(busyInHandler) << "the handler runs before the busy flag clears";

  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->kind, TTaskKind::RecognizeTillMain);
  EXPECT_EQ(end->view, &view);
  EXPECT_TRUE(end->stopRequested);
  EXPECT_FALSE(end->aborted);
  EXPECT_TRUE(end->failure.empty());
  // The preset-steered settings are back; the maximal mode is not among the
  // settings a snapshot of computation type 1 writes back.
  EXPECT_EQ(end->options.ReportType, 2);
  EXPECT_EQ(end->options.EnumerationOfManifoldsRecognitionMode, 2);
  EXPECT_EQ(end->options.AllVariantsStepToMakeAll, 2);
  EXPECT_EQ(end->options.AllVariantsMaximalMode, 1);
  EXPECT_EQ(end->options.OptionsOutputMoveList, 1);

  EXPECT_EQ(view.Calls(), (std::vector<std::string>{"begin 3", "info on: Cancelled by user",
                                                     "end 3"}));
}

TEST_F(TaskRunnerTest, LaunchWhileBusyCreatesNothing) {
  std::atomic<bool> started{false};
  std::atomic<int> secondRuns{0};
  TTaskBodies bodies;
  bodies.Set(TTaskKind::RecognizeTillMain,
             [&](TComputationTask& task) { LongRecognitionBody(task, started); });
  bodies.Set(TTaskKind::DefaultMoves, [&](TComputationTask&) { ++secondRuns; });
  TTaskRunner runner(std::move(bodies));
  TRecordingView view;
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::RecognizeTillMain, &view)));
  ASSERT_TRUE(Eventually([&] { return started.load(); }));

  // A launch while busy returns false and its task is dropped, so its body never runs, as the
  // count of 0 below confirms.
  EXPECT_FALSE(runner.Launch(MakeTask(TTaskKind::DefaultMoves, &view)));
  EXPECT_FALSE(runner.Launch(nullptr));
  EXPECT_EQ(runner.RunningKind(), TTaskKind::RecognizeTillMain);
  EXPECT_FALSE(IsStopRequested()) << "a refused launch leaves the flags of the running task alone";

  runner.Stop();
  runner.Wait();
  EXPECT_EQ(secondRuns.load(), 0);

  // Once the worker has ended the next launch runs.
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::DefaultMoves, &view)));
  runner.Wait();
  EXPECT_EQ(secondRuns.load(), 1);
}

TEST_F(TaskRunnerTest, ACommandRunsOnTheWorkerUnderTheSameGuardAndStop) {
  TTaskRunner runner{TTaskBodies{}};
  std::vector<TTaskEnd> ends;
  std::mutex endsMutex;
  runner.SetFinishedHandler([&](TTaskEnd end) {
    std::lock_guard<std::mutex> lock(endsMutex);
    ends.push_back(std::move(end));
  });
  TRecordingView view;
  std::atomic<bool> started{false};
  std::thread::id workerThread;
  // If the launch kept this stale stop, the loop below would end at once and the busy checks that
  // follow could fail.
  RequestStop();  // a stop left over from before is cleared by the launch
  ASSERT_TRUE(runner.LaunchCommand(&view, [&] {
    workerThread = std::this_thread::get_id();
    started = true;
    while (!IsStopRequested()) std::this_thread::sleep_for(1ms);
  }));
  ASSERT_TRUE(Eventually([&] { return started.load(); }));
  EXPECT_TRUE(runner.IsBusy());
  EXPECT_EQ(runner.RunningView(), &view);
  // A command carries no task kind, so RunningKind stays empty while RunningView is set.
  EXPECT_FALSE(runner.RunningKind().has_value()) << "a command is no task kind";
  // Commands and tasks share one worker: neither may start while the command is still running.
  EXPECT_FALSE(runner.LaunchCommand(&view, [] {}));
  EXPECT_FALSE(runner.Launch(MakeTask(TTaskKind::DefaultMoves, &view)));

  runner.Stop();
  runner.Wait();
  EXPECT_NE(workerThread, std::this_thread::get_id());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].command);
  EXPECT_TRUE(ends[0].stopRequested);
  EXPECT_EQ(ends[0].view, &view);
  EXPECT_TRUE(view.Calls().empty()) << "a command calls no view hook";
  // An empty function is refused even when the worker is free.
  EXPECT_FALSE(runner.LaunchCommand(&view, {}));

  // A command that throws ends like any other, with its message.
  ASSERT_TRUE(runner.LaunchCommand(nullptr, [] { throw std::runtime_error("broken"); }));
  runner.Wait();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1].failure, "broken");
  EXPECT_FALSE(runner.IsBusy());
}

TEST_F(TaskRunnerTest, LaunchClearsTheStopFlags) {
  // Both start true, so a body that never ran leaves them true and fails the test rather than
  // passing by default.
  std::atomic<bool> stopSeen{true};
  std::atomic<bool> seriesStopSeen{true};
  TTaskBodies bodies;
  bodies.Set(TTaskKind::SurfaceSearch, [&](TComputationTask&) {
    stopSeen = IsStopRequested();
    seriesStopSeen = SeriesStopFlag().load() != 0;
  });
  TTaskRunner runner(std::move(bodies));
  // Both flags are set before the launch; the body must see both of them cleared.
  RequestStop();
  SeriesStopFlag().store(1);
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::SurfaceSearch, nullptr)));
  runner.Wait();
  EXPECT_FALSE(stopSeen.load());
  EXPECT_FALSE(seriesStopSeen.load());
}

TEST_F(TaskRunnerTest, KindsWithoutABodyRunNothingAndStillRestore) {
  TTaskBodies bodies;
  // Having a body is not enough: the runner does not offer this kind, so this body must never be
  // called.
  bodies.Set(TTaskKind::InternalTableLoad, [](TComputationTask&) { FAIL() << "never on the worker"; });
  TTaskRunner runner(std::move(bodies));
  EXPECT_FALSE(runner.Offers(TTaskKind::InternalTableLoad));
  EXPECT_FALSE(runner.Offers(TTaskKind::TuraevViro));

  for (TTaskKind kind : {TTaskKind::InternalTableLoad, TTaskKind::TuraevViro}) {
    std::optional<TTaskEnd> end;
    runner.SetFinishedHandler([&](TTaskEnd e) { end = std::move(e); });
    TRecordingView view;
    // Launching a kind that is not offered still succeeds and still reports an end, with the
    // default options and no view hook called.
    ASSERT_TRUE(runner.Launch(MakeTask(kind, &view)));
    runner.Wait();
    EXPECT_FALSE(runner.IsBusy());
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->options, TOptionValues{});
    EXPECT_TRUE(view.Calls().empty());
  }
}

TEST_F(TaskRunnerTest, AnExceptionEndsTheComputationAndRestoresTheSettings) {
  TTaskBodies bodies;
  bodies.Set(TTaskKind::DefaultMoves, [](TComputationTask& task) {
    task.BeginComputation();
    task.Options().ReportType = 1;
    THeapContext own;
    // The context is pushed on the worker and never popped; the runner must still end the task and
    // report it.
    PushHeapContext(own);  // left installed by the throw below
    throw std::runtime_error("out of range");
  });
  TTaskRunner runner(std::move(bodies));
  std::optional<TTaskEnd> end;
  runner.SetFinishedHandler([&](TTaskEnd e) { end = std::move(e); });
  TRecordingView view;
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::DefaultMoves, &view)));
  runner.Wait();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->failure, "out of range");
  // The body set ReportType to 1, and the snapshot shows 2, so settings are restored even after a
  // throw.
  EXPECT_EQ(end->options.ReportType, 2);
  // Both begin and end are recorded although the body threw after BeginComputation: the runner
  // ends the computation the body left open.
  EXPECT_EQ(view.Calls(), (std::vector<std::string>{"begin 5", "end 5"}));
}

// A task or a command that runs out of memory ends with that reason, and the
// worker is ready for the next.
TEST_F(TaskRunnerTest, ExhaustedMemoryEndsTheTaskWithItsReason) {
  TTaskBodies bodies;
  bodies.Set(TTaskKind::DefaultMoves, [](TComputationTask& task) {
    task.BeginComputation();
    // The runner turns std::bad_alloc into the fixed failure text 'not enough memory', for tasks
    // and commands alike.
    throw std::bad_alloc();
  });
  TTaskRunner runner(std::move(bodies));
  std::vector<TTaskEnd> ends;
  runner.SetFinishedHandler([&](TTaskEnd e) { ends.push_back(std::move(e)); });
  TRecordingView view;
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::DefaultMoves, &view)));
  runner.Wait();
  ASSERT_TRUE(runner.LaunchCommand(&view, [] { throw std::bad_alloc(); }));
  runner.Wait();
  EXPECT_FALSE(runner.IsBusy());
  ASSERT_EQ(ends.size(), 2u);
  for (const TTaskEnd& end : ends) EXPECT_EQ(end.failure, "not enough memory");
  // Only the task called view hooks; the command, run with the same view, added none.
  EXPECT_EQ(view.Calls(), (std::vector<std::string>{"begin 5", "end 5"}));
}

// An engine that polls with TStopPoll leaves by TComputationStopped: that is a
// stop, not a failure, and the computation is still ended for the view.
TEST_F(TaskRunnerTest, AStoppedEngineEndsCleanlyWithoutAFailure) {
  std::atomic<bool> started{false};
  TTaskBodies bodies;
  bodies.Set(TTaskKind::DefaultMoves, [&](TComputationTask& task) {
    task.BeginComputation();
    started = true;
    TStopPoll poll(16);
    // The loop has no exit of its own: only Step leaving once Stop is called can end it.
    for (;;) poll.Step();
  });
  TTaskRunner runner(std::move(bodies));
  std::optional<TTaskEnd> end;
  runner.SetFinishedHandler([&](TTaskEnd e) { end = std::move(e); });
  TRecordingView view;
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::DefaultMoves, &view)));
  ASSERT_TRUE(Eventually([&] { return started.load(); }));
  runner.Stop();
  EXPECT_TRUE(runner.WaitFor(2000ms)) << "a polled engine ends promptly (generous bound for loaded machines)";
  runner.Wait();
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->stopRequested);
  // stopped marks the exit by TComputationStopped; stopRequested alone is also set when a body
  // returns normally after Stop, as in the first test.
  EXPECT_TRUE(end->stopped);
  EXPECT_FALSE(end->aborted);
  EXPECT_EQ(end->failure, "");
  EXPECT_EQ(view.Calls(), (std::vector<std::string>{"begin 5", "end 5"}));
}

TEST_F(TaskRunnerTest, EveryTaskGetsAFreshHeapContextOnItsOwnThread) {
  std::atomic<int> depth{-1};
  std::atomic<bool> noCurrentHeap{false};
  std::atomic<bool> outputHeapIsTheTasks{false};
  TTaskBodies bodies;
  bodies.Set(TTaskKind::TMoveSimplification, [&](TComputationTask& task) {
    // Depth 1 on the worker: one fresh context is pushed on a thread that had none, whatever the
    // caller's depth.
    depth = HeapContextDepth();
    // The fresh context starts with no current heap.
    noCurrentHeap = CurrentHeap() == nullptr;
    task.Output().AppendText("report");
    // After text is appended, the output allocates from the task's own heap.
    outputHeapIsTheTasks = task.Output().CurrentHeap() == task.Heap();
    // Allocations from the task's context need no freeing: the context goes.
    PrivateHeapAlloc(1000, 0);
  });
  TTaskRunner runner(std::move(bodies));
  const int callerDepth = HeapContextDepth();
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::TMoveSimplification, nullptr)));
  runner.Wait();
  EXPECT_EQ(depth.load(), 1);
  EXPECT_TRUE(noCurrentHeap.load());
  EXPECT_TRUE(outputHeapIsTheTasks.load());
  EXPECT_EQ(HeapContextDepth(), callerDepth) << "the caller's context is not touched";
}

TEST_F(TaskRunnerTest, TheSimplifyDialogSearchKeepsTheHeapHeld) {
  TTaskBodies bodies;
  bodies.Set(TTaskKind::SimplifyDialogSearch, [](TComputationTask&) {});
  TTaskRunner runner(std::move(bodies));
  auto task = std::make_unique<TComputationTask>();
  int dialog = 0;
  // SetDialogKind makes the task a SimplifyDialogSearch and keeps the dialog pointer.
  task->SetDialogKind(&dialog);
  EXPECT_EQ(task->GetKind(), TTaskKind::SimplifyDialogSearch);
  EXPECT_EQ(task->Dialog(), &dialog);
  ASSERT_TRUE(runner.Launch(std::move(task)));
  runner.Wait();
  // This kind leaves the heap held after the worker ends, whereas the first test saw it released
  // after a RecognizeTillMain task.
  EXPECT_TRUE(runner.IsHeapHeld());
}

// The engine of a document that is being closed: it ignores the stop flag
// (as a series engine does between items) and polls only the abort flag.
void AbortPollingBody(TComputationTask& task, std::atomic<bool>& started) {
  task.BeginComputation();
  // Changed only so that the close test can see the snapshot bring back 2.
  task.Options().AllVariantsStepToMakeAll = 9;
  started = true;
  while (!TComputationTask::Aborted()) std::this_thread::sleep_for(1ms);
  // An aborted body shows nothing and returns at once.
}

TEST_F(TaskRunnerTest, ClosingTheViewOfTheRunningTaskAsksAndStopsOnOk) {
  std::atomic<bool> started{false};
  TTaskBodies bodies;
  bodies.Set(TTaskKind::SeriesRun,
             [&](TComputationTask& task) { AbortPollingBody(task, started); });
  TTaskRunner runner(std::move(bodies));
  std::optional<TTaskEnd> end;
  runner.SetFinishedHandler([&](TTaskEnd e) { end = std::move(e); });
  TRecordingView view;
  TRecordingView otherView;

  std::vector<std::string> questions;
  TMessageResult answer = TMessageResult::Cancel;
  // Every question must offer OK and Cancel; the answer is whatever the test set last.
  SetMessageBoxHandler([&](std::string_view text, TMessageButtons buttons, TMessageIcon) {
    questions.emplace_back(text);
    EXPECT_EQ(buttons, TMessageButtons::OkCancel);
    return answer;
  });

  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::SeriesRun, &view)));
  ASSERT_TRUE(Eventually([&] { return started.load(); }));

  // Another document closes without a question.
  EXPECT_TRUE(runner.ConfirmClose(&otherView, {}));
  EXPECT_TRUE(questions.empty());

  // Cancel keeps the document open and the task running.
  EXPECT_FALSE(runner.ConfirmClose(&view, {}));
  EXPECT_EQ(questions, std::vector<std::string>{"Terminate series exicution?"});
  EXPECT_TRUE(runner.IsBusy());
  EXPECT_FALSE(runner.WaitFor(20ms));

  // OK stops it cooperatively; the pump keeps the caller's loop alive meanwhile.
  answer = TMessageResult::Ok;
  int pumps = 0;
  // With OK, ConfirmClose returns only after the worker has ended and calls the pump while
  // waiting; the body polls only Aborted, so OK has to set the abort flag.
  EXPECT_TRUE(runner.ConfirmClose(&view, [&] { ++pumps; }));
  EXPECT_FALSE(runner.IsBusy());
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->aborted);
  EXPECT_TRUE(end->stopRequested);
  EXPECT_EQ(end->options.AllVariantsStepToMakeAll, 2);
  EXPECT_EQ(view.Calls(), (std::vector<std::string>{"begin 1", "end 1"}))
      << "the runner ends the computation the aborted body left open";
  // The series stop flag is left set to 1 after the abort.
  EXPECT_EQ(SeriesStopFlag().load(), 1);

  // Without a running task nothing is asked.
  EXPECT_TRUE(runner.ConfirmClose(&view, {}));
  // Still two questions: the close without a running task asked nothing.
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(TaskRunnerTest, ForceStopWaitsForAnEngineThatPollsLate) {
  // An engine that looks at its flags only every 250 ms: the forced stop
  // takes several rounds, pumps in between, and never kills the thread.
  std::atomic<bool> started{false};
  std::atomic<bool> finishedNormally{false};
  TTaskBodies bodies;
  bodies.Set(TTaskKind::DWInvariants, [&](TComputationTask&) {
    started = true;
    while (SeriesStopFlag().load() == 0) std::this_thread::sleep_for(250ms);
    finishedNormally = true;
  });
  TTaskRunner runner(std::move(bodies));
  ASSERT_TRUE(runner.Launch(MakeTask(TTaskKind::DWInvariants, nullptr)));
  ASSERT_TRUE(Eventually([&] { return started.load(); }));
  int pumps = 0;
  runner.ForceStop([&] { ++pumps; });
  // The body ran to its end, so the thread stopped by returning.
  EXPECT_TRUE(finishedNormally.load());
  EXPECT_GE(pumps, 1);
  EXPECT_FALSE(runner.IsBusy());
}

TEST_F(TaskRunnerTest, DestroyingTheRunnerStopsItsWorker) {
  std::atomic<bool> started{false};
  std::atomic<bool> ended{false};
  {
    TTaskBodies bodies;
    bodies.Set(TTaskKind::TuraevViro, [&](TComputationTask& task) {
      started = true;
      while (!TComputationTask::Aborted()) std::this_thread::sleep_for(1ms);
      ended = task.GetKind() == TTaskKind::TuraevViro;
    });
    TTaskRunner runner(std::move(bodies));
    auto task = std::make_unique<TComputationTask>();
    // SetKindOrders takes the view, the first and last orders and a variant; the body's kind check
    // needs the kind it sets to be TuraevViro.
    task->SetKindOrders(nullptr, 3, 16, 3);
    EXPECT_EQ(task->FirstOrder(), 3);
    EXPECT_EQ(task->LastOrder(), 16);
    EXPECT_EQ(task->Variant(), 3);
    ASSERT_TRUE(runner.Launch(std::move(task)));
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
  }
  EXPECT_TRUE(ended.load());
}

TEST(TaskKindTest, NumbersAndPriorities) {
  // Numbers 0 and 19 map to no kind.
  EXPECT_FALSE(TaskKindOfNumber(0).has_value());
  EXPECT_FALSE(TaskKindOfNumber(19).has_value());
  // Each number from kFirstTaskKind to kLastTaskKind maps to a kind and back to the same number.
  for (std::uint32_t n = kFirstTaskKind; n <= kLastTaskKind; ++n) {
    ASSERT_TRUE(TaskKindOfNumber(n).has_value());
    EXPECT_EQ(TaskKindNumber(*TaskKindOfNumber(n)), n);
    // In that range only number 14 is not run on the worker.
    EXPECT_EQ(RunsOnWorker(*TaskKindOfNumber(n)), n != 14);
  }
  // The three recognize kinds map to modes 1, 2 and 3, and SeriesRun maps to 0.
  EXPECT_EQ(RecognitionModeOfTask(TTaskKind::RecognizeTillFirst), 1);
  EXPECT_EQ(RecognitionModeOfTask(TTaskKind::RecognizeTillMain), 2);
  EXPECT_EQ(RecognitionModeOfTask(TTaskKind::RecognizeAll), 3);
  EXPECT_EQ(RecognitionModeOfTask(TTaskKind::SeriesRun), 0);
  // Surface searches run at normal priority, the dialog search below normal and recognition at the
  // lowest.
  EXPECT_EQ(WorkerPriorityOf(TTaskKind::SurfaceSearch), TWorkerPriority::Normal);
  EXPECT_EQ(WorkerPriorityOf(TTaskKind::NormalSurfaceSearch), TWorkerPriority::Normal);
  EXPECT_EQ(WorkerPriorityOf(TTaskKind::SimplifyDialogSearch), TWorkerPriority::BelowNormal);
  EXPECT_EQ(WorkerPriorityOf(TTaskKind::RecognizeTillMain), TWorkerPriority::Lowest);
}

}  // namespace

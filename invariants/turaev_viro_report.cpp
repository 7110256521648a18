// The report of the Turaev-Viro commands: the header, then one line per
// order 3..16, " T_r" (or " E_r" for the
// homologically trivial part), a tab and the exact value; an order that could
// not finish prints " r", a tab and "OVERFLOW" (memory ran out) or "Cancelled
// by user", and a stop ends the list there. The command and the desktop
// program's task (on the worker thread, showing the list as it grows) both
// run the orders 3 to 16; the maximal order of the options belongs to the
// duplicate control of the series. While an order is summed the status line
// says which: "Calculation of Invariant order r\tTo stop press Ctrl+Break".
//
// The sums run on the spine reduced by T-moves and their inverses
// (state_sum_spine.h), which has the same invariants as the given one; when
// that is another spine than the given one, a note says so beside the report
// (standard error on the command line, the status bar in the desktop
// program): the report itself is the header, the orders and the help line.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/message_box.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "invariants/state_sum_spine.h"
#include "invariants/turaev_viro_calculator.h"
#include "model/spine.h"
#include "model/object_kinds.h"
#include "shell/ask_many_components.h"
#include "shell/command_table.h"
#include "shell/computation_task.h"
#include "shell/document_spine.h"
#include "shell/spine_reports.h"
#include "shell/task_view.h"
#include "shell/turaev_viro_commands.h"

namespace {

constexpr char kHelpLine[] =
    "About using notation see topic 'Turaev-Viro Invariants' in Sorvelin help";

// The spine the sums run on, and the note that says so.
struct TSummedSpine {
  TStateSumSpine reduction;
  std::string note;
  bool stopped = false;  // the stop came during the reduction
};

// Reduces the spine and sets the calculator up on the result. The spine was
// accepted by SetUpOrRefuse, so the reduced one (special by construction) is
// accepted too; should it not be, the given spine is summed.
TSummedSpine SetUpOnReducedSpine(TSpine& spine, TTuraevViroCalculator& calculator) {
  TSummedSpine summed;
  try {
    summed.reduction = ReduceSpineForStateSum(spine);
  } catch (const TComputationStopped&) {
    summed.stopped = true;
  }
  if (summed.reduction.reduced) {
    try {
      calculator.Setup(*summed.reduction.reduced);
    } catch (const std::invalid_argument&) {
      summed.reduction.reduced.reset();
      calculator.Setup(spine);
    }
  }
  summed.note = SummedSpineNote(summed.reduction);
  return summed;
}

// The status text while order r is summed.
std::string OrderStatusText(int r) {
  char text[96];
  std::snprintf(text, sizeof text, "Calculation of Invariant order %d\tTo stop press Ctrl+Break", r);
  return text;
}

// Orders summed at once: one per core, at most four (the highest orders
// take the most memory, and four of them stay well within bounds).
unsigned OrderThreads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Why the spine has no Turaev-Viro invariants; empty when it has.
std::string SetUpOrRefuse(TSpine& spine, TTuraevViroCalculator& calculator) {
  if (spine.Next() != nullptr) {
    return "Given polyhedron is not connected\n(the program computes TV-Invariants for connected "
           "polyhedra only)";
  }
  bool special = spine.IsSpecial(1) != 0;
  if (special) {
    try {
      calculator.Setup(spine);
    } catch (const std::invalid_argument&) {
      special = false;
    }
  }
  if (!special) {
    return "Given polyhedron is not special\n(the program computes TV-Invariants for special "
           "polyhedra only)";
  }
  return {};
}

// Writes the header and one line per order into the output; after each order
// r but the last, `progress` (when given) is called with r while the output
// holds the report so far. Returns false when stopped.
bool WriteOrders(TTuraevViroCalculator& calculator, const TSummedSpine& summed, int first,
                 int last, int variant, TOutput& output, const std::atomic<int>* stopFlag,
                 std::atomic<int>& cancelled, const std::function<void(int)>& progress) {
  const bool trivialPart = variant == kTuraevViroTrivialPart;
  output.AppendText(trivialPart ? "Homologically trivial part of Turaev-Viro Invariants :"
                                : "Turaev-Viro Invariants :");
  output.NewLines(2);
  output.AppendText("order\tvalue");
  output.NewLines(1);
  cancelled.store(0);
  if (summed.stopped) {
    cancelled.store(1);
    output.AppendText((" " + std::to_string(first) + "\tCancelled by user").c_str());
    output.NewLines(1);
    return false;
  }
  ShowStatusText(OrderStatusText(first).c_str());
  bool stopped = false;
  // One line per order, in order, as the orders are done.
  auto writeLine = [&](int r, int outcome) {
    std::string line;
    if (outcome == kTuraevViroDone) {
      const TCyclotomicNumber* value =
          trivialPart ? calculator.TrivialPartResult(r) : calculator.FullResult(r);
      line = (trivialPart ? " E_" : " T_") + std::to_string(r) + "\t" + value->ToText();
    } else {
      line = " " + std::to_string(r) + "\t" +
             (cancelled.load() != 0 ? "Cancelled by user" : "OVERFLOW");
    }
    output.AppendText(line.c_str());
    output.NewLines(1);
    if (outcome == kTuraevViroBreak) {
      stopped = true;
      return false;
    }
    // The orders come out in order: the next one to finish is r + 1.
    if (r < last) {
      ShowStatusText(OrderStatusText(r + 1).c_str());
      if (progress) progress(r);
    }
    return true;
  };
  calculator.ComputeOrders(first, last, variant, -1, &cancelled, stopFlag, OrderThreads(), writeLine);
  return !stopped;
}

void WriteHelpLine(TOutput& output) {
  output.NewLines(2);
  output.AppendText(kHelpLine);
  output.NewLines(1);
}

TCommandOutcome RunTuraevViroReport(TCommandRun& run, int variant) {
  run.Parse();
  if (!run.HasSpine()) {
    // Why the document gives no spine: the reader's reason.
    ShowEmptySpineReport(run.output);
    return TCommandOutcome::kRefused;
  }
  TTuraevViroCalculator calculator;
  if (const std::string refusal = SetUpOrRefuse(run.Spine(), calculator); !refusal.empty()) {
    std::string text = refusal;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
      text.replace(at, 1, "\r\n");
    }
    run.output.AppendText(text.c_str());
    run.output.NewLines(1);
    run.messageOnly = true;
    return TCommandOutcome::kRefused;
  }
  const TSummedSpine summed = SetUpOnReducedSpine(run.Spine(), calculator);
  if (!summed.note.empty()) run.note += summed.note + "\r\n";
  std::atomic<int> cancelled{0};
  const bool finished = WriteOrders(calculator, summed, kTuraevViroFirstOrder, kTuraevViroLastOrder,
                                    variant, run.output, run.StopFlag(), cancelled, {});
  WriteHelpLine(run.output);
  return finished ? TCommandOutcome::kDone : TCommandOutcome::kStopped;
}

}  // namespace

TCommandOutcome RunTuraevViroInvariants(TCommandRun& run) {
  return RunTuraevViroReport(run, kTuraevViroFull);
}

TCommandOutcome RunHomologicallyTrivialTuraevViro(TCommandRun& run) {
  return RunTuraevViroReport(run, kTuraevViroTrivialPart);
}

void RunTuraevViroTask(TComputationTask& task) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (document.ParseDocumentText(task.DocumentText().c_str(), task.Options()) == 0) return;
  TTuraevViroCalculator calculator;
  if (const std::string refusal = SetUpOrRefuse(document.Spine(), calculator); !refusal.empty()) {
    ShowMessageBox(refusal, TMessageButtons::Ok, TMessageIcon::Warning);
    return;
  }
  // The sum may grow like a power of the number of cells: before a long one
  // the user is asked, with the cells of the spine the document gives.
  constexpr int kManyCells = 20;
  const int cells = document.Spine().Objects().CountOfKind(kCellKind);
  if (cells >= kManyCells && AskManyComponents(static_cast<unsigned>(cells)) != TMessageResult::Ok) return;
  const TSummedSpine summed = SetUpOnReducedSpine(document.Spine(), calculator);
  task.BeginComputation();
  if (TComputationTask::Aborted()) return;
  TTaskView* view = task.GetView();
  if (view != nullptr) {
    view->SetInformationMode(true, std::nullopt);
    view->SetTransformedState(true);
  }
  TOutput& output = task.Output();
  auto show = [&](std::optional<int> next) {
    if (view == nullptr) return;
    std::string text(output.Text(), output.TextLength());
    // While the list grows: the help line, then what is summed now.
    if (next) text += std::string("\r\n\r\n") + kHelpLine + "\r\n" + OrderStatusText(*next) + "\r\n";
    view->SetInformationMode(true, std::move(text));
  };
  WriteOrders(calculator, summed, task.FirstOrder(), task.LastOrder(), task.Variant(), output,
              nullptr, SeriesStopFlag(), [&](int r) { show(r + 1); });
  if (TComputationTask::Aborted()) return;
  WriteHelpLine(output);
  show(std::nullopt);
  if (!summed.note.empty()) ShowStatusText(summed.note.c_str());
  task.EndComputation();
}

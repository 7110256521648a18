// Why a complex does not thicken. See thickening_failure.h.
#include "shell/thickening_failure.h"

#include "foundation/heap_string.h"
#include "model/spine.h"
#include "model/thickening_report.h"

namespace {

constexpr int kMessageNotThickenable = 447;

}  // namespace

bool ThickenRecordingCells(TSpine& head, int mode, int* failed, std::vector<std::string>* names) {
  if (head.IsThickened()) return true;
  TThickeningReport report;
  const bool thickened = head.Thicken(mode, &report) == 1;
  *failed = report.failedCount;
  if (names != nullptr) {
    for (const TThickeningCellEntry& entry : report.cells) {
      if (entry.failed == 0) continue;
      TSpine* component = &head;
      for (int k = 0; k < entry.component && component->Next() != nullptr; ++k) component = component->Next();
      THandle cell(component->Objects().FindByNumber(kCellKind, entry.cellNumber));
      names->push_back(cell.IsValid() ? cell.DisplayName() : std::to_string(entry.cellNumber));
    }
  }
  return thickened;
}

std::string NotThickenableText(int failed) {
  TString line;
  line.FormatResource(kMessageNotThickenable, static_cast<unsigned>(failed));
  return line.CStr();
}

std::string ThickeningFailureLine(int failed, const std::vector<std::string>& names, const std::string& status) {
  if (failed > 0) {
    std::string line = NotThickenableText(failed) + ":";
    for (const std::string& name : names) line += " " + name;
    return line;
  }
  return status.empty() ? "Thicking error" : status;
}

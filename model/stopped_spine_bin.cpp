#include "model/stopped_spine_bin.h"

#include "foundation/stop_flags.h"
#include "model/spine.h"

namespace {

// Per thread: a worker's stopped computation hands its spines to the bin of
// the document it works on, never to another thread's.
thread_local TStoppedSpineBin* installedBin = nullptr;

}  // namespace

TStoppedSpineBin::~TStoppedSpineBin() { Free(); }

void TStoppedSpineBin::Add(TSpine* spine) {
  if (spine == nullptr) return;
  try {
    spines_.push_back(spine);
  } catch (...) {
    delete spine;
  }
}

void TStoppedSpineBin::Free() {
  while (!spines_.empty()) {
    TSpine* spine = spines_.back();
    spines_.pop_back();
    delete spine;
  }
}

void TStoppedSpineBin::MoveTo(TStoppedSpineBin& other) {
  if (&other == this) return;
  other.spines_.insert(other.spines_.end(), spines_.begin(), spines_.end());
  spines_.clear();
}

TStoppedSpineBinScope::TStoppedSpineBinScope(TStoppedSpineBin* bin) : previous_(installedBin) {
  installedBin = bin;
}

TStoppedSpineBinScope::~TStoppedSpineBinScope() { installedBin = previous_; }

TStoppedSpineBin* InstalledStoppedSpineBin() { return installedBin; }

TWorkSpine::TWorkSpine()
    : spine_(new TSpine), heap_(CurrentHeap()), exceptionsAtStart_(std::uncaught_exceptions()) {}

TWorkSpine::~TWorkSpine() {
  TStoppedSpineBin* bin = installedBin;
  if (bin != nullptr && heap_ != nullptr && bin->Heap() == heap_ &&
      std::uncaught_exceptions() > exceptionsAtStart_ && IsStopRequested()) {
    bin->Add(spine_);
    return;
  }
  delete spine_;
}

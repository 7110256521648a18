/*
 * Keeps the spines, bare complexes and other leftovers that a stopped computation hands over, and
 * deletes them only when Free runs or the bin is destroyed. A thread-local pointer names the bin
 * installed by the innermost scope. BinForStoppedWork returns that bin only when the heap matches,
 * a stop is requested and more exceptions are in flight than at the work object's start.
 */
#include "model/stopped_spine_bin.h"

#include "foundation/stop_flags.h"
#include "model/spine.h"

namespace {

// Per thread: a worker's stopped computation hands its spines to the bin of
// the document it works on, never to another thread's.
thread_local TStoppedSpineBin* installedBin = nullptr;

}  // namespace

TStoppedSpineBin::~TStoppedSpineBin() { Free(); }

// If the vector cannot grow, the object is deleted here, so the caller's ownership passes either
// way.
void TStoppedSpineBin::Hold(THeld held) {
  try {
    held_.push_back(held);
  } catch (...) {
    if (held.spine != nullptr)
      delete held.spine;
    else
      delete held.complex;
  }
}

void TStoppedSpineBin::Add(TSpine* spine) {
  if (spine != nullptr) Hold({nullptr, spine});
}

void TStoppedSpineBin::Add(TComplex* complex) {
  if (complex != nullptr) Hold({complex, nullptr});
}

void TStoppedSpineBin::Add(std::shared_ptr<void> leftover) {
  if (!leftover) return;
  try {
    leftovers_.push_back(std::move(leftover));
  } catch (...) {
    // Without room to keep it, it is freed now, as without a bin.
  }
}

void TStoppedSpineBin::Free() {
  while (!leftovers_.empty()) leftovers_.pop_back();
  // Copied out before pop_back, since deleting after removal keeps the vector consistent if a
  // destructor re-enters.
  while (!held_.empty()) {
    const THeld held = held_.back();
    held_.pop_back();
    if (held.spine != nullptr)
      delete held.spine;
    else
      delete held.complex;
  }
}

void TStoppedSpineBin::MoveTo(TStoppedSpineBin& other) {
  // Without this, the clear that follows would drop everything the bin holds.
  if (&other == this) return;
  other.held_.insert(other.held_.end(), held_.begin(), held_.end());
  held_.clear();
  other.leftovers_.insert(other.leftovers_.end(), std::make_move_iterator(leftovers_.begin()),
                          std::make_move_iterator(leftovers_.end()));
  leftovers_.clear();
}

TStoppedSpineBinScope::TStoppedSpineBinScope(TStoppedSpineBin* bin) : previous_(installedBin) {
  installedBin = bin;
}

TStoppedSpineBinScope::~TStoppedSpineBinScope() { installedBin = previous_; }

TStoppedSpineBin* InstalledStoppedSpineBin() { return installedBin; }

TStoppedSpineBin* BinForStoppedWork(THeapHandle heap, int exceptionsAtStart) {
  TStoppedSpineBin* bin = installedBin;
  // With EndedByStop's -1, even zero exceptions in flight passes: 0 > -1.
  if (bin != nullptr && heap != nullptr && bin->Heap() == heap &&
      std::uncaught_exceptions() > exceptionsAtStart && IsStopRequested())
    return bin;
  return nullptr;
}

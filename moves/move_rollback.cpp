// Rolling a spine back when a move fails half-way. See move_rollback.h.
#include "moves/move_rollback.h"

#include "foundation/stop_poll.h"
#include "model/spine.h"

namespace {

// The innermost rollback of this thread; moves run on one thread at a time.
thread_local TMoveRollback* tInnermost = nullptr;
thread_local bool tOptimistic = false;

}  // namespace

TOptimisticMoves::TOptimisticMoves() : saved_(tOptimistic) { tOptimistic = true; }

TOptimisticMoves::~TOptimisticMoves() { tOptimistic = saved_; }

bool TOptimisticMoves::Active() { return tOptimistic; }

TMoveRollback::TMoveRollback(TSpine& spine) : spine_(spine), outer_(tInnermost), optimistic_(tOptimistic) {
  bool covered = optimistic_;
  for (TMoveRollback* r = outer_; r != nullptr && !covered; r = r->outer_)
    covered = r->Active() && &r->spine_ == &spine;
  if (!covered && spine.Head() == &spine) {
    backup_.emplace();
    TStopPoll poll;
    spine.CopyTo(**backup_, &poll);
  }
  // Only now: a copy stopped half-way leaves no rollback behind.
  tInnermost = this;
}

TMoveRollback::~TMoveRollback() {
  tInnermost = outer_;
}

void TMoveRollback::Restore() {
  if (!backup_ || restored_) return;
  restored_ = true;
  // Both are chain heads (the copy is made of heads only, and CopyTo makes
  // its target one); a refused exchange falls back to the copy.
  if (!spine_.SwapContentsWith(**backup_)) (*backup_)->CopyTo(spine_);
}

// Rolling a spine back when a move fails half-way.
//
// A performer checks its move beforehand, but a surgery primitive may still
// refuse in the middle, and the stop flag may throw from any loop. The move
// must then leave the spine exactly as it was: a TMoveRollback copies the
// spine before the move and copies it back when the move returns 0 or throws.
//
// Moves nest (a counterpass pierces, the step driver performs a piercing):
// only the outermost rollback of a spine copies it, since restoring the outer
// copy also undoes whatever the inner move did. A spine further down a chain
// is not copied (a copy holds the whole chain and cannot be put back in place
// of one member); moves on it run without a rollback.
//
// A caller that can rebuild the spine itself (a search that keeps a copy of
// the node it works on) may run the moves without their copies, inside a
// TOptimisticMoves scope: a rollback there copies nothing, and a move that
// fails half-way throws TMoveRollbackNeeded instead of restoring, so that the
// caller puts its own copy back and does the work again outside the scope.
// Moves almost never fail half-way, and a copy of the spine costs as much as
// a move, so this saves one copy per move.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "model/spine.h"
#include "model/stopped_spine_bin.h"

// A move failed half-way inside a TOptimisticMoves scope: the spine is left
// as the move left it, and the caller must restore it.
struct TMoveRollbackNeeded : std::exception {
  const char* what() const noexcept override { return "move failed without a rollback copy"; }
};

// While it lives, the rollbacks of this thread copy nothing (see above).
// Scopes nest.
class TOptimisticMoves {
 public:
  TOptimisticMoves();
  ~TOptimisticMoves();
  TOptimisticMoves(const TOptimisticMoves&) = delete;
  TOptimisticMoves& operator=(const TOptimisticMoves&) = delete;
  static bool Active();

 private:
  bool saved_;
};

class TMoveRollback {
 public:
  // Copies the spine unless an outer rollback covers it or it is not the
  // head of its chain. Costs one copy of the spine: O(its size). The copy
  // polls the stop flag: a stop during it throws with the spine untouched
  // and no rollback made.
  explicit TMoveRollback(TSpine& spine);
  ~TMoveRollback();
  TMoveRollback(const TMoveRollback&) = delete;
  TMoveRollback& operator=(const TMoveRollback&) = delete;

  // True when this rollback holds a copy.
  bool Active() const { return backup_.has_value(); }
  // Made inside a TOptimisticMoves scope, without a copy.
  bool Optimistic() const { return optimistic_; }
  // Puts the copy back (nothing when not active), in constant time: the
  // copy and the spine exchange their contents, and the spoilt content goes
  // with the copy (to the stopped-spine bin when a stop is unwinding).
  void Restore();

 private:
  TSpine& spine_;
  std::optional<TWorkSpine> backup_;
  // After the exchange the copy holds the spoilt content: a second Restore
  // does nothing.
  bool restored_ = false;
  TMoveRollback* outer_ = nullptr;
  bool optimistic_ = false;
};

// Runs the move; when it returns 0 or throws, the spine is rolled back (by
// this call, or by an outer rollback of the same spine) and the result or the
// exception passed on. Inside a TOptimisticMoves scope a 0 throws
// TMoveRollbackNeeded instead (an exception passes on as it is).
template <typename Move>
int PerformWithRollback(TSpine& spine, Move&& move) {
  TMoveRollback rollback(spine);
  int result = 0;
  try {
    result = std::forward<Move>(move)();
  } catch (...) {
    rollback.Restore();
    throw;
  }
  if (result == 0) {
    if (rollback.Optimistic()) throw TMoveRollbackNeeded();
    rollback.Restore();
  }
  return result;
}

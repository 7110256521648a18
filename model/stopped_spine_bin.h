// Spines that a stopped computation leaves behind, set aside instead of torn
// down while the user waits.
//
// Tearing a spine down visits every object it holds (each loses its counted
// references, and each reference is taken out of its manager's tables); on
// the spine of a long torus knot or a large Heegaard diagram, and on the
// copies a recognition makes of it, that costs hundreds of milliseconds, as
// long as building it. When the user stops a computation, the working copies
// it made are of no further use, and the stop should return at once. A
// TWorkSpine is a spine made for one computation: when it goes out of scope
// because a stop is unwinding the computation, and the thread has a bin
// installed, it is handed to the bin instead of being torn down. The bin's
// owner (a document) frees what it holds later: at its next reset, or when
// it is closed, or never when the process is about to exit anyway.
//
// A spine in a bin lives in the heap that was current when it was made; the
// owner frees the bin with that heap current and before destroying it.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "foundation/private_heap.h"

class TComplex;
class TSpine;

class TStoppedSpineBin {
 public:
  TStoppedSpineBin() = default;
  // Frees what the bin holds (Free).
  ~TStoppedSpineBin();
  TStoppedSpineBin(const TStoppedSpineBin&) = delete;
  TStoppedSpineBin& operator=(const TStoppedSpineBin&) = delete;

  // The heap whose spines the bin takes: the owner's heap, which the owner
  // destroys only after freeing the bin. A spine made in another heap (a
  // work heap that its scope destroys) is torn down as usual.
  void SetHeap(THeapHandle heap) { heap_ = heap; }
  THeapHandle Heap() const { return heap_; }
  // The bin owns the spine, or the bare complex (a thickening's scratch
  // complex), from now on.
  void Add(TSpine* spine);
  void Add(TComplex* complex);
  // Anything else a stopped computation leaves that costs as long to free
  // (the copies a deep search keeps of each level): freed with the spines.
  void Add(std::shared_ptr<void> leftover);
  // Tears down and deletes everything held, the newest first.
  void Free();
  // Moves what this bin holds into the other one (which keeps its own).
  void MoveTo(TStoppedSpineBin& other);
  bool IsEmpty() const { return held_.empty() && leftovers_.empty(); }

 private:
  // A spine is deleted as a spine (the complex has no virtual destructor).
  struct THeld {
    TComplex* complex;
    TSpine* spine;
  };
  void Hold(THeld held);

  std::vector<THeld> held_;
  std::vector<std::shared_ptr<void>> leftovers_;
  THeapHandle heap_ = nullptr;
};

// Installs a bin for this thread while the scope lives; scopes nest and
// restore the outer bin. A null bin means none: spines are torn down as usual.
class TStoppedSpineBinScope {
 public:
  explicit TStoppedSpineBinScope(TStoppedSpineBin* bin);
  ~TStoppedSpineBinScope();
  TStoppedSpineBinScope(const TStoppedSpineBinScope&) = delete;
  TStoppedSpineBinScope& operator=(const TStoppedSpineBinScope&) = delete;

 private:
  TStoppedSpineBin* previous_;
};

// The bin installed on this thread, or null.
TStoppedSpineBin* InstalledStoppedSpineBin();

// The installed bin when a work object made in `heap`, with
// `exceptionsAtStart` exceptions then in flight, is going out of scope
// because a stop is unwinding its computation and the bin takes its heap's
// objects; null when it is to be torn down as usual.
TStoppedSpineBin* BinForStoppedWork(THeapHandle heap, int exceptionsAtStart);

// An empty spine (TWorkSpine) or bare complex (TWorkComplex) made in the
// current heap for one computation. Its end tears it down, except during the
// unwinding of a stop with a bin installed that takes objects of its heap
// (see above). The bare complex is, for one, the scratch complex in which a
// thickening builds the copies of the cells: stopped half-way it holds as
// many objects as the spine, and tearing it down costs as long. Throws
// std::bad_alloc. The holder's type must be complete where it is used.
template <class T>
class TWorkObject {
 public:
  TWorkObject()
      : object_(new T), heap_(CurrentHeap()), exceptionsAtStart_(std::uncaught_exceptions()) {}
  ~TWorkObject() {
    if (TStoppedSpineBin* bin = BinForStoppedWork(heap_, exceptionsAtStart_)) {
      bin->Add(object_);
      return;
    }
    delete object_;
  }
  TWorkObject(const TWorkObject&) = delete;
  TWorkObject& operator=(const TWorkObject&) = delete;

  // For a computation that catches the stop itself and returns what it
  // found: its end then hands the object to the bin as a stop unwinding it
  // would (still only while the stop is requested).
  void EndedByStop() { exceptionsAtStart_ = -1; }

  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  operator T&() const { return *object_; }

 private:
  T* object_;
  THeapHandle heap_;
  // Exceptions in flight when the object was made: more at its end means
  // the scope is being unwound.
  int exceptionsAtStart_;
};

using TWorkSpine = TWorkObject<TSpine>;
using TWorkComplex = TWorkObject<TComplex>;

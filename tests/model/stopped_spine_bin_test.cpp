// Spines that a stop leaves behind: a copy cut short by the stop can still be
// torn down and leaves its source as it was, and a working spine goes to the
// installed bin only when a stop unwinds it and the bin takes its heap.
#include <gtest/gtest.h>

#include <string>

#include "foundation/private_heap.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/spine.h"
#include "model/stopped_spine_bin.h"
#include "model/details_description.h"
#include "support/model_heap.h"
#include "support/random_triangulation.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

struct TStopFlagOn {
  TStopFlagOn() { StopFlags().stop.store(1); }
  ~TStopFlagOn() { StopFlags().stop.store(0); }
};

// The signatures of the components in chain order.
std::string ChainSignatures(TSpine& spine) {
  std::string all;
  for (TSpine* s = &spine; s != nullptr; s = s->Next()) all += SpineSignature(*s) + " ";
  return all;
}

int ChainObjectCount(const TSpine& spine) {
  int count = 0;
  for (const TSpine* s = &spine; s != nullptr; s = s->Next()) count += s->Objects().Count();
  return count;
}

// The stop is seen at every phase of a copy: while the objects are made,
// while their incidences are filled, in the thick objects, in another
// component of the chain, or never (the copy is whole). A partial copy is
// torn down (the sanitizer build sees any dangling reference), and the source
// passes the spine checker with its signature unchanged.
TEST(StoppedCopy, ACopyCutShortTearsDownAndLeavesItsSourceAsItWas) {
  TScopedModelHeap heap;
  int tried = 0;
  for (unsigned seed = 1; seed <= 40 && tried < 3; ++seed) {
    TSpine source;
    if (!LoadRandomThickenedSpine(source, 4, seed) || source.BoundaryCount() == 0) continue;
    ++tried;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string signature = ChainSignatures(source);
    const unsigned head = static_cast<unsigned>(source.Objects().Count());
    const unsigned chain = static_cast<unsigned>(ChainObjectCount(source));
    TSpineChecker checker(source);
    for (const unsigned interval : {1u, head / 2, head + 1, 2 * head + head / 2, 3 * chain + 1, 10 * chain}) {
      SCOPED_TRACE("stopped at step " + std::to_string(interval));
      bool stopped = false;
      {
        TStopFlagOn stop;
        TStopPoll poll(interval);
        TSpine target;
        try {
          source.CopyTo(target, &poll);
        } catch (const TComputationStopped&) {
          stopped = true;
        }
        if (!stopped) {
          StopFlags().stop.store(0);
          EXPECT_EQ(ChainSignatures(target), signature);
        }
      }
      if (interval <= chain) {
        EXPECT_TRUE(stopped);
      }
      if (interval == 10 * chain) {
        EXPECT_FALSE(stopped);
      }
      EXPECT_TRUE(checker.Check(source));
      EXPECT_EQ(ChainSignatures(source), signature);
    }
  }
  EXPECT_EQ(tried, 3) << "too few random spines with boundary";
}

// When a working spine goes to the bin, and when it is torn down at once.
TEST(StoppedSpineBin, TakesOnlyWhatAStopUnwindsInItsOwnHeap) {
  struct TCase {
    const char* name;
    bool stop;
    bool installed;
    bool sameHeap;
    bool unwinding;
    bool binned;
  };
  const TCase cases[] = {
      {"a stop unwinds it", true, true, true, true, true},
      {"no stop: another error unwinds it", false, true, true, true, false},
      {"no bin installed", true, false, true, true, false},
      {"made in another heap (a work heap)", true, true, false, true, false},
      {"it ends in the ordinary way", true, true, true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TScopedModelHeap heap;
    TStoppedSpineBin bin;
    bin.SetHeap(c.sameHeap ? heap.Heap() : nullptr);
    {
      TStoppedSpineBinScope scope(c.installed ? &bin : nullptr);
      StopFlags().stop.store(c.stop ? 1 : 0);
      try {
        TWorkSpine work;
        ASSERT_TRUE(LoadThickenedSpine(*work, "cMcabbgqs"));
        if (c.unwinding) throw TComputationStopped();
      } catch (const TComputationStopped&) {
      }
      StopFlags().stop.store(0);
    }
    EXPECT_EQ(!bin.IsEmpty(), c.binned);
    EXPECT_EQ(InstalledStoppedSpineBin(), nullptr) << "the scope restores the outer bin";
    // What the bin holds is a whole spine, torn down by the bin.
    bin.Free();
    EXPECT_TRUE(bin.IsEmpty());
  }
}

// A thickening stopped half-way sets its scratch complex, which by then
// holds copies of most cells, aside in the installed bin instead of tearing
// it down while the user waits; without a bin it is torn down. Either way
// the spine is left unthickened, as before, and thickens once the stop is
// lifted.
TEST(StoppedSpineBin, AStoppedThickeningSetsItsScratchComplexAside) {
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "bin installed" : "no bin");
    TScopedModelHeap heap;
    TStoppedSpineBin bin;
    bin.SetHeap(heap.Heap());
    {
      TSpine spine;
      TDetailsDescription details;
      // Enough cells that the thickening's poll comes round before the end.
      GlueTetrahedraAtRandom(details, 1500, 7);
      ASSERT_EQ(details.BuildComplex(spine, 1), 1);
      spine.SplitIntoComponents();
      TSpineChecker checker(spine);
      bool stopped = false;
      {
        TStoppedSpineBinScope scope(installed ? &bin : nullptr);
        TStopFlagOn stop;
        try {
          spine.Thicken(1);
        } catch (const TComputationStopped&) {
          stopped = true;
        }
      }
      ASSERT_TRUE(stopped);
      EXPECT_EQ(!bin.IsEmpty(), installed);
      EXPECT_FALSE(spine.IsThickened());
      EXPECT_EQ(spine.BoundaryCount(), 0);
      // The checker wants a thickened spine; the thickening after the stop
      // must find the spine whole.
      EXPECT_EQ(spine.Thicken(1), 1);
      EXPECT_TRUE(checker.Check(spine));
    }
    // The scratch complex outlived the spine whose thick cells pointed into
    // it; the bin tears it down in the heap it was made in.
    bin.Free();
    EXPECT_TRUE(bin.IsEmpty());
  }
}

}  // namespace

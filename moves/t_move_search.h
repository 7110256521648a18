// Comparison and simplification of special spines by T-moves.
//
// Two special spines with at least two vertices are spines of one manifold
// exactly when a sequence of T-moves and inverse T-moves joins them. The
// comparison grows a polyhedron cloud (polyhedron_cloud.h) around each spine,
// alternately, until the clouds share a spine (equivalent), a limit is reached
// or no side can grow. The simplification grows one cloud and reports the
// chain of moves to the simplest spine it met.
//
// Caveats: the search is exhaustive by layers and the layers grow roughly by
// a factor 2n per move on spines of n vertices, so only small radii are
// practical; "not found" means not found within the limits, never "not
// homeomorphic". A 1-vertex spine is never reached by these moves (an inverse
// T-move needs a triangle with three distinct corners, so at least three
// vertices before and two after).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TSpine;
class TPolyhedronCloud;
struct TOptionValues;

// The limits of the searches, read from the option values (TMoveLimitsOf):
// the count limit L is `MaxAllVariantsTime` (held in milliseconds) divided
// by 1000, the radius limit R is `AllVariantsStepToMakeAll`. Both are taken
// as they stand: a count limit of 0 lets the searches that heed it expand
// nothing. Which kinds heed which limit is said at each search below.
struct TTMoveLimits {
  // Largest number of spines per cloud (L).
  std::int64_t count = 0;
  // Largest layer expanded (R).
  int radius = 2;
};
TTMoveLimits TMoveLimitsOf(const TOptionValues& options);

// What a simplification hands to its caller while it runs.
struct TTMoveSimplificationHooks {
  // Kind 2: the report of each simpler spine, at once, so that a front end
  // shows the chain while the search goes on.
  std::function<void(const std::string&)> showReport;
  // After every new spine: the cloud's count and radius (a front end's
  // progress, or a caller that asks for a stop after so many spines).
  std::function<void(int count, int radius)> spineAdded;
};

// Results of the comparison.
enum : int {
  kTMoveNotFound = 0,
  kTMoveEquivalent = 1,
  kTMoveSimplerFromFirst = 2,
  kTMoveSimplerFromSecond = 3,
};

// kind 1: a side grows while its radius is at most R and its count at most
// L, and the search ends when both counts exceed L (L > 0) or both radii
// exceed R; kind 2: the same with 2L; kind 3: no count limit, both sides grow
// until both radii exceed R (the comparison command's kind). A search in which
// no side may grow ends at once ("not found"), as does one whose clouds are
// complete. With stopOnSimpler a spine simpler than its side's source ends the
// search (2 or 3). With an output the report is appended. Clouds may be given
// (built or empty) to keep what was grown; null clouds are made here; a cloud
// given swapped out (SwapOut) is read back first. A spine that gives no cloud
// (not connected, not special), or a given cloud that does not read back,
// ends with kTMoveNotFound. Throws TComputationStopped on a stop; the spines
// given are never changed.
int ComparePolyhedraByTMoves(const TSpine& first, const TSpine& second, int kind,
                             bool stopOnSimpler, const TTMoveLimits& limits,
                             std::string* output, TPolyhedronCloud* firstCloud = nullptr,
                             TPolyhedronCloud* secondCloud = nullptr);

// Grows the cloud of the spine. Kind 0 only builds the cloud; kind 1 stops
// at the first simpler spine, or before expanding a spine past the count
// limit L (the n-th expansion with n > L) or a layer past R; kind 2 ignores
// both limits and goes on until it is stopped (or the cloud is complete,
// which T-moves never make it on a spine of two vertices or more), keeping the
// simplest spine found. The stop flag is polled before every spine is built,
// so a stop is seen within one move's time.
// The report (ReportTMoveSimplification) goes to the output when given;
// kind 2 also hands it to hooks.showReport at once whenever a simpler spine
// is found. A stop ends kind 2 with the report of the simplest spine found
// so far and sets *stopped; kinds 0 and 1 throw TComputationStopped. Returns
// 0 when a spine of fewer vertices was found, else 1. *best gets the index of
// the simplest spine found (0, the source, when none is simpler).
int SimplifyPolyhedronByTMoves(const TSpine& spine, int kind, const TTMoveLimits& limits,
                               std::string* output, TPolyhedronCloud* cloud = nullptr,
                               int* best = nullptr, const TTMoveSimplificationHooks& hooks = {},
                               bool* stopped = nullptr);

// The report of a simplification: the chain of moves from the source to the
// best spine, each step with its spine's cells, and the summary of the cloud.
std::string ReportTMoveSimplification(const TPolyhedronCloud& cloud, int bestIndex,
                                      int bestComplexity, int highestComplexity);

// One numbered line "n: ..." per braced cell of a cell presentation.
std::string FormatMoveChainEntry(const std::string& cells);

// Experiments on genus-2 Heegaard diagrams beside the Heegaard series: an
// order on diagrams, a diagram composed from two quadruples, and searches for
// larger diagrams whose curves contain a given diagram. No command reaches
// them; they are called by research routines (separating_curves.h) and by
// whoever runs an experiment.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "presentations/heegaard/heegaard_diagram.h"

class TManifoldTable;
class TOutput;

// 1 when e is simpler than d: smaller arc sum; at equal arc sum, when exactly
// one of them has inner arcs, d's inner-arc flag; otherwise 1 when e is
// smaller at the first differing count in the order a, d, b1, b2, c1, c2.
int DiagramIsMoreComplex(const THeegaardDiagram& d, const THeegaardDiagram& e);

// For (a, b) = (1, 0) or (0, 1): c = n = 1. Otherwise the least c in 1..a-1
// and, for it, the least n in 1..a-1 with a n = b c + 1; both are a when no
// such pair exists. Cost O(a^2).
void FindUnitSolution(long long a, long long b, long long& c, long long& n);

// Builds a diagram as the sum of two pieces, one made from the quadruple
// (a, b, c, d), the other from (e, f, g, h) (the case tables are in the
// .cpp). Returns false and leaves result unchanged when a value lies on a
// boundary between cases (b or f equal to 0 or to plus or minus a or e),
// when a or e is not positive, or when a sum does not fit a diagram's
// 16-bit numbers; the arithmetic is checked throughout.
bool ComposeDiagramFromPairs(THeegaardDiagram& result, long long a, long long b, long long c, long long d,
                             long long e, long long f, long long g, long long h);

// The process-wide counters of the splitting search: calls, failures, and the
// largest complexity T and largest 2 (i + j) of an accepted increment.
struct THeegaardSplittingCounters {
  std::atomic<unsigned> calls{0};
  std::atomic<unsigned> failures{0};
  std::atomic<int> maxComplexity{0};
  std::atomic<int> maxOuter{0};
};
THeegaardSplittingCounters& HeegaardSplittingCounters();

// Searches a larger diagram, the source plus an increment diagram of
// complexity T (4 to maxComplexity, even), whose three curves are the
// source's two curves and a third curve equal to the increment apart from
// its shifts, with both of that curve's shifts even. On success `found` is
// that third curve's diagram and the result 1. On failure writes
// " Failure!!!" and a line end to the output and returns 0; so does a source
// that does not have two curves. Polls the stop flag (TComputationStopped).
// Cost: grows like T^6 times the shift pairs; meant for small sources.
int FindDiagramBySplitting(TOutput& output, THeegaardDiagram& found, const THeegaardDiagram& source,
                           int maxComplexity = 90);

// The recognition an experiment asks for: parses the text as a spine and
// recognises it into a table of its own; true with the entry's style-2 text
// when the spine is bounded by spheres only and the manifold is irreducible
// with type code 1 or 2.
using THeegaardDraftRecognise = std::function<bool(const std::string& text, std::string& entry)>;

// Searches larger diagrams whose three curves include the given diagram as
// one curve, enlarging a, d, b1, b2, c1 by increments of total weight 2 to
// maxTotal, and recognises each candidate; the first irreducible closed one
// is written as "D + E + F = R<tab>entry". A diagram with a + d + b2 below 7
// is written with " Ignored". Returns 1 when one was found; otherwise writes
// " Failure!!!". Polls the stop flag.
int RunHeegaardSeriesDraft(TOutput& output, const THeegaardDiagram& diagram,
                           const THeegaardDraftRecognise& recognise, int maxTotal = 96);

// For every entry of the table with more than one distinct source name (its
// alternatives' included), runs the search from the diagram of each name to
// the diagram of each later one (meridian moves only), each in a fresh store.
// Entries with one name are removed from the table. Returns the number of
// pairs searched. Names that do not read as diagrams are passed over.
int CompareTableNamesBySearch(TManifoldTable& table);

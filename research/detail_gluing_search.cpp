// The cyclic detail gluing search.
//
// n details D_0..D_(n-1) are glued in a cycle (face 0 of D_k to face 3 of
// D_(k+1 mod n)); their faces 1 and 2, the 2n free faces, are paired off by a
// perfect matching, and each pair is glued in one of three ways (the vertex
// correspondences (0, 2, 1), (2, 1, 0), (1, 0, 2), all odd, so that every
// gluing is orientable). Every such gluing is a closed singular
// triangulation; its dual spine is kept when it has more 2-cells than
// details, can be thickened, and every boundary surface of the thickening is
// a sphere (the triangulation is a closed 3-manifold with punctures at its
// vertices).
//
// To avoid trying one gluing many times, only canonical matchings are used:
// a matching is canonical when it is lexicographically smallest among its
// images under the rotations of the cycle, the exchange of the two free faces
// of all details at once and the reflections of the cycle, and when its first
// pair spans no more details than any other (the classes are not reduced
// further: a few gluings are still tried more than once). A gluing in which a
// face-1-to-face-1 pair of neighbouring details with correspondence 0 is
// followed by the same pair of faces 2 is rejected with every completion of
// its digits so far.
//
// Cost: (2n-1)!! matchings are stepped through for n details and about
// 3^n gluings tried per canonical matching, each building and thickening a
// spine of n vertices; n = 8 takes hours. The stop flag is polled at every
// gluing.
#include "research/detail_gluing_search.h"

#include <atomic>

#include <algorithm>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "model/work_heap_scope.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "shell/detail_printer.h"

namespace {

// Gluings between two progress texts.
constexpr std::uint64_t kProgressInterval = 1024;

// The vertex correspondences a digit selects.
constexpr int kGluingTriples[3][3] = {{0, 2, 1}, {2, 1, 0}, {1, 0, 2}};

// Steps a matching in normal form (each a[k] the smallest point not in an
// earlier pair) to the next one in lexicographic order of its second ends.
bool AdvanceMatching(int n, TFacePairing& pairing) {
  const int points = 2 * n;
  for (int k = n - 1; k >= 0; --k) {
    std::vector<bool> used(static_cast<std::size_t>(points), false);
    for (int i = 0; i < k; ++i) {
      used[static_cast<std::size_t>(pairing.a[i])] = true;
      used[static_cast<std::size_t>(pairing.b[i])] = true;
    }
    used[static_cast<std::size_t>(pairing.a[k])] = true;
    int next = -1;
    for (int x = pairing.b[k] + 1; x < points; ++x) {
      if (!used[static_cast<std::size_t>(x)]) {
        next = x;
        break;
      }
    }
    if (next < 0) continue;
    pairing.b[k] = next;
    used[static_cast<std::size_t>(next)] = true;
    // Every later pair from the smallest free points.
    int x = 0;
    for (int i = k + 1; i < n; ++i) {
      while (used[static_cast<std::size_t>(x)]) ++x;
      pairing.a[i] = x;
      used[static_cast<std::size_t>(x)] = true;
      while (used[static_cast<std::size_t>(x)]) ++x;
      pairing.b[i] = x;
      used[static_cast<std::size_t>(x)] = true;
    }
    return true;
  }
  return false;
}

// The detail and its face of a free-face index.
int DetailOfFace(int f) { return f / 2; }
int FaceOfFace(int f) { return f % 2 == 0 ? 1 : 2; }

// Whether pair k repeats pair k - 1 one face further on (see the essay):
// pair k - 1 joins faces 1 of neighbouring details with digit 0, pair k the
// faces 2 of details in the same relative position, with digit 0 too.
bool IsRejectedPair(int n, const TFacePairing& pairing, const TDigitCounter& digits, int k) {
  if (k < 1 || digits.Digit(k - 1) != 0 || digits.Digit(k) != 0) return false;
  const int a1 = pairing.a[k - 1], b1 = pairing.b[k - 1];
  const int a2 = pairing.a[k], b2 = pairing.b[k];
  if (a1 % 2 != 0 || b1 % 2 != 0 || a2 % 2 != 1 || b2 % 2 != 1) return false;
  const int d = DetailOfFace(a1), dd = DetailOfFace(b1);
  const bool neighbours = dd == d + 1 || (d == 0 && dd == n - 1);
  return neighbours && DetailOfFace(b2) - DetailOfFace(a2) == dd - d;
}

// Builds the gluing into the description; -1 when it was built, else the
// position of the pair that rejected it (nothing is then left to use).
int BuildGluing(int n, const TFacePairing& pairing, const TDigitCounter& digits,
                TDetailsDescription& description) {
  std::vector<TObjectHeader*> details;
  for (int k = 0; k < n; ++k) details.push_back(description.NewDetail());
  for (int k = 0; k < n; ++k) {
    GlueDetailsSymmetric(details[static_cast<std::size_t>(k)], 0,
                         details[static_cast<std::size_t>((k + 1) % n)], 3, 0, 2, 1, 1);
  }
  for (int k = 0; k < n; ++k) {
    if (IsRejectedPair(n, pairing, digits, k)) return k;
    const int* triple = kGluingTriples[digits.Digit(k)];
    GlueDetailsSymmetric(details[static_cast<std::size_t>(DetailOfFace(pairing.a[k]))],
                         FaceOfFace(pairing.a[k]),
                         details[static_cast<std::size_t>(DetailOfFace(pairing.b[k]))],
                         FaceOfFace(pairing.b[k]), triple[0], triple[1], triple[2], 1);
  }
  return -1;
}

// The test of a built gluing.
bool PassesTest(int n, TDetailsDescription& description) {
  TSpine spine;
  if (description.BuildSpine(spine, 1) == 0) return false;
  if (spine.Objects().CountOfKind(kCellKind) <= n) return false;
  if (spine.Thicken(2) != 1) return false;
  const int all = spine.CountBoundaries(0);
  const int spheres = spine.CountBoundaries(1);
  return spine.CountBoundaries(2) == 0 && all == spheres;
}

void StartDetails(TDetailGluingSearch& search) {
  search.pairing = FirstPairing(search.n);
  search.counter = TDigitCounter::Create(3, search.n);
  search.started = true;
  search.iterationsOfN = 0;
  search.foundOfN = 0;
  search.pairingsOfN = 1;
}

}  // namespace

TFacePairing FirstPairing(int n) {
  TFacePairing pairing;
  for (int k = 0; k < n; ++k) {
    pairing.a.push_back(2 * k);
    pairing.b.push_back(2 * k + 1);
  }
  return pairing;
}

void SortPairing(TFacePairing& pairing) {
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t k = 0; k < pairing.a.size(); ++k) {
    pairs.emplace_back(std::min(pairing.a[k], pairing.b[k]), std::max(pairing.a[k], pairing.b[k]));
  }
  std::sort(pairs.begin(), pairs.end());
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    pairing.a[k] = pairs[k].first;
    pairing.b[k] = pairs[k].second;
  }
}

void MapPairing(TFacePairing& pairing, const std::vector<int>& map) {
  for (std::size_t k = 0; k < pairing.a.size(); ++k) {
    const int x = map[static_cast<std::size_t>(pairing.a[k])];
    const int y = map[static_cast<std::size_t>(pairing.b[k])];
    pairing.a[k] = std::min(x, y);
    pairing.b[k] = std::max(x, y);
  }
}

bool ComparePairingsCyclic(int n, int i, const TFacePairing& first, int j,
                           const TFacePairing& second) {
  const int points = 2 * n;
  const int shiftFirst = first.a[static_cast<std::size_t>(i)];
  const int shiftSecond = second.a[static_cast<std::size_t>(j)];
  auto at = [points](const TFacePairing& p, int pair, int end, int shift) {
    const int x = end == 0 ? p.a[static_cast<std::size_t>(pair)] : p.b[static_cast<std::size_t>(pair)];
    return ((x - shift) % points + points) % points;
  };
  for (int t = 0; t < n; ++t) {
    for (int end = 0; end < 2; ++end) {
      const int x = at(first, (i + t) % n, end, shiftFirst);
      const int y = at(second, (j + t) % n, end, shiftSecond);
      if (x != y) return x < y;
    }
  }
  return false;
}

bool IsCanonicalPairing(int n, const TFacePairing& pairing) {
  const int span = DetailOfFace(pairing.b[0]) - DetailOfFace(pairing.a[0]);
  for (int k = 1; k < n; ++k) {
    if (DetailOfFace(pairing.b[static_cast<std::size_t>(k)]) -
            DetailOfFace(pairing.a[static_cast<std::size_t>(k)]) <
        span) {
      return false;
    }
  }
  const int points = 2 * n;
  std::vector<int> swap(static_cast<std::size_t>(points));
  std::vector<int> reflection(static_cast<std::size_t>(points));
  std::vector<int> shiftedReflection(static_cast<std::size_t>(points));
  for (int x = 0; x < points; ++x) {
    const int detail = x / 2, face = x % 2;
    swap[static_cast<std::size_t>(x)] = x ^ 1;
    reflection[static_cast<std::size_t>(x)] = 2 * ((n - detail) % n) + face;
    shiftedReflection[static_cast<std::size_t>(x)] = 2 * ((2 * n - 1 - detail) % n) + face;
  }
  for (int c = 0; c < n; ++c) {
    const int shift = (2 * (n - c)) % points;
    std::vector<int> rotation(static_cast<std::size_t>(points));
    for (int x = 0; x < points; ++x) rotation[static_cast<std::size_t>(x)] = (x + shift) % points;
    TFacePairing rotated = pairing;
    MapPairing(rotated, rotation);
    TFacePairing swapped = pairing;
    MapPairing(swapped, swap);
    MapPairing(swapped, rotation);
    for (const TFacePairing* base : {&rotated, &swapped}) {
      TFacePairing images[3] = {*base, *base, *base};
      MapPairing(images[1], reflection);
      MapPairing(images[2], shiftedReflection);
      for (TFacePairing& image : images) {
        SortPairing(image);
        if (ComparePairingsCyclic(n, 0, image, 0, pairing)) return false;
      }
    }
  }
  return true;
}

bool NextPairing(int n, TFacePairing& pairing) {
  TFacePairing next = pairing;
  while (AdvanceMatching(n, next)) {
    if (IsCanonicalPairing(n, next)) {
      pairing = next;
      return true;
    }
  }
  return false;
}

std::uint64_t CountCanonicalPairings(int n) {
  TStopPoll poll(256);
  TFacePairing pairing = FirstPairing(n);
  std::uint64_t count = 1;
  while (NextPairing(n, pairing)) {
    poll.Step();
    ++count;
  }
  return count;
}

bool NextMatchingOfEight(TFacePairing& state) { return AdvanceMatching(4, state); }

namespace {

std::atomic<std::uint64_t> stubCalls{0};

}  // namespace

int CountStubCall() {
  ++stubCalls;
  return 0;
}

std::uint64_t CountStubCalls() { return stubCalls.load(); }

bool EnumerateDetailGluings(TDetailGluingSearch& search, std::string& output) {
  if (search.finished) return false;
  for (;;) {
    if (search.running) {
      if (!search.started) StartDetails(search);
      ++search.calls;
      while (search.running) {
        ThrowIfStopRequested();
        const int n = search.n;
        int rejectedAt = -1;
        bool passed = false;
        std::string text;
        {
          TWorkHeapScope heap;
          TStatusSuppressionScope quiet;
          TDetailsDescription description;
          rejectedAt = BuildGluing(n, search.pairing, *search.counter, description);
          if (rejectedAt < 0 && PassesTest(n, description)) {
            passed = true;
            // Named by the number of the call that found it.
            ObjectSetNumber(description.Representation().Object(), static_cast<int>(search.calls));
            TOutput printed;
            PrintDetails(printed, description);
            text = WithLineFeeds(printed.Text());
          }
        }
        ++search.iterations;
        ++search.iterationsOfN;
        if (search.iterationsOfN % kProgressInterval == 0) {
          ShowStatusText(("Detail gluing search: " + std::to_string(n) + " details, gluing " +
                          std::to_string(search.iterationsOfN))
                             .c_str());
        }
        // The next gluing; every completion of a rejected prefix is passed over.
        if (!search.counter->Next(rejectedAt >= 0 ? rejectedAt : n - 1)) {
          search.counter->Fill(0);
          if (NextPairing(n, search.pairing)) {
            ++search.pairingsOfN;
          } else {
            search.running = false;
          }
        }
        if (passed) {
          ++search.foundOfN;
          output += text;
          return true;
        }
      }
    }
    output += "% " + std::to_string(search.n) + " details: " + std::to_string(search.pairingsOfN) +
              " canonical pairings, " + std::to_string(search.iterationsOfN) + " gluings tried, " +
              std::to_string(search.foundOfN) + " spines\n";
    if (search.n >= search.maxDetails) {
      search.finished = true;
      return false;
    }
    ++search.n;
    search.running = true;
    search.started = false;
    search.calls = 0;
  }
}

namespace {

TExperimentResult RunDetailGluingSearch(TExperimentRun& run) {
  TDetailGluingSearch search;
  if (run.Arguments().size() > 1) {
    return ExperimentUsageError("detail-gluing-search takes at most one argument: the largest number of details");
  }
  if (!run.Arguments().empty()) {
    std::optional<int> most = ParseExperimentCount(run.Arguments()[0], 2, 8);
    if (!most) {
      return ExperimentUsageError("the largest number of details '" + run.Arguments()[0] +
                                  "' is not a whole number from 2 to 8");
    }
    search.maxDetails = *most;
  }
  for (;;) {
    std::string found;
    bool more = false;
    try {
      more = EnumerateDetailGluings(search, found);
    } catch (const TComputationStopped&) {
      // A stop may come after the summary line of a finished n was written
      // (the search moves on to n + 1 within the same call): keep it.
      run.Report(found);
      throw;
    }
    run.Report(found);
    if (!more) break;
  }
  return ExperimentDone();
}

}  // namespace

TExperimentDriver DetailGluingSearchExperiment() {
  return {"detail-gluing-search", "[MAX]",
          "closed spines from 2..MAX (<= 8) details glued in a cycle, as details texts", false,
          RunDetailGluingSearch};
}

// The cyclic detail gluing search: closed special spines assembled from n
// details glued in a cycle, their remaining faces paired off.
//
// The search is resumable: its whole state lives in a TDetailGluingSearch
// that the caller owns, and each call of EnumerateDetailGluings returns at
// the next spine that passes the test, so that a search resumed after k calls
// finds exactly what an uninterrupted one finds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/digit_counter.h"

// A pairing of the 2n free faces 0..2n-1 (face f is face 1 of detail f/2
// when f is even, face 2 when odd): n pairs (a[k], b[k]).
struct TFacePairing {
  std::vector<int> a;
  std::vector<int> b;
  bool operator==(const TFacePairing&) const = default;
};

// The first pairing of n details: (0, 1), (2, 3), ..., (2n-2, 2n-1).
TFacePairing FirstPairing(int n);
// Orders each pair (smaller end first), then sorts the pairs by their first end.
void SortPairing(TFacePairing& pairing);
// Replaces every end x by map[x] and orders each pair.
void MapPairing(TFacePairing& pairing, const std::vector<int>& map);
// Whether (a, b) read cyclically from pair i is smaller than (c, d) read from
// pair j, each first shifted so that its first point is 0 modulo 2n.
bool ComparePairingsCyclic(int n, int i, const TFacePairing& first, int j,
                           const TFacePairing& second);
// Whether the (sorted) pairing is the smallest among its images under the
// rotations of the cycle, the exchange of the two free faces of every
// detail and the reflections of the cycle, and its first pair spans no more
// details than any other pair.
bool IsCanonicalPairing(int n, const TFacePairing& pairing);
// Advances to the next canonical pairing in lexicographic order of
// (b_0, ..., b_(n-1)); false (the pairing unchanged) when there is none.
bool NextPairing(int n, TFacePairing& pairing);
// The number of canonical pairings of n details (n <= 8), counted by
// stepping through them. Polls the stop flag.
std::uint64_t CountCanonicalPairings(int n);

// The perfect matchings of the points 0..7 as four pairs, first ends
// increasing: steps the state to the next one; false on the last state,
// whose second ends are 7, 6, 5, 4.
bool NextMatchingOfEight(TFacePairing& state);

// A placeholder of the search that nothing calls: it counts its calls (over
// the process) and returns 0. CountStubCalls reads the count.
int CountStubCall();
std::uint64_t CountStubCalls();

struct TDetailGluingSearch {
  int maxDetails = 8;           // the search ends after this many details
  int n = 2;                    // details of the gluings being tried
  bool running = true;          // gluings of n details remain
  bool started = false;         // the pairing and counter of n are set up
  bool finished = false;        // every n up to maxDetails is done
  std::uint64_t calls = 0;      // calls since n last changed
  std::uint64_t iterations = 0; // gluings tried over all calls
  std::uint64_t iterationsOfN = 0;  // gluings tried with n details
  std::uint64_t foundOfN = 0;       // spines found with n details
  std::uint64_t pairingsOfN = 0;    // canonical pairings of n reached so far
  TFacePairing pairing;
  std::optional<TDigitCounter> counter;  // digit k: the gluing of pair k
};

// One step of the search: tries gluings until one passes (more 2-cells than
// details, thickenable, every boundary surface a sphere); then appends its
// details text (which reads back as the same spine) to the output under the
// heading "%Detail representation #k : n detail(s)", k the number of calls
// since n last changed, and returns true. Moves on to n + 1 details when the gluings of n
// are exhausted, appending a line with the counts of n; false when
// maxDetails is exhausted. Throws TComputationStopped when the stop flag is
// set, with the state at the gluing that was being tried (a later call
// tries it again).
bool EnumerateDetailGluings(TDetailGluingSearch& search, std::string& output);

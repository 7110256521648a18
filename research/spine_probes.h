// Separating-gluing probes over a details description: does some detail have
// a face glued to itself, and do two, or four, face gluings cut the complex
// into pieces?
//
// Details are addressed by their position in the description (0..n-1) and a
// face 0..3. A gluing position is a pair (detail, face) whose partner is
// another detail of larger position: every gluing between two different
// details has exactly one, on its lower side; gluings of a detail to itself
// and free faces have none. Positions are ordered by detail, then face.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class TDetailsDescription;

struct TGluingPosition {
  int detail = 0;
  int face = 0;
  bool operator==(const TGluingPosition&) const = default;
};

// Counters of the probe runs, owned by the caller.
struct TSpineProbeCounters {
  std::uint64_t calls = 0;        // RunSpineProbes calls
  std::uint64_t noSuccess = 0;    // calls in which no probe answered 1
};

// Whether some detail has a face whose partner is the detail itself.
bool HasSelfGluedDetail(const TDetailsDescription& description);

// Whether the complex minus the given gluings (each named by its gluing
// position) falls apart. A description without details is not disconnected.
bool SeparatesGluings(const TDetailsDescription& description,
                      std::span<const TGluingPosition> removed);

// Whether two gluings whose removal disconnects the complex exist, the
// enumeration starting at the given positions (P1 from the first, the first
// pass of P2 from the second; the natural start when none). The pair found
// goes to *found.
bool FindSeparatingPair(const TDetailsDescription& description,
                        std::optional<std::array<TGluingPosition, 2>> start = std::nullopt,
                        std::array<TGluingPosition, 2>* found = nullptr);

// The same with four gluings. Combinations in which three of the positions
// lie on one detail (P1, P2, P3 or P2, P3, P4), or at least three of the six
// pairs of their partner details are the same detail, are not tried; with
// three details or fewer the answer is false without a test.
bool FindSeparatingQuadruple(const TDetailsDescription& description,
                             std::optional<std::array<TGluingPosition, 4>> start = std::nullopt,
                             std::array<TGluingPosition, 4>* found = nullptr);

// What the three probes found.
struct TSpineProbeAnswers {
  bool selfGlued = false;
  std::optional<std::array<TGluingPosition, 2>> pair;
  std::optional<std::array<TGluingPosition, 4>> quadruple;
};

// The three probes in turn; the number that answered yes (0..3), and what
// they found into *answers. Counts the call, and the call without success,
// in the counters. `finished` (when given) sees each probe's number (0 the
// self-glued detail, 1 the pair, 2 the quadruple) and the answers so far as
// soon as that probe is done, so that a stop in a later probe loses nothing
// found before it.
int RunSpineProbes(const TDetailsDescription& description, TSpineProbeCounters& counters,
                   TSpineProbeAnswers* answers = nullptr,
                   const std::function<void(int, const TSpineProbeAnswers&)>& finished = {});

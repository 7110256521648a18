// The odometer over the framing tuples of a framing series (framing_tuple.h).
//
// A slope's successor: within one p, the next q up to |Q| that is coprime to
// |p|; after the last q, the next p with q = 1 (always coprime). p = 0 has
// the single slope 0/1. Written framings come from a link text, so |P| and
// |Q| are at most 32767 and every count here fits in 32 bits.
#include "series/framing_tuple.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/rational.h"

namespace {

// The slope after (p, q) for a component written as (P, Q); false after the last.
bool NextPair(int writtenP, int writtenQ, std::int16_t& p, std::int16_t& q) {
  const int top = std::abs(writtenP);
  const int qMax = std::max(1, std::abs(writtenQ));
  if (p != 0) {
    for (int next = q + 1; next <= qMax; ++next) {
      if (ExtendedGcd(p, next) == 1) {
        q = static_cast<std::int16_t>(next);
        return true;
      }
    }
  }
  if (p >= top) return false;
  p = static_cast<std::int16_t>(p + 1);
  q = 1;
  return true;
}

bool IsFree(std::span<const int> fixed, std::span<const std::int16_t> writtenP, std::span<const std::int16_t> writtenQ,
            std::size_t i) {
  return fixed[i] == 0 && (writtenP[i] != 0 || writtenQ[i] != 0);
}

}  // namespace

int FramingTailLength(int p, int q) { return static_cast<int>(SubtractiveEuclidSteps(p, q)); }

void FirstFramingPair(int writtenP, int writtenQ, std::int16_t& p, std::int16_t& q) {
  if (writtenP == 0 && writtenQ == 0) {
    p = 0;
    q = 0;
    return;
  }
  p = static_cast<std::int16_t>(std::min(writtenP, 0));
  q = 1;
}

void FirstFramingTuple(std::span<const int> fixed, std::span<std::int16_t> curP, std::span<std::int16_t> curQ,
                       std::span<const std::int16_t> writtenP, std::span<const std::int16_t> writtenQ) {
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    if (fixed[i] != 0) {
      curP[i] = writtenP[i];
      curQ[i] = writtenQ[i];
    } else {
      FirstFramingPair(writtenP[i], writtenQ[i], curP[i], curQ[i]);
    }
  }
}

int NextFramingTuple(std::span<const int> fixed, std::span<std::int16_t> curP, std::span<std::int16_t> curQ,
                     std::span<const std::int16_t> writtenP, std::span<const std::int16_t> writtenQ) {
  for (std::size_t k = fixed.size(); k-- > 0;) {
    if (!IsFree(fixed, writtenP, writtenQ, k)) continue;
    if (NextPair(writtenP[k], writtenQ[k], curP[k], curQ[k])) return 1;
    FirstFramingPair(writtenP[k], writtenQ[k], curP[k], curQ[k]);
  }
  return 0;
}

/*
 * Reads and writes dehydrated descriptions. Writing runs the canonical walk from one start and
 * labelling, then lays out its steps: one bit per step, plus a target letter and a permutation
 * letter for each step to a reached tetrahedron. The canonical code repeats this for every start
 * and all 24 labellings and keeps the least text. Reading checks the shape of the letter run, then
 * replays the gluings face by face, taking the next untouched tetrahedron for each set bit.
 */
#include "presentations/triangulations/dehydration_code.h"

#include <vector>

#include "presentations/triangulations/canonical_walk.h"
#include "presentations/triangulations/prepared_text.h"

namespace {

// Both conversions below are this same composition, so each is its own converse.
constexpr TVertexMap kReversal = {3, 2, 1, 0};

// Two letters make a byte, and one byte covers 8 gluings, that is 4 tetrahedra: for n = 5 the 10
// gluings need 2 bytes, so 4 letters.
int BitLetterCount(int n) { return 2 * ((n + 3) / 4); }

// The gluing written by sigma: v goes to sigma[3 - v].
TVertexMap GluingOfSigma(const TVertexMap& sigma) { return ComposeVertexMaps(sigma, kReversal); }
// The converse: sigma[u] = g(3 - u).
TVertexMap SigmaOfGluing(const TVertexMap& gluing) { return ComposeVertexMaps(gluing, kReversal); }

// A new-bit gluing in the decoder needs such a tetrahedron, one with none of its four faces glued
// yet.
bool IsUntouched(const TTetrahedronList& tetrahedra, int t) {
  for (int f = 0; f < 4; ++f) {
    if (tetrahedra.IsGlued(t, f)) return false;
  }
  return true;
}

// Writes the walk; false when it cannot be written (an unglued face).
bool EncodeWalk(const TCanonicalWalk& walk, int n, std::string& text) {
  text.assign(static_cast<std::size_t>(DehydrationLength(n)), 'a');
  text[0] = static_cast<char>('a' + n);
  // The groups follow one another: for n = 1 the 7 letters hold the bits at 1 and 2, the targets
  // at 3 and 4 and the permutations at 5 and 6.
  const std::size_t targetsAt = 1 + static_cast<std::size_t>(BitLetterCount(n));
  std::size_t target = targetsAt;
  std::size_t permutation = targetsAt + static_cast<std::size_t>(n) + 1;
  std::vector<int> bytes(static_cast<std::size_t>(BitLetterCount(n) / 2), 0);
  int k = 0;
  for (const TWalkStep& step : walk.steps) {
    if (step.kind == TWalkStepKind::kBoundary) return false;
    if (step.kind == TWalkStepKind::kNew) {
      bytes[static_cast<std::size_t>(k / 8)] |= 1 << (k % 8);
    } else {
      // More than n + 1 reached steps would write past the end, so such a walk is refused.
      if (permutation >= text.size()) return false;
      text[target++] = static_cast<char>('a' + step.destination);
      text[permutation++] = static_cast<char>('a' + VertexMapIndex(SigmaOfGluing(step.map)));
    }
    ++k;
  }
  // Fewer than n + 1 reached steps would leave permutation letters unwritten, so such a walk is
  // refused as well.
  if (permutation != text.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Each byte becomes its high and low four bits, both in a..p: the byte 5 is written "af".
    text[1 + 2 * i] = static_cast<char>('a' + bytes[i] / 16);
    text[2 + 2 * i] = static_cast<char>('a' + bytes[i] % 16);
  }
  return true;
}

}  // namespace

// One size letter, the bit letters, n + 1 targets and n + 1 permutations: n = 1 gives 7 letters.
int DehydrationLength(int n) { return 2 * n + BitLetterCount(n) + 3; }

std::string_view DehydrationRun(std::string_view prepared) {
  // The run may be empty when the first character after the blanks is not a lower-case letter.
  std::size_t begin = 0;
  while (begin < prepared.size() && (prepared[begin] == ' ' || prepared[begin] == '\t')) ++begin;
  std::size_t end = begin;
  while (end < prepared.size() && prepared[end] >= 'a' && prepared[end] <= 'z') ++end;
  return prepared.substr(begin, end - begin);
}

bool IsDehydratedWord(std::string_view prepared) {
  std::string_view run = DehydrationRun(prepared);
  // The shortest description, of one tetrahedron, has 7 letters; a first letter 'a' would mean no
  // tetrahedra.
  if (run.size() <= 6 || run[0] == 'a') return false;
  const int n = run[0] - 'a';
  if (run.size() != static_cast<std::size_t>(DehydrationLength(n))) return false;
  for (int i = 1; i <= BitLetterCount(n); ++i) {
    if (run[static_cast<std::size_t>(i)] > 'p') return false;
  }
  return true;
}

std::string DehydratedLetterFault(std::string_view word) {
  // A word that is a description also returns empty, as none of its bit letters is past 'p'.
  if (word.size() <= 6 || word[0] <= 'a' || word[0] > 'z') return std::string();
  for (char c : word)
    if (c < 'a' || c > 'z') return std::string();
  const int n = word[0] - 'a';
  if (word.size() != static_cast<std::size_t>(DehydrationLength(n))) return std::string();
  for (int i = 1; i <= BitLetterCount(n); ++i) {
    const char c = word[static_cast<std::size_t>(i)];
    if (c > 'p') {
      // Characters count from 1 at the size letter, so the first bit letter is character 2.
      return std::string("its letter '") + c + "' (character " + std::to_string(i + 1) +
             ") is no bit letter of a dehydrated description, which are a to p";
    }
  }
  return std::string();
}

bool IsDehydratedText(std::string_view text) { return IsDehydratedWord(PreparedText(text)); }

TDehydrationError DecodeDehydration(std::string_view prepared, TTetrahedronList& tetrahedra,
                                    std::size_t& position) {
  // Positions are offsets within the run, not within the prepared text with its leading blanks.
  position = 0;
  if (!IsDehydratedWord(prepared)) return TDehydrationError::kNotADescription;
  const std::string_view run = DehydrationRun(prepared);
  const int n = run[0] - 'a';
  const std::size_t bitsAt = 1;
  const std::size_t targetsAt = bitsAt + static_cast<std::size_t>(BitLetterCount(n));
  const std::size_t permutationsAt = targetsAt + static_cast<std::size_t>(n) + 1;

  auto bit = [&](int k) {
    const std::size_t pair = bitsAt + 2 * static_cast<std::size_t>(k / 8);
    const int byte = 16 * (run[pair] - 'a') + (run[pair + 1] - 'a');
    return (byte >> (k % 8)) & 1;
  };
  int oldGluings = 0;
  // With exactly n + 1 zero bits, every target and permutation letter that is read exists; any
  // other count is refused before anything is glued.
  for (int k = 0; k < 2 * n; ++k) oldGluings += bit(k) == 0 ? 1 : 0;
  if (oldGluings != n + 1) {
    position = bitsAt;
    return TDehydrationError::kWrongCount;
  }

  tetrahedra.Reset(n);
  std::size_t target = targetsAt;
  std::size_t permutation = permutationsAt;
  // (t, f) keep their place between gluings, so free faces are taken in the order of tetrahedra
  // and then faces; faces already glued are passed over.
  int t = 0;
  int f = 0;
  for (int k = 0; k < 2 * n; ++k) {
    position = bitsAt + 2 * static_cast<std::size_t>(k / 8);
    if (!NextFreeFace(tetrahedra, t, f)) return TDehydrationError::kNoFreeFace;
    if (bit(k) == 1) {
      // The current tetrahedron may itself be untouched (the first gluing of
      // all); the new one is another.
      int fresh = 0;
      while (fresh < n && (fresh == t || !IsUntouched(tetrahedra, fresh))) ++fresh;
      // The lowest-numbered untouched tetrahedron is taken, matching the walk, which numbers
      // tetrahedra in the order it reaches them.
      if (fresh == n) return TDehydrationError::kNoNewTetrahedron;
      tetrahedra.Glue(t, f, fresh, kIdentityVertexMap);
      continue;
    }
    position = target;
    const int destination = run[target++] - 'a';
    if (destination >= n) return TDehydrationError::kTargetOutOfRange;
    position = permutation;
    const int index = run[permutation++] - 'a';
    if (index >= kVertexMapCount) return TDehydrationError::kPermutationOutOfRange;
    position = target - 1;
    if (!tetrahedra.Glue(t, f, destination, GluingOfSigma(VertexMapFromIndex(index)))) {
      return TDehydrationError::kFaceAlreadyGlued;
    }
  }
  return TDehydrationError::kNone;
}

std::string WriteDehydratedDescription(const TTetrahedronList& tetrahedra, int start,
                                   const TVertexMap& labelling) {
  const int n = tetrahedra.Count();
  if (n < 1 || n > kMaxDehydratedTetrahedra) return {};
  TCanonicalWalk walk;
  if (!WalkTriangulation(tetrahedra, start, labelling, walk)) return {};
  std::string text;
  if (!EncodeWalk(walk, n, text)) return {};
  return text;
}

std::string CanonicalDehydration(const TTetrahedronList& tetrahedra) {
  const int n = tetrahedra.Count();
  if (n < 1 || n > kMaxDehydratedTetrahedra || !tetrahedra.IsClosed() || !tetrahedra.IsConnected()) {
    return {};
  }
  TCanonicalWalk walk;
  std::string text;
  std::string best;
  for (int start = 0; start < n; ++start) {
    for (int index = 0; index < kVertexMapCount; ++index) {
      // Any failed walk or encoding empties the whole result rather than giving a least text over
      // fewer choices.
      if (!WalkTriangulation(tetrahedra, start, VertexMapFromIndex(index), walk)) return {};
      if (!EncodeWalk(walk, n, text)) return {};
      // All texts have the same length, so string order is byte order; the swap hands the old
      // best's storage to the next encoding, which overwrites it in full.
      if (best.empty() || text < best) best.swap(text);
    }
  }
  return best;
}

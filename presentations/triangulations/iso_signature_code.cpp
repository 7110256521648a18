/*
 * Reads and writes isomorphism signatures of triangulations. EncodeSignatureWalk turns one
 * canonical walk into text. IsoSignatureOfLabelling encodes the walk from one chosen start and
 * labelling, and CanonicalIsoSignatureByFullWalks encodes the walks from every start and
 * labelling. CanonicalIsoSignature passes a consistent table to TIsoSignatureCanoniser and walks
 * its best start once more only to build the relabelled triangulation. DecodeIsoSignature checks a
 * word in stages (alphabet, size, step kinds, length) before replaying its gluings into a
 * TTetrahedronList. IsoSignatureBoundaryFaces replays a word with unglued faces on a plain table
 * of used faces instead.
 */
#include "presentations/triangulations/iso_signature_code.h"

#include <vector>

#include "foundation/stop_poll.h"
#include "presentations/triangulations/canonical_walk.h"
#include "presentations/triangulations/iso_sig_alphabet.h"
#include "presentations/triangulations/iso_signature_canoniser.h"

namespace {

bool IsWordBreak(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\v'; }

// The text of one walk of a triangulation of n tetrahedra.
void EncodeSignatureWalk(const TCanonicalWalk& walk, int n, std::string& text) {
  text.clear();
  // The size is written first and returns b, the number of characters each destination takes in
  // the third part.
  const int b = WriteIsoSigSize(text, n);
  const std::size_t count = walk.steps.size();
  for (std::size_t i = 0; i < count; i += 3) {
    int packed = 0;
    for (std::size_t j = 0; j < 3 && i + j < count; ++j) {
      // Kinds are packed low bits first: kinds 1, 2, 2 give 1 + 2*4 + 2*16 = 41, and a last group
      // of one or two kinds leaves its upper bits 0.
      packed |= static_cast<int>(walk.steps[i + j].kind) << (2 * j);
    }
    WriteIsoSigChar(text, packed);
  }
  // Destinations and gluing indices are written in two separate passes, so every destination comes
  // before the first gluing character.
  for (const TWalkStep& step : walk.steps) {
    if (step.kind == TWalkStepKind::kReached) {
      WriteIsoSigNumber(text, static_cast<std::uint64_t>(step.destination), b);
    }
  }
  for (const TWalkStep& step : walk.steps) {
    if (step.kind == TWalkStepKind::kReached) WriteIsoSigChar(text, VertexMapIndex(step.map));
  }
}

}  // namespace

std::string_view FirstWord(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsWordBreak(text[begin])) ++begin;
  std::size_t end = begin;
  while (end < text.size() && !IsWordBreak(text[end])) ++end;
  return text.substr(begin, end - begin);
}

bool IsIsoSignatureWord(std::string_view word) {
  // A word of five characters or fewer is never taken as a signature, whatever it reads as.
  if (word.size() <= 5) return false;
  // The size readers take a NUL-terminated string, so the view is copied.
  std::string copy(word);
  long n = IsoSignatureTetrahedronCount(copy.c_str());
  if (n < 1) return false;
  return IsoSignatureLength(static_cast<std::uint64_t>(n)) == word.size();
}

TIsoSigError DecodeIsoSignature(std::string_view word, TTetrahedronList& tetrahedra,
                                std::size_t& position) {
  position = 0;
  // Every character is checked against the alphabet before anything is read, so position names the
  // first bad one and the later reads need not check their results.
  for (std::size_t i = 0; i < word.size(); ++i) {
    int value = 0;
    if (!ReadIsoSigChar(word[i], value)) {
      position = i;
      return TIsoSigError::kInvalidCharacter;
    }
  }
  const std::string text(word);
  int b = 0;
  int consumed = 0;
  // b receives the digit count of destinations and consumed the number of characters the size
  // took.
  const long size = IsoSignatureSize(text.c_str(), b, consumed);
  // Every tetrahedron needs at least two characters, so a size beyond the
  // word's length cannot be right (and is never allocated).
  if (size < 1 || static_cast<std::uint64_t>(size) > word.size()) {
    return TIsoSigError::kNotASignature;
  }
  const int n = static_cast<int>(size);
  // ceil(2n/3) characters hold the 2n kinds: for n = 2, (4 + 2) / 3 = 2, and the second character
  // carries one kind and two padding pairs.
  const std::size_t actionChars = (2 * static_cast<std::size_t>(n) + 2) / 3;
  if (consumed + actionChars > word.size()) {
    position = word.size();
    return TIsoSigError::kWrongLength;
  }

  std::vector<int> actions;
  actions.reserve(2 * static_cast<std::size_t>(n));
  int newCount = 0;
  int reachedCount = 0;
  for (std::size_t c = 0; c < actionChars; ++c) {
    int value = 0;
    ReadIsoSigChar(word[consumed + c], value);
    // Reading stops at 2n kinds, so the padding pairs of the last character are never checked.
    for (int j = 0; j < 3 && static_cast<int>(actions.size()) < 2 * n; ++j) {
      const int action = (value >> (2 * j)) & 3;
      position = consumed + c;
      if (action == 3) return TIsoSigError::kInvalidAction;
      if (action == 0) return TIsoSigError::kBoundaryFace;
      // At most n - 1 steps can reach a new tetrahedron, because the start is not new.
      if (action == 1 && ++newCount > n - 1) return TIsoSigError::kTooManyNewTetrahedra;
      if (action == 2) ++reachedCount;
      actions.push_back(action);
    }
  }
  // Each reached step takes b destination characters and one gluing character: for n = 1 both
  // steps must be reached, so the word is consumed + 1 + 2(b + 1) long.
  const std::size_t expected =
      consumed + actionChars + static_cast<std::size_t>(reachedCount) * (static_cast<std::size_t>(b) + 1);
  if (word.size() != expected) {
    position = word.size() < expected ? word.size() : expected;
    return TIsoSigError::kWrongLength;
  }

  tetrahedra.Reset(n);
  std::size_t destinationAt = consumed + actionChars;
  std::size_t permutationAt = destinationAt + static_cast<std::size_t>(reachedCount) * static_cast<std::size_t>(b);
  int t = 0;
  int f = 0;
  int nextNew = 1;
  // Each kind uses the next free face; destinations and gluing characters are read only for
  // reached steps, so their offsets advance only there.
  for (int action : actions) {
    if (!NextFreeFace(tetrahedra, t, f)) {
      position = action == 2 ? destinationAt : consumed;
      return TIsoSigError::kNoFreeFace;
    }
    if (action == 1) {
      position = consumed;
      if (nextNew >= n) return TIsoSigError::kTooManyNewTetrahedra;
      // New tetrahedra take consecutive places from 1 and are glued by the identity, so face f
      // meets face f.
      if (!tetrahedra.Glue(t, f, nextNew, kIdentityVertexMap)) return TIsoSigError::kFaceAlreadyGlued;
      ++nextNew;
      continue;
    }
    std::uint64_t destination = 0;
    ReadIsoSigNumber(destination, text.c_str() + destinationAt, b);
    if (destination >= static_cast<std::uint64_t>(n)) {
      position = destinationAt;
      return TIsoSigError::kDestinationOutOfRange;
    }
    int index = 0;
    ReadIsoSigChar(word[permutationAt], index);
    if (index >= kVertexMapCount) {
      position = permutationAt;
      return TIsoSigError::kPermutationOutOfRange;
    }
    // Glue fails on a face that is already glued and on a face glued to itself.
    if (!tetrahedra.Glue(t, f, static_cast<int>(destination), VertexMapFromIndex(index))) {
      position = destinationAt;
      return TIsoSigError::kFaceAlreadyGlued;
    }
    destinationAt += static_cast<std::size_t>(b);
    ++permutationAt;
  }
  // 2n successful gluings glue all 4n faces, so the triangulation is closed.
  return TIsoSigError::kNone;
}

int IsoSignatureBoundaryFaces(std::string_view word) {
  // The stop flag is polled once per character and once per step, and every failure returns 0.
  TStopPoll poll;
  for (const char c : word) {
    poll.Step();
    int value = 0;
    if (!ReadIsoSigChar(c, value)) return 0;
  }
  const std::string text(word);
  int b = 0;
  int consumed = 0;
  const long size = IsoSignatureSize(text.c_str(), b, consumed);
  if (size < 1 || static_cast<std::uint64_t>(size) > word.size()) return 0;
  const int n = static_cast<int>(size);
  // The steps, read until every face is used.
  std::vector<int> actions;
  // Kind 0 uses one face and kinds 1 and 2 use two. Reading stops once all 4n faces are used, and
  // a gluing that needs two faces where only one is left drives freeFaces to -1.
  long long freeFaces = 4LL * n;
  std::size_t at = static_cast<std::size_t>(consumed);
  int boundary = 0;
  std::size_t reached = 0;
  while (freeFaces > 0) {
    poll.Step();
    if (at >= word.size()) return 0;
    int value = 0;
    ReadIsoSigChar(word[at++], value);
    for (int j = 0; j < 3 && freeFaces > 0; ++j) {
      const int action = (value >> (2 * j)) & 3;
      if (action == 3) return 0;
      actions.push_back(action);
      freeFaces -= action == 0 ? 1 : 2;
      boundary += action == 0 ? 1 : 0;
      reached += action == 2 ? 1 : 0;
    }
  }
  // freeFaces != 0 catches that overshoot, and boundary == 0 means a closed signature, which this
  // function does not count.
  if (freeFaces != 0 || boundary == 0 || word.size() != at + reached * (static_cast<std::size_t>(b) + 1)) return 0;
  // The walk, which must glue faces that are free and reach every tetrahedron.
  std::vector<char> used(4 * static_cast<std::size_t>(n), 0);
  // Only which faces are used is tracked; no tetrahedra are built.
  auto face = [&used](int t, int f) -> char& { return used[4 * static_cast<std::size_t>(t) + static_cast<std::size_t>(f)]; };
  std::size_t destinationAt = at;
  std::size_t permutationAt = at + reached * static_cast<std::size_t>(b);
  int t = 0;
  int f = 0;
  int nextNew = 1;
  for (const int action : actions) {
    poll.Step();
    // Finds the next unused face, tetrahedra in order and faces 0..3.
    while (t < n && face(t, f) != 0) {
      if (++f == 4) {
        f = 0;
        ++t;
      }
    }
    if (t >= n) return 0;
    // The current face is marked before its partner is checked, so a gluing of a face to itself
    // fails below.
    face(t, f) = 1;
    if (action == 0) continue;
    int other = nextNew;
    int otherFace = f;
    if (action == 1) {
      if (nextNew >= n) return 0;
      ++nextNew;
    } else {
      std::uint64_t destination = 0;
      ReadIsoSigNumber(destination, text.c_str() + destinationAt, b);
      destinationAt += static_cast<std::size_t>(b);
      int index = 0;
      ReadIsoSigChar(word[permutationAt++], index);
      if (destination >= static_cast<std::uint64_t>(n) || index >= kVertexMapCount) return 0;
      other = static_cast<int>(destination);
      // The partner face is the image of f under the gluing.
      otherFace = VertexMapFromIndex(index)[static_cast<std::size_t>(f)];
    }
    if (face(other, otherFace) != 0) return 0;
    face(other, otherFace) = 1;
  }
  // Every tetrahedron but the start must have been reached as new. For n = 1, the kinds 0, 0, 0, 0
  // fill two characters and reach nothing new, so a word of consumed + 2 characters gives 4.
  return nextNew == n ? boundary : 0;
}

std::string IsoSignatureOfLabelling(const TTetrahedronList& tetrahedra, int start,
                                    const TVertexMap& labelling, TTetrahedronList* relabelled) {
  TCanonicalWalk walk;
  // The walk fails for a start out of range or when it misses a tetrahedron, and then no text is
  // written.
  if (!WalkTriangulation(tetrahedra, start, labelling, walk)) return {};
  std::string text;
  EncodeSignatureWalk(walk, tetrahedra.Count(), text);
  if (relabelled != nullptr) RelabelledTetrahedra(tetrahedra, walk, *relabelled);
  return text;
}

std::string CanonicalIsoSignatureByFullWalks(const TTetrahedronList& tetrahedra,
                                             TTetrahedronList* canonical) {
  const int n = tetrahedra.Count();
  if (n < 1 || !tetrahedra.IsConnected()) return {};
  TCanonicalWalk walk;
  TCanonicalWalk bestWalk;
  std::string text;
  std::string best;
  // The 24 n walks cost O(n) each: the whole search is quadratic, minutes for
  // tens of thousands of tetrahedra, so the stop flag is read every million
  // tetrahedra walked (a few milliseconds). A triangulation of up to some
  // two hundred tetrahedra is done before the first reading: the searches
  // that take many small signatures keep their own stop handling.
  TStopPoll poll(1U << 20);
  // Only a strictly smaller text replaces best, so among equal texts the earliest start and
  // labelling win.
  for (int start = 0; start < n; ++start) {
    for (int index = 0; index < kVertexMapCount; ++index) {
      // Each walk counts n tetrahedra toward the million between readings of the stop flag.
      poll.Steps(static_cast<unsigned>(n));
      if (!WalkTriangulation(tetrahedra, start, VertexMapFromIndex(index), walk)) return {};
      EncodeSignatureWalk(walk, n, text);
      if (best.empty() || text < best) {
        best.swap(text);
        // The walk is swapped, not copied, and only when the relabelled triangulation is wanted.
        if (canonical != nullptr) std::swap(bestWalk, walk);
      }
    }
  }
  if (canonical != nullptr) RelabelledTetrahedra(tetrahedra, bestWalk, *canonical);
  return best;
}

std::string CanonicalIsoSignature(const TTetrahedronList& tetrahedra, TTetrahedronList* canonical) {
  TIsoSignatureCanoniser canoniser;
  canoniser.Load(tetrahedra);
  // A hand-made table that is not consistent gets the plain walks.
  if (!canoniser.IsConsistent()) return CanonicalIsoSignatureByFullWalks(tetrahedra, canonical);
  std::string best;
  // Compute gives false for no tetrahedra or a disconnected triangulation.
  if (!canoniser.Compute(best)) return {};
  if (canonical != nullptr) {
    // The canoniser keeps only the winning start and labelling, so that walk is made once more to
    // relabel.
    TCanonicalWalk walk;
    if (!WalkTriangulation(tetrahedra, canoniser.BestStart(), VertexMapFromIndex(canoniser.BestLabelling()), walk)) {
      return {};
    }
    RelabelledTetrahedra(tetrahedra, walk, *canonical);
  }
  return best;
}

#include "presentations/triangulations/iso_signature_code.h"

#include <vector>

#include "foundation/stop_poll.h"
#include "presentations/triangulations/canonical_walk.h"
#include "presentations/triangulations/iso_sig_alphabet.h"

namespace {

bool IsWordBreak(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\v'; }

// The next free face at or after (t, f), in the order tetrahedra from 0,
// faces 0..3; false when none is left.
void EncodeSignatureWalk(const TCanonicalWalk& walk, int n, std::string& text) {
  text.clear();
  const int b = n <= 62 ? 1 : Base64DigitCount(static_cast<std::uint64_t>(n));
  if (n <= 62) {
    WriteIsoSigChar(text, n);
  } else {
    WriteIsoSigChar(text, 63);
    WriteIsoSigChar(text, b);
    WriteIsoSigNumber(text, static_cast<std::uint64_t>(n), b);
  }
  const std::size_t count = walk.steps.size();
  for (std::size_t i = 0; i < count; i += 3) {
    int packed = 0;
    for (std::size_t j = 0; j < 3 && i + j < count; ++j) {
      packed |= static_cast<int>(walk.steps[i + j].kind) << (2 * j);
    }
    WriteIsoSigChar(text, packed);
  }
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
  if (word.size() <= 5) return false;
  std::string copy(word);
  long n = IsoSignatureTetrahedronCount(copy.c_str());
  if (n < 1) return false;
  return IsoSignatureLength(static_cast<std::uint64_t>(n)) == word.size();
}

TIsoSigError DecodeIsoSignature(std::string_view word, TTetrahedronList& tetrahedra,
                                std::size_t& position) {
  position = 0;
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
  const long size = IsoSignatureSize(text.c_str(), b, consumed);
  // Every tetrahedron needs at least two characters, so a size beyond the
  // word's length cannot be right (and is never allocated).
  if (size < 1 || static_cast<std::uint64_t>(size) > word.size()) {
    return TIsoSigError::kNotASignature;
  }
  const int n = static_cast<int>(size);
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
    for (int j = 0; j < 3 && static_cast<int>(actions.size()) < 2 * n; ++j) {
      const int action = (value >> (2 * j)) & 3;
      position = consumed + c;
      if (action == 3) return TIsoSigError::kInvalidAction;
      if (action == 0) return TIsoSigError::kBoundaryFace;
      if (action == 1 && ++newCount > n - 1) return TIsoSigError::kTooManyNewTetrahedra;
      if (action == 2) ++reachedCount;
      actions.push_back(action);
    }
  }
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
  for (int action : actions) {
    if (!NextFreeFace(tetrahedra, t, f)) {
      position = action == 2 ? destinationAt : consumed;
      return TIsoSigError::kNoFreeFace;
    }
    if (action == 1) {
      position = consumed;
      if (nextNew >= n) return TIsoSigError::kTooManyNewTetrahedra;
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

std::string IsoSignatureOfLabelling(const TTetrahedronList& tetrahedra, int start,
                                    const TVertexMap& labelling, TTetrahedronList* relabelled) {
  TCanonicalWalk walk;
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
  for (int start = 0; start < n; ++start) {
    for (int index = 0; index < kVertexMapCount; ++index) {
      poll.Steps(static_cast<unsigned>(n));
      if (!WalkTriangulation(tetrahedra, start, VertexMapFromIndex(index), walk)) return {};
      EncodeSignatureWalk(walk, n, text);
      if (best.empty() || text < best) {
        best.swap(text);
        if (canonical != nullptr) std::swap(bestWalk, walk);
      }
    }
  }
  if (canonical != nullptr) RelabelledTetrahedra(tetrahedra, bestWalk, *canonical);
  return best;
}

namespace {

// The 24 vertex maps as their lexicographic indices, with composition,
// inverse and images tabulated once so that a walk step is a few lookups.
struct TVertexMapIndexTables {
  std::uint8_t compose[kVertexMapCount][kVertexMapCount]{};  // index of a o b
  std::uint8_t inverse[kVertexMapCount]{};
  std::uint8_t image[kVertexMapCount][4]{};
  char kindsChar[64]{};  // the character of a packed triple of step kinds
  TVertexMapIndexTables() {
    for (int a = 0; a < kVertexMapCount; ++a) {
      const TVertexMap ma = VertexMapFromIndex(a);
      inverse[a] = static_cast<std::uint8_t>(VertexMapIndex(InverseVertexMap(ma)));
      for (int v = 0; v < 4; ++v) image[a][v] = ma[static_cast<std::size_t>(v)];
      for (int b = 0; b < kVertexMapCount; ++b) {
        compose[a][b] = static_cast<std::uint8_t>(
            VertexMapIndex(ComposeVertexMaps(ma, VertexMapFromIndex(b))));
      }
    }
    for (int v = 0; v < 64; ++v) kindsChar[v] = IsoSigChar(v);
  }
};

const TVertexMapIndexTables& IndexTables() {
  static const TVertexMapIndexTables tables;
  return tables;
}

// The walks of CanonicalIsoSignature with their storage kept from one start
// to the next. A walk writes its step kinds, the second section of the text,
// in the order it makes the steps, and the text of every start has the same
// first section (the size). So the walk compares each kinds character with
// the least text so far as soon as the character is complete, and gives up
// the start at the first larger one: no continuation can make it the least.
class TCanonicalWalker {
 public:
  explicit TCanonicalWalker(const TTetrahedronList& tetrahedra)
      : n_(tetrahedra.Count()),
        neighbour_(4 * static_cast<std::size_t>(n_)),
        gluing_(4 * static_cast<std::size_t>(n_)),
        stamp_(static_cast<std::size_t>(n_), 0),
        number_(static_cast<std::size_t>(n_)),
        label_(static_cast<std::size_t>(n_)),
        order_(static_cast<std::size_t>(n_)),
        destinations_(4 * static_cast<std::size_t>(n_)),
        maps_(4 * static_cast<std::size_t>(n_)) {
    for (int t = 0; t < n_; ++t) {
      for (int f = 0; f < 4; ++f) {
        const std::size_t at = 4 * static_cast<std::size_t>(t) + static_cast<std::size_t>(f);
        neighbour_[at] = tetrahedra.At(t).neighbour[f];
        gluing_[at] = static_cast<std::uint8_t>(VertexMapIndex(tetrahedra.At(t).gluing[f]));
      }
    }
    if (n_ <= 62) {
      WriteIsoSigChar(header_, n_);
    } else {
      digits_ = Base64DigitCount(static_cast<std::uint64_t>(n_));
      WriteIsoSigChar(header_, 63);
      WriteIsoSigChar(header_, digits_);
      WriteIsoSigNumber(header_, static_cast<std::uint64_t>(n_), digits_);
    }
  }

  // Walks from (start, labelling) and replaces best by the walk's text when
  // that is less (or best is empty). True when best was replaced.
  bool Improve(int start, int labelling, std::string& best) {
    const TVertexMapIndexTables& tables = IndexTables();
    ++epoch_;
    stamp_[static_cast<std::size_t>(start)] = epoch_;
    number_[static_cast<std::size_t>(start)] = 0;
    label_[static_cast<std::size_t>(start)] = static_cast<std::uint8_t>(labelling);
    order_[0] = start;
    int reachedCount = 1;
    int reachedSteps = 0;
    // Against best: 0 tied so far, -1 already less.
    int state = best.empty() ? -1 : 0;
    std::size_t position = header_.size();
    int packed = 0;
    int slot = 0;
    text_.assign(header_);

    // Appends one kinds character; false when the text is now greater.
    auto emit = [&](char c) {
      text_.push_back(c);
      if (state == 0) {
        if (position >= best.size()) return false;  // best is a proper prefix
        const char b = best[position];
        if (c > b) return false;
        if (c < b) state = -1;
      }
      ++position;
      return true;
    };

    for (int k = 0; k < reachedCount; ++k) {
      const int place = order_[static_cast<std::size_t>(k)];
      const std::uint8_t label = label_[static_cast<std::size_t>(place)];
      const std::uint8_t unlabel = tables.inverse[label];
      for (int l = 0; l < 4; ++l) {
        const int face = tables.image[unlabel][l];
        const std::size_t at = 4 * static_cast<std::size_t>(place) + static_cast<std::size_t>(face);
        const int other = neighbour_[at];
        int kind = 0;
        if (other >= 0) {
          const std::uint8_t gluing = gluing_[at];
          const std::size_t o = static_cast<std::size_t>(other);
          if (stamp_[o] != epoch_) {
            // The new tetrahedron is labelled so that the gluing reads as the
            // identity.
            stamp_[o] = epoch_;
            number_[o] = reachedCount;
            order_[static_cast<std::size_t>(reachedCount++)] = other;
            label_[o] = tables.compose[label][tables.inverse[gluing]];
            kind = 1;
          } else {
            const int m = number_[o];
            const std::uint8_t q = tables.compose[tables.compose[label_[o]][gluing]][unlabel];
            if (m < k || (m == k && tables.image[q][l] < l)) continue;  // met from the other side
            destinations_[static_cast<std::size_t>(reachedSteps)] = m;
            maps_[static_cast<std::size_t>(reachedSteps)] = q;
            ++reachedSteps;
            kind = 2;
          }
        }
        packed |= kind << (2 * slot);
        if (++slot == 3) {
          if (!emit(tables.kindsChar[packed])) return false;
          packed = 0;
          slot = 0;
        }
      }
    }
    if (slot > 0 && !emit(tables.kindsChar[packed])) return false;
    if (reachedCount != n_) return false;  // not reached: cannot happen when connected

    for (int r = 0; r < reachedSteps; ++r) {
      WriteIsoSigNumber(text_, static_cast<std::uint64_t>(destinations_[static_cast<std::size_t>(r)]),
                        digits_);
    }
    for (int r = 0; r < reachedSteps; ++r) {
      text_.push_back(tables.kindsChar[maps_[static_cast<std::size_t>(r)]]);
    }
    if (state == 0 && !(text_ < best)) return false;
    best.swap(text_);
    return true;
  }

 private:
  int n_;
  int digits_ = 1;
  std::string header_;
  std::vector<int> neighbour_;        // 4 place + face -> place of the neighbour
  std::vector<std::uint8_t> gluing_;  // 4 place + face -> index of the gluing
  // A place is reached in the current walk when its stamp is the walk's epoch,
  // so no array is cleared between walks.
  std::vector<unsigned> stamp_;
  unsigned epoch_ = 0;
  std::vector<int> number_;          // place -> new number
  std::vector<std::uint8_t> label_;  // place -> index of old vertex -> new label
  std::vector<int> order_;           // new number -> place
  std::vector<int> destinations_;    // reached steps in order
  std::vector<std::uint8_t> maps_;
  std::string text_;
};

}  // namespace

std::string CanonicalIsoSignature(const TTetrahedronList& tetrahedra, TTetrahedronList* canonical) {
  const int n = tetrahedra.Count();
  if (n < 1 || !tetrahedra.IsConnected()) return {};
  // The tabulated walk needs every gluing to be a vertex map inside the list
  // and glued back by its inverse; a hand-made table that is not gets the
  // plain walks.
  if (!tetrahedra.IsConsistent()) return CanonicalIsoSignatureByFullWalks(tetrahedra, canonical);
  TCanonicalWalker walker(tetrahedra);
  std::string best;
  int bestStart = 0;
  int bestLabelling = 0;
  // As in the full walks, the stop flag is read once a million tetrahedra
  // could have been walked (each walk counted whole, though most stop early).
  TStopPoll poll(1U << 20);
  for (int start = 0; start < n; ++start) {
    for (int index = 0; index < kVertexMapCount; ++index) {
      poll.Steps(static_cast<unsigned>(n));
      if (walker.Improve(start, index, best)) {
        bestStart = start;
        bestLabelling = index;
      }
    }
  }
  if (canonical != nullptr) {
    TCanonicalWalk walk;
    if (!WalkTriangulation(tetrahedra, bestStart, VertexMapFromIndex(bestLabelling), walk)) return {};
    RelabelledTetrahedra(tetrahedra, walk, *canonical);
  }
  return best;
}

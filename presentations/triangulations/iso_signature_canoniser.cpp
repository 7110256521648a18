#include "presentations/triangulations/iso_signature_canoniser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "foundation/stop_poll.h"
#include "presentations/triangulations/iso_sig_alphabet.h"
#include "presentations/triangulations/iso_signature_code.h"

// The 24 vertex maps as their lexicographic indices, with composition,
// inverse and images tabulated, so that a walk step is a few lookups; and
// the first kinds character of every face pattern of a start tetrahedron.
//
// A pattern gives each face f of a tetrahedron t a code: 4 + g when f is
// glued to face g of t itself, else the first face glued to the same
// neighbour as f (f itself when none before it is). The walk from t with a
// labelling visits t's faces in the order of their new labels; a face is a
// "new" step when its neighbour is met for the first time, a "reached" step
// when it was met by an earlier face or is t itself, and passed over when it
// is glued to a face of t with a smaller label. When t is not the whole
// triangulation at most one pair of its faces is glued together, so its
// faces make at least three steps: the first kinds character.
struct TIsoSignatureCanoniser::TTables {
  std::uint8_t compose[kVertexMapCount][kVertexMapCount]{};  // index of a o b
  std::uint8_t inverse[kVertexMapCount]{};
  std::uint8_t image[kVertexMapCount][4]{};
  char digit[64]{};                    // the character of a value 0..63
  std::int8_t indexOfImages[256]{};    // 64 a + 16 b + 4 c + d -> index; -1 none
  std::uint8_t leastFirst[4096]{};     // pattern -> least first kinds character
  std::uint32_t leastLabellings[4096]{};  // pattern -> labellings that give it

  TTables() {
    for (int a = 0; a < kVertexMapCount; ++a) {
      const TVertexMap ma = VertexMapFromIndex(a);
      inverse[a] = static_cast<std::uint8_t>(VertexMapIndex(InverseVertexMap(ma)));
      for (int v = 0; v < 4; ++v) image[a][v] = ma[static_cast<std::size_t>(v)];
      for (int b = 0; b < kVertexMapCount; ++b) {
        compose[a][b] = static_cast<std::uint8_t>(VertexMapIndex(ComposeVertexMaps(ma, VertexMapFromIndex(b))));
      }
    }
    for (int v = 0; v < 64; ++v) digit[v] = IsoSigChar(v);
    for (int i = 0; i < 256; ++i) {
      const TVertexMap m = {static_cast<std::uint8_t>(i >> 6), static_cast<std::uint8_t>((i >> 4) & 3),
                            static_cast<std::uint8_t>((i >> 2) & 3), static_cast<std::uint8_t>(i & 3)};
      indexOfImages[i] = static_cast<std::int8_t>(VertexMapIndex(m));
    }
    for (int pattern = 0; pattern < 4096; ++pattern) {
      // A pattern no tetrahedron has (a face coded by a later face, or glued
      // to itself) is never looked up: leaving out the four in five that
      // are such spares most of the first signature's cost.
      if (!IsPattern(pattern)) continue;
      std::uint8_t least = 0xff;
      std::uint32_t labellings = 0;
      for (int labelling = 0; labelling < kVertexMapCount; ++labelling) {
        const std::uint8_t c = static_cast<std::uint8_t>(digit[FirstKinds(pattern, labelling)]);
        if (c < least) {
          least = c;
          labellings = 0;
        }
        if (c == least) labellings |= 1U << labelling;
      }
      leastFirst[pattern] = least;
      leastLabellings[pattern] = labellings;
    }
  }

  static bool IsPattern(int pattern) {
    for (int f = 0; f < 4; ++f) {
      const int code = (pattern >> (3 * f)) & 7;
      if (code < 4 ? code > f : code - 4 == f) return false;
    }
    return true;
  }

  // The packed kinds of the first three steps of a start with the pattern
  // and labelling (fewer steps leave their kinds 0; no real start has
  // fewer).
  int FirstKinds(int pattern, int labelling) const {
    const std::uint8_t unlabel = inverse[labelling];
    int packed = 0;
    int slot = 0;
    unsigned met = 0;
    for (int l = 0; l < 4 && slot < 3; ++l) {
      const int face = image[unlabel][l];
      const int code = (pattern >> (3 * face)) & 7;
      int kind = 1;
      if (code >= 4) {
        if (image[labelling][code - 4] < l) continue;  // glued to an earlier face of the start
        kind = 2;
      } else if ((met >> code) & 1U) {
        kind = 2;
      } else {
        met |= 1U << code;
      }
      packed |= kind << (2 * slot++);
    }
    return packed;
  }
};

const TIsoSignatureCanoniser::TTables& TIsoSignatureCanoniser::Tables() {
  static const TTables tables;
  return tables;
}

TIsoSignatureCanoniser::TIsoSignatureCanoniser() : tables_(&Tables()) {}

void TIsoSignatureCanoniser::Reset(int n) {
  n_ = n < 0 ? 0 : n;
  const std::size_t faces = 4 * static_cast<std::size_t>(n_);
  neighbour_.assign(faces, -1);
  map_.assign(faces, kIdentityVertexMap);
  gluing_.assign(faces, 0);
  if (stamp_.size() < static_cast<std::size_t>(n_)) {
    stamp_.assign(static_cast<std::size_t>(n_), 0);
    epoch_ = 0;
  }
  number_.resize(static_cast<std::size_t>(n_));
  label_.resize(static_cast<std::size_t>(n_));
  order_.resize(static_cast<std::size_t>(n_));
  destinations_.resize(faces);
  maps_.resize(faces);
  // The longest text: the size, a kinds character per three of at most 4n
  // steps, and a destination and a map per step.
  text_.clear();
  digits_ = WriteIsoSigSize(text_, n_);
  headerSize_ = text_.size();
  text_.resize(headerSize_ + (faces + 2) / 3 + faces * (static_cast<std::size_t>(digits_) + 1));
}

void TIsoSignatureCanoniser::SetFace(int t, int f, int neighbour, const TVertexMap& gluing) {
  const std::size_t at = 4 * static_cast<std::size_t>(t) + static_cast<std::size_t>(f);
  neighbour_[at] = neighbour < 0 ? -1 : neighbour;
  map_[at] = gluing;
  const bool small = gluing[0] < 4 && gluing[1] < 4 && gluing[2] < 4 && gluing[3] < 4;
  gluing_[at] = small ? tables_->indexOfImages[(gluing[0] << 6) | (gluing[1] << 4) | (gluing[2] << 2) | gluing[3]]
                      : std::int8_t{-1};
}

void TIsoSignatureCanoniser::Load(const TTetrahedronList& tetrahedra) {
  Reset(tetrahedra.Count());
  for (int t = 0; t < n_; ++t) {
    const TTetrahedron& tetrahedron = tetrahedra.At(t);
    for (int f = 0; f < 4; ++f) SetFace(t, f, tetrahedron.neighbour[f], tetrahedron.gluing[f]);
  }
}

bool TIsoSignatureCanoniser::IsConsistent() const {
  const TTables& tables = *tables_;
  for (int t = 0; t < n_; ++t) {
    for (int f = 0; f < 4; ++f) {
      const std::size_t at = 4 * static_cast<std::size_t>(t) + static_cast<std::size_t>(f);
      const int u = neighbour_[at];
      if (u < 0) continue;
      const int g = gluing_[at];
      if (u >= n_ || g < 0) return false;
      const int back = tables.image[g][f];
      if (u == t && back == f) return false;
      const std::size_t there = 4 * static_cast<std::size_t>(u) + static_cast<std::size_t>(back);
      if (neighbour_[there] != t || gluing_[there] != tables.inverse[g]) return false;
    }
  }
  return true;
}

TTetrahedronList TIsoSignatureCanoniser::AsList() const {
  TTetrahedronList tetrahedra;
  tetrahedra.Reset(n_);
  for (int t = 0; t < n_; ++t) {
    for (int f = 0; f < 4; ++f) {
      const std::size_t at = 4 * static_cast<std::size_t>(t) + static_cast<std::size_t>(f);
      tetrahedra.At(t).neighbour[f] = neighbour_[at];
      tetrahedra.At(t).gluing[f] = map_[at];
    }
  }
  return tetrahedra;
}

bool TIsoSignatureCanoniser::Walk(int start, int labelling, std::string& best) {
  if (++epoch_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0U);
    epoch_ = 1;
  }
  // Everything the loop reads is held in locals: the characters it writes
  // could otherwise alias any member, and every member would be read again
  // after each one.
  const TTables& tables = *tables_;
  const std::uint32_t epoch = epoch_;
  std::uint32_t* const stamp = stamp_.data();
  std::int32_t* const number = number_.data();
  std::uint8_t* const label = label_.data();
  std::int32_t* const order = order_.data();
  std::int32_t* const destinations = destinations_.data();
  std::uint8_t* const maps = maps_.data();
  const std::int32_t* const neighbour = neighbour_.data();
  const std::int8_t* const gluing = gluing_.data();
  char* const out = text_.data();
  const unsigned char* const least = reinterpret_cast<const unsigned char*>(best.data());
  const std::size_t leastSize = best.size();
  stamp[start] = epoch;
  number[start] = 0;
  label[start] = static_cast<std::uint8_t>(labelling);
  order[0] = start;
  int reachedCount = 1;
  int reachedSteps = 0;
  // Against best: true while tied so far, false once less (or no best).
  bool tied = leastSize != 0;
  std::size_t position = headerSize_;
  int packed = 0;
  int slot = 0;
  // Writes the kinds character of the steps packed so far; false once the
  // text is larger than best.
  auto writeKinds = [&]() {
    const unsigned char c = static_cast<unsigned char>(tables.digit[packed]);
    out[position] = static_cast<char>(c);
    if (tied) {
      if (position >= leastSize || c > least[position]) return false;
      tied = c == least[position];
    }
    ++position;
    return true;
  };

  for (int k = 0; k < reachedCount; ++k) {
    const int place = order[k];
    const std::uint8_t own = label[place];
    const std::uint8_t* const faces = tables.image[tables.inverse[own]];
    const std::uint8_t back = tables.inverse[own];
    const std::int32_t* const neighbours = neighbour + 4 * place;
    const std::int8_t* const gluings = gluing + 4 * place;
    for (int l = 0; l < 4; ++l) {
      const int face = faces[l];
      const int other = neighbours[face];
      int kind = 0;
      if (other >= 0) {
        const std::uint8_t map = static_cast<std::uint8_t>(gluings[face]);
        if (stamp[other] != epoch) {
          // The new tetrahedron is labelled so that the gluing reads as the
          // identity.
          stamp[other] = epoch;
          number[other] = reachedCount;
          order[reachedCount++] = other;
          label[other] = tables.compose[own][tables.inverse[map]];
          kind = 1;
        } else {
          const int m = number[other];
          if (m < k) continue;  // met from the other side
          const std::uint8_t q = tables.compose[tables.compose[label[other]][map]][back];
          if (m == k && tables.image[q][l] < l) continue;
          destinations[reachedSteps] = m;
          maps[reachedSteps] = q;
          ++reachedSteps;
          kind = 2;
        }
      }
      packed |= kind << (2 * slot);
      if (++slot == 3) {
        if (!writeKinds()) return false;
        packed = 0;
        slot = 0;
      }
    }
  }
  if (slot > 0 && !writeKinds()) return false;
  if (reachedCount != n_) {
    reachedAll_ = false;
    return false;
  }
  const std::size_t kindsEnd = position;
  for (int r = 0; r < reachedSteps; ++r) {
    std::uint32_t value = static_cast<std::uint32_t>(destinations[r]);
    for (int d = 0; d < digits_; ++d) {
      out[position++] = tables.digit[value & 63U];
      value >>= 6;
    }
  }
  for (int r = 0; r < reachedSteps; ++r) out[position++] = tables.digit[maps[r]];
  const std::string_view text(out, position);
  if (tied && text.substr(kindsEnd).compare(std::string_view(best).substr(std::min(kindsEnd, leastSize))) >= 0) {
    return false;
  }
  best.assign(text);
  return true;
}

// The second kinds character of a start whose tetrahedron t is glued to
// itself nowhere: the kind of t's fourth face, then the first two steps of
// tetrahedron 1, the neighbour across t's face labelled 0 (its own face 0,
// glued back to t, and any other face glued to t were met from t's side).
// -1 when tetrahedron 1 makes fewer than two steps, or t is glued to
// itself.
int TIsoSignatureCanoniser::SecondCharacter(std::uint32_t start) const {
  const TTables& tables = *tables_;
  const int t = static_cast<int>(start / 32U);
  const int labelling = static_cast<int>(start % 32U);
  const std::int32_t* const around = neighbour_.data() + 4 * t;
  if (around[0] == t || around[1] == t || around[2] == t || around[3] == t) return -1;
  const std::uint8_t* const faces = tables.image[tables.inverse[labelling]];
  const int last = around[faces[3]];
  int packed = last == around[faces[0]] || last == around[faces[1]] || last == around[faces[2]] ? 2 : 1;
  const int u = around[faces[0]];
  const std::uint8_t own = tables.compose[labelling][tables.inverse[gluing_[4 * static_cast<std::size_t>(t) + faces[0]]]];
  const std::uint8_t* const uFaces = tables.image[tables.inverse[own]];
  const std::int32_t* const uAround = neighbour_.data() + 4 * u;
  const std::int8_t* const uGluings = gluing_.data() + 4 * u;
  int made = 0;
  int fresh = -1;  // a tetrahedron first met from u
  for (int l = 0; l < 4 && made < 2; ++l) {
    const int face = uFaces[l];
    const int v = uAround[face];
    if (v == t) continue;
    int kind = 2;
    if (v == u) {
      if (tables.image[own][tables.image[static_cast<std::uint8_t>(uGluings[face])][face]] < l) continue;
    } else if (v != around[0] && v != around[1] && v != around[2] && v != around[3] && v != fresh) {
      kind = 1;
      fresh = v;
    }
    packed |= kind << (2 * ++made);
  }
  if (made < 2) return -1;
  return static_cast<unsigned char>(tables.digit[packed]);
}

void TIsoSignatureCanoniser::KeepLeastSecondCharacter() {
  // A start whose second character is larger than another's cannot give
  // the least text; one whose character is not read here is kept.
  int least = 256;
  seconds_.resize(starts_.size());
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    seconds_[i] = static_cast<std::int16_t>(SecondCharacter(starts_[i]));
    if (seconds_[i] >= 0) least = std::min<int>(least, seconds_[i]);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    if (seconds_[i] < 0 || seconds_[i] == least) starts_[kept++] = starts_[i];
  }
  starts_.resize(kept);
}

bool TIsoSignatureCanoniser::Compute(std::string& signature) {
  signature.clear();
  bestStart_ = 0;
  bestLabelling_ = 0;
  if (n_ < 1) return false;
  if (!IsConsistent()) {
    signature = CanonicalIsoSignatureByFullWalks(AsList());
    return !signature.empty();
  }
  const TTables& tables = *tables_;
  // The candidate starts: every one, or on a closed triangulation of more
  // than one tetrahedron those whose first kinds character is the least.
  starts_.clear();
  bool closed = n_ > 1;
  for (std::size_t at = 0; at < neighbour_.size() && closed; ++at) closed = neighbour_[at] >= 0;
  if (closed) {
    std::uint8_t least = 0xff;
    for (int t = 0; t < n_; ++t) {
      const std::int32_t* const neighbours = neighbour_.data() + 4 * static_cast<std::size_t>(t);
      const std::int8_t* const gluings = gluing_.data() + 4 * static_cast<std::size_t>(t);
      int pattern = 0;
      for (int f = 0; f < 4; ++f) {
        int code = f;
        if (neighbours[f] == t) {
          code = 4 + tables.image[gluings[f]][f];
        } else {
          for (int g = 0; g < f; ++g) {
            if (neighbours[g] == neighbours[f]) {
              code = g;
              break;
            }
          }
        }
        pattern |= code << (3 * f);
      }
      const std::uint8_t first = tables.leastFirst[pattern];
      if (first > least) continue;
      if (first < least) {
        least = first;
        starts_.clear();
      }
      for (std::uint32_t labellings = tables.leastLabellings[pattern]; labellings != 0; labellings &= labellings - 1) {
        starts_.push_back(32U * static_cast<std::uint32_t>(t) + static_cast<std::uint32_t>(std::countr_zero(labellings)));
      }
    }
  } else {
    for (int t = 0; t < n_; ++t) {
      for (int index = 0; index < kVertexMapCount; ++index) {
        starts_.push_back(32U * static_cast<std::uint32_t>(t) + static_cast<std::uint32_t>(index));
      }
    }
  }
  if (closed && n_ >= 3 && starts_.size() > 1) KeepLeastSecondCharacter();
  reachedAll_ = true;
  // As in the full walks, the stop flag is read once a million tetrahedra
  // could have been walked (each walk counted whole, though most stop early).
  TStopPoll poll(1U << 20);
  for (const std::uint32_t start : starts_) {
    poll.Steps(static_cast<unsigned>(n_));
    const int place = static_cast<int>(start / 32U);
    const int labelling = static_cast<int>(start % 32U);
    if (Walk(place, labelling, signature)) {
      bestStart_ = place;
      bestLabelling_ = labelling;
    }
    // The first walk is never given up: when it does not reach every
    // tetrahedron the triangulation is not connected.
    if (!reachedAll_) {
      signature.clear();
      return false;
    }
  }
  return !signature.empty();
}

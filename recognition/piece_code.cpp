// Piece codes: builders, blocks and comparisons. See piece_code.h.
#include "recognition/piece_code.h"

#include <cmath>
#include <cstring>

#include "model/molecule_vertex.h"
#include "model/vertex.h"
#include "recognition/atom_table.h"

namespace {


// Tells whether, for a code of this type, the ball-count word breaks a tie left by the compared
// words; for any other type ComparePieceCodes answers kCodeUndecided instead.
bool BallCountDecides(int type) {
  return (type >= 1 && type <= 8) || (type >= 11 && type <= 14) || type == 16 || type == 17;
}

int Sign(std::int64_t x, std::int64_t y) {
  if (x == y) return kCodeEqual;
  return x < y ? kCodeLess : kCodeGreater;
}

// The census words of a table atom's key (the knot or link that its record
// presents: components, crossings, census index; 1, 0, 0 for a knot; else
// 0, 0, 0). A key is always set from a record's, and the record its index
// and sub-index name gives them all (the vertex keeps the first one too,
// which stands alone when the table holds no such record).
TWordQuintuple CensusWordsOfKey(const TAtomTriple& key) {
  if (key.first > 0) {
    if (const TTableRecord* record = LoadAtomTable().FindTableRecord({key.first, key.second, 0, 0, 0}))
      return record->GetKey();
  }
  return {key.first, key.second, key.third, 0, 0};
}

// Resize must come before SetWord, since SetWord ignores indices at or past the current size; the
// words Resize adds are zero.
TPieceCode NewCode(int type, int size) {
  TPieceCode code;
  code.Resize(size);
  code.SetWord(kCodeType, type);
  return code;
}

// A compared length of -1 or 0 means "the whole code". Before a block is
// appended it is made explicit: the block lies behind the compared words,
// and the whole code would otherwise grow to take it in (and its checksum
// and every comparison would read the block as the code's own words).
void PinCompareLength(TPieceCode& code) {
  if (code.Word(kCodeCompareLength) <= 0) code.SetWord(kCodeCompareLength, code.Size());
}

}  // namespace

// A fresh code is only the header: compare length -1 (the whole code), every block offset from the
// invariant one to the volume one at -1 (absent), and the reducibility cache at -1 (not yet
// tested).
TPieceCode::TPieceCode() : words_(kCodeHeaderWords, 0) {
  words_[kCodeSize] = kCodeHeaderWords;
  words_[kCodeCompareLength] = -1;
  for (int i = kCodeInvariantOffset; i <= kCodeVolumeOffset; ++i) words_[static_cast<std::size_t>(i)] = -1;
  words_[kCodeReducibleCache] = -1;
}

// Reads outside the code give 0 rather than failing, so block readers and sums may run past the
// end without harm to memory.
std::int32_t TPieceCode::Word(int i) const {
  return i >= 0 && i < Size() ? words_[static_cast<std::size_t>(i)] : 0;
}

// Writes to index 0 or outside the current size are dropped silently; the size word is kept in
// step by Resize, InsertWords and EraseWords instead.
void TPieceCode::SetWord(int i, std::int32_t value) {
  if (i > 0 && i < Size()) words_[static_cast<std::size_t>(i)] = value;
}

// A stored value outside 1..Size falls back to Size: -1 or 0 means the whole code, as does a value
// left too large after the code shrank.
int TPieceCode::CompareLength() const {
  const int n = Word(kCodeCompareLength);
  return n > 0 && n <= Size() ? n : Size();
}

// Never shrinks below the header; growing zero-fills, and the size word is rewritten directly
// because SetWord would refuse it.
void TPieceCode::Resize(int size) {
  if (size < kCodeHeaderWords) size = kCodeHeaderWords;
  words_.resize(static_cast<std::size_t>(size), 0);
  words_[kCodeSize] = size;
}

// position must lie in 0..Size(); nothing here checks it.
void TPieceCode::InsertWords(int position, const std::vector<std::int32_t>& words) {
  words_.insert(words_.begin() + position, words.begin(), words.end());
  words_[kCodeSize] = Size();
}

void TPieceCode::EraseWords(int position, int count) {
  words_.erase(words_.begin() + position, words_.begin() + position + count);
  words_[kCodeSize] = Size();
}

// Pins the compared part to everything present now, so blocks appended afterwards lie outside it
// and outside the checksum unless a caller widens the compare length.
void TPieceCode::Finish() {
  words_[kCodeCompareLength] = Size();
  UpdateChecksum(*this);
}

TPieceCode BuildTrivialCode() {
  TPieceCode code = NewCode(kTrivialCode, kTrivialCodeWords);
  code.Finish();
  return code;
}

TPieceCode BuildLensCode(int p, int q) {
  TPieceCode code = NewCode(kLensCode, kLensCodeWords);
  code.SetWord(16, p);
  code.SetWord(17, q);
  code.Finish();
  return code;
}

TPieceCode BuildPieceCode(const TObjectHeader* vertex, int mode) {
  // Pair count: 1 for a solid torus, 0 for exceptional and virtual atoms, else the vertex's own
  // count; with n pairs the first entries sit at 27..26+n and the second at 27+n..26+2n, e.g. n =
  // 3 gives a 33-word code with a at 27–29 and b at 30–32.
  const int type = TMoleculeVertex::AtomType(vertex);
  const int n = type == kSolidTorusAtom ? 1
                : (type == kExceptionalAtom || type == kVirtualAtom)
                    ? 0
                    : TMoleculeVertex::PairCount(vertex);
  TPieceCode code = NewCode(kSeifertCode, 2 * n + 27);
  switch (type) {
    case kSolidTorusAtom:
      code.SetWord(22, 1);
      code.SetWord(23, 1);
      code.SetWord(24, 0);
      code.SetWord(25, -1);
      break;
    case kExceptionalAtom: {
      TAtomTriple key;
      TMoleculeVertex::Triple(vertex, key);
      // The census words (-a, b, c) first: atoms presenting a knot or a
      // link sort before the plain records, as their own codes do.
      const TWordQuintuple census = CensusWordsOfKey(key);
      code.SetWord(16, 1);
      code.SetWord(17, -census.keyA);
      code.SetWord(18, census.keyB);
      code.SetWord(19, census.keyC);
      code.SetWord(20, key.first);
      code.SetWord(21, key.second);
      code.SetWord(22, 1);
      code.SetWord(23, TVertex::Valency(vertex));
      code.SetWord(24, 2);
      code.SetWord(25, 0x7FFFFFFE);
      break;
    }
    case kVirtualAtom:
      code.SetWord(23, 1);
      code.SetWord(24, -1);
      code.SetWord(25, -2147483647);
      break;
    default:
      code.SetWord(22, 1);
      code.SetWord(23, TMoleculeVertex::FlagC(vertex));
      code.SetWord(24, TMoleculeVertex::FlagB(vertex) != 1 ? 1 : 0);
      code.SetWord(25, -TMoleculeVertex::FlagA(vertex));
      break;
  }
  code.SetWord(26, n);
  bool zeroPair = false;
  for (int i = 0; i < n; ++i) {
    int a = 0;
    int b = 0;
    TMoleculeVertex::PairAt(vertex, i, a, b);
    if (type == kSolidTorusAtom && n == 1) {
      // A solid torus is the filling (1, 0) whatever slope it carries.
      a = 1;
      b = 0;
    }
    // In mode 2 a pair (1, b) is stored as (1, 0), except on a solid torus, which was set to (1,
    // 0) already.
    if (mode == 2 && type != kSolidTorusAtom && a == 1) b = 0;
    // Records whether any pair has first entry 0, in the header's own flag word.
    if (a == 0) zeroPair = true;
    code.SetWord(27 + i, a);
    code.SetWord(27 + n + i, b);
  }
  code.SetWord(kCodeZeroPairFlag, zeroPair ? 1 : 0);
  code.Finish();
  return code;
}

// With m word entries the code has m + 21 words: entries at 16..15+m, word 16+m left at 0, matrix
// at 17+m..20+m; e.g. m = 2 puts the matrix at 19–22 in a 23-word code.
TPieceCode BuildBundleCode(const std::vector<std::int32_t>& word, const std::int32_t matrix[4]) {
  const int m = static_cast<int>(word.size());
  TPieceCode code = NewCode(kBundleCode, m + 21);
  for (int i = 0; i < m; ++i) code.SetWord(16 + i, word[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 4; ++i) code.SetWord(17 + m + i, matrix[i]);
  code.Finish();
  return code;
}

TPieceCode BuildBundleMatrixCode(const std::int32_t matrix[4]) { return BuildBundleCode({}, matrix); }

// Counts that should rank higher are stored negated, because comparison is ascending word by word:
// more Seifert atoms, vertices or edges sort earlier.
TPieceCode BuildSpineRecordCode(const TSpineRecordCounts& counts) {
  TPieceCode code = NewCode(kSpineRecordCode, kSpineRecordWords);
  code.SetWord(kCodeWord13, counts.virtualAtoms);
  code.SetWord(kSpineRecordSeifertAtomsWord, -counts.seifertAtoms);
  code.SetWord(kSpineRecordSpheresWord, counts.boundarySpheres);
  code.SetWord(kSpineRecordComplexityWord, counts.complexity);
  code.SetWord(kSpineRecordVerticesWord, -counts.vertices);
  code.SetWord(kSpineRecordEdgesWord, -counts.edges);
  code.SetWord(kSpineRecordSignatureWord, counts.signatureComparable ? -1 : 0);
  code.Finish();
  return code;
}

TPieceCode BuildUnrecognizedCode(int virtualAtoms, int complexity) {
  TPieceCode code = NewCode(kUnrecognizedCode, 17);
  code.SetWord(kCodeWord13, virtualAtoms);
  code.SetWord(16, complexity);
  code.Finish();
  return code;
}

// Sums from the reducibility cache word up to the compare length, wrapping modulo 2^32, and stores
// the result in the checksum word.
std::int32_t UpdateChecksum(TPieceCode& code) {
  const auto checksum = static_cast<std::int32_t>(SumOfCodeWords(code, kCodeReducibleCache, code.CompareLength()));
  code.SetWord(kCodeChecksum, checksum);
  return checksum;
}

int HasInvariants(const TPieceCode& code) { return code.Word(kCodeInvariantOffset) > 0 ? 1 : 0; }

// The block is its length followed by the values, e.g. {5, 7} becomes {2, 5, 7}; a second call
// does nothing while an invariant block is present.
void AppendInvariants(TPieceCode& code, const std::vector<std::int32_t>& values) {
  if (HasInvariants(code)) return;
  PinCompareLength(code);
  std::vector<std::int32_t> block;
  block.reserve(values.size() + 1);
  block.push_back(static_cast<std::int32_t>(values.size()));
  block.insert(block.end(), values.begin(), values.end());
  const auto length = static_cast<std::int32_t>(block.size());
  const bool hasBlocks = code.Word(kCodeTextOffset) > 0 || code.Word(kCodeHomologyOffset) > 0 ||
                         code.Word(kCodeVolumeOffset) > 0;
  // For a spine record that already carries other blocks, the invariants go right behind the fixed
  // words: the homology offset counts words and shifts by length, while the text and volume
  // offsets count bytes and shift by 4 × length.
  if (code.Type() == kSpineRecordCode && hasBlocks) {
    // Directly behind the compared part, and part of it from now on.
    code.InsertWords(kSpineRecordWords, block);
    code.SetWord(kCodeInvariantOffset, kSpineRecordWords);
    if (code.Word(kCodeHomologyOffset) > 0)
      code.SetWord(kCodeHomologyOffset, code.Word(kCodeHomologyOffset) + length);
    for (int w : {kCodeTextOffset, kCodeVolumeOffset})
      if (code.Word(w) > 0) code.SetWord(w, code.Word(w) + 4 * length);
    code.SetWord(kCodeCompareLength, code.Word(kCodeCompareLength) + length);
  } else {
    // Otherwise the block goes at the end, past the pinned compare length, so it stays out of
    // comparisons and the checksum.
    const int at = code.Size();
    code.InsertWords(at, block);
    code.SetWord(kCodeInvariantOffset, at);
  }
  UpdateChecksum(code);
}

// Half-open range [from, to); the sum wraps modulo 2^32, matching the checksum word.
std::uint32_t SumOfCodeWords(const TPieceCode& code, int from, int to) {
  std::uint32_t sum = 0;
  for (int i = from; i < to; ++i) sum += static_cast<std::uint32_t>(code.Word(i));
  return sum;
}

// Rejects an offset inside the header or past the end, and a count longer than the words behind
// it; then removes the block and shifts every later offset, e.g. at = 20 with count 2 removes
// words 20–22 and moves a homology offset of 30 to 27.
int TakeInvariants(TPieceCode& code, std::vector<std::int32_t>& values) {
  const int at = code.Word(kCodeInvariantOffset);
  if (at < kCodeHeaderWords || at >= code.Size()) return 0;
  const std::int32_t count = code.Word(at);
  if (count < 0 || count > code.Size() - at - 1) return 0;
  const int length = count + 1;
  values.assign(code.Words().begin() + at + 1, code.Words().begin() + at + length);
  // Where the block lies inside the compared part, it leaves the part and
  // its sum.
  const bool compared = at < code.CompareLength();
  const std::uint32_t sum = SumOfCodeWords(code, at, at + length);
  code.EraseWords(at, length);
  code.SetWord(kCodeInvariantOffset, -1);
  if (code.Word(kCodeHomologyOffset) > at) code.SetWord(kCodeHomologyOffset, code.Word(kCodeHomologyOffset) - length);
  for (int w : {kCodeTextOffset, kCodeVolumeOffset})
    if (code.Word(w) > 4 * at) code.SetWord(w, code.Word(w) - 4 * length);
  // The checksum is reduced by the removed words' sum, modulo 2^32, instead of being recomputed;
  // both the checksum and the compare length change only when the block lay inside the compared
  // part.
  if (compared) {
    if (code.Word(kCodeCompareLength) > at) code.SetWord(kCodeCompareLength, code.Word(kCodeCompareLength) - length);
    code.SetWord(kCodeChecksum, static_cast<std::int32_t>(static_cast<std::uint32_t>(code.Word(kCodeChecksum)) - sum));
  }
  return 1;
}

namespace {

// An offset of 0 or below means the block is absent (returns 0); a block running past the end
// yields only the words that exist and still returns 1.
int ReadBlock(const TPieceCode& code, int offsetWord, std::vector<std::int32_t>& values) {
  values.clear();
  const int at = code.Word(offsetWord);
  if (at <= 0) return 0;
  const int count = code.Word(at);
  for (int i = 0; i < count && at + 1 + i < code.Size(); ++i) values.push_back(code.Word(at + 1 + i));
  return 1;
}

// The text offset counts bytes from the first word; the two strings lie back to back, each ending
// in NUL, and the second starts after the first one's terminator.
const char* TextAt(const TPieceCode& code, int which) {
  const int offset = code.Word(kCodeTextOffset);
  if (offset <= 0) return nullptr;
  const char* text = reinterpret_cast<const char*>(code.Words().data()) + offset;
  if (which == 2) text += std::strlen(text) + 1;
  return text;
}

}  // namespace

int GetInvariants(const TPieceCode& code, std::vector<std::int32_t>& values) {
  return ReadBlock(code, kCodeInvariantOffset, values);
}

// Appended once, behind the pinned compare length; the checksum is not touched because the block
// lies outside the compared part.
void AppendHomology(TPieceCode& code, const std::vector<std::int32_t>& values) {
  if (code.Word(kCodeHomologyOffset) > 0) return;
  PinCompareLength(code);
  const int at = code.Size();
  std::vector<std::int32_t> block{static_cast<std::int32_t>(values.size())};
  block.insert(block.end(), values.begin(), values.end());
  code.InsertWords(at, block);
  code.SetWord(kCodeHomologyOffset, at);
}

int ReadPieceCodeInvariants(const TPieceCode& code, std::vector<std::int32_t>& values) {
  return ReadBlock(code, kCodeHomologyOffset, values);
}

void AppendTextBlock(TPieceCode& code, const std::string& text, const std::string& signature) {
  if (code.Word(kCodeTextOffset) >= 0) return;
  PinCompareLength(code);
  const int old = code.Size();
  // Enough whole words for both strings and their terminators, e.g. 5 + 3 characters need 10 bytes
  // and get (10 / 4) + 1 = 3 words; the zero-filled spare bytes stay zero.
  const int grow = static_cast<int>((text.size() + signature.size() + 2) / 4 + 1);
  code.Resize(old + grow);
  code.SetWord(kCodeTextOffset, old * 4);
  // The pointer is taken after Resize, because the resize may move the word storage.
  auto* bytes = reinterpret_cast<char*>(code.Data()) + old * 4;
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  std::memcpy(bytes + text.size() + 1, signature.c_str(), signature.size() + 1);
  // An empty signature on a spine record clears its signature word, so IsSignatureComparable turns
  // false; the checksum is recomputed because that word is a compared word.
  if (signature.empty() && code.Type() == kSpineRecordCode) {
    code.SetWord(kSpineRecordSignatureWord, 0);
    UpdateChecksum(code);
  }
}

const char* GetPieceCodeText(const TPieceCode& code) { return TextAt(code, 1); }
const char* GetPieceCodeSecondText(const TPieceCode& code) { return TextAt(code, 2); }

// The double's bytes are copied as two words in the machine's byte order; the offset is in bytes,
// and every call appends two more words and repoints the offset.
void AppendVolume(TPieceCode& code, double volume) {
  PinCompareLength(code);
  const int old = code.Size();
  code.Resize(old + 2);
  code.SetWord(kCodeVolumeOffset, old * 4);
  std::int32_t halves[2];
  std::memcpy(halves, &volume, sizeof volume);
  code.SetWord(old, halves[0]);
  code.SetWord(old + 1, halves[1]);
}

// -2 tells a failed volume apart from -1, which means none was attempted; VolumeState maps these
// to 2, 1 for a stored value, and 0 otherwise.
void MarkVolumeFailed(TPieceCode& code) { code.SetWord(kCodeVolumeOffset, -2); }

int VolumeState(const TPieceCode& code) {
  const int w = code.Word(kCodeVolumeOffset);
  return w > 0 ? 1 : (w == -2 ? 2 : 0);
}

// Returns -1 unless a value is stored; dividing the byte offset by 4 gives the word where the two
// halves begin.
double GetVolumeValue(const TPieceCode& code) {
  if (VolumeState(code) != 1) return -1;
  const int at = code.Word(kCodeVolumeOffset) / 4;
  const std::int32_t halves[2] = {code.Word(at), code.Word(at + 1)};
  double volume = 0;
  std::memcpy(&volume, halves, sizeof volume);
  return volume;
}

int ComparePieceCodes(const TPieceCode& a, const TPieceCode& b) {
  const int na = a.CompareLength();
  const int nb = b.CompareLength();
  // The words from the type on describe the manifold; word 11 only caches
  // the reducibility test. The cache is -1 until the test has run, and a
  // summand of a connected sum holds 1 (the sum's answer) although the piece
  // alone may be irreducible, so a stored code and a fresh one of the same
  // manifold can hold different caches: equality never looks at it. Between
  // two different manifolds a cache known on both sides orders irreducible
  // codes before reducible ones.
  int first = kCodeUndecided;
  // Compares word by word from the type over the common compared length; the first difference
  // fixes the order.
  for (int i = kCodeType; i < na && i < nb && first == kCodeUndecided; ++i)
    if (a.Word(i) != b.Word(i)) first = a.Word(i) < b.Word(i) ? kCodeLess : kCodeGreater;
  // When one compared part is a prefix of the other, the shorter sorts first.
  if (first == kCodeUndecided && na != nb) first = na < nb ? kCodeLess : kCodeGreater;
  if (first != kCodeUndecided) {
    const std::int32_t ca = a.Word(kCodeReducibleCache);
    const std::int32_t cb = b.Word(kCodeReducibleCache);
    if (ca >= 0 && cb >= 0 && ca != cb) return ca < cb ? kCodeLess : kCodeGreater;
    return first;
  }
  // The compared words are equal, so only the listed types fall back to the ball count; all others
  // stay undecided.
  if (!BallCountDecides(a.Type())) return kCodeUndecided;
  return Sign(a.Word(kCodeBallCount), b.Word(kCodeBallCount));
}

// Looks at the first 17 words, header included, reducibility cache and checksum too, unlike
// ComparePieceCodes.
int CompareCodeHeads(const TPieceCode& a, const TPieceCode& b) {
  for (int i = 0; i < 17; ++i)
    if (a.Word(i) != b.Word(i)) return a.Word(i) < b.Word(i) ? kCodeLess : kCodeGreater;
  return kCodeEqual;
}

int IsSignatureComparable(const TPieceCode& code) {
  if (code.Type() == kSpineRecordCode) return code.Word(kSpineRecordSignatureWord) != 0 ? 1 : 0;
  return code.Type() == kUnrecognizedCode ? 0 : 1;
}

// Equal codes return kCodeEqual only when both carry a second text and the signatures match; a
// code that is not signature comparable, or a missing text, gives kCodeGreater.
int CompareSpineRecords(const TPieceCode& a, const TPieceCode& b) {
  if (a.Type() != b.Type()) return a.Type() < b.Type() ? kCodeLess : kCodeGreater;
  const int answer = ComparePieceCodes(a, b);
  if (answer == kCodeLess || answer == kCodeGreater) return answer;
  if (!IsSignatureComparable(a)) return kCodeGreater;
  const char* sa = GetPieceCodeSecondText(a);
  const char* sb = GetPieceCodeSecondText(b);
  if (sa == nullptr || sb == nullptr) return kCodeGreater;
  const int c = std::strcmp(sa, sb);
  return c == 0 ? kCodeEqual : (c < 0 ? kCodeLess : kCodeGreater);
}

// A multi-filled code has its count in word 19 and is flagged when word 16 is negative; any other
// code counts 1. Flagged codes sort first; unflagged codes put fewer first and flagged ones more
// first, e.g. an unflagged count of 1 sorts before an unflagged count of 3.
int CompareFilledAtoms(const TPieceCode& a, const TPieceCode& b) {
  if (a.Type() == kMultiFilledAtomCode || b.Type() == kMultiFilledAtomCode) {
    auto count = [](const TPieceCode& c) { return c.Type() == kMultiFilledAtomCode ? c.Word(19) : 1; };
    auto flag = [](const TPieceCode& c) { return c.Type() == kMultiFilledAtomCode && c.Word(16) < 0; };
    if (flag(a) != flag(b)) return flag(a) ? kCodeLess : kCodeGreater;
    if (count(a) != count(b)) {
      const bool fewerFirst = !flag(a);
      return (count(a) < count(b)) == fewerFirst ? kCodeLess : kCodeGreater;
    }
  }
  return ComparePieceCodes(a, b);
}

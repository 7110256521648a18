// The description of a recognised manifold. See manifold_description.h.
#include "recognition/manifold_description.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "foundation/checked_int64.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/table_atom_codes.h"
#include "shell/molecule_printer.h"
#include "shell/object_printers.h"
#include "shell/string_text.h"

namespace {

// Keys of the name texts that PrintSimpleName and PrintPieceName pass to StringText and
// FormatStringText.
enum : int {
  kTextSphere = 859,
  kTextProjectiveSpace = 860,
  kTextSphereProduct = 861,
  kTextSolidTorus = 862,
  kTextLens = 863,
  kTextSeifert = 864,
  kTextBundle = 865,
};

// The geometry word AddVolume writes when it stores a volume.
constexpr int kHyperbolicGeometryCode = 9;

// The inverse of q modulo p (p > 1, gcd(p, q) = 1) in [0, p); -1 when q has
// none.
std::int64_t InverseModulo(std::int64_t q, std::int64_t p) {
  // Extended Euclid on (p, q): each remainder r stays congruent to s times q modulo p, so when the
  // loop ends r0 is the gcd and s0 times q is congruent to it. For q = 3, p = 7 the loop ends with
  // r0 = 1 and s0 = -2, which is normalised to 5 (3 × 5 = 15 ≡ 1).
  std::int64_t r0 = p;
  std::int64_t r1 = q;
  std::int64_t s0 = 0;
  std::int64_t s1 = 1;
  while (r1 != 0) {
    const std::int64_t t = r0 / r1;
    std::int64_t r = r0 - t * r1;
    r0 = r1;
    r1 = r;
    std::int64_t s = s0 - t * s1;
    s0 = s1;
    s1 = s;
  }
  // A gcd other than 1, including q = 0 with p > 1, means q has no inverse.
  if (r0 != 1) return -1;
  s0 %= p;
  return s0 < 0 ? s0 + p : s0;
}

std::int32_t Narrow(std::int64_t x) {
  // Values outside 32 bits throw Out_of_Range rather than being truncated.
  if (x > INT32_MAX || x < INT32_MIN) throw Out_of_Range();
  return static_cast<std::int32_t>(x);
}

}  // namespace

std::int64_t NormalLensParameter(std::int64_t p, std::int64_t q) {
  // Signs are dropped, q is reduced modulo p and replaced by the smaller of q and p - q, then by
  // the least of that, its inverse and p minus the inverse. For (7, 3), q stays 3, its inverse is
  // 5, and the result is min(3, 5, 2) = 2.
  if (p < 0) p = -p;
  if (q < 0) q = -q;
  // p = 0 returns |q| unreduced and p = 1 returns 0; for q = 0 with p > 1 no inverse exists, so 0
  // is returned.
  if (p == 0) return q;
  q %= p;
  q = std::min(q, p - q);
  if (p == 1) return 0;
  const std::int64_t inverse = InverseModulo(q, p);
  if (inverse < 0) return q;
  return std::min({q, inverse, p - inverse});
}

TManifoldDescription::TManifoldDescription() = default;

TManifoldDescription::~TManifoldDescription() {
  // Long chains are unlinked iteratively so that their length never
  // reaches the stack.
  std::unique_ptr<TManifoldDescription> next = std::move(nextPresentation_);
  while (next != nullptr) next = std::move(next->nextPresentation_);
  // Each node dropped by either loop has had that link moved out first, so its own destructor only
  // walks its other chain.
  std::unique_ptr<TManifoldDescription> summand = std::move(nextSummand_);
  while (summand != nullptr) summand = std::move(summand->nextSummand_);
}

void TManifoldDescription::CopyTo(TManifoldDescription& target) const {
  // Copies the fields one by one: references, the presentation chain and the fifth text are not
  // copied, while the molecule and every summand are deep-copied, the summands recursively once
  // per link.
  target.reserved_ = reserved_;
  // SetName writes the name across the target's whole presentation chain.
  target.SetName(GetName());
  if (codeList_ != nullptr) target.codeList_ = std::make_unique<TPackedRecordListSet>(*codeList_);
  target.word3_ = word3_;
  target.mark_ = mark_;
  // A zero flag9 leaves the target's own value in place.
  if (flag9_ != 0) target.flag9_ = flag9_;
  if (molecule_ != nullptr) {
    auto copy = std::make_unique<TObjectTable>();
    molecule_->CopyTo(*copy, nullptr, 2);
    target.molecule_ = std::move(copy);
  }
  target.code_ = code_;
  // Runs after code_ is assigned, so the copied molecule's exceptional vertex reads the target's
  // code words and not the source's.
  target.AttachCodeToSpineRecordVertex();
  // Move lines are copied whole, however long.
  target.moveLines_.insert(target.moveLines_.end(), moveLines_.begin(), moveLines_.end());
  // AddSource drops sources whose name index and position are already present.
  for (const TSource& s : sources_) target.AddSource(s.nameIndex, s.position, s.subposition);
  // The entry text is the first one found along this node's presentation chain.
  if (const char* entry = GetEntryText(true)) target.SetEntryText(entry);
  if (hasSpineText_) target.SetSpineText(spineText_);
  if (nextSummand_ != nullptr) {
    auto summand = std::make_unique<TManifoldDescription>();
    nextSummand_->CopyTo(*summand);
    target.nextSummand_ = std::move(summand);
  }
}

TManifoldDescription* TManifoldDescription::GetPresentation(int n) {
  return const_cast<TManifoldDescription*>(std::as_const(*this).GetPresentation(n));
}

// n = 0 gives this node and n = 2 the node two links along the presentation chain; a negative n,
// or one past the end, gives null.
const TManifoldDescription* TManifoldDescription::GetPresentation(int n) const {
  if (n < 0) return nullptr;
  const TManifoldDescription* d = this;
  for (; d != nullptr && n > 0; --n) d = d->nextPresentation_.get();
  return d;
}

int TManifoldDescription::SetWord(int field, std::int32_t value) {
  switch (field) {
    case kDescriptionReserved:
      reserved_ = value;
      return 1;
    case kDescriptionWord3:
      word3_ = value;
      return 1;
    case kDescriptionMark:
      mark_ = value;
      return 1;
    case kDescriptionFlag9:
      flag9_ = value;
      return 1;
    default:
      // The other fields hold parts that the description owns; a raw word
      // written there would stand for no part at all.
      return 0;
  }
}

// Owned parts report only whether they are present, as 1 or 0; the plain words return their stored
// value, and kDescriptionCode reports 1.
std::int32_t TManifoldDescription::GetWord(int field) const {
  switch (field) {
    case kDescriptionReserved:
      return reserved_;
    case kDescriptionName:
      return hasName_ ? 1 : 0;
    case kDescriptionCodeList:
      return codeList_ != nullptr ? 1 : 0;
    case kDescriptionWord3:
      return word3_;
    case kDescriptionText5:
      return hasText5_ ? 1 : 0;
    case kDescriptionReferences:
    case kDescriptionReferenceValues:
      return references_.empty() ? 0 : 1;
    case kDescriptionMark:
      return mark_;
    case kDescriptionFlag9:
      return flag9_;
    case kDescriptionCode:
      return 1;
    case kDescriptionMolecule:
      return molecule_ != nullptr ? 1 : 0;
    case kDescriptionNextSummand:
      return nextSummand_ != nullptr ? 1 : 0;
    case kDescriptionMoveLines:
      return moveLines_.empty() ? 0 : 1;
    case kDescriptionSourceNames:
    case kDescriptionSourcePositions:
      return sources_.empty() ? 0 : 1;
    case kDescriptionEntryText:
      return hasEntryText_ ? 1 : 0;
    case kDescriptionSpineText:
      return hasSpineText_ ? 1 : 0;
    case kDescriptionNextPresentation:
      return nextPresentation_ != nullptr ? 1 : 0;
    default:  // kDescriptionResultRecord, or no field
      return 0;
  }
}

// Counts this node and every summand after it, so the result is at least 1.
int TManifoldDescription::CountSummands() const {
  int n = 0;
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextSummand_.get()) ++n;
  return n;
}

// Presentations whose code type is 0 are left out of the count.
int TManifoldDescription::CountTypedPresentations() const {
  int n = 0;
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get())
    if (d->code_.Type() != 0) ++n;
  return n;
}

// A null text clears the name on every presentation from this one on.
void TManifoldDescription::SetName(const char* text) {
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get()) {
    d->hasName_ = text != nullptr;
    d->name_ = text != nullptr ? text : "";
  }
}

void TManifoldDescription::SetEntryText(const char* text) {
  if (text == nullptr) return;
  // If this node has no entry text, the first later presentation that has one loses it, so the
  // text set here replaces it rather than adding a second one ahead of it.
  ClearEntryText();
  hasEntryText_ = true;
  entryText_ = text;
}

// With searchChain false only this node is consulted.
const char* TManifoldDescription::GetEntryText(bool searchChain) const {
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get()) {
    if (d->hasEntryText_) return d->entryText_.c_str();
    if (!searchChain) break;
  }
  return nullptr;
}

void TManifoldDescription::ClearEntryText() {
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get()) {
    if (!d->hasEntryText_) continue;
    d->hasEntryText_ = false;
    d->entryText_.clear();
    return;
  }
}

int TManifoldDescription::HasEntryText() const { return GetEntryText(true) != nullptr ? 1 : 0; }

int TManifoldDescription::HasSpineText() const {
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get())
    if (d->hasSpineText_) return 1;
  return 0;
}

void TManifoldDescription::SetSpineText(const TSpine* spine) {
  if (spine == nullptr) return;
  TOutput output;
  PrintCellList(output, spine, 3);
  // A null printed text is stored as an empty spine text.
  SetSpineText(std::string(output.Text() != nullptr ? output.Text() : ""));
}

void TManifoldDescription::SetCodeList(const TPackedRecordListSet* list) {
  codeList_ = list != nullptr ? std::make_unique<TPackedRecordListSet>(*list) : nullptr;
}

const TPackedRecordListSet* TManifoldDescription::GetCodeList() const {
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get())
    if (d->codeList_ != nullptr) return d->codeList_.get();
  return nullptr;
}

void TManifoldDescription::AddCode(const TPackedRecordList& list) {
  // The set is created even when list is empty, so GetWord(kDescriptionCodeList) reports 1 after
  // any call.
  if (codeList_ == nullptr) codeList_ = std::make_unique<TPackedRecordListSet>();
  if (list.Count() > 0) codeList_->Add(list);
}

void TManifoldDescription::MergeCodeList(TManifoldDescription& other) {
  // Merging with itself, or with a description that has no list, does nothing; otherwise other
  // loses its list, either moved here whole or appended entry by entry.
  if (other.codeList_ == nullptr || &other == this) return;
  if (codeList_ == nullptr) {
    codeList_ = std::move(other.codeList_);
    return;
  }
  for (int i = 0; i < other.codeList_->Count(); ++i) codeList_->Add(*other.codeList_->At(i));
  other.codeList_.reset();
}

void TManifoldDescription::SetMark(int mark) {
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get()) d->mark_ = mark;
}

// The mark counts as set if any presentation from here on holds 1.
int TManifoldDescription::GetMark() const {
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get())
    if (d->mark_ == 1) return 1;
  return 0;
}

void TManifoldDescription::SetText5(const char* text) {
  // Only the first non-null text is kept; later calls are ignored.
  if (hasText5_ || text == nullptr) return;
  hasText5_ = true;
  text5_ = text;
}

void TManifoldDescription::AddReference(TManifoldDescription* entry, int value, bool keepFullInformation) {
  // Every existing reference to entry gets the new value. An entry not yet referenced is added
  // only to an empty list unless keepFullInformation is set, so with that flag false the list
  // holds just the first entry it was given.
  bool found = false;
  for (TReference& r : references_) {
    if (r.entry != entry) continue;
    r.value = value;
    found = true;
  }
  if (!found && (references_.empty() || keepFullInformation)) references_.push_back({entry, value});
}

void TManifoldDescription::RemoveReference(int i) {
  if (i < 0 || i >= static_cast<int>(references_.size())) return;
  references_.erase(references_.begin() + i);
}

// A value of 0 counts every reference; any other value counts only those holding it.
int TManifoldDescription::CountReferences(int value) const {
  int n = 0;
  for (const TReference& r : references_)
    if (value == 0 || r.value == value) ++n;
  return n;
}

// Returns the i-th reference among those matching value (0 matches all), or null when there are
// fewer.
TManifoldDescription* TManifoldDescription::GetReference(int i, int value) const {
  for (const TReference& r : references_) {
    if (value != 0 && r.value != value) continue;
    if (i-- == 0) return r.entry;
  }
  return nullptr;
}

int TManifoldDescription::GetReferenceValue(int i) const {
  if (i < 0 || i >= static_cast<int>(references_.size())) return 0;
  return references_[static_cast<std::size_t>(i)].value;
}

// balls and solidTori come from this node's code alone. The result is 0 if any summand has a solid
// torus, a code type from 11 to 17, or a molecule with a virtual atom.
int TManifoldDescription::IsClosed(int& balls, int& solidTori) const {
  balls = code_.Word(kCodeBallCount);
  solidTori = code_.Word(kCodeSolidTorusCount);
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextSummand_.get()) {
    const int type = d->code_.Type();
    if (d->code_.Word(kCodeSolidTorusCount) > 0 || (type >= 11 && type <= 17)) return 0;
    if (d->molecule_ != nullptr && d->molecule_->HasVirtualAtom()) return 0;
  }
  return 1;
}

int TManifoldDescription::GetRoughClass() const {
  // Returns 0 for a trivial code, 1 for a lens, 2 for the Seifert, compound and multi-filled cases
  // that pass the tests below, and -1 otherwise.
  switch (code_.Type()) {
    case kTrivialCode:
      return 0;
    case kLensCode:
      return 1;
    case kSeifertCode: {
      // Over S^2 with four exceptional fibres, or over RP^2 with three.
      const TObjectHeader* first = molecule_ != nullptr ? molecule_->First(kMoleculeVertexKind) : nullptr;
      if (first == nullptr) return -1;
      const int base = TMoleculeVertex::Classify(first);
      const int pairs = TMoleculeVertex::PairCount(first);
      return (base == kBaseSphere && pairs == 4) || (base == kBaseProjectivePlane && pairs == 3) ? 2 : -1;
    }
    case kCompoundCode: {
      // Two Seifert atoms over the disk with three fibres each, glued along
      // their tori with M12 = +-1.
      if (molecule_ == nullptr || molecule_->CountOfKind(kMoleculeVertexKind) != 2 ||
          molecule_->CountOfKind(kMoleculeEdgeKind) != 1)
        return -1;
      const int m12 = TMoleculeEdge::GluingQuad(molecule_->First(kMoleculeEdgeKind)).b;
      if (m12 != 1 && m12 != -1) return -1;
      for (int i = 0; i < 2; ++i) {
        const TObjectHeader* v = molecule_->NthOfKind(kMoleculeVertexKind, i);
        if (TMoleculeVertex::Classify(v) != kBaseDisk || TMoleculeVertex::PairCount(v) != 3) return -1;
      }
      return 2;
    }
    case kMultiFilledAtomCode: {
      TWordQuintuple key;
      GetAtomCodeKey(code_, key);
      return key.keyA == 3 && key.keyB == 6 && key.keyC == 1 ? 2 : -1;
    }
    default:
      return -1;
  }
}

int TManifoldDescription::CompareMoleculeNodes(const TManifoldDescription& a, const TManifoldDescription& b) {
  // Orders first by summand count, then summand by summand. Filled atoms and spine records use
  // their own comparisons when both sides are of that kind; all other pairs are compared by piece
  // codes.
  const int na = a.CountSummands();
  const int nb = b.CountSummands();
  if (na != nb) return na < nb ? kCodeLess : kCodeGreater;
  const TManifoldDescription* x = &a;
  const TManifoldDescription* y = &b;
  for (; x != nullptr && y != nullptr; x = x->nextSummand_.get(), y = y->nextSummand_.get()) {
    const int tx = x->code_.Type();
    const int ty = y->code_.Type();
    auto filled = [](int t) { return t == kFilledAtomCode || t == kMultiFilledAtomCode; };
    auto record = [](int t) { return t == kSpineRecordCode || t == kUnrecognizedCode; };
    int answer = 0;
    if (filled(tx) && filled(ty))
      answer = CompareFilledAtoms(x->code_, y->code_);
    else if (record(tx) && record(ty))
      answer = CompareSpineRecords(x->code_, y->code_);
    else
      answer = ComparePieceCodes(x->code_, y->code_);
    if (answer == kCodeLess || answer == kCodeGreater) return answer;
    // An undecided summand ends the comparison as equal, without looking at the rest.
    if (answer == kCodeUndecided) return kCodeEqual;
  }
  return kCodeEqual;
}

// Walks the presentation chain from this node and returns 1, with found set, at the first
// presentation equal to other. The walk goes on only while this presentation is reducible and
// other is not, or both agree in reducibility and this one compares less; *count is raised at most
// once for the whole walk.
int TManifoldDescription::FindEqualPresentation(TManifoldDescription& other, TManifoldDescription*& found,
                                                int* count) {
  bool counted = false;
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get()) {
    const int answer = CompareMoleculeNodes(*d, other);
    if (answer == kCodeEqual) {
      found = d;
      return 1;
    }
    if (d->nextPresentation_ == nullptr) return 0;
    // IsReducible may fill the reducibility cache of either description as a side effect.
    const int r1 = d->IsReducible();
    const int r2 = other.IsReducible();
    if (!((r1 == 1 && r2 == 0) || (r1 == r2 && answer == kCodeLess))) return 0;
    if (count != nullptr && !counted) {
      ++*count;
      counted = true;
    }
  }
  return 0;
}

void TManifoldDescription::SortSummands() {
  // A single summand is already sorted.
  if (nextSummand_ == nullptr) return;
  struct TPart {
    TPieceCode code;
    std::unique_ptr<TObjectTable> molecule;
  };
  std::vector<TPart> parts;
  // The boundary counts of all summands are totalled first, because after sorting they end up on
  // the head alone.
  int balls = 0;
  int s2xs1 = 0;
  int solidTori = 0;
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextSummand_.get()) {
    int b = 0;
    int s = 0;
    int t = 0;
    d->GetBoundaryCounts(b, s, t);
    balls = CheckedIntSum(balls, b);
    s2xs1 = CheckedIntSum(s2xs1, s);
    solidTori = CheckedIntSum(solidTori, t);
  }
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextSummand_.get()) {
    d->code_.SetWord(kCodeBallCount, 0);
    d->code_.SetWord(kCodeS2xS1Count, 0);
    d->code_.SetWord(kCodeSolidTorusCount, 0);
    // Each summand's counts are zeroed and its reducibility cache cleared before its code and
    // molecule are taken out into parts.
    d->code_.SetWord(kCodeReducibleCache, -1);
    parts.push_back({d->code_, std::move(d->molecule_)});
  }
  // Selection of the least remaining code; the earliest of equal ones wins.
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextSummand_.get()) {
    // Selection sort: each node in turn takes the least remaining code together with its molecule.
    // ComparePieceCodes must answer kCodeLess to displace the current pick, so among equal codes
    // the earlier one wins; codes C, A, B with A < B < C end as A, B, C.
    std::size_t least = 0;
    for (std::size_t i = 1; i < parts.size(); ++i)
      if (ComparePieceCodes(parts[i].code, parts[least].code) == kCodeLess) least = i;
    d->molecule_ = std::move(parts[least].molecule);
    d->SetPieceCode(parts[least].code);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(least));
  }
  SetBoundaryCounts(balls, s2xs1, solidTori);
  // After SetBoundaryCounts computes the head's cache, every summand is marked reducible.
  SetReducibilityAlongSummands(1);
}

int TManifoldDescription::GetMoveLine(int i, char* buffer, std::size_t max) const {
  const std::string* line = MoveLine(i);
  if (line == nullptr || buffer == nullptr || max == 0) return 0;
  // Copies at most max - 1 characters and terminates the buffer; with max = 4 the line "abcdef"
  // gives "abc".
  const std::size_t n = std::min(line->size(), max - 1);
  std::memcpy(buffer, line->data(), n);
  buffer[n] = '\0';
  return 1;
}

const std::string* TManifoldDescription::MoveLine(int i) const {
  if (i < 0 || i >= CountMoveLines()) return nullptr;
  return &moveLines_[static_cast<std::size_t>(i)];
}

void TManifoldDescription::AddSource(int nameIndex, int position, int subposition) {
  for (const TSource& s : sources_)
    if (s.nameIndex == nameIndex && s.position == position) return;
  sources_.push_back({nameIndex, position, subposition});
}

int TManifoldDescription::GetSource(int i, int& nameIndex, int& position, int& subposition) const {
  if (i < 0 || i >= CountSources()) return 0;
  const TSource& s = sources_[static_cast<std::size_t>(i)];
  nameIndex = s.nameIndex;
  position = s.position;
  subposition = s.subposition;
  return 1;
}

void TManifoldDescription::SetMolecule(TObjectTable* molecule) {
  // Takes ownership of molecule and drops the one held before.
  molecule_.reset(molecule);
  AttachCodeToSpineRecordVertex();
}

void TManifoldDescription::CopyMoleculesIntoCurrentHeap() {
  // Every molecule of every presentation, and of each of its summands, is replaced by a copy made
  // here; SetMolecule deletes the old one and re-attaches the code.
  for (TManifoldDescription* p = this; p != nullptr; p = p->nextPresentation_.get()) {
    for (TManifoldDescription* s = p; s != nullptr; s = s->nextSummand_.get()) {
      if (s->molecule_ == nullptr) continue;
      auto copy = std::make_unique<TObjectTable>();
      s->molecule_->CopyTo(*copy, nullptr, 2);
      s->SetMolecule(copy.release());
    }
  }
}

void TManifoldDescription::SetPieceCode(const TPieceCode& code) {
  code_ = code;
  AttachCodeToSpineRecordVertex();
}

void TManifoldDescription::AppendInvariants(const std::vector<std::int32_t>& values) {
  ::AppendInvariants(code_, values);
  AttachCodeToSpineRecordVertex();
}

void TManifoldDescription::AttachCodeToSpineRecordVertex() {
  const int type = code_.Type();
  if ((type != kSpineRecordCode && type != kUnrecognizedCode) || molecule_ == nullptr) return;
  // Only a molecule with exactly one exceptional atom has its vertex linked to the code.
  if (molecule_->CountAtomsOfType(kExceptionalAtom) != 1) return;
  TObjectHeader* vertex = molecule_->NthExceptionalAtom(0);
  // The vertex reads the code's words; they move whenever the code changes,
  // so every change of the code passes through here.
  TMoleculeVertex::SetPiece(vertex, code_.Words().data());
  TMoleculeVertex::SetMarkWord(vertex, 0);
}

void TManifoldDescription::SetComplexity(int complexity) {
  // Written into every summand's code and mirrored as the vertex count of each molecule.
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextSummand_.get()) {
    d->code_.SetWord(kCodeComplexity, complexity);
    if (d->molecule_ != nullptr) d->molecule_->SetVertexCount(complexity);
  }
}

void TManifoldDescription::LowerComplexity(int complexity) {
  // A stored value of -1 marks an unset complexity; otherwise the value only goes down: stored 5
  // with complexity 3 becomes 3, and with 7 it stays 5.
  const int stored = GetComplexity();
  if (stored == -1 || stored > complexity) SetComplexity(complexity);
}

int TManifoldDescription::GetGeometry() const {
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get())
    if (d->code_.Word(kCodeGeometry) != 0) return d->code_.Word(kCodeGeometry);
  return 0;
}

int TManifoldDescription::HasVolume() const {
  // The first presentation with a non-zero volume state decides.
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get())
    if (const int state = VolumeState(d->code_); state != 0) return state;
  return 0;
}

double TManifoldDescription::GetVolume() const {
  // A volume is returned only when that deciding state is 1; -1 stands for no volume.
  if (HasVolume() != 1) return -1;
  for (const TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get())
    if (VolumeState(d->code_) == 1) return GetVolumeValue(d->code_);
  return -1;
}

void TManifoldDescription::AddVolume(double volume) {
  ::AppendVolume(code_, volume);
  // Storing a volume also sets the geometry word, which GetGeometry reads.
  code_.SetWord(kCodeGeometry, kHyperbolicGeometryCode);
  AttachCodeToSpineRecordVertex();
}

void TManifoldDescription::MarkVolumeFailed() { ::MarkVolumeFailed(code_); }

void TManifoldDescription::SetLensCode(std::int64_t p, std::int64_t q) {
  if (p < 0) p = -p;
  // q is normalised by NormalLensParameter, and both values are narrowed to 32 bits, which throws
  // if either does not fit; (7, -3) is stored as (7, 2).
  code_ = BuildLensCode(Narrow(p), Narrow(NormalLensParameter(p, q)));
}

int TManifoldDescription::GetLensParameters(int& p, int& q) const {
  if (code_.Type() != kLensCode) return 0;
  // Words 16 and 17 hold p and q of a lens code.
  p = code_.Word(16);
  q = code_.Word(17);
  return 1;
}

void TManifoldDescription::SetBoundaryCounts(int balls, int s2xs1, int solidTori) {
  code_.SetWord(kCodeBallCount, balls);
  code_.SetWord(kCodeS2xS1Count, s2xs1);
  code_.SetWord(kCodeSolidTorusCount, solidTori);
  // The cache is cleared so that IsReducible recomputes it from the new counts before the checksum
  // is updated over the code.
  code_.SetWord(kCodeReducibleCache, -1);
  IsReducible();
  UpdateChecksum(code_);
  if (molecule_ != nullptr) {
    // The molecule mirrors the counts: counter A holds balls, C holds S2xS1 and B holds solid
    // tori.
    molecule_->SetCounterA(balls);
    molecule_->SetCounterC(s2xs1);
    molecule_->SetCounterB(solidTori);
  }
}

void TManifoldDescription::AddBoundaryCounts(int balls, int s2xs1, int solidTori) {
  int b = 0;
  int s = 0;
  int t = 0;
  GetBoundaryCounts(b, s, t);
  SetBoundaryCounts(CheckedIntSum(b, balls), CheckedIntSum(s, s2xs1), CheckedIntSum(t, solidTori));
}

void TManifoldDescription::GetBoundaryCounts(int& balls, int& s2xs1, int& solidTori) const {
  balls = code_.Word(kCodeBallCount);
  s2xs1 = code_.Word(kCodeS2xS1Count);
  solidTori = code_.Word(kCodeSolidTorusCount);
}

int TManifoldDescription::IsReducible() {
  // A cache below 0 means unknown, which runs the full test and stores its answer.
  if (code_.Word(kCodeReducibleCache) >= 0) return code_.Word(kCodeReducibleCache);
  int summands = 0;
  int s2xs1 = 0;
  int zeroPair = 0;
  return IsReducible(summands, s2xs1, zeroPair);
}

int TManifoldDescription::IsReducible(int& summands, int& s2xs1, int& zeroPair) {
  summands = CountSummands();
  s2xs1 = code_.Word(kCodeS2xS1Count);
  zeroPair = code_.Word(kCodeZeroPairFlag) == 1 ? 1 : 0;
  const int type = code_.Type();
  bool pieceTest = false;
  // With the cache unknown, a lens with word 16 zero, or a Seifert piece over S^2 or RP^2 as
  // described below, counts as reducible by itself; with a known cache, the cached value is used
  // instead.
  if (code_.Word(kCodeReducibleCache) < 0) {
    if (type == kLensCode) {
      pieceTest = code_.Word(16) == 0;
    } else if (type == kSeifertCode && molecule_ != nullptr) {
      // A Seifert piece over S^2 or RP^2 without exceptional fibres is
      // S^2xS^1 or RP^3 # RP^3.
      TObjectHeader* first = molecule_->First(kMoleculeVertexKind);
      const int base = TMoleculeVertex::Classify(first);
      if (base == kBaseSphere || base == kBaseProjectivePlane) {
        const int n = TMoleculeVertex::PairCount(first);
        int a = 0;
        int b = 0;
        if (n == 1) TMoleculeVertex::PairAt(first, 0, a, b);
        // No fibre pair, or a single pair (1, 0), passes the test.
        pieceTest = n == 0 || (n == 1 && a == 1 && b == 0);
      }
    }
  } else {
    pieceTest = code_.Word(kCodeReducibleCache) == 1;
  }
  const int solidTori = code_.Word(kCodeSolidTorusCount);
  // The piece counts as reducible with more than one summand, any S2xS1, a Seifert code with the
  // zero-pair flag, a passed piece test, two or more solid tori, or one solid torus on a
  // non-trivial code. A trivial code with one solid torus is not reducible.
  const bool reducible = summands > 1 || s2xs1 > 0 || (type == kSeifertCode && zeroPair == 1) ||
                         pieceTest || solidTori > 1 || (solidTori == 1 && type != kTrivialCode);
  code_.SetWord(kCodeReducibleCache, reducible ? 1 : 0);
  return reducible ? 1 : 0;
}

int TManifoldDescription::IsReducibleAnyPresentation() {
  // Returns the first non-zero answer along the presentation chain, filling each presentation's
  // cache on the way.
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextPresentation_.get())
    if (const int r = d->IsReducible(); r != 0) return r;
  return 0;
}

int TManifoldDescription::HasBoundaryAtom() const {
  return molecule_ != nullptr && molecule_->CountAtomsOfType(kExceptionalAtom) > 0 ? 1 : 0;
}

int TManifoldDescription::GetBundleMatrices(std::vector<std::int32_t>& monodromy, std::int32_t matrix[4]) const {
  if (code_.Type() != kBundleCode) return 0;
  // Words from 16: the monodromy word (entries non-zero), a zero word, then
  // the matrix row by row.
  int at = 16;
  // For words 2, 3, 0, a, b, c, d starting at word 16, the monodromy is {2, 3} and the matrix {a,
  // b, c, d}. If fewer than four words follow the zero, 0 is returned and neither output is
  // written.
  std::vector<std::int32_t> word;
  while (at < code_.Size() && code_.Word(at) != 0) word.push_back(code_.Word(at++));
  if (at + 4 >= code_.Size()) return 0;
  for (int i = 0; i < 4; ++i) matrix[i] = code_.Word(at + 1 + i);
  monodromy = std::move(word);
  return 1;
}

int TManifoldDescription::GetSpineComplexity() const {
  // Other code types have no spine complexity and give -1.
  if (code_.Type() == kSpineRecordCode) return code_.Word(kSpineRecordComplexityWord);
  if (code_.Type() == kUnrecognizedCode) return code_.Word(16);
  return -1;
}

void TManifoldDescription::SetReducibilityAlongSummands(int value) {
  for (TManifoldDescription* d = this; d != nullptr; d = d->nextSummand_.get())
    d->code_.SetWord(kCodeReducibleCache, value);
}

int TManifoldDescription::IsRecognized() const {
  const int type = code_.Type();
  // These code types count as recognised; a spine record or an unrecognised code counts only if
  // its molecule holds a Seifert atom.
  if ((type >= 1 && type <= 6) || type == 9 || (type >= 11 && type <= 13)) return 1;
  if ((type == kSpineRecordCode || type == kUnrecognizedCode) && molecule_ != nullptr)
    return molecule_->CountAtomsOfType(kSeifertAtom) > 0 ? 1 : 0;
  return 0;
}

int TManifoldDescription::PrintSimpleName(TOutput& output) const {
  const int type = code_.Type();
  // Prints one of the fixed name texts when the code matches it; 0 is returned when none of the
  // cases below applies.
  if (type == kTrivialCode) {
    const int s = code_.Word(kCodeS2xS1Count);
    const int t = code_.Word(kCodeSolidTorusCount);
    if (s == 0 && t == 0) {
      output.AppendText(StringText(kTextSphere).c_str());
      return 4;
    }
    if (s == 1 && t == 0) {
      output.AppendText(StringText(kTextSphereProduct).c_str());
      return 2;
    }
    if (t == 1 && s == 0) {
      output.AppendText(StringText(kTextSolidTorus).c_str());
      return 3;
    }
    return 4;
  }
  // A lens whose words 16 and 17 are 2 and 1 prints the projective-space text.
  if (type == kLensCode && code_.Word(16) == 2 && code_.Word(17) == 1) {
    output.AppendText(StringText(kTextProjectiveSpace).c_str());
    return 4;
  }
  if (type == 11 && molecule_ != nullptr && molecule_->CountOfKind(kMoleculeVertexKind) == 2 &&
      molecule_->CountAtomsOfType(kSolidTorusAtom) == 1 && molecule_->CountAtomsOfType(kVirtualAtom) == 1) {
    output.AppendText(StringText(kTextSolidTorus).c_str());
    return 4;
  }
  return 0;
}

int TManifoldDescription::PrintPieceName(TOutput& output) const {
  // A simple name, when one applies, takes precedence over the type-specific names below.
  if (PrintSimpleName(output) != 0) return 1;
  switch (code_.Type()) {
    case kLensCode:
      output.AppendText(FormatStringText(kTextLens, static_cast<unsigned>(code_.Word(16)),
                                         static_cast<unsigned>(code_.Word(17)))
                            .c_str());
      return 1;
    case kSeifertCode: {
      output.AppendText(StringText(kTextSeifert).c_str());
      TObjectHeader* first = molecule_ != nullptr ? molecule_->First(kMoleculeVertexKind) : nullptr;
      if (first != nullptr) {
        output.AppendText(" ");
        // The Seifert invariants are printed from the first molecule vertex when the molecule has
        // one.
        PrintSeifertInvariants(output, first);
      }
      return 1;
    }
    case kBundleCode: {
      // The matrix follows the monodromy word and its terminating zero.
      int at = kCodeHeaderWords;
      while (at < code_.Size() && code_.Word(at) != 0) ++at;
      // at now indexes the first matrix word and at - 1 is the terminating zero, so the monodromy
      // is printed in braces only when it has at least one word.
      ++at;
      output.AppendText(FormatStringText(kTextBundle, code_.Word(at), code_.Word(at + 1),
                                         code_.Word(at + 2), code_.Word(at + 3))
                            .c_str());
      if (at - 1 > kCodeHeaderWords) {
        output.AppendText("\t{");
        for (int i = kCodeHeaderWords; i < at - 1; ++i) output.AppendText(FormatText("%d ", code_.Word(i)).c_str());
        output.AppendText("}");
      }
      return 1;
    }
    case kFilledAtomCode:
    case kMultiFilledAtomCode:
    case kTableAtomCode:
    case kFreeMultiFilledAtomCode:
      // All atom code types print through the table atom name.
      return PrintTableAtomName(output, code_);
    default:
      return 0;
  }
}

#include "recognition/result_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include "foundation/file_replacement.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/molecule_chain.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "recognition/description_building.h"
#include "recognition/entry_classification.h"
#include "recognition/entry_normal_form.h"
#include "recognition/entry_surfaces.h"
#include "recognition/entry_volume.h"
#include "recognition/graph_manifold_assembling.h"
#include "recognition/manifold_key.h"
#include "recognition/table_atom_codes.h"
#include "shell/object_printers.h"
#include "model/exact_homology.h"

namespace {

// Homology of spines this large is not computed after a run: it is costly
// and the entry is still usable without it.
constexpr int kMaxVerticesForHomology = 56;

// A description can be compared with stored presentations when it has a
// type other than "entirely unrecognised", a spine record only when its
// isomorphism signature decides equality.
bool IsTyped(const TManifoldDescription& d) {
  const int type = d.GetTypeCode();
  return type != 0 && IsSignatureComparable(d.GetPieceCode()) != 0;
}

bool HasSeifertAtom(const TManifoldDescription& d) {
  for (const TManifoldDescription* s = &d; s != nullptr; s = s->GetNextSummand())
    if (s->GetMolecule() != nullptr && s->GetMolecule()->CountAtomsOfType(kSeifertAtom) > 0) return true;
  return false;
}

bool IsUntypedCode(int type) { return type == kSpineRecordCode || type == kUnrecognizedCode; }

// A presentation names the manifold when every summand is named.
bool NamesEverySummand(const TManifoldDescription& d) {
  for (const TManifoldDescription* s = &d; s != nullptr; s = s->GetNextSummand())
    if (s->IsRecognized() == 0) return false;
  return true;
}

// A prime Seifert piece over the sphere with infinite homology may leave its
// name open (IsNamedSeifertEntry); its homology is that of its code, else
// the one the entry has from a result spine.
bool IsNamedPrime(const TManifoldDescription& d, const std::vector<std::int32_t>* entryHomology,
                  bool bundlePresentation) {
  if (d.GetNextSummand() != nullptr || d.GetTypeCode() != kSeifertCode) return true;
  std::vector<std::int32_t> homology;
  if (GetInvariants(d.GetPieceCode(), homology) == 0 && entryHomology != nullptr) homology = *entryHomology;
  return IsNamedSeifertEntry(d, homology, bundlePresentation) != 0;
}

// A table atom with open tori and nothing else (a knot or link exterior the
// table knows) is as far as a name goes: no filling is left to find. Without
// this a Till Main search on such a spine never meets its goal and runs its
// whole schedule.
bool IsCuspedTableAtom(const TManifoldDescription& d) {
  const int type = d.GetTypeCode();
  return d.GetNextSummand() == nullptr && (type == kTableAtomCode || type == 15);
}

int Compare(const TManifoldDescription& a, const TManifoldDescription& b) {
  return TManifoldDescription::CompareMoleculeNodes(a, b);
}

// A key that two presentations share whenever they compare equal, so that
// a lookup compares only the presentations of its key. Equal presentations
// have as many summands, and their first summands (the comparison may stop
// there) have the same type, except that the two kinds of Dehn filling
// compare with each other, and the same code words from the type on (the
// word before the type caches reducibility and is filled in later, so it is
// left out). Codes too short to hold the type get key 0, which every lookup
// also searches.
constexpr std::uint64_t kShortCodeKey = 0;

std::uint64_t PresentationKey(const TManifoldDescription& d) {
  const TPieceCode& code = d.GetPieceCode();
  const int length = code.CompareLength();
  if (length <= kCodeType) return kShortCodeKey;
  std::uint64_t key = 1469598103934665603ULL;
  auto mix = [&key](std::int64_t value) {
    key ^= static_cast<std::uint64_t>(value);
    key *= 1099511628211ULL;
  };
  mix(d.CountSummands());
  const int type = code.Type();
  const bool filled = type == kFilledAtomCode || type == kMultiFilledAtomCode;
  mix(filled ? kFilledAtomCode : type);
  if (!filled) {
    mix(length);
    for (int i = kCodeType + 1; i < length; ++i) mix(code.Word(i));
  }
  return key == kShortCodeKey ? 1 : key;
}

}  // namespace

int CountChainVertices(TSpine& spine) {
  int vertices = 0;
  for (TSpine* part = &spine; part != nullptr; part = part->Next()) vertices += part->Objects().CountOfKind(kVertexKind);
  return vertices;
}

std::unique_ptr<TManifoldDescription> DescribeSpine(TSpine& spine, const TOptionValues& options,
                                                    bool ignoreAddedBalls) {
  auto description = std::make_unique<TManifoldDescription>();
  const int complexity = CountChainVertices(spine);
  TObjectTableList items;
  {
    TObjectTableListGuard freeItems(items);
    if (spine.MoleculeTable() != nullptr) AssembleMolecule(spine.MoleculeTable(), &items, nullptr, -1);
    if (!items.empty()) {
      BuildFromSpine(*description, *items.front(), -1, options, 0, ignoreAddedBalls);
    } else {
      description->SetTrivialCode();
    }
  }
  description->LowerComplexity(complexity);
  if (description->GetComplexity() == 0) description->SetComplexity(complexity);
  // The canonical form: trivial summands folded, reducible ones split into
  // prime summands.
  NormaliseSummands(description);
  NormaliseReducible(description, options);
  // The balls belong to the whole manifold: counted once, from the spine,
  // however often the split summands were rebuilt from their pieces.
  const TObjectTable none;
  SettleAddedBalls(*description, spine.MoleculeTable() != nullptr ? *spine.MoleculeTable() : none, ignoreAddedBalls);
  return description;
}

TManifoldTable::TManifoldTable(int ignoreReducible, int ignoreTrivial)
    : context_(std::make_unique<THeapContext>()),
      ignoreReducible_(ignoreReducible),
      ignoreTrivial_(ignoreTrivial),
      volume_(ComputeSpineVolume) {
  context_->Create();
}

TManifoldTable::~TManifoldTable() {
  // The entries first, while their heap is there; then the heap at once.
  byKey_.clear();
  keyOf_.clear();
  entries_.clear();
  context_->Destroy();
}

TManifoldTable::TScope::TScope(TManifoldTable& table) : table_(table) {
  if (table_.scopeDepth_ == 0) {
    PushHeapContext(*table_.context_);
    pushed_ = true;
  }
  ++table_.scopeDepth_;
}

TManifoldTable::TScope::~TScope() {
  --table_.scopeDepth_;
  if (pushed_) PopHeapContext(*table_.context_);
}

std::unique_ptr<TManifoldDescription> TManifoldTable::Adopt(std::unique_ptr<TManifoldDescription> d) {
  // Only the molecules live in a private heap; the rest of a description is
  // the caller's to hand over as it stands.
  d->CopyMoleculesIntoCurrentHeap();
  return d;
}

int TManifoldTable::GetReportKind() const {
  if (entries_.empty()) return 0;
  for (const TEntry& entry : entries_) {
    int balls = 0;
    int solidTori = 0;
    if (entry.presentations.front()->IsClosed(balls, solidTori) != 0) return 2;
  }
  return 1;
}

void TManifoldTable::SetCurrentSourceName(const std::string& name) {
  // A load swaps the list whole; the index then starts again.
  if (sourceIndexed_ > sourceNames_.size()) sourceIndexed_ = 0;
  if (sourceIndexed_ == 0) sourceIndex_.clear();
  for (; sourceIndexed_ < sourceNames_.size(); ++sourceIndexed_)
    sourceIndex_.emplace(sourceNames_[sourceIndexed_], static_cast<int>(sourceIndexed_));
  auto [it, added] = sourceIndex_.emplace(name, static_cast<int>(sourceNames_.size()));
  if (added) {
    sourceNames_.push_back(name);
    sourceIndexed_ = sourceNames_.size();
  }
  currentSource_ = it->second;
}

void TManifoldTable::SetSourcePosition(int position, int subposition) {
  position_ = position;
  subposition_ = subposition;
}

int TManifoldTable::SetCurrentSourceIndex(int i) {
  if (i < -1 || i >= static_cast<int>(sourceNames_.size())) return 0;
  currentSource_ = i;
  return 1;
}

const std::string* TManifoldTable::GetSourceName(int i) const {
  if (i < 0 || i >= static_cast<int>(sourceNames_.size())) return nullptr;
  return &sourceNames_[static_cast<std::size_t>(i)];
}

int TManifoldTable::CountPresentations() const {
  int count = 0;
  for (const TEntry& entry : entries_)
    for (const auto& p : entry.presentations) count += p->GetTypeCode() != 0 ? 1 : 0;
  return count;
}

int TManifoldTable::CountEntryPresentations(int i) const {
  if (i < 0 || i >= CountEntries()) return 0;
  return static_cast<int>(entries_[static_cast<std::size_t>(i)].presentations.size());
}

TManifoldDescription* TManifoldTable::GetEntry(int i, int p) const {
  if (i < 0 || i >= CountEntries()) return nullptr;
  const auto& list = entries_[static_cast<std::size_t>(i)].presentations;
  if (p < 0 || p >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(p)].get();
}

int TManifoldTable::IsEntryRecognised(int i) const {
  if (i < 0 || i >= CountEntries()) return 0;
  for (const auto& p : entries_[static_cast<std::size_t>(i)].presentations)
    if (p->GetMark() == 1) return 1;
  return 0;
}

void TManifoldTable::GetComplexityRange(int& smallest, int& largest) const {
  smallest = -1;
  largest = -1;
  for (const TEntry& entry : entries_) {
    const int c = entry.presentations.front()->GetComplexity();
    if (smallest == -1 || c < smallest) smallest = c;
    if (largest == -1 || c > largest) largest = c;
  }
}

int TManifoldTable::CountEntries(int typeFilter, int complexity) const {
  constexpr int kReducibleFilter = 20;
  int count = 0;
  for (const TEntry& entry : entries_) {
    TManifoldDescription& head = *entry.presentations.front();
    if (complexity != -1 && head.GetComplexity() != complexity) continue;
    const bool reducible = head.IsReducible() != 0;
    if (typeFilter == 0) {
      ++count;
    } else if (typeFilter == kReducibleFilter) {
      count += reducible ? 1 : 0;
    } else if (!reducible && head.GetTypeCode() == typeFilter) {
      int balls = 0;
      int s2xs1 = 0;
      int solidTori = 0;
      head.GetBoundaryCounts(balls, s2xs1, solidTori);
      count += s2xs1 == 0 && solidTori == 0 ? 1 : 0;
    }
  }
  return count;
}

int TManifoldTable::CountByGeometry(int geometry, int complexity) const {
  int count = 0;
  for (const TEntry& entry : entries_) {
    const TManifoldDescription& head = *entry.presentations.front();
    if ((complexity == -1 || head.GetComplexity() == complexity) && head.GetGeometry() == geometry) ++count;
  }
  return count;
}

// Irreducible S^3, or a lens space with p of 1, 2 or 3.
int TManifoldTable::IsTrivial(TManifoldDescription& d) const {
  if (d.IsReducible() != 0) return 0;
  if (d.GetTypeCode() == kTrivialCode) return 1;
  int p = 0;
  int q = 0;
  if (d.GetTypeCode() == kLensCode && d.GetLensParameters(p, q) != 0) return p >= 1 && p <= 3 ? 1 : 0;
  return 0;
}

int TManifoldTable::RejectionCode(TManifoldDescription& d) const {
  const bool allPresentations = mode_ == kModeAllPresentations;
  if (ignoreReducible_ != 0 && d.IsReducible() != 0)
    return allPresentations ? kLookupReducibleRejected : kLookupRecognised;
  if (ignoreTrivial_ != 0 && IsTrivial(d) != 0) return allPresentations ? kLookupTrivialRejected : kLookupRecognised;
  return 0;
}

void TManifoldTable::UseKeyIndex() {
  keyIndex_ = true;
  byKey_.clear();
  keyOf_.clear();
  for (const TEntry& entry : entries_)
    for (const auto& p : entry.presentations) IndexPresentation(*p);
}

void TManifoldTable::IndexPresentation(const TManifoldDescription& d) {
  if (!keyIndex_) return;
  const std::uint64_t key = PresentationKey(d);
  byKey_.emplace(key, &d);
  keyOf_[&d] = key;
}

void TManifoldTable::GiveEntryInvariants(TEntry& entry) {
  if (!entry.hasHomology) return;
  bool changed = false;
  for (const auto& p : entry.presentations)
    for (const TManifoldDescription* c = p.get(); c != nullptr; c = c->GetNextPresentation())
      changed = changed || HasInvariants(c->GetPieceCode()) == 0;
  if (!changed) return;
  UnindexEntry(entry);
  for (const auto& p : entry.presentations) {
    for (TManifoldDescription* c = p.get(); c != nullptr; c = c->GetNextPresentation())
      if (HasInvariants(c->GetPieceCode()) == 0) c->AppendInvariants(entry.homology);
    IndexPresentation(*p);
  }
}

void TManifoldTable::GiveLookUpInvariants(TManifoldDescription& d) const {
  if (hasLookUpHomology_ && HasInvariants(d.GetPieceCode()) == 0) d.AppendInvariants(lookUpHomology_);
}

void TManifoldTable::RestoreSortedOrder() {
  for (TEntry& entry : entries_) GiveEntryInvariants(entry);
  if (kind_ == kTableArrivalOrder || entries_.size() < 2) return;
  // Insertion by halving over the entries already in order: an entry that
  // orders after the one above it (all but spine records, whose invariants
  // did not count before, and most of those) stays where it is.
  std::vector<int> oldIndex(entries_.size());
  for (std::size_t i = 0; i < oldIndex.size(); ++i) oldIndex[i] = static_cast<int>(i);
  bool moved = false;
  TStopPoll poll;
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    poll.Step();
    const TManifoldDescription& head = *entries_[i].presentations.front();
    const TManifoldDescription& above = *entries_[i - 1].presentations.front();
    if (head.GetTypeCode() != kSpineRecordCode || above.GetTypeCode() != kSpineRecordCode ||
        Compare(head, above) != 1)
      continue;
    const std::size_t low = FirstEntryOrderingAfter(head, i);
    std::rotate(entries_.begin() + static_cast<std::ptrdiff_t>(low), entries_.begin() + static_cast<std::ptrdiff_t>(i),
                entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    std::rotate(oldIndex.begin() + static_cast<std::ptrdiff_t>(low), oldIndex.begin() + static_cast<std::ptrdiff_t>(i),
                oldIndex.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    moved = true;
  }
  if (!moved) return;
  std::vector<int> newIndex(entries_.size());
  for (std::size_t i = 0; i < oldIndex.size(); ++i) newIndex[static_cast<std::size_t>(oldIndex[i])] = static_cast<int>(i);
  for (TEntry& entry : entries_)
    for (int& d : entry.duplicates) d = newIndex[static_cast<std::size_t>(d)];
}

void TManifoldTable::UnindexEntry(const TEntry& entry) {
  if (!keyIndex_) return;
  for (const auto& p : entry.presentations) {
    const auto known = keyOf_.find(p.get());
    if (known == keyOf_.end()) continue;
    auto [first, last] = byKey_.equal_range(known->second);
    keyOf_.erase(known);
    for (auto it = first; it != last; ++it) {
      if (it->second == p.get()) {
        byKey_.erase(it);
        break;
      }
    }
  }
}

// The first (by entry, then by position) stored presentation equal to d
// among those of its key: the answer of the full scan.
void TManifoldTable::SetLookUpHomology(const std::vector<std::int32_t>* homology) {
  hasLookUpHomology_ = homology != nullptr;
  lookUpHomology_ = homology != nullptr ? *homology : std::vector<std::int32_t>();
}

bool TManifoldTable::MayHoldLookedUp(const TEntry& entry) const {
  return !hasLookUpHomology_ || !entry.hasHomology || HomologyGroupsEqual(entry.homology, lookUpHomology_) != 0;
}

bool TManifoldTable::MayJoin(const TEntry& a, const TEntry& b) {
  if (a.hasHomology && b.hasHomology && HomologyGroupsEqual(a.homology, b.homology) == 0) return false;
  const TManifoldDescription& x = *a.presentations.front();
  const TManifoldDescription& y = *b.presentations.front();
  if (x.HasVolume() != 1 || y.HasVolume() != 1) return true;
  // Volumes are approximate: the engine's results agree to far better than
  // this, while distinct closed hyperbolic manifolds of one homology differ
  // by far more.
  constexpr double kVolumeTolerance = 1e-6;
  const double v = x.GetVolume();
  const double w = y.GetVolume();
  return std::abs(v - w) <= kVolumeTolerance * std::max({1.0, v, w});
}

int TManifoldTable::FindEqualByKey(const TManifoldDescription& d, int& index, int& position) const {
  std::vector<const TManifoldDescription*> equal;
  for (const std::uint64_t key : {PresentationKey(d), kShortCodeKey}) {
    auto [first, last] = byKey_.equal_range(key);
    for (auto it = first; it != last; ++it)
      if (Compare(*it->second, d) == 2) equal.push_back(it->second);
  }
  if (equal.empty()) return 0;
  // Where they stand: a pass over pointers only, and only on a hit. The
  // homology test of an entry (a comparison of normal forms) is made only
  // for an entry that holds one of them, not for every entry passed.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const auto& list = entries_[i].presentations;
    std::size_t p = 0;
    while (p < list.size() && std::find(equal.begin(), equal.end(), list[p].get()) == equal.end()) ++p;
    if (p == list.size() || !MayHoldLookedUp(entries_[i])) continue;
    index = static_cast<int>(i);
    position = static_cast<int>(p);
    return 1;
  }
  return 0;
}

int TManifoldTable::FindEqualPresentation(const TManifoldDescription& d, int& index, int& position) const {
  if (keyIndex_ && PresentationKey(d) != kShortCodeKey) return FindEqualByKey(d, index, position);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!MayHoldLookedUp(entries_[i])) continue;
    const auto& list = entries_[i].presentations;
    for (std::size_t p = 0; p < list.size(); ++p) {
      if (Compare(*list[p], d) == 2) {
        index = static_cast<int>(i);
        position = static_cast<int>(p);
        return 1;
      }
    }
  }
  return 0;
}

void TManifoldTable::AddSource(TManifoldDescription& d) const {
  if (currentSource_ != -1) d.AddSource(currentSource_, position_, subposition_);
}

int TManifoldTable::Classify(int index) const {
  const TEntry& entry = entries_[static_cast<std::size_t>(index)];
  const std::vector<std::int32_t>* homology = entry.hasHomology ? &entry.homology : nullptr;
  bool bundle = false;
  for (const auto& p : entry.presentations)
    bundle = bundle || (p->GetNextSummand() == nullptr && p->GetTypeCode() == kBundleCode);
  int recognised = 0;
  for (const auto& p : entry.presentations) {
    // The presentations are kept unlinked, so the mark stays on this one.
    if (p->GetMark() != 1 && (IsCuspedTableAtom(*p) || (NamesEverySummand(*p) && IsNamedPrime(*p, homology, bundle))))
      p->SetMark(1);
    recognised |= p->GetMark() == 1 ? 1 : 0;
  }
  return recognised;
}

// Moves entry index to its sorted place (by its head); its new index.
std::size_t TManifoldTable::FirstEntryOrderingAfter(const TManifoldDescription& head, std::size_t end) const {
  std::size_t low = 0;
  std::size_t high = end;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (Compare(*entries_[mid].presentations.front(), head) == 3)
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

int TManifoldTable::PlaceEntry(int index) {
  if (kind_ == kTableArrivalOrder) return index;
  TEntry entry = std::move(entries_[static_cast<std::size_t>(index)]);
  entries_.erase(entries_.begin() + index);
  std::size_t at = entries_.size();
  if (keyIndex_) {
    at = FirstEntryOrderingAfter(*entry.presentations.front(), entries_.size());
  } else {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (Compare(*entries_[i].presentations.front(), *entry.presentations.front()) == 3) {
        at = i;
        break;
      }
    }
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  // The lists of the last duplicate search name entries by their places,
  // which have just changed: they no longer say anything (a table file
  // would keep lists that name the wrong entries, even their own).
  if (at != static_cast<std::size_t>(index)) DropDuplicateLists();
  return static_cast<int>(at);
}

void TManifoldTable::DropDuplicateLists() {
  for (TEntry& entry : entries_) {
    entry.duplicates.clear();
    entry.relations.clear();
  }
  duplicatesComputed_ = false;
}

void TManifoldTable::AddDerivedPresentations(int& index, TManifoldDescription& node) {
  // Only prime pieces have derived presentations. (IsReducible is not asked:
  // it caches its answer in a compared word of the code, and a stored node
  // would then no longer equal a fresh description of the same manifold.)
  if (node.GetNextSummand() != nullptr) return;
  ClassifyEntry(node, options_);
  std::unique_ptr<TManifoldDescription> derived = node.ReleaseNextPresentation();
  while (derived != nullptr) {
    std::unique_ptr<TManifoldDescription> next = derived->ReleaseNextPresentation();
    bool present = false;
    for (const auto& p : entries_[static_cast<std::size_t>(index)].presentations)
      present = present || Compare(*p, *derived) == 2;
    if (!present) AddPresentation(index, std::move(derived));
    derived = std::move(next);
  }
}

int TManifoldTable::InsertEntry(int& index, std::unique_ptr<TManifoldDescription> node) {
  const int type = node->GetTypeCode();
  TManifoldDescription& inserted = *node;
  TEntry entry;
  IndexPresentation(*node);
  entry.presentations.push_back(std::move(node));
  entries_.push_back(std::move(entry));
  index = PlaceEntry(CountEntries() - 1);
  AddDerivedPresentations(index, inserted);
  lastInsertPosition_ = 0;
  // The new entry was compared with none, and the others may have moved.
  duplicatesComputed_ = false;
  if (Classify(index) != 0) return kLookupRecognised;
  return IsUntypedCode(type) ? kLookupNewUntyped : kLookupNewTyped;
}

int TManifoldTable::AddPresentation(int& index, std::unique_ptr<TManifoldDescription> node) {
  auto& list = entries_[static_cast<std::size_t>(index)].presentations;
  TManifoldDescription& head = *list.front();
  // Two names of one entry that are known to be different manifolds: one
  // of them was read wrongly. The head is the one that was checked (its
  // homology against the input's); the other is dropped.
  if (const std::string headKey = ManifoldKey(head), nodeKey = ManifoldKey(*node);
      !headKey.empty() && !nodeKey.empty() && headKey != nodeKey) {
    ShowStatusText(("Presentation dropped, not the manifold of the entry: " + nodeKey + " against " + headKey).c_str());
    return kLookupNotBetter;
  }
  node->LowerComplexity(head.GetComplexity());
  for (auto& p : list) p->LowerComplexity(node->GetComplexity());
  // A presentation without invariants takes its entry's: so it compares as
  // the others of the entry do.
  if (const TEntry& entry = entries_[static_cast<std::size_t>(index)];
      entry.hasHomology && HasInvariants(node->GetPieceCode()) == 0)
    node->AppendInvariants(entry.homology);

  std::size_t at = list.size();
  if (kind_ == kTableSingleCommand &&
      (head.GetTypeCode() == kSpineRecordCode || node->GetTypeCode() == kSpineRecordCode)) {
    // An unrecognised spine record heads the entry only until something
    // better, or a smaller record, is found.
    const bool better = node->GetTypeCode() != kSpineRecordCode || Compare(*node, head) == 1;
    if (!better) return kLookupNotBetter;
    at = 0;
  } else {
    const int reducible = node->IsReducible();
    for (std::size_t p = 0; p < list.size() && at == list.size(); ++p) {
      const int other = list[p]->IsReducible();
      if ((reducible != 0) != (other != 0)) {
        if (reducible != 0) at = p;
      } else if (Compare(*list[p], *node) == 3) {
        at = p;
      }
    }
  }
  IndexPresentation(*node);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
  lastInsertPosition_ = static_cast<int>(at);
  if (at == 0) index = PlaceEntry(index);
  return Classify(index) != 0 ? kLookupRecognised : kLookupPresentationAdded;
}

// Every presentation of the later entry goes to the earlier one, the later
// is removed; the index of the joined entry.
int TManifoldTable::JoinEntries(int a, int b) {
  int first = std::min(a, b);
  const int second = std::max(a, b);
  TEntry later = std::move(entries_[static_cast<std::size_t>(second)]);
  entries_.erase(entries_.begin() + second);
  DropDuplicateLists();  // the entries after the later one have moved
  UnindexEntry(later);  // AddPresentation indexes them again
  // The joined entry keeps the homology either had, as the invariants of
  // its presentations.
  if (TEntry& joined = entries_[static_cast<std::size_t>(first)]; !joined.hasHomology && later.hasHomology) {
    joined.homology = later.homology;
    joined.hasHomology = true;
    GiveEntryInvariants(joined);
    if (IsUntypedCode(joined.presentations.front()->GetTypeCode())) first = PlaceEntry(first);
  }
  for (auto& p : later.presentations) AddPresentation(first, std::move(p));
  // The surfaces found for either entry belong to the joined one.
  if (later.surfacesSearched && first >= 0 && first < CountEntries()) {
    TEntry& joined = entries_[static_cast<std::size_t>(first)];
    joined.surfacesSearched = true;
    for (int i = 0; i < later.surfaces.Count(); ++i) joined.surfaces.Add(*later.surfaces.At(i));
  }
  // So do the invariants of the duplicate control, when the joined entry
  // has none of its own.
  if (first >= 0 && first < CountEntries()) {
    TEntry& joined = entries_[static_cast<std::size_t>(first)];
    if (joined.invariantText.empty() && !joined.turaevViro) {
      joined.invariantText = std::move(later.invariantText);
      joined.turaevViro = std::move(later.turaevViro);
    }
  }
  return first;
}

int TManifoldTable::FinishCode(int code, int index, const TManifoldDescription* described) const {
  if (code == kLookupNewUntyped && described != nullptr && HasSeifertAtom(*described)) code = kLookupNewWithSeifertAtom;
  if (code == kLookupRecognised && mode_ == kModeAllPresentations && index >= 0 && index < CountEntries()) {
    TManifoldDescription& head = *entries_[static_cast<std::size_t>(index)].presentations.front();
    if (ignoreReducible_ != 0 && head.IsReducible() != 0) return kLookupReducibleRejected;
    if (ignoreTrivial_ != 0 && IsTrivial(head) != 0) return kLookupTrivialRejected;
  }
  return code;
}

int TManifoldTable::LookUp(int& index, std::unique_ptr<TManifoldDescription> d) {
  TScope scope(*this);
  index = -1;
  GiveLookUpInvariants(*d);
  if (const int rejected = RejectionCode(*d); rejected != 0) return rejected;
  int position = 0;
  if (kind_ == kTableSorted && IsTyped(*d) && FindEqualPresentation(*d, index, position) != 0) {
    TManifoldDescription& node = *entries_[static_cast<std::size_t>(index)].presentations[static_cast<std::size_t>(position)];
    AddSource(node);
    node.LowerComplexity(d->GetComplexity());
    return FinishCode(IsEntryRecognised(index) != 0 ? kLookupRecognised : kLookupEqualPresentation, index, nullptr);
  }
  AddSource(*d);
  const bool seifert = HasSeifertAtom(*d);
  d = Adopt(std::move(d));
  int code = InsertEntry(index, std::move(d));
  if (code == kLookupNewUntyped && seifert) code = kLookupNewWithSeifertAtom;
  return FinishCode(code, index, nullptr);
}

int TManifoldTable::CompareWithEntry(int& index, std::unique_ptr<TManifoldDescription> d) {
  TScope scope(*this);
  if (index < 0 || index >= CountEntries()) return LookUp(index, std::move(d));
  GiveLookUpInvariants(*d);
  if (const int rejected = RejectionCode(*d); rejected != 0) {
    RemoveEntry(index);
    index = -1;
    return rejected;
  }
  TEntry& entry = entries_[static_cast<std::size_t>(index)];
  TManifoldDescription& head = *entry.presentations.front();
  int code = 0;
  if (IsTyped(*d) && IsTyped(head)) {
    for (auto& p : entry.presentations) {
      if (Compare(*p, *d) == 2) {
        AddSource(*p);
        p->LowerComplexity(d->GetComplexity());
        return kLookupEqualPresentation;
      }
    }
    int other = -1;
    int position = 0;
    if (kind_ == kTableSorted && FindEqualPresentation(*d, other, position) != 0 && other != index &&
        MayJoin(entries_[static_cast<std::size_t>(index)], entries_[static_cast<std::size_t>(other)])) {
      TManifoldDescription& node = *entries_[static_cast<std::size_t>(other)].presentations[static_cast<std::size_t>(position)];
      AddSource(node);
      node.LowerComplexity(d->GetComplexity());
      index = JoinEntries(index, other);
      code = IsEntryRecognised(index) != 0 ? kLookupRecognised : kLookupJoined;
    } else {
      AddSource(*d);
      d = Adopt(std::move(d));
      TManifoldDescription& added = *d;
      code = AddPresentation(index, std::move(d));
      // A presentation not better than an unrecognised record heading the
      // entry is dropped by AddPresentation: nothing is derived from it.
      if (code != kLookupNotBetter) {
        const int last = lastInsertPosition_;
        AddDerivedPresentations(index, added);
        lastInsertPosition_ = last;
      }
      if (code != kLookupRecognised && IsEntryRecognised(index) != 0) code = kLookupRecognised;
    }
    return FinishCode(code, index, nullptr);
  }
  if ((!IsTyped(*d) && IsTyped(head)) || Compare(*d, head) != 1) return kLookupNotBetter;

  // The new description orders before the entry's head: it replaces the
  // entry, keeping the entry's spine text.
  return ReplaceEntry(index, std::move(d));
}

int TManifoldTable::ReplaceEntry(int& index, std::unique_ptr<TManifoldDescription> d) {
  if (index < 0 || index >= CountEntries()) return 0;
  TScope scope(*this);
  const bool seifert = HasSeifertAtom(*d);
  const std::string text = entries_[static_cast<std::size_t>(index)].text;
  int code = 0;
  RemoveEntry(index);
  index = -1;
  int other = -1;
  int position = 0;
  if (kind_ == kTableSorted && IsTyped(*d) && FindEqualPresentation(*d, other, position) != 0) {
    AddSource(*entries_[static_cast<std::size_t>(other)].presentations[static_cast<std::size_t>(position)]);
    index = other;
    return FinishCode(IsEntryRecognised(index) != 0 ? kLookupRecognised : kLookupJoined, index, nullptr);
  }
  AddSource(*d);
  d = Adopt(std::move(d));
  code = InsertEntry(index, std::move(d));
  entries_[static_cast<std::size_t>(index)].text = text;
  if (code == kLookupNewUntyped && seifert) code = kLookupNewWithSeifertAtom;
  return FinishCode(code, index, nullptr);
}

std::unique_ptr<TManifoldDescription> TManifoldTable::DescribeForLookUp(TSpine& spine) const {
  std::unique_ptr<TManifoldDescription> d = DescribeSpine(spine, options_, ignoreAddedBalls_);
  if (sourceComplexity_ >= 0) d->SetComplexity(sourceComplexity_);
  if (moveList_) AddMoveList(*d, spine);
  return d;
}

void TManifoldTable::AddMoveList(TManifoldDescription& d, const TSpine& spine) {
  // Log kinds up to 4 are the builders' bookkeeping, not moves.
  constexpr int kLastBookkeepingKind = 4;
  char text[1024];
  for (int i = 0; i < spine.LogCount(); ++i) {
    const int kind = spine.LogEntry(i, text, sizeof text);
    if (kind > kLastBookkeepingKind && text[0] != '\0') d.AddMoveLine(text);
  }
}

int TManifoldTable::LookUpSpine(int& index, TSpine& spine) { return LookUp(index, DescribeForLookUp(spine)); }

int TManifoldTable::CompareWithSpine(int& index, TSpine& spine) { return CompareWithEntry(index, DescribeForLookUp(spine)); }

int TManifoldTable::RemoveEntry(int i) {
  if (i < 0 || i >= CountEntries()) return -1;
  UnindexEntry(entries_[static_cast<std::size_t>(i)]);
  entries_.erase(entries_.begin() + i);
  for (TEntry& entry : entries_) {
    auto& refs = entry.duplicates;
    auto& kinds = entry.relations;
    for (std::size_t k = refs.size(); k-- > 0;) {
      if (refs[k] == i) {
        refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(k));
        if (k < kinds.size()) kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(k));
      } else if (refs[k] > i) {
        --refs[k];
      }
    }
  }
  return CountEntries();
}

int TManifoldTable::SwapEntries(int i, int j) {
  if (i < 0 || j < 0 || i >= CountEntries() || j >= CountEntries()) return 0;
  if (i == j) return 1;
  std::swap(entries_[static_cast<std::size_t>(i)], entries_[static_cast<std::size_t>(j)]);
  for (TEntry& entry : entries_) {
    for (int& ref : entry.duplicates) {
      if (ref == i) {
        ref = j;
      } else if (ref == j) {
        ref = i;
      }
    }
  }
  return 1;
}

int TManifoldTable::SwapPresentations(int i, int p, int q) {
  if (i < 0 || i >= CountEntries()) return 0;
  auto& list = entries_[static_cast<std::size_t>(i)].presentations;
  const int n = static_cast<int>(list.size());
  if (p < 0 || q < 0 || p >= n || q >= n) return 0;
  std::swap(list[static_cast<std::size_t>(p)], list[static_cast<std::size_t>(q)]);
  return 1;
}

int TManifoldTable::SetEntryText(int i, const std::string& text) {
  if (i < 0 || i >= CountEntries() || !entries_[static_cast<std::size_t>(i)].text.empty()) return 0;
  entries_[static_cast<std::size_t>(i)].text = text;
  return 1;
}

int TManifoldTable::SetEntryName(int i, const std::string& text) {
  if (i < 0 || i >= CountEntries()) return 0;
  auto& list = entries_[static_cast<std::size_t>(i)].presentations;
  for (const auto& p : list)
    if (p->GetName() != nullptr) return 0;
  TScope scope(*this);
  // SetName names the later elements of a description's own chain too; the
  // name is the head's alone.
  std::unique_ptr<TManifoldDescription> next = list.front()->ReleaseNextPresentation();
  list.front()->SetName(text.c_str());
  if (next != nullptr) list.front()->SetNextPresentation(std::move(next));
  return 1;
}

int TManifoldTable::SetEntrySpineText(int i, const TSpine& spine) {
  if (i < 0 || i >= CountEntries() || !entries_[static_cast<std::size_t>(i)].text.empty()) return 0;
  TSpine numbered;
  spine.CopyTo(numbered);
  numbered.Objects().Renumber();
  TOutput text;
  PrintCellList(text, &numbered, 3);
  return SetEntryText(i, text.Text());
}

const std::string* TManifoldTable::GetEntryText(int i) const {
  if (i < 0 || i >= CountEntries()) return nullptr;
  return &entries_[static_cast<std::size_t>(i)].text;
}

int TManifoldTable::SetEntryInvariantText(int i, const std::string& text) {
  if (i < 0 || i >= CountEntries()) return 0;
  entries_[static_cast<std::size_t>(i)].invariantText = text;
  return 1;
}

const std::string* TManifoldTable::GetEntryInvariantText(int i) const {
  if (i < 0 || i >= CountEntries()) return nullptr;
  return &entries_[static_cast<std::size_t>(i)].invariantText;
}

const std::vector<int>* TManifoldTable::GetEntryRelations(int i) const {
  if (i < 0 || i >= CountEntries()) return nullptr;
  return &entries_[static_cast<std::size_t>(i)].relations;
}

const TEntryTuraevViro* TManifoldTable::GetEntryTuraevViro(int i) const {
  if (i < 0 || i >= CountEntries()) return nullptr;
  return entries_[static_cast<std::size_t>(i)].turaevViro.get();
}

const std::vector<std::int32_t>* TManifoldTable::GetEntryHomology(int i) const {
  if (i < 0 || i >= CountEntries() || !entries_[static_cast<std::size_t>(i)].hasHomology) return nullptr;
  return &entries_[static_cast<std::size_t>(i)].homology;
}

const std::vector<int>* TManifoldTable::GetEntryDuplicates(int i) const {
  if (i < 0 || i >= CountEntries()) return nullptr;
  return &entries_[static_cast<std::size_t>(i)].duplicates;
}

const TPackedRecordListSet* TManifoldTable::GetEntrySurfaces(int i) const {
  if (i < 0 || i >= CountEntries()) return nullptr;
  const TEntry& entry = entries_[static_cast<std::size_t>(i)];
  return entry.surfacesSearched ? &entry.surfaces : nullptr;
}

int TManifoldTable::MergeResult(int& index, TSpine& spine) {
  return MergeResult(index, nullptr, [&spine]() -> TSpine& { return spine; });
}

int TManifoldTable::MergeResult(int& index, const std::vector<std::int32_t>* homology, const TSpineSource& spine) {
  ++mergeCalls_;
  if (index >= 0 && index < CountEntries()) {
    TEntry& entry = entries_[static_cast<std::size_t>(index)];
    const bool hadHomology = entry.hasHomology;
    if (!entry.hasHomology && homology != nullptr) {
      entry.homology = *homology;
      entry.hasHomology = true;
    } else if (!entry.hasHomology) {
      TSpine& read = spine();
      if (read.HomologyList() == nullptr && CountChainVertices(read) <= kMaxVerticesForHomology)
        ComputeHomologyIfInRange(read);
      if (read.HomologyList() != nullptr) {
        entry.homology = read.HomologyList()->Elements();
        entry.hasHomology = true;
      }
    }
    if (!hadHomology && entry.hasHomology) {
      // The homology is the entry's invariants. Those of a spine record
      // take part in its comparisons: the entry may now order differently.
      GiveEntryInvariants(entry);
      if (IsUntypedCode(entry.presentations.front()->GetTypeCode())) index = PlaceEntry(index);
    }
    TManifoldDescription& head = *entries_[static_cast<std::size_t>(index)].presentations.front();
    const int type = head.GetTypeCode();
    // A table atom whose census words name a link of three components (the
    // first word counts the components) is taken as named by the table: the
    // entry is recognised, and a search for its main presentation ends.
    TWordQuintuple key;
    int tori = 0;
    std::int32_t matrices[5][4];
    if (type == kMultiFilledAtomCode && GetFilledAtoms(head.GetPieceCode(), tori, key, matrices) != 0 &&
        key.keyA == 3)
      head.SetMark(1);
    CompleteVolume(index, spine);
    // The surfaces of a minimal spine (complexity equal to its vertex count)
    // are the ones worth telling entries apart by. The entry may have moved.
    if (searchForSurfaces_ && index >= 0 && index < CountEntries() &&
        entries_[static_cast<std::size_t>(index)].presentations.front()->GetComplexity() ==
            CountChainVertices(spine())) {
      TPackedRecordList list;
      if (SearchEntrySurfaces(spine(), list) != 0) {
        TEntry& searched = entries_[static_cast<std::size_t>(index)];
        searched.surfacesSearched = true;
        if (list.Count() > 0) searched.surfaces.Add(list);
      }
    }
    // The invariants the duplicate control compares after the run: the
    // epsilon text now (it needs the spine) and the cells of the spine for
    // the Turaev-Viro invariants, computed only for the pairs that need them.
    if (duplicateControl_.Active() && index >= 0 && index < CountEntries()) {
      TEntry& entry = entries_[static_cast<std::size_t>(index)];
      if (entry.invariantText.empty() && !entry.turaevViro) {
        entry.invariantText = EntryEpsilonText(spine(), duplicateControl_.extended);
        entry.turaevViro = NewEntryTuraevViro(spine());
      }
    }
  }
  return index >= 0 && index < CountEntries() ? 1 : 0;
}

void TManifoldTable::CompleteVolume(int& index, TSpine& spine) {
  CompleteVolume(index, [&spine]() -> TSpine& { return spine; });
}

void TManifoldTable::CompleteVolume(int& index, const TSpineSource& spine) {
  if (index < 0 || index >= CountEntries() || !volume_) return;
  TManifoldDescription& head = *entries_[static_cast<std::size_t>(index)].presentations.front();
  const int type = head.GetTypeCode();
  if ((type != kFilledAtomCode && type != kMultiFilledAtomCode && type != kSpineRecordCode) || head.HasVolume() != 0)
    return;
  TSpine& whole = spine();
  // The engine computes the volumes of closed manifolds only: a manifold
  // with cusps has no failed volume, just none computed.
  if (whole.IsThickened() && whole.CountBoundaries(0) != whole.CountBoundaries(1)) return;
  double volume = 0;
  if (volume_(whole, volume) != 0) {
    head.AddVolume(volume);
    // A code with a block behind it may order differently.
    if (CountEntries() > 1) index = PlaceEntry(index);
  } else {
    head.MarkVolumeFailed();
  }
}

int TManifoldTable::FillingVolumeState(int i) const {
  if (i < 0 || i >= CountEntries() || IsEntryRecognised(i) != 0) return -1;
  const TManifoldDescription& head = *entries_[static_cast<std::size_t>(i)].presentations.front();
  const int type = head.GetTypeCode();
  // A connected sum has no hyperbolic volume whatever its summands are.
  if ((type != kFilledAtomCode && type != kMultiFilledAtomCode) || head.GetNextSummand() != nullptr) return -1;
  return head.HasVolume();
}

int TManifoldTable::FindDuplicatesByInvariants(const std::atomic<int>* stop) {
  const int n = CountEntries();
  // The work counters of a table just loaded go on from the file's: they
  // count the work behind the values its entries keep.
  if (!loaded_) statistics_.ResetWork();
  statistics_.ResetComparisons();
  loaded_ = false;
  duplicatesComputed_ = false;
  auto clearLists = [this] {
    for (TEntry& entry : entries_) {
      entry.duplicates.clear();
      entry.relations.clear();
    }
  };
  clearLists();
  // The lists fill as the search goes, so that an auto-save taken on the way
  // holds the pairs done so far (its log names the last entry done). A
  // search that stops leaves no half lists behind: they are cleared and the
  // search counts as not made.
  auto abandon = [&] {
    clearLists();
    statistics_.ResetComparisons();
    return 0;
  };
  const TDuplicateControlSettings& settings = duplicateControl_;
  const int mode = settings.Active() ? settings.mode : 0;
  const bool byHomology = mode != kDuplicateControlTuraevViroOnly;
  const int variant = mode == kDuplicateControlTuraevViro ? 1 : mode == kDuplicateControlEpsilon ? 2 : 3;
  auto relate = [&](int j, int k, int value) {
    // As a reference list: a new entry joins a list that has one only with
    // full information kept.
    for (const auto& [from, to] : {std::pair{j, k}, std::pair{k, j}}) {
      TEntry& e = entries_[static_cast<std::size_t>(from)];
      if (!e.duplicates.empty() && !settings.keepFullInformation) continue;
      e.duplicates.push_back(to);
      e.relations.push_back(value);
    }
  };
  try {
    for (int j = 0; j < n; ++j) {
      ThrowIfStopRequested();
      if (stop != nullptr && stop->load() != 0) return abandon();
      for (int k = j + 1; k < n; ++k) {
        TEntry& a = entries_[static_cast<std::size_t>(j)];
        TEntry& b = entries_[static_cast<std::size_t>(k)];
        if (mode != 0 && IsEntryRecognised(j) != 0 && IsEntryRecognised(k) != 0 &&
            CompareRecognisedManifolds(*a.presentations.front(), *b.presentations.front()) == 1) {
          ++statistics_.aprioriPairs;
          relate(j, k, kRelationApriori);
          continue;
        }
        if (byHomology && (a.hasHomology != b.hasHomology || a.homology != b.homology)) {
          ++statistics_.homologyPairs;
          continue;
        }
        // An entry without an invariant text matches no other.
        if (a.invariantText.empty() || b.invariantText.empty()) continue;
        if (a.invariantText != b.invariantText) {
          // The epsilon invariant is a homologically trivial part, compared
          // before any order is computed: it counts at the first order.
          ++statistics_.trivialOnly[0];
          continue;
        }
        if (mode == 0) {
          relate(j, k, kRelationIdentical);
          continue;
        }
        switch (CompareTuraevViroResults(a.turaevViro.get(), b.turaevViro.get(), variant, settings, statistics_,
                                         stop)) {
          case kComparedEqual:
            ++statistics_.identicalPairs;
            relate(j, k, kRelationIdentical);
            break;
          case kComparedTimeLimit:
            ++statistics_.noTimePairs;
            relate(j, k, kRelationNoTime);
            break;
          case kComparedBreak:
            ThrowIfStopRequested();
            return abandon();
          default:
            break;
        }
        AutoSave(k);
      }
      AutoSave(j);
    }
  } catch (...) {
    abandon();
    throw;
  }
  duplicatesComputed_ = true;
  int classes = 0;
  for (int j = 0; j < n; ++j) {
    const auto& refs = entries_[static_cast<std::size_t>(j)].duplicates;
    if (refs.empty() || refs.front() > j) ++classes;
  }
  statistics_.groups = static_cast<std::uint32_t>(classes);
  return classes;
}

int CompareRecognisedManifolds(const TManifoldDescription& a, const TManifoldDescription& b) {
  if (a.GetTypeCode() != b.GetTypeCode()) return 0;
  return TManifoldDescription::CompareMoleculeNodes(a, b) == 2 ? 1 : 0;
}

void TManifoldTable::SetAutoSaveTableName(const std::string& tableName) {
  // Distinct table names must give distinct auto-saves, so only the usual
  // ".bin" is dropped ("census_3.bin" -> "census_3.autosave1.bin") and any
  // other name is kept whole ("run.1" -> "run.1-autosave1.bin"): the two
  // forms end differently, so no name of one form meets a name of the other.
  constexpr std::string_view kBin = ".bin";
  const std::string_view name = tableName;
  const std::string_view stem = name.substr(0, name.size() >= kBin.size() ? name.size() - kBin.size() : 0);
  if (name.ends_with(kBin) && !stem.empty() && !stem.ends_with('/')) {
    autoSaveBase_ = std::string(stem) + ".autosave";
    workFileName_ = std::string(stem) + ".temp.out";
  } else if (!name.empty()) {
    autoSaveBase_ = tableName + "-autosave";
    workFileName_ = tableName + "-temp.out";
  } else {
    autoSaveBase_.clear();
    workFileName_ = "Temp.out";
  }
}

std::string TManifoldTable::AutoSaveStem() const {
  if (!autoSaveBase_.empty()) return autoSaveBase_;
  // In the current folder the names stand alone, as the log writes them.
  return folder_.empty() || folder_ == "." ? std::string("TableAutoSave") : folder_ + "/TableAutoSave";
}

std::string TManifoldTable::AutoSaveFileName(int number) const {
  return AutoSaveStem() + std::to_string(number) + ".bin";
}

long TManifoldTable::AutoSave(int number) {
  if (interval_.count() <= 0 || !writer_) return 0;
  // A monotonic clock: the difference cannot wrap, unlike a 32-bit tick.
  const auto now = clock_();
  if (saved_ && now - lastSave_ < interval_) return 0;
  saveNumber_ = saveNumber_ == 1 ? 0 : 1;
  const std::string name = AutoSaveFileName(saveNumber_);
  const long bytes = writer_(*this, name);
  if (bytes == 0 && autoSaveFailure_) autoSaveFailure_(name, saveError_.empty() ? "not written" : saveError_);
  // The log says where a resumed run picks up: the source whose items the
  // save holds, so none is written while no source is current. It names
  // only a file that was written.
  if (bytes != 0 && currentSource_ != -1) {
    std::string log = sourceNames_[static_cast<std::size_t>(currentSource_)] + "\r\n";
    if (position_ != -1) log += std::to_string(static_cast<unsigned>(position_)) + "\r\n";
    if (number != -1) log += std::to_string(static_cast<unsigned>(number)) + "\r\n";
    log += name + "\r\n";
    const std::string logName = AutoSaveLogName();
    if (std::string error = ReplaceFileContents(logName, log); !error.empty() && autoSaveFailure_)
      autoSaveFailure_(logName, error);
  }
  lastSave_ = now;
  saved_ = true;
  return bytes;
}

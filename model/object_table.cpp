// TObjectTable: lifetime, copy, counters, queries, creation and removal. The
// builders are in molecule_builders.cpp, the chain operations in
// molecule_chain.cpp. See object_table.h.
#include "model/object_table.h"

#include "foundation/checked_int64.h"
#include "model/molecule_names.h"
#include "model/object_header.h"

namespace {

// Atom types 1 to 6 each have a serial counter at atomSerials_[type - 1]; NewAtom numbers any
// other type, such as 7, by its type value.
bool IsSerialAtomType(int type) { return type >= 1 && type <= 6; }
// Only edge types 1 and 2 draw from edgeSerials_, at index type - 1.
bool IsSerialEdgeType(int type) { return type == 1 || type == 2; }

// The sum of one counter over the chain from the head.
template <typename Read>
int ChainSum(const TObjectTable* head, Read read) {
  int sum = 0;
  // Each addition goes through CheckedIntSum, so an overflowing total throws instead of wrapping;
  // a head without a next table sums only itself.
  for (const TObjectTable* t = head; t != nullptr; t = t->Next()) sum = CheckedIntSum(sum, read(t));
  return sum;
}

}  // namespace

TObjectTable::TObjectTable() { Clear(); }

// Clear releases every object before the manager's own destructor runs.
TObjectTable::~TObjectTable() { Clear(); }

void* TObjectTable::operator new(std::size_t bytes) { return AllocateModelBlock(bytes); }

void TObjectTable::operator delete(void* block) { FreeModelBlock(block); }

// The chain links are cut here, but the owner spine and the source kind are left as they are,
// which is why CopyTo sets those on the target before clearing it.
void TObjectTable::Clear() {
  chainHead_ = nullptr;
  next_ = nullptr;
  vertexCount_ = 0;
  otherBoundaryCount_ = 0;
  torusBoundaryCount_ = 0;
  sphereBoundaryCount_ = -1;
  counterA_ = 0;
  counterB_ = 0;
  counterC_ = 0;
  for (std::int32_t& serial : atomSerials_) serial = 0;
  for (std::int32_t& serial : edgeSerials_) serial = 0;
  // Releasing breaks the cycles between atoms, edges and linked atoms; the
  // list itself is unchanged by a release, so it is walked by position.
  for (int i = Count() - 1; i >= 0; --i) ObjectReleaseByKind(At(i));
  Reset();
}

void TObjectTable::CopyTo(TObjectTable& target, TSpine* owner, int mode,
                          const TSurfaceMap* surfaces) const {
  // Copying into itself would clear the source with target.Clear() and lose its objects, so it
  // returns at once.
  if (&target == this) return;
  target.sourceKind_ = sourceKind_;
  // Only mode 1 takes the given owner; any other mode keeps this table's owner.
  target.ownerSpine_ = mode == 1 ? owner : ownerSpine_;
  target.Clear();
  // The loop below pairs source and copy by index, so it relies on the copy of At(i) lying at
  // target.At(i).
  CopyObjectsTo(target);
  TObjectCorrespondence map(*this, target);
  for (int i = 0; i < Count(); ++i) {
    const TObjectHeader* source = At(i);
    TObjectHeader* copy = target.At(i);
    switch (ObjectKind(source)) {
      case kMoleculeVertexKind:
        TMoleculeVertex::CopyFrom(copy, source, map, reinterpret_cast<std::intptr_t>(owner), mode);
        break;
      case kMoleculeEdgeKind:
        TMoleculeEdge::CopyFrom(copy, source, map, mode, surfaces);
        break;
      // Objects of other kinds keep what CopyObjectsTo made of them.
      default:
        break;
    }
  }
  // The counts are copied after Clear has zeroed them; the target's chain links stay null.
  target.vertexCount_ = vertexCount_;
  target.otherBoundaryCount_ = otherBoundaryCount_;
  target.torusBoundaryCount_ = torusBoundaryCount_;
  target.sphereBoundaryCount_ = sphereBoundaryCount_;
  target.counterA_ = counterA_;
  target.counterB_ = counterB_;
  target.counterC_ = counterC_;
  for (int k = 0; k < 6; ++k) target.atomSerials_[k] = atomSerials_[k];
  for (int k = 0; k < 2; ++k) target.edgeSerials_[k] = edgeSerials_[k];
}

void TObjectTable::PassToSpine(TSpine* spine) {
  ownerSpine_ = spine;
  for (int i = 0; i < Count(); ++i) {
    TObjectHeader* vertex = At(i);
    // A vertex whose mark word is 0 names no spine and keeps 0; only non-zero words are rewritten.
    if (ObjectKind(vertex) == kMoleculeVertexKind && TMoleculeVertex::MarkWord(vertex) != 0)
      TMoleculeVertex::SetMarkWord(vertex, reinterpret_cast<std::intptr_t>(spine));
  }
}

void TObjectTable::SetSourceKind(int kind) {
  // The walk starts at this table, not at the head, so tables before it in the chain keep their
  // kind.
  for (TObjectTable* t = this; t != nullptr; t = t->next_) t->sourceKind_ = kind;
}

void TObjectTable::SetVertexCount(int count) {
  for (TObjectTable* t = this; t != nullptr; t = t->next_) t->vertexCount_ = count;
}

// Set on this table only; FindBoundaryCounts falls back on another table of the chain when both
// are 0 here.
void TObjectTable::SetBoundaryCounts(int other, int torus) {
  otherBoundaryCount_ = other;
  torusBoundaryCount_ = torus;
}

// CheckedIntSum throws on overflow instead of wrapping.
void TObjectTable::IncrementCounterA() { counterA_ = CheckedIntSum(counterA_, 1); }

void TObjectTable::DecrementCounterA() { counterA_ = CheckedIntDifference(counterA_, 1); }

void TObjectTable::IncrementCounterC() { counterC_ = CheckedIntSum(counterC_, 1); }

int TObjectTable::CounterA(int argument) const {
  // Any argument other than 2, such as the default 1, gives this table's own counter.
  if (argument != 2) return counterA_;
  return ChainSum(Head(), [](const TObjectTable* t) { return t->counterA_; });
}

int TObjectTable::CounterB(int argument) const {
  if (argument != 2) return counterB_;
  return ChainSum(Head(), [](const TObjectTable* t) { return t->counterB_; });
}

int TObjectTable::CounterC(int argument) const {
  if (argument != 2) return counterC_;
  return ChainSum(Head(), [](const TObjectTable* t) { return t->counterC_; });
}

int TObjectTable::FindBoundaryCounts(int& other, int& torus, int* spheres) const {
  other = 0;
  torus = 0;
  if (spheres != nullptr) *spheres = -1;
  const TObjectTable* found = nullptr;
  // Either count being non-zero is enough: other 0 with torus 2 counts as found.
  if (otherBoundaryCount_ != 0 || torusBoundaryCount_ != 0) {
    found = this;
  } else {
    for (const TObjectTable* t = Head(); t != nullptr && found == nullptr; t = t->next_) {
      // This table is skipped because it was already checked above.
      if (t != this && (t->otherBoundaryCount_ != 0 || t->torusBoundaryCount_ != 0)) found = t;
    }
  }
  if (found == nullptr) return 0;
  other = found->otherBoundaryCount_;
  torus = found->torusBoundaryCount_;
  if (spheres != nullptr) *spheres = found->sphereBoundaryCount_;
  return 1;
}

int TObjectTable::CycleRank(int n) const {
  // With 4 molecule edges and 3 vertices the rank is 4 - 3 + 1 = 2; CycleRank(3) adds this table
  // and the next two, and n below 2 counts this table alone.
  int rank = CountOfKind(kMoleculeEdgeKind) - CountOfKind(kMoleculeVertexKind) + 1;
  if (n >= 2 && next_ != nullptr) rank = CheckedIntSum(rank, next_->CycleRank(n - 1));
  return rank;
}

int TObjectTable::CountAtomsOfType(int type) const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (TMoleculeVertex::Of(At(i)) != nullptr && TMoleculeVertex::AtomType(At(i)) == type) ++count;
  return count;
}

TObjectHeader* TObjectTable::NthExceptionalAtom(int n) const {
  if (n < 0) return nullptr;
  for (int i = 0; i < Count(); ++i) {
    TObjectHeader* object = At(i);
    if (TMoleculeVertex::Of(object) == nullptr) continue;
    if (TMoleculeVertex::AtomType(object) != kExceptionalAtom) continue;
    // The post-decrement makes n = 0 return the first exceptional atom; n = 2 skips two.
    if (n-- == 0) return object;
  }
  return nullptr;
}

void TObjectTable::NumberAtoms(int type) {
  int number = 0;
  for (int i = 0; i < Count(); ++i) {
    TObjectHeader* object = At(i);
    if (TMoleculeVertex::Of(object) == nullptr) continue;
    int atomType = TMoleculeVertex::AtomType(object);
    // Virtual atoms are never numbered, and the numbering restarts at 1 on each call; skipped
    // atoms keep their earlier secondary numbers.
    if (atomType == kVirtualAtom || (type != 0 && atomType != type)) continue;
    ObjectSetNumberSlot(object, 1, ++number);
  }
}

TObjectHeader* TObjectTable::FindAtom(int type, int number, int slot) const {
  for (int i = 0; i < Count(); ++i) {
    TObjectHeader* object = At(i);
    if (TMoleculeVertex::Of(object) == nullptr || TMoleculeVertex::AtomType(object) != type) continue;
    // The first match in list order wins.
    if (ObjectNumber(object, slot) == number) return object;
  }
  return nullptr;
}

TObjectHeader* TObjectTable::FirstEdgeOf(const TComplex* surface) const {
  for (int i = 0; i < Count(); ++i) {
    TObjectHeader* object = At(i);
    if (TMoleculeEdge::Of(object) != nullptr && TMoleculeEdge::BoundaryReference(object) == surface)
      return object;
  }
  return nullptr;
}

TObjectHeader* TObjectTable::NewAtom(int type) {
  TObjectHeader* atom = CreateObject(kMoleculeVertexKind);
  TMoleculeVertex::SetAtomType(atom, type);
  int number = type;
  if (IsSerialAtomType(type)) {
    // Drawing from the head's counter keeps numbers unique along the chain: a head serial of 4 for
    // the type gives the new atom number 5.
    std::int32_t& serial = Head()->atomSerials_[type - 1];
    serial = CheckedIntSum(serial, 1);
    number = serial;
  }
  ObjectSetNumber(atom, number);
  // The name is built after numbering, from the type and the final number.
  ObjectSetNameObject(atom, NewAtomNameObject(type, number));
  return atom;
}

TObjectHeader* TObjectTable::NewMoleculeEdge(int type) {
  TObjectHeader* edge = CreateObject(kMoleculeEdgeKind);
  TMoleculeEdge::SetEdgeType(edge, type);
  int number = type;
  if (IsSerialEdgeType(type)) {
    std::int32_t& serial = Head()->edgeSerials_[type - 1];
    serial = CheckedIntSum(serial, 1);
    number = serial;
  }
  ObjectSetNumber(edge, number);
  ObjectSetNameObject(edge, NewMoleculeEdgeNameObject(type, number));
  return edge;
}

void TObjectTable::RemoveMoleculeObject(TObjectHeader* object) {
  if (object == nullptr) return;
  // The handle holds a reference for the rest of the call, so the object outlives its release and
  // unregistration even when the table's reference was the last.
  THandle keep(object);
  ObjectReleaseByKind(object);
  Unregister(object);
}

std::int32_t TObjectTable::SerialCounter(int i) const {
  // Indices 0 to 5 are atom types 1 to 6, and 6 and 7 are edge types 1 and 2; any other index
  // reads 0.
  if (i >= 0 && i < 6) return atomSerials_[i];
  if (i >= 6 && i < 8) return edgeSerials_[i - 6];
  return 0;
}

void TObjectTable::SetSerialCounter(int i, std::int32_t value) {
  // A write to an index outside 0 to 7 changes nothing.
  if (i >= 0 && i < 6) atomSerials_[i] = value;
  if (i >= 6 && i < 8) edgeSerials_[i - 6] = value;
}

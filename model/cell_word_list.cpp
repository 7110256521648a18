/*
 * Keeps words and their names in two counted lists that Append, Clear and Assign change together,
 * so word i and name i share an index. Readers take a word's body in place and answer 0 or null
 * out of range; whether a word holds objects or signed numbers is told by its list's mode, 0 for
 * counted. Copy construction and assignment both run through Assign.
 */
#include "model/cell_word_list.h"

#include <cstdint>
#include <unordered_map>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"

TCellWordList::TCellWordList() { words_.SetTag(1); }

// Delegates to the default constructor first, so words_ carries its tag before Assign fills it.
TCellWordList::TCellWordList(const TCellWordList& other) : TCellWordList() { Assign(other); }

TCellWordList& TCellWordList::operator=(const TCellWordList& other) {
  Assign(other);
  return *this;
}

TCellWordList::~TCellWordList() = default;

void TCellWordList::Clear() {
  words_.Clear();
  names_.Clear();
}

void TCellWordList::Assign(const TCellWordList& other) {
  // Without this, Clear would empty the source before it was copied.
  if (&other == this) return;
  Clear();
  other.words_.CopyTo(words_);
  other.names_.CopyTo(names_);
}

int TCellWordList::WordLength(int i) const {
  TObjectHeader* word = WordAt(i);
  return word == nullptr ? 0 : static_cast<int>(static_cast<TObjectListBody*>(word)->count);
}

TObjectHeader* TCellWordList::CellName(int i) const { return names_.At(i); }

TListSlot TCellWordList::EntryAt(int i, int j) const {
  auto* word = static_cast<TObjectListBody*>(WordAt(i));
  if (word == nullptr || j < 0 || static_cast<std::uint32_t>(j) >= word->count) return 0;
  return word->At(static_cast<std::uint32_t>(j));
}

TObjectHeader* TCellWordList::ObjectAt(int i, int j) const {
  auto* word = static_cast<TObjectListBody*>(WordAt(i));
  // A plain word (FromSpine's mode 2) holds numbers, not objects.
  if (word == nullptr || word->mode != 0) return nullptr;
  return reinterpret_cast<TObjectHeader*>(EntryAt(i, j));
}

TObjectHeader* TCellWordList::WordAt(int i) const { return words_.At(i); }

void TCellWordList::Append(const TObjectList& word, TObjectHeader* name) {
  // Both lists grow by one each time, which keeps names aligned with words.
  words_.Append(word.Body());
  names_.Append(name);
}

int TCellWordList::SetEntry(int i, int j, TListSlot value) {
  TObjectList word = TObjectList::OfBody(WordAt(i));
  if (!word.HasBody() || j < 0 || j >= word.Count()) return 0;
  // A counted word replaces an object; a plain one replaces a number.
  if (word.IsCounted()) return word.SetAt(j, reinterpret_cast<TObjectHeader*>(value));
  return word.SetValueAt(j, value);
}

void TCellWordList::CopyShape(TCellWordList& target, int mode) const {
  if (&target == this) return;
  target.Clear();
  for (int i = 0; i < CellCount(); ++i) {
    int length = WordLength(i);
    TObjectList word(length);
    // Mode 0 leaves the new word counted.
    if (mode != 0) word.SetWeak(mode);
    target.Append(word, nullptr);
  }
}

int TCellWordList::SetName(int i, TObjectHeader* name) {
  if (i < 0 || i >= names_.Count()) return 0;
  return names_.SetAt(i, name);
}

int TCellWordList::FromSpine(const TComplex& complex) {
  Clear();
  std::unordered_map<const TObjectHeader*, TListSlot> numberOf;
  const TObjectManager& objects = complex.Objects();
  TStopPoll poll;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* cell = objects.At(i);
    if (cell == nullptr || cell->kind != kCellKind) continue;
    const int length = TCell::BoundaryLength(cell);
    TObjectList word;
    word.SetWeak(2);
    word.Reserve(length);
    for (int j = 0; j < length; ++j) {
      poll.Step();
      int direction = 1;
      const THandle edge = TCell::PassageAt(cell, j, &direction);
      const auto found =
          numberOf.emplace(edge.Object(), static_cast<TListSlot>(numberOf.size() + 1)).first;
      // Any direction other than 1 counts as against the edge.
      word.AppendValue(direction == 1 ? found->second : -found->second);
    }
    const char* name = ObjectNameText(cell);
    Append(word, name == nullptr ? nullptr : NewNameObject(name));
  }
  return CellCount();
}

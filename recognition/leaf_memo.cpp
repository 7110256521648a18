/*
 * Memoises the leaves of a search by the path of moves that reached them. PushMove and PopMove
 * keep path_ as a flat vector of words for the node being searched, and Find and Add look up or
 * store an entry under that path in an ordered map. Add counts kept vertices against the bounds
 * HasRoomFor checks, and Describe and CopyOf pass descriptions in and out through CopyTo.
 */
#include "recognition/leaf_memo.h"

#include <utility>

#include "model/spine.h"

namespace {

// Every field of a move choice but the plate vector, which the search
// never sets.
constexpr int kWordsPerMove = 8;

// Fields CopyTo leaves out: the presentation chain and the references of
// every summand, and the fifth text.
bool CopiedWhole(const TManifoldDescription& description) {
  for (const TManifoldDescription* s = &description; s != nullptr; s = s->GetNextSummand()) {
    if (s->GetNextPresentation() != nullptr || s->CountReferences(0) != 0 || s->GetText5() != nullptr) return false;
  }
  return true;
}

}  // namespace

void TLeafMemo::PushMove(int component, const TMoveChoice& choice) {
  path_.push_back(component);
  path_.push_back(choice.type);
  path_.push_back(choice.element);
  for (int x : choice.x) path_.push_back(x);
}

// Assumes PushMove added exactly kWordsPerMove words; an unbalanced pop would cut into the
// previous move.
void TLeafMemo::PopMove() { path_.resize(path_.size() - kWordsPerMove); }

const TLeafMemo::TEntry* TLeafMemo::Find() const {
  const auto found = entries_.find(path_);
  return found == entries_.end() ? nullptr : &found->second;
}

bool TLeafMemo::HasRoomFor(int vertices) const {
  return static_cast<int>(entries_.size()) < kMaxEntries && keptVertices_ + vertices <= kMaxKeptVertices;
}

void TLeafMemo::Add(TEntry entry, int vertices) {
  // A path already present keeps its entry, and its vertices are not counted again.
  if (entries_.emplace(path_, std::move(entry)).second) keptVertices_ += vertices;
}

void TLeafMemo::Describe(TEntry& entry, const TManifoldDescription& description, bool contradicts) {
  entry.described = true;
  entry.contradicts = contradicts;
  // The flags are set even when the description itself is not kept.
  if (!CopiedWhole(description)) return;
  entry.description = std::make_unique<TManifoldDescription>();
  description.CopyTo(*entry.description);
}

std::unique_ptr<TManifoldDescription> TLeafMemo::CopyOf(const TEntry& entry) {
  auto copy = std::make_unique<TManifoldDescription>();
  entry.description->CopyTo(*copy);
  return copy;
}

void TLeafMemo::Clear() {
  entries_.clear();
  path_.clear();
  keptVertices_ = 0;
}

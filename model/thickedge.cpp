// Thick edges: construction, sides and finders. See thickedge.h.
#include "model/thickedge.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "foundation/text_format.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_kinds.h"
#include "model/objman.h"

namespace {

constexpr const char* kThickedgeSource = "thickedge";
// The internal error of an edge that no installed manager holds: its text is
// the system's own ("thickedge 460"), whatever line this check sits on.
constexpr unsigned kLineEdgeWithoutManager = 460;
constexpr int kMessageEdgeValency = 442;
// Buckets of wings up to this size are sorted in place by insertion.
constexpr std::ptrdiff_t kWingBucketInsertionSort = 48;

// A thick edge without a name of its own displays as its kind's prefix and
// its number (ObjectDisplayName), written here directly into name (40
// characters, far more than that needs): every passage of a thickening and
// every subdivision of a thick edge names objects after one. The length, or
// -1 when the thick edge has a name or no number.
constexpr std::size_t kThickEdgeNameSize = 40;
int WriteUnnamedThickEdgeName(const TObjectHeader* thickEdge, char (&name)[kThickEdgeNameSize]) {
  const char* prefix = KindDisplayPrefix(thickEdge->kind, thickEdge->creationTag);
  if (ObjectNameText(thickEdge) != nullptr || thickEdge->number == -1 || prefix == nullptr) return -1;
  std::size_t n = std::strlen(prefix);
  std::memcpy(name, prefix, n);
  return static_cast<int>(std::to_chars(name + n, name + sizeof name, thickEdge->number).ptr - name);
}

// The name of side k of the thick edge, written into name: the thick edge's
// display name followed by k + 1. Its length.
std::size_t WriteThickEdgeSideName(const TObjectHeader* thickEdge, int k, char (&name)[kThickEdgeNameSize]) {
  std::size_t n = 0;
  if (const int written = WriteUnnamedThickEdgeName(thickEdge, name); written >= 0) {
    n = static_cast<std::size_t>(written);
  } else {
    const char* owner = ObjectDisplayName(thickEdge);
    n = std::strlen(owner);
    if (n > sizeof name - 2) n = sizeof name - 2;
    std::memcpy(name, owner, n);
  }
  name[n] = static_cast<char>('1' + k);
  name[n + 1] = '\0';
  return n + 1;
}

// Names and numbers side k of a thick edge: the thick edge's display name
// followed by k + 1 (unless names are suppressed), number 10 x n + k + 1.
void NameSide(const TObjectHeader* thickEdge, TObjectHeader* side, int k) {
  if (SuppressObjectNames == 0) {
    char name[kThickEdgeNameSize];
    WriteThickEdgeSideName(thickEdge, k, name);
    ObjectSetNameText(side, nullptr, name);
  }
  ObjectSetNumber(side, 10 * ObjectNumber(thickEdge) + k + 1);
}

// The names that a new thick edge gives its edge and its sides, from its
// display name written once: a thickening and every subdivision of a thick
// edge name three or four objects after one thick edge, and writing its name
// for each was most of the cost of naming them. Names only; the numbers are
// set by the caller. Valid while the thick edge keeps its name and number.
class TThickEdgeNames {
 public:
  explicit TThickEdgeNames(const TObjectHeader* thickEdge) : thickEdge_(thickEdge) {
    if (const int written = WriteUnnamedThickEdgeName(thickEdge, name_); written >= 0) {
      length_ = static_cast<std::size_t>(written);
      unnamed_ = true;
    } else {
      // As WriteThickEdgeSideName: the display name cut to leave room for the digit.
      const char* owner = ObjectDisplayName(thickEdge);
      length_ = std::min(std::strlen(owner), sizeof name_ - 2);
      std::memcpy(name_, owner, length_);
    }
  }
  // As CopyNameToObject names the object.
  void NameEdge(TObjectHeader* object) {
    if (!unnamed_) {
      ObjectSetNameText(object, nullptr, ObjectDisplayName(thickEdge_));
      return;
    }
    name_[length_] = '\0';
    ObjectSetNameText(object, nullptr, name_);
  }
  // As NameSide names side k.
  void NameSide(TObjectHeader* side, int k) {
    std::size_t n = 0;
    ObjectSetNameText(side, nullptr, SideName(k, n));
  }
  // The name of side k, as WriteThickEdgeSideName writes it, and its length.
  const char* SideName(int k, std::size_t& n) {
    name_[length_] = static_cast<char>('1' + k);
    name_[length_ + 1] = '\0';
    n = length_ + 1;
    return name_;
  }

 private:
  const TObjectHeader* thickEdge_;
  char name_[kThickEdgeNameSize];
  std::size_t length_ = 0;
  bool unnamed_ = false;
};

// AddSide, with the names written once when given.
void StoreThickEdgeSide(TThickEdge* t, const TObjectHeader* thickEdge, TThickEdgeNames* names, TObjectHeader* side, int k) {
  if (names != nullptr) {
    names->NameSide(side, k);
    ObjectSetNumber(side, 10 * ObjectNumber(thickEdge) + k + 1);
  } else {
    NameSide(thickEdge, side, k);
  }
  t->side[k].Assign(thickEdge, side);
}

}  // namespace

TThickEdge::TThickEdge() { passageIndex.SetWeak(2); }

int TThickEdge::Build(TObjectHeader* thickEdge, TObjectHeader* edge, TComplex& thickening,
                      const TWingPassages* wings) {
  TThickEdge* t = Of(thickEdge);
  if (t == nullptr || TEdge::Of(edge) == nullptr) return 0;
  int valency = TEdge::Valency(edge);
  if (valency != 3) {
    TString message;
    message.FormatResource(kMessageEdgeValency, ObjectDisplayName(edge),
                           static_cast<unsigned>(valency));
    ReportStatus(message, kHeadingThickeningError);
    return 0;
  }
  ObjectSetNumber(thickEdge, ObjectNumber(edge));
  t->edge.Assign(thickEdge, edge);
  t->passageIndex.Clear();
  for (int k = 0; k < 3 && wings != nullptr; ++k) {
    int j = IndexedWingPassage(*wings, edge, k);
    if (j < 0) ReportInternalError(kThickedgeSource, __LINE__);
    t->passageIndex.AppendValue(j);
  }
  for (int k = 0; k < 3 && wings == nullptr; ++k) {
    THandle cell = TEdge::CellAt(edge, k);
    int j = 0;
    for (int earlier = k - 1; earlier >= 0; --earlier) {
      if (TEdge::CellAt(edge, earlier).Object() == cell.Object()) {
        j = static_cast<int>(t->passageIndex.ValueAt(earlier)) + 1;
        break;
      }
    }
    int length = TCell::BoundaryLength(cell);
    while (j < length && TCell::EdgeAt(cell, j).Object() != edge) ++j;
    if (j >= length) {
      // The cell lists the edge more often than its word passes it.
      ReportInternalError(kThickedgeSource, __LINE__);
      j = -1;
    }
    t->passageIndex.AppendValue(j);
  }
  // Each side is named and numbered after the thick edge as it is made
  // (AddSide), from its name written once.
  std::optional<TThickEdgeNames> names;
  if (SuppressObjectNames == 0) names.emplace(thickEdge);
  for (int k = 0; k < 3; ++k) {
    THandle side(thickening.Objects().CreateObject(kEdgeKind));
    StoreThickEdgeSide(t, thickEdge, names ? &*names : nullptr, side, k);
  }
  return 1;
}

THandle TThickEdge::Edge(const TObjectHeader* thickEdge) {
  const TThickEdge* t = Of(thickEdge);
  return t == nullptr ? THandle() : t->edge;
}

void TThickEdge::CopyNameToObject(TObjectHeader* thickEdge, TObjectHeader* object) {
  TThickEdge* t = Of(thickEdge);
  if (t == nullptr || object == nullptr) return;
  if (SuppressObjectNames == 0) {
    char name[kThickEdgeNameSize];
    if (const int n = WriteUnnamedThickEdgeName(thickEdge, name); n >= 0) {
      name[n] = '\0';
      ObjectSetNameText(object, nullptr, name);
    } else {
      ObjectSetNameText(object, nullptr, ObjectDisplayName(thickEdge));
    }
  } else
    ObjectSetNumber(object, ObjectNumber(thickEdge));
  t->edge.Assign(thickEdge, object);
}

int TThickEdge::SideIndex(const TObjectHeader* thickEdge, const TObjectHeader* object) {
  const TThickEdge* t = Of(thickEdge);
  if (t == nullptr || object == nullptr) return -1;
  for (int k = 0; k < 3; ++k)
    if (t->side[k].Object() == object) return k;
  return -1;
}

int AdjacentSlot(int a, int b, int c) {
  int low = a < b ? a : b;
  int high = a < b ? b : a;
  if (high - low == 1 && low < c) return low;
  if (low == 0 && high == c - 1) return c - 1;
  return -1;
}

THandle TThickEdge::SideBetween(const TObjectHeader* thickEdge, int i, int j) {
  int slot = AdjacentSlot(i, j, 3);
  return slot < 0 ? THandle() : Side(thickEdge, slot);
}

void TThickEdge::AddSide(TObjectHeader* thickEdge, TObjectHeader* side, int k) {
  TThickEdge* t = Of(thickEdge);
  if (t == nullptr || k < 0 || k >= 3) return;
  NameSide(thickEdge, side, k);
  t->side[k].Assign(thickEdge, side);
}

void TThickEdge::NameAndAddSides(TObjectHeader* thickEdge, TObjectHeader* object, TObjectHeader* const sides[3]) {
  TThickEdge* t = Of(thickEdge);
  if (t == nullptr) return;
  if (SuppressObjectNames != 0) {
    if (object != nullptr) CopyNameToObject(thickEdge, object);
    for (int k = 0; k < 3; ++k)
      if (sides[k] != nullptr) StoreThickEdgeSide(t, thickEdge, nullptr, sides[k], k);
    return;
  }
  // The same objects named, numbered and stored in the same order as
  // CopyNameToObject and then AddSide slot by slot.
  TThickEdgeNames names(thickEdge);
  if (object != nullptr) {
    names.NameEdge(object);
    t->edge.Assign(thickEdge, object);
  }
  for (int k = 0; k < 3; ++k)
    if (sides[k] != nullptr) StoreThickEdgeSide(t, thickEdge, &names, sides[k], k);
}

namespace {

// NameSide for a side that moves down into slot k. Its own name (the name of
// the slot it leaves) differs from the new one in its last digit only: when
// the side alone holds that name object and the text has the new one's
// length, the text is rewritten in place, which is what a new object with the
// new text would give, without making one and letting go of the old. The
// removal of thick cells moves a side down at nearly every passage it glues.
// The names come from the thick edge's name written once for every side
// that moves.
void NameMovedSide(const TObjectHeader* thickEdge, TObjectHeader* side, int k, std::optional<TThickEdgeNames>& names) {
  if (SuppressObjectNames == 0) {
    if (!names) names.emplace(thickEdge);
    std::size_t n = 0;
    const char* name = names->SideName(k, n);
    TObjectHeader* own = side->name;
    if (own != nullptr && own->refCount == 1 && std::strlen(static_cast<TNameObject*>(own)->Text()) == n)
      std::memcpy(static_cast<TNameObject*>(own)->Text(), name, n + 1);
    else
      ObjectSetNameText(side, nullptr, name);
  }
  ObjectSetNumber(side, 10 * ObjectNumber(thickEdge) + k + 1);
}

}  // namespace

void TThickEdge::Detach(TObjectHeader* thickEdge, const TObjectHeader* side) {
  TThickEdge* t = Of(thickEdge);
  int index = SideIndex(thickEdge, side);
  if (t == nullptr || index < 0) return;
  THandle removed = t->side[index];
  t->side[index].Release();
  // Each later side takes the slot, and so the name, of the one before it.
  std::optional<TThickEdgeNames> names;
  for (int k = index; k < 2; ++k) {
    t->side[k].TakeFrom(t->side[k + 1]);
    if (t->side[k].IsValid()) NameMovedSide(thickEdge, t->side[k].Object(), k, names);
  }
  t->side[2].Release();
}

THandle TThickEdge::CellAtPassage(const TObjectHeader* thickEdge, int k) {
  const TThickEdge* t = Of(thickEdge);
  return t == nullptr ? THandle() : TEdge::CellAt(t->edge, k);
}

int TThickEdge::PassageIndexAt(const TObjectHeader* thickEdge, int k) {
  const TThickEdge* t = Of(thickEdge);
  if (t == nullptr || k < 0 || k >= t->passageIndex.Count()) return -1;
  return static_cast<int>(t->passageIndex.ValueAt(k));
}

int TThickEdge::FindCellPosition(const TObjectHeader* thickEdge, const TObjectHeader* cell,
                                 int start) {
  const TThickEdge* t = Of(thickEdge);
  if (t == nullptr || cell == nullptr) return -1;
  int valency = TEdge::Valency(t->edge);
  for (int k = start < 0 ? 0 : start + 1; k < valency; ++k)
    if (TEdge::CellAt(t->edge, k).Object() == cell) return k;
  return -1;
}

THandle TThickEdge::SideOfCell(const TObjectHeader* thickEdge, const TObjectHeader* cell) {
  const TThickEdge* t = Of(thickEdge);
  if (t == nullptr || cell == nullptr) return THandle();
  THandle found;
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    if (t->side[k].IsValid() && EdgePassageCount(cell, t->side[k]) != 0) {
      found = t->side[k];
      ++count;
    }
  }
  return count == 1 ? found : THandle();
}

void TThickEdge::CopyFrom(TObjectHeader* target, const TObjectHeader* source,
                          const TObjectCorrespondence& map) {
  TThickEdge* to = Of(target);
  const TThickEdge* from = Of(source);
  if (to == nullptr || from == nullptr) return;
  TThickEdgeRelease(target);
  ObjectCopyIdentity(source, target);
  to->edge.Assign(target, map(from->edge.Object()));
  for (int k = 0; k < 3; ++k) to->side[k].Assign(target, map(from->side[k].Object()));
  to->passageIndex.Clear();
  for (int k = 0; k < from->passageIndex.Count(); ++k)
    to->passageIndex.AppendValue(from->passageIndex.ValueAt(k));
}

void TThickEdgeRelease(TObjectHeader* thickEdge) {
  TThickEdge* t = TThickEdge::Of(thickEdge);
  if (t == nullptr || !BeginObjectRelease(thickEdge)) return;
  t->edge.Release();
  for (TThickSlot& side : t->side) side.Release();
  t->passageIndex.Clear();
  EndObjectRelease(thickEdge);
}

void TThickEdgeDestroy(TObjectHeader* thickEdge) {
  TThickEdge* t = TThickEdge::Of(thickEdge);
  if (t == nullptr) return;
  TThickEdgeRelease(thickEdge);
  t->~TThickEdge();
}

THandle ThickEdgeOfEdge(const TObjectHeader* edge) {
  if (edge == nullptr) return THandle();
  TObjectManager* manager = ManagerOfObject(edge);
  if (manager == nullptr) {
    ReportInternalError(kThickedgeSource, kLineEdgeWithoutManager);
    return THandle();
  }
  return THandle(ThickHolderIn(*manager, kThickEdgeKind, edge, [](const TObjectHeader* thick, const TObjectHeader* object) {
    return static_cast<const TThickEdge*>(thick)->edge.Object() == object;
  }));
}

THandle ThickEdgeOfObject(const TComplex& spine, const TObjectHeader* object) {
  return THandle(ThickHolderIn(spine.Objects(), kThickEdgeKind, object, [](const TObjectHeader* thick, const TObjectHeader* held) {
    return static_cast<const TThickEdge*>(thick)->Holds(held);
  }));
}

namespace {

// Sorts in runs of a fixed length and then merges runs of doubling length,
// polling the stop flag between them: a single sort of ten million entries
// would keep a stop waiting for a second. Each merge is linear, and the
// largest of them takes a few tens of milliseconds at that size.
template <class TItem, class TLess>
void SortPollingStop(std::vector<TItem>& items, const TLess& less, TStopPoll& poll) {
  constexpr std::size_t kRun = 1 << 16;
  const std::size_t n = items.size();
  for (std::size_t from = 0; from < n; from += kRun) {
    const std::size_t to = std::min(n, from + kRun);
    poll.Steps(static_cast<unsigned>(to - from));
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(from), items.begin() + static_cast<std::ptrdiff_t>(to), less);
  }
  for (std::size_t width = kRun; width < n; width *= 2) {
    for (std::size_t from = 0; from + width < n; from += 2 * width) {
      const std::size_t to = std::min(n, from + 2 * width);
      poll.Steps(static_cast<unsigned>(std::min<std::size_t>(to - from, 1u << 30)));
      const auto first = items.begin() + static_cast<std::ptrdiff_t>(from);
      std::inplace_merge(first, first + static_cast<std::ptrdiff_t>(width),
                         items.begin() + static_cast<std::ptrdiff_t>(to), less);
    }
  }
}

// Spines of short words and low valencies (every spine that thickens has
// valency 3) are indexed passage by passage: passage j of a cell along edge
// e, its n-th along e, takes the n-th wing of e that is the cell. Both scans
// are bounded, so this stays linear; false, with the index left part-filled,
// at the first word or valency too long for it.
constexpr int kShortWingWord = 64;
constexpr int kShortWingValency = 8;
bool IndexShortWingPassages(const TObjectManager& objects, TWingPassages& wings, TStopPoll& poll) {
  for (int i = 0; i < objects.Count(); ++i) {
    poll.Step();
    const TObjectHeader* cell = objects.At(i);
    if (ObjectKind(cell) != kCellKind) continue;
    const int length = TCell::BoundaryLength(cell);
    if (length > kShortWingWord) return false;
    const TObjectList& word = TCell::Of(cell)->boundaryEdges;
    for (int j = 0; j < length; ++j) {
      poll.Step();
      const TObjectHeader* edge = word.At(j);
      if (edge == nullptr) continue;
      const int valency = TEdge::Valency(edge);
      if (valency > kShortWingValency) return false;
      wings.Add(edge, valency);
      if (valency == 0) continue;
      int n = 0;
      for (int earlier = 0; earlier < j; ++earlier)
        if (word.At(earlier) == edge) ++n;
      const TObjectList& cells = TEdge::Of(edge)->cellList;
      for (int k = 0; k < valency; ++k) {
        if (cells.At(k) != cell || n-- != 0) continue;
        wings.Set(edge, k, j);
        break;
      }
    }
  }
  return true;
}

}  // namespace

TWingPassages IndexWingPassages(const TComplex& spine) {
  // The k-th wing of an edge that is cell c is the n-th such wing for some n,
  // and it takes c's n-th passage along the edge. So the wings are bucketed
  // by cell and, within a cell, ordered by edge and then by k; each passage
  // then takes the next untaken wing of its edge in its cell's bucket. Flat
  // arrays and one sort per bucket keep this near-linear in the size of the
  // spine even where an edge has a very high valency.
  struct TWing {
    const TObjectHeader* edge;
    int k;
  };
  TStopPoll poll;
  const TObjectManager& objects = spine.Objects();
  {
    TWingPassages wings;
    if (IndexShortWingPassages(objects, wings, poll)) return wings;
  }
  // The cells, sorted by address: a cell's index is found by binary search,
  // which costs eight bytes a cell where a hash map costs some fifty (the
  // order of the cells does not matter, each has a bucket of its own).
  std::vector<const TObjectHeader*> cells;
  for (int i = 0; i < objects.Count(); ++i) {
    poll.Step();
    const TObjectHeader* cell = objects.At(i);
    if (ObjectKind(cell) == kCellKind) cells.push_back(cell);
  }
  const std::less<const TObjectHeader*> before{};
  SortPollingStop(cells, before, poll);
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  // The index of a cell in the list, or -1 when it is none of the spine's.
  const auto cellIndex = [&cells, &before](const TObjectHeader* cell) -> std::ptrdiff_t {
    auto found = std::lower_bound(cells.begin(), cells.end(), cell, before);
    return found != cells.end() && *found == cell ? found - cells.begin() : -1;
  };

  // The wings of every edge that some cell passes along, bucketed by cell
  // with a counting sort in two walks over the edges: the first counts each
  // cell's wings, the second puts them in place. (Collecting them first and
  // sorting after would hold every wing twice: on a spine of a million cells
  // that is tens of megabytes.)
  TWingPassages wings;
  std::vector<const TObjectHeader*> edges;  // in order of first passage
  std::vector<std::size_t> start(cells.size() + 1, 0);
  for (const TObjectHeader* cell : cells) {
    int length = TCell::BoundaryLength(cell);
    for (int j = 0; j < length; ++j) {
      poll.Step();
      const TObjectHeader* edge = TCell::EdgeAt(cell, j).Object();
      if (edge == nullptr) continue;
      int valency = TEdge::Valency(edge);
      if (!wings.Add(edge, valency)) continue;
      edges.push_back(edge);
      const TEdge* wingsOf = TEdge::Of(edge);  // not null when valency > 0
      for (int k = 0; k < valency; ++k) {
        poll.Step();
        const std::ptrdiff_t index = cellIndex(wingsOf->cellList.At(k));
        if (index >= 0) ++start[static_cast<std::size_t>(index) + 1];
      }
    }
  }
  for (std::size_t c = 0; c < cells.size(); ++c) start[c + 1] += start[c];
  // Within a cell's bucket the wings stand by edge (in order of first
  // passage) and then by k.
  std::vector<TWing> bucketed(start.back());
  {
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const TObjectHeader* edge : edges) {
      int valency = TEdge::Valency(edge);
      const TEdge* wingsOf = TEdge::Of(edge);  // not null when valency > 0
      for (int k = 0; k < valency; ++k) {
        poll.Step();
        const std::ptrdiff_t index = cellIndex(wingsOf->cellList.At(k));
        if (index >= 0) bucketed[fill[static_cast<std::size_t>(index)]++] = TWing{edge, k};
      }
    }
  }
  edges.clear();
  edges.shrink_to_fit();
  const auto byEdge = [](const TWing& a, const TWing& b) { return std::less<const TObjectHeader*>()(a.edge, b.edge); };
  std::vector<std::uint32_t> taken(bucketed.size(), 0);
  for (std::size_t c = 0; c < cells.size(); ++c) {
    poll.Step();
    auto first = bucketed.begin() + static_cast<std::ptrdiff_t>(start[c]);
    auto last = bucketed.begin() + static_cast<std::ptrdiff_t>(start[c + 1]);
    // A cell's bucket holds a few wings per passage: an insertion sort
    // (stable, as the order of wings of one edge must stay that of k) needs
    // no buffer where std::stable_sort allocates one for every cell.
    if (last - first <= kWingBucketInsertionSort) {
      for (auto next = first + (first != last ? 1 : 0); next < last; ++next) {
        const TWing wing = *next;
        auto to = next;
        for (; to != first && byEdge(wing, *(to - 1)); --to) *to = *(to - 1);
        *to = wing;
      }
    } else {
      std::stable_sort(first, last, byEdge);
    }
    const TObjectHeader* cell = cells[c];
    int length = TCell::BoundaryLength(cell);
    for (int j = 0; j < length; ++j) {
      poll.Step();
      const TObjectHeader* edge = TCell::EdgeAt(cell, j).Object();
      if (edge == nullptr) continue;
      auto group = std::lower_bound(first, last, TWing{edge, 0}, byEdge);
      if (group == last || group->edge != edge) continue;
      std::size_t g = static_cast<std::size_t>(group - bucketed.begin());
      std::size_t next = g + taken[g];
      if (next >= start[c + 1] || bucketed[next].edge != edge) continue;
      ++taken[g];
      wings.Set(edge, bucketed[next].k, j);
    }
  }
  return wings;
}

int IndexedWingPassage(const TWingPassages& wings, const TObjectHeader* edge, int k) {
  return wings.At(edge, k);
}

bool TWingPassages::Add(const TObjectHeader* edge, int valency) {
  if (edge == nullptr || spans_.Find(edge) != nullptr) return false;
  if (valency < 0) valency = 0;
  spans_[edge] = TSpan{passages_.size(), valency};
  passages_.resize(passages_.size() + static_cast<std::size_t>(valency), -1);
  return true;
}

int TWingPassages::At(const TObjectHeader* edge, int k) const {
  const TSpan* span = spans_.Find(edge);
  if (span == nullptr || k < 0 || k >= span->count) return -1;
  return passages_[span->first + static_cast<std::size_t>(k)];
}

const int* TWingPassages::Entries(const TObjectHeader* edge, int& count) const {
  const TSpan* span = spans_.Find(edge);
  count = span == nullptr ? 0 : span->count;
  return span == nullptr ? nullptr : passages_.data() + span->first;
}

void TWingPassages::Set(const TObjectHeader* edge, int k, int passage) {
  const TSpan* span = spans_.Find(edge);
  if (span == nullptr || k < 0 || k >= span->count) return;
  passages_[span->first + static_cast<std::size_t>(k)] = passage;
}

// Thick cells: construction of the two copies of a cell, and finders.
// See thickcell.h for the geometry.
//
// BuildAll walks once around the cell. At passage 0 the "+" side is chosen
// (the lower of the two other wing positions), and at every further passage
// WalkBoundary finds the neighbour that continues it around the vertex in
// between: the "+" neighbour N of the previous passage turns at that vertex
// from the previous edge e' onto some edge p, and the cell that turns from the
// current edge e onto p is the "+" neighbour at e. Closing the walk at
// passage 0 tells two-sided cells from one-sided ones.
//
// Cost: each passage looks at the wings of two edges and the passages of the
// cells there, so the thickening of a spine is linear in the total length of
// its boundary words, apart from the finders' searches of object lists.
#include "model/thickcell.h"

#include "model/spine_consistency.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/stamped_pointer_table.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/objman.h"
#include "model/thickedge.h"

namespace {

constexpr const char* kThickcellSource = "thickcell";
// The internal errors of a passage's wing position have the system's own
// texts ("thickcell 385": the cell is not at the edge at all; "thickcell
// 392": no occurrence carries the passage's index), whatever lines these
// checks sit on.
constexpr unsigned kLineCellNotAtEdge = 385;
constexpr unsigned kLineNoMatchingOccurrence = 392;
// The same for a walk that finds no "+" neighbour, and a passage without its
// two sides: the lines they have always reported.
constexpr unsigned kLineNoNeighbour = 353;
constexpr unsigned kLineMissingSide = 397;
constexpr int kMessageEmptyBoundary = 441;
constexpr int kMessageCommonEdges = 445;
constexpr int kMessageNoCornerCell = 446;

int Opposite(int direction) { return direction == 2 ? 1 : 2; }

// The passage of the cell at wing k of the edge that runs along the edge:
// the cell's j-th occurrence in the edge's cell list is its j-th passage along
// the edge (the rule by which thick edges record their passage indices).
int WingPassage(const TObjectHeader* edge, int k, const TWingPassages* wings) {
  if (wings != nullptr) return IndexedWingPassage(*wings, edge, k);
  THandle cell = TEdge::CellAt(edge, k);
  if (!cell.IsValid()) return -1;
  int occurrence = 0;
  for (int earlier = 0; earlier < k; ++earlier)
    if (TEdge::CellAt(edge, earlier).Object() == cell.Object()) ++occurrence;
  int length = TCell::BoundaryLength(cell);
  for (int j = 0; j < length; ++j) {
    if (TCell::EdgeAt(cell, j).Object() != edge) continue;
    if (occurrence-- == 0) return j;
  }
  return -1;
}

void ReportCommonEdges(const TObjectHeader* first, const TObjectHeader* second,
                       const TObjectHeader* e1, const TObjectHeader* e2) {
  TString message;
  message.FormatResource(kMessageCommonEdges, ObjectDisplayName(first), ObjectDisplayName(second),
                         ObjectDisplayName(e1), ObjectDisplayName(e2));
  ReportStatus(message, kHeadingThickeningError);
}

void NameAfter(const TObjectHeader* thickCell, TObjectHeader* object, int n) {
  if (SuppressObjectNames != 0 || object == nullptr) return;
  std::string name = ObjectDisplayName(thickCell);
  if (n == 2) name += "+";
  if (n == 3) name += "-";
  ObjectSetNameText(object, nullptr, name.c_str());
}

}  // namespace

void TThickCell::NamePart(TObjectHeader* thickCell, TObjectHeader* object, int n) {
  TThickCell* t = Of(thickCell);
  if (t == nullptr || n < 1 || n > 3) return;
  NameAfter(thickCell, object, n);
  TThickSlot& part = n == 1 ? t->cell : n == 2 ? t->plusCopy : t->minusCopy;
  part.Assign(thickCell, object);
}

void TThickCell::SetNumber(TObjectHeader* thickCell, int n) {
  TThickCell* t = Of(thickCell);
  if (t == nullptr) return;
  ObjectSetNumber(thickCell, n);
  ObjectSetNumber(t->cell, n);
  for (int part = 1; part <= 3; ++part) NameAfter(thickCell, Part(thickCell, part), part);
}

int TThickCell::CellBoundaryLength(const TObjectHeader* thickCell) {
  const TThickCell* t = Of(thickCell);
  return t == nullptr ? 0 : TCell::BoundaryLength(t->cell);
}

int TThickCell::CheckCellBoundary(const TObjectHeader* thickCell) {
  const TThickCell* t = Of(thickCell);
  return t == nullptr || !t->cell.IsValid() ? 0 : ::CheckCellBoundary(t->cell.Object());
}

THandle TThickCell::ThickEdgeAtPassage(const TObjectHeader* thickCell, int i) {
  const TThickCell* t = Of(thickCell);
  if (t == nullptr) return THandle();
  if (i >= 0 && i < t->thickEdges.Count()) return THandle(t->thickEdges.At(i));
  THandle edge = TCell::EdgeAt(t->cell, i);
  return edge.IsValid() ? ThickEdgeOfEdge(edge) : THandle();
}

int TThickCell::RotateParts(TObjectHeader* thickCell, int i, int reverse) {
  const TThickCell* t = Of(thickCell);
  if (t == nullptr) return 0;
  int done = TCell::RotateBoundary(t->cell, i, reverse);
  done &= TCell::RotateBoundary(t->plusCopy, i, reverse);
  done &= TCell::RotateBoundary(t->minusCopy, i, reverse);
  return done;
}

int TThickCell::Build(TObjectHeader* thickCell, TObjectHeader* cell, const TComplex& spine,
                      TComplex& thickening, const TThickEdgeIndex* index) {
  TThickCell* t = Of(thickCell);
  if (t == nullptr) return 0;
  if (TCell::Type(cell) != 1) {
    TString message;
    message.FormatResource(kMessageEmptyBoundary, ObjectDisplayName(cell));
    ReportStatus(message, kHeadingThickeningError);
    return 0;
  }
  if (SuppressObjectNames == 0)
    ObjectSetNameText(thickCell, nullptr, ObjectDisplayName(cell));
  else
    SetNumber(thickCell, ObjectNumber(cell));
  NamePart(thickCell, cell, 1);
  int n = TCell::BoundaryLength(cell);
  TObjectManager& objects = thickening.Objects();
  THandle plus(objects.CreateObject(kCellKind));
  THandle minus(objects.CreateObject(kCellKind));
  TCell::ReserveBoundary(plus, n);
  TCell::ReserveBoundary(minus, n);
  NamePart(thickCell, plus, 2);
  NamePart(thickCell, minus, 3);
  t->thickEdges.Clear();
  // One body of the word's length (a thick cell has none before).
  ReserveForCopy(t->thickEdges, n);
  for (int i = 0; i < n; ++i) {
    THandle edge = TCell::EdgeAt(cell, i);
    if (index != nullptr) {
      TObjectHeader* const* found = index->Find(edge.Object());
      t->thickEdges.Append(found == nullptr ? THandle() : THandle(*found));
    } else {
      t->thickEdges.Append(ThickEdgeOfObject(spine, edge));
    }
  }
  return 1;
}

int TThickCell::Glue(TObjectHeader* thickCell, int i, const TObjectHeader* first,
                     const TObjectHeader* second, int* s, int* t) {
  const TThickCell* c = Of(thickCell);
  if (c == nullptr || TThickEdge::Of(first) == nullptr || TThickEdge::Of(second) == nullptr)
    return 0;
  THandle keep(thickCell);
  THandle oldThick = ThickEdgeAtPassage(thickCell, i);
  // The copies are checked before part 1 changes, so that once it has, their
  // replacements cannot fail.
  THandle copies[2] = {c->plusCopy, c->minusCopy};
  THandle halves[2][2];
  for (int n = 0; n < 2; ++n) {
    THandle side = TCell::EdgeAt(copies[n], i);
    int k = side.IsValid() ? TThickEdge::SideIndex(oldThick, side) : -1;
    if (k < 0) return 0;
    halves[n][0] = TThickEdge::Side(first, k);
    halves[n][1] = TThickEdge::Side(second, k);
    if (!SplitsEdge(side, halves[n][0], halves[n][1])) return 0;
  }
  if (TCell::BuildFromEdges(c->cell, i, TThickEdge::Edge(first), TThickEdge::Edge(second), s, t) == 0)
    return 0;
  for (int n = 0; n < 2; ++n) TCell::BuildFromEdges(copies[n], i, halves[n][0], halves[n][1]);
  return 1;
}

int TThickCell::PassagePosition(const TObjectHeader* thickCell, int i) {
  const TThickCell* t = Of(thickCell);
  if (t == nullptr) return -1;
  // The wings of the thick edge that are this cell, in order, until one
  // records passage i (TThickEdge::FindCellPosition and PassageIndexAt, read
  // in place: every passage of a thickening asks this). The thick edge comes
  // from the construction list while it lasts, as ThickEdgeAtPassage gives
  // it; the spine holds it, so no handle is needed.
  const TThickEdge* thickEdge = TThickEdge::Of(i >= 0 && i < t->thickEdges.Count()
                                                   ? t->thickEdges.At(i)
                                                   : ThickEdgeAtPassage(thickCell, i).Object());
  const TEdge* edge = thickEdge == nullptr ? nullptr : TEdge::Of(thickEdge->edge);
  const TObjectListBody* wings = edge == nullptr ? nullptr : edge->cellList.Body();
  const std::uint32_t valency = wings == nullptr || t->cell.Object() == nullptr ? 0 : wings->count;
  const TListSlot cell = reinterpret_cast<TListSlot>(t->cell.Object());
  bool atEdge = false;
  for (std::uint32_t k = 0; k < valency; ++k) {
    if (wings->At(k) != cell) continue;
    atEdge = true;
    const int recorded = static_cast<int>(k) < thickEdge->passageIndex.Count()
                             ? static_cast<int>(thickEdge->passageIndex.ValueAt(static_cast<int>(k)))
                             : -1;
    if (recorded == i) return static_cast<int>(k);
  }
  ReportInternalError(kThickcellSource, atEdge ? kLineNoMatchingOccurrence : kLineCellNotAtEdge);
  return -1;
}

namespace {

// The wing passages of one edge, as WingPassage gives them, with the edge's
// entries in the index looked up once, when first asked for.
class TEdgeWingPassages {
 public:
  TEdgeWingPassages(const TObjectHeader* edge, const TWingPassages* wings) : edge_(edge), wings_(wings) {}
  int At(int k) {
    if (wings_ == nullptr) return WingPassage(edge_, k, nullptr);
    if (entries_ == nullptr && count_ == 0) entries_ = wings_->Entries(edge_, count_);
    return k >= 0 && k < count_ ? entries_[k] : -1;
  }

 private:
  const TObjectHeader* edge_;
  const TWingPassages* wings_;
  const int* entries_ = nullptr;
  int count_ = 0;
};

// TCell::BoundaryLength, DirectionAt and NeighbourIndex of one cell, read in
// place: the corner check below asks them of every wing it looks at.
struct TCornerWord {
  explicit TCornerWord(const TObjectHeader* cell) : c(TCell::Of(cell)) {
    length = c == nullptr || c->type != 1 ? 0 : c->boundaryEdges.Count();
  }
  int DirectionAt(int i) const { return length == 0 ? 0 : static_cast<int>(c->directions.ValueAt(i)); }
  int NeighbourIndex(int i, int backward) const {
    if (length == 0 || i < 0 || i >= length) return -1;
    return backward == 1 ? (i + length - 1) % length : (i + 1) % length;
  }
  const TCell* c;
  int length;
};

}  // namespace

int CheckEdgeNeighbours(const TObjectHeader* e1, int d1, const TObjectHeader* e2, int d2,
                        const TWingPassages* wings) {
  // Only whether one wing, several or none qualify matters, and the first
  // two cells for the message: no lists are needed.
  int foundCount = 0;
  int first = -1;
  const TObjectHeader* cells[2] = {nullptr, nullptr};
  // The wings are read from the cell lists' bodies directly: every passage
  // of a thickening comes here, and a handle per wing looked at was a good
  // part of its cost. Nothing changes while they are read.
  const TEdge* wingsOf1 = TEdge::Of(e1);
  const TEdge* wingsOf2 = TEdge::Of(e2);
  const TObjectListBody* list1 = wingsOf1 == nullptr ? nullptr : wingsOf1->cellList.Body();
  const TObjectListBody* list2 = wingsOf2 == nullptr ? nullptr : wingsOf2->cellList.Body();
  const std::uint32_t v1 = list1 == nullptr ? 0 : list1->count;
  const std::uint32_t v2 = list2 == nullptr ? 0 : list2->count;
  TEdgeWingPassages passages1(e1, wings);
  TEdgeWingPassages passages2(e2, wings);
  for (std::uint32_t a = 0; a < v1; ++a) {
    const TListSlot y = list1->At(a);
    // The passage of wing a is read only for a cell that is a wing of e2
    // too (most are not); the reads change nothing.
    bool read = false;
    TCornerWord word(nullptr);
    int dirA = 0;
    int next = -1;
    int previous = -1;
    for (std::uint32_t b = 0; b < v2; ++b) {
      if (list2->At(b) != y) continue;
      if (!read) {
        read = true;
        const int ja = passages1.At(static_cast<int>(a));
        if (ja < 0) break;
        word = TCornerWord(reinterpret_cast<const TObjectHeader*>(y));
        dirA = word.DirectionAt(ja);
        next = word.NeighbourIndex(ja, 0);
        previous = word.NeighbourIndex(ja, 1);
      }
      int jb = passages2.At(static_cast<int>(b));
      if (jb < 0) continue;
      int dirB = word.DirectionAt(jb);
      bool forward = next == jb && dirA == Opposite(d1) && dirB == d2;
      bool backward = previous == jb && dirA == d1 && dirB == Opposite(d2);
      if (forward || backward) {
        if (foundCount == 0) first = static_cast<int>(a);
        if (foundCount < 2) cells[foundCount] = reinterpret_cast<const TObjectHeader*>(y);
        ++foundCount;
        break;
      }
    }
  }
  if (foundCount == 1) return first;
  if (foundCount > 1) {
    ReportCommonEdges(cells[0], cells[1], e1, e2);
    return -1;
  }
  std::string from = std::string(d1 == 2 ? "-" : "") + ObjectDisplayName(e1);
  std::string to = std::string(d2 == 2 ? "-" : "") + ObjectDisplayName(e2);
  TString message;
  message.FormatResource(kMessageNoCornerCell, from, to);
  ReportStatus(message, kHeadingThickeningError);
  return -1;
}

int TThickCell::WalkBoundary(const TObjectHeader* thickCell, int i, int /*h*/, int l,
                             const TWingPassages* wings) {
  const TThickCell* t = Of(thickCell);
  if (t == nullptr) return -1;
  int n = TCell::BoundaryLength(t->cell);
  if (n == 0 || i < 0 || i >= n) return -1;
  // The cell's word is read in place (a cell of a boundary word, as n > 0
  // says): nothing changes it during the walk.
  const TCell* word = TCell::Of(t->cell);
  int previous = i == 0 ? n - 1 : i - 1;
  const TObjectHeader* incoming = word->boundaryEdges.At(previous);
  int incomingDirection = static_cast<int>(word->directions.ValueAt(previous));
  const TObjectHeader* edge = word->boundaryEdges.At(i);
  int direction = static_cast<int>(word->directions.ValueAt(i));
  // The thick edge from the construction list while it lasts (as
  // ThickEdgeAtPassage); the spine holds it, so no handle is needed.
  const TObjectHeader* incomingThick = previous < t->thickEdges.Count()
                                           ? t->thickEdges.At(previous)
                                           : ThickEdgeAtPassage(thickCell, previous).Object();

  // How the "+" neighbour N leaves the vertex, read along this cell: N's word
  // is read in place (TCell::DirectionAt, NeighbourIndex and EdgeAt), as
  // every passage of a thickening comes here.
  const TThickEdge* through = TThickEdge::Of(incomingThick);
  const TEdge* incomingEdge = through == nullptr ? nullptr : TEdge::Of(through->edge.Object());
  const TObjectHeader* neighbour = incomingEdge == nullptr ? nullptr : incomingEdge->cellList.At(l);
  int k = TThickEdge::PassageIndexAt(incomingThick, l);
  if (neighbour == nullptr || k < 0) {
    ReportInternalError(kThickcellSource, kLineNoNeighbour);
    return -1;
  }
  const TCornerWord across(neighbour);
  bool sameWay = across.DirectionAt(k) == incomingDirection;
  int turn = across.NeighbourIndex(k, sameWay ? 0 : 1);
  const TObjectHeader* onward = across.length == 0 ? nullptr : across.c->boundaryEdges.At(turn);
  int onwardDirection = across.DirectionAt(turn);
  if (!sameWay) onwardDirection = Opposite(onwardDirection);

  if (onward == edge &&
      (!TEdge::IsLoop(edge) || onwardDirection == direction)) {
    ReportCommonEdges(t->cell, neighbour, incoming, edge);
    return -1;
  }
  return CheckEdgeNeighbours(edge, direction, onward, onwardDirection, wings);
}

int TThickCell::BuildAll(TObjectHeader* thickCell, TComplex& thickening,
                          const TWingPassages* wings, std::vector<signed char>* forward) {
  if (forward != nullptr) forward->clear();
  TThickCell* t = Of(thickCell);
  if (t == nullptr) return 0;
  int n = TCell::BoundaryLength(t->cell);
  int result = n > 0 ? 1 : 0;
  int firstL = -1;
  int h = -1;
  int l = -1;
  for (int i = 0; i < n && result == 1; ++i) {
    if (i == 0) {
      h = PassagePosition(thickCell, 0);
      l = h == 0 ? 1 : 0;
      firstL = l;
    } else {
      l = WalkBoundary(thickCell, i, h, l, wings);
      h = PassagePosition(thickCell, i);
    }
    int m = 3 - h - l;
    if (h < 0 || l < 0 || h == l || m < 0 || m > 2) {
      result = 0;
      break;
    }
    // From the construction list, as in WalkBoundary: the spine holds it.
    const TObjectHeader* thickEdge =
        i < t->thickEdges.Count() ? t->thickEdges.At(i) : ThickEdgeAtPassage(thickCell, i).Object();
    THandle plusSide = TThickEdge::SideBetween(thickEdge, h, l);
    THandle minusSide = TThickEdge::SideBetween(thickEdge, h, m);
    if (!plusSide.IsValid() || !minusSide.IsValid()) {
      ReportInternalError(kThickcellSource, kLineMissingSide);
      result = 0;
      break;
    }
    if (forward != nullptr) forward->push_back(l == (h + 1) % 3 ? 1 : 0);
    int direction = TCell::DirectionAt(t->cell, i);
    TCell::AppendPassage(t->plusCopy, plusSide, direction);
    TCell::AppendPassage(t->minusCopy, minusSide, direction);
  }
  if (result == 1) {
    int closing = WalkBoundary(thickCell, 0, h, l, wings);
    if (closing != firstL) {
      result = 0;
      if (closing >= 0) {
        // The sides cross over once around the cell: its two copies are one
        // cell running twice around it.
        THandle minus = t->minusCopy;
        for (int j = 0; j < TCell::BoundaryLength(minus); ++j) {
          int direction = 0;
          THandle side = TCell::PassageAt(minus, j, &direction);
          TCell::AppendPassage(t->plusCopy, side, direction);
        }
        thickening.RemoveCell(minus);
        t->minusCopy.Release();
      }
    }
  }
  // The construction list goes with its body: nothing reads it after this.
  t->thickEdges.Discard();
  // The copies, their sides and the corners joined here are all made in the
  // thickening complex, so joining the corners is all that adding the copies
  // to it (TComplex::AddCellWithBoundary) would do; its membership searches
  // made the thickening quadratic.
  TCell::JoinCorners(t->plusCopy, thickening.Objects());
  if (result == 1) TCell::JoinCorners(t->minusCopy, thickening.Objects());
  return result;
}

void TThickCell::CopyFrom(TObjectHeader* target, const TObjectHeader* source,
                          const TObjectCorrespondence& map) {
  TThickCell* to = Of(target);
  const TThickCell* from = Of(source);
  if (to == nullptr || from == nullptr) return;
  TThickCellRelease(target);
  to->cell.Assign(target, map(from->cell.Object()));
  to->plusCopy.Assign(target, map(from->plusCopy.Object()));
  to->minusCopy.Assign(target, map(from->minusCopy.Object()));
}

void TThickCellRelease(TObjectHeader* thickCell) {
  TThickCell* t = TThickCell::Of(thickCell);
  if (t == nullptr || !BeginObjectRelease(thickCell)) return;
  t->minusCopy.Release();
  t->cell.Release();
  t->plusCopy.Release();
  t->thickEdges.Clear();
  EndObjectRelease(thickCell);
}

void TThickCellDestroy(TObjectHeader* thickCell) {
  TThickCell* t = TThickCell::Of(thickCell);
  if (t == nullptr) return;
  TThickCellRelease(thickCell);
  t->~TThickCell();
}

THandle FindThickCellIn(const TObjectHeader* object, const TObjectManager& manager) {
  return THandle(ThickHolderIn(manager, kThickCellKind, object, [](const TObjectHeader* thick, const TObjectHeader* held) {
    return static_cast<const TThickCell*>(thick)->Holds(held);
  }));
}

THandle ThickCellOfCell(const TComplex& complex, const TObjectHeader* object) {
  return FindThickCellIn(object, complex.Objects());
}

namespace {

// The table of one finder at a time on each thread: filled anew by a stamp,
// so that indexing a spine allocates nothing once the table has grown.
struct TThickCellFinderTable {
  TStampedPointerTable<TObjectHeader*> holder;
  bool inUse = false;
};

TThickCellFinderTable& ThreadThickCellFinderTable() {
  thread_local TThickCellFinderTable table;
  return table;
}

}  // namespace

TThickCellFinder::~TThickCellFinder() {
  if (indexed_) ThreadThickCellFinderTable().inUse = false;
}

THandle TThickCellFinder::Of(const TObjectHeader* object) {
  if (object == nullptr) return THandle();
  TThickCellFinderTable& table = ThreadThickCellFinderTable();
  // A single look-up walks no further than the walk that indexes would.
  if (!indexed_ && (++lookUps_ == 1 || table.inUse)) return ThickCellOfCell(complex_, object);
  if (!indexed_) {
    indexed_ = true;
    table.inUse = true;
    const TObjectManager& objects = complex_.Objects();
    table.holder.Begin(3 * static_cast<std::size_t>(std::max(0, objects.CountOfKind(kThickCellKind))));
    TStopPoll poll;
    // The walk of FindThickCellIn, once: each part keeps the first thick cell
    // that holds it.
    FirstObjectOfKindWhere(objects, kThickCellKind, [&table, &poll](TObjectHeader* candidate) {
      poll.Step();
      const auto* t = static_cast<const TThickCell*>(candidate);
      for (const TThickSlot* part : {&t->cell, &t->plusCopy, &t->minusCopy}) {
        if (part->Object() == nullptr) continue;
        bool inserted = false;
        TObjectHeader*& holder = table.holder.Insert(part->Object(), inserted);
        if (inserted) holder = candidate;
      }
      return false;
    });
  }
  TObjectHeader* const* found = table.holder.Find(object);
  return found == nullptr ? THandle() : THandle(*found);
}

THandle FindThickCellAnywhere(const TObjectHeader* object) {
  if (object == nullptr) return THandle();
  if (TObjectManager* holder = ManagerOfObject(object)) {
    THandle found = FindThickCellIn(object, *holder);
    if (found.IsValid()) return found;
  }
  for (int i = 0;; ++i) {
    TObjectManager* manager = ManagerAt(i);
    if (manager == nullptr) return THandle();
    THandle found = FindThickCellIn(object, *manager);
    if (found.IsValid()) return found;
  }
}

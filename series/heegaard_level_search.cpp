// The search by levels (see the header for what it computes and why).
//
// Breadth first without a queue of its own: the store's items are kept in
// order of addition, and every diagram is added when it is first met, so
// walking the items with a cursor visits level 0, then level 1, and so on.
// Each expansion produces up to four meridian-move results and the dual.
//
// Type 1 keeps a sorted array of its own diagrams as well: a child met again
// within the same search is only a cycle and is dropped, while a child that
// is in the store but not in this search's array was met by an earlier
// candidate, so the candidate's class was enumerated already (outcome 6).
#include "series/heegaard_level_search.h"

#include <chrono>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"

namespace {

constexpr std::chrono::milliseconds kStatusInterval{250};

// Drops the items when the search ends for whatever reason (type 1).
struct TItemsClear {
  THeegaardDiagramStore& store;
  bool active;
  ~TItemsClear() {
    if (active) store.ClearDiagramItems();
  }
};

}  // namespace

bool HeegaardStopRequested() { return IsStopRequested() || SeriesStopFlag().load() != 0; }

void ThrowIfHeegaardStopRequested() {
  if (HeegaardStopRequested()) throw TComputationStopped();
}

const THeegaardDiagram* HeegaardAncestorAtLevel(const THeegaardDiagram& diagram, int level) {
  const THeegaardDiagram* at = &diagram;
  while (at->GetTag() > level && at->Parent() != nullptr) at = at->Parent();
  return at;
}

int SearchHeegaardLevels(THeegaardDiagramStore& store, const THeegaardDiagram& source, int type,
                         THeegaardDiagram* destination, const THeegaardLevelSettings& settings) {
  THeegaardSearchModeScope mode(settings.searchMode);
  // Items left by an earlier search (types 2 and 3 keep theirs) would be
  // walked as if this search had met them.
  store.ClearDiagramItems();
  std::size_t position = 0;
  if (store.FindDiagram(source, position) != 0) return kLevelsAlreadyStored;
  if (source.ArcSum() > THeegaardDiagramStore::kMaxArcSum) return kLevelsNotSearched;
  TItemsClear clearAtEnd{store, type == kLevelsMinimality};

  THeegaardDiagram start(source);
  start.FreeCurveArray();
  start.SetTag(0).SetTag2(0).SetParent(nullptr);
  const int c0 = start.ArcSum();
  if (store.AddDiagram(start, &position) == nullptr) return kLevelsNotSearched;
  if (settings.added != nullptr) settings.added->push_back(DiagramRecordOf(start));
  // A destination equal to the source is reached at level 0; without this
  // the walk would look for it among diagrams of every larger arc sum.
  if (type == kLevelsDestination && destination != nullptr && destination->IsEqual(start) != 0) {
    destination->SetTag(0).SetTag2(0).SetParent(nullptr);
    return kLevelsDestFound;
  }
  std::vector<TDiagramRecord> ownDiagrams;
  if (type == kLevelsMinimality) ownDiagrams.push_back(DiagramRecordOf(start));

  int outcome = 0;
  int built = 1;
  int cursor = 0;
  THeegaardDiagram children[5];
  auto lastStatus = std::chrono::steady_clock::now();
  for (;;) {
    if (type == kLevelsMinimality) {
      if (cursor >= built || built >= kType1Diagrams) break;
    } else if (outcome != 0) {
      break;
    }
    ThrowIfHeegaardStopRequested();
    const THeegaardDiagram* current = store.GetDiagramItem(cursor);
    if (current == nullptr) break;
    const bool expand = current->ArcSum() < THeegaardDiagramStore::kMaxArcSum &&
                        (type != kLevelsMinimality || current->GetTag() < kType1Levels) &&
                        (settings.maxLevel <= 0 || current->GetTag() < settings.maxLevel);
    if (expand) {
      THeegaardDiagram work(*current);
      const int count = work.MeridianMovesAreNew(children, settings.moveFilter, settings.withDuals);
      for (int k = 0; k < count; ++k) {
        THeegaardDiagram& child = children[k];
        // The generator links the children to the working copy; the chain
        // must run through the stored diagram.
        child.SetParent(current);
        child.FreeCurveArray();
        if (type == kLevelsDestination && destination != nullptr && child.IsEqual(*destination) != 0) {
          outcome = kLevelsDestFound;
          destination->SetTag(child.GetTag()).SetTag2(child.GetTag2()).SetParent(current);
        }
        if (child.ArcSum() > THeegaardDiagramStore::kMaxArcSum) continue;
        const TDiagramRecord record = DiagramRecordOf(child);
        std::size_t ownPosition = 0;
        if (type == kLevelsMinimality && FindDiagramPosition(ownDiagrams, record, ownPosition) != 0) continue;
        if (store.FindDiagram(child, position) != 0) {
          if (type == kLevelsMinimality) {
            outcome = kLevelsAlreadyStored;
            break;
          }
          continue;
        }
        store.AddDiagram(child, &position);
        if (settings.added != nullptr) settings.added->push_back(record);
        if (type == kLevelsMinimality) InsertDiagramSorted(ownDiagrams, record, &ownPosition);
        ++built;
        if (type != kLevelsDestination && child.ArcSum() < c0) {
          outcome = kLevelsLessFound;
          break;
        }
        if (type == kLevelsMinimality) {
          int lowered = 0;
          if (child.Complexity(1, lowered) == 1 && lowered < c0) {
            outcome = kLevelsLowerable;
            break;
          }
          if (settings.simpleFormsEnd && child.IsSimple() == 1) {
            outcome = kLevelsSimpleForm;
            break;
          }
        }
      }
      if (type == kLevelsMinimality && outcome != 0) break;
    }
    ++cursor;
    if (cursor >= built) break;
    if (type != kLevelsMinimality && settings.status) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastStatus >= kStatusInterval) {
        lastStatus = now;
        const THeegaardDiagram* next = store.GetDiagramItem(cursor);
        settings.status(std::to_string(built) + " diagrams builded Level " +
                        std::to_string(next != nullptr ? next->GetTag() : 0));
      }
    }
  }
  if (outcome != 0) return outcome;
  switch (type) {
    case kLevelsMinimality: return kLevelsNewMinimal;
    case kLevelsSmaller: return kLevelsLessNotFound;
    default: return kLevelsDestNotFound;
  }
}

// The enumeration of Heegaard diagrams by families (see the header).
//
// The loops follow the written order of the parameters (complexity, inner
// arcs absent then present, a, d, b1, the second count, the two shifts), so
// that a saved candidate names a point of the walk: resuming starts every
// loop at the saved value until the saved candidate itself is reached, and
// from then on every loop starts at its own first value. The second count is
// fixed by the complexity once a, d and b1 are chosen, so it is computed
// rather than searched; the order of the candidates is the same.
#include "series/heegaard_enumeration.h"

#include <algorithm>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "series/heegaard_level_search.h"

THeegaardSearchFamily HeegaardFamilyOf(const THeegaardDiagram& first) { return HeegaardFamilyOf(first.Kind(), first.Shift1()); }

THeegaardSearchFamily HeegaardFamilyOf(int kind, long long writtenShift) {
  // The star road's spines are bounded by four tori.
  if (kind == 4) return {6, 4, 4};
  switch (writtenShift) {
    case 0: return {2, 1, 0};
    case 1: return {3, 2, 1};
    case 2: return {5, 3, 2};
    case 3: return {1, 1, 0};
    case 4: return {4, 3, 2};
    default: return {};
  }
}

int HeegaardWrittenComplexity(const THeegaardDiagram& diagram) {
  return diagram.Kind() == 4 ? diagram.A() + diagram.D() : diagram.ArcSum();
}

THeegaardEnumeration::THeegaardEnumeration(THeegaardDiagramStore& store, const THeegaardSearchFamily& family)
    : store_(store), family_(family) {}

int THeegaardEnumeration::ResumeFromStore() {
  const THeegaardDiagram& current = store_.CurrentDiagram();
  resuming_ = current.Kind() == family_.kind;
  if (resuming_) saved_.CopyFrom(current);
  return resuming_ ? 1 : 0;
}

bool THeegaardEnumeration::Handle(THeegaardDiagram& candidate, int complexity, const TOnMinimal& onMinimal) {
  ++candidates_;
  const THeegaardDiagram built(candidate);
  const THeegaardDiagram previous(store_.CurrentDiagram());
  std::vector<TDiagramRecord> added;
  auto takeBack = [&] {
    for (const TDiagramRecord& r : added) store_.RemoveDiagramRecord(r);
    store_.SetCurrentDiagram(previous);
  };
  try {
    THeegaardSearchModeScope mode(family_.number);
    candidate.Normalize();
    bool goOn = candidate.IsValidOfKind() == 1;
    int lowered = 0;
    if (goOn && candidate.Complexity(1, lowered) == 1) goOn = false;
    if (goOn && family_.number == 2 && candidate.IsSimple() == 1) goOn = false;
    if (goOn) {
      THeegaardLevelSettings settings;
      settings.simpleFormsEnd = family_.number == 2;
      settings.searchMode = family_.number;
      settings.added = &added;
      candidate.FreeCurveArray();
      if (SearchHeegaardLevels(store_, candidate, kLevelsMinimality, nullptr, settings) == kLevelsNewMinimal) {
        ++minimal_;
        // While the diagram is recognised it is the resume point: a table
        // saved meanwhile (an auto-save) holds its entry and its diagrams,
        // and a run resumed from it must not take it again.
        store_.SetCurrentDiagram(built);
        if (!onMinimal(candidate, complexity)) {
          takeBack();
          return false;
        }
      }
    }
  } catch (const TComputationStopped&) {
    store_.ClearDiagramItems();
    takeBack();
    return false;
  }
  store_.SetCurrentDiagram(built);
  return true;
}

int THeegaardEnumeration::Run(int from, int to, const TOnMinimal& onMinimal) {
  const int kind = family_.kind;
  const bool star = family_.number == 6;
  const int step = (kind == 3 || kind == 4) ? 2 : 1;
  // Where each loop starts: the saved value while resuming, else its own.
  auto start = [this](int own, int savedValue) { return resuming_ ? savedValue : own; };
  const bool savedInner = saved_.B2() != 0;
  int first = from;
  if (resuming_) first = star ? saved_.A() + saved_.D() : saved_.ArcSum();
  for (int c = first; c <= to; ++c) {
    for (int inner = start(0, savedInner ? 1 : 0); inner <= 1; ++inner) {
      const int a0From = (family_.number == 3 || family_.number == 4) ? 1 : (family_.number >= 5 ? 3 : 0);
      for (int a0 = start(a0From, saved_.A()); a0 <= to; a0 += step) {
        if (!star && 2 * a0 > c) break;
        if (HeegaardStopRequested()) return 0;
        const int a5From = (family_.number >= 4 || (family_.number == 3 && a0 == 1)) ? 1 : 0;
        for (int a5 = start(a5From, saved_.D()); a5 <= a0; ++a5) {
          if (star ? a0 + a5 != c : 2 * (a0 + a5) > c) continue;
          for (int x = start(inner, saved_.B1()); x <= to; ++x) {
            if (!star && x + 2 * (a0 + a5) > c) break;
            // The second count: b2 with inner arcs, else c1.
            const int yFrom = start(inner, inner != 0 ? saved_.B2() : saved_.C1());
            int yFirst = yFrom;
            int yLast = x;
            if (!star) {
              const int y = c - x - 2 * (a0 + a5);
              yFirst = std::max(yFrom, y);
              yLast = std::min(x, y);
            }
            for (int y = yFirst; y <= yLast; ++y) {
              if (HeegaardStopRequested()) return 0;
              const int arcs0 = std::max(1, a0 + x + (inner != 0 ? y : 0) + a5);
              const int arcs1 = std::max(1, a0 + (inner != 0 ? 0 : y) + a5);
              const int shiftFrom = kind == 4 ? 2 : 0;
              for (int s0 = start(shiftFrom, saved_.Shift1()); s0 < arcs0; ++s0) {
                for (int s1 = start(shiftFrom, saved_.Shift2()); s1 < arcs1; ++s1) {
                  THeegaardDiagram candidate;
                  const bool set = inner != 0 ? candidate.SetFromSix(a0, x, y, 0, 0, a5, s0, s1)
                                              : candidate.SetFromSix(a0, x, 0, y, 0, a5, s0, s1);
                  if (resuming_) {
                    resuming_ = false;
                    // The saved candidate was handled before the run stopped.
                    if (set && DiagramRecordOf(candidate) == DiagramRecordOf(saved_)) continue;
                  }
                  if (!set) continue;
                  candidate.SetKind(kind);
                  if (!Handle(candidate, c, onMinimal)) return 0;
                }
              }
            }
          }
        }
      }
    }
  }
  return 1;
}

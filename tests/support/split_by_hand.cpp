/*
 * Performs a collapsing by splitting step by step through thick-cell surgery.
 * CollapseUntilCuttable picks reduction cells; a cell of reducibility code 3 goes to SplitByHand.
 * SplitByHand moves the boundary labels off the cell's part 3 and then lets CutOffPinchedCorners
 * cut stretches off the thick cell in two passes. CutOffPinchedCorners then removes what is left
 * of the cell.
 */
#include "support/split_by_hand.h"

#include "model/cell.h"
#include "model/edge.h"
#include "model/edge_labels.h"
#include "model/handle.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "moves/collapsing.h"
#include "moves/move_families.h"
#include "moves/thick_surgery.h"
#include "support/spine_checker.h"

bool CutOffPinchedCorners(TSpine& spine, int position) {
  THandle thick = ThickCellOfCell(spine, spine.NthCell(position));
  // After each cut, thick is rebound to the remaining piece; the cut piece stays in the spine.
  auto cutOff = [&](int p, int q) {
    TObjectHeader* rest = nullptr;
    TObjectHeader* piece = nullptr;
    if (CutOffThickStretch(spine, thick, p, q, &rest, &piece) == 0) return false;
    thick = THandle(rest);
    return true;
  };
  // Pass 0 cuts around passages outside the free arc whose edge has valency of at least 2 and is
  // passed only by this cell; pass 1 cuts at corners whose vertex link analysis gives 1. Each cut
  // changes the boundary, so the scan restarts.
  for (int pass = 0; pass < 2; ++pass) {
    for (bool changed = true; changed;) {
      changed = false;
      THandle cell = TThickCell::Part(thick, 1);
      int length = TCell::BoundaryLength(cell);
      int s = -1;
      int e = -1;
      // The cell must have exactly one free arc, from s to e.
      if (CountFreeArcs(cell, &s, &e) != 1) return false;
      for (int i = 0; i < length && !changed; ++i) {
        int direction = 1;
        THandle edge = TCell::PassageAt(cell, i, &direction);
        if (pass == 0) {
          // Cyclic position: with length 6, s = 4 and e = 1, the arc covers 4, 5, 0 and 1; for i =
          // 0, (0 − 4 + 6) % 6 = 2 ≤ 3, so it lies in the arc.
          bool inArc = (i - s + length) % length <= (e - s + length) % length;
          if (inArc || TEdge::Valency(edge) < 2 || EdgePassageCount(cell, edge) != TEdge::Valency(edge)) continue;
          // Cuts the stretch from the passage before i to the passage after it.
          if (!cutOff((i + length - 1) % length, (i + 1) % length)) return false;
        } else {
          if (AnalyseVertexLink(cell, TEdge::End(edge, 2, direction)) != 1) continue;
          if (!cutOff(i, (i + 1) % length)) return false;
        }
        changed = true;
      }
    }
  }
  return spine.RemoveThickCell(thick) == 1;
}

bool SplitByHand(TSpine& spine, int position) {
  THandle thick = ThickCellOfCell(spine, spine.NthCell(position));
  int s = -1;
  // s receives the position that the classification reports; it is used to place the labels.
  if (!thick.IsValid() || ClassifyCellForCollapsing(TThickCell::Part(thick, 1), &s, nullptr) == 0) return false;
  THandle minus = TThickCell::Part(thick, 3);
  EdgeAddLabelsAroundCell(minus, TCell::EdgeAt(minus, s), s);
  return CutOffPinchedCorners(spine, position);
}

bool CollapseUntilCuttable(TSpine& spine, const TSpineChecker* checker) {
  // At most 100 reduction steps; running out counts as failure.
  for (int k = 0; k < 100; ++k) {
    if (FindCuttingCell(spine) != -1) return true;
    const int cell = FindReductionCell(spine);
    if (cell == -1) return false;
    if (IsCellReducible(spine, cell, nullptr, nullptr) == 3) {
      if (!SplitByHand(spine, cell)) return false;
    } else if (PerformCellReduction(spine, cell, nullptr, nullptr) == 0) {
      return false;
    }
    // The homology is not compared, because a step may change it.
    if (checker != nullptr && !checker->Check(spine, false)) return false;
  }
  return false;
}

// A probe of the first three 2-cells of a spine.
//
// In a special spine every edge is passed three times by the 2-cells in all.
// A cell that passes each edge of its own boundary at least twice therefore
// meets the rest of the spine along each of those edges at most once (and
// not at all where it passes an edge three times); likewise two cells that
// between them pass no edge of their boundaries exactly once (so each at
// least twice) meet the rest of the spine along each of those edges at most
// once. The probe asks both questions of the cell pairs (1st, 2nd),
// (2nd, 3rd) and (3rd, 1st), the cells taken in the order the spine holds
// them (for boundary curves, the order of the text).
//
// The text is read as a document is (boundary curves, and every other
// notation of a spine, each as what it is): a stored entry text may be the
// isomorphism signature a series was given, which read as boundary curves
// would be a single cell on a single edge named by the whole signature.
#pragma once

#include <string>

class TComplex;
class TManifoldDescription;

struct TFirstCellsCheck {
  // Whether the text gave a spine; when not, why (the reader's reason).
  bool read = false;
  std::string refusal;
  int cells = 0;
  // The pairs examined: those of the three whose cells exist and differ (3
  // for a spine of three cells or more, 1 for two cells, 0 for one).
  int pairs = 0;
  // Pairs whose first cell passes every edge of its boundary more than once
  // (a cell without a boundary word is never counted).
  int firstCellsPassingTwice = 0;
  // Pairs whose two cells together pass no edge of their boundaries exactly
  // once.
  int pairsWithoutSinglePassage = 0;
};

// The check of the complex's first three cells (in the manager's order);
// read is true. Costs O(total boundary length of those cells).
TFirstCellsCheck ExamineFirstCellsOf(TComplex& complex);

// Reads the text into a scratch document (released before the return) and
// examines the first cells of its (first) spine. A text that gives no spine
// gives read = false, zero counts and the refusal.
TFirstCellsCheck ExamineFirstCells(const char* text);

// The same for the description's entry text (the first along its
// presentation chain); read = false when it has none.
TFirstCellsCheck ExamineFirstCells(const TManifoldDescription& description);

// "3 pairs: 1 first cell passes each of its edges twice or more, 0 pairs
// pass no edge exactly once" (cells and refusal not said).
std::string DescribeFirstCellsPairs(const TFirstCellsCheck& check);

// "3 cells, 3 pairs: 1 first cell passes each of its edges twice or more, 0
// pairs pass no edge exactly once", or the refusal.
std::string DescribeFirstCellsCheck(const TFirstCellsCheck& check);

// The first half of a collapsing by splitting, done by hand, so that a test
// can look at the pieces before any of them is collapsed or cut.
#pragma once

class TSpine;
class TSpineChecker;

// Cuts off the cell at the position the passages of edges that no other cell
// passes and then its corners at vertices whose links fall apart without it,
// and removes the rest of the cell; the pieces are left as they are. False
// when a step refused.
bool CutOffPinchedCorners(TSpine& spine, int position);

// CutOffPinchedCorners after the collapsing's first step: the curves on the
// boundary are pushed off the cell's "-" copy at its free arc, so that the
// boundary keeps its coordinates when the copy goes.
bool SplitByHand(TSpine& spine, int position);

// Collapses until a cell can be cut (FindCuttingCell), each collapsing by
// splitting done by hand (SplitByHand) so that its pieces with two free arcs
// are left for the cutting move; the checker, when given, passes after every
// step (the homology not compared). False when no such cell comes or a step
// refused.
bool CollapseUntilCuttable(TSpine& spine, const TSpineChecker* checker = nullptr);

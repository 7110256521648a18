// Why a complex does not thicken, in the words of the reports.
//
// The thickening of a special spine fails in one of two ways. A vertex or an
// edge is not what a special spine has (valency 4 at a vertex, three sheets
// of cells along an edge): the thickening stops there and its own message
// names the object. Or every vertex and edge is fine, but some 2-cells have
// no product neighbourhood: the cell's boundary word returns along an edge
// the wrong way round, so that the cell's neighbourhood is a Moebius band,
// one-sided. Those cells are found cell by cell; the reports count them over
// the whole chain of components and name them.
#pragma once

#include <string>
#include <vector>

class TSpine;

// Thickens every spine of the chain from `head` that is not thickened (mode as
// in TSpine::Thicken), recording the cells that fail: *failed gets their
// number over the chain, or -1 when no cell was examined (a vertex or an edge
// failed first, and the thickening's status text says which); *names (when
// given) receives their display names. True when the chain is thickened.
bool ThickenRecordingCells(TSpine& head, int mode, int* failed, std::vector<std::string>* names);

// "Spine is not thickenable, %u non-thickenable cells" with the count.
std::string NotThickenableText(int failed);

// Why the chain did not thicken, in one line: with failing cells the text
// above, ":" and their names, each after a blank; otherwise the given status
// text of the thickening, or "Thicking error" when that is empty.
std::string ThickeningFailureLine(int failed, const std::vector<std::string>& names, const std::string& status);

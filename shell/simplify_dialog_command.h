// Sorvelin: "&Dialog...\tF8" (54) on the command line: the Simplify dialog's
// list of moves as text, and the moves of chosen entries made in turn.
// The body lives with the moves (moves/simplify_dialog_command.cpp).
#pragma once

#include <string>
#include <vector>

#include "shell/document_commands.h"

// Without entries: the numbered list of the current component, one line per
// move and cell as the dialog shows it, the default entry marked with '*',
// then the default button's text. With entries (numbers from 1, as the user
// wrote them): each entry is made on the list as it stands after the move
// before it; the step header of each move is printed, as the dialog's moves
// write it (with report type 3 also the short information and boundary
// curves of the spine after the move). A number
// that is not in the list, an entry without a move, or a refused move refuse
// the command with a message naming the entry; the document stays as it was.
// The entry "tori" presses the search for normal tori: each torus found is
// added to the list (the search ends when none is left, after
// NormalSurfacesSearchLimit visited vectors when that is not 0, or at a
// stop, which shows the list of the tori found and ends the command as
// stopped); when it is the last entry the list is printed after the step
// headers.
TCommandOutcome RunSimplifyDialog(TCommandRun& run, const std::vector<std::string>& perform);
inline TCommandOutcome RunSimplifyDialogList(TCommandRun& run) { return RunSimplifyDialog(run, {}); }

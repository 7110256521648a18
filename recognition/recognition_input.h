// The spine a recognition command works on.
#pragma once

#include <string>

#include "shell/document_commands.h"

class TSpine;

// Parses the command's document and runs the check before moves
// (CheckBeforeMoves). Returns the spine, thickened, with in homology the text
// of its group, taken before any move cuts a piece off (empty when it cannot
// be computed). Returns null when the command ends here, with ended its
// outcome and the output saying why:
// - a text without a manifold or an empty spine;
// - a case of the check. A recognition names orientable manifolds only, and
//   one at a time, so a non-orientable or a disconnected spine is never
//   recognised: where a user answers the questions the check asks whether
//   to simplify it instead. On Yes, with simplifyOnly given, the spine is
//   returned and *simplifyOnly set: the caller simplifies it without naming
//   it (the recognition's Simplify Only search); without simplifyOnly the
//   default moves run on it here and their report is the answer. Elsewhere
//   (the command line, a series) the command refuses with the check's text.
//   The other cases stop as the check says;
// - a homology group with torsion beyond the range the recognition keeps
//   (2^31 - 1): refused, with the group, computed exactly, in the reason.
TSpine* RecognitionInput(TCommandRun& run, std::string& homology, TCommandOutcome& ended,
                         bool* simplifyOnly = nullptr);

// The same for an item of a series (or a driver that recognises many texts),
// where nobody is asked: a non-orientable or disconnected spine is refused
// unless the series' recognition mode only simplifies or only compares
// (modes that name nothing). Null when refused, the output saying why.
TSpine* RecognitionInput(TCommandRun& run, std::string& homology);

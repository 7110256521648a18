// The commands that name the pieces of the document's spine. The bodies live
// with the recognition (recognition/recognition_commands.cpp): the shell's
// command table only names them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "shell/document_commands.h"

class TSpine;

// Sorvelin: "Make &Assembling" (41). A spine not yet transformed is first
// simplified by the default moves, which cut it into the pieces assembled.
TCommandOutcome RunMakeAssembling(TCommandRun& run);
// The assembling of the spine's labeled molecule, as that command and the
// default moves' report append it: what the assembling writes, then the first
// manifold assembled, named with the homology text and group given (the
// manifold's, taken before the moves cut pieces off; empty when unknown, and
// a name whose own group contradicts a known one is not given), built with
// the run's settings (options). Returns nonzero when the molecule could be
// assembled.
int AppendAssembling(TSpine& spine, const std::string& homology, const std::vector<std::int32_t>& group,
                     const TOptionValues& options, TOutput& output);
// Information: "Search For Symmetries Of S&pine" (34).
TCommandOutcome RunSearchForSymmetries(TCommandRun& run);

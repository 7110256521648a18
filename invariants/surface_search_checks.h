// What both surface-search commands ask of the document's spine before they
// search: one connected component, and (for the normal surfaces) a spine
// that thickens and is special. The search itself looks at one component
// only, so a spine of several components is refused rather than answered
// for its first component as if for the whole.
#pragma once

#include <optional>

#include "shell/document_commands.h"

enum class TSurfaceSearchKind { kSurfaces, kNormalSurfaces };

// Appends the connectedness line (commented) and, when the spine cannot be
// searched, the reason; asks before a search on 20 or more cells. Returns
// the outcome to end the command with (refused, with run.messageOnly set;
// or stopped when the user declines the long search), or nothing when the
// search may run. The spine must not be empty.
std::optional<TCommandOutcome> CheckSpineForSurfaceSearch(TCommandRun& run, TSurfaceSearchKind kind);

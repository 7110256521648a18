#pragma once

#include <sys/types.h>

// Whether the process pid catches the signal now: its bit in the mask of
// caught signals ("SigCgt") of /proc/<pid>/status. A signal sent before a
// program installs its handler ends it by the default action, so a test that
// stops a program waits for this first.
bool CatchesSignal(pid_t pid, int signal);

// Waits (polling every millisecond, at most the given time) until pid
// catches the signal; false when it never did.
bool WaitUntilCatching(pid_t pid, int signal, int maxMilliseconds);

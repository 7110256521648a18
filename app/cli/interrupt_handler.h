// Ctrl+C, SIGTERM and SIGHUP in the command-line program.
//
// The first of these signals asks the running command to stop: it sets the
// process-wide stop flag, which the engines poll, and the program then
// leaves with PrintStoppedAndExitStatus's outcome (a series first saves and
// prints what it finished). It also puts back the signal's default action,
// so a second one ends the process at once, whatever it is doing.
#pragma once

// Installs the handler. A blocking read is interrupted (no SA_RESTART), so
// the program sees the stop while it waits for its input too.
void InstallInterruptHandler();

// Whether a signal has asked the command to stop.
bool InterruptRequested();

// The stopped outcome: "stopped" on standard error ("stopped by SIGTERM",
// "stopped by SIGHUP"), and the exit status 128 plus the signal's number:
// 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
int PrintStoppedAndExitStatus();

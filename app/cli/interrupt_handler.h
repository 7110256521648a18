// Ctrl+C, SIGTERM and SIGHUP in the command-line program.
//
// The first of these signals asks the running command to stop: it sets the
// process-wide stop flag, which the engines poll, and the program then
// leaves with PrintStoppedAndExitStatus's outcome (a series first saves and
// prints what it finished). A second one ends the process at once, by the
// signal's default action, whatever it is doing; only a repeat of the first
// signal by the process that sent it, within a second, is taken as the same
// request (timeout(1) signals its command and then the command's process
// group, so the command meets the one stop twice).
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

// The desktop program's words for stopping a command.
//
// The system's progress texts end with "To stop press Ctrl+Break". Many
// keyboards have no Break key; here Esc stops a command as well (within half
// a second), so the status bar names it first.
//
// Every command runs on the worker and can be stopped. While one runs, each
// status text it shows ends with the hint, also the texts of its parse and
// thickening ("Spine is thickenable"), which say nothing of stopping, and a
// blank status is the hint alone. A text too long for the status bar is
// shortened before the hint, so the hint is never cut off.
#pragma once

#include <QString>

class QFontMetrics;

// "To stop press Esc or Ctrl+Break".
QString DesktopStopHint();

// The status text as the desktop shows it: "press Ctrl+Break" becomes
// "press Esc or Ctrl+Break"; other texts are left as they are.
QString WithDesktopStopKeys(const QString& text);

// The status text of a running command: WithDesktopStopKeys, then the hint
// after a blank unless the text names the keys already; the hint alone for
// a blank text.
QString WithStopHint(const QString& text);

// The text as it fits into width pixels: a text that ends with the hint and
// is wider loses characters from the middle of what precedes the hint
// ("...", shell/status_text_fit.h), so that its start and its end (a number,
// a move) show and the hint stays whole; other texts are returned as they are.
QString FitStatusText(const QString& text, const QFontMetrics& metrics, int width);

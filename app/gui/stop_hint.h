// The desktop program's words for stopping a command.
//
// The system's progress texts end with "To stop press Ctrl+Break", the key
// of the platform they were written for. Many keyboards have no Break key;
// here Esc stops a command as well (within half a second), so the status bar
// names it first.
#pragma once

#include <QString>

// The status text as the desktop shows it: "press Ctrl+Break" becomes
// "press Esc or Ctrl+Break"; other texts are left as they are.
QString WithDesktopStopKeys(const QString& text);

#include "app/gui/stop_hint.h"

QString WithDesktopStopKeys(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("press Ctrl+Break"), QStringLiteral("press Esc or Ctrl+Break"));
  return shown;
}

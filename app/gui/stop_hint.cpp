#include "app/gui/stop_hint.h"

#include <QFontMetrics>

namespace {

const QString kBreakKeys = QStringLiteral("press Ctrl+Break");
const QString kDesktopKeys = QStringLiteral("press Esc or Ctrl+Break");

}  // namespace

QString DesktopStopHint() { return QStringLiteral("To stop ") + kDesktopKeys; }

QString WithDesktopStopKeys(const QString& text) {
  QString shown = text;
  shown.replace(kBreakKeys, kDesktopKeys);
  return shown;
}

QString WithStopHint(const QString& text) {
  const QString shown = WithDesktopStopKeys(text).trimmed();
  if (shown.isEmpty()) return DesktopStopHint();
  if (shown.contains(kDesktopKeys)) return shown;
  return shown + QLatin1Char(' ') + DesktopStopHint();
}

QString FitStatusText(const QString& text, const QFontMetrics& metrics, int width) {
  const QString hint = DesktopStopHint();
  if (!text.endsWith(hint) || metrics.horizontalAdvance(text) <= width) return text;
  // What precedes the hint gets the room that the hint and a blank leave.
  const QString tail = QLatin1Char(' ') + hint;
  const QString head = text.left(text.size() - hint.size()).trimmed();
  const int room = width - metrics.horizontalAdvance(tail);
  if (head.isEmpty() || room <= metrics.horizontalAdvance(QStringLiteral("..."))) return hint;
  return metrics.elidedText(head, Qt::ElideMiddle, room) + tail;
}

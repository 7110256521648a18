/*
 * Rewrites and fits the status texts of a running command: WithStopHint builds on
 * WithDesktopStopKeys and DesktopStopHint, and FitStatusText lends the shared shortening routine a
 * pixel measure taken from the font metrics.
 */
#include "app/gui/stop_hint.h"

#include <QFontMetrics>

#include <string>
#include <string_view>

#include "shell/status_text_fit.h"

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
  // After the replacement, "...press Ctrl+Break" already names both keys, so the hint is not
  // appended twice.
  if (shown.contains(kDesktopKeys)) return shown;
  return shown + QLatin1Char(' ') + DesktopStopHint();
}

QString FitStatusText(const QString& text, const QFontMetrics& metrics, int width) {
  const std::string fitted =
      FitStatusText(text.toStdString(), DesktopStopHint().toStdString(), width, [&metrics](std::string_view part) {
        // Each piece is measured in pixels, decoded as UTF-8 to match toStdString.
        return metrics.horizontalAdvance(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
      });
  return QString::fromStdString(fitted);
}

/*
 * Keeps the option settings and the recent-file list in step with an INI profile read and written
 * through QSettings. LoadSettings applies the preset, lays the profile's values and recent files
 * over it, and records both as the saved snapshot. SaveSettings writes both and updates that
 * snapshot. SaveSettingsWhenChanged compares with the snapshot, so AddRecentFile and
 * RemoveRecentFile write only when something differs. The command-line series flag is set once and
 * cleared by its first reader.
 */
#include "app/gui/spine_app.h"

#include <QFileInfo>
#include <QSettings>

#include <cstdint>
#include <optional>

#include "moves/move_types.h"
#include "shell/command_table.h"
#include "shell/options_ini.h"
#include "shell/series_file_name.h"

namespace {

// The recent files are stored under keys File1 to File4 in this group.
const char kRecentGroup[] = "Recent File List";

// The group of the settings: "Options" in whatever letter case the file
// spells it (the command line reads the section so too), else "Options".
QString OptionsGroup(QSettings& settings) {
  const QString name = QString::fromLatin1(kOptionsSection.data(), kOptionsSection.size());
  const QStringList groups = settings.childGroups();
  // An exact match wins; otherwise the first group equal in any letter case, so a file with
  // "[OPTIONS]" is read and written under that name instead of gaining a second section.
  if (groups.contains(name)) return name;
  for (const QString& group : groups) {
    if (group.compare(name, Qt::CaseInsensitive) == 0) return group;
  }
  return name;
}

}  // namespace

TSpineApp::TSpineApp(int menuMode, TTaskBodies bodies, TDocumentCommands commands)
    : menuMode_(menuMode),
      commandSet_(CommandSetOfMenuMode(menuMode)),
      runner_(std::move(bodies)),
      commands_(std::move(commands)),
      profilePath_(QString::fromStdString(DefaultProfilePath().string())) {
  InitMoveOrderTable();
}

void TSpineApp::LoadSettings() {
  // The preset comes first, so keys absent from the profile, or with no profile path at all, keep
  // their preset values.
  TOptions::Preset(1, options_).Apply(options_);
  if (profilePath_.isEmpty()) return;
  QSettings settings(profilePath_, QSettings::IniFormat);
  settings.beginGroup(OptionsGroup(settings));
  for (const TOptionKey& key : OptionKeys()) {
    if (!OptionKeyStoredInMenuMode(key, menuMode_)) continue;
    const QString name = QString::fromLatin1(key.name.data(), key.name.size());
    if (!settings.contains(name)) continue;
    // A value that is not an integer in range, or a switch's other than 0
    // or 1, keeps the current setting, as the command line reads the file.
    const std::optional<std::int64_t> value = ParseOptionInteger(settings.value(name).toString().toStdString());
    if (value && !IsStraySwitchValue(key, *value)) (void)SetOptionProfileValue(options_, key, *value);
  }
  settings.endGroup();

  recentFiles_.clear();
  settings.beginGroup(kRecentGroup);
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
    // Empty and repeated entries are skipped: File1=a, File2=a, File3=b gives [a, b].
    if (!path.isEmpty() && !recentFiles_.contains(path)) recentFiles_.append(path);
  }
  settings.endGroup();
  // The snapshot matches what was just read, so an unchanged state causes no write.
  savedOptions_ = options_;
  savedRecentFiles_ = recentFiles_;
}

void TSpineApp::SaveSettingsWhenChanged() {
  // savedOptions_ is empty until the first load or save, so the first call always writes.
  if (savedOptions_ && *savedOptions_ == options_ && savedRecentFiles_ == recentFiles_) return;
  SaveSettings();
}

void TSpineApp::SaveSettings() {
  // The snapshot is taken before the path check, so without a profile the next
  // SaveSettingsWhenChanged returns early.
  savedOptions_ = options_;
  savedRecentFiles_ = recentFiles_;
  if (profilePath_.isEmpty()) return;
  QSettings settings(profilePath_, QSettings::IniFormat);
  settings.beginGroup(OptionsGroup(settings));
  for (const TOptionKey& key : OptionKeys()) {
    if (!OptionKeyStoredInMenuMode(key, menuMode_)) continue;
    const QString name = QString::fromLatin1(key.name.data(), key.name.size());
    settings.setValue(name, QString::number(OptionProfileValue(options_, key)));
  }
  settings.endGroup();

  settings.beginGroup(kRecentGroup);
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const QString name = QStringLiteral("File%1").arg(i);
    // Keys beyond the list's length are removed, so a shorter list leaves no old entries behind.
    if (i <= recentFiles_.size()) {
      settings.setValue(name, recentFiles_[i - 1]);
    } else {
      settings.remove(name);
    }
  }
  settings.endGroup();
  settings.sync();
}

void TSpineApp::AddRecentFile(const QString& path) {
  // Made absolute so one file reached by different relative names is one entry; removeAll then
  // prepend moves an existing entry to the front.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  recentFiles_.removeAll(absolute);
  recentFiles_.prepend(absolute);
  while (recentFiles_.size() > kRecentFileCount) recentFiles_.removeLast();
  SaveSettingsWhenChanged();
}

void TSpineApp::RemoveRecentFile(const QString& path) {
  // The path is compared as given, not made absolute.
  recentFiles_.removeAll(path);
  SaveSettingsWhenChanged();
}

void TSpineApp::TakeCommandLineFile(const std::string& fileName) {
  // Only classification 1 sets the flag; any other result leaves it unchanged.
  if (ClassifySeriesFileName(fileName) == 1) seriesAutoRun_ = true;
}

bool TSpineApp::TakeSeriesAutoRun() {
  const bool on = seriesAutoRun_;
  seriesAutoRun_ = false;
  return on;
}

// The `sorvelin-gui` desktop program.
//
// Start-up: the command line chooses the command set ("reduce=N"); a file it
// names is not opened (a ".SERIES" file runs once in the first document that
// receives the focus); the option settings start from the preset of the
// ordinary computation type and are read from the profile over it; the main
// window opens with no document. At exit the settings are saved.
#include <QApplication>
#include <QStringList>

#include "app/gui/main_frame.h"
#include "app/gui/spine_app.h"
#include "shell/command_line_info.h"
#include "shell/document_commands.h"
#include "shell/task_bodies.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sorvelin"));
  QApplication::setOrganizationName(QStringLiteral("Sorvelin"));

  TCommandLineInfo commandLine;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    commandLine.ParseParam(argument.toStdString(), argument.startsWith(QLatin1Char('-')),
                           i + 1 == arguments.size());
  }

  TSpineApp app(commandLine.menuMode, BuiltInTaskBodies(), BuiltInDocumentCommands());
  app.LoadSettings();
  app.TakeCommandLineFile(commandLine.fileName);

  int status = 0;
  {
    TMainFrame frame(app);
    frame.show();
    status = QApplication::exec();
  }
  app.SaveSettings();
  return status;
}

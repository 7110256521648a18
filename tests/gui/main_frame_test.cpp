// The desktop program's main window, headless: computations on the worker
// with their menu switch and stop, reports in information mode, closing a
// document during its computation, and the settings file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QLineEdit>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/main_frame.h"
#include "app/gui/spine_app.h"
#include "app/gui/text_view_widget.h"
#include "app/gui/time_limit_dialog.h"
#include "foundation/message_box.h"
#include "foundation/status_reporter.h"
#include "shell/computation_task.h"
#include "shell/option_commands.h"
#include "shell/options_ini.h"
#include "foundation/stop_flags.h"
#include "shell/task_view.h"

namespace {

const char kSpineText[] = "1 2 -1 -2";

// Processes events until the condition holds (at most five seconds).
bool WaitUntil(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// A fake recognition (or invariant) engine: begins the computation, changes
// settings the way the presets do, reports progress and runs until stopped.
struct TFakeLongEngine {
  std::atomic<bool> started{false};
  // The status texts it shows, in order (set before the launch).
  std::vector<std::string> statuses{"Stage 1\tTo stop press Ctrl+Break"};

  void operator()(TComputationTask& task) {
    task.BeginComputation();
    task.Options().ReportType = 1;
    task.Options().EnumerationOfManifoldsRecognitionMode = 1;
    for (const std::string& status : statuses) ShowStatusText(status.c_str());
    started = true;
    while (!IsStopRequested()) QThread::msleep(1);
    if (TComputationTask::Aborted()) return;
    task.Output().AppendText("Cancelled by user\r\n");
    task.GetView()->SetInformationMode(true, std::string(task.Output().Text()));
    task.EndComputation();
  }
};

// A "Homology Group" with a fixed report: the view parses the text as for
// any command.
TCommandOutcome FakeHomology(TCommandRun& run) {
  run.Parse();
  run.output.AppendText(run.HasSpine() ? "H_1 = 0\r\n" : "Unable to build special polyhedron!\r\n");
  return run.HasSpine() ? TCommandOutcome::kDone : TCommandOutcome::kRefused;
}

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An earlier test's tear-down asked every computation to stop, running
    // or not; a fresh program starts without that request.
    StopFlags().stop.store(0);
    Build(2);
  }

  void Build(int menuMode) {
    frame_.reset();
    app_.reset();
    TTaskBodies bodies;
    bodies.Set(TTaskKind::RecognizeTillMain, [this](TComputationTask& task) { engine_(task); });
    bodies.Set(TTaskKind::TuraevViro, [this](TComputationTask& task) { engine_(task); });
    bodies.Set(TTaskKind::SeriesRun, [this](TComputationTask& task) {
      seriesText_ = task.DocumentText();
      ++seriesRuns_;
    });
    TDocumentCommands commands;
    commands.Set(23, FakeHomology);
    app_ = std::make_unique<TSpineApp>(menuMode, std::move(bodies), std::move(commands));
    app_->SetProfilePath(profileDir_.filePath(QStringLiteral("Sorvelin.ini")));
    frame_ = std::make_unique<TMainFrame>(*app_);
    frame_->show();
    // The tests answer the questions themselves.
    SetMessageBoxHandler([this](std::string_view text, TMessageButtons, TMessageIcon) {
      questions_.emplace_back(text);
      const TMessageResult answer = answers_.empty() ? TMessageResult::Cancel : answers_.front();
      if (!answers_.empty()) answers_.erase(answers_.begin());
      return answer;
    });
  }

  void TearDown() override {
    if (frame_) {
      app_->Runner().Stop();
      app_->Runner().Wait();
      for (TTextViewWidget* view : frame_->Views()) view->document()->setModified(false);
      frame_.reset();
    }
    app_.reset();
  }

  TTextViewWidget* NewDocumentWith(const char* text) {
    TTextViewWidget* view = frame_->NewDocument();
    view->setPlainText(QString::fromUtf8(text));
    return view;
  }

  QString StatusLine() const { return frame_->statusBar()->currentMessage(); }

  QStringList MenuTitles() const {
    QStringList titles;
    for (QAction* action : frame_->menuBar()->actions()) titles << action->text();
    return titles;
  }

  QTemporaryDir profileDir_;
  TFakeLongEngine engine_;
  std::unique_ptr<TSpineApp> app_;
  std::unique_ptr<TMainFrame> frame_;
  std::vector<std::string> questions_;
  std::vector<TMessageResult> answers_;
  std::atomic<int> seriesRuns_{0};
  std::string seriesText_;
};

TEST_F(MainFrameTest, ALongTaskSwitchesTheMenusAndStopsWithEsc) {
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  app_->Options().ReportType = 3;
  QAction* recognize = frame_->MenuAction(kRecognizeCommand);
  ASSERT_NE(recognize, nullptr);
  EXPECT_EQ(recognize->text(), QStringLiteral("&Recognize\tF5"));
  EXPECT_EQ(recognize->shortcut(), QKeySequence(Qt::Key_F5));
  ASSERT_TRUE(recognize->isEnabled());
  EXPECT_TRUE(frame_->MenuAction(23)->isEnabled());

  recognize->trigger();
  ASSERT_TRUE(WaitUntil([&] { return engine_.started.load(); }));
  ASSERT_TRUE(WaitUntil([&] { return view->Core().Computing(); }));
  EXPECT_TRUE(frame_->IsComputing());

  // The Recognize item stops the computation now; nothing else can run.
  EXPECT_EQ(recognize->text(), QStringLiteral("&Stop Recognition\tCtrl+Break"));
  EXPECT_TRUE(recognize->isEnabled());
  EXPECT_TRUE(recognize->shortcut().isEmpty()) << "F5 never stops a computation";
  for (int id : std::vector<int>{23, 42, 57, 81, 82, 84, kCutCommand, kPasteCommand}) {
    ASSERT_NE(frame_->MenuAction(id), nullptr) << id;
    EXPECT_FALSE(frame_->MenuAction(id)->isEnabled()) << id;
  }
  // Copy changes nothing: the text can be copied while the command runs.
  EXPECT_TRUE(frame_->MenuAction(kCopyCommand)->isEnabled());
  EXPECT_TRUE(frame_->ToolbarAction(kCopyCommand)->isEnabled());
  EXPECT_FALSE(frame_->ToolbarAction(kCutCommand)->isEnabled());
  QApplication::clipboard()->clear();
  view->selectAll();
  frame_->MenuAction(kCopyCommand)->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), view->toPlainText());
  EXPECT_FALSE(view->toPlainText().isEmpty());
  EXPECT_FALSE(frame_->ToolbarAction(kRecognizeCommand)->isEnabled());
  EXPECT_FALSE(frame_->ToolbarAction(kInitialStateCommand)->isEnabled());
  EXPECT_TRUE(frame_->ToolbarAction(kStopCommand)->isEnabled());
  // The hint names Esc, which every keyboard has, before the Break key.
  EXPECT_TRUE(WaitUntil([&] { return StatusLine() == QStringLiteral("Stage 1\tTo stop press Esc or Ctrl+Break"); }))
      << StatusLine().toStdString();
  // The commands given meanwhile do nothing.
  frame_->RunCommand(23);
  EXPECT_FALSE(view->Core().InformationMode());

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &escape);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }));
  EXPECT_EQ(StatusLine(), QStringLiteral("The command was stopped"));

  // The settings the engine changed are back; the user's text is kept.
  EXPECT_EQ(app_->Options().ReportType, 3);
  EXPECT_EQ(app_->Options().EnumerationOfManifoldsRecognitionMode, 2);
  EXPECT_TRUE(view->Core().InformationMode());
  EXPECT_EQ(view->toPlainText(), QStringLiteral("Cancelled by user\n"));
  EXPECT_EQ(view->Core().DocumentTextToSave(), kSpineText);
  EXPECT_EQ(recognize->text(), QStringLiteral("&Recognize\tF5"));
  EXPECT_EQ(recognize->shortcut(), QKeySequence(Qt::Key_F5));

  frame_->RunCommand(kInitialStateCommand);
  EXPECT_EQ(view->toPlainText(), QString::fromUtf8(kSpineText));
  EXPECT_FALSE(view->isReadOnly());
}

TEST_F(MainFrameTest, TuraevViroStopsThroughItsOwnCaptionAndContextMenu) {
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  ASSERT_TRUE(frame_->MenuAction(24)->isEnabled());
  EXPECT_FALSE(frame_->MenuAction(33)->isEnabled()) << "no surface search in this build";
  frame_->MenuAction(24)->trigger();
  ASSERT_TRUE(WaitUntil([&] { return engine_.started.load() && view->Core().Computing(); }));
  QAction* recognize = frame_->MenuAction(kRecognizeCommand);
  EXPECT_EQ(recognize->text(), QStringLiteral("&Stop Calculations\tCtrl+Break"));

  std::unique_ptr<QMenu> menu(frame_->CreateContextMenu(view));
  QStringList enabled;
  QStringList all;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    all << action->text();
    if (action->isEnabled()) enabled << action->text();
  }
  EXPECT_EQ(all, (QStringList{QStringLiteral("Cu&t"), QStringLiteral("&Copy"),
                              QStringLiteral("&Paste"),
                              QStringLiteral("&Stop Calculations\tCtrl+Break")}));
  // Copy changes nothing and is offered while the command runs.
  EXPECT_EQ(enabled, (QStringList{QStringLiteral("&Copy"), QStringLiteral("&Stop Calculations\tCtrl+Break")}));

  recognize->trigger();
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }));
  EXPECT_EQ(recognize->text(), QStringLiteral("&Recognize\tF5"));
}

TEST_F(MainFrameTest, AReportIsReadOnlyAndInitialStateBringsTheTextBack) {
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  EXPECT_FALSE(frame_->MenuAction(42)->isEnabled());
  frame_->MenuAction(23)->trigger();
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }));

  EXPECT_TRUE(view->Core().InformationMode());
  EXPECT_TRUE(view->isReadOnly());
  EXPECT_EQ(view->toPlainText(), QStringLiteral("H_1 = 0\n"));
  EXPECT_EQ(StatusLine(), QStringLiteral("Click Sorvelin|Initial State to restore original text"));
  EXPECT_TRUE(frame_->MenuAction(42)->isEnabled());
  EXPECT_TRUE(frame_->ToolbarAction(kInitialStateCommand)->isEnabled());
  EXPECT_FALSE(frame_->MenuAction(kInitialStateCommand)->isChecked());

  // Saving while the report is shown saves the user's text.
  const QString path = profileDir_.filePath(QStringLiteral("spine.txt"));
  ASSERT_TRUE(frame_->SaveView(view, path));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray(kSpineText));
  EXPECT_EQ(app_->RecentFiles().value(0), QFileInfo(path).absoluteFilePath());

  // F9 is Initial State.
  EXPECT_EQ(frame_->MenuAction(kInitialStateCommand)->shortcut(), QKeySequence(Qt::Key_F9));
  frame_->MenuAction(kInitialStateCommand)->trigger();
  EXPECT_FALSE(view->Core().InformationMode());
  EXPECT_FALSE(view->isReadOnly());
  EXPECT_EQ(view->toPlainText(), QString::fromUtf8(kSpineText));
  EXPECT_TRUE(frame_->MenuAction(kInitialStateCommand)->isChecked());
  EXPECT_EQ(StatusLine(), QString());
}

TEST_F(MainFrameTest, AReportWithoutASpineGreysTheCommandsThatNeedOne) {
  TTextViewWidget* view = NewDocumentWith("");
  frame_->MenuAction(23)->trigger();
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }));
  EXPECT_TRUE(view->Core().InformationMode());
  EXPECT_FALSE(frame_->MenuAction(23)->isEnabled());
  EXPECT_TRUE(frame_->MenuAction(42)->isEnabled());
  EXPECT_FALSE(frame_->ToolbarAction(kRecognizeCommand)->isEnabled());
  EXPECT_TRUE(frame_->ToolbarAction(kInitialStateCommand)->isEnabled());
}

TEST_F(MainFrameTest, ClosingADocumentDuringItsComputationAsksFirst) {
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  QPointer<TTextViewWidget> guarded(view);
  frame_->RunCommand(kRecognizeCommand);
  ASSERT_TRUE(WaitUntil([&] { return engine_.started.load(); }));
  auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  ASSERT_NE(window, nullptr);

  answers_ = {TMessageResult::Cancel};
  window->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(questions_, std::vector<std::string>{"Terminate series exicution?"});
  EXPECT_FALSE(guarded.isNull());
  EXPECT_TRUE(app_->Runner().IsBusy());

  // OK stops the engine; then the launch's modified mark asks about saving.
  answers_ = {TMessageResult::Ok, TMessageResult::No};
  window->close();
  ASSERT_TRUE(WaitUntil([&] { return guarded.isNull(); }));
  ASSERT_EQ(questions_.size(), 3u);
  EXPECT_EQ(questions_[1], "Terminate series exicution?");
  EXPECT_EQ(questions_[2].rfind("Save changes to ", 0), 0u) << questions_[2];
  EXPECT_FALSE(app_->Runner().IsBusy());
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }));
  EXPECT_EQ(app_->Options().EnumerationOfManifoldsRecognitionMode, 2);
}

TEST_F(MainFrameTest, ASeriesNamedOnTheCommandLineRunsOnceInTheFirstView) {
  // A file named on the command line is not opened; only a ".SERIES" file
  // (in any letter case) sets the series running.
  for (const char* name : {"x.txt", "x.series.txt", "series", ""}) {
    app_->TakeCommandLineFile(name);
    EXPECT_FALSE(app_->TakeSeriesAutoRun()) << name;
  }
  EXPECT_TRUE(frame_->Views().isEmpty());
  app_->TakeCommandLineFile("x.series");
  EXPECT_TRUE(app_->TakeSeriesAutoRun());
  // The reduced command set has no Series menu; the series runs all the same.
  app_->TakeCommandLineFile("Census.SERIES");
  TTextViewWidget* view = NewDocumentWith("census.txt 1 > \n");
  frame_->ViewFocused(view);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing() && seriesRuns_.load() == 1; }));
  EXPECT_EQ(seriesText_, "census.txt 1 > \n");
  frame_->ViewFocused(view);
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame_->IsComputing());
  EXPECT_EQ(seriesRuns_.load(), 1);
}

TEST_F(MainFrameTest, TheCommandSetChoosesTheMenus) {
  const QStringList reduced = MenuTitles();
  EXPECT_EQ(reduced, (QStringList{"&File", "&Edit", "&View", "&Information", "&Sorvelin",
                                  "&Options", "&Window", "&Help"}));
  EXPECT_EQ(frame_->MenuAction(38)->text(), QStringLiteral("&Last Information"));
  EXPECT_EQ(frame_->MenuAction(85), nullptr) << "no Report submenu in the reduced set";
  // The program starts with an empty status bar in every set.
  const auto statusBarIsEmpty = [this] {
    return StatusLine().isEmpty() && frame_->statusBar()->findChildren<QLabel*>().size() == 3;
  };
  EXPECT_TRUE(statusBarIsEmpty());
  Build(1);
  EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&Edit", "&View", "&Information", "&Sorvelin",
                                       "&Series", "&Options", "&Window", "&Help"}));
  EXPECT_TRUE(statusBarIsEmpty());
  Build(0);
  EXPECT_TRUE(MenuTitles().contains(QStringLiteral("Internal &Tables")));
  EXPECT_TRUE(MenuTitles().contains(QStringLiteral("&Debug")));
  EXPECT_EQ(frame_->MenuAction(75)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F6")));
  EXPECT_EQ(frame_->MenuAction(38)->text(), QStringLiteral("Last I&nformation"));
}

// A file that holds NUL bytes is no document: it is refused as the command
// line refuses it, and no window opens with its bytes as text.
TEST_F(MainFrameTest, ABinaryFileIsRefusedAsNoTextDocument) {
  const QString path = profileDir_.filePath(QStringLiteral("table.bin"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("bkaajn\0\x01\x02", 9));
  file.close();
  questions_.clear();
  answers_ = {TMessageResult::Ok};
  EXPECT_EQ(frame_->OpenDocument(path), nullptr);
  EXPECT_TRUE(frame_->Views().isEmpty());
  EXPECT_EQ(questions_, std::vector<std::string>{"Unable to read the file '" + path.toStdString() +
                                                 "': not a text document (it holds NUL bytes)"});
}

TEST_F(MainFrameTest, TheToolbarHasTwelveSlotsAndTheStatusBarThreePanes) {
  QList<QToolBar*> bars = frame_->findChildren<QToolBar*>();
  ASSERT_EQ(bars.size(), 1);
  EXPECT_EQ(bars[0]->actions().size(), 12);
  for (const char* pane : {"CAPS", "NUM", "SCRL"}) {
    EXPECT_NE(frame_->statusBar()->findChild<QLabel*>(QString::fromLatin1(pane)), nullptr) << pane;
  }
  EXPECT_TRUE(frame_->windowTitle().startsWith(QStringLiteral("Sorvelin of 3D manifolds (")));
}

TEST_F(MainFrameTest, OptionTogglesShowTheirCheckMarks) {
  NewDocumentWith(kSpineText);
  QAction* disableSurgeries = frame_->MenuAction(81);
  ASSERT_NE(disableSurgeries, nullptr);
  EXPECT_FALSE(disableSurgeries->isChecked());
  disableSurgeries->trigger();
  EXPECT_EQ(app_->Options().DisableSurgeries, 1);
  EXPECT_TRUE(disableSurgeries->isChecked());
}

TEST_F(MainFrameTest, SettingsSurviveARestartInTheirOwnUnits) {
  app_->Options().MaxAllVariantsTime = 90000;
  app_->Options().DisableSurgeries = 1;
  app_->Options().MakeCellReductionsAutomatically = 0;  // kept only by the full set
  app_->AddRecentFile(QStringLiteral("/tmp/a.txt"));
  app_->SaveSettings();
  {
    QSettings file(app_->ProfilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Options/MaxAllVariantsTime")).toString(), QStringLiteral("90"));
    EXPECT_FALSE(file.contains(QStringLiteral("Options/MakeCellReductionsAutomatically")));
  }
  TSpineApp restarted(2, TTaskBodies{}, TDocumentCommands{});
  restarted.SetProfilePath(app_->ProfilePath());
  restarted.LoadSettings();
  EXPECT_EQ(restarted.Options().MaxAllVariantsTime, 90000);
  EXPECT_EQ(restarted.Options().DisableSurgeries, 1);
  EXPECT_EQ(restarted.Options().MakeCellReductionsAutomatically, 1);
  EXPECT_EQ(restarted.RecentFiles(), QStringList{QStringLiteral("/tmp/a.txt")});

  // A value out of range in the file keeps the built-in setting.
  {
    QSettings file(app_->ProfilePath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("Options/ReportType"), QStringLiteral("banana"));
  }
  TSpineApp again(2, TTaskBodies{}, TDocumentCommands{});
  again.SetProfilePath(app_->ProfilePath());
  again.LoadSettings();
  EXPECT_EQ(again.Options().ReportType, 2);
}

// A changed setting is in the profile at once, not only after a clean exit:
// a program that is killed keeps it (the settings are read back from the
// file as it is, without a save at exit).
TEST_F(MainFrameTest, AChangedSettingReachesTheProfileAtOnce) {
  Build(0);
  NewDocumentWith(kSpineText);
  auto fileValue = [this](const char* key) {
    QSettings file(app_->ProfilePath(), QSettings::IniFormat);
    return file.value(QStringLiteral("Options/") + QLatin1String(key)).toString();
  };
  frame_->MenuAction(81)->trigger();  // Disable Surgeries
  EXPECT_EQ(fileValue("DisableSurgeries"), QStringLiteral("1"));

  // The time limit, through its value dialog.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TTimeLimitDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Field()->setText(QStringLiteral("90"));
    dialog->accept();
  });
  frame_->RunCommand(96);
  EXPECT_EQ(app_->Options().MaxAllVariantsTime, 90000);
  EXPECT_EQ(fileValue("MaxAllVariantsTime"), QStringLiteral("90"));

  TSpineApp restarted(0, TTaskBodies{}, TDocumentCommands{});
  restarted.SetProfilePath(app_->ProfilePath());
  restarted.LoadSettings();
  EXPECT_EQ(restarted.Options().MaxAllVariantsTime, 90000);
  EXPECT_EQ(restarted.Options().DisableSurgeries, 1);
}

// The profile's section is found whatever the case of its letters, as the
// command line finds it, and is written where it stands; what the desktop
// program writes, the command line reads without a complaint.
TEST_F(MainFrameTest, TheProfilesSectionIsFoundInAnyLetterCase) {
  const QString path = profileDir_.filePath(QStringLiteral("cased.ini"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[options]\nMaxAllVariantsTime=90\n");
  }
  TSpineApp app(2, TTaskBodies{}, TDocumentCommands{});
  app.SetProfilePath(path);
  app.LoadSettings();
  EXPECT_EQ(app.Options().MaxAllVariantsTime, 90000);
  app.Options().DisableSurgeries = 1;
  app.AddRecentFile(QStringLiteral("/tmp/a b.txt"));
  app.SaveSettings();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("[options]"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("[Options]"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("DisableSurgeries=1"))) << text.toStdString();

  TOptionValues read;
  const TProfileReport report = LoadOptionsProfile(path.toStdString(), 2, read);
  EXPECT_TRUE(report.ok);
  EXPECT_TRUE(report.diagnostics.empty()) << (report.diagnostics.empty() ? "" : report.diagnostics[0].message)
                                          << "\n" << text.toStdString();
  EXPECT_EQ(read.DisableSurgeries, 1);
  EXPECT_EQ(read.MaxAllVariantsTime, 90000);
}

// Every status a command shows while it runs ends with how to stop it: a
// blank one is the hint alone, a text that says nothing of stopping gets it
// appended, and a step status too long for the window at its opening size is
// shortened before the hint. When the command has ended, its last status
// stands without the hint.
TEST_F(MainFrameTest, EveryStatusOfARunningCommandEndsWithTheStopHint) {
  const QString hint = QStringLiteral("To stop press Esc or Ctrl+Break");
  const std::string stepText =
      "12: (C=60) Collapsing of the cell 'Cell #1234' through its free edge 'Edge #5678' with a cutting along "
      "the cells 'Cell #91' and 'Cell #92' done To stop press Ctrl+Break";
  engine_.statuses = {"", "Spine is thickenable", stepText};
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  QStringList shownWhileRunning;
  QObject::connect(frame_->statusBar(), &QStatusBar::messageChanged, [&](const QString& text) {
    if (frame_->IsComputing()) shownWhileRunning << text;
  });
  frame_->RunCommand(kRecognizeCommand);
  ASSERT_TRUE(WaitUntil([&] { return engine_.started.load(); }));
  ASSERT_TRUE(WaitUntil([&] { return StatusLine().startsWith(QStringLiteral("12: (C=60) ")); }));
  ASSERT_GE(shownWhileRunning.size(), 3) << shownWhileRunning.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(shownWhileRunning.first(), hint);
  EXPECT_TRUE(shownWhileRunning.contains(QStringLiteral("Spine is thickenable ") + hint))
      << shownWhileRunning.join(QStringLiteral(" | ")).toStdString();
  for (const QString& text : shownWhileRunning) EXPECT_TRUE(text.endsWith(hint)) << text.toStdString();
  // The step status at the window's opening size: shortened, the hint whole
  // and inside the room the status bar draws its message in.
  const QString step = StatusLine();
  EXPECT_TRUE(step.endsWith(hint)) << step.toStdString();
  EXPECT_LT(step.size(), static_cast<qsizetype>(stepText.size())) << step.toStdString();
  const QLabel* caps = frame_->statusBar()->findChild<QLabel*>(QStringLiteral("CAPS"));
  ASSERT_NE(caps, nullptr);
  EXPECT_LE(frame_->statusBar()->fontMetrics().horizontalAdvance(step), caps->x()) << step.toStdString();
  // A wider window shows more of it.
  frame_->resize(frame_->width() + 400, frame_->height());
  ASSERT_TRUE(WaitUntil([&] { return StatusLine().size() > step.size(); })) << StatusLine().toStdString();
  EXPECT_TRUE(StatusLine().endsWith(hint));

  // Once the command has ended, statuses have no hint.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &escape);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }));
  EXPECT_EQ(StatusLine(), QStringLiteral("The command was stopped"));
  ShowStatusText("Spine is thickenable");
  EXPECT_EQ(StatusLine(), QStringLiteral("Spine is thickenable"));
}

// The status bar is the frame's, but a status speaks of one document: a
// window opened anew shows none, and a window brought back to the front
// shows its own last status again.
TEST_F(MainFrameTest, EachDocumentWindowShowsItsOwnStatus) {
  TTextViewWidget* first = NewDocumentWith(kSpineText);
  ShowStatusText("Spine is thickenable");
  ASSERT_EQ(StatusLine(), QStringLiteral("Spine is thickenable"));
  TTextViewWidget* second = NewDocumentWith(kSpineText);
  EXPECT_EQ(StatusLine(), QString());
  ShowStatusText("Spine is not thickenable");
  const auto bringToFront = [](TTextViewWidget* view) {
    auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    window->mdiArea()->setActiveSubWindow(window);
  };
  bringToFront(first);
  EXPECT_EQ(StatusLine(), QStringLiteral("Spine is thickenable"));
  bringToFront(second);
  EXPECT_EQ(StatusLine(), QStringLiteral("Spine is not thickenable"));
  // An example and a file open in windows of their own, without a status.
  ASSERT_TRUE(frame_->OpenExample(1));
  EXPECT_EQ(StatusLine(), QString());
  const QString path = profileDir_.filePath(QStringLiteral("spine.txt"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSpineText);
  }
  bringToFront(first);
  ASSERT_EQ(StatusLine(), QStringLiteral("Spine is thickenable"));
  ASSERT_NE(frame_->OpenDocument(path), nullptr);
  EXPECT_EQ(StatusLine(), QString());
  // The last window closed leaves no status behind.
  for (TTextViewWidget* view : frame_->Views()) view->document()->setModified(false);
  frame_->findChild<QMdiArea*>()->closeAllSubWindows();
  ASSERT_TRUE(WaitUntil([&] { return frame_->Views().isEmpty(); }));
  EXPECT_EQ(StatusLine(), QString());
}

TEST_F(MainFrameTest, TheRecentFileListKeepsFour) {
  for (int i = 1; i <= 6; ++i) app_->AddRecentFile(QStringLiteral("/tmp/f%1.txt").arg(i));
  app_->AddRecentFile(QStringLiteral("/tmp/f4.txt"));
  EXPECT_EQ(app_->RecentFiles(), (QStringList{"/tmp/f4.txt", "/tmp/f6.txt", "/tmp/f5.txt",
                                              "/tmp/f3.txt"}));
}

TEST(TimeLimitDialogTest, PlusMinusAndOk) {
  std::optional<TTimeLimitDlg> rules = OptionValueDialog(96, TOptionValues{});
  ASSERT_TRUE(rules.has_value());
  TTimeLimitDialog dialog(*rules, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recognition time limit"));
  dialog.Field()->setText(QStringLiteral("59"));
  dialog.PlusButton()->click();
  EXPECT_EQ(dialog.Field()->text(), QStringLiteral("60"));
  dialog.PlusButton()->click();
  EXPECT_EQ(dialog.Field()->text(), QStringLiteral("65"));
  dialog.MinusButton()->click();
  EXPECT_EQ(dialog.Field()->text(), QStringLiteral("60"));

  dialog.Field()->setText(QStringLiteral("ninety"));
  dialog.accept();
  EXPECT_EQ(dialog.MessageLine()->text(), QStringLiteral("Incorrect data!"));
  EXPECT_FALSE(rules->changed);
  dialog.Field()->setText(QStringLiteral("-1"));
  dialog.accept();
  EXPECT_EQ(dialog.MessageLine()->text(), QStringLiteral("The value should be >=0"));

  dialog.Field()->setText(QStringLiteral("90"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(rules->changed);
  TOptionValues options;
  ASSERT_TRUE(StoreOptionValueDialog(96, *rules, options));
  EXPECT_EQ(options.MaxAllVariantsTime, 90000);
}

}  // namespace

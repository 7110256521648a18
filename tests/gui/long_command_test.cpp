// The desktop program, headless, on commands that run long: the parse and the
// report run on the worker, the window keeps processing events, Esc stops
// them and the document comes back as it was. Also the toolbar's buttons and
// the help window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/help_browser.h"
#include "app/gui/main_frame.h"
#include "app/gui/spine_app.h"
#include "app/gui/text_view_widget.h"
#include "foundation/message_box.h"
#include "foundation/stop_poll.h"
#include "shell/document_commands.h"
#include "shell/task_bodies.h"

namespace {

// The twice-punctured 3-sphere, as three cells.
const char kSpineText[] = "1\n2\n1 2 -1 -2\n";

// A link with a large surgery coefficient: its parse (the framing of the
// exterior) and its homology take long enough to be stopped.
const char kLargeFramingText[] = "link code 1 -2 3 -1 2 -3 framing 29999 end";

constexpr int kShortInformation = 16;
constexpr int kHomologyGroup = 23;

bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// A report that never ends by itself: it parses, then runs a loop that polls
// the stop flag, as every long loop of the engines does.
std::atomic<bool> endlessStarted{false};
TCommandOutcome EndlessReport(TCommandRun& run) {
  run.Parse();
  endlessStarted = true;
  TStopPoll poll(256);
  for (;;) poll.Step();
}

class LongCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    endlessStarted = false;
    TDocumentCommands commands = BuiltInDocumentCommands();
    commands.Set(kShortInformation, EndlessReport);
    TTaskBodies bodies;
    bodies.Set(TTaskKind::RecognizeTillMain, [](TComputationTask&) {});
    app_ = std::make_unique<TSpineApp>(2, std::move(bodies), std::move(commands));
    app_->SetProfilePath(profileDir_.filePath(QStringLiteral("Sorvelin.ini")));
    frame_ = std::make_unique<TMainFrame>(*app_);
    frame_->show();
    SetMessageBoxHandler([this](std::string_view text, TMessageButtons, TMessageIcon) {
      messages_.emplace_back(text);
      return TMessageResult::Ok;
    });
  }

  void TearDown() override {
    app_->Runner().Stop();
    app_->Runner().Wait();
    for (TTextViewWidget* view : frame_->Views()) view->document()->setModified(false);
    frame_.reset();
    app_.reset();
    SetMessageBoxHandler({});
  }

  TTextViewWidget* NewDocumentWith(const char* text) {
    TTextViewWidget* view = frame_->NewDocument();
    view->setPlainText(QString::fromUtf8(text));
    return view;
  }

  // Starts the command from its menu item and checks that the window stays
  // alive meanwhile: the item returns at once, a timer fires, the stop
  // caption shows and the document is read-only.
  void StartAndCheckResponsive(int id, TTextViewWidget* view) {
    QElapsedTimer timer;
    timer.start();
    frame_->MenuAction(id)->trigger();
    EXPECT_LT(timer.elapsed(), 1000) << "the menu item waits for the command";
    ASSERT_TRUE(frame_->IsComputing());
    bool timerFired = false;
    QTimer::singleShot(20, frame_.get(), [&] { timerFired = true; });
    ASSERT_TRUE(WaitUntil([&] { return timerFired; })) << "the window processes no events";
    EXPECT_TRUE(frame_->IsComputing());
    QAction* recognize = frame_->MenuAction(kRecognizeCommand);
    EXPECT_EQ(recognize->text(), QStringLiteral("&Stop Calculations\tCtrl+Break"));
    EXPECT_TRUE(recognize->isEnabled());
    EXPECT_TRUE(frame_->ToolbarAction(kStopCommand)->isEnabled());
    EXPECT_FALSE(frame_->ToolbarAction(kRecognizeCommand)->isEnabled());
    EXPECT_FALSE(frame_->MenuAction(kHomologyGroup)->isEnabled());
    EXPECT_TRUE(view->isReadOnly());
  }

  // Presses Esc in the view; true when the document is back within the time.
  bool EscReturnsToTheDocument(TTextViewWidget* view, int milliseconds) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    return WaitUntil([&] { return !frame_->IsComputing(); }, milliseconds);
  }

  void ExpectTheDocumentAsItWas(TTextViewWidget* view, const char* text) {
    EXPECT_EQ(view->toPlainText(), QString::fromUtf8(text)) << "nothing half-done is shown";
    EXPECT_FALSE(view->Core().InformationMode());
    EXPECT_FALSE(view->Core().Computing());
    EXPECT_FALSE(view->isReadOnly());
    EXPECT_EQ(view->Core().ViewState(), kViewEditing);
    EXPECT_EQ(frame_->MenuAction(kRecognizeCommand)->text(), QStringLiteral("&Recognize\tF5"));
    EXPECT_TRUE(frame_->ToolbarAction(kRecognizeCommand)->isEnabled());
    EXPECT_FALSE(frame_->ToolbarAction(kStopCommand)->isEnabled());
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    // Nothing shows in the view: the status bar says why.
    EXPECT_EQ(frame_->statusBar()->currentMessage(), QStringLiteral("The command was stopped"));
  }

  QTemporaryDir profileDir_;
  std::unique_ptr<TSpineApp> app_;
  std::unique_ptr<TMainFrame> frame_;
  std::vector<std::string> messages_;
};

TEST_F(LongCommandTest, ALongReportRunsOnTheWorkerAndEscReturnsToTheDocument) {
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  StartAndCheckResponsive(kShortInformation, view);
  ASSERT_TRUE(WaitUntil([] { return endlessStarted.load(); }));
  ASSERT_TRUE(EscReturnsToTheDocument(view, 1000));
  ExpectTheDocumentAsItWas(view, kSpineText);

  // The document works on: the next command parses and answers.
  frame_->MenuAction(kHomologyGroup)->trigger();
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }));
  EXPECT_TRUE(view->Core().InformationMode());
  EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("H_1")))
      << view->toPlainText().toStdString();
}

// The stop asked of a command ends with it: a file opened afterwards (its
// read polls the stop flag) is read, not refused as "stopped".
TEST_F(LongCommandTest, AFileOpensAfterAStoppedCommand) {
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  StartAndCheckResponsive(kShortInformation, view);
  ASSERT_TRUE(WaitUntil([] { return endlessStarted.load(); }));
  ASSERT_TRUE(EscReturnsToTheDocument(view, 1000));
  const QString path = profileDir_.filePath(QStringLiteral("spine.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kSpineText);
  file.close();
  TTextViewWidget* opened = frame_->OpenDocument(path);
  ASSERT_NE(opened, nullptr) << (messages_.empty() ? std::string() : messages_.front());
  EXPECT_EQ(opened->toPlainText(), QString::fromUtf8(kSpineText));
}

TEST_F(LongCommandTest, TheStopButtonAndCtrlBreakStopAsEscDoes) {
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "Stop button" : "Ctrl+Break");
    endlessStarted = false;
    StartAndCheckResponsive(kShortInformation, view);
    ASSERT_TRUE(WaitUntil([] { return endlessStarted.load(); }));
    if (way == 0) {
      frame_->ToolbarAction(kStopCommand)->trigger();
    } else {
      QKeyEvent ctrlBreak(QEvent::KeyPress, Qt::Key_Pause, Qt::ControlModifier);
      QCoreApplication::sendEvent(view, &ctrlBreak);
    }
    ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 1000));
    ExpectTheDocumentAsItWas(view, kSpineText);
  }
}

TEST_F(LongCommandTest, ClosingTheDocumentOfARunningCommandStopsIt) {
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  QPointer<TTextViewWidget> guarded(view);
  StartAndCheckResponsive(kShortInformation, view);
  ASSERT_TRUE(WaitUntil([] { return endlessStarted.load(); }));
  view->document()->setModified(false);
  qobject_cast<QMdiSubWindow*>(view->parentWidget())->close();
  ASSERT_TRUE(WaitUntil([&] { return guarded.isNull() && !frame_->IsComputing(); }, 2000));
  EXPECT_EQ(messages_, std::vector<std::string>{"Terminate series exicution?"});
  EXPECT_EQ(frame_->ActiveView(), nullptr);
}

// The real engines: the framing of a link exterior and the homology poll the
// stop flag, so Esc ends them within a moment. (Should the command finish
// before the key arrives, its whole report is shown instead.)
TEST_F(LongCommandTest, HomologyOfALargeFramingStopsWithEsc) {
  TTextViewWidget* view = NewDocumentWith(kLargeFramingText);
  StartAndCheckResponsive(kHomologyGroup, view);
  QThread::msleep(100);
  // (An engine that never polls fails here, and the tear-down then waits for
  // it to end by itself: minutes.)
  ASSERT_TRUE(EscReturnsToTheDocument(view, 1500)) << "Esc did not stop the command";
  if (view->Core().InformationMode()) {
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("H_1"))) << "a half-done report";
  } else {
    ExpectTheDocumentAsItWas(view, kLargeFramingText);
  }
}

// ---- The toolbar ----

// How much a picture covers: the summed opacity of its pixels. (The styles'
// greying keeps the opacity; a faded picture is a more transparent one.)
double Ink(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y)) / 255.0;
  }
  return sum;
}

TEST_F(LongCommandTest, TheToolbarFollowsTheDocumentAndEveryButtonHasAnIconAndATip) {
  QToolBar* toolbar = frame_->findChild<QToolBar*>();
  ASSERT_NE(toolbar, nullptr);
  for (QAction* action : toolbar->actions()) {
    if (action->isSeparator()) continue;
    SCOPED_TRACE(action->text().toStdString());
    EXPECT_FALSE(action->icon().isNull()) << "a word among pictures";
    EXPECT_FALSE(action->toolTip().isEmpty());
    // A disabled button must look disabled, also where the picture is grey.
    const double normal = Ink(action->icon().pixmap(24, QIcon::Normal));
    const double disabled = Ink(action->icon().pixmap(24, QIcon::Disabled));
    EXPECT_GT(normal, 0.0);
    EXPECT_LT(disabled, 0.5 * normal);
  }
  QStringList tips;
  for (QAction* action : toolbar->actions()) {
    if (!action->isSeparator()) tips << action->toolTip();
  }
  EXPECT_EQ(tips, (QStringList{"New (Ctrl+N)", "Open (Ctrl+O)", "Save (Ctrl+S)", "Cut (Ctrl+X)",
                               "Copy (Ctrl+C)", "Paste (Ctrl+V)", "Recognize (F5)",
                               "Simplify Dialog (F8)", "Initial State (F9)", "Stop (Ctrl+Break)"}));

  // Which buttons are on: without a document, with one, and after it closed.
  struct TRow {
    int id;
    bool withoutDocument;
    bool withDocument;
  };
  const TRow rows[] = {
      {kNewCommand, true, true},        {kOpenCommand, true, true},
      {kSaveCommand, false, true},      {kCutCommand, false, true},
      {kCopyCommand, false, true},      {kPasteCommand, false, true},
      {kRecognizeCommand, false, true}, {kSimplifyDialogCommand, false, true},
      {kInitialStateCommand, false, false}, {kStopCommand, false, false},
  };
  auto check = [&](const char* when, bool withDocument) {
    SCOPED_TRACE(when);
    for (const TRow& row : rows) {
      EXPECT_EQ(frame_->ToolbarAction(row.id)->isEnabled(),
                withDocument ? row.withDocument : row.withoutDocument)
          << row.id;
    }
  };
  check("at start", false);
  TTextViewWidget* view = NewDocumentWith(kSpineText);
  QCoreApplication::processEvents();
  check("with a document", true);
  view->document()->setModified(false);
  qobject_cast<QMdiSubWindow*>(view->parentWidget())->close();
  ASSERT_TRUE(WaitUntil([&] { return frame_->Views().isEmpty(); }));
  QCoreApplication::processEvents();
  check("after the document closed", false);
}

// ---- Help ----

TEST_F(LongCommandTest, F1ShowsTheHelpPageInAWindowOfTheProgram) {
  frame_->SetHelpPagePath(QString::fromUtf8(SORVELIN_BINARY_DIR "/Help/index.htm"));
  QAction* help = frame_->MenuAction(kHelpCommand);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(help->text(), QStringLiteral("&Program Description\tF1"));
  help->trigger();
  THelpBrowser* window = frame_->HelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("Sorvelin")));
  EXPECT_FALSE(window->windowTitle().isEmpty());
  EXPECT_TRUE(messages_.empty());

  // A second F1 shows the same window.
  help->trigger();
  EXPECT_EQ(frame_->HelpWindow(), window);
}

TEST_F(LongCommandTest, AMissingHelpPageIsReportedWithItsPlace) {
  QTemporaryDir empty;
  frame_->SetHelpPagePath(empty.filePath(QStringLiteral("Help/index.htm")));
  frame_->RunCommand(kHelpCommand);
  ASSERT_EQ(messages_.size(), 1u);
  const std::string folder = empty.filePath(QStringLiteral("Help")).toStdString();
  EXPECT_EQ(messages_[0], "Unable to open file '" + folder + "/index.htm'");
  EXPECT_TRUE(frame_->HelpWindow() == nullptr || !frame_->HelpWindow()->isVisible());
}

TEST(HelpBrowserTest, LinksInsideStayLinksOutGoToTheBrowserOrSayWhy) {
  QTemporaryDir dir;
  const QString page = dir.filePath(QStringLiteral("index.htm"));
  const QString other = dir.filePath(QStringLiteral("other.htm"));
  {
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Help</title></head><body><p>Start</p>"
               "<a href=\"other.htm\">other</a></body></html>");
  }
  {
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>Second page</p></body></html>");
  }
  std::vector<QUrl> opened;
  bool browserAnswers = true;
  std::vector<std::string> messages;
  SetMessageBoxHandler([&](std::string_view text, TMessageButtons, TMessageIcon) {
    messages.emplace_back(text);
    return TMessageResult::Ok;
  });
  THelpBrowser browser(nullptr, [&](const QUrl& url) {
    opened.push_back(url);
    return browserAnswers;
  });
  EXPECT_FALSE(browser.OpenPage(dir.filePath(QStringLiteral("missing.htm"))));
  ASSERT_TRUE(browser.OpenPage(page));
  EXPECT_EQ(browser.windowTitle(), QStringLiteral("Help"));

  emit browser.anchorClicked(QUrl(QStringLiteral("other.htm")));
  EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Second page")));
  EXPECT_TRUE(opened.empty());

  emit browser.anchorClicked(QUrl(QStringLiteral("https://example.org/manual")));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/manual")));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Second page"))) << "the help stays";

  browserAnswers = false;
  emit browser.anchorClicked(QUrl(QStringLiteral("http://example.org/")));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("http://example.org/"), std::string::npos) << messages[0];
  SetMessageBoxHandler({});
}

}  // namespace

// The desktop program with the built-in engines: a recognition shows its
// progress in the status bar and Esc brings the document back as it was; the
// table display of the full command set works from its menu.
namespace {

// A closed hyperbolic manifold, s527(-4,1): a search for all its
// presentations finds a filling within a second and goes on for minutes
// without a time limit.
const char kLongRecognitionText[] = "uLLPvwwLMAPPMQcccffhknopmoqrqrsptsttajmajacjasfaiuxmpcnbr\n";
constexpr int kDisplayHyperbolicAtoms = 69;
constexpr int kTryToFindAllPresentations = 50;
constexpr int kMakeCellReductions = 53;

class RecognitionWindowTest : public ::testing::Test {
 protected:
  void Build(int menuMode) {
    app_ = std::make_unique<TSpineApp>(menuMode, BuiltInTaskBodies(), BuiltInDocumentCommands());
    app_->SetProfilePath(profileDir_.filePath(QStringLiteral("Sorvelin.ini")));
    frame_ = std::make_unique<TMainFrame>(*app_);
    frame_->show();
    // The width the window opens with on a screen 1920 pixels wide (two
    // thirds of it), where the progress texts show whole with the stop hint;
    // the offscreen screen is narrower, and a text too long for it is
    // shortened.
    frame_->resize(1280, frame_->height());
    SetMessageBoxHandler([](std::string_view, TMessageButtons, TMessageIcon) { return TMessageResult::Ok; });
  }

  void TearDown() override {
    if (frame_) {
      app_->Runner().Stop();
      app_->Runner().Wait();
      for (TTextViewWidget* view : frame_->Views()) view->document()->setModified(false);
      frame_.reset();
    }
    app_.reset();
    SetMessageBoxHandler({});
  }

  QTemporaryDir profileDir_;
  std::unique_ptr<TSpineApp> app_;
  std::unique_ptr<TMainFrame> frame_;
};

TEST_F(RecognitionWindowTest, ProgressShowsInTheStatusBarAndEscKeepsWhatWasFound) {
  Build(2);
  // The search must still run when its first presentation shows, to be
  // stopped: with a time limit it may end first (at a quarter of the limit
  // once a presentation with its volume is found).
  app_->Options().MaxAllVariantsTime = 0;
  TTextViewWidget* view = frame_->NewDocument();
  view->setPlainText(QString::fromUtf8(kLongRecognitionText));
  view->document()->setModified(false);
  QStringList messages;
  QObject::connect(frame_->statusBar(), &QStatusBar::messageChanged,
                   [&messages](const QString& text) { messages << text; });
  frame_->MenuAction(kTryToFindAllPresentations)->trigger();
  ASSERT_TRUE(frame_->IsComputing());
  // The search reports its presentations, variants and levels as it goes; a
  // presentation found shows the table so far without taking the status
  // line, which keeps the progress until the search ends.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return view->Core().InformationMode() && view->toPlainText().contains(QStringLiteral("Dehn filling"));
      },
      60000))
      << messages.join(QStringLiteral(" | ")).toStdString();
  ASSERT_TRUE(frame_->IsComputing()) << "the recognition should run until stopped\n"
                                     << view->toPlainText().toStdString();
  const QString shownWhileRunning = view->toPlainText();
  // The first presentation can be found before the first progress line is
  // posted (progress is throttled), so the line may come a moment later.
  EXPECT_TRUE(WaitUntil(
      [&] { return frame_->statusBar()->currentMessage().contains(QStringLiteral("Variant")); }, 5000))
      << messages.join(QStringLiteral(" | ")).toStdString();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &escape);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 5000));
  // The final report reaches the view through the event queue, which on a
  // loaded machine may take more than one turn after the command has ended:
  // the table shown so far stays until then.
  EXPECT_TRUE(WaitUntil([&] { return view->toPlainText().contains(QStringLiteral("Search stopped")); }, 5000))
      << view->toPlainText().toStdString();
  // A stopped recognition keeps what it found: the answer, then the line
  // that says the search was stopped; the document itself is unchanged.
  EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("Dehn filling"))) << view->toPlainText().toStdString();
  EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("To stop recognition"))) << view->toPlainText().toStdString();
  // While the search went on, the table it showed said how to stop it, with
  // the key every keyboard has.
  EXPECT_TRUE(shownWhileRunning.contains(QStringLiteral("To stop recognition press Esc or Ctrl+Break")))
      << shownWhileRunning.toStdString();
  EXPECT_TRUE(view->Core().InformationMode());
  EXPECT_FALSE(view->document()->isModified()) << "the title gains no '*'";
}

// The statuses of the long commands end with how to stop them, also those
// of the parse and the thickening, which say nothing of stopping ("Detail
// representation is complete" for the T-move search, "Spine is thickenable"
// before a recognition), and the status is never blank while they run.
TEST_F(RecognitionWindowTest, EveryStatusOfALongCommandEndsWithTheStopHint) {
  Build(0);
  app_->Options().MaxAllVariantsTime = 0;
  const QString hint = QStringLiteral("To stop press Esc or Ctrl+Break");
  constexpr int kSimplifyViaTMove = 55;
  for (const int id : {kSimplifyViaTMove, kTryToFindAllPresentations}) {
    SCOPED_TRACE(id);
    TTextViewWidget* view = frame_->NewDocument();
    view->setPlainText(QString::fromUtf8(kLongRecognitionText));
    view->document()->setModified(false);
    QStringList shown;
    const QMetaObject::Connection connection =
        QObject::connect(frame_->statusBar(), &QStatusBar::messageChanged, [&](const QString& text) {
          if (frame_->IsComputing()) shown << text;
        });
    frame_->MenuAction(id)->trigger();
    ASSERT_TRUE(frame_->IsComputing());
    // Until the command says what it does, the status says how to stop it.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), hint);
    EXPECT_TRUE(WaitUntil([&] { return shown.size() > 1 || !frame_->IsComputing(); }, 30000));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 5000));
    QObject::disconnect(connection);
    EXPECT_GT(shown.size(), 1);
    for (const QString& text : shown) EXPECT_TRUE(text.endsWith(hint)) << text.toStdString();
  }
}

// F5 on a spine that cannot be named (not orientable, not connected) asks
// whether to simplify it; Yes makes the simplest spine the search without
// surgeries finds the document's text, transformed (read-only), and Initial
// State brings the text back.
TEST_F(RecognitionWindowTest, YesToSimplifyingASpineThatCannotBeNamedShowsTheSimplestSpineFound) {
  Build(2);
  std::vector<std::string> asked;
  SetMessageBoxHandler([&asked](std::string_view text, TMessageButtons, TMessageIcon) {
    asked.emplace_back(text);
    return TMessageResult::Yes;
  });
  // A spine of six vertices with H_1 = Z_4 beside the spine of the
  // non-orientable census manifold dLQbcccajqs.
  const QString text = QStringLiteral(
      "3 4 5\n10 11 12\n6 -12 -7 10 8 3\n-1 4 2 -11 8 -5\n4 -1 -3 -9 -10 -6\n12 7 -11 9 -5 2\n6 7 -2 -1\n"
      "8 -9\n21 26 -25 -21 22 -24\n21 -23\n22 -26 -23 24 -25 -23\n22 -25 26 -24\n");
  TTextViewWidget* view = frame_->NewDocument();
  view->setPlainText(text);
  view->document()->setModified(false);
  frame_->RunCommand(kRecognizeCommand);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 60000));
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, std::vector<std::string>{"Manifold is not orientable, begin simplification?"});
  const QString shown = view->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("Component 2"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("Manifold"))) << shown.toStdString();
  EXPECT_NE(shown, text);
  EXPECT_FALSE(view->Core().InformationMode());
  EXPECT_TRUE(view->Core().Transformed());
  EXPECT_TRUE(view->isReadOnly());
  frame_->RunCommand(kInitialStateCommand);
  EXPECT_EQ(view->toPlainText(), text);
  EXPECT_FALSE(view->Core().Transformed());
  EXPECT_FALSE(view->isReadOnly());
}

// While a computation runs, Stop and five items that cannot disturb it stay
// enabled; a switch of automatic moves changed meanwhile is kept when the
// computation ends (it worked on the settings it took when it began).
TEST_F(RecognitionWindowTest, TheSwitchesOfAutomaticMovesStayEnabledWhileARecognitionRuns) {
  Build(0);
  app_->Options().MaxAllVariantsTime = 0;
  app_->Options().MakeCellReductionsAutomatically = 1;
  TTextViewWidget* view = frame_->NewDocument();
  view->setPlainText(QString::fromUtf8(kLongRecognitionText));
  view->document()->setModified(false);
  frame_->MenuAction(kTryToFindAllPresentations)->trigger();
  ASSERT_TRUE(frame_->IsComputing());
  frame_->UpdateCommandStates();
  for (int id : {19, 30, 77, 78, 79}) EXPECT_TRUE(frame_->MenuAction(id)->isEnabled()) << id;
  for (int id : {16, 23, 48, 53, 81}) EXPECT_FALSE(frame_->MenuAction(id)->isEnabled()) << id;
  frame_->MenuAction(77)->trigger();
  EXPECT_EQ(app_->Options().MakeCellReductionsAutomatically, 0);
  EXPECT_TRUE(frame_->IsComputing());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &escape);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 5000));
  EXPECT_EQ(app_->Options().MakeCellReductionsAutomatically, 0);
  frame_->UpdateCommandStates();
  EXPECT_FALSE(frame_->MenuAction(77)->isChecked());
  view->document()->setModified(false);
}

TEST_F(RecognitionWindowTest, ARecognizedExampleIsNoEditAndItsFieldsStandApart) {
  Build(1);
  ASSERT_TRUE(frame_->OpenExample(1));
  TTextViewWidget* view = frame_->ActiveView();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->document()->isModified());
  frame_->RunCommand(kRecognizeCommand);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 60000));
  QCoreApplication::processEvents();
  ASSERT_TRUE(view->Core().InformationMode()) << view->toPlainText().toStdString();
  // The report replaced the text on the screen only: the title gains no '*',
  // and closing would not ask to save an example never edited.
  EXPECT_FALSE(view->document()->isModified());
  frame_->RunCommand(kInitialStateCommand);
  EXPECT_FALSE(view->Core().InformationMode());
  EXPECT_FALSE(view->document()->isModified());

  // A report's fields are separated by tabs; a field that ends a hair before
  // a tab stop must still stand apart from the next one on the screen.
  view->setPlainText(QStringLiteral("\tDehn filling Q2_1(2,1)\tH_1=Z_5+Z_5\n\tabcdefghijklmnopqrstuvw\tX\n"));
  const qreal space = QFontMetricsF(view->font()).horizontalAdvance(QLatin1Char(' '));
  const auto x = [view](int position) {
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    return static_cast<qreal>(view->cursorRect(cursor).left());
  };
  const QString text = view->toPlainText();
  for (const QString& field : {QStringLiteral("H_1"), QStringLiteral("X")}) {
    const int at = static_cast<int>(text.indexOf(field));
    ASSERT_GT(at, 1);
    // The tab is the character before the field; the one before it ends the
    // previous field.
    EXPECT_GE(x(at) - x(at - 1), space * 0.99) << field.toStdString();
  }
  view->document()->setModified(false);
}

// F5 on a text whose keyword is misspelt asks, as the command line does,
// whether the text is of another notation; the Homology Group of a special
// complex that does not thicken is shown, with the note in the status bar.
TEST_F(RecognitionWindowTest, F5AsksWhetherAMisspeltTextIsOfAnotherNotation) {
  Build(0);
  std::vector<std::string> boxes;
  SetMessageBoxHandler([&boxes](std::string_view text, TMessageButtons, TMessageIcon) {
    boxes.emplace_back(text);
    return TMessageResult::Ok;
  });
  TTextViewWidget* view = frame_->NewDocument();
  view->setPlainText(QStringLiteral("lnk code 1 -2 3 -1 2 -3 end\n"));
  frame_->RunCommand(kRecognizeCommand);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 60000));
  QCoreApplication::processEvents();
  std::string said = view->toPlainText().toStdString();
  for (const std::string& box : boxes) said += "\n" + box;
  EXPECT_NE(said.find("Spine is not thickenable!"), std::string::npos) << said;
  EXPECT_NE(said.find("is it a text of another notation?"), std::string::npos) << said;

  TTextViewWidget* lens = frame_->NewDocument();
  lens->setPlainText(QStringLiteral("8 9 10 11 12 13\n14\n2 -12 -3 8 6 14 -6 9\n13 3 -11 -4\n12 4 -10 -5\n"
                                    "11 5 -9 7 14 -7 -8 -1\n10 1 -13 -2\n-5 -3 -1 -4 -2\n6 -7\n"));
  frame_->RunCommand(kHomologyGroup);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 60000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(lens->toPlainText().startsWith(QStringLiteral("H_1=Z_5"))) << lens->toPlainText().toStdString();
  EXPECT_TRUE(frame_->statusBar()->currentMessage().contains(
      QStringLiteral("cannot be thickened, so it is no special spine of a 3-manifold Spine is not thickenable, 1 "
                     "non-thickenable cells: Cell #9")))
      << frame_->statusBar()->currentMessage().toStdString();
  for (TTextViewWidget* v : {view, lens}) v->document()->setModified(false);
}

TEST_F(RecognitionWindowTest, TheTableOfAtomsOpensAsADocumentAndTheCaptionsStandAsWritten) {
  Build(0);
  QAction* display = frame_->MenuAction(kDisplayHyperbolicAtoms);
  ASSERT_NE(display, nullptr);
  // An application command: it needs no document.
  frame_->UpdateCommandStates();
  EXPECT_TRUE(display->isEnabled());
  display->trigger();
  TTextViewWidget* view = frame_->ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->DocumentTitle(), QStringLiteral("HyperbolicAtoms"));
  EXPECT_FALSE(view->Core().InformationMode());
  EXPECT_FALSE(view->document()->isModified());
  EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("%"))) << view->toPlainText().left(200).toStdString();
  EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("%*** Q2_1 ")));
  EXPECT_EQ(frame_->MenuAction(kMakeCellReductions)->text(), QStringLiteral("Make Cell &Reductions\tf7"));
}

}  // namespace

// The Turaev-Viro list has the orders 3 to 16 whatever the maximal order of
// the series' duplicate control; while it grows, the status bar and the list
// shown say which order is summed and how to stop.
TEST_F(RecognitionWindowTest, TheTuraevViroListNamesTheOrderSummedAndTheStopKeys) {
  Build(0);
  app_->Options().EnumerationOfManifoldsDuplicateControlMaxOrder = 5;
  TTextViewWidget* view = frame_->NewDocument();
  view->setPlainText(QStringLiteral("bkaajn\n"));
  QStringList messages;
  QObject::connect(frame_->statusBar(), &QStatusBar::messageChanged,
                   [&messages](const QString& text) { messages << text; });
  QStringList shown;
  QObject::connect(view, &QPlainTextEdit::textChanged, [&] { shown << view->toPlainText(); });
  frame_->RunCommand(24);  // Turaev-Viro Invariants
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 60000));
  QCoreApplication::processEvents();
  const QString report = view->toPlainText();
  EXPECT_TRUE(report.contains(QStringLiteral(" T_16\ts_4 +2s_2 +3\n"))) << report.toStdString();
  EXPECT_FALSE(report.contains(QStringLiteral("Calculation of Invariant"))) << report.toStdString();
  for (int order : {3, 9, 16}) {
    const QString status = QStringLiteral("Calculation of Invariant order %1\tTo stop press Esc or Ctrl+Break").arg(order);
    EXPECT_TRUE(messages.contains(status)) << status.toStdString() << "\n"
                                           << messages.join(QStringLiteral(" | ")).toStdString();
  }
  // After order 8 the list so far, the help line, and the order summed now.
  const QString progress = QStringLiteral(
      " T_8\t2s_2 +3\n\n\nAbout using notation see topic 'Turaev-Viro Invariants' in Sorvelin help\n"
      "Calculation of Invariant order 9\tTo stop press Esc or Ctrl+Break\n");
  bool found = false;
  for (const QString& text : shown) found = found || text.endsWith(progress);
  EXPECT_TRUE(found) << shown.join(QStringLiteral("\n----\n")).toStdString();
}

// A sum that ran on a spine reduced by T-moves says so in the status bar,
// not in the report (a census manifold given by six tetrahedra).
TEST_F(RecognitionWindowTest, TheSpineASumRanOnIsShownInTheStatusBar) {
  Build(0);
  TTextViewWidget* view = frame_->NewDocument();
  for (const int command : {24, 26}) {  // Turaev-Viro Invariants, DW-Invariants
    SCOPED_TRACE(command);
    view->setPlainText(QStringLiteral("gLLAQbcedefftsentkf\n"));
    QStringList messages;
    const QMetaObject::Connection connection = QObject::connect(
        frame_->statusBar(), &QStatusBar::messageChanged, [&messages](const QString& text) { messages << text; });
    frame_->RunCommand(command);
    ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 60000));
    QCoreApplication::processEvents();
    QObject::disconnect(connection);
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("Summed on"))) << view->toPlainText().toStdString();
    bool noted = false;
    for (const QString& text : messages) {
      noted = noted || text.startsWith(QStringLiteral(
                           "Summed on a spine of 2 vertices, 4 edges, 3 2-cells, reduced from the given spine of 6 "
                           "vertices by "));
    }
    EXPECT_TRUE(noted) << messages.join(QStringLiteral(" | ")).toStdString();
    frame_->RunCommand(kInitialStateCommand);
    QCoreApplication::processEvents();
  }
  view->document()->setModified(false);
}

TEST_F(RecognitionWindowTest, ATuraevViroReportLeavesNoMarkAndExamplesTakeNoUntitledNumber) {
  Build(0);
  ASSERT_TRUE(frame_->OpenExample(1));
  TTextViewWidget* example = frame_->ActiveView();
  ASSERT_NE(example, nullptr);
  // The example is a document of its own title: the first new document is
  // still the first untitled one.
  TTextViewWidget* fresh = frame_->NewDocument();
  EXPECT_EQ(fresh->DocumentTitle(), QStringLiteral("Untitled1"));

  fresh->setPlainText(QStringLiteral("bkaajn\n"));
  fresh->document()->setModified(false);
  frame_->RunCommand(24);  // Turaev-Viro Invariants
  ASSERT_TRUE(WaitUntil([&] { return !frame_->IsComputing(); }, 60000));
  QCoreApplication::processEvents();
  ASSERT_TRUE(fresh->Core().InformationMode()) << fresh->toPlainText().toStdString();
  EXPECT_TRUE(fresh->toPlainText().contains(QStringLiteral("T_3"))) << fresh->toPlainText().toStdString();
  // The report replaced the text on the screen only, as Recognize does.
  EXPECT_FALSE(fresh->document()->isModified()) << "the title gains no '*'";
  frame_->RunCommand(kInitialStateCommand);
  EXPECT_EQ(fresh->toPlainText(), QStringLiteral("bkaajn\n"));
  EXPECT_FALSE(fresh->document()->isModified());
}

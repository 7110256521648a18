/*
 * The main window of the desktop program: an MDI area of text views, menus and a toolbar built
 * from the command tables, and a status bar with three lock-key panes. Menu items, toolbar
 * buttons, context menus and keys end in RunCommand, which acts at once, opens a dialog or hands
 * the work to the app's runner. The runner's finished handler posts OnTaskFinished back to this
 * thread. computing_, runningKind_, runningJob_, runningView_ and modifiedBeforeTask_ describe the
 * work in progress, and UpdateCommandStates derives every enabled and checked state from
 * CurrentCommandState. Status texts from any thread reach the status bar through the sink, are
 * remembered per view and are shortened to the bar's width.
 */
#include "app/gui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <functional>

#include "app/gui/gui_texts.h"
#include "app/gui/help_browser.h"
#include "app/gui/lock_keys.h"
#include "app/gui/simplify_dialog.h"
#include "app/gui/stop_hint.h"
#include "app/gui/spine_app.h"
#include "app/gui/text_view_widget.h"
#include "app/gui/time_limit_dialog.h"
#include "app/gui/toolbar_icons.h"
#include "foundation/message_box.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "foundation/string_table.h"
#include "recognition/atom_table.h"
#include "shell/check_before_moves.h"
#include "shell/computation_task.h"
#include "shell/document_spine.h"
#include "shell/move_commands.h"
#include "model/spine.h"
#include "shell/examples.h"
#include "shell/option_commands.h"

namespace {

// Ids of commands and string-table texts that the frame handles itself.
constexpr int kAboutCommand = 57664;
constexpr int kLastInformationCommand = 38;
constexpr int kRemoveInformationCommand = 42;
constexpr int kDisplayHyperbolicAtomsCommand = 69;
constexpr int kNoAtomTableText = 9900;
constexpr int kTaskFailedText = 9801;

// Lock-key panes are polled four times a second.
constexpr int kLockPollMilliseconds = 250;

QString Caption(std::string_view caption) { return FromText(caption); }

// Commands the frame implements whatever the command table says; CommandImplemented falls back to
// this list for ids the table lacks.
bool IsPlatformCommand(int id) {
  switch (id) {
    case kNewCommand:
    case kOpenCommand:
    case kSaveCommand:
    case kCutCommand:
    case kCopyCommand:
    case kPasteCommand:
    case kHelpCommand:
    case kAboutCommand:
      return true;
    default:
      return false;
  }
}

// The key of a command in a command set, or an empty sequence.
QKeySequence CommandKey(int id, int commandSet) {
  // A command set that is neither the full nor the standard one counts as reduced. The first
  // accelerator with a matching id and set bit wins, and its key text is read in the portable
  // form, such as "Ctrl+F5".
  const std::uint8_t bit = commandSet == kFullCommandSet       ? kInFullSet
                           : commandSet == kStandardCommandSet ? kInStandardSet
                                                               : kInReducedSet;
  for (const TAccelerator& accelerator : Accelerators()) {
    if (accelerator.id == id && (accelerator.sets & bit) != 0) {
      return QKeySequence(FromText(accelerator.key), QKeySequence::PortableText);
    }
  }
  return {};
}

// Style switches, the initial-state command and option commands whose check is not Never get a
// check mark in the menu.
bool IsCheckableCommand(const TCommand& command) {
  if (command.action == TCommandAction::StyleSwitch) return true;
  if (command.id == kInitialStateCommand) return true;
  if (command.action != TCommandAction::Option) return false;
  const TOptionCommand* option = FindOptionCommand(command.id);
  return option != nullptr && option->check != TOptionCheck::Never;
}

}  // namespace

// The help page is looked for as Help/index.htm beside the executable.
TMainFrame::TMainFrame(TSpineApp& app)
    : app_(app),
      helpPage_(QDir(QCoreApplication::applicationDirPath())
                    .filePath(QStringLiteral("Help/index.htm"))) {
  // The caption text is formatted with the compiler's build-date macro.
  setWindowTitle(GuiFormat(kCaptionText, __DATE__));
  setAcceptDrops(true);
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  // Setting a view's state to its own value makes it show that state again; while a computation
  // runs the view is left alone. The status bar then shows what the newly active view last
  // reported.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
    if (TTextViewWidget* view = ActiveView(); view != nullptr && !IsComputing()) {
      view->Core().SetViewState(view->Core().ViewState());
    }
    ShowStatusOfView(ActiveView());
    UpdateCommandStates();
  });

  // BuildMenus must come before BuildToolbar, which finds the View menu in the menu bar and puts
  // the toolbar and status-bar toggles into it.
  BuildMenus();
  BuildToolbar();
  BuildStatusBar();
  InstallSinks();
  // Filtering the whole application lets eventFilter see key presses meant for any widget, so Esc
  // or Ctrl+Break stops work wherever the focus is.
  qApp->installEventFilter(this);

  // The handler may be called on the worker's thread; the queued call runs OnTaskFinished on this
  // thread, with its own moved copy of the task end.
  app_.Runner().SetFinishedHandler([this](TTaskEnd end) {
    QMetaObject::invokeMethod(
        this, [this, end = std::move(end)] { OnTaskFinished(end); }, Qt::QueuedConnection);
  });
  UpdateCommandStates();
}

// Removing the filter first means no key press reaches a frame that is half torn down.
TMainFrame::~TMainFrame() {
  qApp->removeEventFilter(this);
  // A worker that still runs may call the handlers below; stop it first.
  app_.Runner().ForceStop(
      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  // The handlers are cleared only after ForceStop, so no worker can call into the frame once it
  // has gone.
  app_.Runner().SetFinishedHandler({});
  SetStatusBarSink({});
  SetMessageBoxHandler({});
  // The documents go first, while the frame is whole: their windows report
  // activation and focus changes on the way out, which the frame ignores now.
  destroying_ = true;
  // The area is disconnected before it is deleted, so the activation signals its windows send on
  // the way out reach no lambda. With mdi_ null, ActiveView and Views return nothing during
  // teardown.
  QMdiArea* area = mdi_;
  area->disconnect(this);
  mdi_ = nullptr;
  delete area;
}

// ---- Building ----

void TMainFrame::InstallSinks() {
  // Both handlers are removed by the destructor once no worker runs, so the
  // frame outlives every call.
  TMainFrame* self = this;
  // The text is turned into a QString at once, so the queued call carries its own copy rather than
  // the caller's pointer. Calls on the frame's thread update the bar directly.
  SetStatusBarSink([self](const char* text) {
    const QString message = QString::fromUtf8(text);
    if (QThread::currentThread() == self->thread()) {
      self->ShowStatus(message);
    } else {
      QMetaObject::invokeMethod(
          self, [self, message] { self->ShowStatus(message); }, Qt::QueuedConnection);
    }
  });
  // Message boxes asked for by core code, on any thread, are shown as Qt boxes titled with the
  // application's title text.
  SetMessageBoxHandler([self](std::string_view text, TMessageButtons buttons, TMessageIcon icon) {
    auto show = [&]() -> TMessageResult {
      QMessageBox box(self);
      box.setWindowTitle(GuiText(kApplicationTitleText));
      box.setText(FromText(text));
      switch (icon) {
        case TMessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case TMessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case TMessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case TMessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case TMessageIcon::None: break;
      }
      using B = QMessageBox::StandardButton;
      switch (buttons) {
        case TMessageButtons::Ok: box.setStandardButtons(B::Ok); break;
        case TMessageButtons::OkCancel: box.setStandardButtons(B::Ok | B::Cancel); break;
        case TMessageButtons::YesNo: box.setStandardButtons(B::Yes | B::No); break;
        case TMessageButtons::YesNoCancel:
          box.setStandardButtons(B::Yes | B::No | B::Cancel);
          break;
        case TMessageButtons::RetryCancel: box.setStandardButtons(B::Retry | B::Cancel); break;
        case TMessageButtons::AbortRetryIgnore:
          box.setStandardButtons(B::Abort | B::Retry | B::Ignore);
          break;
      }
      // Every button the box can return that is not listed here, Cancel among them, is reported as
      // Cancel.
      switch (box.exec()) {
        case B::Ok: return TMessageResult::Ok;
        case B::Yes: return TMessageResult::Yes;
        case B::No: return TMessageResult::No;
        case B::Retry: return TMessageResult::Retry;
        case B::Abort: return TMessageResult::Abort;
        case B::Ignore: return TMessageResult::Ignore;
        default: return TMessageResult::Cancel;
      }
    };
    if (QThread::currentThread() == self->thread()) return show();
    // From the worker: the box is shown by the user interface thread and the
    // worker waits for the answer.
    TMessageResult result = TMessageResult::Cancel;
    // The worker is blocked until the box is answered; the lambda's references to result and to
    // the arguments stay valid because invokeMethod returns only after the lambda has run.
    QMetaObject::invokeMethod(
        self, [&] { result = show(); }, Qt::BlockingQueuedConnection);
    return result;
  });
}

void TMainFrame::BuildMenus() {
  // Top-level menus are told apart by their caption text. File, Edit, Window and Help are built by
  // the frame, View takes the table's entries and gets the toggles later, and any other menu is
  // filled from the table. Each menu refreshes the command states when it opens.
  for (const TMenuEntry& top : MenuBar(app_.CommandSet())) {
    QMenu* menu = menuBar()->addMenu(FromText(top.caption));
    if (top.caption == "&File") {
      BuildFileMenu(menu);
    } else if (top.caption == "&Edit") {
      BuildEditMenu(menu);
    } else if (top.caption == "&View") {
      BuildViewMenu(menu, top);
    } else if (top.caption == "&Window") {
      BuildWindowMenu(menu);
    } else if (top.caption == "&Help") {
      BuildHelpMenu(menu);
    } else {
      AddCommandEntries(menu, top.children);
    }
    connect(menu, &QMenu::aboutToShow, this, &TMainFrame::UpdateCommandStates);
  }
}

void TMainFrame::AddCommandEntries(QMenu* menu, const std::vector<TMenuEntry>& entries) {
  for (const TMenuEntry& entry : entries) {
    // An entry with id 0 is a submenu; its children are added recursively, and it also refreshes
    // the states when it opens.
    if (entry.id == 0) {
      QMenu* submenu = menu->addMenu(FromText(entry.caption));
      AddCommandEntries(submenu, entry.children);
      connect(submenu, &QMenu::aboutToShow, this, &TMainFrame::UpdateCommandStates);
    } else {
      AddCommandAction(menu, entry);
    }
  }
}

// Adds one table command as a menu action, with the key of the current command set and a check
// mark where the command is checkable.
QAction* TMainFrame::AddCommandAction(QMenu* menu, const TMenuEntry& entry) {
  auto* action = menu->addAction(FromText(entry.caption));
  action->setData(entry.id);
  const QKeySequence key = CommandKey(entry.id, app_.CommandSet());
  if (!key.isEmpty()) action->setShortcut(key);
  if (const TCommand* command = FindCommand(entry.id);
      command != nullptr && IsCheckableCommand(*command)) {
    action->setCheckable(true);
  }
  // The item of Recognize stands for Stop while a task runs: dispatch by the
  // id it carries at the moment.
  connect(action, &QAction::triggered, this, [this, action] { RunCommand(action->data().toInt()); });
  // menuActions_ is keyed by command id, so a later entry with the same id replaces the earlier
  // one there.
  menuActions_[entry.id] = action;
  // UpdateCommandStates rewrites this item's id, caption and key as Recognize turns into Stop and
  // back.
  if (entry.id == kRecognizeCommand) recognizeItem_ = action;
  return action;
}

// The File menu's actions are the frame's own. New, Open and Save are also filed under their
// command ids; UpdateCommandStates skips New and Open, and sets Save, Save As, Close and Print
// from whether a view is active.
void TMainFrame::BuildFileMenu(QMenu* menu) {
  auto* newAction = menu->addAction(tr("&New"), this, [this] { NewDocument(); });
  newAction->setShortcut(QKeySequence::New);
  auto* open = menu->addAction(tr("&Open..."), this, [this] { OpenWithDialog(); });
  open->setShortcut(QKeySequence::Open);
  closeAction_ = menu->addAction(tr("&Close"), this, [this] { CloseActive(); });
  saveAction_ = menu->addAction(tr("&Save"), this, [this] {
    if (TTextViewWidget* view = ActiveView()) view->Save();
  });
  saveAction_->setShortcut(QKeySequence::Save);
  saveAsAction_ = menu->addAction(tr("Save &As..."), this, [this] {
    if (TTextViewWidget* view = ActiveView()) view->SaveAs();
  });
  menu->addSeparator();
  printAction_ = menu->addAction(tr("&Print..."), this, [this] { PrintActive(); });
  printAction_->setShortcut(QKeySequence::Print);
  menu->addAction(tr("P&rint Setup..."), this, [this] { PrintSetup(); });
  menu->addSeparator();
  // The recent-files submenu is rebuilt by UpdateRecentFileMenu each time the list changes.
  recentMenu_ = menu->addMenu(tr("Recent &Files"));
  menu->addSeparator();
  menu->addAction(tr("E&xit"), this, &QWidget::close);
  menuActions_[kNewCommand] = newAction;
  menuActions_[kOpenCommand] = open;
  menuActions_[kSaveCommand] = saveAction_;
  UpdateRecentFileMenu();
}

void TMainFrame::BuildEditMenu(QMenu* menu) {
  // Wraps a QPlainTextEdit slot into an action that calls it on whichever view is active when it
  // fires; nothing happens without a view.
  auto onView = [this](void (QPlainTextEdit::*slot)()) {
    return [this, slot] {
      if (TTextViewWidget* view = ActiveView()) (view->*slot)();
    };
  };
  auto* undo = menu->addAction(tr("&Undo"), this, onView(&QPlainTextEdit::undo));
  undo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Z")),
                      QKeySequence(QStringLiteral("Alt+Backspace"))});
  menu->addSeparator();
  auto* cut = menu->addAction(tr("Cu&t"), this, onView(&QPlainTextEdit::cut));
  cut->setShortcuts({QKeySequence(QStringLiteral("Ctrl+X")),
                     QKeySequence(QStringLiteral("Shift+Delete"))});
  auto* copy = menu->addAction(tr("&Copy"), this, onView(&QPlainTextEdit::copy));
  copy->setShortcuts({QKeySequence(QStringLiteral("Ctrl+C")),
                      QKeySequence(QStringLiteral("Ctrl+Insert"))});
  auto* paste = menu->addAction(tr("&Paste"), this, onView(&QPlainTextEdit::paste));
  paste->setShortcuts({QKeySequence(QStringLiteral("Ctrl+V")),
                       QKeySequence(QStringLiteral("Shift+Insert"))});
  auto* selectAll = menu->addAction(tr("Select &All"), this, onView(&QPlainTextEdit::selectAll));
  selectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
  menu->addSeparator();
  auto* find = menu->addAction(tr("&Find..."), this, [this] { FindText(); });
  find->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
  auto* findNext = menu->addAction(tr("Find &Next"), this, [this] { FindNext(); });
  findNext->setShortcut(QKeySequence(QStringLiteral("F3")));
  menuActions_[kCutCommand] = cut;
  menuActions_[kCopyCommand] = copy;
  menuActions_[kPasteCommand] = paste;
  // These actions are enabled and disabled together: only with a view and while nothing runs.
  editActions_ = {undo, cut, copy, paste, selectAll, find, findNext};
}

// No toggles here yet: BuildToolbar inserts them at the top of this menu.
void TMainFrame::BuildViewMenu(QMenu* menu, const TMenuEntry& entry) {
  // The toolbar and the status bar toggles are added once they exist.
  AddCommandEntries(menu, entry.children);
}

// The Window menu is rebuilt each time it opens, so its list of windows and its check mark are
// current.
void TMainFrame::BuildWindowMenu(QMenu* menu) {
  windowMenu_ = menu;
  connect(menu, &QMenu::aboutToShow, this, &TMainFrame::UpdateWindowMenu);
  UpdateWindowMenu();
}

// The F1 in the caption is only shown text; the shortcut itself comes from the command set's
// accelerator table.
void TMainFrame::BuildHelpMenu(QMenu* menu) {
  auto* help = menu->addAction(tr("&Program Description\tF1"), this, [this] { ShowHelp(); });
  help->setShortcut(CommandKey(kHelpCommand, app_.CommandSet()));
  menuActions_[kHelpCommand] = help;
  QMenu* examples = menu->addMenu(tr("&Examples"));
  for (const TExample& example : Examples()) {
    // An example without text gets no item, and an empty Examples submenu is disabled.
    if (!ExampleText(example.number)) continue;
    auto* action = examples->addAction(Caption(example.menuText), this,
                                       [this, number = example.number] { OpenExample(number); });
    menuActions_[example.commandId] = action;
  }
  examples->setEnabled(!examples->isEmpty());
  menu->addSeparator();
  menuActions_[kAboutCommand] = menu->addAction(tr("&About"), this, [this] { ShowAbout(); });
}

void TMainFrame::BuildToolbar() {
  QToolBar* toolbar = addToolBar(tr("Toolbar"));
  toolbar->setObjectName(QStringLiteral("Toolbar"));
  toolbar->setMovable(false);
  auto onView = [this](void (QPlainTextEdit::*slot)()) {
    return [this, slot] {
      if (TTextViewWidget* view = ActiveView()) (view->*slot)();
    };
  };
  // ToolbarSlots gives command ids in button order, 0 meaning a separator; an id the switch does
  // not know gets no button.
  for (int id : ToolbarSlots()) {
    if (id == 0) {
      toolbar->addSeparator();
      continue;
    }
    QString caption;
    // The key found here serves only the tooltip; for New, Open, Save, Cut, Copy and Paste it is
    // replaced by Qt's standard key.
    QKeySequence key = CommandKey(id, app_.CommandSet());
    std::function<void()> handler;
    switch (id) {
      case kNewCommand:
        caption = tr("New");
        key = QKeySequence(QKeySequence::New);
        handler = [this] { NewDocument(); };
        break;
      case kOpenCommand:
        caption = tr("Open");
        key = QKeySequence(QKeySequence::Open);
        handler = [this] { OpenWithDialog(); };
        break;
      case kSaveCommand:
        caption = tr("Save");
        key = QKeySequence(QKeySequence::Save);
        handler = [this] {
          if (TTextViewWidget* view = ActiveView()) view->Save();
        };
        break;
      case kCutCommand:
        caption = tr("Cut");
        key = QKeySequence(QKeySequence::Cut);
        handler = onView(&QPlainTextEdit::cut);
        break;
      case kCopyCommand:
        caption = tr("Copy");
        key = QKeySequence(QKeySequence::Copy);
        handler = onView(&QPlainTextEdit::copy);
        break;
      case kPasteCommand:
        caption = tr("Paste");
        key = QKeySequence(QKeySequence::Paste);
        handler = onView(&QPlainTextEdit::paste);
        break;
      case kRecognizeCommand:
        caption = tr("Recognize");
        handler = [this] { RunCommand(kRecognizeCommand); };
        break;
      case kSimplifyDialogCommand:
        caption = tr("Simplify Dialog");
        handler = [this] { RunCommand(kSimplifyDialogCommand); };
        break;
      case kInitialStateCommand:
        caption = tr("Initial State");
        handler = [this] { RunCommand(kInitialStateCommand); };
        break;
      case kStopCommand:
        caption = tr("Stop");
        handler = [this] { StopComputation(); };
        break;
      default:
        continue;
    }
    QAction* action = toolbar->addAction(ToolbarIcon(id, *style()), caption, this, handler);
    // The tips name the keys that do the same; the buttons have none of their
    // own. Ctrl+Break is no key sequence of Qt's (it is the Pause key with
    // Ctrl): its text is the one the menus show.
    const QString keyText = id == kStopCommand ? QStringLiteral("Ctrl+Break")
                                               : key.toString(QKeySequence::NativeText);
    // A button with a key gets a tip such as "Save (Ctrl+S)"; one without a key shows only its
    // caption.
    action->setToolTip(keyText.isEmpty() ? caption
                                         : QStringLiteral("%1 (%2)").arg(caption, keyText));
    toolbarActions_[id] = action;
  }

  // The View menu's toggles for the toolbar and the status bar come first.
  for (QAction* top : menuBar()->actions()) {
    if (top->menu() != nullptr && top->text() == QStringLiteral("&View")) {
      QMenu* view = top->menu();
      QAction* first = view->actions().isEmpty() ? nullptr : view->actions().first();
      QAction* toolbarToggle = toolbar->toggleViewAction();
      toolbarToggle->setText(tr("&Toolbar"));
      view->insertAction(first, toolbarToggle);
      auto* statusToggle = new QAction(tr("&Status Bar"), view);
      statusToggle->setCheckable(true);
      statusToggle->setChecked(true);
      connect(statusToggle, &QAction::toggled, this,
              [this](bool on) { statusBar()->setVisible(on); });
      view->insertAction(first, statusToggle);
      if (first != nullptr) view->insertSeparator(first);
    }
  }
}

// Each pane is 8 pixels wider than its widest text, so turning a lock key on and off does not
// change its width.
void TMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  auto pane = [bar](const QString& widest) {
    auto* label = new QLabel(bar);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 8);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(label);
    return label;
  };
  capsPane_ = pane(QStringLiteral("CAPS"));
  numPane_ = pane(QStringLiteral("NUM"));
  scrollPane_ = pane(QStringLiteral("SCRL"));
  capsPane_->setObjectName(QStringLiteral("CAPS"));
  numPane_->setObjectName(QStringLiteral("NUM"));
  scrollPane_->setObjectName(QStringLiteral("SCRL"));
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &TMainFrame::UpdateLockIndicators);
  timer->start(kLockPollMilliseconds);
  // Called once at once, so the panes are right before the first timer tick.
  UpdateLockIndicators();
}

// The text is remembered for the view of the running command, or else for the active view, so that
// switching back to that view shows it again.
void TMainFrame::ShowStatus(const QString& text) {
  statusText_ = text;
  // The running command's document, else the one in front.
  const TTextViewWidget* owner = runningView_ != nullptr ? runningView_.data() : ActiveView();
  if (owner != nullptr) viewStatus_[owner] = text;
  RefreshStatus();
}

// While a computation runs the bar keeps the running command's status, whichever view comes to the
// front.
void TMainFrame::ShowStatusOfView(const TTextViewWidget* view) {
  if (IsComputing()) return;
  const auto found = view != nullptr ? viewStatus_.find(view) : viewStatus_.end();
  statusText_ = found != viewStatus_.end() ? found->second : QString();
  RefreshStatus();
}

// While work runs the text gets the stop hint; otherwise the stop keys are written as the desktop
// names them. shownStatus_ keeps the fitted text so resizeEvent can tell whether the bar still
// shows it.
void TMainFrame::RefreshStatus() {
  const QString text = IsComputing() ? WithStopHint(statusText_) : WithDesktopStopKeys(statusText_);
  shownStatus_ = FitStatusText(text, statusBar()->fontMetrics(), StatusMessageWidth());
  statusBar()->showMessage(shownStatus_);
}

// For example, with a bar 800 pixels wide and the first pane at x 600, right is min(788, 598) =
// 598 and the message gets 592 pixels; the result is never negative.
int TMainFrame::StatusMessageWidth() const {
  // The room the status bar draws its message in: from a small margin on the
  // left to the first pane (or the size grip) on the right.
  const QStatusBar* bar = statusBar();
  constexpr int kLeftMargin = 6;
  constexpr int kRightMargin = 12;
  constexpr int kPaneGap = 2;
  int right = bar->width() - kRightMargin;
  if (const auto* grip = bar->findChild<QSizeGrip*>(); grip != nullptr && grip->isVisible())
    right = std::min(right, grip->x());
  for (const QLabel* pane : {capsPane_, numPane_, scrollPane_}) {
    if (pane != nullptr && pane->isVisible()) right = std::min(right, pane->x() - kPaneGap);
  }
  return std::max(0, right - kLeftMargin);
}

// The refresh is queued so the new pane positions are known. It only runs when the bar still shows
// the text this frame put there, so a message shown by someone else is left in place.
void TMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A shortened status gets the room the new width gives, once the status
  // bar has laid its panes out.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!shownStatus_.isEmpty() && statusBar()->currentMessage() == shownStatus_) RefreshStatus();
      },
      Qt::QueuedConnection);
}

// When the lock keys cannot be queried, the panes keep what they last showed.
void TMainFrame::UpdateLockIndicators() {
  const std::optional<TLockKeyState> state = QueryLockKeys();
  if (!state) return;
  capsPane_->setText(state->caps ? QStringLiteral("CAPS") : QString());
  numPane_->setText(state->num ? QStringLiteral("NUM") : QString());
  scrollPane_->setText(state->scroll ? QStringLiteral("SCRL") : QString());
}

// ---- Documents ----

QMdiSubWindow* TMainFrame::AddView(TTextViewWidget* view) {
  // A new window opens maximized when it is the first one or when the active window is maximized,
  // so a maximized layout carries over.
  const bool maximize = mdi_->subWindowList().isEmpty() ||
                        (mdi_->activeSubWindow() != nullptr && mdi_->activeSubWindow()->isMaximized());
  QMdiSubWindow* window = mdi_->addSubWindow(view);
  // A view's remembered status goes with it, and the command states are refreshed once the removal
  // has finished.
  connect(view, &QObject::destroyed, this, [this, view] {
    viewStatus_.erase(view);
    // A closed view may be the one whose state the menus show.
    QTimer::singleShot(0, this, &TMainFrame::UpdateCommandStates);
  });
  if (maximize) {
    window->showMaximized();
  } else {
    window->show();
  }
  view->setFocus();
  // A new window has said nothing yet, also where the platform does not
  // report its activation.
  ShowStatusOfView(view);
  return window;
}

// The counter only grows: closing "Untitled 2" does not make the next new document reuse the
// number 2.
TTextViewWidget* TMainFrame::NewDocument() {
  ++untitledCount_;
  return AddNewView(GuiFormat(kUntitledText, untitledCount_));
}

TTextViewWidget* TMainFrame::AddNewView(const QString& title) {
  auto* view = new TTextViewWidget(*this, title);
  AddView(view);
  UpdateCommandStates();
  return view;
}

// Paths are compared in absolute form, so a file that is already open is brought to the front
// instead of being opened twice.
TTextViewWidget* TMainFrame::OpenDocument(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  for (TTextViewWidget* view : Views()) {
    if (view->FilePath() == absolute) {
      mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
      return view;
    }
  }
  auto* view = new TTextViewWidget(*this, QString());
  QString error;
  // A file that cannot be read is also taken off the recent-files list, so its menu item goes
  // away.
  if (!view->LoadFile(absolute, &error)) {
    delete view;
    app_.RemoveRecentFile(absolute);
    UpdateRecentFileMenu();
    ShowMessageBox(GuiFormat(kUnableToReadText, absolute.toStdString(), error.toStdString())
                       .toStdString(),
                   TMessageButtons::Ok, TMessageIcon::Error);
    return nullptr;
  }
  AddView(view);
  app_.AddRecentFile(absolute);
  UpdateRecentFileMenu();
  UpdateCommandStates();
  return view;
}

void TMainFrame::OpenFiles(const QList<QUrl>& files) {
  for (const QUrl& url : files) {
    if (url.isLocalFile()) OpenDocument(url.toLocalFile());
  }
}

// Both the example's text and its table entry must exist; when several entries share the number,
// the last one is used.
bool TMainFrame::OpenExample(int number) {
  const std::optional<std::string_view> text = ExampleText(number);
  const TExample* example = nullptr;
  for (const TExample& candidate : Examples()) {
    if (candidate.number == number) example = &candidate;
  }
  if (!text || example == nullptr) return false;
  // An example has a title of its own: it takes no "Untitled" number.
  TTextViewWidget* view = AddNewView(FromText(ExampleDocumentTitle(example->menuText)));
  view->SetControlText(*text);
  // The example's text counts as unchanged, so closing it asks nothing about saving.
  view->document()->setModified(false);
  return true;
}

// The hyperbolic atom table opens like an example, in an unmodified document of its own; when its
// text is empty an error box is shown instead.
bool TMainFrame::OpenHyperbolicAtoms() {
  const std::string_view text = AtomTableText();
  if (text.empty()) {
    ShowMessageBox(std::string(StringTableText(kNoAtomTableText).value_or("")), TMessageButtons::Ok,
                   TMessageIcon::Error);
    return false;
  }
  TTextViewWidget* view = AddNewView(QStringLiteral("HyperbolicAtoms"));
  view->SetControlText(text);
  view->document()->setModified(false);
  return true;
}

// Returns null without an area or without windows.
TTextViewWidget* TMainFrame::ActiveView() const {
  if (mdi_ == nullptr) return nullptr;
  QMdiSubWindow* window = mdi_->activeSubWindow();
  if (window == nullptr) {
    // Without window activation (no window manager, say) the last window counts.
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (windows.isEmpty()) return nullptr;
    window = windows.last();
  }
  return qobject_cast<TTextViewWidget*>(window->widget());
}

// Only sub-windows whose widget is a text view are listed, in the area's window order.
QList<TTextViewWidget*> TMainFrame::Views() const {
  QList<TTextViewWidget*> views;
  if (mdi_ == nullptr) return views;
  for (QMdiSubWindow* window : mdi_->subWindowList()) {
    if (auto* view = qobject_cast<TTextViewWidget*>(window->widget())) views.append(view);
  }
  return views;
}

void TMainFrame::OpenWithDialog() {
  const QString path = QFileDialog::getOpenFileName(
      this, tr("Open"), QString(), tr("Text Files (*.txt);;All Files (*)"));
  if (!path.isEmpty()) OpenDocument(path);
}

void TMainFrame::CloseActive() {
  if (QMdiSubWindow* window = mdi_->activeSubWindow()) window->close();
}

// The suggestion is the file's own path, or else the document title with ".txt". A name without a
// suffix gets ".txt": "notes" becomes "notes.txt", while "a.dat" is kept as it is.
QString TMainFrame::AskSaveFileName(TTextViewWidget* view) {
  QString suggestion = view->FilePath();
  if (suggestion.isEmpty()) suggestion = view->DocumentTitle() + QStringLiteral(".txt");
  QString path = QFileDialog::getSaveFileName(this, tr("Save As"), suggestion,
                                              tr("Text Files (*.txt);;All Files (*)"));
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
  return path;
}

// On success the path the view now reports goes to the top of the recent files; on failure an
// error box names the path and the reason.
bool TMainFrame::SaveView(TTextViewWidget* view, const QString& path) {
  QString error;
  if (!view->SaveToFile(path, &error)) {
    ShowMessageBox(
        GuiFormat(kUnableToWriteText, path.toStdString(), error.toStdString()).toStdString(),
        TMessageButtons::Ok, TMessageIcon::Error);
    return false;
  }
  app_.AddRecentFile(view->FilePath());
  UpdateRecentFileMenu();
  return true;
}

// The printer is made on first use and kept, so settings from Print Setup carry over to the next
// print.
void TMainFrame::PrintActive() {
  TTextViewWidget* view = ActiveView();
  if (view == nullptr) return;
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() == QDialog::Accepted) view->print(printer_.get());
}

void TMainFrame::PrintSetup() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPageSetupDialog dialog(printer_.get(), this);
  dialog.exec();
}

// The dialog starts with the last search text; an empty or cancelled answer leaves that text
// unchanged.
void TMainFrame::FindText() {
  TTextViewWidget* view = ActiveView();
  if (view == nullptr) return;
  bool ok = false;
  const QString text =
      QInputDialog::getText(this, tr("Find"), tr("Find what:"), QLineEdit::Normal, findText_, &ok);
  if (!ok || text.isEmpty()) return;
  findText_ = text;
  FindNext();
}

// Searches forward from the cursor, then once more from the start. When neither finds the text,
// the cursor goes back where it was and a box says so.
void TMainFrame::FindNext() {
  TTextViewWidget* view = ActiveView();
  if (view == nullptr || findText_.isEmpty()) return;
  if (view->find(findText_)) return;
  // Wrap around once from the start.
  const QTextCursor kept = view->textCursor();
  view->moveCursor(QTextCursor::Start);
  if (view->find(findText_)) return;
  view->setTextCursor(kept);
  ShowMessageBox(GuiFormat(kCannotFindText, findText_.toStdString()).toStdString(),
                 TMessageButtons::Ok, TMessageIcon::Information);
}

// One help browser is made on first use and reused afterwards; when the page fails to open, the
// error names its folder and its file.
void TMainFrame::ShowHelp() {
  const QString path = HelpPagePath();
  if (help_ == nullptr) help_ = new THelpBrowser(this);
  if (!help_->OpenPage(path)) {
    const QFileInfo page(path);
    ShowMessageBox(GuiFormat(kUnableToOpenHelpText, page.absolutePath().toStdString(),
                             page.fileName().toStdString())
                       .toStdString(),
                   TMessageButtons::Ok, TMessageIcon::Error);
    return;
  }
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void TMainFrame::ShowAbout() {
  QMessageBox::about(this, tr("About Sorvelin"),
                     windowTitle() + QStringLiteral("\n\nVersion ") +
                         QStringLiteral(SORVELIN_VERSION));
}

// Items are numbered from 1 with an accelerator ("&1 path"); an empty list leaves the submenu
// disabled.
void TMainFrame::UpdateRecentFileMenu() {
  if (recentMenu_ == nullptr) return;
  recentMenu_->clear();
  int number = 0;
  for (const QString& path : app_.RecentFiles()) {
    ++number;
    recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(path), this,
                           [this, path] { OpenDocument(path); });
  }
  recentMenu_->setEnabled(number > 0);
}

// Cascade, Tile and Close All come first, then one checkable item per window, the active one
// checked.
void TMainFrame::UpdateWindowMenu() {
  if (windowMenu_ == nullptr) return;
  windowMenu_->clear();
  windowMenu_->addAction(tr("&Cascade"), mdi_, &QMdiArea::cascadeSubWindows);
  windowMenu_->addAction(tr("&Tile"), mdi_, &QMdiArea::tileSubWindows);
  windowMenu_->addAction(tr("Close &All"), mdi_, &QMdiArea::closeAllSubWindows);
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  if (!windows.isEmpty()) windowMenu_->addSeparator();
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    ++number;
    auto* view = qobject_cast<TTextViewWidget*>(window->widget());
    QString title = view != nullptr ? view->DocumentTitle() : window->windowTitle();
    // The title as it stands: an "&" in it (an example's) marks no key.
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(title), this,
                                             [this, window] { mdi_->setActiveSubWindow(window); });
    action->setCheckable(true);
    action->setChecked(window == mdi_->activeSubWindow());
  }
}

// ---- Commands ----

bool TMainFrame::IsComputing() const { return computing_ || app_.Runner().IsBusy(); }

// Whether a command has a body in this program: examples need their text, task commands a task
// kind the runner offers, report, move, style and application commands an entry among the document
// commands, and ids missing from the table must be platform commands.
bool TMainFrame::CommandImplemented(int id) const {
  if (FindExampleCommand(id) != nullptr) return ExampleText(FindExampleCommand(id)->number).has_value();
  const TCommand* command = FindCommand(id);
  if (command == nullptr) return IsPlatformCommand(id);
  switch (command->action) {
    case TCommandAction::Task: {
      // The command's parameter is read as a task kind number; a number that names no kind counts
      // as not implemented.
      const std::optional<TTaskKind> kind = TaskKindOfNumber(static_cast<std::uint32_t>(command->parameter));
      return kind && app_.Runner().Offers(*kind);
    }
    case TCommandAction::Report:
      return id == kLastInformationCommand || app_.DocumentCommands().Has(id);
    case TCommandAction::Moves:
    case TCommandAction::StyleSwitch:
      return app_.DocumentCommands().Has(id);
    case TCommandAction::ViewMode:
    case TCommandAction::Stop:
    case TCommandAction::Option:
      return true;
    case TCommandAction::SimplifyDialog:
      return true;
    case TCommandAction::Application:
      // The table commands have a body of the document commands (as on the
      // command line); the others belong to the frame.
      return app_.DocumentCommands().Has(id);
    case TCommandAction::SelfTest:
      return true;
  }
  return false;
}

// Builds the snapshot that CommandStatus, RecognizeItem, ToolbarButtonOn and the context menu
// decide from.
TCommandState TMainFrame::CurrentCommandState() const {
  TCommandState state;
  state.commandSet = app_.CommandSet();
  state.busy = IsComputing();
  // A command of the view stops as a calculation does (the invariants' stop
  // caption and context menu), not as a recognition.
  state.runningTaskKind =
      TaskKindNumber(runningJob_ != nullptr ? TTaskKind::TuraevViro : runningKind_);
  state.options = app_.Options();
  if (TTextViewWidget* view = ActiveView()) {
    const TSpineTextView& core = view->Core();
    state.informationMode = core.InformationMode();
    state.transformed = core.Transformed();
    state.spineEmpty = core.SpineEmpty();
    state.lastInformationKept = core.LastInformationKept();
    // The text style is only detected while nothing runs.
    if (!state.busy) state.textStyle = DetectTextStyle(view->ControlText().c_str());
  }
  return state;
}

// Does nothing once the destructor has begun, because views report changes while they are being
// deleted.
void TMainFrame::UpdateCommandStates() {
  if (destroying_) return;
  const TCommandState state = CurrentCommandState();
  TTextViewWidget* view = ActiveView();
  for (const auto& [id, action] : menuActions_) {
    // While work runs this item is Stop and stays enabled; when idle it is Recognize and needs a
    // view, a body and the command table's consent.
    if (action == recognizeItem_) {
      const TMenuItemText item = RecognizeItem(state);
      action->setData(item.id);
      action->setText(FromText(item.caption));
      // F5 starts a recognition; it never stops one.
      action->setShortcut(item.id == kRecognizeCommand ? CommandKey(kRecognizeCommand, state.commandSet)
                                                       : QKeySequence());
      action->setEnabled(state.busy ||
                         (view != nullptr && CommandImplemented(kRecognizeCommand) &&
                          CommandStatus(kRecognizeCommand, state).enabled));
      continue;
    }
    // New, Open, Help and About stay enabled in every state.
    if (id == kNewCommand || id == kOpenCommand || id == kHelpCommand || id == kAboutCommand) {
      continue;
    }
    if (FindExampleCommand(id) != nullptr) {
      action->setEnabled(true);
      continue;
    }
    const TCommandStatus status = CommandStatus(id, state);
    bool enabled = status.enabled && CommandImplemented(id);
    // Every table command except options, Stop and the atom table works on a document and needs an
    // active view.
    if (FindCommand(id) != nullptr && FindCommand(id)->action != TCommandAction::Option &&
        FindCommand(id)->action != TCommandAction::Stop && id != kDisplayHyperbolicAtomsCommand) {
      enabled = enabled && view != nullptr;
    }
    action->setEnabled(enabled);
    if (action->isCheckable()) action->setChecked(status.checked);
  }
  for (QAction* action : editActions_) action->setEnabled(view != nullptr && !state.busy);
  // Copy changes nothing: the command table keeps it while a command runs.
  if (const auto copy = menuActions_.find(kCopyCommand); copy != menuActions_.end())
    copy->second->setEnabled(view != nullptr && CommandStatus(kCopyCommand, state).enabled);
  for (QAction* action : {saveAction_, saveAsAction_, closeAction_, printAction_}) {
    if (action != nullptr) action->setEnabled(view != nullptr);
  }

  // Without a view only New, Open and a Stop while work runs are enabled. When ToolbarButtonOn has
  // no answer, the button keeps its current state.
  const int viewState = view != nullptr ? view->Core().ViewState() : 0;
  for (const auto& [id, action] : toolbarActions_) {
    if (id == kNewCommand || id == kOpenCommand) {
      action->setEnabled(true);
      continue;
    }
    if (view == nullptr) {
      action->setEnabled(id == kStopCommand && state.busy);
      continue;
    }
    const std::optional<bool> on = ToolbarButtonOn(id, viewState, state.busy);
    if (!on) continue;
    action->setEnabled(*on && (id == kStopCommand || CommandImplemented(id)));
  }
}

QAction* TMainFrame::MenuAction(int id) const {
  auto it = menuActions_.find(id);
  return it == menuActions_.end() ? nullptr : it->second;
}

QAction* TMainFrame::ToolbarAction(int id) const {
  auto it = toolbarActions_.find(id);
  return it == toolbarActions_.end() ? nullptr : it->second;
}

// Handled in this order: examples, help, commands outside the current set (ignored), Stop,
// options, the atom table, the self test, and then document commands, which need an active view
// and no running work.
void TMainFrame::RunCommand(int id) {
  if (const TExample* example = FindExampleCommand(id)) {
    OpenExample(example->number);
    return;
  }
  if (id == kHelpCommand) {
    ShowHelp();
    return;
  }
  const TCommand* command = FindCommand(id);
  // A command that is not part of the current command set does nothing, whatever reached it.
  if (command == nullptr || !CommandInSet(*command, app_.CommandSet())) return;
  if (command->action == TCommandAction::Stop) {
    StopComputation();
    return;
  }
  if (command->action == TCommandAction::Option) {
    RunOptionItem(id);
    UpdateCommandStates();
    return;
  }
  // The table of atoms opens as a document of its own, as an example does.
  if (id == kDisplayHyperbolicAtomsCommand) {
    if (!IsComputing()) OpenHyperbolicAtoms();
    UpdateCommandStates();
    return;
  }
  // The test item shows nothing and changes nothing: it runs even while a
  // computation does.
  if (command->action == TCommandAction::SelfTest) {
    if (TTextViewWidget* view = ActiveView()) view->Core().OnTestItem();
    return;
  }
  // Everything else works on the document, which belongs to the running
  // computation until it ends.
  TTextViewWidget* view = ActiveView();
  if (view == nullptr || IsComputing() || !CommandImplemented(id)) return;
  switch (command->action) {
    case TCommandAction::Task:
      LaunchTask(*command, view);
      break;
    case TCommandAction::Report:
    case TCommandAction::Moves:
    case TCommandAction::StyleSwitch:
    case TCommandAction::Application:
      RunReportCommand(*command, view);
      break;
    case TCommandAction::SimplifyDialog:
      OpenSimplifyDialog(view);
      break;
    case TCommandAction::ViewMode:
      if (id == kRemoveInformationCommand) {
        view->Core().OnRemoveInformation();
      } else {
        view->Core().OnInitialState();
        view->RestoreModifiedAfterInitialState();
      }
      break;
    default:
      break;
  }
  UpdateCommandStates();
}

// Each check may end the command before the dialog opens: a failed parse, a thickening that
// throws, or CheckBeforeMoves returning 0. The view's state changes only once the restore scope
// exists.
void TMainFrame::OpenSimplifyDialog(TTextViewWidget* view) {
  TSpineTextView& core = view->Core();
  if (core.ParseDocumentText(app_.Options()) == 0) return;
  TDocumentSpine& document = core.Document();
  // The spine's managers are registered in the document's heap context: the
  // checks and the moves find an object's manager only while it is
  // installed, and it stays so for the dialog's whole modal loop.
  TDocumentSpine::TScope scope(document);
  try {
    document.EnsureThickened();
  } catch (const std::exception& error) {
    ShowMessageBox(error.what(), TMessageButtons::Ok, TMessageIcon::Error);
    return;
  }
  if (CheckBeforeMoves(document.Spine(), core.Transformed()) == 0) return;
  PrepareMoves(app_.Options());
  // SkipSpineValidation is set to 1 and the stop flag cleared before the dialog starts its moves.
  SkipSpineValidation.store(1);
  StopFlags().stop.store(0);
  // The view is in the dialog's state while the dialog is open; whatever ends
  // the dialog (a failure included), the view's state follows what it shows.
  struct TViewStateScope {
    TSpineTextView& view;
    ~TViewStateScope() {
      const bool withSpine = !view.Document().Spine().IsEmpty();
      view.SetViewState(view.InformationMode() ? (withSpine ? kViewReportWithSpine : kViewReportWithoutSpine)
                                               : kViewEditing);
    }
  } restore{core};
  core.SetViewState(kViewSimplifyDialog);
  TSimplifyDlg dialog(core, app_.Options(), app_.Runner(), this);
  // Non-null only while the modal dialog runs.
  activeSimplifyDialog_ = &dialog;
  dialog.exec();
  activeSimplifyDialog_ = nullptr;
}

// A Turaev-Viro task runs over its fixed range of orders with the command's variant; every other
// kind runs once. The task takes copies of the command text and the options.
void TMainFrame::LaunchTask(const TCommand& command, TTextViewWidget* view) {
  const std::optional<TTaskKind> kind =
      TaskKindOfNumber(static_cast<std::uint32_t>(command.parameter));
  if (!kind) return;
  auto task = std::make_unique<TComputationTask>();
  if (*kind == TTaskKind::TuraevViro) {
    task->SetKindOrders(view, kTuraevViroFirstOrder, kTuraevViroLastOrder, command.variant);
  } else {
    task->SetKind(view, *kind);
  }
  task->SetDocumentText(view->Core().CommandText());
  task->SetOptions(app_.Options());
  // computing_ is set before ShowStatus, so the empty status already shows the stop hint.
  computing_ = true;
  runningKind_ = *kind;
  runningView_ = view;
  // The status of an earlier command does not belong to this one: until this
  // one says what it does, the status bar says how to stop it.
  ShowStatus(QString());
  // The modified flag is read before the launch but stored only once the launch succeeds; the
  // document then counts as modified while the task runs, and OnTaskFinished restores or settles
  // it.
  const bool wasModified = view->document()->isModified();
  if (!app_.Runner().Launch(std::move(task))) {
    computing_ = false;
    RefreshStatus();
    return;
  }
  modifiedBeforeTask_ = wasModified;
  view->document()->setModified(true);
}

// Last Information is answered at once from the view; every other report command is prepared here
// and executed on the worker.
void TMainFrame::RunReportCommand(const TCommand& command, TTextViewWidget* view) {
  if (command.id == kLastInformationCommand) {
    view->Core().OnLastInformation();
    return;
  }
  // The parse and the report can run long: they run on the worker while the
  // window stays responsive, the view read-only and Esc stops them.
  std::optional<TCommandJob> prepared =
      view->Core().PrepareCommand(app_.DocumentCommands(), command.id, app_.Options());
  if (!prepared) return;
  // The job is shared between the worker's lambda and runningJob_, so it outlives whichever of
  // them lets go first.
  auto job = std::make_shared<TCommandJob>(std::move(*prepared));
  TSpineTextView* core = &view->Core();
  const TDocumentCommands* commands = &app_.DocumentCommands();
  auto work = [core, commands, job] { core->ExecuteCommand(*commands, *job, &StopFlags().stop); };
  computing_ = true;
  runningJob_ = job;
  runningView_ = view;
  ShowStatus(QString());
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // When the runner takes no command, the work runs right here and is finished just as
  // OnTaskFinished would finish it.
  if (!app_.Runner().LaunchCommand(view, work)) {
    // No thread to be had: the command runs here, as it always may.
    work();
    QApplication::restoreOverrideCursor();
    FinishCommandJob(*job, view);
    computing_ = false;
    runningJob_.reset();
    runningView_ = nullptr;
    RefreshStatus();
  }
}

// A stopped job shows the stopped text, and otherwise a note is shown on one line, its runs of
// white space and line breaks each turned into one space. A failure always gets an error box as
// well.
void TMainFrame::FinishCommandJob(const TCommandJob& job, TTextViewWidget* view) {
  if (view != nullptr) view->Core().FinishCommand(job);
  // A stop brings the document back without a report: the status bar says
  // why nothing came.
  if (job.stopped || job.outcome == TCommandOutcome::kStopped) {
    ShowStatus(GuiText(kCommandStoppedText));
  } else if (!job.note.empty()) {
    // A note on the report (that its complex is no spine of a manifold) is
    // shown beside it, on one line.
    ShowStatus(QString::fromStdString(job.note).simplified());
  }
  if (job.failure) {
    ShowMessageBox(GuiFormat(kTaskFailedText, *job.failure).toStdString(), TMessageButtons::Ok,
                   TMessageIcon::Error);
  }
}

// RunOptionCommand returning true means the option was handled directly. Otherwise the option may
// have a value dialog, and its values are stored only when the dialog is accepted.
void TMainFrame::RunOptionItem(int id) {
  // A changed setting reaches the profile at once: a program that is killed
  // later keeps it.
  if (RunOptionCommand(id, app_.Options())) {
    app_.SaveSettingsWhenChanged();
    return;
  }
  std::optional<TTimeLimitDlg> dialog = OptionValueDialog(id, app_.Options());
  if (!dialog) return;
  TTimeLimitDialog window(*dialog, this);
  if (window.exec() == QDialog::Accepted) StoreOptionValueDialog(id, *dialog, app_.Options());
  app_.SaveSettingsWhenChanged();
}

void TMainFrame::StopComputation() { app_.Runner().Stop(); }

// Runs on this thread for every end the runner reports, of a task or of a command job.
void TMainFrame::OnTaskFinished(const TTaskEnd& end) {
  // The worker has cleared (or is about to clear) the busy flag: join it.
  app_.Runner().Wait();
  // A stop asked of the computation that ended must not stop the next work
  // of this thread (opening a file polls the flag while it reads), and no
  // other computation runs until this one is finished here.
  StopFlags().stop.store(0);
  // A command job ends here: its busy cursor is taken back, its result goes to its view, and the
  // status stays as it was without the stop hint.
  if (end.command) {
    QApplication::restoreOverrideCursor();
    // Moving the job out of runningJob_ clears that member before the job is finished.
    const std::shared_ptr<TCommandJob> job = std::move(runningJob_);
    // A view closed meanwhile was stopped and joined before it went.
    if (job) FinishCommandJob(*job, runningView_.data());
    computing_ = false;
    runningView_ = nullptr;
    // The last status stands, without the hint: nothing runs any more.
    RefreshStatus();
    UpdateCommandStates();
    return;
  }
  // The two switches of automatic moves can be changed while the computation
  // runs (it works on the copy it took when it began): a change made
  // meanwhile holds for the next computation.
  TOptionValues options = end.options;
  options.MakeCellReductionsAutomatically = app_.Options().MakeCellReductionsAutomatically;
  options.MakeCollapsingsAutomatically = app_.Options().MakeCollapsingsAutomatically;
  app_.Options() = options;
  // A computation may write a setting back (a framing series' time limit).
  app_.SaveSettingsWhenChanged();
  // A stopped computation leaves the document as it was, its modified state
  // included (the view has brought the text back).
  // A computation that ended with a report has not changed the text either.
  computing_ = false;
  // A stop that did not abort puts back the modified flag from before the task and says that the
  // command stopped; an aborted end leaves the flag as it is.
  if ((end.stopRequested || end.stopped) && !end.aborted && runningView_ != nullptr) {
    runningView_->document()->setModified(modifiedBeforeTask_);
    ShowStatus(GuiText(kCommandStoppedText));
  } else {
    if (!end.aborted && runningView_ != nullptr) runningView_->RestoreModifiedAfterTask(modifiedBeforeTask_);
    RefreshStatus();
  }
  runningView_ = nullptr;
  UpdateCommandStates();
}

// Brings the view whose computation ended to the front when another view is active.
void TMainFrame::ComputationEnded(TTextViewWidget* view) {
  // The view of a computation that ended while another view was active comes
  // to the front, with its result.
  if (TTextViewWidget* active = ActiveView(); active != nullptr && active != view) {
    mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
  }
  UpdateCommandStates();
}

// Ignored during destruction. A focused view shows its own state again, and the series named on
// the command line may be launched here in a document that is focused while nothing runs.
void TMainFrame::ViewFocused(TTextViewWidget* view) {
  if (destroying_) return;
  if (!IsComputing()) view->Core().SetViewState(view->Core().ViewState());
  UpdateCommandStates();
  // A series named on the command line runs in any command set, as if its
  // document had been given Series "&Run".
  if (app_.TakeSeriesAutoRun() && !IsComputing() && CommandImplemented(kSeriesRunCommand)) {
    LaunchTask(*FindCommand(kSeriesRunCommand), view);
    UpdateCommandStates();
  }
}

// While the runner decides, events other than user input keep being handled, so the window keeps
// repainting.
bool TMainFrame::ConfirmCloseView(TTextViewWidget* view) {
  return app_.Runner().ConfirmClose(static_cast<const TTaskView*>(view), [] {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
}

// Items that name a submenu all go into one submenu, created at the first such item and bearing
// its name. The guard makes an action do nothing when its view was closed while the menu was open.
QMenu* TMainFrame::CreateContextMenu(TTextViewWidget* view) {
  const TCommandState state = CurrentCommandState();
  auto* menu = new QMenu(this);
  QMenu* submenu = nullptr;
  for (const TContextMenuItem& item : ContextMenu(ContextMenuId(state))) {
    QMenu* target = menu;
    if (!item.submenu.empty()) {
      if (submenu == nullptr) submenu = menu->addMenu(FromText(item.submenu));
      target = submenu;
    }
    if (item.id == 0) {
      target->addSeparator();
      continue;
    }
    QAction* action = target->addAction(FromText(item.caption));
    const bool implemented = item.id == kStopCommand || CommandImplemented(item.id);
    action->setEnabled(ContextMenuItemEnabled(item.id, state) && implemented);
    QPointer<TTextViewWidget> guarded(view);
    connect(action, &QAction::triggered, this, [this, guarded, id = item.id] {
      if (guarded == nullptr) return;
      switch (id) {
        // Cut, Copy and Paste act on the view the menu was opened for; every other item goes
        // through RunCommand and so acts on the active view.
        case kCutCommand: guarded->cut(); break;
        case kCopyCommand: guarded->copy(); break;
        case kPasteCommand: guarded->paste(); break;
        default: RunCommand(id); break;
      }
    });
  }
  return menu;
}

void TMainFrame::ShowContextMenu(TTextViewWidget* view, const QPoint& globalPosition) {
  QMenu* menu = CreateContextMenu(view);
  // The menu deletes itself when it closes, so menus that pop up again and again do not pile up.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPosition);
}

// ---- Events ----

void TMainFrame::closeEvent(QCloseEvent* event) {
  // A window may refuse to close, for example to keep unsaved changes; while any window is left,
  // the frame stays open.
  mdi_->closeAllSubWindows();
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  // Every document is closed, so no task of this window runs any more.
  app_.Runner().ForceStop(
      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  event->accept();
}

// Only key presses while work runs are checked, and only those for widgets of this window.
// Ctrl+Pause, Key_Cancel and Esc stop the work and are consumed; every other event passes on.
bool TMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+Break (and Esc) anywhere in this window stops a running computation.
  if (event->type() == QEvent::KeyPress && IsComputing()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool breakKey = key->key() == Qt::Key_Cancel ||
                          (key->key() == Qt::Key_Pause && (key->modifiers() & Qt::ControlModifier));
    if (widget != nullptr && widget->window() == this &&
        (breakKey || key->key() == Qt::Key_Escape)) {
      StopComputation();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Only drags that carry URLs are accepted.
void TMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Only local files among the dropped URLs are opened; any other URL is skipped.
void TMainFrame::dropEvent(QDropEvent* event) {
  OpenFiles(event->mimeData()->urls());
  event->acceptProposedAction();
}

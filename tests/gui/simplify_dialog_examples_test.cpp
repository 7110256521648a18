// F8 over every built-in example: the dialog opens, lists what `sorvelin
// dialog` lists for the same text, and its default move leaves a sound spine.
// The spine's managers are registered in the document's heap context; a
// dialog that worked outside it found no manager for a thick edge and said
// "Internal error : thickedge ..." in the status bar.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/main_frame.h"
#include "main_frame_fixture.h"
#include "app/gui/simplify_dialog.h"
#include "app/gui/spine_app.h"
#include "app/gui/text_view_widget.h"
#include "foundation/message_box.h"
#include "foundation/stop_flags.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/examples.h"
#include "shell/spine_text_view.h"
#include "shell/task_bodies.h"

namespace {

// The command line's list: the entries' texts, the default entry (-1 when
// none) and the default button's text.
struct TPrintedMoveList {
  std::vector<std::string> entries;
  int defaultIndex = -1;
  std::string caption;
};

TPrintedMoveList ParsePrintedMoveList(const std::string& shown) {
  TPrintedMoveList list;
  const std::regex entry(R"(^ *\d+([ *]) (.*)$)");
  std::istringstream lines(shown);
  std::string line;
  std::string last;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch match;
    if (std::regex_match(line, match, entry)) {
      if (match[1] == "*") list.defaultIndex = static_cast<int>(list.entries.size());
      list.entries.push_back(match[2]);
    } else if (!line.empty()) {
      last = line;
    }
  }
  list.caption = last;
  return list;
}

class SimplifyDialogExamplesTest : public TMainFrameFixture {};

TEST_F(SimplifyDialogExamplesTest, EveryExampleListsWhatTheCommandLineListsAndMovesSoundly) {
  int opened = 0;
  for (const TExample& example : Examples()) {
    const auto text = ExampleText(example.number);
    if (!text) continue;
    SCOPED_TRACE("example " + std::to_string(example.number));
    const TCommandResult printed = RunCommandOnText(kSimplifyDialogCommand, *text, app_->Options());
    ASSERT_EQ(printed.outcome, TCommandOutcome::kDone) << printed.shown;
    const TPrintedMoveList expected = ParsePrintedMoveList(printed.shown);
    ASSERT_FALSE(expected.entries.empty()) << printed.shown;

    ASSERT_TRUE(frame_->OpenExample(example.number));
    TTextViewWidget* view = frame_->ActiveView();
    ASSERT_NE(view, nullptr);
    frame_->statusBar()->clearMessage();
    bool checked = false;
    QTimer::singleShot(0, [&] {
      TSimplifyDlg* dialog = frame_->ActiveSimplifyDialog();
      ASSERT_NE(dialog, nullptr);
      std::vector<std::string> shown;
      for (int i = 0; i < dialog->List()->count(); ++i) shown.push_back(dialog->List()->item(i)->text().toStdString());
      EXPECT_EQ(shown, expected.entries);
      EXPECT_EQ(dialog->Moves().DefaultIndex(), expected.defaultIndex);
      EXPECT_EQ(dialog->DefaultButton()->text().toStdString(), expected.caption);
      if (expected.defaultIndex != -1) {
        dialog->OnMakeDefault();
        EXPECT_NE(view->toPlainText().toStdString().find("*** Step 1 ***"), std::string::npos)
            << dialog->StatusLine()->text().toStdString();
        TDocumentSpine& document = view->Core().Document();
        TDocumentSpine::TScope scope(document);
        EXPECT_EQ(ValidateSpine(document.Spine()), 1) << SpineValidationFailureText();
      }
      checked = true;
      dialog->reject();
    });
    frame_->RunCommand(kSimplifyDialogCommand);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(frame_->statusBar()->currentMessage().contains(QStringLiteral("Internal error")))
        << frame_->statusBar()->currentMessage().toStdString();
    ++opened;
  }
  EXPECT_GT(opened, 0);
}

}  // namespace

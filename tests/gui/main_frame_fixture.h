// A main frame of the full command set over a fresh profile, headless, with
// every message box answered Ok (as the command line answers it) and no stop
// left over from an earlier test.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "app/gui/main_frame.h"
#include "app/gui/spine_app.h"
#include "app/gui/text_view_widget.h"
#include "foundation/message_box.h"
#include "foundation/stop_flags.h"
#include "shell/document_commands.h"
#include "shell/task_bodies.h"

class TMainFrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(profileDir_.isValid());
    app_ = std::make_unique<TSpineApp>(0, BuiltInTaskBodies(), BuiltInDocumentCommands());
    app_->SetProfilePath(profileDir_.filePath(QStringLiteral("Sorvelin.ini")));
    frame_ = std::make_unique<TMainFrame>(*app_);
    frame_->show();
    SetMessageBoxHandler([](std::string_view, TMessageButtons, TMessageIcon) { return TMessageResult::Ok; });
    StopFlags().stop.store(0);
  }
  void TearDown() override {
    for (TTextViewWidget* view : frame_->Views()) view->document()->setModified(false);
    frame_.reset();
    app_.reset();
  }

  QTemporaryDir profileDir_;
  std::unique_ptr<TSpineApp> app_;
  std::unique_ptr<TMainFrame> frame_;
};

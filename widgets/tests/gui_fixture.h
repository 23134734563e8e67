#pragma once
// Common fixture of the widget tests: the shared application object with all
// routing switched off and a clean error stack.

#include <gtest/gtest.h>

#include "ke_gui_app.h"
#include "tevQApplication.h"
#include "tev_estack.h"

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = ke_gui_app();
    app->setEmitErrMessage(false);
    app->setEmitStdDialog(false);
    app->setEmitAskDialog(false);
    tev_err_clear(app->estack());
  }
  void TearDown() override {
    tev_err_clear(app->estack());
    app->setEmitErrMessage(false);
    app->setEmitStdDialog(false);
    app->setEmitAskDialog(false);
  }
  tevQApplication *app = nullptr;
};

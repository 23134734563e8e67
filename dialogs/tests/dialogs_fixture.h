#pragma once
// Common fixture of the dialog-framework tests: the shared application object
// with its error routing emitted as signals (counted here), a clean error
// stack and a fake main window.

#include <gtest/gtest.h>

#include <QObject>

#include <string>
#include <vector>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQApplication.h"

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = ke_gui_app();
    tev_err_clear(app->estack());
    app->setEmitErrMessage(true);
    conn = QObject::connect(app, &tevQApplication::errMessage,
                            [this](const char *text, tev_el_estack *) {
                              errMessages.push_back(text ? text : "");
                            });
    kesa = new keFakeKesa;
  }
  void TearDown() override {
    delete kesa;
    QObject::disconnect(conn);
    app->setEmitErrMessage(false);
    tev_err_clear(app->estack());
  }
  // The application's error stack as one text.
  std::string errors() const {
    char *t = tev_err_join(app->estack(), "\n");
    std::string s = t ? t : "";
    tev_free(t);
    return s;
  }
  void setConfig(char *ke_xml_config::*field, const char *value) {
    ke_xml_set_text(&(kesa->config()->*field), value);
  }

  tevQApplication *app = nullptr;
  keFakeKesa *kesa = nullptr;
  QMetaObject::Connection conn;
  std::vector<std::string> errMessages;
};

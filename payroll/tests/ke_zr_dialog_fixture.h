#pragma once
// Common ground of the period and run dialog tests: the application with
// its error routing caught, the fake main window over a company in its data
// directory, and periods written with the program's own writers.

#include <gtest/gtest.h>

#include <QObject>

#include <string>
#include <vector>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_info.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQApplication.h"
#include "tevqKesaSpool.h"

// Writes the period folder of the company with its period info (complete,
// is_final, ke_export and seqnr as given; null: absent) and rescans the tree.
inline void keZrWritePeriod(keFakeKesa &kesa, const KeFixtureCompany &company, KeFixtureStack &st,
                            int year, int mo, const char *complete = nullptr,
                            const char *isFinal = nullptr, const char *keExport = nullptr,
                            const char *seqnr = nullptr) {
  ASSERT_EQ(company.writePeriod(*kesa.spool(), year, mo, st), 0) << st.text();
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->fkn, std::to_string(company.fkn()).c_str());
  ke_xml_set_text(&info->zr_year, std::to_string(year).c_str());
  ke_xml_set_text(&info->zr_mo, std::to_string(mo).c_str());
  ke_xml_set_text(&info->complete, complete);
  ke_xml_set_text(&info->is_final, isFinal);
  ke_xml_set_text(&info->ke_export, keExport);
  ke_xml_set_text(&info->seqnr, seqnr);
  ASSERT_EQ(kesa.spool()->wrInfo(company.fkn(), year, mo, info, nullptr, st), 0) << st.text();
  ke_xml_info_free(info);
  ASSERT_EQ(kesa.spool()->sync(), 0);
}

// The application with its error routing caught: errMessages holds each
// shown error with its stack.
class KeZrAppTest : public ::testing::Test {
 protected:
  KeZrAppTest() {
    app->setEstack(wd_err_anchor(), false);
    tev_err_clear(wd_err_anchor());
  }
  ~KeZrAppTest() override { tev_err_clear(wd_err_anchor()); }
  // Texts of the boxes shown so far, one per box.
  static std::vector<std::string> texts(const KeScriptedAnswers &a) {
    std::vector<std::string> v;
    for (const auto &s : a.shown()) v.push_back(s.text.toLatin1().toStdString());
    return v;
  }

  tevQApplication *app = ke_gui_app();
  KeErrMessages shown{app};
  std::vector<std::string> &errMessages = shown.texts;
};

// The fake main window over company 123 "Muster GmbH".
class KeZrDialogTest : public KeZrAppTest {
 protected:
  static constexpr int kFkn = 123;

  KeZrDialogTest() {
    g.addCompanyKey(kFkn, "Muster GmbH");
    kesa.setGlobals(g.globals());
  }
  void period(int year, int mo, const char *complete = nullptr, const char *isFinal = nullptr,
              const char *keExport = nullptr, const char *seqnr = nullptr) {
    keZrWritePeriod(kesa, company, st, year, mo, complete, isFinal, keExport, seqnr);
  }
  std::string infoPath(int year, int mo) {
    return tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0,
                                   kesa.spool()->dirName(kFkn, year, mo));
  }

  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{kFkn, "Muster GmbH"};
};

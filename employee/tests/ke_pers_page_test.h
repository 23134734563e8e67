#pragma once
// Fixture of the page tests: employee 1 of company 100 shown on a page of
// type Page in a sub tab of its own, and written back into a fresh record.

#include <gtest/gtest.h>

#include <memory>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "pers_userdata.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"

template <class Page>
class KePersPageTest : public ::testing::Test {
 protected:
  // The current period (year, mo) of company 100 and its employee 1 as the
  // shown master file.
  void setUpEmployee(int year, int mo) {
    ke_gui_app();
    kesa.setCurrent(100, year, mo);
    kesa.setGlobals(globals.globals());
    kesa.setCurrentFirma(company.firma());
    p = company.addEmployee(1, "Albers", "Anna");
    pu.pnr = 1;
    pu.type = SPOOL_FT_PERSONAL;
    pu.p = p;
  }
  // A new page (constructor arguments after the sub tab and the main window)
  // filled from pu.
  template <class... Args>
  Page *openPage(Args... args) {
    sub = std::make_unique<tevqKesaPersTab2Sub>(nullptr, &kesa);
    page = new Page(sub.get(), &kesa, args...);
    bool fail = false;
    emit sub->syncXML2Widgets(&pu, fail);
    EXPECT_FALSE(fail);
    return page;
  }
  template <class W>
  W *w(const char *key) {
    auto *x = qobject_cast<W *>(page->widget(key));
    EXPECT_NE(x, nullptr) << key;
    return x;
  }
  // The page written back into a new record (the caller frees it).
  l_xml2_el_personal *writeBack() {
    auto *out = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    pers_userdata wb = pu;
    wb.p = out;
    bool fail = false;
    emit sub->syncWidgets2XML(&wb, fail);
    EXPECT_FALSE(fail);
    return out;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  l_xml2_el_personal *p = nullptr;  // owned by the company fixture
  pers_userdata pu;
  std::unique_ptr<tevqKesaPersTab2Sub> sub;
  Page *page = nullptr;  // owned by sub
};

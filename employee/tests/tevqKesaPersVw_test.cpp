// The carry-forward values dialog: items per period, the start month and the
// current-year tabs, field limits, copy buttons, values without items, the
// read-only period, F4, and the button of "Extras 2" that opens it.

#include "tevqKesaPersVw.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <cstring>
#include <memory>

#include "ke_person_actions.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_pers_page_test.h"
#include "ke_scripted_answers.h"
#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "mx_const.h"
#include "tevqKesaAccel.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersStammExtra2.h"
#include "tevqKesaPersVwCommon.h"
#include "tevqKesaPersVwLj.h"
#include "tevqKesaPersVwSteuer.h"
#include "tevqKesaPersVwVj.h"

namespace {

using VwPtr = std::unique_ptr<l_xml2_el_personal_vw, void (*)(void *)>;

// The new function returns an untyped pointer, hence the cast. The free function travels with the
// pointer as deleter, so each record made here is released with its lists and texts when the test
// ends.
VwPtr vwTestNew() {
  return VwPtr(static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr)),
               l_xml2_el_personal_vw_free);
}

// An absent element becomes the text "(null)", so that comparing it with an expected value fails
// with a readable message instead of handing a null pointer on.
const char *vwTestText(const char *v) { return v ? v : "(null)"; }

// Holds a fake application context, a company, the constants of the year and the dialog under
// test. Members are destroyed in reverse order, so dlg, declared last, goes before everything it
// was built on.
class PersVw : public ::testing::Test {
 protected:
  // Moves the context to another period; SetUp() calls it for May 2025 and tests may call it
  // again. The old constants are detached first, because reset() frees them while kesa would still
  // point to them. An assertion that fails here ends this method, not the calling test.
  void period(int year, int mo) {
    ke_gui_app();
    kesa.setCurrentConst(nullptr);
    constants.reset(mx_const_init(year, nullptr, 0));
    ASSERT_NE(constants, nullptr);
    kesa.setCurrent(100, year, mo);
    kesa.setGlobals(globals.globals());
    kesa.setCurrentFirma(company.firma());
    kesa.setCurrentConst(constants.get());
  }
  void SetUp() override { period(2025, 5); }
  // The dialog goes first, then kesa lets go of the constants and the company before their owners
  // are destroyed.
  void TearDown() override {
    dlg.reset();
    kesa.setCurrentConst(nullptr);
    kesa.setCurrentFirma(nullptr);
  }
  // Null for vw stands for values that do not exist yet. A second call builds the new dialog
  // before it deletes the old one, so page and field pointers taken earlier must be fetched again.
  tevqKesaPersVw *open(const l_xml2_el_personal_vw *vw) {
    dlg = std::make_unique<tevqKesaPersVw>(nullptr, &kesa, vw);
    EXPECT_TRUE(dlg->isOk());
    EXPECT_TRUE(ke_to_front(dlg.get()));
    return dlg.get();
  }
  // Fields are found by object name below one page. The pages share names such as ":le_kv_tage",
  // so the page passed in decides which of the fields is meant.
  template <class W = QWidget>
  W *field(QWidget *page, const char *key) {
    auto *w = page->findChild<W *>(QString::fromLatin1(key));
    EXPECT_NE(w, nullptr) << key;
    return w;
  }
  bool tabEnabled(QWidget *page) { return dlg->isTabEnabled(page); }
  QStringList items(tevqKesaComboBox *c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
  // Picks the item by its text and not by its index, since the number of items depends on the
  // period. An empty text picks the empty item, as used to take a start month back.
  void choose(tevqKesaComboBox *c, const QString &text) {
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    ke_choose_in_combo(c, i);
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  // kesa holds a plain pointer to this object; ownership stays here.
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{nullptr, mx_const_free};
  std::unique_ptr<tevqKesaPersVw> dlg;
};

// Without a record and without a start month, nothing has been entered. Check boxes still write
// "off" and lj_ofz its first value "00", while untouched text and selection elements stay null and
// no list is created.
TEST_F(PersVw, NewValuesStartWithCurrentYearTabsOffAndWriteDefaults) {
  open(nullptr);
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vortragswerte (neu)"));
  EXPECT_FALSE(tabEnabled(dlg->steuerPage()));
  EXPECT_FALSE(tabEnabled(dlg->ljPage()));
  EXPECT_TRUE(tabEnabled(dlg->vjPage()));
  EXPECT_TRUE(tabEnabled(dlg->commonPage()));
  // With null the dialog makes a new record, and the caller has to free it.
  VwPtr out(dlg->syncWidgets2XML(nullptr), l_xml2_el_personal_vw_free);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(vwTestText(out->fl_vwpar_dis_lstb), "off");
  EXPECT_STREQ(vwTestText(out->lj_epp), "off");
  EXPECT_STREQ(vwTestText(out->lj_ofz), "00");
  EXPECT_EQ(out->mo, nullptr);
  EXPECT_EQ(out->kv, nullptr);
  EXPECT_EQ(out->lj_gsbr, nullptr);
  EXPECT_EQ(out->stamm_list, nullptr);
}

TEST_F(PersVw, StartMonthAndShortTimeItemsFollowThePeriod) {
  // moItems is the number of months before the period: May gives 4, January none, and months 13
  // and 30 give 11 like December. kugItems counts the months from March 2020 up to the one before
  // the period: May 2021 gives 10 + 4 = 14, December 2022 gives 10 + 12 + 11 = 33.
  const struct {
    int year, mo, moItems, kugItems;  // kugItems -1: field hidden
  } cases[] = {
      {2025, 1, 0, -1},   {2025, 12, 11, -1}, {2025, 13, 11, -1},
      {2025, 30, 11, -1}, {2021, 5, 4, 14},   {2020, 5, 4, 2},
      {2020, 3, 2, 0},    {2022, 12, 11, 33}, {2023, 6, 5, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "/" << c.mo);
    period(c.year, c.mo);
    open(nullptr);
    tevqKesaComboBox *mo = dlg->commonPage()->moBox();
    // The empty item comes first, so a January period still has one item in the box.
    QStringList want{QString()};
    for (int i = 1; i <= c.moItems; ++i) want << QString::asprintf("%02d", i);
    EXPECT_EQ(items(mo), want);
    tevqKesaComboBox *kug = dlg->commonPage()->kugBox();
    // isHidden() tells whether the field itself was hidden. isVisible() would also be false for a
    // field on a tab that is not in front.
    EXPECT_EQ(kug->isHidden(), c.kugItems < 0);
    if (c.kugItems >= 0) {
      // One more than the months because of the empty item, which also puts the last month at
      // index kugItems.
      EXPECT_EQ(kug->count(), c.kugItems + 1);
      if (c.kugItems > 0)
        EXPECT_EQ(kug->itemText(c.kugItems), QString::asprintf("%02d", c.kugItems));
    }
  }
}

// A disabled tab keeps its values and writes them back; its fields take no
// input there, so what they hold holds no clerk in the dialog (in a January
// period the tabs cannot be enabled at all). Enabled, they are checked
// (FieldLimits).
TEST_F(PersVw, StartMonthSwitchesTabsAndDisabledTabsAreWrittenUnchecked) {
  open(nullptr);
  tevqKesaComboBox *mo = dlg->commonPage()->moBox();
  choose(mo, QStringLiteral("03"));
  EXPECT_TRUE(tabEnabled(dlg->steuerPage()));
  EXPECT_TRUE(tabEnabled(dlg->ljPage()));
  field<tevqKesaLineEdit>(dlg->steuerPage(), ":le_gsbr")->setText(QStringLiteral("1234.50"));
  // One more than the 360 days that FieldLimits shows to be the highest value accepted on an
  // enabled tab.
  field<tevqKesaLineEdit>(dlg->ljPage(), ":le_kv_tage")->setText(QStringLiteral("361"));
  // Back to no start month, which switches both tabs off while their fields are filled.
  choose(mo, QString());
  EXPECT_FALSE(tabEnabled(dlg->steuerPage()));
  EXPECT_FALSE(tabEnabled(dlg->ljPage()));
  // The dialog is accepted although 361 is too high, and the write-back below returns both texts
  // as they were entered.
  dlg->complete();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  VwPtr out(dlg->syncWidgets2XML(nullptr), l_xml2_el_personal_vw_free);
  EXPECT_EQ(out->mo, nullptr);
  EXPECT_STREQ(vwTestText(out->lj_gsbr), "1234.50");
  EXPECT_STREQ(vwTestText(out->lj_kv_tage), "361");
}

// Where a limit is numeric, the table has the last value accepted and the first one refused, such
// as 330 and 331 days on the tax page against 360 and 361 on the current-year page. A negative
// amount and a date that does not exist are refused too.
TEST_F(PersVw, FieldLimits) {
  const struct {
    int page;  // 1 Steuer, 2 current year, 3 previous year
    const char *field, *text;
    bool fails;
  } cases[] = {
      {1, ":le_tage", "330", false},         {1, ":le_tage", "331", true},
      {1, ":le_an_u", "10", false},          {1, ":le_an_u", "11", true},
      {2, ":le_kv_tage", "360", false},      {2, ":le_kv_tage", "361", true},
      {3, ":le_iv_tage", "361", true},       {2, ":le_kv_br", "-1.00", true},
      {2, ":le_ofz_ab", "31.02.2025", true},
  };
  open(nullptr);
  // The current year's tabs take input once a start month is chosen.
  choose(dlg->commonPage()->moBox(), QStringLiteral("03"));
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    // The three pages have different types, so each branch is cast to QWidget to give the
    // expression one common type.
    QWidget *page = c.page == 1   ? static_cast<QWidget *>(dlg->steuerPage())
                    : c.page == 2 ? static_cast<QWidget *>(dlg->ljPage())
                                  : static_cast<QWidget *>(dlg->vjPage());
    auto *le = field<tevqKesaLineEdit>(page, c.field);
    le->setText(QString::fromLatin1(c.text));
    // The slots report through this reference, so it starts as false for each row and an earlier
    // failure cannot carry over.
    bool fail = false;
    emit dlg->validate(fail);
    EXPECT_EQ(fail, c.fails);
    // Emptied again, since validate checks the whole dialog and a bad value left here would fail
    // the rows after it.
    le->clear();
  }
}

TEST_F(PersVw, CapitalLettersFieldTakesOnlyBFSUInUpperCase) {
  open(nullptr);
  choose(dlg->commonPage()->moBox(), QStringLiteral("04"));
  auto *le = field<tevqKesaLineEdit>(dlg->steuerPage(), ":le_grobst");
  // Typed key by key, so that the field decides on each character: b, s, u and f come out in upper
  // case, while x, 1 and A are dropped, which leaves "BSUF".
  QTest::keyClicks(le, QStringLiteral("bxs1uAf"));
  EXPECT_EQ(le->text(), QStringLiteral("BSUF"));
}

TEST_F(PersVw, CopyButtonsFillTheirPageOnly) {
  open(nullptr);
  choose(dlg->commonPage()->moBox(), QStringLiteral("04"));
  // Both pages get the same start values, so a copy that went to the wrong page would show up in
  // the checks below.
  for (QWidget *page :
       {static_cast<QWidget *>(dlg->ljPage()), static_cast<QWidget *>(dlg->vjPage())}) {
    field<tevqKesaLineEdit>(page, ":le_kv_tage")->setText(QStringLiteral("90"));
    field<tevqKesaLineEdit>(page, ":le_kv_br")->setText(QStringLiteral("1000.00"));
  }
  ke_person_open_tab(dlg->tabWidget(), dlg->ljPage());
  // The days are copied on the current-year page only. The previous-year page has 90 in its source
  // field as well, but its other day fields must stay empty.
  ke_click_button(field<QPushButton>(dlg->ljPage(), ":pb_tage_copy"));
  ke_click_button(field<QPushButton>(dlg->ljPage(), ":pb_brutto_copy"));
  ke_person_open_tab(dlg->tabWidget(), dlg->vjPage());
  ke_click_button(field<QPushButton>(dlg->vjPage(), ":pb_brutto_copy"));
  for (const char *f :
       {":le_rv_tage", ":le_av_tage", ":le_pv_tage", ":le_uml_tage", ":le_iv_tage"}) {
    EXPECT_EQ(field<tevqKesaLineEdit>(dlg->ljPage(), f)->text(), QStringLiteral("90")) << f;
    EXPECT_TRUE(field<tevqKesaLineEdit>(dlg->vjPage(), f)->text().isEmpty()) << f;
  }
  for (const char *f : {":le_rv_br", ":le_av_br", ":le_pv_br", ":le_uml_br", ":le_iv_br"}) {
    EXPECT_EQ(field<tevqKesaLineEdit>(dlg->ljPage(), f)->text(), QStringLiteral("1000,00")) << f;
    EXPECT_EQ(field<tevqKesaLineEdit>(dlg->vjPage(), f)->text(), QStringLiteral("1000,00")) << f;
  }
  // The gross copy also fills :le_bg_br but leaves :le_bg_st alone. The previous-year page has no
  // :le_bg_br at all.
  EXPECT_EQ(field<tevqKesaLineEdit>(dlg->ljPage(), ":le_bg_br")->text(), QStringLiteral("1000,00"));
  EXPECT_TRUE(field<tevqKesaLineEdit>(dlg->ljPage(), ":le_bg_st")->text().isEmpty());
  EXPECT_EQ(dlg->vjPage()->findChild<QWidget *>(QStringLiteral(":le_bg_br")), nullptr);
}

TEST_F(PersVw, ValuesWithoutItemsOpenAndAreWrittenBackUnchanged) {
  // In January the start month box offers no month, so the "11" set below has no matching item.
  period(2025, 1);
  VwPtr in = vwTestNew();
  struct {
    char **field;
    const char *value;
  } values[] = {
      {&in->mo, "11"},
      {&in->lj_kug_bm, "07"},
      {&in->kv, "Vers.Bez.nur AN-Ant.+volle PV"},  // pre-2006 text
      {&in->rv, "voller Beitrag"},
      {&in->vj_abw_bl, "Atlantis"},
      {&in->lj_pgrp, "998"},
      {&in->vj_pgrp, "109"},
      {&in->lj_ofz, "97"},
      {&in->kk, "123"},
      {&in->lj_sv_ana, "5.00"},
      {&in->lj_gsbr, "100.00"},
  };
  // The table keeps the address of each element in the input record; the text is set through it
  // here, and the place of the element is worked out from it after the write-back.
  for (auto &v : values) ke_xml_set_text(v.field, v.value);
  open(in.get());
  ASSERT_TRUE(dlg->isOk());
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vortragswerte"));
  // A start month in the record enables the tab even though the period offers no such item.
  EXPECT_TRUE(tabEnabled(dlg->steuerPage()));
  // The display adds the code to the text, yet the write-back has to return the plain "voller
  // Beitrag".
  EXPECT_EQ(field<tevqKesaComboBox>(dlg->vjPage(), ":cbx_rv")->currentText(),
            QStringLiteral("1 voller Beitrag"));
  VwPtr out = vwTestNew();
  ke_xml_set_text(&out->lj_sv_ana, "5.00");  // no tab shows it: the caller's value stays
  ASSERT_NE(dlg->syncWidgets2XML(out.get()), nullptr);
  for (auto &v : values) {
    // The distance of the element from the start of the input record, applied to the output
    // record, gives the same element there. Both records have the same type, so one table serves
    // for filling and for checking.
    const size_t off = reinterpret_cast<char *>(v.field) - reinterpret_cast<char *>(in.get());
    char *got = *reinterpret_cast<char **>(reinterpret_cast<char *>(out.get()) + off);
    EXPECT_STREQ(vwTestText(got), v.value);
  }
}

TEST_F(PersVw, ReadOnlyPeriodDisablesEveryFieldAndButtonOfThePages) {
  // Set before open(), so that the pages are built and filled in the read-only state.
  kesa.setReadOnly(true);
  open(nullptr);
  for (tevqKesaDialog *page : dlg->pages()) {
    for (QWidget *w : page->findChildren<QWidget *>()) {
      // Labels and containers are passed over; only widgets a user could type in, choose from or
      // click count.
      if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
          qobject_cast<QAbstractButton *>(w))
        EXPECT_FALSE(ke_can_change(w)) << w->objectName().toStdString();
    }
  }
  kesa.setReadOnly(false);
}

TEST_F(PersVw, F4AcceptsLikeUebernehmen) {
  open(nullptr);
  // Checked first, so that a missing shortcut is told apart from a key press that had no effect.
  ASSERT_NE(dlg->accel()->shortcut(4), nullptr);
  ke_press_key(dlg.get(), Qt::Key_F4);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_FALSE(dlg->isVisible());
}

// The button of "Extras 2" in the record screen and in the new-employee wizard.
class PersVwFromExtra2 : public KePersPageTest<tevqKesaPersStammExtra2> {
 protected:
  void SetUp() override {
    setUpEmployee(2025, 5);
    constants.reset(mx_const_init(2025, nullptr, 0));
    kesa.setCurrentConst(constants.get());
    kesa.setModule("vw", true);
  }
  void TearDown() override {
    kesa.setCurrentConst(nullptr);
    kesa.setCurrentFirma(nullptr);
  }
  // The next dialog run is the carry-forward dialog: LJ_AK typed, then
  // "Übernehmen" or "Abbruch".
  void scriptVw(bool accept) {
    // Must be queued before the button is clicked, because the click returns only after the dialog
    // has ended. The lambda runs after this method has returned, so it takes accept by value.
    answers.run([accept](QDialog *d) {
      auto *vw = qobject_cast<tevqKesaPersVw *>(d);
      EXPECT_NE(vw, nullptr);
      // Another dialog in this place fails the test and is answered with 0, which is
      // QDialog::Rejected, so that the run still ends.
      if (!vw) return 0;
      vw->ljPage()->findChild<tevqKesaLineEdit *>(QStringLiteral(":le_ak"))->setVal("12.34");
      EXPECT_TRUE(ke_person_show(vw));
      ke_person_click(vw, accept ? QStringLiteral("Übernehmen") : QStringLiteral("Abbruch"));
      EXPECT_FALSE(vw->isVisible());
      return vw->result();
    });
  }
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{nullptr, mx_const_free};
};

// Both runs type the same value. After the cancelled one the page holds no copy and the button
// still offers to create values; after the accepted one the button offers to change them and the
// write-back has 12.34.
TEST_F(PersVwFromExtra2, RecordScreenKeepsTheAcceptedValuesAndCancelKeepsNone) {
  openPage();
  auto *pb = w<QPushButton>(":pb_vw");
  scriptVw(false);
  pb->click();
  EXPECT_EQ(pb->text(), QStringLiteral("Vortragswerte anlegen"));
  EXPECT_EQ(page->vwCopy(), nullptr);
  scriptVw(true);
  pb->click();
  EXPECT_EQ(pb->text(), QStringLiteral("Vortragswerte ändern"));
  l_xml2_el_personal *out = writeBack();
  ASSERT_NE(out->vw, nullptr);
  EXPECT_STREQ(vwTestText(out->vw->lj_ak), "12.34");
  EXPECT_STREQ(vwTestText(out->vw->lj_ofz), "00");
  // The record from writeBack() belongs to the test.
  l_xml2_el_personal_free(out);
}

TEST_F(PersVwFromExtra2, ValuesTheDialogCannotShowGiveTheInternalErrorAndStayAsTheyWere) {
  p->vw = static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr));
  // The dialog refuses to open with this text, so exactly one error message is expected, no
  // scripted answer is needed, and the write-back must keep "ja".
  ke_xml_set_text(&p->vw->fl_vwpar_dis_lstb, "ja");  // no check-box value
  openPage();
  const size_t before = errs.texts.size();
  w<QPushButton>(":pb_vw")->click();
  ASSERT_EQ(errs.texts.size(), before + 1);
  EXPECT_NE(errs.texts.back().find("tevqKesaPersVw constructor fails"), std::string::npos)
      << errs.texts.back();
  EXPECT_EQ(answers.pending(), 0u);
  l_xml2_el_personal *out = writeBack();
  ASSERT_NE(out->vw, nullptr);
  EXPECT_STREQ(vwTestText(out->vw->fl_vwpar_dis_lstb), "ja");
  l_xml2_el_personal_free(out);
}

TEST_F(PersVwFromExtra2, WizardPageOpensTheDialog) {
  // The cast picks the constructor for the wizard; the page runs here without one and without a
  // parent, hence the unique_ptr that deletes it.
  auto *wizardPage = new tevqKesaPersStammExtra2(static_cast<tevqKesaPersNew *>(nullptr), &kesa);
  std::unique_ptr<tevqKesaPersStammExtra2> owner(wizardPage);
  bool fail = false;
  // No wizard is there to send its fill signal, so the page is filled by a direct call.
  wizardPage->syncXML2Widgets(&pu, fail);
  scriptVw(true);
  auto *pb = wizardPage->findChild<QPushButton *>(QStringLiteral(":pb_vw"));
  ASSERT_NE(pb, nullptr);
  pb->click();
  ASSERT_NE(wizardPage->vwCopy(), nullptr);
  EXPECT_STREQ(vwTestText(wizardPage->vwCopy()->lj_ak), "12.34");
  EXPECT_EQ(pb->text(), QStringLiteral("Vortragswerte ändern"));
}

}  // namespace

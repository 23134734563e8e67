// The new-employee wizard stores what it shows: the defaults of the
// selection fields that nobody touched (person group 101, payment type
// "1 Überweisung") and a value chosen and chosen back, driven as a person
// does (the focused field, the keys, the visible buttons).

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dc2_iban.h"
#include "dc2_iban_banks.h"
#include "ke_bundesbank_directory.h"
#include "ke_by_hand.h"
#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "mx_const.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_main_xgen.h"
#include "pers_userdata.h"
#include "tev_xml2_cel.h"
#include "tevQLineEdit.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaSpool.h"

namespace {

// The message codes the employee check gives for p in 02/2025.
std::vector<std::string> persNewCheckIds(const l_xml2_el_firma *f, const l_xml2_el_personal *p,
                                         const mx_const *pc, const mx_misc_kk2_main *kk2) {
  xml2_list *msgs = nullptr;
  tev_el_estack *st = tev_err_new();
  EXPECT_EQ(ke_xml_k_personal(&msgs, KE_K_FL_MX, f, p, nullptr, nullptr, nullptr,
                              "PERSONAL>PERSONAL#42", KE_K_KIND_PERIOD, 2025, 2, nullptr,
                              kk2, nullptr, nullptr, nullptr, nullptr, pc, st),
            0);
  std::vector<std::string> ids;
  for (const xml2_list *l = msgs; l; l = l->next)
    if (auto *m = static_cast<const ke_xml_k_msg *>(l->v); m && m->id) ids.push_back(m->id);
  tev_xml2_el_list_free(msgs, [](void *m) { ke_xml_k_msg_free(static_cast<ke_xml_k_msg *>(m)); });
  tev_err_free(st);
  return ids;
}

// The visible, enabled push button of w with the text (mnemonic left out).
QPushButton *persNewShownButton(QWidget *w, const QString &text) {
  for (QPushButton *b : w->findChildren<QPushButton *>())
    if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == text) return b;
  return nullptr;
}

class PersNewShown : public EmployeeYearTest {
 protected:
  // The company's one health insurer is one of the shipped insurer table,
  // which the check is given.
  void SetUp() override {
    EmployeeYearTest::SetUp();
    if (HasFatalFailure()) return;
    kk2.reset(mx_misc_kk2_main_load(
        (std::string(KE_SOURCE_DIR) + "/data/reference/etc/kk15.xml").c_str(), tst));
    ASSERT_TRUE(kk2) << tst.text();
    tev_xml2_el_list_free(company.firma()->kk_list, l_xml2_el_firma_kk_free);
    company.firma()->kk_list = nullptr;
    auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
    ke_xml_set_text(&kk->nr, "1");
    ke_xml_set_text(&kk->bn, "99999902");
    ke_xml_set_text(&kk->name, "Stand-in AOK");
    tev_xml2_el_list_append(&company.firma()->kk_list, kk);
    writePeriod(2025, 2);
  }
  KeFixtureStack tst;
  std::unique_ptr<mx_misc_kk2_main, void (*)(mx_misc_kk2_main *)> kk2{nullptr,
                                                                      mx_misc_kk2_main_free};
  void TearDown() override {
    if (banks_) {
      ke_xml_set_text(&company.firma()->fl_sepa, nullptr);
      banks_.reset();
    }
    EmployeeYearTest::TearDown();
  }
  // The Bundesbank's bank file, where one is installed, as the program's
  // bank directory, with SEPA on for the company; false without the file.
  bool useBundesbankDirectory() {
    banks_ = std::make_unique<KeBundesbankDirectory>();
    EXPECT_TRUE(banks_->loaded());
    ke_xml_set_text(&company.firma()->fl_sepa, "on");
    return banks_->loaded();
  }
  // Clicks into the field and types the text.
  static void typeInto(QWidget *field, const char *text) {
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QString::fromLatin1(text));
  }
  // Runs the wizard: number and name typed, then `onPages` on every page
  // reached with "Weiter", then "Speichern". The stored record (freed by the
  // caller), null when nothing was saved.
  l_xml2_el_personal *runWizard(int pnr, const std::function<void(tevqKesaPersNew *)> &onPage) {
    tevqKesaPersNew w(&kesa, 1, nullptr);
    EXPECT_TRUE(w.isValid());
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    typeInto(w.findChild<QWidget *>(QStringLiteral(":le_pnr")), std::to_string(pnr).c_str());
    typeInto(w.findChild<QWidget *>(QStringLiteral(":le_name")), "Neumann");
    typeInto(w.findChild<QWidget *>(QStringLiteral(":le_vname")), "Nina");
    typeInto(w.findChild<QWidget *>(QStringLiteral(":le_gdat")), "15.06.1980");
    typeInto(w.findChild<QWidget *>(QStringLiteral(":le_edat")), "01.02.2025");
    for (;;) {
      if (onPage) onPage(&w);
      ke_person_new_choose_asked(&w);
      QPushButton *next = persNewShownButton(&w, QStringLiteral("Weiter"));
      if (!next) break;
      QTest::mouseClick(next, Qt::LeftButton);
    }
    QPushButton *save = persNewShownButton(&w, QStringLiteral("Speichern"));
    EXPECT_NE(save, nullptr) << "Speichern on the last page";
    if (!save) return nullptr;
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted) << shownTexts();
    const std::string path = file(SPOOL_FT_PERSONAL, pnr);
    return exists(path) ? stored(path) : nullptr;
  }


 private:
  std::unique_ptr<KeBundesbankDirectory> banks_;  // while a test uses it
};

TEST_F(PersNewShown, TheShownDefaultsAreStored) {
  QString pgrp, za;
  l_xml2_el_personal *p = runWizard(42, [&](tevqKesaPersNew *w) {
    if (auto *c = w->findChild<tevqKesaComboBox *>(QStringLiteral(":cbx_pgrp")); c && c->isVisible())
      pgrp = c->currentText();
    if (auto *c = w->findChild<tevqKesaComboBox *>(QStringLiteral(":cbx_za")); c && c->isVisible())
      za = c->currentText();
  });
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(pgrp.startsWith(QStringLiteral("101"))) << pgrp.toStdString();
  EXPECT_EQ(za, QStringLiteral("1 Überweisung"));
  EXPECT_STREQ(p->pgrp, "101");
  EXPECT_STREQ(p->za, "Überweisung");
  // The control check finds person group and payment type.
  const std::vector<std::string> ids = persNewCheckIds(company.firma(), p, constants.get(), kk2.get());
  EXPECT_FALSE(ids.empty()) << "the check ran (the record has no address)";
  for (const char *code : {"77", "077", "63", "063"})
    EXPECT_EQ(std::find(ids.begin(), ids.end(), code), ids.end()) << code;
  l_xml2_el_personal_free(p);
}

// Person group 101 pays full contributions to all four branches (1111):
// that is what a new employee shows and stores when nobody chooses; the
// sex shows nothing until one is chosen, and the check asks for it.
TEST_F(PersNewShown, ANewEmployeeShowsFullContributionsAndNoSex) {
  struct Shown {
    const char *combo;
    QString text;
  } shown[] = {{":cbx_kv", {}}, {":cbx_rv", {}}, {":cbx_av", {}}, {":cbx_pv", {}}, {":cbx_sex", {}}};
  l_xml2_el_personal *p = runWizard(44, [&](tevqKesaPersNew *w) {
    for (Shown &s : shown)
      if (auto *c = w->findChild<tevqKesaComboBox *>(QString::fromLatin1(s.combo)); c && c->isVisible())
        s.text = c->currentText();
  });
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(shown[0].text, QStringLiteral("1 allgemeiner Beitrag"));
  EXPECT_EQ(shown[1].text, QStringLiteral("1 voller Beitrag"));
  EXPECT_EQ(shown[2].text, QStringLiteral("1 Arbeitslosenversicherung"));
  EXPECT_EQ(shown[3].text, QStringLiteral("1 Pflegeversicherung"));
  EXPECT_EQ(shown[4].text.trimmed(), QString()) << "sex shown: " << shown[4].text.toStdString();
  EXPECT_STREQ(p->pgrp, "101");
  EXPECT_STREQ(p->kv, "allgemeiner Beitrag");
  EXPECT_STREQ(p->rv, "voller Beitrag");
  EXPECT_STREQ(p->av, "Arbeitslosenversicherung");
  EXPECT_STREQ(p->pv, "Pflegeversicherung");
  EXPECT_TRUE(!p->sex || !*p->sex) << p->sex;
  const std::vector<std::string> ids = persNewCheckIds(company.firma(), p, constants.get(), kk2.get());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "366"), ids.end()) << "the check asks for the sex";
  l_xml2_el_personal_free(p);
}

TEST_F(PersNewShown, AValueChosenAndChosenBackIsStored) {
  l_xml2_el_personal *p = runWizard(43, [](tevqKesaPersNew *w) {
    for (const char *name : {":cbx_pgrp", ":cbx_za"}) {
      auto *c = w->findChild<tevqKesaComboBox *>(QString::fromLatin1(name));
      if (!c || !c->isVisible()) continue;
      const QString shown = c->currentText();
      // Opened with the mouse, an item chosen with the arrow key and Return.
      for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        QTest::mouseClick(c, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([c] { return c->view()->isVisible(); }, 2000)) << name;
        QTest::keyClick(c->view(), key);
        QTest::keyClick(c->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([c] { return !c->view()->isVisible(); }, 2000)) << name;
        if (key == Qt::Key_Down) {
          EXPECT_NE(c->currentText(), shown) << name;
        }
      }
      EXPECT_EQ(c->currentText(), shown) << name;
    }
  });
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->pgrp, "101");
  EXPECT_STREQ(p->za, "Überweisung");
  l_xml2_el_personal_free(p);
}

// A German IBAN typed into a company on IBAN and BIC: leaving the field
// brings the bank's BIC and name from the bank directory, so that the
// employee passes the check without the BIC typed (356). A BIC typed
// before stays.
TEST_F(PersNewShown, AGermanIbanBringsItsBicFromTheBankDirectory) {
  if (!dc2_banks_bundesbank_path() || !*dc2_banks_bundesbank_path())
    GTEST_SKIP() << "no Bundesbank file installed";
  ASSERT_TRUE(useBundesbankDirectory());
  struct Case {
    int pnr;
    const char *bicTyped, *bicStored;
  } cases[] = {{44, nullptr, "INGDDEFFXXX"}, {45, "COBADEFFXXX", "COBADEFFXXX"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pnr);
    bool typed = false;
    l_xml2_el_personal *p = runWizard(c.pnr, [&](tevqKesaPersNew *w) {
      QWidget *iban = w->findChild<QWidget *>(QStringLiteral(":le_ausz_iban"));
      if (typed || !iban || !iban->isVisible()) return;
      typed = true;
      if (c.bicTyped) typeInto(w->findChild<QWidget *>(QStringLiteral(":le_ausz_bic")), c.bicTyped);
      typeInto(iban, "DE41500105170123456789");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    });
    EXPECT_TRUE(typed);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->ausz_bank, nullptr);
    EXPECT_STREQ(p->ausz_bank->iban, "DE41500105170123456789");
    EXPECT_STREQ(p->ausz_bank->bic, c.bicStored);
    if (!c.bicTyped) {
      const std::vector<std::string> ids = persNewCheckIds(company.firma(), p, constants.get(), kk2.get());
      EXPECT_EQ(std::find(ids.begin(), ids.end(), "356"), ids.end());
    }
    l_xml2_el_personal_free(p);
  }
}

// A birth date that does not exist (31.02.) is marked when the clerk leaves
// the field, before "Weiter": the field's colour and a tool tip naming the
// fault; the date typed right takes the mark away and is stored.
TEST_F(PersNewShown, ABirthDateThatIsNoneIsMarkedWhenTheFieldIsLeft) {
  bool typed = false;
  QString faultBad, tipBad, faultGood;
  l_xml2_el_personal *p = runWizard(49, [&](tevqKesaPersNew *w) {
    auto *gdat = w->findChild<tevQLineEdit *>(QStringLiteral(":le_gdat"));
    if (typed || !gdat || !gdat->isVisible()) return;
    typed = true;
    ASSERT_TRUE(ke_type_into(gdat, "31.02.2025"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    faultBad = gdat->dateFault();
    tipBad = gdat->toolTip();
    ASSERT_TRUE(ke_type_into(gdat, "14.03.1988"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    faultGood = gdat->dateFault();
  });
  EXPECT_TRUE(typed);
  EXPECT_TRUE(faultBad.contains(QStringLiteral("Den 31. Februar 2025 gibt es nicht")))
      << faultBad.toStdString();
  EXPECT_TRUE(tipBad.startsWith(QStringLiteral(u"Ung\u00fcltiges Datum"))) << tipBad.toStdString();
  EXPECT_EQ(faultGood, QString());
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->gdat, "14.03.1988");
  l_xml2_el_personal_free(p);
}

// An insurance number with a wrong check digit is marked when the clerk
// leaves the field, with the form the number takes; the tax id typed as
// printed, in groups, is taken and stored without its blanks.
TEST_F(PersNewShown, TheInsuranceNumberAndTheTaxIdAreJudgedWhenLeft) {
  bool typedSv = false, typedId = false;
  QString faultBad, tipBad, faultGood, idShown, idFault;
  l_xml2_el_personal *p = runWizard(51, [&](tevqKesaPersNew *w) {
    auto *id = w->findChild<tevQLineEdit *>(QStringLiteral(":le_stidnr"));
    if (!typedId && id && id->isVisible()) {
      typedId = true;
      ASSERT_TRUE(ke_type_into(id, "46 970 121 850"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      idShown = id->text();
      idFault = id->formFault();
    }
    auto *sv = w->findChild<tevQLineEdit *>(QStringLiteral(":le_sv_nummer"));
    if (typedSv || !sv || !sv->isVisible()) return;
    typedSv = true;
    ASSERT_TRUE(ke_type_into(sv, "12150680N005"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    faultBad = sv->formFault();
    tipBad = sv->toolTip();
    ASSERT_TRUE(ke_type_into(sv, "12150680N002"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    faultGood = sv->formFault();
  });
  EXPECT_TRUE(typedSv && typedId);
  EXPECT_TRUE(faultBad.contains(QStringLiteral(u"Pr\u00fcfziffer falsch."))) << faultBad.toStdString();
  EXPECT_TRUE(faultBad.contains(QStringLiteral("12 Stellen"))) << faultBad.toStdString();
  EXPECT_TRUE(tipBad.startsWith(QStringLiteral(u"Ung\u00fcltige Versicherungsnummer")))
      << tipBad.toStdString();
  EXPECT_EQ(faultGood, QString());
  EXPECT_EQ(idShown, QStringLiteral("46970121850"));
  EXPECT_EQ(idFault, QString());
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->svnr, "12150680N002");
  EXPECT_STREQ(p->stidnr, "46970121850");
  l_xml2_el_personal_free(p);
}

// The IBAN's bank code names the bank: BIC and name come from that code's
// row of the Bundesbank's file, not from the first row that shares the BIC
// (Commerzbank's COBADEFFXXX and Postbank's PBNKDEFFXXX name many codes,
// their first rows are in Berlin).
TEST_F(PersNewShown, AnIbanBringsTheBankOfItsBankCode) {
  if (!dc2_banks_bundesbank_path() || !*dc2_banks_bundesbank_path())
    GTEST_SKIP() << "no Bundesbank file installed";
  ASSERT_TRUE(useBundesbankDirectory());
  struct Case {
    int pnr;
    const char *iban, *bic, *bank;
  } cases[] = {
      {47, "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "Commerzbank, Köln"},
      {48, "DE78 2001 0020 0009 9999 99", "PBNKDEFFXXX",
       "Postbank Ndl der DB Privat- und Firmenkundenbank, Hamburg"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.iban);
    bool typed = false;
    std::string shown;
    l_xml2_el_personal *p = runWizard(c.pnr, [&](tevqKesaPersNew *w) {
      auto *iban = w->findChild<tevQLineEdit *>(QStringLiteral(":le_ausz_iban"));
      if (typed || !iban || !iban->isVisible()) return;
      typed = true;
      ASSERT_TRUE(ke_type_into(iban, c.iban));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (auto *bank = w->findChild<tevQLineEdit *>(QStringLiteral(":le_ausz_bank")))
        shown = bank->valLatin1();
    });
    EXPECT_TRUE(typed);
    EXPECT_EQ(shown, c.bank);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->ausz_bank, nullptr);
    EXPECT_STREQ(p->ausz_bank->bic, c.bic);
    EXPECT_STREQ(p->ausz_bank->bank, c.bank);
    l_xml2_el_personal_free(p);
  }
}

// The IBAN as every bank letter prints it, in groups of four: stored without
// the blanks, with its bank's BIC. An IBAN mistyped afterwards (a wrong check
// digit) is shown at the field and takes away BIC and bank of the one before.
TEST_F(PersNewShown, AnIbanInGroupsOfFourIsTakenAndAWrongOneClearsTheBankBefore) {
  if (!dc2_banks_bundesbank_path() || !*dc2_banks_bundesbank_path())
    GTEST_SKIP() << "no Bundesbank file installed";
  ASSERT_TRUE(useBundesbankDirectory());
  bool typed = false;
  QString bicAfterGood, bicAfterBad, bankAfterBad, fault;
  l_xml2_el_personal *p = runWizard(46, [&](tevqKesaPersNew *w) {
    auto *iban = w->findChild<tevQLineEdit *>(QStringLiteral(":le_ausz_iban"));
    if (typed || !iban || !iban->isVisible()) return;
    typed = true;
    auto *bic = w->findChild<tevQLineEdit *>(QStringLiteral(":le_ausz_bic"));
    auto *bank = w->findChild<tevQLineEdit *>(QStringLiteral(":le_ausz_bank"));
    ASSERT_NE(bic, nullptr);
    auto retype = [&](const char *text) {
      ASSERT_TRUE(ke_type_into(iban, text));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    retype("DE41 5001 0517 0123 4567 89");
    bicAfterGood = bic->text();
    retype("DE42 5001 0517 0123 4567 89");
    bicAfterBad = bic->text();
    bankAfterBad = bank ? bank->text() : QString();
    fault = iban->ibanFault();
    retype("DE41 5001 0517 0123 4567 89");
  });
  EXPECT_TRUE(typed);
  EXPECT_EQ(bicAfterGood, QStringLiteral("INGDDEFFXXX"));
  EXPECT_EQ(bicAfterBad, QString());
  EXPECT_EQ(bankAfterBad, QString());
  EXPECT_TRUE(fault.contains(QStringLiteral(u"Pr\u00fcfziffer"))) << fault.toStdString();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->ausz_bank, nullptr);
  EXPECT_STREQ(p->ausz_bank->iban, "DE41500105170123456789");
  EXPECT_STREQ(p->ausz_bank->bic, "INGDDEFFXXX");
  l_xml2_el_personal_free(p);
}

}  // namespace

// The IBAN/BIC calculator over a small bank directory; every IBAN it shows
// is checked by python-stdnum.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

#include "dc2_iban.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSepaWizardIban.h"

namespace {

// One row of the test directory. The strings are literals; SetUp copies them with tev_strdup, so
// the generated records own their texts and can be freed like loaded ones.
struct SepaIbanBank {
  const char *blz, *bic, *method, *rule, *name;
};

class SepaWizardIbanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    const std::vector<SepaIbanBank> banks = {
        // The first row of a BIC that many codes share is another code's.
        {"10040010", "COBADEFFXXX", "13", "", "Commerzbank CC SP"},
        {"37040044", "COBADEFFXXX", "13", "", "Commerzbank"},
        {"20050550", "HASPDEHHXXX", "00", "0002", "Haspa"},
        {"10070000", "DEUTDEBBXXX", "63", "", "Deutsche Bank"},
        {"70020270", "HYVEDEMMXXX", "99", "0033", "HypoVereinsbank"},
        {"47880031", "DRESDEFF478", "76", "", "Dresdner"},
        {"60050101", "SOLADEST", "06", "", "BW-Bank"},  // BIC not complete: not found by BIC
    };
    // tail points at the link to fill next, so rows are appended in table order without a special
    // case for the first one. The order matters: the two COBADEFFXXX rows have to stay as listed,
    // or the Commerzbank case would not notice a bank name looked up by BIC.
    xml2_list **tail = &list_;
    for (const SepaIbanBank &b : banks) {
      auto *r = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
      r->blz = tev_strdup(b.blz);
      r->bic = tev_strdup(b.bic);
      r->berechnmtd = tev_strdup(b.method);
      r->ibanrule = tev_strdup(b.rule);
      r->bank = tev_strdup(b.name);
      auto *n = static_cast<xml2_list *>(tev_calloc(1, sizeof(xml2_list)));
      n->v = r;
      *tail = n;
      tail = &n->next;
    }
    // The directory is given the fixture's own list; list_ stays the owner's pointer and is what
    // TearDown frees.
    dc2_banken_list_set(list_);
  }
  void TearDown() override {
    // Unregister before freeing, so that the directory never points at released rows.
    dc2_banken_list_set(nullptr);
    tev_xml2_el_list_free(list_, tev_xml2_cel_bank_free);
  }
  xml2_list *list_ = nullptr;
};

// Exit status 0 means accepted. The text is pasted between single quotes, so it must not contain
// one. If python3 or stdnum cannot be loaded, the status is non-zero too and the IBAN counts as
// refused.
bool stdnum_accepts(const std::string &iban) {
  std::string cmd = "/usr/bin/python3 -c \"import sys; from stdnum import iban; "
                    "sys.exit(0 if iban.is_valid('" + iban + "') else 1)\"";
  return std::system(cmd.c_str()) == 0;
}

TEST_F(SepaWizardIbanTest, OneRowPerResultCode) {
  // Example of a plain result: 37040044 with 532013000 gives DE, check digits 89, the bank code
  // and the account padded to ten digits, 0532013000. In the row with result 51 the account
  // 1234566000 is moved one place right and stored as 0123456600.
  struct Case {
    const char *blz, *kto;
    int rc;
    const char *boxText;  // part of the box text, null: no box
    // A null iban means the number is not compared but must still be a valid one; an empty text
    // means the field must be empty.
    const char *iban, *bic, *bank, *warning;
  } cases[] = {
      {"37040044", "532013000", 0, nullptr, "DE89370400440532013000", "COBADEFFXXX", "Commerzbank",
       ""},
      {"70020270", "7981234567", 11, "falsche Prüfsumme", "", "", "", ""},
      {"37040044", "1234", 12, "nicht erlaubt für die IBAN-Erstellung", "", "", "", ""},
      {"10070000", "1234566000", 51, "nach rechts verschoben", "DE27100700000123456600",
       "DEUTDEBBXXX", "Deutsche Bank",
       "IBAN nur durch Rechts-Verschieben der Kontonummer ermittelt"},
      {"47880031", "0006543200", 52, "nicht eindeutig", nullptr, "DRESDEFF478", "Dresdner",
       "IBAN nicht eindeutig ermittelt"},
      {"47880031", "1006543200", 53, "Konto-Typ dieser Kontonummer ist ungültig", "", "", "", ""},
      // Method 76 leaves remainder 10: there is no check digit.
      {"47880031", "4100007000", 54, "keine Prüfsumme", "", "", "", ""},
      {"20050550", "1234", 55, "Standard-Verfahren", "DE41200505500000001234", "HASPDEHHXXX",
       "Haspa", "IBAN nur nach dem Standard-Verfahren ermittelt"},
      {"3704OO44", "1234", 1, "Die IBAN-Erstellung war fehlerhaft.", "", "", "", ""},
      // The bank is that of the IBAN's bank code, also where its BIC is
      // incomplete in the directory.
      {"60050101", "1234", 0, nullptr, "DE10600501010000001234", "SOLADEST", "BW-Bank", ""},
  };
  for (const auto &c : cases) {
    // A German IBAN has 22 characters and a BIC at most 11; each buffer has one more for the
    // terminator.
    char iban[23], bic[12];
    // The plain function is checked first, so a wrong result code stops here and is not mistaken
    // for a fault of the dialog.
    ASSERT_EQ(dc2_iban_create("DE", c.blz, c.kto, iban, bic), c.rc) << c.blz << " " << c.kto;
    tevqKesaSepaWizardIban dlg(nullptr);
    dlg.setBlz(c.blz);
    KeScriptedAnswers answers;
    if (c.boxText) answers.answer(0);
    dlg.setKto(c.kto);
    // Null counts as filled: result 52 shows an IBAN marked as ambiguous, and OK has to be enabled
    // for it.
    const bool filled = c.iban == nullptr || c.iban[0] != 0;
    ASSERT_EQ(answers.shown().size(), c.boxText ? 1u : 0u) << c.rc;
    if (c.boxText) {
      EXPECT_TRUE(answers.shown()[0].text.contains(QString::fromLatin1(c.boxText))) << c.rc;
    }
    if (c.iban) {
      EXPECT_EQ(dlg.iban().toStdString(), c.iban) << c.rc;
    }
    if (filled) {
      EXPECT_TRUE(stdnum_accepts(dlg.iban().toStdString())) << dlg.iban().toStdString();
    }
    EXPECT_EQ(dlg.bic().toStdString(), c.bic) << c.rc;
    EXPECT_EQ(dlg.bank().toStdString(), c.bank) << c.rc;
    EXPECT_EQ(dlg.warning().toStdString(), c.warning) << c.rc;
    EXPECT_EQ(dlg.okButton()->isEnabled(), filled) << c.rc;
  }
}

TEST_F(SepaWizardIbanTest, IncompleteInputClearsWithoutMessageAndWarningFollowsResult) {
  tevqKesaSepaWizardIban dlg(nullptr);
  EXPECT_EQ(dlg.warning(), QString());
  EXPECT_FALSE(dlg.okButton()->isEnabled());
  KeScriptedAnswers answers;
  // A single answer is queued for the whole test. The count of one box at the end therefore proves
  // that the shortened, emptied and corrected inputs raised no further message.
  answers.answer(0);
  dlg.setBlz("20050550");
  dlg.setKto("1234");  // result 55 with a warning
  EXPECT_FALSE(dlg.warning().isEmpty());
  EXPECT_TRUE(dlg.okButton()->isEnabled());
  dlg.setBlz("2005055");  // 7 characters: cleared, no message
  EXPECT_TRUE(dlg.iban().isEmpty());
  EXPECT_FALSE(dlg.okButton()->isEnabled());
  // The account is emptied before the bank code changes; otherwise 37040044 would meet 1234, which
  // gives result 12 and a message box.
  dlg.setKto("");
  dlg.setBlz("37040044");
  EXPECT_TRUE(dlg.iban().isEmpty());
  dlg.setKto("532013000");  // result 0 drops the warning
  EXPECT_EQ(dlg.warning(), QString());
  EXPECT_EQ(answers.shown().size(), 1u);
  // At most 10 characters can be typed.
  dlg.setBlz("");
  dlg.ktoEdit()->clear();
  // Typed key by key, because the limit is one on typing; of the eleven digits ten remain.
  QTest::keyClicks(dlg.ktoEdit(), QStringLiteral("12345678901"));
  EXPECT_EQ(dlg.ktoEdit()->text().size(), 10);
}

}  // namespace

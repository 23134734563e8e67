// The company-pension wizard: page checks, the shared record and the
// summary, step navigation, the save into the employee's master file, and
// the pages inside "BAV bearbeiten".

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cstdio>
#include <string>

#include "ke_err_messages.h"
#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "../../tests/ke_bundesbank_directory.h"
#include "../../tests/ke_fix_fixture.h"
#include "globals.h"
#include "ke_xml_bav.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_bav_wizard_data.h"
#include "personal_files.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevQTextBrowser.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersBavEdit.h"
#include "tevqKesaPersBavWizard.h"
#include "tevqKesaPersBavWizardSeite1.h"
#include "tevqKesaPersBavWizardSeite2.h"
#include "tevqKesaPersBavWizardSeite3.h"
#include "tevqKesaPersBavWizardSeite4.h"
#include "tevqKesaPersBavWizardSeite5.h"
#include "tevqKesaSpool.h"
#include "../../tests/ke_person_actions.h"
#include "tevq_text.h"

namespace {

// Runs the pension wizard and its edit dialog against a fixture company in period 06.2024 and
// checks widgets, the wizard's data record and the employee's XML file. writeEmployee() puts that
// file on disk and sets path, so tests that compare or parse the file call it first. open() then
// creates the wizard, and toSummary() fills the fields without which steps 3 and 4 refuse and
// walks on to the summary. The pages mirror their values in one record reached through data();
// "Speichern" on the last step turns the answers into a new contract in the file.
const char kBavGoodIban[] = "DE89370400440532013000";

// Company 100 is built in memory and reaches the disk through writePeriod(), so tests of single
// pages that need no employee file leave that step out.
class BavWizard : public KeFixPageTest {
 protected:
  // Number 1 is also the one writeEmployee() creates; the wizard and the file on disk must mean
  // the same employee.
  BavWizard() {
    kesa.setGlobals(globals.globals());
    kesa.setCurrentPnr(1);
    globals.addCompanyKey(100, "Muster GmbH");
  }
  // The wizard holds a pointer to kesa, so it has to go first: this body runs before the members
  // and the base class are destroyed. A test that deletes its wizard itself must set the pointer
  // to nullptr, or it would be deleted twice.
  ~BavWizard() override {
    if (wizard) delete wizard;
  }
  // Employee 1 in the current period's folder, with contracts of these numbers.
  void writeEmployee(std::initializer_list<const char *> seqnrs) {
    l_xml2_el_personal *emp = company.addEmployee(1, "Albers", "Anna");
    for (const char *s : seqnrs) {
      auto *b = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
      // Contracts made here carry kind "1", while the wizard stores "0" when the kind is left
      // alone, so the two can be told apart after a save.
      ke_xml_set_text(&b->seqnr, s);
      ke_xml_set_text(&b->versicherungart, "1");
      tev_xml2_el_list_append(&emp->bav_list, b);
    }
    // A failed ASSERT leaves just this helper, not the calling test; path then stays empty.
    ASSERT_EQ(company.writePeriod(*kesa.spool(), 2024, 6, st), 0) << st.text();
    path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.currentZrDir());
  }
  // Reads the file in binary, so that two results can be compared byte for byte. A file that
  // cannot be opened gives an empty string.
  std::string fileBytes() const {
    std::string s;
    if (FILE *f = fopen(path.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
      fclose(f);
    }
    return s;
  }
  // Parses the file anew from disk, so a test sees what was really stored. The caller frees the
  // result with ke_xml_personal_free().
  ke_xml_personal *load() { return personalParse(path.c_str(), 100, st); }
  // The new wizard replaces the member without deleting an earlier one. Whoever opens a second one
  // in the same test must first delete the old one and reset the pointer, as the loops below do.
  tevqKesaPersBavWizard *open() {
    wizard = new tevqKesaPersBavWizard(&kesa);
    EXPECT_TRUE(wizard->isConstructed());
    EXPECT_TRUE(ke_person_show(wizard));
    return wizard;
  }
  // Fills the amount and a complete bank account, then goes to step 5.
  void toSummary() {
    // Values are set while step 1 is still showing. The pages exist from the start, so a page need
    // not be visible to be filled.
    wizard->seite3()->betrag()->setVal("100.00");
    wizard->seite4()->iban()->setVal(kBavGoodIban);
    wizard->seite4()->bic()->setVal("COBADEFFXXX");
    wizard->seite4()->bank()->setVal("Commerzbank");
    // Four clicks lead from step 1 to step 5, so the wizard must stand on step 1 when this is
    // called. Each click also runs the check of the step it leaves.
    for (int i = 0; i < 4; ++i) ke_click_button(wizard->nextButton());
    ASSERT_EQ(wizard->currentPage(), static_cast<QWidget *>(wizard->seite5()));
  }
  QString summary() const { return wizard->seite5()->browser()->toHtml(); }
  std::string summaryText() const {
    return wizard->seite5()->browser()->toPlainText().toLatin1().toStdString();
  }
  static void click(tevqKesaButtonGroup *g, int id) { g->find(id)->click(); }
  // The pages mark a refused field by a red base colour in its palette, which is what is compared
  // here.
  static bool isRed(QWidget *w) {
    return w->palette().color(QPalette::Base) == QColor(Qt::red);
  }

  KeFixtureCompany company{100, "Muster GmbH"};
  KeFixtureStack st;
  KeErrMessages errs{ke_gui_app()};
  std::string path;
  tevqKesaPersBavWizard *wizard = nullptr;
};

TEST_F(BavWizard, ContractPeriodAndManualPercentage) {
  open();
  tevqKesaPersBavWizardSeite1 *s1 = wizard->seite1();
  EXPECT_EQ(s1->vertragsbeginn()->val(), QStringLiteral("07.2020"));
  EXPECT_EQ(s1->vertragsende()->val(), QStringLiteral("07.2021"));
  // An end before the beginning is refused, the same month for both is allowed, and an empty
  // beginning is refused even with a valid end.
  const struct {
    const char *begin, *end;
    bool refused;
  } periods[] = {{"12.2021", "01.2021", true},
                 {"07.2029", "07.2030", false},
                 {"03.2025", "03.2025", false},
                 {"", "07.2030", true}};
  for (const auto &c : periods) {
    s1->vertragsbeginn()->setVal(c.begin);
    s1->vertragsende()->setVal(c.end);
    // Cleared before the check in each round, so that an error from the row before cannot pass for
    // one of this row.
    bool err = false;
    s1->on_validate(err);
    EXPECT_EQ(err, c.refused) << c.begin << "-" << c.end;
  }
  EXPECT_NE(shownTexts().find("Das Enddatum muss größer/gleich dem Beginndatum sein"),
            std::string::npos);
  EXPECT_NE(shownTexts().find("darf nicht leer sein."), std::string::npos) << shownTexts();

  tevqKesaPersBavWizardSeite2 *s2 = wizard->seite2();
  EXPECT_FALSE(s2->manuellerZuschuss()->isEnabled());
  // Id 2 is the manual kind of subsidy, the one choice that opens the percentage field. Once open,
  // the field may not stay empty.
  click(s2->zuschuss(), 2);
  EXPECT_TRUE(s2->manuellerZuschuss()->isEnabled());
  bool err = false;
  s2->on_validate(err);
  EXPECT_TRUE(err);
  EXPECT_NE(shownTexts().find("Der manuelle Prozentsatz darf nicht leer sein."), std::string::npos);
  // A decimal comma is turned into a point both in the field and in the record: "2,5" becomes
  // "2.5".
  s2->manuellerZuschuss()->setVal("2,5");
  EXPECT_EQ(s2->manuellerZuschuss()->val(), QStringLiteral("2.5"));
  EXPECT_STREQ(pers_bav_wizard_data_get_manueller_zuschuss(wizard->data()), "2.5");
  // The upper limit itself is allowed: 15 passes, 15.5 does not.
  s2->manuellerZuschuss()->setVal("15");
  err = false;
  s2->on_validate(err);
  EXPECT_FALSE(err);
  s2->manuellerZuschuss()->setVal("15.5");
  EXPECT_TRUE(isRed(s2->manuellerZuschuss()));
  // Field and record part here: the field shows the refused 15.5 in red, while the record keeps
  // 15, the last value that was accepted.
  EXPECT_STREQ(pers_bav_wizard_data_get_manueller_zuschuss(wizard->data()), "15");
  s2->on_validate(err);
  EXPECT_TRUE(err);
  EXPECT_NE(shownTexts().find("Der manuelle Prozentsatz darf nicht größer als 15 sein."),
            std::string::npos);
  // Another calculation disables the field, keeps its text and drops the check.
  click(s2->zuschuss(), 1);
  EXPECT_FALSE(s2->manuellerZuschuss()->isEnabled());
  EXPECT_EQ(s2->manuellerZuschuss()->val(), QStringLiteral("15.5"));
  err = false;
  s2->on_validate(err);
  EXPECT_FALSE(err);
  // The contract-year buttons follow "Förderbetrag berücksichtigen".
  EXPECT_FALSE(s2->foerderjahr()->find(1)->isEnabled());
  s2->foerderung()->click();
  EXPECT_TRUE(s2->foerderjahr()->find(1)->isEnabled());
}

TEST_F(BavWizard, ValidityMonthsAndPayment) {
  open();
  tevqKesaPersBavWizardSeite3 *s3 = wizard->seite3();
  bool err = false;
  // The amount is the first thing missing on a fresh page 3; it is filled in below so that the
  // rows of the table can fail on their dates alone.
  s3->on_validate(err);
  EXPECT_TRUE(err);
  EXPECT_NE(shownTexts().find("Der Umwandlungsbetrag darf nicht leer sein."), std::string::npos);
  s3->betrag()->setVal("100.00");
  // The first row shows that the year counts before the month: 11.2024 to 02.2025 is in order
  // although 11 is greater than 2. The second row has the same year with the months reversed. The
  // third leaves the end open, which is allowed.
  const struct {
    const char *from, *to;
    bool red, refused;
  } cases[] = {{"11.2024", "02.2025", false, false},
               {"03.2025", "02.2025", true, true},
               {"03.2025", "", false, false}};
  for (const auto &c : cases) {
    s3->gueltigVon()->setVal(c.from);
    s3->gueltigBis()->setVal(c.to);
    // setVal() does not move the focus, so the signal for leaving the field is sent by hand; the
    // colour check hangs on it.
    emit s3->gueltigVon()->leaveChanged();
    if (*c.to) {
      emit s3->gueltigBis()->leaveChanged();
      // Both fields turn red together, since either of them may be the wrong one. The rows run on
      // the same page, so the colour has to follow each new pair.
      EXPECT_EQ(isRed(s3->gueltigVon()), c.red) << c.from << "-" << c.to;
      EXPECT_EQ(isRed(s3->gueltigBis()), c.red) << c.from << "-" << c.to;
    }
    err = false;
    s3->on_validate(err);
    EXPECT_EQ(err, c.refused) << c.from << "-" << c.to;
  }
  // The month boxes count from 0 and start out ticked, so 2 and 11 take away March and December.
  s3->monat(2)->click();
  s3->monat(11)->click();
  // Each month name is followed by a blank, the last one too, hence the blank at the end of the
  // expected text.
  EXPECT_STREQ(pers_bav_wizard_data_get_monate_text(wizard->data()),
               "Januar Februar April Mai Juni Juli August September Oktober November ");
  auto *bav = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
  err = false;
  // A month that is not ticked is written as "off" and not left out, so the contract states each
  // month explicitly.
  s3->syncWidgets2XML(bav, err);
  EXPECT_STREQ(bav->maerz, "off");
  EXPECT_STREQ(bav->dezember, "off");
  EXPECT_STREQ(bav->januar, "on");
  l_xml2_el_personal_bav_free(bav);

  tevqKesaPersBavWizardSeite4 *s4 = wizard->seite4();
  // Id 1 is the kind shown as "Abbucher". It closes the fields for the bank account but leaves the
  // insurer open, and an empty IBAN no longer counts as an error.
  click(s4->zahlungsart(), 1);
  EXPECT_FALSE(s4->iban()->isEnabled());
  EXPECT_FALSE(s4->verwendungszweck2()->isEnabled());
  EXPECT_TRUE(s4->versicherungstraeger()->isEnabled());
  err = false;
  s4->on_validate(err);
  EXPECT_FALSE(err);
  // Back to a transfer, the IBAN field opens again and its check applies once more.
  click(s4->zahlungsart(), 0);
  EXPECT_TRUE(s4->iban()->isEnabled());
  s4->on_validate(err);
  EXPECT_TRUE(err);
  EXPECT_NE(shownTexts().find("Die IBAN darf nicht leer sein."), std::string::npos);
}

// Whether python3-stdnum calls the IBAN valid (-1 when it cannot say).
int bavStdnumValid(const std::string &iban) {
  const std::string cmd = "/usr/bin/python3 -c \"import sys; from stdnum import iban; "
                          "print(1 if iban.is_valid(sys.argv[1]) else 0)\" '" +
                          iban + "' 2>/dev/null";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  int v = -1;
  if (fscanf(p, "%d", &v) != 1) v = -1;
  pclose(p);
  return v;
}

TEST_F(BavWizard, IbanRefusedOnlyWithSepa) {
  open();
  tevqKesaPersBavWizardSeite4 *s4 = wizard->seite4();
  // BIC and bank are filled in so that the IBAN is the one thing left that can be refused.
  s4->bic()->setVal("COBADEFFXXX");
  s4->bank()->setVal("Commerzbank");
  // The wrong ones fail in different ways: a changed last digit breaks the check digits, and the
  // third has 21 characters where a German IBAN has 22. Valid foreign IBANs must pass too.
  const struct {
    const char *iban;
    bool valid;
  } cases[] = {{kBavGoodIban, true},
               {"DE89370400440532013001", false},
               {"DE8937040044053201300", false},
               {"AT611904300234573201", true},
               {"GB29NWBK60161331926819", true},
               {"GB29NWBK60161331926818", false}};
  // The known good IBAN is asked first. Unless the answer is 1, the module cannot be used here and
  // the cross-check is left out, while the wizard is still tested.
  const bool stdnum = bavStdnumValid(kBavGoodIban) == 1;
  for (const auto &c : cases) {
    if (stdnum) EXPECT_EQ(bavStdnumValid(c.iban), c.valid ? 1 : 0) << c.iban;
    s4->iban()->setVal(c.iban);
    for (bool sepa : {true, false}) {
      // The flag changes while the page is open, so the page has to read it at each check. With
      // SEPA off even a malformed IBAN passes.
      ke_xml_set_text(&firma->fl_sepa, sepa ? "on" : "off");
      bool err = false;
      s4->on_validate(err);
      EXPECT_EQ(err, sepa && !c.valid) << c.iban << " sepa " << sepa;
    }
  }
  EXPECT_NE(shownTexts().find("Die angegebene IBAN ist ungültig."), std::string::npos);
}

TEST_F(BavWizard, BicChangeRewritesTheBankName) {
  auto *banks = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, nullptr));
  auto *bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  // A directory with one bank is enough here. It is hung into the globals before the wizard opens.
  ke_xml_set_text(&bank->bic, "COBADEFFXXX");
  ke_xml_set_text(&bank->blz, "37040044");
  ke_xml_set_text(&bank->bank, "Commerzbank");
  tev_xml2_el_list_append(&banks->bank_list, bank);
  globals.globals()->banken = banks;
  open();
  tevqKesaPersBavWizardSeite4 *s4 = wizard->seite4();
  s4->bank()->setVal("von Hand");
  // The short BIC of eight characters finds the entry stored with the branch part XXX, and the
  // name from the directory replaces the one typed by hand.
  s4->bic()->setVal("COBADEFF");
  EXPECT_EQ(s4->bank()->val(), QStringLiteral("Commerzbank"));
  s4->bank()->setVal("von Hand");
  // A BIC that is not in the directory empties the name, in the field and in the record, so that
  // no bank name stays beside a BIC it does not belong to.
  s4->bic()->setVal("UNBEKANNT");
  EXPECT_EQ(s4->bank()->val(), QString());
  EXPECT_STREQ(pers_bav_wizard_data_get_bank(wizard->data()), "");
  // The pointer is taken out before the list is freed, because the globals and the wizard live on
  // until the fixture is destroyed.
  globals.globals()->banken = nullptr;
  tev_xml2_cel_banken_free(banks);
}

// The contract's account as its letter prints it: the IBAN typed and left
// on the bank page brings BIC and name of its bank code's bank, not the name
// of the first bank that shares the BIC; a foreign IBAN takes them away.
TEST_F(BavWizard, AnIbanBringsTheBankOfItsBankCode) {
  KeBundesbankDirectory directory;
  // Skipping comes before the globals are changed, so there is nothing to put back.
  if (!directory.loaded()) GTEST_SKIP() << "no Bundesbank file installed";
  // The page's BIC field names a bank too (by its BIC): the same directory.
  tev_xml2_cel_banken banks{directory.list()};
  globals.globals()->banken = &banks;
  ke_xml_set_text(&firma->fl_sepa, "on");
  open();
  wizard->seite3()->betrag()->setVal("100.00");
  // Three clicks end on the bank page itself. It has to be the visible one, because the IBAN is
  // typed with real key events.
  for (int i = 0; i < 3; ++i) ke_click_button(wizard->nextButton());
  tevqKesaPersBavWizardSeite4 *s4 = wizard->seite4();
  ASSERT_EQ(wizard->currentPage(), static_cast<QWidget *>(s4));
  // The bank code is the eight digits after the check digits: 37040044 in the first IBAN, 20010020
  // in the last. The Austrian one stands between them, so it meets filled fields and must empty
  // them, and the last one must fill them again.
  const struct {
    const char *iban, *bic, *bank;
  } cases[] = {
      {"DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "Commerzbank, Köln"},
      {"AT61 1904 3002 3457 3201", "", ""},
      {"DE78200100200009999999", "PBNKDEFFXXX",
       "Postbank Ndl der DB Privat- und Firmenkundenbank, Hamburg"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.iban);
    ASSERT_TRUE(ke_type_into(s4->iban(), c.iban));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(s4->bic()->valLatin1(), c.bic);
    EXPECT_EQ(s4->bank()->valLatin1(), c.bank);
    EXPECT_STREQ(pers_bav_wizard_data_get_bank(wizard->data()), c.bank);
  }
  globals.globals()->banken = nullptr;
}

TEST_F(BavWizard, StepsCaptionsAndSummary) {
  writeEmployee({});
  open();
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("BAV / Schritt 1 von 5"));
  // isHidden() asks whether the button itself was hidden, whatever the state of its window.
  EXPECT_TRUE(wizard->backButton()->isHidden());
  wizard->next();
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("BAV / Schritt 2 von 5"));
  wizard->back();
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("BAV / Schritt 1 von 5"));
  EXPECT_EQ(wizard->currentPage(), static_cast<QWidget *>(wizard->seite1()));
  // The wizard is back on step 1 at this point, as toSummary() needs it.
  toSummary();
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("BAV / Schritt 5 von 5"));
  EXPECT_EQ(wizard->finishButton()->text(), QStringLiteral("Speichern"));
  // The plain text has each caption on one line and its value on the next, which is why the
  // expected parts contain a line break.
  const std::string text = summaryText();
  for (const char *part :
       {"Für Pers.Nr 000001 (Albers, Anna)", "Vertragsart:\nDirektversicherung",
        "Beginn des Vertrages:\n07.2020", "Ende des Vertrages:\n07.2021",
        "Finanzierung erfolgt durch:\nArbeitnehmer", "Pflichtzuschuss:\nÜberweisungsbetrag erhöhen",
        "Art des Zuschusses:\nPauschaler Zuschuss", "Entgeltumwandlung:\naus laufenden Bezügen",
        "Betrag der Entgeltumwandlung:\n100.00 EUR",
        "Abbrechnungsmonate:\nJanuar Februar März April Mai Juni Juli August September Oktober "
        "November Dezember",
        "Zahlungsart:\nÜberweiser", "IBAN:\nDE89370400440532013000", "BIC:\nCOBADEFFXXX",
        "Bank:\nCommerzbank", "Verwendungszweck 1:", "Verwendungszweck 2:"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // Rows for options that are off or fields left empty do not appear at all. The two purpose rows
  // differ: this test fills in neither and still expects both captions above.
  for (const char *absent : {"BAV Förderung", "Manueller Prozentsatz", "pauschal besteuert",
                             "Gruppenversicherung", "Gültig", "Versicherungsträger",
                             "Versicherungsnummer", "freiwilliger"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;

  // Back to step 4, another payment kind, an insurer with markup: rebuilt.
  wizard->back();
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("BAV / Schritt 4 von 5"));
  click(wizard->seite4()->zahlungsart(), 1);
  // The insurer's name must come out literally. Put into the HTML unescaped, the tags would vanish
  // from the plain text.
  wizard->seite4()->versicherungstraeger()->setVal("<b>R&V</b>");
  // The subsidy box has to be ticked first: it enables the year buttons, and click() on a disabled
  // button does nothing.
  wizard->seite2()->foerderung()->click();
  click(wizard->seite2()->foerderjahr(), 1);
  wizard->next();
  const std::string again = summaryText();
  // With the other kind of payment the rows for the account and the purposes are gone, although
  // the IBAN was filled in before.
  EXPECT_EQ(again.find("IBAN:"), std::string::npos);
  EXPECT_EQ(again.find("Verwendungszweck"), std::string::npos);
  EXPECT_NE(again.find("Zahlungsart:\nAbbucher"), std::string::npos);
  EXPECT_NE(again.find("Versicherungsträger:\n<b>R&V</b>"), std::string::npos) << again;
  EXPECT_NE(again.find("BAV Förderung:\nJa"), std::string::npos);
  EXPECT_NE(again.find("BAV Förderung Vertragsbeginn:\nvor 2017"), std::string::npos);
}

// The summary's lines break between words only, at the test font and at
// 11 pt in families of other metrics: "Direktversicherung" stays one word.
TEST_F(BavWizard, SummaryCutsNoWord) {
  writeEmployee({});
  for (const KeReadAt &at : kKeReadAt) {
    SCOPED_TRACE(ke_read_at_name(at));
    // The font holds for one round. The wizard is built after the font is set and deleted before
    // the round ends, so each size and family gets a layout of its own.
    KeAppFontSize font(at.pointSize, at.family);
    open();
    toSummary();
    QTextDocument *doc = wizard->seite5()->browser()->document();
    // Asking for the size makes the document compute its layout; without it the blocks might not
    // have their lines yet.
    doc->documentLayout()->documentSize();  // laid out
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      const QTextLayout *layout = b.layout();
      // Starts with the second line, since the first begins at 0 and has no break before it. A
      // block of one line has nothing to check.
      for (int i = 1; layout && i < layout->lineCount(); ++i) {
        const int at = layout->lineAt(i).textStart();
        // A line may start only after a blank. On failure the message shows the text with "|" at
        // the place of the break.
        EXPECT_TRUE(at > 0 && b.text().at(at - 1).isSpace())
            << b.text().left(at).toStdString() << "|" << b.text().mid(at).toStdString();
      }
    }
    delete wizard;
    wizard = nullptr;
  }
}

// "Weiter" on a step whose check refuses a field keeps that step: the
// clerk mends the field there, and nothing refused reaches the contract.
TEST_F(BavWizard, RefusedStepStaysWithItsField) {
  writeEmployee({});
  // Rows without an amount are refused on step 1. The last has a valid period, so it gets past
  // steps 1 and 2 and fails on step 3, where 100,555 has three decimals.
  const struct {
    int step;
    const char *begin, *end, *amount, *message;
  } cases[] = {
      {1, "12.2021", "01.2021", nullptr, "Das Enddatum muss größer/gleich dem Beginndatum sein"},
      {1, "", "07.2021", nullptr, "darf nicht leer sein"},
      {3, "07.2020", "07.2021", "100,555", "Dezimalstellen"},
  };
  for (const auto &c : cases) {
    open();
    ASSERT_TRUE(ke_type_into(wizard->seite1()->vertragsbeginn(), c.begin));
    ASSERT_TRUE(ke_type_into(wizard->seite1()->vertragsende(), c.end));
    if (c.amount) {
      ASSERT_TRUE(ke_person_click(wizard, QStringLiteral("Weiter")));
      ASSERT_TRUE(ke_person_click(wizard, QStringLiteral("Weiter")));
      ASSERT_EQ(wizard->currentPage(), static_cast<QWidget *>(wizard->seite3()));
      ASSERT_TRUE(ke_type_into(wizard->seite3()->betrag(), c.amount));
    }
    // The messages pile up over the rounds, so the search starts where the text ended before the
    // click; a message from an earlier row does not count.
    const size_t shownBefore = shownTexts().size();
    ASSERT_TRUE(ke_person_click(wizard, QStringLiteral("Weiter")));
    EXPECT_EQ(wizard->windowTitle().toStdString(),
              "BAV / Schritt " + std::to_string(c.step) + " von 5")
        << c.begin << " " << (c.amount ? c.amount : "");
    EXPECT_NE(shownTexts().find(c.message, shownBefore), std::string::npos) << shownTexts();
    delete wizard;
    wizard = nullptr;
  }
}

TEST_F(BavWizard, SaveNumbersAndPlacesTheContractFirst) {
  // The gap in the numbers is intended: the new contract must get 4, one more than the highest.
  // Counting the contracts would give 3, which is taken, and filling the gap would give 2.
  writeEmployee({"1", "3"});
  open();
  // The choice differs from the preset one, so the "1" found in the file below must come from this
  // click.
  wizard->seite1()->finanzierung()->find(1)->click();
  toSummary();
  ASSERT_NE(wizard->finishButton(), nullptr);
  ke_person_click(wizard, QStringLiteral("Speichern"));
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(kesa.saves, 1);
  // The open company and employee windows are saved before the contract.
  EXPECT_TRUE(kesa.savedFirma && kesa.savedPers);
  ke_xml_personal *doc = load();
  ASSERT_NE(doc, nullptr) << st.text();
  ASSERT_EQ(tev_xml2_el_list_count(doc->personal->bav_list), 3);
  // The head of the list is the new contract; the two older ones follow it.
  auto *made = static_cast<l_xml2_el_personal_bav *>(doc->personal->bav_list->v);
  EXPECT_STREQ(made->seqnr, "4");
  EXPECT_STREQ(made->versicherungart, "0");
  EXPECT_STREQ(made->finanzierungsart, "1");
  EXPECT_STREQ(made->vertragsbeginn, "07.2020");
  EXPECT_STREQ(made->betrageumwandlungengelt, "100.00");
  EXPECT_STREQ(made->foerderungsjahr, "0");
  EXPECT_STREQ(made->iban, kBavGoodIban);
  EXPECT_STREQ(made->zahlungsart, "0");
  // The percentage was never entered, so the element is absent from the file and not stored as an
  // empty text.
  EXPECT_EQ(made->manueller_zuschuss, nullptr);
  ke_xml_personal_free(doc);
}

TEST_F(BavWizard, FailuresKeepTheFileAndTheWizard) {
  writeEmployee({"1"});
  const std::string before = fileBytes();
  // "Abbrechen" writes nothing.
  open();
  toSummary();
  ke_person_click(wizard, QStringLiteral("Abbrechen"));
  EXPECT_EQ(fileBytes(), before);
  delete wizard;
  wizard = nullptr;

  // The open windows refuse to save: nothing is written, the wizard stays.
  kesa.setSaveResult(1);
  open();
  toSummary();
  ke_person_click(wizard, QStringLiteral("Speichern"));
  EXPECT_NE(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(fileBytes(), before);
  kesa.setSaveResult(0);

  // The write fails (a file-size limit stands in for a full or read-only
  // disk, also for root): the file stays as it was, the wizard on step 5.
  errs.texts.clear();
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write return an error that the wizard can handle.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
  // without special rights.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ke_person_click(wizard, QStringLiteral("Speichern"));
  // Limit and handler are restored before the checks, because the limit holds for the whole
  // process and would hit other files being written too.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_NE(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(wizard->currentPage(), static_cast<QWidget *>(wizard->seite5()));
  EXPECT_EQ(fileBytes(), before);
  ASSERT_FALSE(errs.texts.empty());
  EXPECT_NE(errs.texts.back().find("savePersonalXML() fails"), std::string::npos)
      << errs.texts.back();
}

TEST_F(BavWizard, GuardBeforeOpening) {
  writeEmployee({});
  // Number 0 stands for no chosen employee. Each condition is undone before the next one is set,
  // so each refusal has a single cause, and the call that succeeds shows that nothing is left
  // over.
  kesa.setCurrentPnr(0);
  EXPECT_FALSE(tevqKesaPersBavWizard::mayOpen(&kesa));
  kesa.setCurrentPnr(1);
  kesa.setReadOnly(true);
  EXPECT_FALSE(tevqKesaPersBavWizard::mayOpen(&kesa));
  kesa.setReadOnly(false);
  EXPECT_TRUE(tevqKesaPersBavWizard::mayOpen(&kesa));
  // Nor for an employee the user may not change: the contract would be
  // written all the same.
  const std::string before = fileBytes();
  ke_xml_personal *doc = load();
  ASSERT_TRUE(doc && doc->personal);
  // The group to refuse is read from the stored file, so it is the one this employee really has;
  // -1 serves when the file names none.
  kesa.refusePsgrp(doc->personal->pgrp ? atoi(doc->personal->pgrp) : -1);
  ke_xml_personal_free(doc);
  EXPECT_FALSE(tevqKesaPersBavWizard::mayOpen(&kesa));
  EXPECT_NE(shownTexts().find("keine Berechtigung"), std::string::npos) << shownTexts();
  EXPECT_EQ(fileBytes(), before);
}

TEST_F(BavWizard, NotForAnEmployeeMarkedDeleted) {
  // Does not use writeEmployee(), because the mark must be set before the period is written.
  l_xml2_el_personal *emp = company.addEmployee(1, "Albers", "Anna");
  ke_xml_set_text(&emp->is_del, "1");
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2024, 6, st), 0) << st.text();
  EXPECT_FALSE(tevqKesaPersBavWizard::mayOpen(&kesa));
  EXPECT_NE(shownTexts().find("zum Löschen vorgemerkt"), std::string::npos) << shownTexts();
}

TEST_F(BavWizard, EditDialogShowsAndKeepsTheStoredContract) {
  auto *bav = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
  // The names are those in the element's description table. The values mostly differ from what a
  // new wizard shows, so a page that ignored the stored contract would be noticed.
  const char *fields[][2] = {{"SEQNR", "2"},           {"VERSICHERUNGART", "3"},
                             {"FINANZIERUNGSART", "2"}, {"VERTRAGSBEGINN", "01.2019"},
                             {"VERTRAGSENDE", "12.2030"}, {"ZUSCHUSS", "2"},
                             {"MANUELLER_ZUSCHUSS", "10"}, {"BAVFOERDERUNG", "on"},
                             {"FOERDERUNGSJAHR", "1"},  {"PFLICHTZUSCHUSS", "1"},
                             {"ENTGELTUMWANDLUNGBEZUEGE", "1"}, {"BETRAGEUMWANDLUNGENGELT", "80.00"},
                             {"MAERZ", "off"},          {"ZAHLUNGSART", "1"},
                             {"IBAN", kBavGoodIban},    {"BIC", "COBADEFFXXX"},
                             {"BANK", "Hausbank"},      {"VERSICHERUNGSTRAEGER", "Versorgungswerk"},
                             {"PAUSCHALVERSTEUERUNG", "off"}, {"GRUPPENVERSICHERUNG", "on"}};
  // Walks the description table up to the entry without a name and uses its offset to reach the
  // matching char pointer in the struct. The type test keeps entries that are not strings, such as
  // lists, from being written as text.
  for (auto &f : fields)
    for (const tev_xml2_el_desc *r = l_xml2_el_personal_bav_desc; r->name; ++r)
      if (r->type == TEV_XML2_EL_STRING && strcmp(r->name, f[0]) == 0)
        ke_xml_set_text(reinterpret_cast<char **>(reinterpret_cast<char *>(bav) + r->offset), f[1]);
  // March is left out because the table above has already set it to "off".
  for (const char *m : {"JANUAR", "FEBRUAR", "APRIL", "MAI", "JUNI", "JULI", "AUGUST", "SEPTEMBER",
                        "OKTOBER", "NOVEMBER", "DEZEMBER"})
    for (const tev_xml2_el_desc *r = l_xml2_el_personal_bav_desc; r->name; ++r)
      if (r->type == TEV_XML2_EL_STRING && strcmp(r->name, m) == 0)
        ke_xml_set_text(reinterpret_cast<char **>(reinterpret_cast<char *>(bav) + r->offset), "on");
  tevqKesaPersBavEdit dlg(nullptr, &kesa, bav);
  ASSERT_TRUE(dlg.isOk());
  // Pages count from 0, so page(3) is the bank page. The casts rely on this order.
  auto *s1 = static_cast<tevqKesaPersBavWizardSeite1 *>(dlg.page(0));
  auto *s2 = static_cast<tevqKesaPersBavWizardSeite2 *>(dlg.page(1));
  auto *s4 = static_cast<tevqKesaPersBavWizardSeite4 *>(dlg.page(3));
  EXPECT_EQ(s1->vertragsbeginn()->val(), QStringLiteral("01.2019"));
  EXPECT_EQ(s1->vertragsart()->selectedId(), 3);
  // What is enabled must follow from the stored choices without a click: ZUSCHUSS 2 opens the
  // percentage, ZAHLUNGSART 1 closes the IBAN.
  EXPECT_TRUE(s2->manuellerZuschuss()->isEnabled());
  EXPECT_TRUE(s2->foerderjahr()->find(1)->isEnabled());
  EXPECT_FALSE(s4->iban()->isEnabled());
  // Filling the page must not rewrite the bank name from the BIC, as a change of the BIC does.
  EXPECT_EQ(s4->bank()->val(), QStringLiteral("Hausbank"));

  auto *out = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
  // The number is put in by hand, so the comparison below does not show whether the pages write
  // it.
  ke_xml_set_text(&out->seqnr, "2");
  EXPECT_EQ(dlg.syncWidgets2XML(out), 0);
  // Compares each string element, including those the table above does not set. A missing text and
  // an empty one count as equal. The closed IBAN field must give back its stored value as well.
  for (const tev_xml2_el_desc *r = l_xml2_el_personal_bav_desc; r->name; ++r) {
    if (r->type != TEV_XML2_EL_STRING || strcmp(r->name, "I_DML_HINT") == 0) continue;
    const char *a = *reinterpret_cast<char **>(reinterpret_cast<char *>(bav) + r->offset);
    const char *b = *reinterpret_cast<char **>(reinterpret_cast<char *>(out) + r->offset);
    EXPECT_STREQ(a ? a : "", b ? b : "") << r->name;
  }
  l_xml2_el_personal_bav_free(out);
  l_xml2_el_personal_bav_free(bav);
}

}  // namespace

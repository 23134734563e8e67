// The new-company wizard as a person drives it: the first field has the
// focus, typing, Return through the fields and on to the next page, and on
// the last page "Speichern" (clicked, F4 or Return past the last field)
// creates the company.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "company_fixture.h"
#include "ke_by_hand.h"
#include "ke_scripted_answers.h"
#include "ke_today.h"
#include "ke_xml_keyring.h"
#include "tevqKesaFirmaNew.h"
#include "tevqKesaLineEdit.h"

namespace {

// The visible, enabled push button of w with the text (mnemonic left out).
QPushButton *firmaNewShownButton(QWidget *w, const QString &text) {
  for (QPushButton *b : w->findChildren<QPushButton *>())
    if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == text) return b;
  return nullptr;
}

class FirmaNewDriven : public KeCompanyTest {
 protected:
  // Shows the wizard, types the company name into the second field,
  // reached with Return from the focused first one, and the rest of the
  // company's papers into their fields; the focus stays in the last one.
  void start(tevqKesaFirmaNew &wiz) {
    ASSERT_TRUE(wiz.isOk());
    wiz.show();
    QApplication::setActiveWindow(&wiz);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wiz));
    QTest::qWait(10);
    ASSERT_EQ(QApplication::focusWidget(), wiz.field(":le_fkn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), wiz.field(":le_firma"));
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(kPapers[0].text));
    for (const Paper &p : kPapers) {
      if (p.field == kPapers[0].field) continue;
      ASSERT_NE(wiz.field(p.field), nullptr) << p.field;
      ASSERT_TRUE(ke_type_into(wiz.field(p.field), p.text)) << p.field;
    }
    ASSERT_EQ(QApplication::focusWidget(), wiz.field(":le_bula"));
  }
  // A field of the first page and what the papers give for it.
  struct Paper {
    const char *field;
    const char *text;
  };
  static constexpr Paper kPapers[] = {
      {":le_firma", "Beispiel Bau GmbH"}, {":le_btnr", "12345676"}, {":le_str", "Wilhelmstr. 1"},
      {":le_plz", "89073"},               {":le_ort", "Ulm"},       {":le_bula", "Baden-Württemberg"},
  };
  KeScriptedAnswers answers;  // a message box would fail the test, not wait
};

TEST_F(FirmaNewDriven, WeiterThenSpeichernCreatesTheCompany) {
  tevqKesaFirmaNew wiz(&kesa);
  start(wiz);
  if (HasFatalFailure()) return;
  QPushButton *next = firmaNewShownButton(&wiz, QStringLiteral("Weiter"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(firmaNewShownButton(&wiz, QStringLiteral("Speichern")), nullptr) << "not yet";
  QTest::mouseClick(next, Qt::LeftButton);
  ASSERT_EQ(wiz.currentPage(), wiz.page(1));
  EXPECT_EQ(QApplication::focusWidget(), wiz.field(":le_mo"));
  QPushButton *save = firmaNewShownButton(&wiz, QStringLiteral("Speichern"));
  ASSERT_NE(save, nullptr) << "Speichern on the last page";
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(wiz.result(), QDialog::Accepted) << errorText();
  EXPECT_EQ(wiz.newFkn(), 101);
  EXPECT_TRUE(kesa.spool()->exists(101, kYear, kMo));
}

TEST_F(FirmaNewDriven, ReturnAndF4SaveOnTheLastPage) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_F4}) {
    tevqKesaFirmaNew wiz(&kesa);
    start(wiz);
    if (HasFatalFailure()) return;
    const int fkn = std::atoi(wiz.field(":le_fkn")->valLatin1().c_str());
    // Return through the remaining fields of the first page moves on.
    for (int i = 0; i < 10 && wiz.currentPage() == wiz.page(0); ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(wiz.currentPage(), wiz.page(1)) << key;
    QSignalSpy done(&wiz, &QDialog::finished);
    if (key == Qt::Key_Return) {
      // Month, then year, then past the last field.
      for (int i = 0; i < 5 && wiz.isVisible(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    }
    ASSERT_TRUE(done.count() == 1 || done.wait(2000)) << key;
    EXPECT_EQ(done.at(0).at(0).toInt(), QDialog::Accepted) << key << errorText();
    EXPECT_TRUE(kesa.spool()->exists(fkn, kYear, kMo)) << key;
  }
}

// On a machine dated after the last year this version pays, the wizard
// proposes the last period it can pay, whether or not a period is open; a
// first period after that year typed by the clerk is refused with the
// new-period dialog's message, and nothing is created.
TEST_F(FirmaNewDriven, OnlyTheVersionsYearsAreOfferedAndTaken) {
  KeToday today(2026, 12, 28);
  for (int openYear : {0, 2026}) {
    SCOPED_TRACE(openYear);
    kesa.setCurrent(openYear ? kFkn : 0, openYear, openYear ? 1 : 0);
    tevqKesaFirmaNew wiz(&kesa);
    EXPECT_EQ(wiz.field(":le_mo")->valLatin1() + "." + wiz.field(":le_year")->valLatin1(),
              "12.2025");
  }
  kesa.setCurrent(kFkn, kYear, kMo);

  tevqKesaFirmaNew wiz(&kesa);
  start(wiz);
  if (HasFatalFailure()) return;
  const int fkn = std::atoi(wiz.field(":le_fkn")->valLatin1().c_str());
  QPushButton *next = firmaNewShownButton(&wiz, QStringLiteral("Weiter"));
  ASSERT_NE(next, nullptr);
  QTest::mouseClick(next, Qt::LeftButton);
  ASSERT_EQ(wiz.currentPage(), wiz.page(1));
  ASSERT_TRUE(ke_type_into(wiz.field(":le_mo"), "12"));
  ASSERT_TRUE(ke_type_into(wiz.field(":le_year"), "2026"));
  ASSERT_EQ(wiz.field(":le_year")->valLatin1(), "2026");
  answers.answer(0);
  ASSERT_TRUE(ke_click_shown(&wiz, QStringLiteral("Speichern")));
  ASSERT_EQ(answers.shown().size(), 1u);
  const std::string shown = answers.shown()[0].text.toLatin1().toStdString();
  EXPECT_NE(shown.find("Die Abrechnung 12.2026 kann mit dieser Programmversion (25.0.4) nicht "
                       "angelegt werden. Die Version unterstützt nur Abrechnungen bis Ende 2025."),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("wählen Sie ggf. den Zeitraum 12.2025."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Bitte fragen Sie den Administrator Ihrer Installation"), std::string::npos)
      << shown;
  EXPECT_TRUE(wiz.isVisible());
  EXPECT_NE(wiz.result(), QDialog::Accepted);
  EXPECT_EQ(wiz.focusWidget(), wiz.field(":le_year"));
  EXPECT_FALSE(kesa.spool()->exists(fkn, 0, 0));
  EXPECT_FALSE(kesa.spool()->exists(fkn, 2026, 12));
}

// Every field of the company's papers is asked for: "Weiter" with one of
// them cleared names the field, leaves it empty with the focus in it and
// the other input as typed, and creates nothing. A company number with a
// wrong check digit is refused as well, and kept as typed.
TEST_F(FirmaNewDriven, AnEmptyFieldOfThePapersIsNamedAndNothingIsCreated) {
  struct Case {
    const char *field;
    const char *typed;    // what the clerk leaves in the field
    const char16_t *message;
  };
  const Case cases[] = {
      {":le_firma", "", u"Das Feld \u201eName der Firma\u201c darf nicht leer sein."},
      {":le_btnr", "", u"Das Feld \u201eBetriebsnummer (Arbeitsamt)\u201c darf nicht leer sein."},
      {":le_str", "", u"Das Feld \u201eStraße\u201c darf nicht leer sein."},
      {":le_plz", "", u"Das Feld \u201ePLZ\u201c darf nicht leer sein."},
      {":le_ort", "", u"Das Feld \u201eOrt\u201c darf nicht leer sein."},
      {":le_bula", "", u"Das Feld \u201eBundesland\u201c darf nicht leer sein."},
      {":le_btnr", "12345678", u"Die Betriebsnummer 12345678 ist ungültig (Prüfziffer falsch)."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.field) + " \"" + c.typed + "\"");
    tevqKesaFirmaNew wiz(&kesa);
    start(wiz);
    if (HasFatalFailure()) return;
    const int fkn = std::atoi(wiz.field(":le_fkn")->valLatin1().c_str());
    ASSERT_TRUE(ke_type_into(wiz.field(c.field), c.typed));
    const size_t before = answers.shown().size();
    answers.answer(0);
    ASSERT_TRUE(ke_click_shown(&wiz, QStringLiteral("Weiter")));
    ASSERT_EQ(answers.shown().size(), before + 1);
    const QString &shown = answers.shown().back().text;
    EXPECT_TRUE(shown.contains(QString::fromUtf16(c.message))) << shown.toStdString();
    EXPECT_EQ(wiz.currentPage(), wiz.page(0));
    EXPECT_EQ(QApplication::focusWidget(), wiz.field(c.field));
    EXPECT_EQ(wiz.field(c.field)->valLatin1(), c.typed);
    for (const Paper &p : kPapers) {
      if (std::string(p.field) != c.field) {
        EXPECT_EQ(wiz.field(p.field)->valLatin1(), p.text) << p.field;
      }
    }
    EXPECT_FALSE(kesa.spool()->exists(fkn, kYear, kMo));
    EXPECT_EQ(keyringGetFirma(g.globals()->keyring, fkn), nullptr);
  }
}

// The company is created with what the papers give: address, state and
// company number stand in its record.
TEST_F(FirmaNewDriven, ThePapersAreStoredInTheNewCompany) {
  tevqKesaFirmaNew wiz(&kesa);
  start(wiz);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ke_click_shown(&wiz, QStringLiteral("Weiter")));
  ASSERT_TRUE(ke_click_shown(&wiz, QStringLiteral("Speichern")));
  ASSERT_EQ(wiz.result(), QDialog::Accepted) << errorText();
  ke_xml_firma *d = stored(wiz.newFkn(), wiz.year(), wiz.month());
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->firma->firma, "Beispiel Bau GmbH");
  EXPECT_STREQ(d->firma->bula, "Baden-Württemberg");
  EXPECT_STREQ(d->firma->btnr, "12345676");
  ASSERT_NE(d->firma->adr, nullptr);
  EXPECT_STREQ(d->firma->adr->str, "Wilhelmstr. 1");
  EXPECT_STREQ(d->firma->adr->plz, "89073");
  EXPECT_STREQ(d->firma->adr->ort, "Ulm");
  ke_xml_firma_free(d);
}

}  // namespace

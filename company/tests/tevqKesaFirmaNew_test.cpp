// The new-company wizard as a person drives it: the first field has the
// focus, typing, Return through the fields and on to the next page, and on
// the last page "Speichern" (clicked, F4 or Return past the last field)
// creates the company.

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "company_fixture.h"
#include "ke_by_hand.h"
#include "ke_scripted_answers.h"
#include "ke_today.h"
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
  // Shows the wizard and types the company name into the second field,
  // reached with Return from the focused first one.
  void start(tevqKesaFirmaNew &wiz) {
    ASSERT_TRUE(wiz.isOk());
    wiz.show();
    QApplication::setActiveWindow(&wiz);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wiz));
    QTest::qWait(10);
    ASSERT_EQ(QApplication::focusWidget(), wiz.field(":le_fkn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), wiz.field(":le_firma"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Beispiel Bau GmbH"));
  }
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

}  // namespace

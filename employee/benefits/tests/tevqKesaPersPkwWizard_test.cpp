// The company-car wizard over real employee files: the whole 1 % path with
// flat-rate taxation, the check that blocks a second run, the logbook path,
// a failed save that keeps the wizard open, and the guard before it opens.

#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <filesystem>
#include <functional>

#include "ke_benefit_fixture.h"
#include "tevQTextBrowser.h"
#include "tevqKesaBenefitFiles.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersPkwWizard.h"
#include "tevqKesaPersPkwWizardPages.h"

namespace {

// Walks the company-car wizard page by page in period 05.2024 and compares the amounts it shows
// with what ends up in the employee and company files. fillIn() answers the pages of the 1 % path
// and stops at the summary, so each test decides itself how the save goes. Saving writes the
// company first and the employee's file second, and the failure tests break one step each. In
// data()->blocked, 2 lets the wizard run and 1 reduces it to a notice. A test needs writePeriod()
// before it creates a wizard, because the wizard looks at the stored files when constructed.
class PersPkwWizard : public BenefitWizardTest {
 protected:
  // Runs the 1 % path up to the summary.
  void fillIn(tevqKesaPersPkwWizard &w, const char *price, const char *km, bool pauschal) {
    w.show();
    ASSERT_EQ(w.data()->blocked, 2);
    w.nextButton()->click();
    ASSERT_EQ(w.currentPage(), w.bruttoPage());
    w.bruttoPage()->field()->setText(QString::fromLatin1(price));
    w.nextButton()->click();
    ASSERT_EQ(w.currentPage(), w.awegPage());
    w.awegPage()->field()->setText(QString::fromLatin1(km));
    w.nextButton()->click();
    ASSERT_EQ(w.currentPage(), w.steuerPage());
    if (pauschal) w.steuerPage()->findChild<QRadioButton *>(QStringLiteral(":rb_pausch"))->click();
    w.nextButton()->click();
    ASSERT_EQ(w.currentPage(), w.auswPage());
  }
  static QString plain(const QString &html) {
    QTextDocument d;
    d.setHtml(html);
    return d.toPlainText();
  }
};

TEST_F(PersPkwWizard, OnePercentWithFlatRateSavesAndBlocksASecondRun) {
  writePeriod();
  // The pay items already stored, kept so that the test can show the new ones are added behind
  // them.
  const std::string before = storedLa2();
  int reloads = 0;
  QObject::connect(&kesa, &tevqKesaIf::persChanged, [&] { ++reloads; });
  {
    tevqKesaPersPkwWizard w(&kesa);
    fillIn(w, "35678.90", "30", true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("PKW-Nutzungs-Assistent / Schritt 5 von 5"));
    EXPECT_EQ(w.finishButton()->text(), QStringLiteral("Speichern"));
    const QString s = plain(w.auswPage()->summary());
    EXPECT_TRUE(s.contains(QStringLiteral("PNR 000001 (Albers, Anna)"))) << s.toStdString();
    // The price is cut down to full hundreds: 35678.90 becomes 35600, and 1 % of that is 356.00.
    EXPECT_TRUE(s.contains(QStringLiteral("356.00 Euro"))) << s.toStdString();
    // 0.03 % of 35600 is 10.68 a month for each kilometre, and 30 km make 320.40. The part taxed
    // at the flat rate, 147.00, is taken out, which leaves 173.40.
    EXPECT_TRUE(s.contains(QStringLiteral("173.40 Euro")));
    EXPECT_TRUE(s.contains(QStringLiteral("147.00 Euro")));
    EXPECT_EQ(w.data()->la_pauschal, "148");
    // Back keeps the answers; forward recomputes.
    w.backButton()->click();
    EXPECT_EQ(w.currentPage(), w.steuerPage());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("PKW-Nutzungs-Assistent / Schritt 4 von 5"));
    w.nextButton()->click();
    ASSERT_TRUE(w.finishButton()->isEnabled());
    w.finishButton()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  // The new items are valid from the current period, and their numbers run on from the one already
  // there.
  EXPECT_EQ(storedLa2(), before + "014=356.00@05.2024#2 015=173.40@05.2024#3 148=147.00@05.2024#4 ");
  // The company must know each pay item the employee now uses. 149 was not needed and must not be
  // added.
  EXPECT_TRUE(firmaHasLa("014") && firmaHasLa("015") && firmaHasLa("148"));
  EXPECT_FALSE(firmaHasLa("149"));
  EXPECT_EQ(kesa.firmaSaves, std::vector<int>{0});
  EXPECT_EQ(reloads, 1);

  // The second wizard finds the items just saved and shows one page with a notice in place of the
  // questions.
  tevqKesaPersPkwWizard again(&kesa);
  again.show();
  EXPECT_EQ(again.data()->blocked, 1);
  EXPECT_EQ(again.pageCount(), 1);
  EXPECT_EQ(again.finishButton()->text(), QStringLiteral("Beenden"));
  EXPECT_FALSE(again.nextButton()->isVisible());
  const QString notice = plain(again.methodePage()->notice()->toHtml());
  EXPECT_TRUE(notice.contains(QStringLiteral("014"))) << notice.toStdString();
  EXPECT_LT(notice.indexOf(QStringLiteral("014")), notice.indexOf(QStringLiteral("148")));
  // "Beenden" closes without saving, so the number of company saves stays at one.
  again.finishButton()->click();
  EXPECT_EQ(kesa.firmaSaves.size(), 1u);
}

TEST_F(PersPkwWizard, BlockingByFileKindAndEndOfValidity) {
  // The end month still counts: in 05.2024 an item that ended in 04.2024 is no obstacle, one that
  // ends in 05.2024 is, and so is one without an end. Items in the NEU and NACH files block too,
  // those in the BASE file do not.
  const struct {
    int type;
    const char *validTo;
    int blocked;
  } cases[] = {
      {SPOOL_FT_PERSONAL, "04.2024", 2}, {SPOOL_FT_PERSONAL, "05.2024", 1},
      {SPOOL_FT_PERSONAL, nullptr, 1},   {SPOOL_FT_PERSONAL_NEU, nullptr, 1},
      {SPOOL_FT_PERSONAL_NACH, "12.2024", 1}, {SPOOL_FT_PERSONAL_BASE, nullptr, 2},
  };
  for (const auto &c : cases) {
    // The folder is cleared in each round, or the file of an earlier row would go on blocking.
    std::filesystem::remove_all(kesa.currentZrDir());
    writePeriod();
    writeFile(c.type, "015", c.validTo);
    tevqKesaPersPkwWizard w(&kesa);
    EXPECT_EQ(w.data()->blocked, c.blocked) << c.type << " " << (c.validTo ? c.validTo : "-");
  }
}

TEST_F(PersPkwWizard, LogbookEndsAtStepTwoOfTwo) {
  writePeriod();
  tevqKesaPersPkwWizard w(&kesa);
  w.show();
  // The number of steps depends on the method, so the title leaves it open until the first page is
  // left.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("PKW-Nutzungs-Assistent / Schritt 1 von ..."));
  w.methodePage()->rbFbuch()->click();
  EXPECT_EQ(w.data()->methode, 2);
  w.nextButton()->click();
  EXPECT_EQ(w.currentPage(), w.fbuchPage());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("PKW-Nutzungs-Assistent / Schritt 2 von 2"));
  // The logbook path ends here with nothing to save; back is the way to another method.
  EXPECT_FALSE(w.nextButton()->isEnabled());
  EXPECT_FALSE(w.finishButton()->isEnabled());
  w.backButton()->click();
  EXPECT_EQ(w.currentPage(), w.methodePage());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("PKW-Nutzungs-Assistent / Schritt 1 von ..."));
}

TEST_F(PersPkwWizard, EmptyPriceStaysOnPageAndEmptyDistanceGivesOnly014) {
  writePeriod();
  tevqKesaPersPkwWizard w(&kesa);
  w.show();
  w.nextButton()->click();
  // The answer is laid ready before the click, because the message appears while the click is
  // still being handled.
  answers.answer(0);  // the field's own message
  w.nextButton()->click();
  EXPECT_EQ(w.currentPage(), w.bruttoPage());
  // 99.99 is below one full hundred and is cut down to 0, so item 014 comes to 0.00.
  w.bruttoPage()->field()->setText(QStringLiteral("99.99"));
  w.nextButton()->click();
  w.nextButton()->click();  // no distance
  w.steuerPage()->findChild<QRadioButton *>(QStringLiteral(":rb_pausch"))->click();
  w.nextButton()->click();
  EXPECT_EQ(w.data()->betrag_014, "0.00");
  // Without a distance there is no amount for the commute. Both texts stay empty rather than
  // "0.00", even though the flat rate was chosen.
  EXPECT_TRUE(w.data()->betrag_015.empty());
  EXPECT_TRUE(w.data()->betrag_pauschal.empty());
}

TEST_F(PersPkwWizard, FailedWriteKeepsWizardOpenAndFileUnchanged) {
  writePeriod();
  const std::string master = file(SPOOL_FT_PERSONAL);
  const std::string old = bytes(master);
  // Copied, because the folder is renamed in the handler and must get its old name back
  // afterwards.
  const std::string dir = kesa.currentZrDir();
  // The period folder goes away while the company is written: the employee
  // file cannot be written afterwards.
  QObject::connect(&kesa, &tevqKesaIf::firmaChanged,
                   [&] { std::filesystem::rename(dir, dir + ".away"); });
  tevqKesaPersPkwWizard w(&kesa);
  fillIn(w, "35678.90", "30", false);
  w.finishButton()->click();
  // Moved back before the checks, since the employee's file is read again under its old path.
  std::filesystem::rename(dir + ".away", dir);
  EXPECT_TRUE(w.isVisible());
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_EQ(bytes(master), old);
  ASSERT_FALSE(errs.texts.empty());
  EXPECT_NE(errs.texts.back().find("savePersonalXML() fails"), std::string::npos)
      << errs.texts.back();
}

TEST_F(PersPkwWizard, FailedCompanyWriteWritesNoEmployeeFile) {
  writePeriod();
  const std::string master = file(SPOOL_FT_PERSONAL);
  const std::string old = bytes(master);
  // The company is saved first, so its failure has to stop the run before the employee's file is
  // touched and before persChanged is sent.
  kesa.setSaveFirmaResult(1);
  int reloads = 0;
  QObject::connect(&kesa, &tevqKesaIf::persChanged, [&] { ++reloads; });
  tevqKesaPersPkwWizard w(&kesa);
  fillIn(w, "35678.90", "30", true);
  w.finishButton()->click();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(bytes(master), old);
  EXPECT_EQ(reloads, 0);
  ASSERT_FALSE(errs.texts.empty());
  EXPECT_NE(errs.texts.back().find("saveFirmaXML() fails"), std::string::npos);
}

TEST_F(PersPkwWizard, GuardRefusesWithAMessage) {
  writePeriod();
  // The guard has to pass once at the start; only then do the refusals below show the effect of
  // the changed condition.
  EXPECT_TRUE(tevqKesaBenefitGuard(&kesa));
  const struct {
    const char *what;
    std::function<void()> set, reset;
  } cases[] = {
      {"no employee", [&] { kesa.setCurrentPnr(0); }, [&] { kesa.setCurrentPnr(1); }},
      {"read-only period", [&] { kesa.setReadOnly(true); }, [&] { kesa.setReadOnly(false); }},
      {"person group", [&] { kesa.refusePsgrp(p->pgrp && *p->pgrp ? atoi(p->pgrp) : -1); }, [] {}},
  };
  for (const auto &c : cases) {
    c.set();
    // Each refusal shows a message, so an answer must be ready before the guard is called.
    answers.answer(0);
    EXPECT_FALSE(tevqKesaBenefitGuard(&kesa)) << c.what;
    c.reset();
  }
  ke_fixture_set(&p->is_del, "1");
  // The mark is set in memory, so the period is written again to bring it into the stored file.
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2024, 5, st), 0);
  answers.answer(0);
  EXPECT_FALSE(tevqKesaBenefitGuard(&kesa));
}

}  // namespace

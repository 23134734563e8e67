// The maternity-benefit-supplement wizard over real employee files: the new
// case from the expected date to the saved figures, the step captions of the
// paths, back and forward, the correction after the birth, and the results
// that must not be saved.

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include "../../benefits/tests/ke_benefit_fixture.h"
#include "../../tests/ke_person_actions.h"
#include "tevQTextBrowser.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersMsWizard.h"
#include "tevqKesaPersMsWizardAusw.h"
#include "tevqKesaPersMsWizardPages.h"

namespace {

// Drives the wizard page by page against a real personal file and compares the supplement fields
// stored there before and after. SetUp writes the January 2025 period that a wizard then opens;
// storeMs can plant an earlier case in it, which turns the wizard from mode 1, a new case, to mode
// 2, a correction. The tests move with the wizard's own buttons, check page and caption on the
// way, and read results from data(), from the result page's text or through storedMs. A wizard
// computes when it enters the result page and writes when its finish button is clicked.
class PersMsWizard : public BenefitWizardTest {
 protected:
  void SetUp() override {
    BenefitWizardTest::SetUp();
    // The current period and the period written next must be the same, as the wizard works on the
    // current one. A test that needs another month repeats both steps.
    kesa.setCurrent(100, 2025, 1);
    ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 1, st), 0) << st.text();
  }
  std::string caption(const tevqKesaPersMsWizard &w) const {
    return w.windowTitle().toStdString();
  }
  // ASSERT_NE leaves just this helper when the button is missing; the calling test runs on.
  // QAbstractButton::click does nothing on a disabled button, so a wrong state shows up in the
  // checks that follow.
  static void click(QWidget *page, const char *name) {
    auto *b = page->findChild<QAbstractButton *>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  // The master file's supplement fields "FL|PLAN|BEG|END|SATZ|BRUTTO|NETTO".
  std::string storedMs() {
    ke_xml_personal *doc = stored(file(SPOOL_FT_PERSONAL));
    std::string s;
    if (doc && doc->personal) {
      const l_xml2_el_personal *q = doc->personal;
      // A null field becomes "-" and an empty one stays empty, so the two remain distinct in a
      // comparison. The text is copied into s before doc is freed.
      for (const char *v : {q->fl_msgz, q->msgz_plan_term, q->msgz_s_frist_beg,
                            q->msgz_s_frist_end, q->msgz_t_satz, q->msgz_brutto, q->msgz_netto})
        s += std::string(v ? v : "-") + "|";
    }
    ke_xml_personal_free(doc);
    return s;
  }
  // Plants a case as if saved earlier, with 52.00 matching the pay of 3000.00 and 1950.00. Begin
  // and end of the protection period keep what the file held. Call it before building the wizard,
  // which picks its mode in the constructor.
  void storeMs(const char *plan) {
    ke_xml_personal *doc = stored(file(SPOOL_FT_PERSONAL));
    ASSERT_TRUE(doc && doc->personal);
    l_xml2_el_personal *q = doc->personal;
    ke_xml_set_text(&q->fl_msgz, "on");
    ke_xml_set_text(&q->msgz_plan_term, plan);
    ke_xml_set_text(&q->msgz_t_satz, "52.00");
    ke_xml_set_text(&q->msgz_brutto, "3000.00");
    ke_xml_set_text(&q->msgz_netto, "1950.00");
    ASSERT_EQ(savePersonalXML(q, file(SPOOL_FT_PERSONAL).c_str(), 100, KE_PERSONAL_TYPE, st), 0);
    ke_xml_personal_free(doc);
  }
  // Fills the pay of the three months; days of the first month.
  void fillPay(tevqKesaPersMsWizard &w, const char *net, const char *days) {
    tevqKesaPersMsWizardLene *lene = w.lenePage();
    for (int i = 0; i < 3; ++i) {
      lene->grossField(i)->setText(QStringLiteral("3000.00"));
      lene->netField(i)->setText(QString::fromLatin1(net));
    }
    // The days lower the divisor of the daily rate: with 1950.00 net a month, "" gives 5850 / 90 -
    // 13 = 52.00 and "5" gives 5850 / 85 - 13 = 55.82.
    lene->daysField(0)->setText(QString::fromLatin1(days));
  }
  std::string resultText(tevqKesaPersMsWizard &w) {
    return w.auswPage()->browser()->toPlainText().toStdString();
  }
};

TEST_F(PersMsWizard, NewCaseSavesProtectionPeriodAndPay) {
  const std::string before = storedMs();
  tevqKesaPersMsWizard w(&kesa);
  w.show();
  ASSERT_EQ(w.mode(), 1);
  EXPECT_EQ(w.currentPage(), w.termPage());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 1 von 5");
  EXPECT_FALSE(w.backButton()->isVisible());
  // Only a complete, real date enables "Weiter".
  const struct {
    const char *text;
    bool next;
  } dates[] = {{"15.08", false},      {"15.08.2", false}, {"31.02.2025", false},
               {"15.08.25", true},    {"15.08.202", false}, {"15.8.2025", true}};
  // The order of the rows matters: the last one is valid and leaves 15.08.2025 in the field, the
  // date the rest of the test computes with and saves. A year of two digits is completed, one of
  // three is refused.
  for (const auto &c : dates) {
    w.termPage()->termField()->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(w.nextButton()->isEnabled(), c.next) << c.text;
  }
  EXPECT_STREQ(w.data()->term, "15.08.2025");
  // A premature birth needs its date too; back to normal drops that need.
  click(w.termPage(), ":rb_term_fgeb");
  EXPECT_TRUE(w.termPage()->fgebField()->isVisible());
  EXPECT_FALSE(w.nextButton()->isEnabled());
  click(w.termPage(), ":rb_term_norm");
  EXPECT_EQ(w.data()->kz_fgeb, 2);
  EXPECT_TRUE(w.nextButton()->isEnabled());

  // Without parental leave the page for its end date is skipped, so three clicks lead from the
  // date page to the pay page.
  const char *const captions[] = {"2 von 5", "3 von 5", "4 von 5"};
  for (const char *c : captions) {
    w.nextButton()->click();
    EXPECT_EQ(caption(w), std::string("Mutterschaftsgeld-Assistent / ") + c);
  }
  ASSERT_EQ(w.currentPage(), w.lenePage());
  EXPECT_FALSE(w.nextButton()->isEnabled());
  fillPay(w, "1950.00", "");
  ASSERT_TRUE(w.nextButton()->isEnabled());
  w.nextButton()->click();
  ASSERT_EQ(w.currentPage(), w.auswPage());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 5 von 5");
  EXPECT_FALSE(w.nextButton()->isVisible());
  EXPECT_EQ(w.finishButton()->text(), QStringLiteral("Speichern"));
  ASSERT_TRUE(w.finishButton()->isEnabled()) << resultText(w);
  EXPECT_NE(resultText(w).find("Albers, Anna"), std::string::npos) << resultText(w);
  EXPECT_NE(resultText(w).find("52.00 Euro"), std::string::npos);
  // Reaching the result page must not touch the file; the fields may change at the click on the
  // finish button and no sooner.
  EXPECT_EQ(storedMs(), before);
  w.finishButton()->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(storedMs(), "on|15.08.2025|04.07.2025|10.10.2025|52.00|3000.00|1950.00|");
}

TEST_F(PersMsWizard, ParentalLeaveStepsBackAndForwardRecomputes) {
  tevqKesaPersMsWizard w(&kesa);
  w.show();
  w.termPage()->termField()->setText(QStringLiteral("15.08.2025"));
  w.nextButton()->click();
  w.nextButton()->click();
  ASSERT_EQ(w.currentPage(), w.ezPage());
  click(w.ezPage(), ":rb_ez_yes");
  w.nextButton()->click();
  ASSERT_EQ(w.currentPage(), w.endezPage());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 4 von 7");
  EXPECT_FALSE(w.nextButton()->isEnabled());
  // Leave until 31.07. overlaps the period that would begin on 04.07., so the begin moves to the
  // day after the leave, 01.08.
  w.endezPage()->dateField()->setText(QStringLiteral("31.07.2025"));
  w.nextButton()->click();
  w.nextButton()->click();
  fillPay(w, "1950.00", "5");
  w.nextButton()->click();
  ASSERT_EQ(w.currentPage(), w.auswPage());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 7 von 7");
  EXPECT_EQ(w.auswPage()->sFristBeg(), "01.08.2025");
  EXPECT_STREQ(w.data()->t_satz, "55.82");

  // Back to the pay: the answers stay; forward again recomputes.
  w.backButton()->click();
  ASSERT_EQ(w.currentPage(), w.lenePage());
  EXPECT_TRUE(w.nextButton()->isVisible());
  EXPECT_EQ(w.lenePage()->daysField(0)->text(), QStringLiteral("5"));
  w.lenePage()->daysField(0)->setText(QString());
  w.nextButton()->click();
  EXPECT_STREQ(w.data()->t_satz, "52.00");

  // Back to "Elternzeit": 3 of 5 again; "no" leads to the pay page.
  for (int i = 0; i < 4; ++i) w.backButton()->click();
  ASSERT_EQ(w.currentPage(), w.ezPage());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 3 von 5");
  click(w.ezPage(), ":rb_ez_no");
  w.nextButton()->click();
  ASSERT_EQ(w.currentPage(), w.lenePage());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 4 von 5");
  // The pay typed earlier is still there, so the page can be left at once. With "no" the leave's
  // end date must lose its effect although it was entered, and the begin returns to 04.07.
  w.nextButton()->click();
  EXPECT_EQ(w.auswPage()->sFristBeg(), "04.07.2025");
  // Back on the second page hides the Back button again.
  for (int i = 0; i < 3; ++i) w.backButton()->click();
  ASSERT_EQ(w.currentPage(), w.mehrlPage());
  w.backButton()->click();
  EXPECT_EQ(w.currentPage(), w.termPage());
  EXPECT_FALSE(w.backButton()->isVisible());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 1 von 5");
}

// Pay typed as in German; a figure the field does not take keeps the page
// with the field named, and is never computed with the figure it held before.
TEST_F(PersMsWizard, PayIsComputedFromWhatTheFieldsTake) {
  tevqKesaPersMsWizard w(&kesa);
  ASSERT_TRUE(ke_person_show(&w));
  ASSERT_TRUE(ke_type_into(w.termPage()->termField(), "15.08.2025"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ke_person_click(&w, QStringLiteral("Weiter")));
  tevqKesaPersMsWizardLene *lene = w.lenePage();
  ASSERT_EQ(w.currentPage(), lene);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ke_type_into(lene->grossField(i), "3.000,00"));
    ASSERT_TRUE(ke_type_into(lene->netField(i), "1.950,00"));
  }
  ASSERT_TRUE(ke_type_into(lene->netField(0), "2100,555"));
  // Counting the messages first makes sure that the one checked below was raised by this click.
  const size_t before = answers.shown().size();
  ASSERT_TRUE(ke_person_click(&w, QStringLiteral("Weiter")));
  EXPECT_EQ(w.currentPage(), lene);
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 4 von 5");
  ASSERT_GT(answers.shown().size(), before);
  EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("Dezimalstellen")))
      << answers.shown().back().text.toStdString();
  ASSERT_TRUE(ke_type_into(lene->netField(0), "2.100,00"));
  ASSERT_TRUE(ke_person_click(&w, QStringLiteral("Weiter")));
  ASSERT_EQ(w.currentPage(), w.auswPage());
  // The mean of 2100, 1950 and 1950 is 2000, and 6000 / 90 - 13 gives 53.67. Had the field's
  // earlier 1950 been used, the rate would be 52.00, so the figures tell the two apart.
  EXPECT_STREQ(w.data()->netto, "2000.00");
  EXPECT_STREQ(w.data()->t_satz, "53.67");
}

TEST_F(PersMsWizard, ProblemsOrCancelOrFailedSaveWriteNothing) {
  const std::string before = storedMs();
  {
    tevqKesaPersMsWizard w(&kesa);
    w.show();
    w.termPage()->termField()->setText(QStringLiteral("15.08.2025"));
    for (int i = 0; i < 3; ++i) w.nextButton()->click();
    // 25 lost days in the first month are more than the wizard accepts; the result page then names
    // the problem and offers no saving.
    fillPay(w, "1950.00", "25");
    w.nextButton()->click();
    ASSERT_EQ(w.currentPage(), w.auswPage());
    EXPECT_FALSE(w.finishButton()->isEnabled());
    EXPECT_FALSE(w.finishButton()->isVisible());
    EXPECT_NE(resultText(w).find("zuviele Ausfalltage"), std::string::npos) << resultText(w);
    // F4, the key that saves, is refused (the hidden "Speichern" cannot be
    // clicked at all).
    ASSERT_TRUE(ke_to_front(&w));
    ke_press_key(&w, Qt::Key_F4);
    EXPECT_TRUE(w.isVisible());
    ke_person_click(&w, QStringLiteral("Abbrechen"));
    EXPECT_EQ(w.result(), QDialog::Rejected);
  }
  {
    tevqKesaPersMsWizard w(&kesa);
    w.show();
    w.termPage()->termField()->setText(QStringLiteral("15.08.2025"));
    for (int i = 0; i < 3; ++i) w.nextButton()->click();
    fillPay(w, "1950.00", "");
    w.nextButton()->click();
    ASSERT_TRUE(w.finishButton()->isEnabled());
    kesa.setSaveResult(1);  // the open windows cannot be saved
    w.finishButton()->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(errs.texts.empty());
    w.cancelButton()->click();
  }
  EXPECT_EQ(storedMs(), before);
}

TEST_F(PersMsWizard, CorrectionAfterEarlierPrematureBirth) {
  storeMs("15.08.2025");
  kesa.setCurrent(100, 2025, 1);
  tevqKesaPersMsWizard w(&kesa);
  w.show();
  ASSERT_EQ(w.mode(), 2);
  ASSERT_EQ(w.currentPage(), w.termspPage());
  EXPECT_FALSE(w.backButton()->isVisible());
  EXPECT_NE(w.termspPage()->question()->text().indexOf(QStringLiteral("(15.08.2025)")), -1);
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 1 von 5");
  w.back();  // nothing before the first page
  EXPECT_EQ(w.currentPage(), w.termspPage());
  w.nextButton()->click();
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 2 von 5");
  // Each "yes" here lengthens the path by one page: the total goes from 5 to 6, and to 7 after the
  // premature birth is confirmed.
  click(w.termfrPage(), ":rb_tfr_yes");
  w.nextButton()->click();
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 3 von 6");
  click(w.fgebPage(), ":rb_kz_fgeb_yes");
  w.nextButton()->click();
  ASSERT_EQ(w.currentPage(), w.korrTermPage());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 4 von 7");
  w.korrTermPage()->dateField()->setText(QStringLiteral("20.07.2025"));
  w.nextButton()->click();
  w.nextButton()->click();
  w.nextButton()->click();
  ASSERT_EQ(w.currentPage(), w.auswPage());
  EXPECT_EQ(caption(w), "Mutterschaftsgeld-Assistent / 7 von 7");
  ASSERT_TRUE(w.finishButton()->isEnabled()) << resultText(w);
  w.finishButton()->click();
  // Birth on 20.07. comes 26 days before the planned date. The end fits 20.07. + 84 days + those
  // 26 days = 07.11.; begin, rate and pay stay as they were.
  EXPECT_EQ(storedMs(), "on|15.08.2025|04.07.2025|07.11.2025|52.00|3000.00|1950.00|");
}

TEST_F(PersMsWizard, PlannedDateTooLongAgoOrInvalidGivesNewCase) {
  kesa.setCurrent(100, 2025, 5);
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 5, st), 0) << st.text();
  const struct {
    const char *plan;
    // Counted back from 01.05.2025, 19.09.2024 lies 224 days away and still counts as a case to
    // correct; one day more starts a new one. An empty or impossible date does the same.
    int mode;
  } cases[] = {{"19.09.2024", 2}, {"18.09.2024", 1}, {"", 1}, {"31.02.2025", 1}};
  for (const auto &c : cases) {
    storeMs(c.plan);
    tevqKesaPersMsWizard w(&kesa);
    EXPECT_EQ(w.mode(), c.mode) << c.plan;
  }
}

}  // namespace

// The company-bicycle wizard over real employee files: salary conversion of
// wage type 100 into 642 and 900, the wage-sum file left alone, the notice
// path, missing inputs and the wage types the save could not complete with.

#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include "ke_benefit_fixture.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersRadWizard.h"
#include "tevqKesaPersRadWizardPages.h"

namespace {

// Adds to the shared benefit-wizard fixture a way to change a company wage type's attributes and a
// shortcut through the data page, so that a test can go straight to the summary it wants to check.
class PersRadWizard : public BenefitWizardTest {
 protected:
  void SetUp() override {
    BenefitWizardTest::SetUp();
    // Wage type 100 "Gehalt" is taxable and subject to social insurance.
    setLaAttr("100", "3");
  }
  // Rewrites attr_val of the company wage types whose number matches; a number that matches
  // nothing changes nothing and reports nothing. The tests call it before they build a wizard,
  // because the choice of wage types is expected to follow the attributes found then.
  void setLaAttr(const char *la, const char *attr) {
    for (xml2_list *l = company.firma()->la_list; l; l = l->next) {
      auto *f = static_cast<l_xml2_el_firma_la *>(l->v);
      if (ke_xml_same_text(f->la, la)) ke_xml_set_text(&f->attr_val, attr);
    }
  }
  // Runs the conversion path up to the summary.
  void fillIn(tevqKesaPersRadWizard &w, const char *price, const char *rate) {
    // Page 1 is left with its preset choice, which leads to the data page. The ASSERTs end only
    // this helper, not the calling test, so a test goes on with its own checks even when the path
    // broke here.
    w.show();
    w.nextButton()->click();
    ASSERT_EQ(w.currentPage(), w.seite2());
    w.seite2()->bruttoField()->setText(QString::fromLatin1(price));
    w.seite2()->rateField()->setText(QString::fromLatin1(rate));
    w.nextButton()->click();
    ASSERT_EQ(w.currentPage(), w.seite3());
  }
  // Searching the rendered text instead of the HTML keeps tags and entities from splitting the
  // words a test looks for.
  static QString plain(const QString &html) {
    QTextDocument d;
    d.setHtml(html);
    return d.toPlainText();
  }
};

TEST_F(PersRadWizard, ConversionWritesMasterFileOnlyAndKeepsWageSums) {
  writePeriod();
  // The wage-sum file has to exist before the wizard runs, otherwise there would be no bytes to
  // compare after the save.
  writeFile(SPOOL_FT_PERSONAL_LSUM, nullptr, nullptr);
  const std::string lsum = file(SPOOL_FT_PERSONAL_LSUM, 4, 2024);
  const std::string lsumBytes = bytes(lsum);
  const std::string before = storedLa2();
  tevqKesaPersRadWizard w(&kesa);
  fillIn(w, "3000.00", "80.00");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Jobrad Nutzungsassistent / Schritt 3 von 3"));
  // The test picks no wage type itself: 100 is the wizard's own preselection, possible because
  // SetUp() gave it the attribute "3".
  EXPECT_EQ(w.data()->la, 100);
  EXPECT_EQ(w.data()->sachbezug_betrag, 7);
  const QString s = plain(w.seite3()->summary());
  EXPECT_TRUE(s.contains(QStringLiteral("7.00 Euro"))) << s.toStdString();
  EXPECT_TRUE(s.contains(QStringLiteral("80.00 Euro")));
  ASSERT_TRUE(w.finishButton()->isEnabled());
  w.finishButton()->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Comparing the whole text proves that the old entries are untouched and that exactly two were
  // appended, the benefit of 7.00 before the rate of 80.00.
  EXPECT_EQ(storedLa2(), before + "642=7.00@05.2024#2 900=80.00@05.2024#3 ");
  EXPECT_EQ(bytes(lsum), lsumBytes);
  EXPECT_TRUE(firmaHasLa("642") && firmaHasLa("900"));
}

// The expected figures fit one percent of a quarter of the price, the quarter cut to whole
// hundreds: 749.00 gives 187.25, then 100, then 1; 11900.00 gives 2975, then 2900, then 29. At
// 399.00 the quarter stays below 100, so the benefit is 0, and saving must still be possible.
TEST_F(PersRadWizard, BenefitOfListPrices) {
  writePeriod();
  const struct {
    const char *price;
    int benefit;
  } cases[] = {{"749.00", 1}, {"11900.00", 29}, {"399.00", 0}};
  for (const auto &c : cases) {
    tevqKesaPersRadWizard w(&kesa);
    fillIn(w, c.price, "50.00");
    EXPECT_EQ(w.data()->sachbezug_betrag, c.benefit) << c.price;
    EXPECT_TRUE(w.finishButton()->isEnabled());
  }
}

TEST_F(PersRadWizard, MissingInputsAndImpossibleWageTypesDisableSaving) {
  writePeriod();
  const struct {
    const char *price, *rate, *expect;
  } inputs[] = {{"3000.00", "", "\"Leasingrate\""},
                {"0", "80.00", "muss der \"Bruttolistenpreis\" eingegeben"},
                {"", "", "\"Bruttolistenpreis\" und die \"Leasingrate\""}};
  for (const auto &c : inputs) {
    tevqKesaPersRadWizard w(&kesa);
    // fillIn() also asserts that the summary is reached: missing figures do not hold the user on
    // the data page but are named in the summary, with saving disabled. A price of "0" counts as
    // missing.
    fillIn(w, c.price, c.rate);
    EXPECT_FALSE(w.finishButton()->isEnabled()) << c.expect;
    EXPECT_TRUE(plain(w.seite3()->summary()).contains(QString::fromLatin1(c.expect)))
        << plain(w.seite3()->summary()).toStdString();
  }
  // No eligible wage type: 100 is a benefit in kind now; 200 has no attributes.
  setLaAttr("100", "35");
  {
    tevqKesaPersRadWizard w(&kesa);
    EXPECT_EQ(w.seite2()->laBox()->count(), 0);
    fillIn(w, "3000.00", "80.00");
    EXPECT_EQ(w.data()->la, 0);
    EXPECT_FALSE(w.finishButton()->isEnabled());
  }
  // A converted wage type above 199 would need a four-digit deduction.
  setLaAttr("200", "1");
  {
    tevqKesaPersRadWizard w(&kesa);
    fillIn(w, "3000.00", "80.00");
    // With 100 out of the choice, 200 is preselected. The deduction for 100 is 900, so the same
    // step of 800 leads from 200 to 1000, the number the summary has to name.
    EXPECT_EQ(w.data()->la, 200);
    EXPECT_FALSE(w.finishButton()->isEnabled());
    EXPECT_TRUE(plain(w.seite3()->summary()).contains(QStringLiteral("1000")));
  }
  EXPECT_TRUE(kesa.firmaSaves.empty());
}

// Price and rate typed as in German; a figure the field does not take keeps
// the data page with the field named, never the summary with the figure the
// field held before.
TEST_F(PersRadWizard, RefusedFigureKeepsTheDataPage) {
  writePeriod();
  tevqKesaPersRadWizard w(&kesa);
  // Uses the shown window and typed input, where fillIn() sets the texts directly, because the
  // refusal of a typed figure is what is tested here.
  ASSERT_TRUE(ke_show_window(&w));
  ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  ASSERT_EQ(w.currentPage(), w.seite2());
  ASSERT_TRUE(ke_type_into(w.seite2()->bruttoField(), "3.000,00"));
  ASSERT_TRUE(ke_type_into(w.seite2()->rateField(), "80,00"));
  ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  ASSERT_EQ(w.currentPage(), w.seite3());
  EXPECT_TRUE(plain(w.seite3()->summary()).contains(QStringLiteral("80.00 Euro")));
  ASSERT_TRUE(ke_click_shown(&w, "Zurück"));
  // Three decimals are one too many. The field held 80,00 before, so a summary with 80.00 would be
  // the failure this test looks for.
  ASSERT_TRUE(ke_type_into(w.seite2()->rateField(), "85,555"));
  // The number of messages is taken before the click, so that the check below proves a new message
  // and not an earlier one.
  const size_t before = answers.shown().size();
  ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  EXPECT_EQ(w.currentPage(), w.seite2());
  ASSERT_GT(answers.shown().size(), before);
  EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("Dezimalstellen")));
  ASSERT_TRUE(ke_type_into(w.seite2()->rateField(), "85,50"));
  ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  ASSERT_EQ(w.currentPage(), w.seite3());
  EXPECT_TRUE(plain(w.seite3()->summary()).contains(QStringLiteral("85.50 Euro")));
}

TEST_F(PersRadWizard, InAdditionToSalaryOnlyShowsNotice) {
  writePeriod();
  const std::string before = storedLa2();
  tevqKesaPersRadWizard w(&kesa);
  w.show();
  // The radio button is found by its object name, which therefore has to stay the same in the
  // page.
  w.seite1()->findChild<QRadioButton *>(QStringLiteral(":rb_extra"))->click();
  w.nextButton()->click();
  EXPECT_EQ(w.currentPage(), w.seite4());
  // This path has two steps where the conversion path has three, so the count in the title has to
  // follow the choice on page 1.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Jobrad Nutzungsassistent / Schritt 2 von 2"));
  EXPECT_FALSE(w.nextButton()->isEnabled());
  EXPECT_FALSE(w.finishButton()->isEnabled());
  w.cancelButton()->click();
  EXPECT_EQ(storedLa2(), before);
  EXPECT_TRUE(kesa.firmaSaves.empty());
}

}  // namespace

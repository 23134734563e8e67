// The wage-input list preview: which column a wage type lands in for the
// month after the period (January after December), validity, hidden kinds,
// wage type 97, the company's listed wage types, many rows, and wage-type
// texts shown as text.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../tests/ke_fix_fixture.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevQTextBrowser.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPreviewLv.h"
#include "tevqKesaPushButton.h"

namespace {

// Renders the preview without a dialog and cuts it into its columns, so that a test can tell in
// which column a wage type landed and not merely that it appears somewhere.
class PreviewLv : public KeFixPageTest {
 protected:
  // The employee's fixed wage types in list order.
  std::vector<const l_xml2_el_personal_la2 *> fixed() const {
    // The pointers are borrowed from the employee record. columns() gathers them anew on each
    // call, so changes made between two calls show up in the second.
    std::vector<const l_xml2_el_personal_la2 *> v;
    for (xml2_list *l = pu.p->la2_list; l; l = l->next)
      v.push_back(static_cast<const l_xml2_el_personal_la2 *>(l->v));
    return v;
  }
  // The four columns' inner tables: Fix, Beträge, Stunden, Überstunden.
  std::vector<std::string> columns(const std::string &stdSatz = "15.00") const {
    const std::string t = tevqKesaPreviewLv::html(const_cast<keFakeKesa *>(&kesa), fixed(),
                                                  stdSatz);
    std::vector<std::string> cols;
    size_t p = 0;
    // Each column runs from its opening marker to the next closing one, and the search goes on
    // from there. Were a closing marker missing, the rest of the page would become the last column
    // and the loop would end.
    while ((p = t.find("<td><table>", p)) != std::string::npos) {
      size_t e = t.find("</table></td>", p);
      cols.push_back(t.substr(p, e - p));
      p = e;
    }
    return cols;
  }
  l_xml2_el_firma_la *firmaLa(const char *la, const char *kz, const char *satz,
                              const char *zuschlag) {
    // The wage type has to be added before it is looked up, since the record found is written to
    // at once. A null argument stands for a value the company has not given.
    addFirmaLa(la, "Firmen-LA", "0");
    l_xml2_el_firma_la *f = kesa.getFirmaLa(atoi(la));
    ke_xml_set_text(&f->kz_lv_pos, kz);
    ke_xml_set_text(&f->std_satz, satz);
    ke_xml_set_text(&f->proz_zuschlag, zuschlag);
    return f;
  }
  // Counts matches that do not overlap. The piece must not be empty, as the position would then
  // never move on.
  static int count(const std::string &s, const std::string &piece) {
    int n = 0;
    for (size_t p = 0; (p = s.find(piece, p)) != std::string::npos; p += piece.size()) ++n;
    return n;
  }
};

// The period is June 2024, so the list is for July: 200, which starts in 07.2024, is shown, while
// 500, which ends in 06.2024, is gone. An amount leads to the first column, nothing at all to the
// second, an hourly rate to the third and a surcharge to the fourth.
TEST_F(PreviewLv, ColumnsOfTheNextMonth) {
  addLa2("100", "1", "2500.00", nullptr, nullptr);           // Fix
  addLa2("200", "1", nullptr, "07.2024", nullptr);          // amount to enter
  l_xml2_el_personal_la2 *hours = addLa2("007", "1", nullptr, nullptr, nullptr);
  // An hourly rate of its own is enough for the hours column; no position code is needed, and the
  // page's 15.00 must not replace the 12.50.
  ke_xml_set_text(&hours->std_satz, "12.50");
  l_xml2_el_personal_la2 *rate = addLa2("300", "1", nullptr, nullptr, nullptr);
  ke_xml_set_text(&rate->kz_lv_pos, "2");                  // hours at the page's rate
  l_xml2_el_personal_la2 *sur = addLa2("400", "1", nullptr, nullptr, nullptr);
  ke_xml_set_text(&sur->zuschlag, "25");
  addLa2("500", "1", "40.00", nullptr, "06.2024");          // ended this month
  addLa2("600", "1", "10.00", "08.2024", nullptr);          // starts later
  // Position code 9 hides the wage type even though it has an amount that would otherwise put it
  // in the first column.
  ke_xml_set_text(&addLa2("700", "1", "5.00", nullptr, nullptr)->kz_lv_pos, "9");
  addLa2("097", "1", nullptr, nullptr, nullptr);            // 97 without anything
  const auto c = columns();
  // Has to be an ASSERT, because the checks below index four columns.
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NE(c[0].find("<tr><td>100 Gehalt</td><td align='right'>2500.00</td></tr>"),
            std::string::npos) << c[0];
  EXPECT_NE(c[1].find("<tr><td>200 Zulage</td><td align='right'>......</td></tr>"),
            std::string::npos) << c[1];
  EXPECT_NE(c[2].find("<tr><td>007 Sieben</td><td align='right'>12.50</td>"), std::string::npos)
      << c[2];
  EXPECT_NE(c[2].find("<tr><td>300 Weihnachtsgeld</td><td align='right'>15.00</td>"),
            std::string::npos) << c[2];
  EXPECT_NE(c[3].find("<td>400 Jubiläumsgeld</td><td align='right'>15.00</td><td "
                      "align='right'>.....</td><td align='right'>25</td>"),
            std::string::npos) << c[3];
  EXPECT_NE(c[3].find("<b>%</b>"), std::string::npos);
  // The blank after the number matters: "500" alone would also be found in the 2500.00 of wage
  // type 100. Wage type 097 is listed without a name, so it is searched for without a blank.
  for (const char *hidden : {"500 ", "600 ", "700 ", "097"})
    for (const auto &col : c) EXPECT_EQ(col.find(hidden), std::string::npos) << hidden;
}

// With period 12.2024 the list is for 01.2025: 100 has just started and 200 has ended. With period
// 11.2024 it is for 12.2024: 100 has not started yet, and 200 is still listed because its end
// month counts as valid.
TEST_F(PreviewLv, DecemberLooksAtJanuaryOfTheNextYear) {
  addLa2("100", "1", "1.00", "01.2025", nullptr);
  addLa2("200", "1", "2.00", nullptr, "12.2024");
  kesa.setCurrent(100, 2024, 12);
  auto c = columns();
  EXPECT_NE(c[0].find("100 Gehalt"), std::string::npos);
  EXPECT_EQ(c[0].find("200 Zulage"), std::string::npos);
  kesa.setCurrent(100, 2024, 11);
  c = columns();
  EXPECT_EQ(c[0].find("100 Gehalt"), std::string::npos);
  EXPECT_NE(c[0].find("200 Zulage"), std::string::npos);
}

TEST_F(PreviewLv, WageType97ListedOnlyWithSomethingToShow) {
  l_xml2_el_personal_la2 *la97 = addLa2("097", "1", nullptr, nullptr, nullptr);
  // The cast gives both list entries the same type; a string and a bare nullptr could not form one
  // list. Code "0" and no code at all must behave alike.
  for (const char *kz : {"0", static_cast<const char *>(nullptr)}) {
    ke_xml_set_text(&la97->kz_lv_pos, kz);
    for (const auto &col : columns()) EXPECT_EQ(col.find("<td>097"), std::string::npos) << (kz ? kz : "(none)");
  }
  ke_xml_set_text(&la97->kz_lv_pos, "1");
  EXPECT_NE(columns()[1].find("<td>097</td><td align='right'>......</td>"), std::string::npos);
  // The code goes back to "0" to show that an hourly rate alone is enough to list 97, this time
  // under hours.
  ke_xml_set_text(&la97->kz_lv_pos, "0");
  ke_xml_set_text(&la97->std_satz, "9.00");
  EXPECT_NE(columns()[2].find("<td>097</td><td align='right'>9.00</td>"), std::string::npos);
}

// Code 3 puts a company wage type in the surcharge column. 810 brings its own 20.00 and 50, while
// 820 has neither and falls back to the page's 15.00 and dots for the percentage. A rate does not
// get 830 listed while its code is 0.
TEST_F(PreviewLv, CompanyWageTypesListedOnceFromTheEmployeeWhenPresent) {
  firmaLa("810", "3", "20.00", "50");
  firmaLa("820", "3", nullptr, nullptr);
  firmaLa("830", "0", "9.00", nullptr);   // not listed
  firmaLa("840", "9", "9.00", nullptr);   // hidden
  auto c = columns();
  EXPECT_NE(c[3].find("<td>810 Firmen-LA</td><td align='right'>20.00</td><td "
                      "align='right'>.....</td><td align='right'>50</td>"),
            std::string::npos) << c[3];
  EXPECT_NE(c[3].find("<td>820 Firmen-LA</td><td align='right'>15.00</td><td "
                      "align='right'>.....</td><td align='right'>...</td>"),
            std::string::npos) << c[3];
  for (const char *hidden : {"830", "840"})
    for (const auto &col : c) EXPECT_EQ(col.find(hidden), std::string::npos) << hidden;
  // The employee has 810 (written without leading zeros): only that row.
  l_xml2_el_personal_la2 *own = addLa2("810", "1", nullptr, nullptr, nullptr);
  // These values differ from the company's 20.00 and 50, so the row found shows which of the two
  // records it was built from.
  ke_xml_set_text(&own->std_satz, "33.00");
  ke_xml_set_text(&own->zuschlag, "10");
  c = columns();
  EXPECT_EQ(count(c[3], "810 Firmen-LA"), 1) << c[3];
  EXPECT_NE(c[3].find("<td align='right'>33.00</td><td align='right'>.....</td><td "
                      "align='right'>10</td>"),
            std::string::npos) << c[3];
}

TEST_F(PreviewLv, ManyWageTypesAndUserTextsAsText) {
  // Adds 300 company wage types, 1000 to 1299, each with code 1 and so in the amounts column. One
  // is renamed below, which leaves 299 rows with the common name.
  for (int i = 1000; i < 1300; ++i) {
    char nr[16];
    snprintf(nr, sizeof nr, "%d", i);
    firmaLa(nr, "1", nullptr, nullptr);
  }
  ke_xml_set_text(&kesa.getFirmaLa(1000)->name, "<b>Bonus</b> & \"mehr\"");
  const auto c = columns("<i>");
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(count(c[1], "Firmen-LA</td><td align='right'>......</td>"), 299);
  EXPECT_NE(c[1].find("<td>1000 &lt;b&gt;Bonus&lt;/b&gt; &amp; &quot;mehr&quot;</td>"),
            std::string::npos);
  // The hourly rate is looked for in the whole page, as columns() returns no more than the inner
  // tables.
  const std::string all =
      tevqKesaPreviewLv::html(&kesa, fixed(), "<i>");
  EXPECT_GT(all.size(), 4096u);
  EXPECT_NE(all.find("Stundensatz: &lt;i&gt;"), std::string::npos);
  // The search includes "Bonus" because the page has bold tags of its own, such as the percent
  // heading.
  EXPECT_EQ(all.find("<b>Bonus"), std::string::npos);
}

TEST_F(PreviewLv, DialogShowsThePage) {
  addLa2("100", "1", "2500.00", nullptr, nullptr);
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  ASSERT_FALSE(err);
  // The field is changed after the record was loaded, so 17.25 in the preview proves that the
  // dialog takes the rate from the page's field and not from the employee record.
  page.stdSatzField()->setText(QStringLiteral("17.25"));
  tevqKesaPreviewLv d(&kesa, &page);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Vorschau Abrechnungsliste"));
  const QString text = d.browser()->toPlainText();
  for (const char *piece : {"Fix", "Variabel", "Stundensatz: 17.25", "Beträge", "Stunden",
                            "Überstunden/Zuschläge", "100 Gehalt", "2500.00"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(piece))) << piece;
  d.closeButton()->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The page's button runs it modally.
  page.previewButton()->click();
  // Exactly one dialog is recorded: the one above was built and closed without being run modally,
  // so the entry comes from the page's button.
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaPreviewLv"));
}

}  // namespace

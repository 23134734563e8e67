// The sum reconciliation window over period folders written with the
// program's writers: the overview rows and their texts, the drill-down with
// its hrefs and subtotals, the gross mode, and the way into the employee
// record.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDialogButtonBox>

#include "ke_by_hand.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_window_fit.h"
#include "ke_k_nav.h"
#include "ke_la_attr_bits.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaPushButton.h"
#include "tevq_kesa_abst.h"

namespace {

constexpr int kAbstWinFkn = 8;

// Records the steps of each path handed to navigateTo.
class AbstNavKesa : public keFakeKesa {
 public:
  // The recorded paths begin after the first '>' of the dump. If a dump had none, find would give
  // npos, npos + 1 is 0, and the whole text would be kept.
  std::vector<std::string> paths;
  void navigateTo(tevqKesaKNav *path) override {
    std::string d = tevqKesaKNavDump(path);
    paths.push_back(d.substr(d.find('>') + 1));
  }
};

// Gives a test an empty period folder and a company with a fixed set of wage types. A test builds
// employees with person and move, saves them with write, and only then lets the window collect,
// since the window reads the files and not these objects. Tables are compared as text through cell
// and row, and input goes through real mouse and key events. The fixture owns the company and the
// employees and frees them at the end.
class AbstWin : public ::testing::Test {
 protected:
  KeFixtureGlobals g;
  AbstNavKesa kesa;
  KeFixtureStack st;
  l_xml2_el_firma *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  std::vector<l_xml2_el_personal *> people;

  AbstWin() {
    ke_gui_app();
    g.addCompanyKey(kAbstWinFkn, "Fenster GmbH");
    kesa.setGlobals(g.globals());
    kesa.setCurrent(kAbstWinFkn, 2025, 4);
    // The main window gets only the pointer. The destructor of the fixture frees the company, so
    // nothing may use it through kesa after that.
    kesa.setCurrentFirma(firma);
    for (const char *la : {"99", "100", "110", "190", "200", "220", "330", "440", "550", "660",
                           "770", "880"})
      addLa(la, "0", la[0] == '2' ? "Zulage" : "");
    // The attribute makes 300 a deduction in gross mode: an amount of 4 is then shown and summed
    // as -4,00.
    addLa("300", std::to_string(LA_ATTR_BRUTTOABZUG_BASIS).c_str(), "Abzug");
    // write saves straight into this folder, so it has to exist first. It starts without employee
    // files, which the test of the empty folder relies on.
    std::filesystem::create_directories(kesa.currentZrDir());
  }
  ~AbstWin() override {
    for (auto *p : people) l_xml2_el_personal_free(p);
    l_xml2_el_firma_free(firma);
  }
  void addLa(const char *la, const char *attr, const char *name) {
    auto *f = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
    ke_fixture_set(&f->la, la);
    ke_fixture_set(&f->attr_val, attr);
    ke_fixture_set(&f->name, name);
    tev_xml2_el_list_append(&firma->la_list, f);
  }
  // The returned employee stays the property of the fixture and must not be freed by the test. Two
  // calls with the same number give two separate records, which is how a regular and a
  // back-payment record of one employee are made.
  l_xml2_el_personal *person(int pnr) {
    auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    ke_fixture_set(&p->pnr, std::to_string(pnr).c_str());
    people.push_back(p);
    return p;
  }
  // Without std the movement is a plain amount. With it, betrag acts as the rate: 8 hours at 12.5
  // show only the hours in normal mode and give 100,00 in gross mode.
  void move(l_xml2_el_personal *p, const char *la, const char *betrag, const char *std = nullptr) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    ke_fixture_set(&u->la, la);
    ke_fixture_set(&u->betrag, betrag);
    ke_fixture_set(&u->std, std);
    tev_xml2_el_list_append(&p->ums_list, u);
  }
  // The name has to fit the record. 0000420000p.xml is the regular file of employee 42, and
  // 0000420325pa.xml, written with the back-payment type, belongs to month 03 of year 25.
  void write(l_xml2_el_personal *p, const std::string &name, const char *type = nullptr) {
    const std::string path = std::string(kesa.currentZrDir()) + "/" + name;
    ASSERT_EQ(savePersonalXML(p, path.c_str(), kAbstWinFkn, type, st), 0) << st.text();
  }
  static std::string cell(QTableWidget *t, int r, int c) {
    QTableWidgetItem *i = t->item(r, c);
    // A missing item and an empty one both read as "", so the row comparisons do not tell them
    // apart.
    return i ? i->text().toStdString() : "";
  }
  static std::string href(QTableWidget *t, int r, int c) {
    // The cast gives null for a missing cell and for a plain item alike, so both come back without
    // an href.
    auto *i = dynamic_cast<tevqKesaAbstTableItem *>(t->item(r, c));
    return i ? i->href() : "";
  }
  // Row r as "c0|c1|...".
  static std::string row(QTableWidget *t, int r) {
    std::string out;
    for (int c = 0; c < t->columnCount(); ++c) out += (c ? "|" : "") + cell(t, r, c);
    return out;
  }
  // Double-clicks the cell as a clerk does (it need not hold a value).
  static void dclick(QTableWidget *t, int r, int c) {
    // The position comes from the model index and not from an item, because tests also click cells
    // that have no item.
    const QModelIndex at = t->model()->index(r, c);
    ASSERT_TRUE(at.isValid() && t->isVisible());
    // Scrolling has to come before the rectangle is taken. For a row outside the visible part the
    // point would otherwise lie beyond the viewport and the click would miss.
    t->scrollTo(at);
    const QPoint p = t->visualRect(at).center();
    // The view accepts a double click only on the cell that was pressed before, so a single click
    // goes first. The events are sent to the viewport, whose coordinates visualRect uses.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
  }
  // Clicks the visible, enabled button or check box with the text.
  static void click(QWidget *w, const char *text) {
    QAbstractButton *found = nullptr;
    // Hidden and disabled buttons are passed over and the '&' of the keyboard shortcut is ignored,
    // so "Zurück" finds "&Zurück". If several match, the last one is clicked.
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
      if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == QString::fromLatin1(text))
        found = b;
    ASSERT_NE(found, nullptr) << text;
    QTest::mouseClick(found, Qt::LeftButton);
  }
  // Finds the row whose column col reads text.
  static int find(QTableWidget *t, int col, const std::string &text) {
    // The first match counts, and -1 means that there is none. cell gives "" for row -1, so a
    // failed search shows up as a mismatch in the comparison.
    for (int r = 0; r < t->rowCount(); ++r)
      if (cell(t, r, col) == text) return r;
    return -1;
  }
};

TEST_F(AbstWin, EmptyFolderShowsOnlyTheTotal) {
  tevqKesaAbst dlg(&kesa);
  ASSERT_TRUE(dlg.constructed());
  ASSERT_EQ(dlg.dispUpdate(), 0);
  EXPECT_EQ(dlg.overviewTable()->rowCount(), 0);
  // Six columns: number, text, hours, amounts of the movements, amounts from the second list, and
  // the total. Without files the value cells stay empty rather than reading 0,00.
  EXPECT_EQ(row(dlg.overviewTotals(), 0), "|Gesamt||||");
}

// With the online help, its button keeps clear of the check boxes; every
// caption has its room, at the test font and at a larger desktop font.
TEST_F(AbstWin, WindowFitsItsTexts) {
  // The help button belongs to the window only with the online help on, so this is set before the
  // window is built.
  kesa.setOnlineHelp(true);
  for (const double pt : {0.0, 11.0}) {
    SCOPED_TRACE(pt);
    // The size is declared before the window, so the window is built with it and is destroyed
    // before the font goes back. 0.0 stands for the test font and creates nothing.
    std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
    tevqKesaAbst dlg(&kesa);
    ASSERT_NE(dlg.helpButton(), nullptr);
    dlg.show();
    const std::string faults =
        ke_window_fault_text(&dlg, pt > 0 ? KeFitCheck::Captions : KeFitCheck::All);
    EXPECT_TRUE(faults.empty()) << faults;
    // The buttons beside the check boxes stand in one row in the desktop's
    // order, Hilfe at its left end as in every row.
    auto *box = dlg.findChild<QDialogButtonBox *>();
    ASSERT_NE(box, nullptr);
    std::vector<int> xs;
    for (QAbstractButton *b : box->buttons())
      if (b->isVisible()) xs.push_back(b->mapTo(&dlg, QPoint()).x());
    ASSERT_EQ(xs.size(), 3u) << "Drucken, Aktualisieren, Schließen";
    const int help = dlg.helpButton()->mapTo(&dlg, QPoint()).x();
    EXPECT_LT(help, *std::min_element(xs.begin(), xs.end()));
    const QWidget *close = box->buttons().front();
    const auto middle = [&dlg](const QWidget *b) {
      return b->mapTo(&dlg, QPoint()).y() + b->height() / 2;
    };
    // The middles are compared, not the top edges, so buttons of different height still count as
    // one row. One pixel is left for rounding.
    EXPECT_NEAR(middle(dlg.helpButton()), middle(close), 1);
    dlg.hide();
  }
}

// Wage-type numbers, texts, amounts and the column titles (in gross mode
// "Gesamt-Brutto") whole at the test font and at 11 pt, in the overview and
// in the drill-down.
TEST_F(AbstWin, ValuesAndTitlesReadWhole) {
  l_xml2_el_personal *p = person(123456);
  // The long number, the seven-digit products and the negative amount are chosen to need wide
  // columns.
  move(p, "200", "123456.78", "12.5");
  move(p, "220", "-98765.43");
  ke_fixture_add_la2(p, "100", "654321.09", nullptr, nullptr);
  write(p, "1234560000p.xml");
  // Gross mode is switched on through the configuration before a window is made, so the windows
  // start in it and carry the longer title.
  ke_xml_set_text(&kesa.config()->fl_disp_abst_br, "1");
  const auto make = [&] { return std::make_unique<tevqKesaAbst>(&kesa); };
  std::string cut = ke_values_fit_both(make, {""});
  EXPECT_TRUE(cut.empty()) << cut;
  for (const double pt : {0.0, 11.0}) {
    SCOPED_TRACE(pt);
    std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
    tevqKesaAbst dlg(&kesa);
    dlg.show();
    // Pending layout events have to run before positions and widths are measured.
    QCoreApplication::processEvents();
    QTableWidget *t = dlg.overviewTable();
    const int r200 = find(t, 0, "200");
    ASSERT_GE(r200, 0);
    EXPECT_EQ(cell(t, r200, 3), "1.543.209,75");  // 12.5 hours at 123456.78
    // The clerk double-clicks the row's cell.
    t->scrollToItem(t->item(r200, 5));
    const QPoint at = t->visualItemRect(t->item(r200, 5)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(dlg.drillDownShown());
    QCoreApplication::processEvents();
    for (const std::string &f : ke_value_faults(&dlg)) ADD_FAILURE() << f;
  }
  ke_xml_set_text(&kesa.config()->fl_disp_abst_br, nullptr);
}

// The rows are one line high with their text in the middle (Qt 3's
// alignment numbers put it at the bottom of rows twice that high), the
// totals end where the list's cells do, and a group's title says what it
// stands for in its tool tip.
TEST_F(AbstWin, RowsReadAsALineAndTheTotalsAsWideAsTheList) {
  l_xml2_el_personal *p = person(42);
  // One wage type from each of three groups gives three title rows, which the list of tool tips
  // below counts on.
  for (const char *la : {"100", "110", "190"}) move(p, la, "1");
  write(p, "0000420000p.xml");
  for (const double pt : {0.0, 11.0}) {
    SCOPED_TRACE(pt);
    std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
    tevqKesaAbst dlg(&kesa);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QCoreApplication::processEvents();
    QTableWidget *t = dlg.overviewTable();
    ASSERT_GT(t->rowCount(), 0);
    const int line = t->fontMetrics().height();
    for (int r = 0; r < t->rowCount(); ++r) {
      // The 8 pixels leave room for padding and grid, but not for a second line of text.
      EXPECT_LE(t->rowHeight(r), line + 8) << r;
      for (int c = 0; c < t->columnCount(); ++c)
        if (QTableWidgetItem *it = t->item(r, c))
          EXPECT_TRUE(it->textAlignment() & Qt::AlignVCenter) << r << "," << c;
    }
    QTableWidget *sum = dlg.overviewTotals();
    // The edge of the viewport is used because it ends where the cells do and leaves out a
    // vertical scroll bar. The totals may differ from it by two frame widths either way.
    const int cellsRight = t->viewport()->mapTo(&dlg, QPoint(t->viewport()->width(), 0)).x();
    EXPECT_LE(sum->mapTo(&dlg, QPoint(sum->width(), 0)).x(), cellsRight + 2 * t->frameWidth());
    EXPECT_GE(sum->mapTo(&dlg, QPoint(sum->width(), 0)).x(), cellsRight - 2 * t->frameWidth());
    std::vector<std::string> tips;
    for (int r = 0; r < t->rowCount(); ++r)
      if (!t->item(r, 1)->toolTip().isEmpty()) tips.push_back(t->item(r, 1)->toolTip().toStdString());
    EXPECT_EQ(tips, (std::vector<std::string>{
                        "Lohnarten mit den Endziffern 00 bis 09 und Lohnart 099",
                        "Lohnarten mit den Endziffern 10 bis 19",
                        "Lohnarten mit den Endziffern 90 bis 99 (ohne Lohnart 099)"}));
  }
}

TEST_F(AbstWin, OverviewRowsAndGroupTexts) {
  l_xml2_el_personal *p = person(42);
  // The wage types are entered out of order, so the expected order has to come from the window. It
  // groups by the last two digits and puts x10-x19 after x70-x79, not second.
  for (const char *la : {"880", "110", "190", "770", "220", "330", "440", "550", "660", "100"})
    move(p, la, "1");
  // These two cancel out. Wage type 200 still gets its row, because it has movements, but its sum
  // of 0 leaves the value cells empty.
  move(p, "200", "-1");
  move(p, "200", "1");
  // 99 is shown as 099 and belongs to the first group although it ends in 99. Its amount comes
  // from the second list and so lands in column 4.
  ke_fixture_add_la2(p, "99", "10", nullptr, nullptr);
  write(p, "0000420000p.xml");
  tevqKesaAbst dlg(&kesa);
  ASSERT_EQ(dlg.dispUpdate(), 0);
  QTableWidget *t = dlg.overviewTable();
  std::vector<std::string> rows;
  for (int r = 0; r < t->rowCount(); ++r) rows.push_back(cell(t, r, 0) + "|" + cell(t, r, 1));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "099|", "100|", "200|Zulage", "|Gesamt 099, x00-x09", "220|Zulage",
                      "|Gesamt x20-x29", "330|", "|Gesamt x30-x39", "440|", "|Gesamt x40-x49",
                      "550|", "|Gesamt x50-x59", "660|", "|Gesamt x60-x69", "770|",
                      "|Gesamt x70-x79", "110|", "|Gesamt x10-x19", "880|", "|Gesamt x80-x89",
                      "190|", "|Gesamt x90-x98"}));
  EXPECT_EQ(row(t, 0), "099||||10,00|10,00");
  EXPECT_EQ(row(t, 2), "200|Zulage||||");  // sums of 0: empty value cells
  // The 1,00 is from wage type 100 and the 10,00 from 099. Wage type 200 adds nothing.
  EXPECT_EQ(row(t, 3), "|Gesamt 099, x00-x09||1,00|10,00|11,00");
  // The last digit is the column: u2001 is wage type 200 in column 1, and u2203 is 220 in column
  // 3.
  EXPECT_EQ(href(t, 2, 1), "u2001");
  EXPECT_EQ(href(t, 4, 3), "u2203");
  EXPECT_EQ(href(t, 21, 5), "g0905");
  // Ten wage types with 1 each make the 10,00 in the movement column. The second list adds another
  // 10,00, giving 20,00.
  EXPECT_EQ(row(dlg.overviewTotals(), 0), "|Gesamt||10,00|10,00|20,00");
  EXPECT_EQ(href(dlg.overviewTotals(), 0, 5), "t005");
  EXPECT_EQ(t->item(3, 5)->foreground().color(), QColor(Qt::red));
}

TEST_F(AbstWin, DrillDownHrefsAndNavigation) {
  l_xml2_el_personal *a = person(42);
  // Outside gross mode a movement with hours counts only by its hours. The 12.50 is therefore
  // missing from the row checked below, whose 10,00 is the 7 of the back payment plus the 3 of
  // employee 123456.
  move(a, "200", "12.50", "2");
  ke_fixture_add_la2(a, "200", "100", nullptr, nullptr);
  write(a, "0000420000p.xml");
  l_xml2_el_personal *back = person(42);
  move(back, "200", "7");
  write(back, "0000420325pa.xml", KE_PERSONAL_NACH_TYPE);
  l_xml2_el_personal *big = person(123456);
  move(big, "200", "3");
  write(big, "1234560000p.xml");

  tevqKesaAbst dlg(&kesa);
  // dclick insists on a visible table, so the window has to be shown first.
  dlg.show();
  ASSERT_EQ(dlg.dispUpdate(), 0);
  QTableWidget *t = dlg.overviewTable();
  const int r200 = find(t, 0, "200");
  ASSERT_GE(r200, 0);
  EXPECT_EQ(row(t, r200), "200|Zulage|2,00|10,00|100,00|110,00");
  // Double click on Gesamt: every value of wage type 200.
  dclick(t, r200, 5);
  ASSERT_TRUE(dlg.drillDownShown());
  EXPECT_EQ(dlg.closeButton()->text().toLatin1().toStdString(), "&Zurück");
  QTableWidget *d = dlg.drillTable();
  ASSERT_EQ(d->rowCount(), 4);
  // The back payment of month 03 comes before the current month. Number and text stand only in an
  // employee's first row, the month only where it changes, and an employee without a back payment
  // shows no month at all.
  EXPECT_EQ(row(d, 0), "0042|03|200|Zulage||7,00||");
  // The NA#03 step leads into the back-payment record. The href of a regular movement goes from
  // the employee straight to the list.
  EXPECT_EQ(href(d, 0, 5), "lPERSONAL>PERSONAL#0042>NA#03>UMS_LIST:UMS#200");
  EXPECT_EQ(row(d, 1), "|04|200||2,00|||");
  EXPECT_EQ(row(d, 2), "||200||||100,00|");
  EXPECT_EQ(href(d, 2, 6), "lPERSONAL>PERSONAL#0042>LA2_LIST:LA#200");
  EXPECT_EQ(row(d, 3), "123456||200|Zulage||3,00||");
  EXPECT_EQ(row(dlg.drillTotals(), 0), "|Gesamt|2,00|10,00|100,00|110,00");

  // A drill-down cell reaches the main window; an empty one (the same
  // employee's second row) and the totals row do nothing.
  dclick(d, 1, 4);
  dclick(d, 1, 0);
  dclick(d, 0, 0);
  dclick(dlg.drillTotals(), 0, 1);
  EXPECT_EQ(kesa.paths, (std::vector<std::string>{"PERSONAL>PERSONAL#0042>UMS_LIST:UMS#200",
                                                  "PERSONAL>PERSONAL#0042>NA#03"}));

  // Return on the Umsatz cell of the totals row after going back: only
  // movements with an amount.
  click(&dlg, "Zurück");
  EXPECT_FALSE(dlg.drillDownShown());
  EXPECT_EQ(dlg.closeButton()->text().toLatin1().toStdString(), "&Schließen");
  const QPoint umsatz = dlg.overviewTotals()->visualRect(dlg.overviewTotals()->model()->index(0, 3)).center();
  // The click makes this cell current, so that Return then acts on it.
  QTest::mouseClick(dlg.overviewTotals()->viewport(), Qt::LeftButton, {}, umsatz);
  QTest::keyClick(dlg.overviewTotals(), Qt::Key_Return);
  ASSERT_TRUE(dlg.drillDownShown());
  // The drill-down follows the column: the 7 and the 3 remain, while the entry with hours only and
  // the one from the second list drop out.
  EXPECT_EQ(dlg.drillTable()->rowCount(), 2);
  EXPECT_EQ(row(dlg.drillTotals(), 0), "|Gesamt||10,00||10,00");
  click(&dlg, "Zurück");
  EXPECT_FALSE(dlg.drillDownShown());
}

TEST_F(AbstWin, GrossModeSubtotalsAndComputeBox) {
  l_xml2_el_personal *a = person(1);
  move(a, "200", "10");
  move(a, "300", "4");
  move(a, "220", "12.5", "8");
  write(a, "0000010000p.xml");
  l_xml2_el_personal *back = person(1);
  move(back, "200", "5");
  write(back, "0000010325pa.xml", KE_PERSONAL_NACH_TYPE);
  l_xml2_el_personal *b = person(2);
  move(b, "200", "20");
  write(b, "0000020000p.xml");

  tevqKesaAbst dlg(&kesa);
  dlg.show();
  ASSERT_EQ(dlg.dispUpdate(), 0);
  const int r220 = find(dlg.overviewTable(), 0, "220");
  // The 8 hours are known, but their value is not computed in this mode, so both the amount and
  // the total stay empty.
  EXPECT_EQ(row(dlg.overviewTable(), r220), "220|Zulage|8,00|||");
  // A cell without a sum does nothing.
  dclick(dlg.overviewTable(), r220, 3);
  EXPECT_FALSE(dlg.drillDownShown());
  click(&dlg, "Bruttoermittlung");
  // Gross mode needs the computed amounts, so it ticks the compute box and locks it as long as it
  // is on.
  EXPECT_TRUE(dlg.computeBox()->isChecked());
  EXPECT_FALSE(dlg.computeBox()->isEnabled());
  EXPECT_EQ(dlg.overviewTable()->horizontalHeaderItem(5)->text().toStdString(), "Gesamt-Brutto");
  EXPECT_EQ(row(dlg.overviewTable(), find(dlg.overviewTable(), 0, "220")),
            "220|Zulage|8,00|100,00||100,00");
  EXPECT_EQ(row(dlg.overviewTable(), find(dlg.overviewTable(), 0, "300")), "300|Abzug||-4,00||-4,00");
  // A subtotal closes each month of an employee. Employee 1 has 5,00 for month 03 and 10 + 100 - 4
  // = 106,00 for month 04, and employee 2 has 20,00.
  dclick(dlg.overviewTotals(), 0, 5);
  QTableWidget *d = dlg.drillTable();
  std::vector<std::string> rows;
  for (int r = 0; r < d->rowCount(); ++r) rows.push_back(row(d, r));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "0001|03|200|Zulage||5,00||", "|||Gesamt||||5,00",
                      "|04|200|||10,00||", "||220|Zulage|8,00|100,00||",
                      "||300|Abzug||-4,00||", "|||Gesamt||||106,00",
                      "0002||200|Zulage||20,00||", "|||Gesamt||||20,00"}));
  EXPECT_EQ(href(d, 1, 7), "g");
  // Switching it off frees and clears the compute box.
  click(&dlg, "Bruttoermittlung");
  EXPECT_FALSE(dlg.computeBox()->isChecked());
  EXPECT_TRUE(dlg.computeBox()->isEnabled());
  EXPECT_EQ(dlg.drillTable()->horizontalHeaderItem(7)->text().toStdString(), "Gesamt");
  EXPECT_EQ(dlg.drillTable()->rowCount(), 5);  // the shown drill-down was rebuilt
}

TEST_F(AbstWin, LargeDrillDownIsShownWhole) {
  for (int pnr : {1, 2}) {
    l_xml2_el_personal *p = person(pnr);
    for (int i = 0; i < 20000; ++i) move(p, "200", "1");
    // The five zeros fit only one-digit numbers. A larger one would make the name longer than the
    // six digits used elsewhere.
    write(p, "00000" + std::to_string(pnr) + "0000p.xml");
  }
  tevqKesaAbst dlg(&kesa);
  dlg.show();
  ASSERT_EQ(dlg.dispUpdate(), 0);
  dclick(dlg.overviewTable(), find(dlg.overviewTable(), 0, "200"), 5);
  EXPECT_EQ(dlg.drillTable()->rowCount(), 40000);
  // The total confirms that the amounts of all 40,000 movements were added, not just that the rows
  // exist.
  EXPECT_EQ(row(dlg.drillTotals(), 0), "|Gesamt||40.000,00||40.000,00");
}

TEST_F(AbstWin, FailedCollectionKeepsTheTables) {
  l_xml2_el_personal *a = person(1);
  move(a, "200", "10");
  write(a, "0000010000p.xml");
  tevqKesaAbst dlg(&kesa);
  ASSERT_EQ(dlg.dispUpdate(), 0);
  // The two rows are wage type 200 and the title of its group.
  ASSERT_EQ(dlg.overviewTable()->rowCount(), 2);
  FILE *f = fopen((std::string(kesa.currentZrDir()) + "/0000020000p.xml").c_str(), "w");
  fputs("<broken", f);
  // The file must be closed before the next collection, so that the broken text is really on disk
  // when it is read.
  fclose(f);
  // A result of 1 reports the failure. One unreadable file stops the whole collection, and the
  // window goes on showing the last complete result instead of a partial sum.
  EXPECT_EQ(dlg.dispUpdate(), 1);
  EXPECT_EQ(dlg.overviewTable()->rowCount(), 2);
  EXPECT_EQ(row(dlg.overviewTotals(), 0), "|Gesamt||10,00||10,00");
}

// Prints the shown view into a PDF: its pages (pdfinfo) and the text of
// each page (pdftotext).
std::vector<std::string> abstPrinted(tevqKesaAbst &dlg, const std::string &pdf) {
  KeScriptedAnswers answers;
  // The answer has to be queued before doPrint, which opens the print dialog and waits for it. The
  // handler sends the printer's output to the file and accepts in place of the clerk.
  answers.run([&pdf](QDialog *d) {
    auto *pd = qobject_cast<QPrintDialog *>(d);
    EXPECT_NE(pd, nullptr);
    if (!pd) return 0;
    pd->printer()->setOutputFormat(QPrinter::PdfFormat);
    pd->printer()->setOutputFileName(QString::fromStdString(pdf));
    pd->printer()->setPageSize(QPageSize(QPageSize::A4));
    return static_cast<int>(QDialog::Accepted);
  });
  dlg.doPrint();
  std::string info, out;
  EXPECT_EQ(ke_run("qpdf --check " + pdf + " >/dev/null", nullptr), 0);
  EXPECT_EQ(ke_run("pdfinfo " + pdf, &info), 0);
  const size_t at = info.find("Pages:");
  // The number follows the six characters of "Pages:", and atoi skips the blanks between. If the
  // label is missing the count is 0, no page is read and the caller's size check fails.
  const int pages = at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
  std::vector<std::string> texts;
  for (int p = 1; p <= pages; ++p) {
    // First and last page are the same, so each call gives the text of a single page. The layout
    // option keeps the cells of a row on one line, which counting by lines depends on.
    EXPECT_EQ(ke_run("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) +
                         " -layout -enc UTF-8 " + pdf + " -", &out), 0);
    texts.push_back(out);
  }
  return texts;
}

// Lines of text that contain word as a blank-separated token.
int abstCountLines(const std::string &text, const std::string &word) {
  int n = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    // A blank at both ends lets a word at the start or end of a line match too. "200" is found in
    // "0040 200 Zulage" but not in "200,00".
    const std::string line = " " + text.substr(pos, end - pos) + " ";
    if (line.find(" " + word + " ") != std::string::npos) ++n;
    // Moves past the newline. After a last line without one, pos is beyond the text and the loop
    // ends.
    pos = end + 1;
  }
  return n;
}

// "Drucken" into a PDF in a folder that does not exist: the clerk is told,
// naming the file and the folder.
TEST_F(AbstWin, APrintThatCannotBeMadeIsTold) {
  write(person(1), "0000010000p.xml");
  tevqKesaAbst dlg(&kesa);
  ASSERT_EQ(dlg.dispUpdate(), 0);
  KeTempDir out;
  // The temporary folder exists but its subfolder does not, so the failure comes from the missing
  // folder.
  const std::string pdf = out.file("fehlt/abst.pdf");
  KeScriptedAnswers answers;
  // Two dialogs are expected in this order: the print dialog, pointed at the file, and then the
  // message, which is just closed.
  answers.printToPdf(pdf).answer(0);
  ASSERT_TRUE(ke_click_shown(&dlg, QStringLiteral("Drucken")));
  ASSERT_EQ(answers.shown().size(), 2u);
  const QString text = answers.shown()[1].text;
  EXPECT_TRUE(text.contains(QStringLiteral("Der Ausdruck kann nicht erstellt werden.")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(pdf))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("gibt es nicht"))) << text.toStdString();
}

TEST_F(AbstWin, PrintedPagesOfOverviewAndDrillDown) {
  for (int pnr = 1; pnr <= 40; ++pnr) {
    l_xml2_el_personal *p = person(pnr);
    move(p, "200", "1");
    char name[32];
    // The padding keeps the employee number at six digits for 1 as well as for 40, for example
    // 0000400000p.xml.
    snprintf(name, sizeof name, "%06d0000p.xml", pnr);
    write(p, name);
  }
  tevqKesaAbst dlg(&kesa);
  ASSERT_EQ(dlg.dispUpdate(), 0);
  KeTempDir tmp;
  // The window prints the view it is showing, which is the overview until the drill-down is opened
  // further down.
  std::vector<std::string> pages = abstPrinted(dlg, tmp.path().string() + "/overview.pdf");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Summenabstimmung"), std::string::npos);
  EXPECT_TRUE(std::regex_search(pages[0], std::regex("Seite: +1\\b"))) << pages[0];
  EXPECT_NE(pages[0].find("Gesamt 099, x00-x09"), std::string::npos);
  // rfind takes the last 40,00 on the page, so the group title has to come before the amounts that
  // close the list.
  EXPECT_LT(pages[0].find("Gesamt 099, x00-x09"), pages[0].rfind("40,00"));

  dlg.show();
  dclick(dlg.overviewTable(), find(dlg.overviewTable(), 0, "200"), 5);
  ASSERT_EQ(dlg.drillTable()->rowCount(), 40);
  pages = abstPrinted(dlg, tmp.path().string() + "/drill.pdf");
  ASSERT_EQ(pages.size(), 2u);
  // 37 rows fit on the first page and 3 go to the second. Together they make the 40 of the table,
  // so no row is lost or printed twice at the page break.
  EXPECT_EQ(abstCountLines(pages[0], "200"), 37);
  EXPECT_EQ(abstCountLines(pages[1], "200"), 3);
  EXPECT_TRUE(std::regex_search(pages[1], std::regex("Seite: +2\\b"))) << pages[1];
  EXPECT_EQ(abstCountLines(pages[1], "PNR"), 1);  // the column header on the new page
  const size_t last = pages[1].find("0040");
  const size_t total = pages[1].rfind("Gesamt");
  ASSERT_NE(last, std::string::npos);
  ASSERT_NE(total, std::string::npos) << pages[1];
  // The grand total has to stand below the last employee and on the same page. It must not be
  // printed before the rows have ended.
  EXPECT_LT(last, total);
}

}  // namespace

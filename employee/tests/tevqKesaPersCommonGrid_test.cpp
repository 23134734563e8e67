// The general page as a clerk reads it, in the record window and as the
// first step of the new-employee wizard, at the test font and at 11 pt in
// two families: the fields of the person's data and of the payout below
// them start on one line, as their labels do; the number, the country and
// postal codes and the dates are as wide as their longest value, show it
// whole and leave the rest of the row to the name, the town and the bank;
// the master data's tabs, and the wizard's steps, start their fields on one
// line; the date wizard's dates keep their room.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ke_by_hand.h"
#include "ke_employee_fixture.h"
#include "ke_gui_app.h"
#include "ke_layout_check.h"
#include "ke_person_actions.h"
#include "ke_window_fit.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_cel.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersDatWizard.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevqTextArea.h"

namespace {

struct GridSetUp {
  const char *name;
  int points;  // 0: the test font
  KeTestFamily family;
};
const GridSetUp kGridSetUps[] = {{"TestFont", 0, KeTestFamily::DejaVu},
                                 {"DejaVu11", 11, KeTestFamily::DejaVu},
                                 {"Nimbus11", 11, KeTestFamily::NimbusSans}};

// Clicks the tab with the text as a person does; false when there is none.
bool gridClickTab(QTabWidget *tabs, const QString &text) {
  QTabBar *bar = tabs->findChild<QTabBar *>();
  for (int i = 0; bar && i < bar->count(); ++i) {
    if (ke_layout_shown_text(bar->tabText(i)) != text || !bar->isTabEnabled(i)) continue;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
    return tabs->currentIndex() == i;
  }
  return false;
}

// The visible widget of that name (help key) in window.
QWidget *gridShown(QWidget *window, const char *name) {
  for (QWidget *w : window->findChildren<QWidget *>(QString::fromLatin1(name)))
    if (w->isVisible()) return w;
  return nullptr;
}

QWidget *gridLabel(QWidget *window, const char *text) {
  for (QLabel *l : window->findChildren<QLabel *>())
    if (l->isVisible() && l->text() == QString::fromLatin1(text)) return l;
  return nullptr;
}

int gridX(QWidget *window, QWidget *w) { return w->mapTo(window, QPoint()).x(); }

// Whether the field shows text whole: its text area takes the text's
// advance and the cursor after it.
bool gridShowsWhole(const QLineEdit *e, const QString &text) {
  return tevq_lineEditTextArea(e, e->rect()).width() >=
         e->fontMetrics().horizontalAdvance(text) + 1;
}

// The line of the page's grid: the person's data and the payout start their
// labels and fields at one x; the short fields are narrower than the fields
// beside them.
void expectOneGrid(QWidget *window) {
  QWidget *name = gridShown(window, ":le_name");
  QWidget *payment = gridShown(window, ":cbx_za");
  QWidget *town = gridShown(window, ":le_ort");
  QWidget *bank = gridShown(window, ":le_ausz_bank");
  auto *code = qobject_cast<QLineEdit *>(gridShown(window, ":le_plz"));
  auto *country = qobject_cast<QLineEdit *>(gridShown(window, ":le_lkz"));
  auto *birth = qobject_cast<QLineEdit *>(gridShown(window, ":le_gdat"));
  QWidget *numberLabel = gridLabel(window, "Pers.Nr.:");
  QWidget *paymentLabel = gridLabel(window, "Zahlungsart:");
  ASSERT_TRUE(name && payment && town && bank && code && country && birth && numberLabel &&
              paymentLabel);
  EXPECT_EQ(gridX(window, name), gridX(window, payment)) << "the person's fields and the payout";
  EXPECT_EQ(gridX(window, numberLabel), gridX(window, paymentLabel));
  EXPECT_LT(code->width(), town->width());
  EXPECT_LT(country->width(), code->width());
  EXPECT_LT(birth->width(), name->width());
  EXPECT_TRUE(gridShowsWhole(birth, QStringLiteral("28.08.2000")));
  EXPECT_TRUE(gridShowsWhole(country, QStringLiteral("DK")));
}

class PersCommonGrid : public EmployeeYearTest, public ::testing::WithParamInterface<GridSetUp> {
 protected:
  void SetUp() override {
    EmployeeYearTest::SetUp();
    if (HasFatalFailure()) return;
    employee = company.addEmployee(1, "Albers", "Anna");
    ke_xml_set_text(&employee->gdat, "15.06.1980");
    ke_xml_set_text(&employee->edat, "01.01.2020");
    if (!employee->adr)
      employee->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    ke_xml_set_text(&employee->adr->lkz, "D");
    ke_xml_set_text(&employee->adr->plz, "80331");
    ke_xml_set_text(&employee->adr->ort, "München");
    writePeriod(2025, 2);
  }

  l_xml2_el_personal *employee = nullptr;  // owned by the company fixture
};

TEST_P(PersCommonGrid, TheRecordsGeneralPage) {
  KeAppFontSize font(GetParam().points, GetParam().family);
  open();
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  QTabWidget *outer = tab()->tabs();
  ASSERT_TRUE(gridClickTab(outer, QStringLiteral("Stammdaten")));
  auto *stamm = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(stamm, nullptr);
  ASSERT_TRUE(gridClickTab(stamm->tabWidget(), QStringLiteral("Allgemein")));
  QApplication::processEvents();
  expectOneGrid(win);
  auto *code = qobject_cast<QLineEdit *>(gridShown(win, ":le_plz"));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->text(), QStringLiteral("80331"));
  EXPECT_TRUE(gridShowsWhole(code, code->text()));
  // Every value of the page whole, and the window within the screen.
  for (const std::string &f : ke_value_faults(stamm->tabWidget()->currentWidget()))
    ADD_FAILURE() << f;
  EXPECT_LE(win->width(), 1280);
  EXPECT_LE(win->height(), 800);
}

TEST_P(PersCommonGrid, TheWizardsFirstStep) {
  KeAppFontSize font(GetParam().points, GetParam().family);
  tevqKesaPersNew w(&kesa, 1, nullptr);
  ASSERT_TRUE(w.isValid());
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  expectOneGrid(&w);
  auto *code = qobject_cast<QLineEdit *>(gridShown(&w, ":le_plz"));
  ASSERT_NE(code, nullptr);
  const int empty = code->width();
  QTest::mouseClick(code, Qt::LeftButton);
  ASSERT_TRUE(code->hasFocus());
  QTest::keyClicks(code, QStringLiteral("80331"));
  QApplication::processEvents();
  EXPECT_EQ(code->text(), QStringLiteral("80331"));
  EXPECT_TRUE(gridShowsWhole(code, code->text()));
  EXPECT_EQ(code->width(), empty) << "the field has the room of its value before it is typed";
  // A foreign code longer than the room the field keeps widens it as far
  // as the row has room, so that it still shows whole.
  QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(code, QStringLiteral("SW1A 1AA"));
  QApplication::processEvents();
  EXPECT_TRUE(gridShowsWhole(code, code->text()));
  EXPECT_LT(code->width(), gridShown(&w, ":le_ort")->width());
}

// The first field of the first column of each page of the master data.
struct GridPage {
  const char *tab;  // in the record window
  const char *first;
};
const GridPage kGridPages[] = {{"Allgemein", ":le_name"},
                               {"Steuer", ":le_stidnr"},
                               {"Sozialversicherung", ":cbx_kk"},
                               {"SV 2", ":cbx_bg_gts"}};

// The pages as a clerk sees them one after the other (measure shows each):
// every page's first field starts on the general page's field line, and the
// fields after the long labels of the insurance page on their column's line;
// the tax page's short values keep their room.
void expectOnePageGrid(QWidget *window, const std::function<bool(const GridPage &)> &show) {
  int line = -1;
  for (const GridPage &page : kGridPages) {
    ASSERT_TRUE(show(page)) << page.tab;
    QApplication::processEvents();
    QWidget *first = gridShown(window, page.first);
    ASSERT_NE(first, nullptr) << page.first;
    if (line < 0) line = gridX(window, first);
    EXPECT_EQ(gridX(window, first), line) << page.tab;
    // The tax id keeps the room of its eleven digits, the church tax that of
    // its entries, where the allowance beside them fills its row.
    if (auto *id = qobject_cast<QLineEdit *>(gridShown(window, ":le_stidnr"))) {
      QWidget *church = gridShown(window, ":cbx_rel");
      QWidget *allowance = gridShown(window, ":cbx_kz");
      ASSERT_TRUE(church && allowance);
      EXPECT_TRUE(gridShowsWhole(id, QStringLiteral("12345678901")));
      EXPECT_LT(id->width(), allowance->width() / 2);
      EXPECT_LT(church->width(), allowance->width());
      EXPECT_GE(church->width(), church->sizeHint().width());
    }
    if (gridShown(window, ":cbx_kv")) {
      const int column = gridX(window, gridShown(window, ":cbx_kv"));
      for (const char *after : {":cbx_pv_anz_kinder", ":le_pkv_basis"}) {
        QWidget *w = gridShown(window, after);
        ASSERT_NE(w, nullptr) << after;
        EXPECT_EQ(gridX(window, w), column) << after;
      }
    }
    const QStringList faults = ke_layout_check(window, QString::fromLatin1(page.tab));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_P(PersCommonGrid, TheMasterDataTabsShareOneGrid) {
  KeAppFontSize font(GetParam().points, GetParam().family);
  open();
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  QTabWidget *outer = tab()->tabs();
  ASSERT_TRUE(gridClickTab(outer, QStringLiteral("Stammdaten")));
  auto *stamm = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(stamm, nullptr);
  expectOnePageGrid(win, [stamm](const GridPage &page) {
    return gridClickTab(stamm->tabWidget(), QString::fromLatin1(page.tab));
  });
}

TEST_P(PersCommonGrid, TheWizardsStepsShareOneGrid) {
  KeAppFontSize font(GetParam().points, GetParam().family);
  tevqKesaPersNew w(&kesa, 1, nullptr);
  ASSERT_TRUE(w.isValid());
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  ke_type_into(qobject_cast<QLineEdit *>(gridShown(&w, ":le_pnr")), QStringLiteral("42"));
  ke_type_into(qobject_cast<QLineEdit *>(gridShown(&w, ":le_name")), QStringLiteral("Neumann"));
  ke_type_into(qobject_cast<QLineEdit *>(gridShown(&w, ":le_vname")), QStringLiteral("Nina"));
  ke_type_into(qobject_cast<QLineEdit *>(gridShown(&w, ":le_gdat")), QStringLiteral("15.06.1980"));
  ke_type_into(qobject_cast<QLineEdit *>(gridShown(&w, ":le_edat")), QStringLiteral("01.02.2025"));
  bool firstStep = true;
  expectOnePageGrid(&w, [&w, &firstStep](const GridPage &) {
    if (!std::exchange(firstStep, false)) {
      ke_person_new_choose_asked(&w);
      ke_person_click(&w, QStringLiteral("Weiter"));
    }
    return true;
  });
}

// The pitch of the rows of page's column of fields that starts with first:
// the distance from one row's top to the next one's that most of its rows
// keep (a section title between two rows makes a wider one); 0 where it has
// fewer than three rows. A check box at the column's labels is a row too.
int gridRowPitch(QWidget *window, QWidget *page, QWidget *first) {
  const int column = gridX(window, first);
  int labels = -1;
  for (QLabel *l : page->findChildren<QLabel *>())
    if (l->isVisible() && l->buddy() == first) labels = gridX(window, l);
  std::vector<int> tops;
  for (QWidget *w : page->findChildren<QWidget *>()) {
    if (!w->isVisible() || qobject_cast<QComboBox *>(w->parentWidget())) continue;
    const bool field = (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) &&
                       gridX(window, w) == column;
    const bool check = qobject_cast<QCheckBox *>(w) && gridX(window, w) == labels;
    if (field || check) tops.push_back(w->mapTo(window, QPoint()).y());
  }
  std::sort(tops.begin(), tops.end());
  tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
  std::map<int, int> counts;
  for (size_t i = 1; i < tops.size(); ++i) ++counts[tops[i] - tops[i - 1]];
  int pitch = 0, most = 0;
  for (const auto &[d, n] : counts)
    if (n > most) pitch = d, most = n;
  return tops.size() >= 3 ? pitch : 0;
}

// The master data's tabs one after the other: the rows of each stand as far
// apart as those of the general page (the tax page's rows of selections as
// far as a selection is taller than a field).
TEST_P(PersCommonGrid, TheMasterDataTabsShareOneRowPitch) {
  KeAppFontSize font(GetParam().points, GetParam().family);
  open();
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  QTabWidget *outer = tab()->tabs();
  ASSERT_TRUE(gridClickTab(outer, QStringLiteral("Stammdaten")));
  auto *stamm = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(stamm, nullptr);
  int pitch = 0;
  for (const GridPage &page : kGridPages) {
    ASSERT_TRUE(gridClickTab(stamm->tabWidget(), QString::fromLatin1(page.tab))) << page.tab;
    QApplication::processEvents();
    QWidget *first = gridShown(win, page.first);
    ASSERT_NE(first, nullptr) << page.first;
    const int own = gridRowPitch(win, stamm->tabWidget()->currentWidget(), first);
    ASSERT_GT(own, 0) << page.tab;
    if (pitch == 0) pitch = own;
    int taller = 0;
    if (auto *church = gridShown(win, ":cbx_rel"); church && page.tab == std::string("Steuer"))
      taller = std::max(0, church->height() - gridShown(win, ":le_stidnr")->height());
    EXPECT_GE(own, pitch - 1) << page.tab;
    EXPECT_LE(own, pitch + 1 + taller) << page.tab;
  }
}

// The date wizard's dates show whole in fields of about their room.
TEST_P(PersCommonGrid, TheDateWizardsDatesKeepTheirRoom) {
  KeAppFontSize font(GetParam().points, GetParam().family);
  tevqKesaPersDatWizard w(&kesa, 1, "01.01.2020", nullptr, false, nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  for (const char *name : {":le_edat", ":le_adat"}) {
    auto *date = qobject_cast<QLineEdit *>(gridShown(&w, name));
    ASSERT_NE(date, nullptr) << name;
    const int need = date->fontMetrics().horizontalAdvance(QStringLiteral("28.08.2000")) + 1;
    EXPECT_TRUE(gridShowsWhole(date, QStringLiteral("28.08.2000"))) << name;
    EXPECT_LE(tevq_lineEditTextArea(date, date->rect()).width(), 2 * need) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(SetUps, PersCommonGrid, ::testing::ValuesIn(kGridSetUps),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace

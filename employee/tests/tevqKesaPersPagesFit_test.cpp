// Every tab page of the employee window (with the carry-forward values window
// of "Extras 2") and every page of the new-employee wizard, opened as a
// person does (the tab clicked by its text, "Weiter" clicked), at the test
// font and at 11 pt, looked at by the layout check (ke_layout_check.h).
// With KE_SCREENSHOT_DIR set, a picture of each page goes into that folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "ke_layout_check.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "tev_xml2_desc.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevqKesaSpool.h"
#include "tevqTextArea.h"

namespace {

QString pagesFitShownText(const QString &t) { return ke_layout_shown_text(t); }

QTabBar *pagesFitBar(QTabWidget *tabs) { return tabs->findChild<QTabBar *>(); }

// Clicks the tab with the text as a person does; false when it is not there
// or not enabled.
bool pagesFitClickTab(QTabWidget *tabs, const QString &text) {
  QTabBar *bar = pagesFitBar(tabs);
  for (int i = 0; bar && i < bar->count(); ++i) {
    if (pagesFitShownText(bar->tabText(i)) != text) continue;
    if (!bar->isTabEnabled(i) || !bar->isTabVisible(i)) return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
    return tabs->currentIndex() == i;
  }
  return false;
}

QStringList pagesFitTabTexts(QTabWidget *tabs) {
  QStringList t;
  QTabBar *bar = pagesFitBar(tabs);
  for (int i = 0; bar && i < bar->count(); ++i)
    if (bar->isTabEnabled(i)) t << pagesFitShownText(bar->tabText(i));
  return t;
}

QPushButton *pagesFitButton(QWidget *w, const QString &text) {
  for (QPushButton *b : w->findChildren<QPushButton *>())
    if (b->isVisible() && b->isEnabled() && pagesFitShownText(b->text()) == text) return b;
  return nullptr;
}

// The application font at a point size while it lives (0: the test font).
class PagesFitFont {
 public:
  explicit PagesFitFont(int points) : old_(QApplication::font()) {
    if (points <= 0) return;
    QFont f = old_;
    f.setPointSize(points);
    QApplication::setFont(f);
  }
  ~PagesFitFont() { QApplication::setFont(old_); }

 private:
  QFont old_;
};

// The modules that put fields on the pages: all of them, the fullest pages.
const char *const kPagesFitModules[] = {
    "kunde_quellmark", "atz", "vbez", "texte", "lv", "kug", "vk", "pf", "foesj", "url",
    "umlage_besonderheiten", "stunden", "lkk", "kost", "eau", "dat_fix_la", "bav", "ak", "a1",
    "vw", "svan20", "st_options", "st_b", "sonder", "saison", "rdat", "redat", "mx2", "lsttab_a",
    "la_kost", "kug_krank", "kuerzung_nach_kalendertagen", "insolvenz", "ifsg", "fwkvpventg",
    "bula", "bs", "bnv", "bg_std", "bg_multi", "azm", "angtt_text", "abschlag", "psgrp", "portal"};

class PersPagesFit : public EmployeeYearTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EmployeeYearTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char *m : kPagesFitModules) kesa.setModule(m, true);
    if (kesa.config()) ke_xml_set_text(&kesa.config()->fl_enb_notes, "1");
    employee = company.addEmployee(1, "Albers", "Anna");
    ke_xml_set_text(&employee->kk, "1");
    // One who left, for the list "Ausgeschieden".
    ke_xml_set_text(&company.addEmployee(2, "Berger", "Bernd")->is_del, "1");
    writePeriod(2025, 2);
  }
  // The faults of the shown window (and its picture, when asked for).
  void look(QWidget *window, const QString &where) {
    QTest::qWait(0);
    std::set<std::string> faults;
    for (const QString &f : ke_layout_check(window, where))
      faults.insert(f.toStdString());
    const std::string w = where.toStdString();
    for (const std::string &f : faults) ADD_FAILURE() << w << ": " << f;
    ++looked;
    if (const char *dir = std::getenv("KE_SCREENSHOT_DIR")) {
      QString file = where;
      file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
      window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + file + QStringLiteral(".png"));
    }
  }
  // Every enabled sub tab of the record screen and every page in it.
  void lookAtRecord(const QString &where) {
    QTabWidget *outer = tab()->tabs();
    for (const QString &s : pagesFitTabTexts(outer)) {
      ASSERT_TRUE(pagesFitClickTab(outer, s)) << s.toStdString();
      auto *sub = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
      if (!sub) {
        look(win, where + QLatin1Char(' ') + s);
        continue;
      }
      for (const QString &p : pagesFitTabTexts(sub->tabWidget())) {
        ASSERT_TRUE(pagesFitClickTab(sub->tabWidget(), p)) << p.toStdString();
        look(win, where + QLatin1Char(' ') + s + QLatin1Char(' ') + p);
      }
    }
  }

  // The carry-forward values window that "Extras 2" opens, each of its tabs.
  void lookAtVw(const QString &where) {
    QTabWidget *outer = tab()->tabs();
    ASSERT_TRUE(pagesFitClickTab(outer, QStringLiteral("Stammdaten")));
    auto *sub = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(pagesFitClickTab(sub->tabWidget(), QStringLiteral("Extras 2")));
    QPushButton *open = pagesFitButton(win, QStringLiteral("Vortragswerte anlegen"));
    ASSERT_NE(open, nullptr);
    answers.run([this, where](QDialog *d) {
      d->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
      auto *tabs = d->findChild<QTabWidget *>();
      EXPECT_NE(tabs, nullptr);
      for (const QString &t : tabs ? pagesFitTabTexts(tabs) : QStringList())
        if (pagesFitClickTab(tabs, t)) look(d, where + QStringLiteral(" Vortragswerte ") + t);
      EXPECT_TRUE(ke_press_button(d, QStringLiteral("Abbruch")));
      return d->result();
    });
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(answers.pending(), 0u);
  }

  l_xml2_el_personal *employee = nullptr;  // owned by the company fixture
  int looked = 0;
};

TEST_P(PersPagesFit, EveryPageOfTheEmployeeWindow) {
  PagesFitFont font(GetParam());
  const QString pt = QStringLiteral("%1pt").arg(QApplication::font().pointSize());
  writeRecalc(employee, SPOOL_FT_PERSONAL_NACH, 1, 2025);
  open();
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  lookAtRecord(pt + QStringLiteral(" Personal"));
  lookAtVw(pt + QStringLiteral(" Personal"));
  QTreeWidgetItem *recalc = child(1, SPOOL_FT_PERSONAL_NACH);
  ASSERT_NE(recalc, nullptr);
  selectItem(recalc);
  lookAtRecord(pt + QStringLiteral(" Nachberechnung"));
  ASSERT_TRUE(pagesFitClickTab(list()->tabs(), QStringLiteral("Ausgeschieden")));
  look(win, pt + QStringLiteral(" Ausgeschieden"));
  EXPECT_GE(looked, 20);
}

TEST_P(PersPagesFit, EveryPageOfTheNewEmployeeWizard) {
  PagesFitFont font(GetParam());
  const QString pt = QStringLiteral("%1pt").arg(QApplication::font().pointSize());
  tevqKesaPersNew w(&kesa, 1, nullptr);
  ASSERT_TRUE(w.isValid());
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto *pnr = w.findChild<QWidget *>(QStringLiteral(":le_pnr"));
  ASSERT_NE(pnr, nullptr);
  QTest::mouseClick(pnr, Qt::LeftButton);
  QTest::keyClicks(pnr, QStringLiteral("42"));
  auto *name = w.findChild<QWidget *>(QStringLiteral(":le_name"));
  ASSERT_NE(name, nullptr);
  QTest::mouseClick(name, Qt::LeftButton);
  QTest::keyClicks(name, QStringLiteral("Neumann"));
  auto *vname = w.findChild<QWidget *>(QStringLiteral(":le_vname"));
  ASSERT_NE(vname, nullptr);
  QTest::mouseClick(vname, Qt::LeftButton);
  QTest::keyClicks(vname, QStringLiteral("Nina"));
  for (const auto &[field, text] : {std::pair{":le_gdat", "15.06.1980"}, {":le_edat", "01.02.2025"}}) {
    auto *le = w.findChild<QWidget *>(QString::fromLatin1(field));
    ASSERT_NE(le, nullptr) << field;
    QTest::mouseClick(le, Qt::LeftButton);
    QTest::keyClicks(le, QString::fromLatin1(text));
  }
  for (int page = 1; page < 20; ++page) {
    look(&w, pt + QStringLiteral(" Neu %1 ").arg(page) + w.title(w.currentPage()));
    ke_person_new_choose_asked(&w);
    QPushButton *next = pagesFitButton(&w, QStringLiteral("Weiter"));
    if (!next) break;
    QTest::mouseClick(next, Qt::LeftButton);
  }
  EXPECT_GE(looked, 5);
}

// 0: the test font as it is.
// What the record shows whole, page by page: the list's numbers and dates
// under their titles and sort marks, the insurance number, the wage lists
// with their amounts in German notation, the eAU selection.
TEST_P(PersPagesFit, ValuesOfTheRecordReadWhole) {
  KeAppFontSize font(GetParam());
  ke_xml_set_text(&employee->svnr, "65150680M016");
  ke_xml_set_text(&employee->adat, "31.12.2025");
  // An insurer of a long name, the one the employee is insured with.
  auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
  ke_xml_set_text(&kk->nr, "5");
  ke_xml_set_text(&kk->bn, "15027365");
  ke_xml_set_text(&kk->name, "Techniker Krankenkasse");
  tev_xml2_el_list_append(&company.firma()->kk_list, kk);
  ke_xml_set_text(&employee->kk, "5");
  ke_fixture_add_la2(employee, "100", "123456.78", nullptr, nullptr);
  writePeriod(2025, 2);
  open();
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  std::set<std::string> cut;
  auto check = [&](const QString &where, const QWidget *w) {
    ASSERT_NE(w, nullptr) << where.toStdString();
    for (const std::string &f : ke_value_faults(w)) cut.insert(where.toStdString() + ": " + f);
  };
  auto shown = [this](const char *name) -> QWidget * {
    for (QWidget *w : win->findChildren<QWidget *>(QString::fromLatin1(name)))
      if (w->isVisible()) return w;
    return nullptr;
  };
  check(QStringLiteral("Personalliste"), current()->listView());
  QTabWidget *outer = tab()->tabs();
  ASSERT_TRUE(pagesFitClickTab(outer, QStringLiteral("Stammdaten")));
  auto *stamm = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(stamm, nullptr);
  // With many tabs the page is named short.
  ASSERT_TRUE(pagesFitClickTab(stamm->tabWidget(), QStringLiteral("SV")))
      << pagesFitTabTexts(stamm->tabWidget()).join(QLatin1Char('|')).toStdString();
  check(QStringLiteral("SV"), shown(":le_sv_nummer"));
  check(QStringLiteral("SV"), shown(":cbx_kk"));
  ASSERT_TRUE(pagesFitClickTab(stamm->tabWidget(), QStringLiteral("SV 2")));
  check(QStringLiteral("SV 2"), shown(":cbx_eau_nachweis_ab"));
  ASSERT_TRUE(pagesFitClickTab(stamm->tabWidget(), QStringLiteral("Lohnarten")));
  auto *fixed = qobject_cast<QTreeWidget *>(shown("lv_la"));
  check(QStringLiteral("Lohnarten"), fixed);
  QStringList amounts;
  for (int i = 0; i < fixed->topLevelItemCount(); ++i) amounts << fixed->topLevelItem(i)->text(2);
  EXPECT_TRUE(amounts.contains(QStringLiteral("123.456,78")))
      << amounts.join(QLatin1Char('|')).toStdString();
  ASSERT_TRUE(pagesFitClickTab(outer, QStringLiteral("Monatsdaten")));
  auto *monthly = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(monthly, nullptr);
  ASSERT_TRUE(pagesFitClickTab(monthly->tabWidget(), QStringLiteral("Lohn und Gehalt")));
  check(QStringLiteral("Lohn und Gehalt"), shown("lv_lg"));
  for (const std::string &f : cut) ADD_FAILURE() << f;
}

// The window with every module on at the test font and at a desktop's 11 pt
// (labels and fields), in the families of other metrics as well: it stays
// within the screen the design allows, its closing button at its right edge,
// and its tallest pages ("Steuer", "Allgemein") show every text and value
// whole; the new-employee wizard shows the same pages.
using PersPagesFitFamilies = PersPagesFit;

TEST_F(PersPagesFitFamilies, TallestPagesInEachFamily) {
  for (const KeTestFamily family : kKeTestFamilies) {
    for (const int points : {kTestFontPointSize, 11}) {
      const QString at =
          QStringLiteral("%1 %2pt").arg(QString::fromLatin1(ke_test_family_name(family))).arg(points);
      SCOPED_TRACE(at.toStdString());
      KeAppFontSize font(points, family);
      delete win;
      open();
      ASSERT_NE(row(1), nullptr);
      selectItem(row(1));
      QTabWidget *outer = tab()->tabs();
      ASSERT_TRUE(pagesFitClickTab(outer, QStringLiteral("Stammdaten")));
      auto *stamm = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
      ASSERT_NE(stamm, nullptr);
      // The closing button keeps to the right edge of the wider window.
      QPushButton *close = pagesFitButton(win, QStringLiteral("Schließen"));
      ASSERT_NE(close, nullptr);
      EXPECT_LE(win->width() - close->mapTo(win, QPoint(close->width(), 0)).x(), 12)
          << win->width();
      for (const char *page : {"Steuer", "Allgemein"}) {
        ASSERT_TRUE(pagesFitClickTab(stamm->tabWidget(), QString::fromLatin1(page))) << page;
        look(win, at + QLatin1Char(' ') + QString::fromLatin1(page));
      }
      tevqKesaPersNew w(&kesa, 1, nullptr);
      ASSERT_TRUE(w.isValid());
      w.show();
      QApplication::setActiveWindow(&w);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
      for (const auto &[field, text] : {std::pair{":le_pnr", "42"}, {":le_name", "Neumann"}, {":le_vname", "Nina"},
                                       {":le_gdat", "15.06.1980"}, {":le_edat", "01.02.2025"}}) {
        auto *le = w.findChild<QWidget *>(QString::fromLatin1(field));
        ASSERT_NE(le, nullptr) << field;
        QTest::mouseClick(le, Qt::LeftButton);
        QTest::keyClicks(le, QString::fromLatin1(text));
      }
      for (int page = 1; page < 20; ++page) {
        const QString title = w.title(w.currentPage());
        if (title == QStringLiteral("Steuer") || title == QStringLiteral("Allgemeines"))
          look(&w, at + QStringLiteral(" Neu ") + title);
        ke_person_new_choose_asked(&w);
        QPushButton *next = pagesFitButton(&w, QStringLiteral("Weiter"));
        if (!next) break;
        QTest::mouseClick(next, Qt::LeftButton);
      }
    }
  }
  EXPECT_EQ(looked, 24);
}

// The fixed wage types with their validity's columns at 11 pt, the window at
// its least width: the list does not scroll sideways (the amount's title
// took the width of ten leading blanks), its titles and values read whole.
TEST_F(PersPagesFitFamilies, FixedWageTypesWithValidityScrollNotSideways) {
  ke_fixture_add_la2(employee, "100", "123456.78", "01.2025", "12.2025");
  writePeriod(2025, 2);
  KeAppFontSize font(11);
  open();
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  QTabWidget *outer = tab()->tabs();
  ASSERT_TRUE(pagesFitClickTab(outer, QStringLiteral("Stammdaten")));
  auto *stamm = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(stamm, nullptr);
  ASSERT_TRUE(pagesFitClickTab(stamm->tabWidget(), QStringLiteral("Lohnarten")));
  win->resize(win->minimumWidth(), win->height());
  QTest::qWait(0);
  QTreeWidget *fixed = nullptr;
  for (QTreeWidget *t : win->findChildren<QTreeWidget *>(QStringLiteral("lv_la")))
    if (t->isVisible()) fixed = t;
  ASSERT_NE(fixed, nullptr);
  ASSERT_FALSE(fixed->isColumnHidden(6));
  EXPECT_EQ(fixed->horizontalScrollBar()->maximum(), 0) << win->width();
  EXPECT_EQ(fixed->headerItem()->text(2), QStringLiteral("Betrag"));
  EXPECT_EQ(fixed->headerItem()->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  for (const std::string &f : ke_value_faults(fixed)) ADD_FAILURE() << f;
}

// Fields as wide as their values, in the window and in the wizard: the
// factor of tax class IV about as wide as its three decimals, the wage-type
// selection of the monthly wage page as wide as a wage type's name of some
// twelve characters.
TEST_P(PersPagesFit, FieldsAreAsWideAsTheirValues) {
  PagesFitFont font(GetParam());
  open();
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  auto factorFits = [](QWidget *in, const char *where) {
    auto *le = in->findChild<QLineEdit *>(QStringLiteral(":le_faktor"));
    ASSERT_NE(le, nullptr) << where;
    const int need = le->fontMetrics().horizontalAdvance(QStringLiteral("0,000")) + 1;
    const int area = tevq_lineEditTextArea(le, le->rect()).width();
    EXPECT_GE(area, need) << where;
    EXPECT_LE(area, 2 * need) << where;
  };
  QTabWidget *outer = tab()->tabs();
  ASSERT_TRUE(pagesFitClickTab(outer, QStringLiteral("Stammdaten")));
  auto *stamm = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(stamm, nullptr);
  ASSERT_TRUE(pagesFitClickTab(stamm->tabWidget(), QStringLiteral("Steuer")));
  factorFits(stamm->tabWidget()->currentWidget(), "Personal Steuer");
  ASSERT_TRUE(pagesFitClickTab(outer, QStringLiteral("Monatsdaten")));
  auto *mo = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(mo, nullptr);
  ASSERT_TRUE(pagesFitClickTab(mo->tabWidget(), QStringLiteral("Lohn und Gehalt")));
  auto *la = mo->tabWidget()->currentWidget()->findChild<QComboBox *>(QStringLiteral(":cbx_la"));
  ASSERT_NE(la, nullptr);
  EXPECT_GE(tevq_comboBoxTextArea(la, la->rect()).width(),
            la->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 12);
  tevqKesaPersNew w(&kesa, 1, nullptr);
  ASSERT_TRUE(w.isValid());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  factorFits(&w, "Neu Steuer");
}

INSTANTIATE_TEST_SUITE_P(Fonts, PersPagesFit, ::testing::Values(0, 11));

}  // namespace

// Every tab page of the employee window (with the carry-forward values window
// of "Extras 2") and every page of the new-employee wizard, opened as a
// person does (the tab clicked by its text, "Weiter" clicked), at the test
// font and at 11 pt: no two visible sibling widgets overlap, no widget
// sticks out of the one that holds it, every caption has the room its text
// takes in its own font, and the window fits 1280 x 800.
// With KE_SCREENSHOT_DIR set, a picture of each page goes into that folder.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QRegularExpression>
#include <QScrollArea>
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
#include "ke_fixture_company.h"
#include "ke_value_fit.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevqKesaSpool.h"

namespace {

// A widget's text as drawn: "&&" stays one '&', a single '&' marks the mnemonic.
QString pagesFitShownText(QString t) {
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return t;
}

QString pagesFitName(const QWidget *w) {
  QString text;
  if (auto *l = qobject_cast<const QLabel *>(w)) text = l->text();
  if (auto *b = qobject_cast<const QAbstractButton *>(w)) text = b->text();
  if (auto *g = qobject_cast<const QGroupBox *>(w)) text = g->title();
  QString name = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) name += QLatin1Char(' ') + w->objectName();
  if (!text.isEmpty()) name += QStringLiteral(" \"") + pagesFitShownText(text) + QLatin1Char('"');
  const QRect r = w->geometry();
  return name + QStringLiteral(" [%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Widgets whose children are their own business (Qt's parts of a control).
bool pagesFitIsControl(const QWidget *w) {
  return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
         qobject_cast<const QLineEdit *>(w) || qobject_cast<const QLabel *>(w) ||
         qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
         qobject_cast<const QTabBar *>(w);
}

// The width a caption lacks for its text in its own font (0: enough), and
// the height it lacks for one line.
QSize pagesFitLack(const QWidget *w) {
  const QFontMetrics fm = w->fontMetrics();
  int need = 0, have = w->width(), lines = 1;
  if (auto *l = qobject_cast<const QLabel *>(w)) {
    const QString t = pagesFitShownText(l->text());
    if (t.isEmpty() || l->wordWrap() || Qt::mightBeRichText(t) || l->textFormat() == Qt::RichText)
      return {};
    const QStringList parts = t.split(QLatin1Char('\n'));
    for (const QString &s : parts) need = std::max(need, fm.horizontalAdvance(s));
    lines = static_cast<int>(parts.size());
    const int indent = l->indent() >= 0 ? l->indent()
                       : l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2
                                             : 0;
    have = l->contentsRect().width() - 2 * l->margin() - indent;
    const int lack_h = fm.height() * lines - l->contentsRect().height();
    return {std::max(0, need - have), std::max(0, lack_h)};
  }
  if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
    const QString t = pagesFitShownText(b->text());
    if (t.isEmpty()) return {};
    need = fm.horizontalAdvance(t);
    const QStyle *st = w->style();
    if (qobject_cast<const QCheckBox *>(w))
      need += st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
              st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    else if (qobject_cast<const QRadioButton *>(w))
      need += st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
              st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    else if (!b->icon().isNull())
      need += b->iconSize().width() + 4;
    return {std::max(0, need - have), std::max(0, fm.height() - w->height())};
  }
  if (auto *g = qobject_cast<const QGroupBox *>(w)) {
    const QString t = pagesFitShownText(g->title());
    if (t.isEmpty()) return {};
    need = fm.horizontalAdvance(t) + 8;
    if (g->isCheckable()) need += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
    return {std::max(0, need - have), 0};
  }
  return {};
}

// The faults of the visible widgets below w, one line each, into out.
void pagesFitFaults(const QWidget *w, std::set<std::string> &out) {
  std::vector<const QWidget *> kids;
  for (QObject *o : w->children()) {
    auto *c = qobject_cast<const QWidget *>(o);
    if (c && !c->isWindow() && c->isVisible()) kids.push_back(c);
  }
  const QString here = pagesFitName(w);
  auto add = [&out, &here](const QString &what) { out.insert((here + QStringLiteral(": ") + what).toStdString()); };
  for (size_t i = 0; i < kids.size(); ++i) {
    const QWidget *a = kids[i];
    for (size_t j = i + 1; j < kids.size(); ++j)
      if (a->geometry().intersects(kids[j]->geometry()))
        add(pagesFitName(a) + QStringLiteral(" overlaps ") + pagesFitName(kids[j]));
    if (!w->rect().contains(a->geometry()))
      add(pagesFitName(a) + QStringLiteral(" sticks out of %1x%2").arg(w->width()).arg(w->height()));
    const QSize lack = pagesFitLack(a);
    if (lack.width() > 0 || lack.height() > 0)
      add(pagesFitName(a) + QStringLiteral(" lacks %1x%2 for its text").arg(lack.width()).arg(lack.height()));
    if (!pagesFitIsControl(a)) pagesFitFaults(a, out);
    // A scrolled page: its widgets within the body that scrolls.
    if (auto *sa = qobject_cast<const QScrollArea *>(a); sa && sa->widget())
      pagesFitFaults(sa->widget(), out);
  }
}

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
    if (window->width() > 1280 || window->height() > 800) {
      // With the least sizes of the pages, the widest first to see.
      QString pages;
      for (const QStackedWidget *st : window->findChildren<QStackedWidget *>())
        for (int i = 0; i < st->count(); ++i)
          pages += QStringLiteral(" %1 %2x%3")
                       .arg(QString::fromLatin1(st->widget(i)->metaObject()->className()))
                       .arg(st->widget(i)->minimumSizeHint().width())
                       .arg(st->widget(i)->minimumSizeHint().height());
      faults.insert(QStringLiteral("window %1x%2 larger than 1280x800;%3")
                        .arg(window->width())
                        .arg(window->height())
                        .arg(pages)
                        .toStdString());
    }
    pagesFitFaults(window, faults);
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
  for (int page = 1; page < 20; ++page) {
    look(&w, pt + QStringLiteral(" Neu %1 ").arg(page) + w.title(w.currentPage()));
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
  KeTestFontSize font(GetParam());  // the fields' font too
  ke_xml_set_text(&employee->svnr, "65150680M016");
  ke_xml_set_text(&employee->adat, "31.12.2025");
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

INSTANTIATE_TEST_SUITE_P(Fonts, PersPagesFit, ::testing::Values(0, 11));

}  // namespace

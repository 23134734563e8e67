// The windows a clerk opens first, on the screen of the design's smallest
// size as a desktop with a larger font shows them: an X server (Xvfb) of
// 1280 x 800 with QT_FONT_DPI=117 under a window manager (openbox, which
// frames each window with a title bar and borders), where Qt scales every
// window by 117/96 and the screen is 1050 x 656 of Qt's units. The main
// window, the employee window, the company window and the wizards, each
// opened through its menu, button or key as a person does, lie wholly on the
// screen with their frames, also where their places were stored on a larger
// screen, and a wizard has one size on all its pages; one process opens them
// in turn and closes each with its key.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_layout_check.h"
#include "ke_main.h"
#include "ke_xvfb.h"
#include "tevQApplication.h"
#include "tevQWizard.h"
#include "tevqKesa.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaListView.h"
#include "tevqKesaState.h"
#include "tevqKesaWinPos.h"
#include "tevq_execDialog.h"

namespace {

std::string g_fitLog;

void fitSay(const QString &line) {
  if (FILE *f = fopen(g_fitLog.c_str(), "a")) {
    fprintf(f, "%s\n", line.toUtf8().constData());
    fclose(f);
  }
}

void fitSettle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The window's frame on its screen's available area: "on" or "OFF".
void fitLook(QWidget *w, const QString &what) {
  fitSettle();
  // The window manager frames and places a new window in its own time (on a
  // busy machine some hundred milliseconds after it is shown), and the window
  // is fitted again once its frame is known: looked at once it has settled.
  QTest::qWaitFor(
      [w] {
        const QScreen *s = w->screen();
        return s && s->availableGeometry().contains(w->frameGeometry());
      },
      3000);
  static int shot = 0;
  if (const QString dir = qEnvironmentVariable("KE_SCREEN_FIT_SHOTS"); !dir.isEmpty())
    w->grab().save(QStringLiteral("%1/%2.png").arg(dir).arg(++shot, 2, 10, QLatin1Char('0')));
  const QScreen *screen = w->screen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  const QRect frame = w->frameGeometry();
  const qreal dpr = w->devicePixelRatioF();
  fitSay(QStringLiteral("%1 %2 '%3': %4x%5 at %6,%7 (%8x%9 pixels) on %10x%11: %12")
             .arg(area.contains(frame) ? QStringLiteral("on:") : QStringLiteral("OFF:"), what,
                  w->windowTitle())
             .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
             .arg(qRound(w->width() * dpr)).arg(qRound(w->height() * dpr))
             .arg(area.width()).arg(area.height())
             .arg(QString::fromLatin1(w->metaObject()->className())));
}

QAbstractButton *fitButton(QWidget *w, const QString &text) {
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisible() && b->isEnabled() && ke_layout_shown_text(b->text()) == text) return b;
  return nullptr;
}

// The layout check of the page as it shows now.
void fitCheck(QWidget *w, const QString &where) {
  for (const QString &f : ke_layout_check(w, where)) fitSay(QStringLiteral("LAYOUT: ") + f);
}

// What the window shows whole as the clerk finds it: no part of it scrolls
// sideways, every button lies within the width of what shows it, the
// buttons named (the window's own rows) lie whole in the window outside
// every part that scrolls, and those of inView whole in what shows them
// without scrolling.
void fitWhole(QWidget *w, const QString &what, const QStringList &rows,
              const QStringList &inView = {}) {
  for (QScrollArea *a : w->findChildren<QScrollArea *>())
    if (a->isVisible() && a->horizontalScrollBar()->isVisible())
      fitSay(QStringLiteral("SIDEWAYS: %1: %2 shows %3 of %4 px").arg(what, a->objectName())
                 .arg(a->viewport()->width()).arg(a->widget() ? a->widget()->width() : 0));
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
    if (!b->isVisible() || b->window() != w || b->inherits("QToolButton")) continue;
    QScrollArea *area = nullptr;
    for (QWidget *p = b->parentWidget(); p && p != w && !area; p = p->parentWidget())
      area = qobject_cast<QScrollArea *>(p);
    const QString text = ke_layout_shown_text(b->text());
    const QWidget *shown = area ? area->viewport() : w;
    const QRect r(b->mapTo(shown, QPoint()), b->size());
    if (r.left() < 0 || r.right() >= shown->width())
      fitSay(QStringLiteral("CUT: %1: button '%2' at %3..%4 of %5 px").arg(what, text)
                 .arg(r.left()).arg(r.right()).arg(shown->width()));
    if (rows.contains(text) && area)
      fitSay(QStringLiteral("CUT: %1: button '%2' scrolls away with %3").arg(what, text, area->objectName()));
    if (inView.contains(text) && (r.top() < 0 || r.bottom() >= shown->height()))
      fitSay(QStringLiteral("CUT: %1: button '%2' below the fold at %3..%4 of %5 px").arg(what, text)
                 .arg(r.top()).arg(r.bottom()).arg(shown->height()));
  }
  // The tabs stay in view.
  for (QTabBar *bar : w->findChildren<QTabBar *>()) {
    if (!bar->isVisible() || bar->window() != w) continue;
    for (QWidget *p = bar->parentWidget(); p && p != w; p = p->parentWidget())
      if (auto *area = qobject_cast<QScrollArea *>(p))
        fitSay(QStringLiteral("CUT: %1: tabs '%2' scroll away with %3")
                   .arg(what, bar->tabText(0), area->objectName()));
  }
  for (const QString &name : rows) {
    bool found = false;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
      found = found || (b->isVisible() && ke_layout_shown_text(b->text()) == name &&
                        w->rect().contains(QRect(b->mapTo(w, QPoint()), b->size())));
    if (!found) fitSay(QStringLiteral("CUT: %1: no whole button '%2'").arg(what, name));
  }
}

// Every tab of the window and every page in its tabs, each clicked as a
// person does, looked at whole.
void fitEveryPage(QWidget *w, const QString &what, const QStringList &rows) {
  QList<QTabBar *> done;
  std::function<void(QWidget *, const QString &)> walk = [&](QWidget *in, const QString &where) {
    for (QTabBar *bar : in->findChildren<QTabBar *>()) {
      if (done.contains(bar) || !bar->isVisible() || bar->window() != w) continue;
      done << bar;
      for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        fitSettle();
        const QString page = where + QLatin1Char('/') + ke_layout_shown_text(bar->tabText(i));
        fitWhole(w, page, rows);
        fitCheck(w, page);
        if (auto *tabs = qobject_cast<QTabWidget *>(bar->parentWidget()); tabs && tabs->currentWidget())
          walk(tabs->currentWidget(), page);
      }
    }
  };
  fitWhole(w, what, rows);
  walk(w, what);
}


// A modal window: looked at (a wizard on each of its pages), then closed
// with Escape; the question before a new company goes on.
int fitExec(QDialog *d) {
  QPointer<QDialog> guard(d);
  d->show();
  fitSettle();
  if (QAbstractButton *on = fitButton(d, QStringLiteral("Ja, fortsetzen"))) {
    fitSay(QStringLiteral("  question: Ja, fortsetzen"));
    QTest::mouseClick(on, Qt::LeftButton);
    fitSettle();
    return guard ? guard->result() : 0;
  }
  if (auto *wiz = qobject_cast<tevQWizard *>(d)) {
    // One size on every page, that of the largest.
    const QSize size = d->size();
    for (int i = 0; guard && i < wiz->pageCount(); ++i) {
      wiz->showPage(wiz->page(i));
      fitLook(d, QStringLiteral("wizard page %1").arg(i + 1));
      // A page of a list has the list's buttons in view.
      fitCheck(d, QStringLiteral("%1 page %2").arg(d->windowTitle()).arg(i + 1));
      fitWhole(d, QStringLiteral("%1 page %2").arg(d->windowTitle()).arg(i + 1),
               {QStringLiteral("Zurück"), QStringLiteral("Weiter"), QStringLiteral("Abbrechen")},
               {QStringLiteral("Neu"), QStringLiteral("Ändern"), QStringLiteral("Löschen")});
      if (guard && d->size() != size)
        fitSay(QStringLiteral("FAILED: %1 changes its size from %2x%3 to %4x%5 on page %6")
                   .arg(d->windowTitle()).arg(size.width()).arg(size.height())
                   .arg(d->width()).arg(d->height()).arg(i + 1));
    }
  } else {
    fitLook(d, QStringLiteral("dialog"));
  }
  if (guard) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
  fitSettle();
  // Not closed by Escape (a dialog that takes no plain Escape): its visible,
  // enabled cancel button, as a person closes it.
  for (const QString &text : {QStringLiteral("Abbrechen"), QStringLiteral("Abbruch"),
                              QStringLiteral("Schlie\u00dfen"), QStringLiteral("Beenden")}) {
    if (!guard || !guard->isVisible()) break;
    if (QAbstractButton *cancel = fitButton(guard, text)) {
      QTest::mouseClick(cancel, Qt::LeftButton);
      fitSettle();
    }
  }
  if (guard && guard->isVisible()) {
    fitSay(QStringLiteral("FAILED: %1 shows no button to close it").arg(guard->windowTitle()));
    guard->hide();  // the child goes on to its next window; the FAILED line fails the test
  }
  return guard ? guard->result() : QDialog::Rejected;
}

// Clicks the menu of the bar and its entry of that text, as a person does.
bool fitMenu(tevqKesa *k, const QString &menu, const QString &entry) {
  QMenuBar *bar = k->menuBar();
  for (QAction *top : bar->actions()) {
    if (!top->menu() || ke_layout_shown_text(top->text()) != menu) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    fitSettle();
    QMenu *m = top->menu();
    for (QAction *a : m->actions())
      if (!a->menu() && a->isVisible() && a->isEnabled() &&
          ke_layout_shown_text(a->text().section(QLatin1Char('\t'), 0, 0)) == entry) {
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        fitSettle();
        return true;
      }
  }
  fitSay(QStringLiteral("FAILED: no entry %1 > %2").arg(menu, entry));
  return false;
}

QWidget *fitNewWindow(const char *cls) {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits(cls)) return w;
  return nullptr;
}

void fitWalk(tevqKesa *k) {
  fitLook(k, QStringLiteral("main window"));
  // Places stored on a larger screen: the main window reopens, the
  // employee window opens on this one.
  k->hide();
  tevqKesaSetInnerGeometry(k, QRect(1400, 900, 790, 550));
  k->show();
  fitLook(k, QStringLiteral("main window reopened"));
  k->state()->saveWinPos("pers", QPoint(-300, -200), QSize(1500, 950));
  if (fitMenu(k, QStringLiteral("Bearbeiten"), QStringLiteral("Personal"))) {
    auto *pers = qobject_cast<tevqKesaPers *>(fitNewWindow("tevqKesaPers"));
    for (int i = 0; pers && i < 100 && !pers->initialized(); ++i) QTest::qWait(10);
    if (!pers) {
      fitSay(QStringLiteral("FAILED: no employee window"));
    } else {
      fitLook(pers, QStringLiteral("employee window"));
      auto *list = static_cast<tevqKesaPersListTabImpl *>(pers->listTab())->currentList();
      if (QAbstractButton *b = fitButton(pers, QStringLiteral("Neuer Mitarbeiter")))
        QTest::mouseClick(b, Qt::LeftButton);
      else
        fitSay(QStringLiteral("FAILED: no button Neuer Mitarbeiter"));
      fitSettle();
      // Employee 1 chosen with a click on his row, then the date wizard.
      QTreeWidget *tree = list->listView();
      QTreeWidgetItem *row = list->findPnr(1);
      if (tree && row) {
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
        fitSettle();
        fitLook(pers, QStringLiteral("employee window, employee 1"));
      }
      // The dates' wizard of the "Stammdaten" page.
      for (QTabBar *bar : pers->findChildren<QTabBar *>())
        for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
          if (ke_layout_shown_text(bar->tabText(i)) == QStringLiteral("Stammdaten")) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            fitSettle();
          }
      fitLook(pers, QStringLiteral("employee window, Stammdaten"));
      QAbstractButton *dat = nullptr;
      for (QAbstractButton *b : pers->findChildren<QAbstractButton *>(QStringLiteral(":pb_dat_wizard")))
        if (b->isVisible()) dat = b;
      if (dat && dat->isVisible() && dat->isEnabled())
        QTest::mouseClick(dat, Qt::LeftButton);
      else
        fitSay(QStringLiteral("FAILED: no date wizard (%1 %2 %3)").arg(dat != nullptr).arg(dat && dat->isVisible()).arg(dat && dat->isEnabled()));
      fitSettle();
      // Every page whole, the list, the tabs and the buttons in view.
      fitEveryPage(pers, QStringLiteral("employee window"),
                   {QStringLiteral("Schließen"), QStringLiteral("Neuer Mitarbeiter"),
                    QStringLiteral("Austritt"), QStringLiteral("Korrektur Vormonat"),
                    QStringLiteral("Assistenten"), QStringLiteral("Kontrolle")});
      QPointer<QWidget> guard(pers);
      // "Schließen" by its key, in the window the clerk works in.
      pers->activateWindow();
      QTest::qWaitForWindowActive(pers);
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pers, Qt::Key_F4);
      // The key clicks the button, which acts when it comes up again.
      QTest::qWaitFor([guard] { return !guard || !guard->isVisible(); }, 2000);
      if (guard && guard->isVisible())
        fitSay(QStringLiteral("FAILED: F4 leaves the employee window open (active %1, focus %2)")
                   .arg(pers->isActiveWindow())
                   .arg(QApplication::focusWidget() ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) : QString()));
    }
  }
  if (fitMenu(k, QStringLiteral("Bearbeiten"), QStringLiteral("Firma"))) {
    QPointer<QWidget> firma = fitNewWindow("tevqKesaFirma");
    if (!firma) {
      fitSay(QStringLiteral("FAILED: no company window"));
    } else {
      fitLook(firma, QStringLiteral("company window"));
      fitEveryPage(firma, QStringLiteral("company window"),
                   {QStringLiteral("OK"), QStringLiteral("Schließen")});
      firma->activateWindow();
      QTest::qWaitForWindowActive(firma);
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : firma.data(), Qt::Key_F12);
      QTest::qWaitFor([firma] { return !firma || !firma->isVisible(); }, 2000);
      if (firma && firma->isVisible()) fitSay(QStringLiteral("FAILED: F12 leaves the company window open"));
    }
  }
  fitMenu(k, QStringLiteral("Datei"), QStringLiteral("Neu Firma"));
  fitSay(QStringLiteral("done"));
}

KeTestFamily g_fitFamily = KeTestFamily::DejaVu;

void fitChild(const KeAppEnv &env, const std::string &display) {
  KeXvfb::use(display, 117);
  tevq_setExecHook(fitExec);
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      // The platform's 9 pt in the family, loaded by file.
      ke_gui_use_test_fonts(tevQApplication::instance(), 9, g_fitFamily);
      fitWalk(k);
      fflush(nullptr);
      _exit(0);
    });
  };
  ke_app_run_main({"-o", KeAppEnv::programDir(), "-O", env.dataDir()}, &h);
}

class ScreenFit : public ::testing::TestWithParam<KeTestFamily> {};

}  // namespace

// In the widest of the test families and in the desktop's Nimbus Sans.
TEST_P(ScreenFit, TheFirstWindowsOpenWhollyOnA1280x800ScreenAt117dpi) {
  g_fitFamily = GetParam();
  // One X server run is enough: its child process starts the program
  // afresh, which the executable's run under a further font set-up would
  // only repeat (and there the child would start a second server).
  if (const char *conf = getenv("FONTCONFIG_FILE");
      conf && std::string(conf).find("/dejavu.conf") == std::string::npos)
    GTEST_SKIP() << "the X server test runs under dejavu.conf only";
  KeXvfb x(1280, 800, KeXvfb::Wm::Openbox);
  ASSERT_TRUE(x.running()) << "Xvfb (scripts/install-deps.sh)";
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  g_fitLog = env.dir().file("fit.log");
  // The platform is chosen when the application starts: a fresh process.
  GTEST_FLAG_SET(death_test_style, QCoreApplication::instance() ? "threadsafe" : "fast");
  EXPECT_EXIT(fitChild(env, x.display()), ::testing::ExitedWithCode(0), "");
  const std::string log = ke_app_read(g_fitLog);
  fprintf(stderr, "%s", log.c_str());
  EXPECT_NE(log.find("\ndone"), std::string::npos) << "the child did not end";
  EXPECT_EQ(log.find("FAILED:"), std::string::npos) << log;
  EXPECT_EQ(log.find("OFF:"), std::string::npos) << log;
  EXPECT_EQ(log.find("SIDEWAYS:"), std::string::npos) << log;
  EXPECT_EQ(log.find("CUT:"), std::string::npos) << log;
  EXPECT_EQ(log.find("LAYOUT:"), std::string::npos) << log;
  for (const char *w : {"employee window", "company window", "wizard page", "main window reopened"})
    EXPECT_NE(log.find(w), std::string::npos) << w << " not looked at:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Families, ScreenFit,
                         ::testing::Values(KeTestFamily::DejaVu, KeTestFamily::NimbusSansDesktop),
                         [](const ::testing::TestParamInfo<KeTestFamily> &i) {
                           return i.param == KeTestFamily::DejaVu ? std::string("DejaVu")
                                                                  : std::string("NimbusDesktop");
                         });

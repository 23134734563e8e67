/*
 * Drives the real main program inside a forked test child, where the parent sees only the exit
 * code and the standard error stream. A test builds its hooks first and hands them to the run;
 * when the main window is shown, a timer starts the test's body from the event loop. The body then
 * works through the helpers here, which open menus and windows, pick employee 1 and read the saved
 * file back. A helper that cannot go on ends the process at once, so the body needs no error
 * checks of its own.
 */
#include "ke_sample_child.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <string>
#include <utility>

#include "ke_app_env.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaFirma.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

// Called in the parent before the death test, since the style flag has to be set when EXPECT_EXIT
// starts. The body is moved into the hook and copied into the timer, so nothing refers to the
// caller's argument later.
ke_main_hooks ke_sample_child_hooks(std::function<void(tevqKesa *)> body) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ke_main_hooks h;
  h.shown = [body = std::move(body)](tevqKesa *k) {
    // Armed before the body so that it also fires while the body sits in a dialog's nested event
    // loop.
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k, body] { body(k); });
  };
  return h;
}

namespace {

// The window is asked for only after the action has run and pending events are handled; the result
// may be null, which the callers catch through their cast.
QWidget *sampleChildOpen(tevqKesa *k, const char *action, QWidget *(tevqKesaState::*window)() const) {
  k->findChild<QAction *>(QString::fromLatin1(action))->trigger();
  QTest::qWait(0);
  return (k->state()->*window)();
}

}  // namespace

void ke_sample_child_menu(tevqKesa *k, const char *action) {
  k->show();
  QApplication::setActiveWindow(k);
  if (!QTest::qWaitForWindowActive(k)) {
    fprintf(stderr, "main window not active\n");
    fflush(stderr);
    _exit(8);
  }
  QMenuBar *bar = k->menuBar();
  // The entry of the menus the bar shows (a change of settings builds them
  // anew).
  for (QAction *top : bar->actions()) {
    QMenu *m = top->menu();
    if (!m) continue;
    for (QAction *a : m->actions()) {
      if (a->objectName() != QLatin1String(action)) continue;
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
      if (!QTest::qWaitFor([m] { return m->isVisible(); }, 2000)) {
        fprintf(stderr, "menu of %s does not open\n", action);
        fflush(stderr);
        _exit(8);
      }
      if (!a->isVisible() || !a->isEnabled()) {
        fprintf(stderr, "entry %s is not shown or disabled\n", action);
        fflush(stderr);
        _exit(8);
      }
      QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
      QTest::qWait(0);
      return;
    }
  }
  fprintf(stderr, "no entry %s in the menus\n", action);
  fflush(stderr);
  _exit(8);
}

namespace {

// A menu's or an entry's text as the clerk reads it.
QString sampleChildShown(const QAction *a) {
  // Cuts the text at the first tab, then drops the key marks: "&Beenden\tCtrl+Q" is compared as
  // "Beenden".
  QString t = a->text().section(QLatin1Char('\t'), 0, 0);
  return t.remove(QLatin1Char('&'));
}

[[noreturn]] void sampleChildFail(const QString &what) {
  // _exit does not flush stdio buffers, hence the explicit flush after the message.
  fprintf(stderr, "%s\n", what.toUtf8().constData());
  fflush(stderr);
  _exit(8);
}

}  // namespace

void ke_sample_child_menu_entry(tevqKesa *k, const QString &menu, const QString &entry) {
  k->show();
  QApplication::setActiveWindow(k);
  if (!QTest::qWaitForWindowActive(k)) sampleChildFail(QStringLiteral("main window not active"));
  QMenuBar *bar = k->menuBar();
  for (QAction *top : bar->actions()) {
    QMenu *m = top->menu();
    // The first visible menu with this text decides: if the entry is not in it, no further menu is
    // searched.
    if (!m || !top->isVisible() || sampleChildShown(top) != menu) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    if (!QTest::qWaitFor([m] { return m->isVisible(); }, 2000))
      sampleChildFail(QStringLiteral("menu ") + menu + QStringLiteral(" does not open"));
    for (QAction *a : m->actions()) {
      if (a->isSeparator() || sampleChildShown(a) != entry) continue;
      if (!a->isVisible() || !a->isEnabled())
        sampleChildFail(QStringLiteral("entry ") + entry +
                        QStringLiteral(" is not shown or disabled"));
      QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
      QTest::qWait(0);
      return;
    }
    m->close();
    sampleChildFail(QStringLiteral("no entry ") + entry + QStringLiteral(" in ") + menu);
  }
  sampleChildFail(QStringLiteral("no menu ") + menu);
}

tevqKesaFirma *ke_sample_child_firma(tevqKesa *k) {
  auto *firma = qobject_cast<tevqKesaFirma *>(
      sampleChildOpen(k, "on_edit_firma", &tevqKesaState::firmaWindow));
  if (!firma) _exit(8);
  return firma;
}

tevqKesaPers *ke_sample_child_pers1(tevqKesa *k, tevqKesaPersListTabListCurrent **cur) {
  auto *pers = qobject_cast<tevqKesaPers *>(
      sampleChildOpen(k, "on_edit_personal", &tevqKesaState::persWindow));
  if (!pers) _exit(8);
  // Waits at most 100 times 10 ms, about a second, handling events meanwhile.
  for (int i = 0; i < 100 && !pers->initialized(); ++i) QTest::qWait(10);
  auto *list = static_cast<tevqKesaPersListTabImpl *>(pers->listTab());
  *cur = list->currentList();
  (*cur)->listView()->setCurrentItem((*cur)->findPnr(1));
  QTest::qWait(0);
  return pers;
}

void ke_sample_child_close_pers1(tevqKesa *k, tevqKesaPers *pers,
                                 const std::function<void(const ke_xml_personal *)> &read) {
  pers->close();
  QTest::qWait(0);
  tevqKesaState *s = k->state();
  const std::string mainFile =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, s->currentZrDir());
  // The parse gets an error stack of its own, freed below whether or not the file could be read.
  tev_el_estack *fileSt = tev_err_new();
  if (ke_xml_personal *doc = personalParse(mainFile.c_str(), s->currentFkn(), fileSt)) {
    // The document lives only during this call; read has to copy what it wants to keep.
    read(doc);
    ke_xml_personal_free(doc);
  }
  tev_err_free(fileSt);
}

void ke_sample_child_run(const KeAppEnv &env, const ke_main_hooks &h) {
  // Created before the program starts, so dialogs of the start-up are covered too. A body that
  // wants other answers makes its own object later.
  KeScriptedAnswers answers;
  ke_app_run_main({"-o", KeAppEnv::programDir(), "-O", env.dataDir()}, &h);
}

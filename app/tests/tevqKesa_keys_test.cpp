// The keys of the real main window on the sample: every key acts through
// exactly one shortcut of the window (a test lists them all), and Ctrl+L
// opens "Listen und Dokumente" without an ambiguous-shortcut warning.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include "ke_app_env.h"
#include "ke_main.h"
#include "ke_scripted_answers.h"
#include "tevqKesa.h"

namespace {

// The keys of the window that Qt registers, with what carries each.
std::map<QString, QStringList> mainWindowKeys(tevqKesa *k) {
  // The map goes from the key's text to all its owners. findChildren() searches the whole tree
  // below the window, and an action with two shortcuts counts under both, so a list of two or more
  // owners marks a key that Qt cannot assign to one of them.
  std::map<QString, QStringList> keys;
  for (QAction *a : k->findChildren<QAction *>())
    for (const QKeySequence &seq : a->shortcuts())
      if (!seq.isEmpty()) keys[seq.toString()] << QStringLiteral("action ") + a->objectName();
  for (QShortcut *sc : k->findChildren<QShortcut *>())
    if (!sc->key().isEmpty()) keys[sc->key().toString()] << QStringLiteral("shortcut");
  return keys;
}

bool listsWindowShown() {
  // The search covers the widgets of the whole application, since the lists may be a window of
  // their own and not a child of the main window.
  for (QWidget *w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String("listview") && w->isVisible()) return true;
  return false;
}

QtMessageHandler g_keysPrevHandler = nullptr;
int g_keysAmbiguous = 0;
void keysMessageHandler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg) {
  if (msg.contains(QLatin1String("Ambiguous shortcut"))) ++g_keysAmbiguous;
  // Passing each message on keeps the normal output on stderr, which EXPECT_EXIT matches.
  if (g_keysPrevHandler) g_keysPrevHandler(type, ctx, msg);
}

class MainKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(env.writeSample());
  }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

TEST_F(MainKeys, EveryKeyHasOneShortcutAndCtrlLOpensTheLists) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    // If the window hangs, the child ends with code 9, which ExitedWithCode(0) rejects, so the
    // test fails and does not wait for ever.
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      g_keysPrevHandler = qInstallMessageHandler(keysMessageHandler);
      int keys = 0, twice = 0;
      for (const auto &[key, owners] : mainWindowKeys(k)) {
        ++keys;
        if (owners.size() < 2) continue;
        ++twice;
        fprintf(stderr, "twice: %s: %s\n", key.toLatin1().constData(),
                owners.join(QStringLiteral(", ")).toLatin1().constData());
      }
      // This prints the comparison, not the number: 14 keys give "keys: 1". It keeps an empty map
      // from passing with "twice: 0".
      fprintf(stderr, "keys: %d, twice: %d\n", keys > 10, twice);
      k->activateWindow();
      (void)QTest::qWaitForWindowActive(k);
      fprintf(stderr, "lists before: %d\n", listsWindowShown());
      QTest::keyClick(k, Qt::Key_L, Qt::ControlModifier);
      QTest::qWait(0);
      fprintf(stderr, "lists after Ctrl+L: %d, ambiguous: %d\n", listsWindowShown(),
              g_keysAmbiguous);
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0), "keys: 1, twice: 0\nlists before: 0\n(.*\n)?lists after Ctrl\\+L: 1, ambiguous: 0\n");
}

}  // namespace

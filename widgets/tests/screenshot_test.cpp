// Pictures of the standard dialogs for a look by eye; runs only when
// KE_SCREENSHOT_DIR names a folder (under a real X server, e.g. xvfb-run).

#include <QDialog>
#include <QTest>

#include <cstdlib>

#include "gui_fixture.h"
#include "ke_scripted_answers.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

class Screenshots : public GuiTest {};

TEST_F(Screenshots, StandardDialogs) {
  // An unset variable gives null here. The test is then reported as skipped, and no dialog is
  // opened.
  const char *dir = getenv("KE_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "KE_SCREENSHOT_DIR not set";
  KeScriptedAnswers answers;
  auto shoot = [&](const char *name) {
    // dir and name are captured by value, since this callback runs for the dialog opened after
    // shoot() has returned. So each shoot() has to stand before the call that opens its dialog.
    answers.run([dir, name](QDialog *d) {
      d->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
      // Exposed only means that the window has come on screen. The extra 200 ms let later paints
      // finish before grab() takes the picture.
      QTest::qWait(200);
      EXPECT_TRUE(d->grab().save(QString::fromLatin1(dir) + QLatin1Char('/') +
                                 QString::fromLatin1(name)));
      d->done(0);
      return 0;
    });
  };
  app->setName("KesaOnline");
  shoot("tevq_error.png");
  tevq_stdError("Die Datei <b>firma.xml</b> konnte nicht gelesen werden.");
  shoot("tevq_warning.png");
  tevq_stdWarning("Der Zeitraum 03.2025 ist bereits abgerechnet.");
  shoot("tevq_info.png");
  tevq_stdInfo("Die Daten wurden gespeichert.");
  shoot("tevq_ask.png");
  tevq_ask("&Ja", "&Nein", "@&Später", 1, "Sollen die Änderungen gespeichert werden?");
  shoot("tevq_failure.png");
  tevq_errCode(78, "%s: key does not match", "read[file.cpp#1]");
  tevq_err("%s: commonParseXML2() fails", "load[spool.cpp#2]");
  app->errMessagef("Ooops! interner fehler bei:\n%s", "tevqKesa::init[kesa.cpp#10]");
  app->setName("ke_gui_test");
}

}  // namespace

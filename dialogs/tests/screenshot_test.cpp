// Pictures of a tab dialog, a wizard page and the two boxes for a look by
// eye; runs only when KE_SCREENSHOT_DIR names a folder (under a real X
// server, e.g. xvfb-run).

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <cstdlib>

#include "dialogs_fixture.h"
#include "ke_scripted_answers.h"
#include "tevqKesaAskDialog.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaStdDialog.h"
#include "tevqKesaTabDialog.h"
#include "tevqKesaWizard.h"

namespace {

// Checks little by itself: a picture counts as good once its window appeared and the file was
// written. What it looks like is left to the person viewing it.
class DialogScreenshots : public DialogsTest {
 protected:
  // False when the window does not appear in time or the file cannot be written; the folder has to
  // exist already.
  static bool save(QWidget *w, const char *dir, const char *name) {
    w->show();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowExposed(w)) return false;
    // Exposed means that the window may start to paint. The pause lets pending layout and drawing
    // finish before the grab.
    QTest::qWait(200);
    return w->grab().save(QString::fromLatin1(dir) + QLatin1Char('/') + QString::fromLatin1(name));
  }
  // A page of address fields with labels that carry accelerators.
  static tevqKesaDialog *addressPage(QWidget *container, tevqKesaIf *kesa) {
    // The container is the parent and deletes the page, so callers keep no pointer to it.
    auto *p = new tevqKesaDialog(container, kesa, "adresse");
    p->resize(380, 220);
    // The three fields join this group in the order they are created, from top to bottom of the
    // page.
    auto *g = new tevqKesaDialogNav(11, p);
    g->setPos(330, 30);
    auto *name = new tevqKesaLineEdit(p, nullptr, tevQLineEdit::Text);
    name->setGeometry(10, 30, 300, 22);
    name->setLabel("&Straße und Hausnummer");
    name->setVal("Königstraße 12");
    name->setNav(g, 0);
    auto *ort = new tevqKesaComboBox(false, p);
    ort->setGeometry(10, 80, 300, 22);
    ort->setLabel("&Ort");
    ort->setKeyLen(5);
    ort->insertStrKeyItem("70173", QStringLiteral("Stuttgart"));
    ort->insertStrKeyItem("80331", QStringLiteral("München"));
    ort->setNav(g, 0);
    auto *cb = new tevqKesaCheckBox("&Übernahme für alle Beschäftigten", p);
    cb->setGeometry(10, 120, 300, 22);
    cb->setChecked(true);
    cb->setNav(g, 0);
    return p;
  }
};

TEST_F(DialogScreenshots, TabDialogWizardAndBoxes) {
  const char *dir = getenv("KE_SCREENSHOT_DIR");
  // Returns from the test at once, so a normal run opens no windows and leaves the application
  // name alone.
  if (!dir) GTEST_SKIP() << "KE_SCREENSHOT_DIR not set";
  app->setName("t.e.v. KesaOnline");
  setConfig(&ke_xml_config::fl_in_nav, "1");

  // Built after the setting above. The pages have it as parent and are deleted with it at the end
  // of the test.
  tevqKesaTabDialog tabs(nullptr, kesa, "firma");
  tabs.setWindowTitle(QStringLiteral("Firmenstammdaten - Müller & Söhne GmbH"));
  tabs.addTab(addressPage(&tabs, kesa), QStringLiteral("&Anschrift"));
  tabs.addTab(new tevqKesaDialog(&tabs, kesa, "steuer"), QStringLiteral("S&teuer"));
  tabs.setOkButton(QStringLiteral("&Übernehmen"));
  tabs.setCancelButton(QStringLiteral("&Schließen"));
  tabs.resize(420, 330);
  tabs.syncNavHints();
  EXPECT_TRUE(save(&tabs, dir, "kesa_tabdialog.png"));
  tabs.hide();

  kesa->setOnlineHelp(true);
  tevqKesaWizard wiz(nullptr, kesa, "neuer_mitarbeiter", false);
  wiz.setWindowTitle(QStringLiteral("Neuer Mitarbeiter"));
  wiz.addPage(addressPage(&wiz, kesa), QStringLiteral("Schritt 1: Anschrift"));
  wiz.addPage(new tevqKesaDialog(&wiz, kesa, "ende"), QStringLiteral("Schritt 2: Abschluss"));
  wiz.resize(460, 360);
  EXPECT_TRUE(save(&wiz, dir, "kesa_wizard.png"));
  wiz.hide();

  KeScriptedAnswers answers;
  // Must be called before the box it is meant for, because execDialog() does not return until the
  // box is closed. The scripted answer takes the picture while the box is open.
  auto shoot = [&](const char *name) {
    // Copies `dir` and `name`, since the answer runs after shoot() has returned and its parameter
    // is gone.
    answers.run([dir, name](QDialog *d) {
      EXPECT_TRUE(save(d, dir, name));
      // Closes the box; without it execDialog() would wait for a user.
      d->done(0);
      return 0;
    });
  };
  shoot("kesa_stddialog.png");
  tevqKesaStdDialog::execDialog(
      nullptr, 1,
      "<qt><p>Für den Zeitraum <b>03.2025</b> wurde bereits eine endgültige Abrechnung "
      "übermittelt. Änderungen werden erst im nächsten Monat wirksam.</p></qt>");
  shoot("kesa_askdialog.png");
  tevqKesaAskDialog::execDialog(nullptr, "&Ja, löschen", "&Nein, Abbruch", "@&Später", 2,
                                "<qt><p>Notiz löschen - Sicher?</p></qt>");
  // The application object is shared with other tests, so the name is set back.
  app->setName("ke_gui_test");
}

}  // namespace

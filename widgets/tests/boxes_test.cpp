// Standard, question and failure dialogs.

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include "FailureDialog.h"
#include "gui_fixture.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "tevQLabel.h"
#include "tevQMultiLineEdit.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include "tev_mem.h"
#include "tevqAskDialog.h"
#include "tevqStdDialog.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

// Opens the question, standard and failure dialogs and checks what they show and return. Where a
// call runs a dialog itself, the test first queues replies in a KeScriptedAnswers object; the call
// then takes its reply from there, and shown() keeps a record of the dialog for later checks.
// Other tests build a dialog directly, read its widgets or send it keys. The failure dialog tests
// share the error stack built by trail() and set the application's info text and number, which
// they put back to null and 0 at the end.
class BoxesTest : public GuiTest {};

TEST_F(BoxesTest, AskReturnsTheButtonNumberOr13ThroughTheScriptedAnswers) {
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ja")).press(QStringLiteral("Nein")).press(QStringLiteral("Später"));
  // Answers name a button by its caption without the ampersand. The result is 9 plus the button's
  // number: "Ja" is button 1 and gives 10, "Später" is button 3 and gives 12.
  EXPECT_EQ(tevq_ask("&Ja", "&Nein", "S&päter", 1, "Weiter?"), 10);
  EXPECT_EQ(tevq_ask("&Ja", "&Nein", "S&päter", 1, "Weiter?"), 11);
  EXPECT_EQ(tevq_ask("&Ja", "&Nein", "S&päter", 1, "Weiter?"), 12);
  answers.answer(0);  // closed with the title-bar button
  EXPECT_EQ(tevq_ask("&Ja", "&Nein", nullptr, 1, "Weiter?"), 13);
  // The function receives the dialog itself and its return value becomes the answer, so the 13
  // expected below comes from the dialog's own handling of F12.
  answers.run([](QDialog *d) {
    d->show();
    QTest::keyClick(d, Qt::Key_F12);
    return d->result();
  });
  EXPECT_EQ(tevq_ask(nullptr, "&Nein", "&Ja", 2, "F12?"), 13);
  ASSERT_EQ(answers.shown().size(), 5u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqAskDialog"));
  EXPECT_TRUE(answers.shown()[0].title.endsWith(QStringLiteral(" - Frage")));
  // A null label makes no button, so the fifth record holds two captions instead of three.
  EXPECT_EQ(answers.shown()[4].buttons, (QStringList{QStringLiteral("Nein"), QStringLiteral("Ja")}));
  EXPECT_EQ(answers.pending(), 0u);

  answers.press(QString::fromLatin1("Ändern abbrechen")).press(QStringLiteral("Abbruch"));
  EXPECT_TRUE(tevq_askCancelChanges("der Firma "));
  EXPECT_FALSE(tevq_askCancelChanges(nullptr));
  // Five questions came before, so index 5 is the first cancel question. The argument brings its
  // own trailing space, which parts it from "sind".
  EXPECT_TRUE(answers.shown()[5].text.contains(
      QStringLiteral("Die Änderungen der Firma sind nocht nicht abgeschlossen.")));
}

TEST_F(BoxesTest, AskButtonsFocusDisabledTextsAndArrowKeys) {
  // Leaving out the first button does not renumber the others: the third label is still button(3).
  // A leading "@" disables the button and is dropped from its caption, while the ampersand stays.
  tevqAskDialog dlg(nullptr, "&Nein", "@&Gesperrt", 2, "Text");
  EXPECT_EQ(dlg.button(1), nullptr);
  ASSERT_NE(dlg.button(3), nullptr);
  EXPECT_FALSE(dlg.button(3)->isEnabled());
  EXPECT_EQ(dlg.button(3)->text(), QStringLiteral("&Gesperrt"));

  tevqAskDialog three("&Ja", "&Nein", "&Vielleicht", 1, "Text");
  three.show();
  QApplication::setActiveWindow(&three);
  // QApplication::focusWidget() reports a widget of the active window, so the focus checks below
  // need the activation to have happened.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&three));
  three.button(1)->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), three.button(1));
  QTest::keyClick(&three, Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), three.button(3));  // wraps to the last
  QTest::keyClick(&three, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), three.button(1));
  QTest::keyClick(&three, Qt::Key_Escape);
  EXPECT_TRUE(three.isVisible());
  // Escape has left the dialog open; Return on the focused button ends it with the same number
  // that tevq_ask() returns for button 1.
  QTest::keyClick(three.button(1), Qt::Key_Return);
  EXPECT_EQ(three.result(), 10);
}

TEST_F(BoxesTest, StandardBoxWrapsPlainTextAndKeepsRichText) {
  // The first argument picks the title: 3 is "Fehler", 2 is "Info" and 1 is "Warnung".
  tevqStdDialog plain(3, "Datei fehlt");
  EXPECT_TRUE(plain.windowTitle().endsWith(QStringLiteral(" - Fehler")));
  EXPECT_EQ(plain.textBrowser()->toPlainText(), QStringLiteral("Datei fehlt"));
  tevqStdDialog rich(2, "<b>fett</b>");
  EXPECT_TRUE(rich.windowTitle().endsWith(QStringLiteral(" - Info")));
  EXPECT_EQ(rich.textBrowser()->toPlainText(), QStringLiteral("fett"));
  tevqStdDialog warn(1, "");
  EXPECT_TRUE(warn.windowTitle().endsWith(QStringLiteral(" - Warnung")));
  EXPECT_TRUE(warn.closeButton()->hasAccel(Qt::Key_F12));
  EXPECT_TRUE(warn.closeButton()->hasAccel(Qt::Key_F4));
  EXPECT_EQ(warn.size(), QSize(350, 230));
  // A long outside text is shown, not refused.
  std::string lines;
  // 2000 times 27 characters make a text of 54000 characters, passed as an argument to "%s" and
  // not as the format.
  for (int i = 0; i < 2000; ++i) lines += "eine lange Zeile ohne Ende ";
  KeScriptedAnswers answers;
  tevq_stdWarning("%s", lines.c_str());
  ASSERT_EQ(answers.shown().size(), 1u);
}

// A message that names an entry of the data directory by its path shows
// the path whole on its line: the box is as wide as the path needs (and
// lies on the screen), no scrolling sideways.
TEST_F(BoxesTest, StandardBoxIsWideEnoughForAPath) {
  const std::string path =
      "/srv/kesa/Buero-Muenchen-Sendling/daten/spool25/000100/202501/0000010000p.xml";
  const std::string text = "<qt><p>Im Datenverzeichnis steht unter " + path +
                           " ein symbolischer Verweis (Link) statt einer Datei.</p></qt>";
  tevqStdDialog box(3, text.c_str());
  box.show();
  QApplication::processEvents();
  EXPECT_GT(box.width(), 350);
  const QFontMetrics fm(box.textBrowser()->document()->defaultFont());
  // The path is measured in the document's default font and compared with the viewport, not the
  // box, because frame and margins take room from the text.
  EXPECT_GE(box.textBrowser()->viewport()->width(),
            fm.horizontalAdvance(QString::fromLatin1(path.c_str())));
  EXPECT_EQ(box.textBrowser()->horizontalScrollBar()->maximum(), 0);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(box.frameGeometry().width(), screen.width());
  EXPECT_TRUE(box.closeButton()->geometry().right() < box.width());
  // A short text keeps the box's size.
  tevqStdDialog small(3, "Datei fehlt");
  EXPECT_EQ(small.size(), QSize(350, 230));
}

// Pushes three entries, oldest first, where -1 stands for an entry without a code to show. The
// caller owns the stack and releases it with tev_err_free().
tev_el_estack *trail() {
  tev_el_estack *s = tev_err_new();
  tev_err_push(s, 78, "%s: key does not match", "read[file.cpp#1]");
  tev_err_push(s, -1, "%s: commonParseXML2() fails", "load[spool.cpp#2]");
  tev_err_push(s, 200, "%s: validation", "save[pers.cpp#3]");
  return s;
}

TEST_F(BoxesTest, FailureDialogShowsCodesNewestFirst) {
  tev_el_estack *s = trail();
  app->setAppInfo("KesaOnline 25.0.4 (Linux)");
  app->setFkn(4711);
  FailureDialog dlg("Ooops! interner fehler bei:\nhere", s);
  ASSERT_NE(dlg.codeLabel(), nullptr);
  // The codes run from the last push to the first: 200, then -1, which is skipped, then 78. In the
  // stack view the entry with -1 keeps its line but gets no brackets.
  EXPECT_EQ(dlg.codeLabel()->text(), QStringLiteral("Fehler-Code: 200, 78"));
  char *view = dlg.stackView()->val();
  EXPECT_STREQ(view,
               "save[pers.cpp#3]: validation [200]\nload[spool.cpp#2]: commonParseXML2() fails\n"
               "read[file.cpp#1]: key does not match [78]\n\n\nAppInfo: KesaOnline 25.0.4 "
               "(Linux)\nFKN: 4711");
  tev_free(view);
  tev_el_estack *plain = tev_err_new();
  tev_err_push(plain, -1, "only plain lines");
  // With no entry but one of code -1 there is nothing to list, so the dialog has no code label at
  // all.
  FailureDialog none("x", plain);
  EXPECT_EQ(none.codeLabel(), nullptr);
  tev_err_free(plain);
  tev_err_free(s);
  app->setAppInfo(nullptr);
  app->setFkn(0);
}

TEST_F(BoxesTest, FailureDialogWritesItsReportFile) {
  KeTempDir dir;
  KeScriptedAnswers answers;
  tev_el_estack *s = trail();
  app->setAppInfo("Info");
  app->setFkn(42);
  std::string path = dir.file("fehler.txt");
  // The 1 answers the information box; the file name is handed to the chooser, which adds no
  // record to shown().
  answers.answer(1).saveFileName(QString::fromStdString(path));
  FailureDialog dlg("Meldung", s);
  dlg.commentField()->setVal("  beim Speichern  ");
  // A result of 5 beforehand makes the 0 below proof that sendWDKS() set it. The spaces around the
  // comment are trimmed in the report.
  dlg.setResult(5);
  dlg.sendWDKS();
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(ke_read_file(path),
            "AppInfo: Info\nFKN: 42\nGUI-ErrorMessage:\nMeldung\n\nErrorStack:\n"
            "save[pers.cpp#3]: validation [200]\nload[spool.cpp#2]: commonParseXML2() fails\n"
            "read[file.cpp#1]: key does not match [78]\nUser Comment:\nbeim Speichern\n");
  ASSERT_EQ(answers.shown().size(), 1u);  // the information box before the chooser
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqStdDialog"));

  // An empty trail is written as "<empty>"; a cancelled chooser writes nothing.
  tev_el_estack *empty = tev_err_new();
  FailureDialog e("m", empty);
  EXPECT_NE(e.reportText().find("ErrorStack:\n<empty>User Comment:"), std::string::npos);
  answers.answer(1).saveFileName(QString());
  e.sendWDKS();
  EXPECT_EQ(e.result(), 0);

  // A report that cannot be written shows a second failure dialog.
  answers.answer(1).run([](QDialog *d) {
    auto *nested = qobject_cast<FailureDialog *>(d);
    EXPECT_NE(nested, nullptr);
    if (nested) {
      // The nested dialog offers no sending, so a failing report cannot lead to a chain of further
      // reports.
      EXPECT_FALSE(nested->isSendEnabled());
    }
    return 0;
  });
  answers.saveFileName(QString::fromStdString(dir.file("no/such/folder/x.txt")));
  // The 7 is a marker: had sendWDKS() finished the dialog as in the cases above, the result would
  // be 0.
  e.setResult(7);
  e.sendWDKS();
  EXPECT_EQ(answers.shown().back().className, QStringLiteral("FailureDialog"));
  EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("Fehler beim Senden")));
  EXPECT_EQ(e.result(), 7);  // the first dialog stays open
  tev_err_free(empty);
  tev_err_free(s);
  app->setAppInfo(nullptr);
  app->setFkn(0);
}

}  // namespace

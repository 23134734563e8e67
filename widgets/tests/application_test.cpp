// Application object: option stripping, error routing, handshakes, helpers.

#include <QApplication>
#include <QDialog>
#include <QGlyphRun>
#include <QLabel>
#include <QTextLayout>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FailureDialog.h"
#include "gui_fixture.h"
#include "ke_scripted_answers.h"
#include "tevQDialog.h"
#include "tev_mem.h"
#include "tevqWDApplication.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_widgets.h"

namespace {

// A changeable argument vector like the one main receives, ending in a null pointer. The pointers
// lead into the strings of store, so an Argv has to stay where it was built while its pointers are
// in use.
struct Argv {
  explicit Argv(std::vector<std::string> a) : store(std::move(a)) {
    for (auto &s : store) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
    argc = static_cast<int>(store.size());
  }
  // What is left after stripping: the functions under test shorten argc and move the pointers,
  // while store keeps the original arguments.
  std::vector<std::string> rest() const { return {ptrs.begin(), ptrs.begin() + argc}; }
  std::vector<std::string> store;
  std::vector<char *> ptrs;
  int argc;
};

using Args = std::vector<std::string>;

TEST(OptionStripping, ApplicationOptions) {
  struct Case {
    Args in, out;
    std::string debug;
    int level;
  } cases[] = {
      {{"prog", "-D", "abc", "file"}, {"prog", "file"}, "abc", 0},
      {{"prog", "file", "-x"}, {"prog", "file", "-x"}, "", 0},
      {{"prog", "-x", "3", "a", "-D"}, {"prog", "a", "-D"}, "", 3},
      {{"prog", "-u", "anna"}, {"prog", "-u", "anna"}, "", 0},
  };
  // In the third case "-x" takes "3" as the level, but "-D" stands last without a value and
  // therefore stays in the arguments. The fourth shows that "-u" is left for the start-up options.
  for (const Case &c : cases) {
    Argv a(c.in);
    std::string debug;
    int level = 0;
    tevQApplication::stripOptions(a.argc, a.ptrs.data(), &debug, &level);
    EXPECT_EQ(a.rest(), c.out);
    EXPECT_EQ(debug, c.debug);
    EXPECT_EQ(level, c.level);
  }
}

TEST(OptionStripping, StartUpOptions) {
  struct Case {
    Args in, out;
    std::string user, home;
    int flags;
  } cases[] = {
      {{"prog", "-u", "anna", "-A", "-H", "/d", "x"}, {"prog", "x"}, "anna", "/d", 0xb},
      {{"prog", "x", "-H"}, {"prog", "x", "-H"}, "", "", 0},
      {{"prog", "-A"}, {"prog"}, "", "", 0xb},
      {{"prog", "a", "-u"}, {"prog", "a", "-u"}, "", "", 0},
  };
  // "-u" and "-H" are removed together with their value and stay when none follows, while "-A"
  // stands alone and sets the flags.
  for (const Case &c : cases) {
    Argv a(c.in);
    std::optional<std::string> user, home;
    int flags = 0;
    tevqWDApplication::stripOptions(a.argc, a.ptrs.data(), &user, &home, &flags);
    EXPECT_EQ(a.rest(), c.out);
    // An option that was not given compares as an empty text here, so the table needs no separate
    // mark for it.
    EXPECT_EQ(user.value_or(""), c.user);
    EXPECT_EQ(home.value_or(""), c.home);
    EXPECT_EQ(flags, c.flags);
  }
}

class ApplicationTest : public GuiTest {};

TEST_F(ApplicationTest, StartUpWrapperSetsEnvironmentAndSharesTheProcessStack) {
  ke_gui_app();
  // Both variables are removed first, so that values from the surrounding environment cannot
  // decide the outcome.
  unsetenv("WD_HOME");
  unsetenv("WD_LOGNAME");
  {
    // Without WD_HOME the start-up fails (checked first: the folder is kept
    // once it was found).
    Argv b({"kesa"});
    tevqWDApplication wd(&b.argc, b.ptrs.data(), nullptr, nullptr, 0);
    EXPECT_FALSE(wd.ok());
    EXPECT_TRUE(tev_err_has_code(wd_err_anchor(), -1));
    // The stack belongs to the whole process; the expected error must not remain for the count of
    // 1 checked further down.
    tev_err_clear(wd_err_anchor());
  }
  {
    Argv a({"kesa", "-D", "dbg", "-u", "anna", "-A", "-H", "/tmp/wd", "file.ke2"});
    tevqWDApplication wd(&a.argc, a.ptrs.data(), "KesaOnline", nullptr, 0);
    ASSERT_TRUE(wd.ok());
    // Both sets of options are gone: the one for the debug text and the ones for user, flags and
    // folder.
    EXPECT_EQ(a.rest(), (Args{"kesa", "file.ke2"}));
    EXPECT_STREQ(getenv("WD_LOGNAME"), "anna");
    EXPECT_STREQ(getenv("WD_HOME"), "/tmp/wd");
    EXPECT_EQ(wd.flags(), 0xb);
    EXPECT_STREQ(wd.app()->debugString(), "dbg");
    EXPECT_STREQ(wd.app()->appName(), "KesaOnline");
    EXPECT_EQ(tevQApplication::instance(), wd.app());
    EXPECT_EQ(wd.app()->estack(), wd_err_anchor());
    // Pushed through the plain function and counted through the widget one, which shows that both
    // use the same stack.
    wd_err_push(-1, "pushed by plain code");
    EXPECT_EQ(tevq_errCount(), 1);
    tev_err_clear(wd_err_anchor());
  }
  // Once the wrapper is gone, the fixture's application is the current instance again.
  EXPECT_EQ(tevQApplication::instance(), app);

}

TEST_F(ApplicationTest, ErrorsGoToTheConnectedReceiverWithACopyOfTheStack) {
  app->setEmitErrMessage(true);
  std::string gotText, gotStack;
  // The lambda writes into local variables, so the connection has to be cut before they go out of
  // scope. The joined stack text is allocated and freed within the handler.
  auto c = QObject::connect(app, &tevQApplication::errMessage, app,
                            [&](const char *text, tev_el_estack *stack) {
                              gotText = text;
                              char *j = tev_err_join(stack, "|");
                              gotStack = j ? j : "";
                              tev_free(j);
                            });
  tevq_err("%s: loadConfig() fails", "tevqKesa::init[kesa.cpp#10]");
  tevq_errCode(200, "validation");
  app->errMessagef("Ooops! interner fehler bei:\n%s", "here");
  QObject::disconnect(c);
  EXPECT_EQ(gotText, "Ooops! interner fehler bei:\nhere");
  // The newest entry comes first and each one ends with the separator. The code is shown for the
  // entry pushed with 200, but not for the one pushed without a code.
  EXPECT_EQ(gotStack, "validation [200]|tevqKesa::init[kesa.cpp#10]: loadConfig() fails|");
  EXPECT_EQ(tevq_errCount(), 0);
}

TEST_F(ApplicationTest, ErrorsWithoutReceiverShowNothingWhenRoutedAndTheFailureDialogOtherwise) {
  KeScriptedAnswers answers;
  app->setEmitErrMessage(true);
  tevq_err("first");
  app->errMessagef("routed");
  EXPECT_TRUE(answers.shown().empty());
  // The stack is emptied even though nobody received the message, so old errors do not turn up in
  // the next report.
  EXPECT_EQ(tevq_errCount(), 0);

  // With routing off, the same call opens a dialog, which the scripted answers record and close.
  // Its text holds both the message and the stack entry.
  app->setEmitErrMessage(false);
  tevq_err("second line");
  app->errMessagef("shown in the dialog");
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("FailureDialog"));
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("second line")));
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("shown in the dialog")));
  EXPECT_EQ(tevq_errCount(), 0);
}

TEST_F(ApplicationTest, MessagesAndQuestionsFollowTheirRoutingFlags) {
  KeScriptedAnswers answers;
  int kind = 0;
  std::string text;
  app->setEmitStdDialog(true);
  auto c1 = QObject::connect(app, &tevQApplication::stdDialog, app, [&](int k, const char *t) {
    kind = k;
    text = t;
  });
  tevq_stdWarning("Achtung %d", 1);
  // The kind tells the receiver which sort of message it is; a warning arrives as 1 with its
  // format already filled in.
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(text, "Achtung 1");
  QObject::disconnect(c1);

  app->setEmitAskDialog(true);
  // With routing on and nobody connected, the question returns 13 without showing anything. The
  // receiver below answers by writing through the pointer, and its 12 comes back as the result.
  EXPECT_EQ(tevq_ask("a", "b", nullptr, 1, "no receiver"), 13);
  auto c2 = QObject::connect(app, &tevQApplication::askDialog, app,
                             [](int *answer, const char *, const char *, const char *, int,
                                const char *) { *answer = 12; });
  EXPECT_EQ(tevq_ask("a", "b", "c", 1, "question"), 12);
  QObject::disconnect(c2);
  // Checked before routing is switched off, so the single dialog counted afterwards can only come
  // from the information text.
  EXPECT_TRUE(answers.shown().empty());

  app->setEmitStdDialog(false);
  tevq_stdInfo("Info text");
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqStdDialog"));
}

TEST_F(ApplicationTest, OverlongOutsideTextsAreCutNotFatal) {
  app->setEmitErrMessage(true);
  size_t got = 0;
  auto c = QObject::connect(app, &tevQApplication::errMessage, app,
                            [&](const char *text, tev_el_estack *) { got = strlen(text); });
  std::string huge(100000, 'x');
  tevq_err("%s", huge.c_str());
  app->errMessagef("%s", huge.c_str());
  QObject::disconnect(c);
  // Of 100000 characters 32767 arrive: the text is shortened and still delivered.
  EXPECT_EQ(got, 32767u);
  app->setEmitStdDialog(true);
  // There is no result to compare here; the call passes by returning despite the overlong text.
  tevq_stdError("%s", huge.c_str());
}

TEST_F(ApplicationTest, BrokenInvariantEndsWithExitCode3) {
  // This style starts the test program afresh for the child process instead of continuing in a
  // mere fork, which matters once a GUI may have started threads. The statement therefore fetches
  // the application itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ke_gui_app()->setEmitErrMessage(true);
        TEVQ_ASSERT(1 + 1 == 3);
      },
      ::testing::ExitedWithCode(3), "Assertion failed: 1 \\+ 1 == 3");
}

TEST_F(ApplicationTest, CloseHandshakeStopsAtTheFirstRefusal) {
  // Counts how often it is asked, through a pointer, so that several dialogs can share one
  // counter.
  struct Refusing : tevQDialog {
    bool answer;
    int *asked;
    Refusing(bool a, int *n) : answer(a), asked(n) {}
    bool closeOk() override {
      ++*asked;
      return answer;
    }
  };
  int asked = 0;
  {
    // The inner scope destroys both dialogs before the second half; still alive, they would be
    // asked there too and spoil the count.
    Refusing a(true, &asked), b(true, &asked);
    EXPECT_TRUE(app->closeAllWindowsOk());
    EXPECT_EQ(asked, 2);
  }
  asked = 0;
  Refusing a(false, &asked), b(true, &asked);
  EXPECT_FALSE(app->closeAllWindowsOk());
  // One question shows the order as well: b agrees, so had it been asked before a, the count would
  // be 2.
  EXPECT_EQ(asked, 1);
}

TEST_F(ApplicationTest, WidgetHelpers) {
  QWidget parent;
  QWidget *a = new QWidget(&parent), *b = new QWidget(&parent);
  a->move(5, 40);
  b->move(7, 70);
  int lowest = 0;
  // The upper widget moves from 40 to 10, and the same shift of -30 takes the other from 70 to 40.
  // The distance between them and the x positions stay, and lowest receives the 40. The typed null
  // pointer ends the argument list.
  tevq_v_setWidgetYPosRelOffset(10, &lowest, a, b, static_cast<QWidget *>(nullptr));
  EXPECT_EQ(a->pos(), QPoint(5, 10));
  EXPECT_EQ(b->pos(), QPoint(7, 40));
  EXPECT_EQ(lowest, 40);

  // State 3 disables both widgets, and state 2 enables one of them again.
  tevq_v_setWidgetState(3, a, b, static_cast<QWidget *>(nullptr));
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(b->isEnabled());
  tevq_setWidgetState(b, 2);
  EXPECT_TRUE(b->isEnabled());

  // Letters map to the key of their capital, digits and the minus sign to themselves, and a
  // character without a shortcut gives 0.
  EXPECT_EQ(tevq_accelKey('a'), static_cast<int>(Qt::Key_A));
  EXPECT_EQ(tevq_accelKey('7'), static_cast<int>(Qt::Key_7));
  EXPECT_EQ(tevq_accelKey('-'), '-');
  EXPECT_EQ(tevq_accelKey('#'), 0);
}

// The signs a widget's font draws for its text.
int appGlyphs(const QString &text, const QFont &font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  // The width is far more than the short test texts need, so that one line holds the whole text
  // and no glyph is missed.
  layout.createLine().setLineWidth(1000);
  layout.endLayout();
  int n = 0;
  for (const QGlyphRun &run : layout.glyphRuns()) n += static_cast<int>(run.glyphIndexes().size());
  return n;
}

// Nimbus Sans joins "No" into "№"; a window of the program shows each
// letter, in the program's fonts and in a display font the user chose.
TEST_F(ApplicationTest, WindowsDrawEachLetterWithoutTheFontsLigatures) {
  const QFont before = app->defaultFont();
  ke_gui_use_test_fonts(app, 11, KeTestFamily::NimbusSans);
  const QString text = QStringLiteral("Pers.Nr. Konto-Nr.");
  QFont shaped(app->defaultFont().family(), 11);
  shaped.setStyleStrategy(QFont::PreferDefault);
  // Guards the test itself: if the plain font joined nothing, the equal counts below would prove
  // nothing. The text has 18 characters, spaces included, so a joined pair shows as fewer than 18
  // glyphs.
  ASSERT_LT(appGlyphs(text, shaped), text.size()) << "the font joins no letters here";
  QWidget window;
  auto *label = new QLabel(text, &window);
  EXPECT_EQ(appGlyphs(text, label->font()), text.size());
  EXPECT_EQ(appGlyphs(text, app->editFont()), text.size());
  EXPECT_EQ(appGlyphs(text, app->fixedFont()), text.size());
  // The joining font is now set as the user's choice, and the label is created afterwards in a new
  // window, so that it starts out with the changed font.
  app->setDisplayFont(shaped);
  QWidget later;
  auto *shown = new QLabel(text, &later);
  EXPECT_EQ(appGlyphs(text, shown->font()), text.size());
  // The application is shared by the tests, so the display font and the test fonts are put back.
  app->setDisplayFont(before);
  ke_gui_use_test_fonts(app);
}

// A display font of the user replaces the application's font but not the
// program's own, which an unset display setting stands for.
TEST_F(ApplicationTest, DisplayFontLeavesTheStandardFont) {
  const QFont before = app->defaultFont();
  EXPECT_EQ(app->standardFont(), before);
  // A size 4 points larger tells the two fonts apart: the application's font follows the setting,
  // the standard font does not.
  app->setDisplayFont(QFont(before.family(), kTestFontPointSize + 4));
  EXPECT_EQ(QApplication::font().pointSize(), kTestFontPointSize + 4);
  EXPECT_EQ(app->standardFont().pointSize(), kTestFontPointSize);
  EXPECT_EQ(app->standardFont().family(), before.family());
  // Changing the program's own fonts does reach the standard font, in family and in size.
  ke_gui_use_test_fonts(app, 11, KeTestFamily::NimbusSans);
  EXPECT_EQ(app->standardFont().family(), app->defaultFont().family());
  EXPECT_EQ(app->standardFont().pointSize(), 11);
  app->setDisplayFont(before);
  ke_gui_use_test_fonts(app);
  EXPECT_EQ(app->standardFont().pointSize(), kTestFontPointSize);
}

TEST_F(ApplicationTest, BusyCursorNests) {
  // The outer request stays in force while the inner one comes and goes with its scope. The cursor
  // has to outlast the inner object and disappear with the last release.
  app->setBusy(true);
  {
    tevqBusy inner;
    EXPECT_TRUE(app->isBusy());
  }
  EXPECT_TRUE(app->isBusy());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  app->setBusy(false);
  EXPECT_FALSE(app->isBusy());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

// The info box: its facts rows with and without a lock holder, the reference
// tables and constants, values shown as text, and the keys that close it.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include "dialogs_fixture.h"
#include "globals.h"
#include "ke_fixture_company.h"
#include "ke_scripted_answers.h"
#include "ke_xml_user.h"
#include "mx_const.h"
#include "mx_misc_kk2_main_xgen.h"
#include "tevQPushButton.h"
#include "tevqKesaAbout.h"

namespace {

// A fake main window whose lock file names a process (or cannot be read).
class LockKesa : public keFakeKesa {
 public:
  // Reported with a return of 0; the test below expects no lock row for -1.
  int lockPid = -1;
  bool lockFails = false;
  int isFirmaLocked(int, int *pid) const override {
    // Leaves *pid unwritten on failure, so the caller has to look at the return value before it
    // uses the number.
    if (lockFails) return 1;
    *pid = lockPid;
    return 0;
  }
};

// Replaces the main window of the base fixture by a LockKesa. lock and kesa then point to the same
// object: lock reaches the two lock settings, kesa everything the base class offers.
class AboutTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // The base SetUp has already made a window, which would leak if the pointer were just
    // overwritten.
    delete kesa;
    lock = new LockKesa;
    kesa = lock;
  }
  // Builds a new box for each call, so the text reflects the settings made just before it.
  QString facts() {
    tevqKesaAbout about(kesa);
    return about.facts();
  }
  LockKesa *lock = nullptr;
};

// The lock row appears only with a current company, the module switched on, a readable lock and a
// holder other than this process. The first row of the table meets all of these; each further row
// changes one of them and expects the lock row to go.
TEST_F(AboutTest, LockRowOnlyForAnotherProcess) {
  const QString lockRow = QStringLiteral(
      "<qt><table><tr><td><b>Firma gesperrt durch Prozess:</b></td><td>4242</td></tr>"
      "<tr><td>Version:</td><td>25.0.4</td></tr>");
  // Without a lock row the table opens with the version, so comparing the start of the text proves
  // the row absent as well as present.
  const QString versionFirst = QStringLiteral("<qt><table><tr><td>Version:</td><td>25.0.4</td></tr>");
  struct Row {
    int fkn;
    bool module;
    int pid;  // 0: this process
    bool fails;
    bool shown;
  } rows[] = {
      {1, true, 4242, false, true},   {1, false, 4242, false, false},
      {0, true, 4242, false, false},  {1, true, -1, false, false},
      {1, true, 0, false, false},     {1, true, 4242, true, false},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(testing::Message() << "fkn " << r.fkn << " module " << r.module << " pid " << r.pid
                                    << " fails " << r.fails);
    kesa->setCurrent(r.fkn, 2025, 3);
    kesa->setModule("fkn_lock", r.module);
    // The own process number is known only at run time, hence the 0 in the table that is replaced
    // here.
    lock->lockPid = r.pid ? r.pid : static_cast<int>(kesa->processId());
    lock->lockFails = r.fails;
    // Cleared per row so that the count below belongs to this row alone: one message when the lock
    // cannot be read, otherwise none.
    errMessages.clear();
    const QString f = facts();
    EXPECT_TRUE(f.startsWith(r.shown ? lockRow : versionFirst)) << f.left(200).toStdString();
    EXPECT_EQ(errMessages.size(), r.fails ? 1u : 0u);
  }
  // Works because the failing row is the last one in the table; a row added after it would clear
  // its message again.
  ASSERT_FALSE(errMessages.empty());
  EXPECT_NE(errMessages.back().find("Ooops! interner fehler bei"), std::string::npos);
}

// Reads the box twice, first with nothing loaded and then with a user, two reference tables and
// the constants set, so each expected value can be traced to the field filled for it.
TEST_F(AboutTest, ReferenceTablesConstantsAndUser) {
  // Nothing loaded: the insurer rows show "?", no tax offices, no constants.
  QString f = facts();
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>DB Krankenkassen:</td><td>?</td></tr>")));
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>DB Berufsgenossenschaften:</td><td>?</td></tr>")));
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>DB Versorgungseinrichtungen:</td><td>?</td></tr>")));
  EXPECT_FALSE(f.contains(QStringLiteral("Finanz")));
  EXPECT_FALSE(f.contains(QStringLiteral("Konstanten:")));
  EXPECT_TRUE(f.endsWith(QStringLiteral("<tr><td>Portalfunktion:</td><td>vorhanden</td></tr></table></qt>")));
  // Facts the program does not know read as a dash.
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>Benutzer:</td><td>\u2013</td></tr>")));
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>Locale: </td><td>\u2013</td></tr>")));

  KeFixtureGlobals globals;
  Globals *g = globals.globals();
  g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  ke_fixture_set(&g->user->name, "anna");
  // Only this insurer table is filled; the accident insurers' row has to keep its "?" further
  // down.
  g->kk2_main = mx_misc_kk2_main_new();
  ke_fixture_set(&g->kk2_main->release, "2025.03");
  g->famt = static_cast<ke_xml_famt *>(ke_xml_famt_new(nullptr, nullptr));
  ke_fixture_set(&g->famt->version, "16");
  kesa->setGlobals(g);
  mx_const *c = mx_const_new();
  c->year = 2025;
  // Together with the year this gives the "2025/3" expected below.
  c->l_release = 3;
  kesa->setCurrentConst(c);

  f = facts();
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>Benutzer:</td><td>anna</td></tr>")));
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>DB Krankenkassen:</td><td>2025.03</td></tr>")));
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>DB Berufsgenossenschaften:</td><td>?</td></tr>")));
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>DB Finanzämter:</td><td>16</td></tr>")));
  EXPECT_TRUE(f.contains(QStringLiteral("<tr><td>Konstanten:</td><td>2025/3</td></tr>")));
  // The folder is escaped as the box escapes its values, so a path containing "&" would match too.
  const QString dat = QStringLiteral("<tr><td>Datenverzeichnis:</td><td>") +
                      QString::fromLatin1(kesa->datHome()).toHtmlEscaped();
  EXPECT_TRUE(f.contains(dat));

  // kesa outlives this test body, while globals ends with it and c is freed here; both pointers
  // are taken back first so that none is left dangling.
  kesa->setCurrentConst(nullptr);
  kesa->setGlobals(nullptr);
  mx_const_free(c);
}

TEST_F(AboutTest, ValuesAreTextOfAnyLength) {
  // The 900 characters show that a long value is not cut, and the tail "a&b<c>" that markup
  // characters arrive as text: "a&amp;b&lt;c&gt;".
  const std::string longPath = "/daten/" + std::string(900, 'x') + "/a&b<c>";
  const QString r = tevqKesaAbout::row("Datenverzeichnis:", QString::fromStdString(longPath));
  EXPECT_TRUE(r.contains(QString::fromStdString(std::string(900, 'x'))));
  EXPECT_TRUE(r.endsWith(QStringLiteral("/a&amp;b&lt;c&gt;</td></tr>")));
}

TEST_F(AboutTest, KeysClose) {
  for (int key : {Qt::Key_Return, Qt::Key_F12, Qt::Key_F4, Qt::Key_End}) {
    SCOPED_TRACE(key);
    // Each key gets a box of its own, since the one before has been closed by its key.
    tevqKesaAbout about(kesa);
    EXPECT_EQ(about.size(), QSize(580, 600));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Info"));
    about.show();
    QApplication::setActiveWindow(&about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    // Attached before the key is sent, as a spy records only what is emitted after it was made.
    QSignalSpy done(&about, &QDialog::accepted);
    EXPECT_EQ(about.focusWidget(), about.closeButton());
    QTest::keyClick(about.focusWidget() ? about.focusWidget() : &about, static_cast<Qt::Key>(key));
    // The box may accept during the key click or later from the event loop. The count is asked
    // first because wait() looks only for a further signal and would run into its two seconds.
    EXPECT_TRUE(done.count() >= 1 || done.wait(2000));
    EXPECT_FALSE(about.isVisible());
  }
}

}  // namespace

// The navigation window: selection numbers and their aliases, personnel
// numbers, months, short commands and the End sequences, against the fake
// main window.

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "ke_nav_aw.h"
#include "tevq_widgets.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaNav.h"

namespace {

// Holds its own copy of an event's values, so a test can still read them after the handler has
// returned.
struct Sent {
  std::string aw;
  int pnr, mo;
};

// A fake main window whose employee window shows an employee and a month.
class FakeWithPers : public keFakeKesa {
 public:
  // The tests set these directly through a FakeWithPers pointer; 0 is the starting value for both.
  int pnr = 0, mo = 0;
  int currentPnr() const override { return pnr; }
  int currentPersMo() const override { return mo; }
};

// A test prepares kesa first and then calls open(), because the window takes its size, first focus
// and presets when it is built. From there type() and key() drive it, and the events it sends pile
// up in `sent` until the test clears them.
class NavTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // Makes 3 the current month. Later checks depend on that: month 3 is shown as an empty month
    // field, while 2 and 4 are shown as "02" and "04".
    kesa->setCurrent(1, 2025, 3);
  }
  void TearDown() override {
    // The window is built on kesa, so it goes before the base class clears up. A test that deletes
    // nav itself must set it back to nullptr, or it would be deleted twice here.
    delete nav;
    DialogsTest::TearDown();
  }
  // Builds the window, shown and active; every event is recorded and taken
  // by a page when `taken` is set.
  void open() {
    // Replaces the pointer without deleting an earlier window; a test that opens twice deletes the
    // first one in between.
    nav = new tevqKesaNav(kesa);
    QObject::connect(nav, &tevqKesaNav::navigate, kesa, &keFakeKesa::hdlNav);
    // The handler reads `taken` when an event arrives, not when it is installed, so a test may set
    // it before or after open().
    kesa->setNavHandler([this](tevqKesaEventNav *e) {
      sent.push_back({e->aw, e->pnr, e->mo});
      if (taken) e->taker = nav;
    });
    nav->show();
    QApplication::setActiveWindow(nav);
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav));
  }
  // Sets the whole text at once without key events. The focus matters as much as the text, since
  // key() sends to the field that has it.
  void type(tevqKesaLineEdit *f, const char *text) {
    f->setFocus();
    f->setText(QString::fromLatin1(text));
  }
  // Asks for the focus anew on each call, so a sequence of keys follows the window when it moves
  // from field to field by itself.
  void key(int k) { QTest::keyClick(nav->focusWidget(), static_cast<Qt::Key>(k)); }
  QString aw() const { return nav->awField()->text(); }
  QString pnr() const { return nav->pnrField()->text(); }

  tevqKesaNav *nav = nullptr;
  std::vector<Sent> sent;
  bool taken = true;
};

// 0 means that the number is no selection of that window. 11 shows why there are two functions:
// the company side maps it to 10, the employee side keeps 11. 71 becomes 70 for the employee and
// is unknown to the company, while 70 itself is valid for both.
TEST(NavAwTables, AliasesAndUnknownNumbers) {
  struct Row {
    int n, firma, pers;
  } rows[] = {{10, 10, 0}, {11, 10, 11}, {15, 10, 15}, {20, 0, 20}, {21, 0, 20},
              {71, 0, 70}, {70, 70, 70}, {12, 12, 0},  {99, 0, 99},  {18, 0, 0},
              {0, 0, 0},   {-1, 0, 0},   {95, 0, 95},  {45, 45, 45}};
  for (const Row &r : rows) {
    EXPECT_EQ(firmaNavAw(r.n), r.firma) << r.n;
    EXPECT_EQ(persNavAw(r.n), r.pers) << r.n;
  }
}

TEST_F(NavTest, LayoutAndFirstFocus) {
  open();
  EXPECT_EQ(nav->size(), QSize(205, 60));
  EXPECT_EQ(nav->windowTitle(), QStringLiteral("Navigation"));
  EXPECT_EQ(nav->objectName(), QStringLiteral("nav"));
  // The box belongs to the check mode, see CheckModeKeys; the fixture's default run mode has none.
  EXPECT_EQ(nav->autoCheckBox(), nullptr);
  EXPECT_EQ(nav->pnrField()->maxLength(), 4);
  EXPECT_EQ(nav->focusWidget(), nav->pnrField()) << "no window open: the personnel number first";
  delete nav;
  nav = nullptr;

  QWidget firma;
  // Must be set before open(), as the first focus is chosen from it. A plain QWidget is enough to
  // count as an open company window.
  kesa->setFirmaWindow(&firma);
  open();
  EXPECT_EQ(nav->focusWidget(), nav->awField());
  // `firma` is a local and dies at the end of this test, before TearDown, so kesa must not keep
  // its address.
  kesa->setFirmaWindow(nullptr);
}

TEST_F(NavTest, OpenEmployeeWindowPresetsItsNumberAndMonth) {
  // The fixture's main window is swapped for one that reports an employee. This has to happen
  // before open(), which hands kesa to the window and connects to it.
  delete kesa;
  auto *fake = new FakeWithPers;
  kesa = fake;
  // The setting made in SetUp went to the deleted object, so the current month has to be given
  // again.
  kesa->setCurrent(1, 2025, 3);
  fake->pnr = 42;
  fake->mo = 2;
  open();
  EXPECT_EQ(pnr(), QStringLiteral("0042"));
  EXPECT_EQ(nav->moField()->text(), QStringLiteral("02"));
  EXPECT_EQ(nav->focusWidget(), nav->awField());
  delete nav;
  nav = nullptr;
  fake->mo = 3;  // the current period's month is not shown
  open();
  EXPECT_TRUE(nav->moField()->text().isEmpty());
}

TEST_F(NavTest, SelectionsAreSentWithAliasesOrRefused) {
  // `aw`, `pnr` and `mo` are typed in; the rest is expected. `fieldAfter` is the selection field's
  // text after Return, which shows an alias replaced by its real number (71 turns into 70) or a
  // refused entry emptied.
  struct Row {
    const char *aw, *pnr, *mo;
    const char *sent;  // null: nothing sent
    int sentPnr, sentMo;
    const char *fieldAfter;
    bool beep;
  } rows[] = {
      {"11", "", "", "10", 0, 0, "10", false},
      {"15", "", "", "10", 0, 0, "10", false},
      {"21", "7", "", "20", 7, 0, "20", false},
      {"71", "7", "4", "70", 7, 4, "70", false},
      {"12", "", "", "12", 0, 0, "12", false},
      {"12", "7", "", nullptr, 0, 0, "", true},
      {"95", "", "5", nullptr, 0, 0, "", true},
      {"99", "7", "", "99", 7, 0, "99", false},
      {"74", "7", "", "74", 7, 0, "74", false},  // "Extras 2"/"Extras 3" groups
      {"86", "7", "", "86", 7, 0, "86", false},  // "Vortragswerte" of "Extras 2"
      {"99", "", "", "!open_pers", 0, 0, "", false},
      {"", "7", "", "", 7, 0, "", false},
      {"ende", "", "", "ende", 0, 0, "ende", false},
      {"*", "12", "", "*", 12, 0, "*", false},
      {"123456", "", "", nullptr, 0, 0, "", true},
  };
  open();
  // One window serves all rows, so each row sets all three fields and clears `sent`; otherwise a
  // number from the row before would turn a company selection into an employee one.
  for (const Row &r : rows) {
    SCOPED_TRACE(std::string(r.aw) + " pnr " + r.pnr);
    sent.clear();
    nav->pnrField()->setText(QString::fromLatin1(r.pnr));
    nav->moField()->setText(QString::fromLatin1(r.mo));
    // The counter runs on through the program, so the difference to this reading is compared.
    const int beeps = tevq_beepCount();
    type(nav->awField(), r.aw);
    key(Qt::Key_Return);
    // Tests the pointer, not the text: the row with an empty selection and number 7 has "" here
    // and does expect an event.
    if (r.sent) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].aw, r.sent);
      EXPECT_EQ(sent[0].pnr, r.sentPnr);
      EXPECT_EQ(sent[0].mo, r.sentMo);
    } else {
      EXPECT_TRUE(sent.empty());
    }
    EXPECT_EQ(aw(), QString::fromLatin1(r.fieldAfter));
    EXPECT_EQ(tevq_beepCount() - beeps, r.beep ? 1 : 0);
  }
  EXPECT_EQ(nav->focusWidget(), nav->awField());
}

// The same 99 that selects a page when a number is given becomes a command when the number is
// empty, and the focus goes where that number is to be entered.
TEST_F(NavTest, OpenEmployeeCommandMovesToThePersonnelNumber) {
  open();
  type(nav->awField(), "99");
  key(Qt::Key_Return);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].aw, "!open_pers");
  EXPECT_EQ(nav->focusWidget(), nav->pnrField());
}

TEST_F(NavTest, UntakenEventEmptiesOnlyTheSelection) {
  // The handler now leaves `taker` alone, which is how the window learns that no page wanted the
  // event.
  taken = false;
  open();
  nav->pnrField()->setText(QStringLiteral("0007"));
  type(nav->awField(), "31");
  key(Qt::Key_Return);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].aw, "31");
  EXPECT_TRUE(aw().isEmpty());
  EXPECT_EQ(pnr(), QStringLiteral("0007"));
}

TEST_F(NavTest, ControlCheckByK) {
  open();
  nav->pnrField()->setText(QStringLiteral("0007"));
  nav->moField()->setText(QStringLiteral("04"));
  type(nav->awField(), "K");
  key(Qt::Key_Return);
  // K is answered by the main window's check, counted here, and not sent as an event. It empties
  // all three fields, whereas an untaken event keeps the personnel number.
  EXPECT_EQ(kesa->checks, 1);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(aw().isEmpty());
  EXPECT_TRUE(pnr().isEmpty());
  EXPECT_TRUE(nav->moField()->text().isEmpty());
}

// 95 needs a month, so it takes three Returns: the first moves to the month field, the second goes
// back with 95 still in place, the third sends 95 with number 7 and month 5.
TEST_F(NavTest, MonthSelectionAsksForTheMonthFirst) {
  open();
  nav->pnrField()->setText(QStringLiteral("0007"));
  type(nav->awField(), "95");
  key(Qt::Key_Return);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(nav->focusWidget(), nav->moField());
  nav->moField()->setText(QStringLiteral("05"));
  key(Qt::Key_Return);
  EXPECT_EQ(nav->focusWidget(), nav->awField());
  EXPECT_EQ(aw(), QStringLiteral("95"));
  key(Qt::Key_Return);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].aw, "95");
  EXPECT_EQ(sent[0].pnr, 7);
  EXPECT_EQ(sent[0].mo, 5);

  // Return in an empty selection with an empty personnel number only moves on.
  sent.clear();
  nav->pnrField()->clear();
  type(nav->awField(), "");
  key(Qt::Key_Return);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(nav->focusWidget(), nav->pnrField());
}

// End works from the inside out, and its effect depends on the field with the focus and on whether
// a number is shown. The steps build on each other, as each starts with the focus the previous one
// left.
TEST_F(NavTest, EndClosesEmployeeThenCompany) {
  open();
  nav->pnrField()->setText(QStringLiteral("0007"));
  type(nav->awField(), "");
  key(Qt::Key_End);  // selection with a number shown: number emptied, focus there
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(pnr().isEmpty());
  EXPECT_EQ(nav->focusWidget(), nav->pnrField());

  nav->pnrField()->setText(QStringLiteral("0007"));
  key(Qt::Key_End);  // in the personnel number: close the employee window
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].aw, "!close_pers");
  EXPECT_TRUE(pnr().isEmpty());
  EXPECT_EQ(nav->focusWidget(), nav->awField());

  key(Qt::Key_End);  // selection, no number: close the company window
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].aw, "!close_firma");
  EXPECT_EQ(nav->focusWidget(), nav->pnrField());

  nav->moField()->setFocus();
  key(Qt::Key_End);  // the month field: nothing
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(NavTest, ShowsTheMainWindowsSelection) {
  open();
  nav->pnrField()->setText(QStringLiteral("0007"));
  nav->moField()->setText(QStringLiteral("05"));
  // -1 means unchanged for the number and the month, so both fields keep their text. In the calls
  // below 0 empties the number.
  kesa->emitNavChangedAw(31, -1, -1);
  EXPECT_EQ(aw(), QStringLiteral("31"));
  EXPECT_EQ(pnr(), QStringLiteral("0007"));
  EXPECT_EQ(nav->moField()->text(), QStringLiteral("05"));
  kesa->emitNavChangedAw(20, 12, 3);  // 3 is the current month
  EXPECT_EQ(pnr(), QStringLiteral("0012"));
  EXPECT_TRUE(nav->moField()->text().isEmpty());
  kesa->emitNavChangedAw(10, 0, 4);
  EXPECT_TRUE(pnr().isEmpty());
  EXPECT_EQ(nav->moField()->text(), QStringLiteral("04"));
  // An event with an empty selection text empties the selection field.
  tevqKesaEventNav none("", -1, -1);
  emit kesa->navChanged(none);
  EXPECT_TRUE(aw().isEmpty());

  nav->awField()->setText(QStringLiteral("45"));
  nav->focusAw();
  EXPECT_TRUE(aw().isEmpty());
  EXPECT_EQ(nav->focusWidget(), nav->awField());
}

TEST_F(NavTest, CheckModeKeys) {
  // Has to come before open(), since the check box and the extra 25 pixels of height are there
  // from the start.
  kesa->setRunMode(TEVQ_KESA_RUN_P);
  open();
  EXPECT_EQ(nav->size(), QSize(205, 85));
  ASSERT_NE(nav->autoCheckBox(), nullptr);
  EXPECT_TRUE(nav->autoCheckBox()->isChecked());
  nav->hdlAccel(tevqKesaNav::AccelAutoCheck);
  EXPECT_FALSE(nav->autoCheckBox()->isChecked());
  // Switched on again, so that the End keys below run with automatic checking.
  nav->hdlAccel(tevqKesaNav::AccelAutoCheck);

  // An employee window that takes the check request and reports a failed check.
  int requests = 0;
  unsigned char answer1 = 0, answer2 = 0;
  QObject::connect(kesa, &tevqKesaIf::modInfo,
                   [&](tevq_kesa_mod_info info, const QWidget *, void *data) {
                     if (info != TEVQ_KESA_MOD_INFO_PRF || !data) return;
                     // The reply is written into the sender's own bytes: [3] says that someone
                     // took the request, [1] that the check passed, [2] that the user wants to
                     // enter again. The number is emptied for 1 in [1] with 0 in [2]; the two
                     // other combinations tried here keep it.
                     auto *reply = static_cast<unsigned char *>(data);
                     ++requests;
                     reply[3] = 1;
                     reply[1] = answer1;
                     reply[2] = answer2;
                   });
  nav->pnrField()->setText(QStringLiteral("0007"));
  type(nav->awField(), "");
  key(Qt::Key_End);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(pnr(), QStringLiteral("0007")) << "a failed check keeps the employee";
  answer1 = 1;
  answer2 = 1;  // passed, but the user wants to enter again
  key(Qt::Key_End);
  EXPECT_EQ(pnr(), QStringLiteral("0007"));
  answer2 = 0;
  key(Qt::Key_End);
  EXPECT_TRUE(pnr().isEmpty());
  EXPECT_EQ(requests, 3);

  // The key asks for a check directly, even though the number has just been emptied.
  nav->hdlAccel(tevqKesaNav::AccelPrf);
  EXPECT_EQ(requests, 4);
}

TEST_F(NavTest, CheckKeysDoNothingInOtherModes) {
  open();
  int requests = 0;
  // Counts every modInfo signal whatever its kind, so an unexpected request of another kind would
  // fail the test as well.
  QObject::connect(kesa, &tevqKesaIf::modInfo, [&](tevq_kesa_mod_info, const QWidget *, void *) { ++requests; });
  nav->hdlAccel(tevqKesaNav::AccelPrf);
  nav->hdlAccel(tevqKesaNav::AccelAutoCheck);
  type(nav->awField(), "");
  key(Qt::Key_End);
  EXPECT_EQ(requests, 0);
}

}  // namespace

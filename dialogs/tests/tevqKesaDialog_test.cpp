// The dialog base: navigation by selection numbers, Return through the
// fields and groups, module field groups, input settings, positions, log.

#include <QApplication>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>

#include "dialogs_fixture.h"
#include "ke_by_hand.h"
#include "tevQLabel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPushButton.h"
#include "tevqReadOnlyInput.h"

namespace {

// A page with three groups: {3}: a, b; {12, 14}: c, d; {12}: e.
class PageDialog : public tevqKesaDialog {
 public:
  // The groups are created in the order in which Return is to walk them. The second and third
  // share number 12, so a jump to 12 has to settle on the first match. The name serves as the
  // object name under which the window position is kept.
  PageDialog(tevqKesaIf *kesa, const char *name = "testpage")
      : tevqKesaDialog(nullptr, kesa, name) {
    resize(400, 300);
    g1 = new tevqKesaDialogNav(3, this);
    g2 = new tevqKesaDialogNav(12, this);
    g2->addAlternateAw(14);
    g3 = new tevqKesaDialogNav(12, this);
    a = field(g1, 10);
    b = field(g1, 40);
    c = field(g2, 70);
    d = field(g2, 100);
    e = field(g3, 130);
  }
  // Puts a text field into the group. The order of the calls gives the order inside the group, and
  // the value 0 leaves bit 0 clear, the bit that makes Return stop at a last field.
  tevqKesaLineEdit *field(tevqKesaDialogNav *g, int y) {
    auto *le = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
    le->setGeometry(10, y, 100, 22);
    le->setNav(g, 0);
    return le;
  }
  // Counts the calls of the hook, so a test can tell whether a settings change ran it once or
  // several times.
  void setModuleFields() override { ++moduleFieldCalls; }

  tevqKesaDialogNav *g1, *g2, *g3;
  tevqKesaLineEdit *a, *b, *c, *d, *e;
  int moduleFieldCalls = 0;
};

class DialogTest : public DialogsTest {
 protected:
  // Tests that ask QApplication for the focus widget need an active window, as there is none
  // otherwise. Activation is a request to the window system, so the function waits for it and
  // returns false when it does not come in time.
  static bool activate(QWidget *w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
  }
};

TEST_F(DialogTest, NavigationEventReachesTheRightGroupOnce) {
  PageDialog page(kesa);
  // A spy records from its creation on, so it has to exist before the event is handled.
  QSignalSpy changed(kesa, &tevqKesaIf::navChanged);

  tevqKesaEventNav e("12", -1, -1);
  page.hdlNav(&e);
  // The taker marks the event as used up; it is what makes the second page below pass it by.
  EXPECT_EQ(e.taker, &page);
  EXPECT_EQ(page.focusWidget(), page.c) << "first field of {12, 14}, even while hidden";
  ASSERT_EQ(changed.count(), 1);
  // The signal carries the event as an argument, which the spy stores as a variant.
  EXPECT_STREQ(changed.at(0).at(0).value<tevqKesaEventNav>().aw, "12");

  // A second page that receives the taken event does nothing.
  PageDialog second(kesa, "second");
  second.hdlNav(&e);
  EXPECT_EQ(e.taker, &page);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(DialogTest, AlternateNumberAndUntakenEvents) {
  PageDialog page(kesa);
  tevqKesaEventNav e14("14", -1, -1);
  page.hdlNav(&e14);
  EXPECT_EQ(e14.taker, &page);
  EXPECT_EQ(page.focusWidget(), page.c);

  // No group has number 77, so the taker stays null and the event remains open for another page.
  tevqKesaEventNav none("77", -1, -1);
  page.hdlNav(&none);
  EXPECT_EQ(none.taker, nullptr);

  // All fields of the matched group disabled: untaken, nothing changes.
  page.a->setEnabled(false);
  page.b->setEnabled(false);
  tevqKesaEventNav three("3x", -1, -1);  // read like atoi: 3
  page.hdlNav(&three);
  EXPECT_EQ(three.taker, nullptr);
  // The failed jump must leave the focus where the jump to 14 had put it.
  EXPECT_EQ(page.focusWidget(), page.c);
}

TEST_F(DialogTest, ReturnWalksTheFieldsAndGroups) {
  PageDialog page(kesa);
  ASSERT_TRUE(activate(&page));
  QSignalSpy changed(kesa, &tevqKesaIf::navChanged);
  // The bool in this signal gives the direction: true for the next page, false for the previous
  // one.
  QSignalSpy nextTab(&page, &tevqKesaDialog::navigateToNextTab);
  page.a->setFocus();

  QTest::keyClick(page.a, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page.b);
  QTest::keyClick(page.b, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page.c);
  // Two Returns but one signal: going from a to b stays inside a group, and just the step from b
  // to c enters another.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_STREQ(changed.at(0).at(0).value<tevqKesaEventNav>().aw, "12");

  // Shift+Return goes back into the last field of the group before.
  QTest::keyClick(page.c, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), page.b);
  // Going backwards announces the group entered as well, here the first one with number 3.
  EXPECT_STREQ(changed.at(1).at(0).value<tevqKesaEventNav>().aw, "3");
  QTest::keyClick(page.b, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), page.a);
  // Before the first field of the first group: the previous page.
  QTest::keyClick(page.a, Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_EQ(nextTab.count(), 1);
  EXPECT_FALSE(nextTab.at(0).at(0).toBool());

  // A hidden field is skipped by Return.
  page.d->hide();
  page.c->setFocus();
  QTest::keyClick(page.c, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page.e);
  // After the last field of the last group (leaving switched off): the next page.
  QTest::keyClick(page.e, Qt::Key_Return);
  ASSERT_EQ(nextTab.count(), 2);
  EXPECT_TRUE(nextTab.at(1).at(0).toBool());
}

TEST_F(DialogTest, ReturnAfterTheLastFieldLeavesOrStays) {
  // Both switches are set before the page is built, so it starts with navigation on and leaving
  // on.
  setConfig(&ke_xml_config::fl_in_nav, "1");
  setConfig(&ke_xml_config::fl_in_nav_leave_aw, "1");
  PageDialog page(kesa);
  ASSERT_TRUE(activate(&page));
  QSignalSpy leave(&page, &tevqKesaDialog::navLeave);
  QSignalSpy nextTab(&page, &tevqKesaDialog::navigateToNextTab);
  page.e->setFocus();
  QTest::keyClick(page.e, Qt::Key_Return);
  EXPECT_EQ(leave.count(), 1);
  EXPECT_EQ(nextTab.count(), 0);

  // Leaving switched off, the last field marked with bit 0: nothing happens.
  setConfig(&ke_xml_config::fl_in_nav_leave_aw, "0");
  // Passes the changed setting on to the page that is already open.
  page.configChanged();
  // With this bit clear and leaving off, Return on the last field would ask for the next page, as
  // at the end of the walk test above.
  page.e->navWidget()->value = 1;
  QTest::keyClick(page.e, Qt::Key_Return);
  EXPECT_EQ(leave.count(), 1);
  EXPECT_EQ(nextTab.count(), 0);
  EXPECT_EQ(QApplication::focusWidget(), page.e);
}

TEST_F(DialogTest, PageKeysAndPushButtonGroups) {
  PageDialog page(kesa);
  QSignalSpy leave(&page, &tevqKesaDialog::navLeave);
  QSignalSpy lvNew(&page, &tevqKesaDialog::lvNew);
  QSignalSpy lvDel(&page, &tevqKesaDialog::lvDel);
  // The keys go to the page itself, not to a field, where Insert, Delete and End would serve text
  // editing.
  QTest::keyClick(&page, Qt::Key_Insert);
  QTest::keyClick(&page, Qt::Key_Delete);
  QTest::keyClick(&page, Qt::Key_End);
  EXPECT_EQ(lvNew.count(), 1);
  EXPECT_EQ(lvDel.count(), 1);
  EXPECT_EQ(leave.count(), 1);

  // A group led by a push button: the jump clicks it.
  auto *g = new tevqKesaDialogNav(40, &page);
  auto *pb = new tevqKesaPushButton("&Suchen", &page);
  pb->setNav(g, 0);
  QSignalSpy clicked(pb, &QPushButton::clicked);
  tevqKesaEventNav e("40", -1, -1);
  page.hdlNav(&e);
  EXPECT_EQ(e.taker, &page);
  // The click comes after hdlNav has returned: wait() needs an emission while it is waiting, so a
  // click made at once inside hdlNav would let it run out.
  EXPECT_TRUE(clicked.wait(1000));
}

// The numbers form a list closed by -1. Starting from 7, adding 9 and then 7 again gives 7, 9, -1,
// since a duplicate is ignored; adding 11 gives 7, 9, 11, -1. One more number breaks the limit and
// ends the process.
TEST_F(DialogTest, SelectionNumbersOfAGroup) {
  PageDialog page(kesa);
  auto *g = new tevqKesaDialogNav(7, &page);
  g->addAlternateAw(9);
  g->addAlternateAw(7);
  EXPECT_EQ(g->aw()[0], 7);
  EXPECT_EQ(g->aw()[1], 9);
  EXPECT_EQ(g->aw()[2], -1);
  g->addAlternateAw(11);
  EXPECT_EQ(g->aw()[2], 11);
  EXPECT_EQ(g->aw()[3], -1);
  // In this style the child process starts the test program afresh instead of going on from a bare
  // fork, which matters once other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(g->addAlternateAw(12), ::testing::ExitedWithCode(3),
              "i < TEVQ_KESA_DIALOG_NAV_MAX_AW");
}

// A hint needs both a position and navigation switched on. The test adds the two one after the
// other and checks after each step that no label appears too early.
TEST_F(DialogTest, HintPicturesFollowTheNavigationSwitch) {
  PageDialog page(kesa);
  page.g1->showHint();
  EXPECT_EQ(page.g1->hintLabel(), nullptr) << "no position, no label";
  page.g1->setPos(200, 30);
  page.g2->setPos(200, 70);
  page.show();
  page.syncNavHints();
  EXPECT_EQ(page.g1->hintLabel(), nullptr) << "navigation is off";
  setConfig(&ke_xml_config::fl_in_nav, "1");
  // Changing the setting alone does not reach the page; the signal does.
  emit kesa->configChanged();
  ASSERT_NE(page.g1->hintLabel(), nullptr);
  EXPECT_EQ(page.g1->hintLabel()->geometry(), QRect(200, 30, 18, 18));
  EXPECT_TRUE(page.g1->hintLabel()->isVisible());
  // The third group was given no position, so it stays without a label although navigation is now
  // on.
  EXPECT_EQ(page.g3->hintLabel(), nullptr);
  // One signal means one call of the hook; building and showing the page added none.
  EXPECT_EQ(page.moduleFieldCalls, 1);
  setConfig(&ke_xml_config::fl_in_nav, "0");
  emit kesa->configChanged();
  // The label is hidden and kept, so the pointer can still be asked.
  EXPECT_FALSE(page.g1->hintLabel()->isVisible());
}

namespace {
// A box 20 pixels high at the given y. Qt keeps a child hidden when it is added to a parent
// already on screen, so a box that becomes visible was shown by its group.
QWidget *boxAt(QWidget *parent, int y) {
  auto *w = new QWidget(parent);
  w->setGeometry(10, y, 50, 20);
  return w;
}
}  // namespace

// Modules a and c are on and b is off. The boxes start at heights unrelated to the result, which
// makes it plain whether a group was moved or left alone.
TEST_F(DialogTest, ModuleFieldGroupsStackByModuleState) {
  kesa->setModule("mod_a", true);
  kesa->setModule("mod_b", false);
  kesa->setModule("mod_c", true);
  PageDialog page(kesa);
  page.show();
  auto *A = new tevqKesaModuleFieldGroup("mod_a", &page);
  QWidget *a1 = boxAt(&page, 100), *a2 = boxAt(&page, 130);
  A->add(a1);
  A->add(a2);
  auto *B = new tevqKesaModuleFieldGroup("mod_b", &page);
  QWidget *b1 = boxAt(&page, 200);
  B->add(b1);
  auto *C = new tevqKesaModuleFieldGroup("mod_c", &page);
  QWidget *c1 = boxAt(&page, 400);
  C->add(c1);
  auto *empty = new tevqKesaModuleFieldGroup("mod_c", &page);
  (void)empty;
  auto *D = new tevqKesaModuleFieldGroup("mod_c", &page);
  QWidget *d1 = boxAt(&page, 10);
  D->add(d1);
  // The constructor registers a group with the page, so the inactive one and the one without
  // widgets count too.
  EXPECT_EQ(page.moduleFieldGroupCount(), 5);
  EXPECT_TRUE(page.anyModuleFieldGroupActive());

  // From row 50 the first group moves up by 50, its boxes going from 100 and 130 to 50 and 80. Its
  // lower edge is 80 + 20 = 100, and a gap of 10 puts c1 at 110. That box ends at 130, the next
  // row is 140, and the empty group adds 10, so d1 lands at 150. The inactive group takes no room
  // and keeps its place.
  page.placeModuleFieldGroups(50);
  EXPECT_EQ(a1->y(), 50);
  EXPECT_EQ(a2->y(), 80);
  EXPECT_TRUE(a1->isVisible());
  EXPECT_FALSE(b1->isVisible());
  EXPECT_EQ(b1->y(), 200);
  EXPECT_EQ(c1->y(), 110);
  // An active group without widgets still advances the row by 10.
  EXPECT_EQ(d1->y(), 150);

  // The module goes off for the company: hidden in place.
  kesa->setModule("mod_a", false);
  // A row of -1 updates the visibility and moves nothing.
  page.placeModuleFieldGroups(-1);
  EXPECT_FALSE(a1->isVisible());
  EXPECT_EQ(a1->y(), 50);
  EXPECT_TRUE(page.anyModuleFieldGroupActive());
  // The other two modules are off already, so this one was the last that kept a group active.
  kesa->setModule("mod_c", false);
  EXPECT_FALSE(page.anyModuleFieldGroupActive());
}

// A hint inside a module group shows when the module and the navigation are both on; the test
// switches one after the other.
TEST_F(DialogTest, HintsOfAModuleGroupFollowModuleAndNavigation) {
  kesa->setModule("mod_a", true);
  PageDialog page(kesa);
  page.show();
  auto *A = new tevqKesaModuleFieldGroup("mod_a", &page);
  page.g1->setPos(150, 10);
  A->add(page.g1);
  int row = 10;
  EXPECT_TRUE(A->place(&row));
  EXPECT_EQ(page.g1->hintLabel(), nullptr) << "navigation off: no hint";
  setConfig(&ke_xml_config::fl_in_nav, "1");
  page.configChanged();
  // Without a row the group keeps its position and just brings its visibility up to date.
  A->place(nullptr);
  ASSERT_NE(page.g1->hintLabel(), nullptr);
  EXPECT_TRUE(page.g1->hintLabel()->isVisible());
  kesa->setModule("mod_a", false);
  A->place(nullptr);
  EXPECT_FALSE(page.g1->hintLabel()->isVisible());
}

TEST_F(DialogTest, InputSettingsReachMoneyFieldsAndAutoSkip) {
  setConfig(&ke_xml_config::fl_in_auto_dec, "1");
  PageDialog page(kesa);
  auto *money = new tevqKesaLineEdit(&page, nullptr, tevQLineEdit::Amount);
  auto *smoney = new tevqKesaLineEdit(&page, nullptr, tevQLineEdit::SAmount);
  auto *dec = new tevqKesaLineEdit(&page, nullptr, tevQLineEdit::Dec);
  auto *kept = new tevqKesaLineEdit(&page, nullptr, tevQLineEdit::Text);
  // The second argument marks the choice as the field's own, which the settings of the page then
  // leave alone.
  kept->setAutoSkip(false, true);
  // Fields added after the page was built get their settings from the event loop, so it has to run
  // once before they are checked.
  QTest::qWait(1);  // the deferred set-up
  EXPECT_TRUE(money->autoDec());
  EXPECT_TRUE(smoney->autoDec());
  // Automatic decimals are for the two amount types; a plain decimal field is left out.
  EXPECT_FALSE(dec->autoDec());
  // FL_IN_NO_AUTOSKIP missing: skip on, except where the field keeps its own.
  EXPECT_TRUE(page.a->autoSkip());
  EXPECT_FALSE(kept->autoSkip());
  setConfig(&ke_xml_config::fl_in_auto_dec, "0");
  // This key works in reverse: "1" switches the skipping off.
  setConfig(&ke_xml_config::fl_in_no_autoskip, "1");
  emit kesa->configChanged();
  EXPECT_FALSE(money->autoDec());
  EXPECT_FALSE(page.a->autoSkip());
}

TEST_F(DialogTest, FullFieldMovesOnWithAutoSkip) {
  PageDialog page(kesa);
  ASSERT_TRUE(activate(&page));
  page.a->setMaxLength(2);
  // The field's own setting, so the test does not depend on the configuration; the second
  // character fills the field and moves the focus on.
  page.a->setAutoSkip(true, true);
  page.a->setFocus();
  QTest::keyClicks(page.a, QStringLiteral("ab"));
  EXPECT_EQ(QApplication::focusWidget(), page.b);
}

TEST_F(DialogTest, WindowPositionUnderTheObjectName) {
  QRect left;
  {
    PageDialog page(kesa, "persdlg");
    // The OK button a dialog of the program wires to accept().
    auto *ok = new QPushButton(QStringLiteral("OK"), &page);
    ok->setGeometry(300, 260, 80, 25);
    QObject::connect(ok, &QPushButton::clicked, &page, &QDialog::accept);
    page.move(33, 44);
    ASSERT_TRUE(ke_show_window(&page));
    // Read after showing, because the window system may place the window elsewhere than asked.
    left = page.geometry();
    ASSERT_TRUE(ke_click_shown(&page, "OK"));
    EXPECT_EQ(page.result(), QDialog::Accepted);
  }
  QRect r;
  // The position was stored on closing, under the object name given to the constructor.
  ASSERT_TRUE(kesa->getWinPos("persdlg", &r));
  EXPECT_EQ(r, left);
  PageDialog again(kesa, "persdlg");
  // The second page is not shown yet: the stored place is already applied when it is built.
  EXPECT_EQ(again.geometry().topLeft(), left.topLeft());
  {
    PageDialog unnamed(kesa, "unnamed");
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), &unnamed);
    cancel->setGeometry(300, 260, 80, 25);
    QObject::connect(cancel, &QPushButton::clicked, &unnamed, &QDialog::reject);
    ASSERT_TRUE(ke_click_shown(&unnamed, "Abbrechen"));
    EXPECT_FALSE(unnamed.isVisible());
  }
  // The fake keeps positions by object name. None may appear under "unnamed", although the window
  // in the next test is also closed through reject() and is stored.
  EXPECT_EQ(kesa->winPos.count("unnamed"), 0u);
}

// A window the clerk moved and made larger opens again where it was left, at
// that size, however often it is closed and opened: the rectangle stored is
// the one restored (the window system's frame, which comes only once the
// window is shown, is in neither).
TEST_F(DialogTest, ReopenedWindowKeepsItsPlaceAndSize) {
  // Carries the rectangle from one round to the next, so a shift of even one pixel per reopening
  // is noticed.
  QRect left;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    PageDialog page(kesa, "firmadlg");
    auto *close = new QPushButton(QStringLiteral("Schließen"), &page);
    close->setGeometry(300, 260, 80, 25);
    QObject::connect(close, &QPushButton::clicked, &page, &QDialog::reject);
    ASSERT_TRUE(ke_show_window(&page));
    // Lets pending moves and resizes from the window system arrive before the geometry is changed
    // or compared.
    QCoreApplication::processEvents();
    if (round == 0) {
      // Where the clerk drags it and how large he pulls it.
      page.setGeometry(QRect(QPoint(120, 90), QSize(520, 410)));
      QCoreApplication::processEvents();
    } else {
      EXPECT_EQ(page.geometry(), left);
      // The upper edge of the frame must stay on the screen, or the title bar could not be
      // grasped.
      EXPECT_GE(page.frameGeometry().top(), 0);
    }
    left = page.geometry();
    ASSERT_TRUE(ke_click_shown(&page, "Schließen"));
    QRect stored;
    ASSERT_TRUE(kesa->getWinPos("firmadlg", &stored));
    EXPECT_EQ(stored, left);
  }
  // Ties the last round to the rectangle asked for in the first; the comparisons inside the loop
  // look just one round back.
  EXPECT_EQ(left, QRect(QPoint(120, 90), QSize(520, 410)));
}

TEST_F(DialogTest, ShowAndHideAreLogged) {
  PageDialog page(kesa);
  page.show();
  page.hide();
  auto lines = kesa->log()->lines();
  // Guards the index below: the size is unsigned, and subtracting 2 from a smaller value would
  // wrap around.
  ASSERT_GE(lines.size(), 2u);
  // The name is that of the base class: PageDialog declares no Q_OBJECT, so its meta-object is the
  // one of tevqKesaDialog. Looking at the last two lines ignores whatever was logged before.
  EXPECT_EQ(lines[lines.size() - 2], "user >> DIALOG tevqKesaDialog");
  EXPECT_EQ(lines.back(), "user << DIALOG tevqKesaDialog");
}

// The page is read-only when either the main window or the page itself says so; the two sources
// are tried one after the other.
TEST_F(DialogTest, ReadOnlyForcedOrByTheMainWindow) {
  PageDialog page(kesa);
  EXPECT_FALSE(page.readOnly());
  kesa->setReadOnly(true);
  EXPECT_TRUE(page.readOnly());
  kesa->setReadOnly(false);
  page.setReadOnly(true);
  EXPECT_TRUE(page.readOnly());
  page.setInputsEnabled(false);
  EXPECT_FALSE(ke_can_change(page.a));
  page.setInputsEnabled(true);
  EXPECT_TRUE(page.e->isEnabled());
}

// A page that may only be read (a left employee's) shows its values as text
// in fields that take nothing; its buttons are greyed. A page that keeps some
// fields open (a recalculated month) shows the rest so too; a rule of the
// page greys a field as a setting that does not apply, and opens it again.
TEST_F(DialogTest, InputsOffOnAReadOnlyPageLeaveReadableValuesThatTakeNothing) {
  PageDialog page(kesa);
  auto *button = new QPushButton(QStringLiteral("Neu"), &page);
  button->setGeometry(200, 10, 80, 25);
  page.a->setText(QStringLiteral("Altmann"));
  page.setReadOnly(true);
  page.setInputsEnabled(false);
  ASSERT_TRUE(ke_show_window(&page));
  EXPECT_TRUE(page.a->isEnabled()) << "the value is drawn greyed out";
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(ke_click_into(page.a));
  // Sends the keys even though the click was refused, to show that the field itself rejects them.
  ke_type_text(page.a, QStringLiteral("x"));
  EXPECT_EQ(page.a->text(), QStringLiteral("Altmann"));
  EXPECT_FALSE(tevqKesaDialog::isNavigable(page.b, false)) << "keyboard navigation skips it";

  page.setReadOnly(false);
  page.setInputsEnabled(true);
  EXPECT_TRUE(button->isEnabled());
  ASSERT_TRUE(ke_type_into(page.a, QStringLiteral("Berger")));
  EXPECT_EQ(page.a->text(), QStringLiteral("Berger"));

  page.setInputsEnabled(false);
  EXPECT_TRUE(page.a->isEnabled()) << "the value is drawn greyed out";
  EXPECT_FALSE(ke_can_change(page.a));
  EXPECT_FALSE(button->isEnabled());
  // Opens one field again after all were switched off, the way a page keeps some inputs usable.
  tevqKesaDialog::openInput(page.b);
  ASSERT_TRUE(ke_type_into(page.b, QStringLiteral("offen")));
  EXPECT_EQ(page.b->text(), QStringLiteral("offen"));

  page.setInputApplies(page.b, false);
  // A setting that does not apply is really disabled, unlike a value that may just be read, which
  // stays enabled and legible.
  EXPECT_FALSE(page.b->isEnabled());
  EXPECT_TRUE(tevqReadOnlyInput::isNotApplicable(page.b));
  page.setInputApplies(page.b, true);
  ASSERT_TRUE(ke_type_into(page.b, QStringLiteral("wieder")));
  EXPECT_EQ(page.b->text(), QStringLiteral("wieder"));

  // A page that may only be read keeps the look of a setting that does not
  // apply; one that applies there shows its value read-only.
  page.setInputApplies(page.b, false);
  page.setReadOnly(true);
  page.setInputsEnabled(false);
  EXPECT_TRUE(tevqReadOnlyInput::isNotApplicable(page.b)) << "reads as a missing value";
  page.setInputApplies(page.b, true);
  EXPECT_TRUE(page.b->isEnabled());
  EXPECT_FALSE(tevqReadOnlyInput::isNotApplicable(page.b));
  // On the writable page the same call made the field editable again; here it ends at read-only.
  EXPECT_FALSE(ke_can_change(page.b));
  page.setInputApplies(page.b, false);
  EXPECT_TRUE(tevqReadOnlyInput::isNotApplicable(page.b));
}

TEST_F(DialogTest, OnlineHelpButton) {
  PageDialog page(kesa);
  page.initOnlineHelp("firma");
  ASSERT_NE(page.helpButton(), nullptr);
  // The page is 300 high, so the button sits at y = 300 - 35 = 265 and ends at 290, 10 pixels
  // above the lower edge.
  EXPECT_EQ(page.helpButton()->geometry(), QRect(10, page.height() - 35, 70, 25));
  page.show();
  // The button exists without online help too, so helpButton() is not null and visibility is what
  // has to be checked.
  EXPECT_FALSE(page.helpButton()->isVisible()) << "no online help installed";

  // Switched on before the next page is built, which then shows its button.
  kesa->setOnlineHelp(true);
  PageDialog helped(kesa, "helped");
  helped.initOnlineHelp("firma");
  helped.show();
  EXPECT_TRUE(helped.helpButton()->isVisible());
  EXPECT_EQ(helped.helpButton()->text(), QStringLiteral("Hilfe"));
  helped.helpButton()->click();
  ASSERT_EQ(kesa->helpCalls.size(), 1u);
  EXPECT_EQ(kesa->helpCalls[0], "firma");
}

TEST_F(DialogTest, SharedAcceleratorsReachTheMainWindowAndF12Closes) {
  PageDialog page(kesa);
  page.initAccel();
  // The second call must not add the shortcuts again: Qt treats two equal ones as ambiguous and
  // neither would fire, so the count of 2 below would not be reached.
  page.initAccel();
  ASSERT_TRUE(activate(&page));
  // With the focus in a text field the shortcuts still have to reach the main window, not the
  // field.
  page.a->setFocus();
  QTest::keyClick(page.a, Qt::Key_N, Qt::AltModifier);
  QTest::keyClick(page.a, Qt::Key_K, Qt::ControlModifier);
  ASSERT_EQ(kesa->accels.size(), 2u);
  EXPECT_EQ(kesa->accels[0], TEVQ_KESA_ACCEL_NAV);
  EXPECT_EQ(kesa->accels[1], TEVQ_KESA_ACCEL_CHECK);
  QTest::keyClick(page.a, Qt::Key_F12);
  EXPECT_FALSE(page.isVisible());
}

TEST_F(DialogTest, PanicWithoutTheTestModuleDoesNothing) {
  PageDialog page(kesa);
  page.panic();
  SUCCEED();
  kesa->setModule("itsg", true);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Runs in a child process, so the exit with code 3 does not end the tests. The same call
  // returned quietly above, before the module was switched on.
  EXPECT_EXIT(page.panic(), ::testing::ExitedWithCode(3), "communicationErrorTrap");
}

TEST_F(DialogTest, TooManyModuleFieldGroupsIsABrokenInvariant) {
  PageDialog page(kesa);
  // Fills the page exactly to its limit; creating a group is enough, as its constructor registers
  // it.
  for (int i = 0; i < TEVQ_KESA_DIALOG_MAX_MODULE_FIELD_GROUPS; ++i)
    new tevqKesaModuleFieldGroup("x", &page);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // One group beyond the limit ends the process with code 3 and names the broken condition. This
  // happens in the child, so the page in the test itself stays at its limit.
  EXPECT_EXIT(new tevqKesaModuleFieldGroup("x", &page), ::testing::ExitedWithCode(3),
              "n_mod_field_groups < TEVQ_KESA_DIALOG_MAX_MODULE_FIELD_GROUPS");
}

}  // namespace

// The page widgets: key options of the line edit, keyed items and
// type-ahead of the combo box, the check box keys, the picture buttons.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "dialogs_fixture.h"
#include "tevQItem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaTextEdit.h"

namespace {

// The page is built but not shown; tests that depend on real focus call activate() first. Widgets
// that tests put on the stack with this page as parent are destroyed at the end of the test body,
// before TearDown deletes the page, so they are not deleted twice.
class PageWidgetsTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    page = new tevqKesaDialog(nullptr, kesa, "widgets");
    page->resize(400, 300);
  }
  void TearDown() override {
    delete page;
    DialogsTest::TearDown();
  }
  // Returns the result instead of asserting, so that the calling test can stop itself with
  // ASSERT_TRUE.
  bool activate() {
    page->show();
    QApplication::setActiveWindow(page);
    return QTest::qWaitForWindowActive(page);
  }
  tevqKesaDialog *page = nullptr;
};

// What one key did to a line edit with given options.
struct KeyCase {
  // Passed to setKeyOptions() as it stands; the bits combine, as in 3 | 32 | 64.
  int options;
  int key;
  Qt::KeyboardModifiers mods;
  // Several signals are joined by commas in the order they are emitted.
  const char *signal;  // the line edit's signal expected, or "" for none
  bool passedOn;       // the key reached the page
  // Each case starts with "abc" and the cursor at 0.
  const char *textAfter;
};

// Turns signals into names in one list, which keeps their order across different signals; separate
// signal spies would show only counts. The connections have the recorder as context object and end
// with it.
class Recorder : public QObject {
 public:
  std::vector<std::string> got;
  void watch(tevqKesaLineEdit *le) {
    connect(le, &tevqKesaLineEdit::keyReturn, this, [this] { got.push_back("keyReturn"); });
    connect(le, &tevqKesaLineEdit::returnPressed, this,
            [this](tevqKesaDialogNavWidget *, bool back) {
              got.push_back(back ? "returnPressed(back)" : "returnPressed");
            });
    connect(le, &tevqKesaLineEdit::keyNew, this, [this] { got.push_back("keyNew"); });
    connect(le, &tevqKesaLineEdit::keyDel, this, [this] { got.push_back("keyDel"); });
    connect(le, &tevqKesaLineEdit::keyUp, this, [this] { got.push_back("keyUp"); });
    connect(le, &tevqKesaLineEdit::keyDown, this, [this] { got.push_back("keyDown"); });
    connect(le, &tevqKesaLineEdit::navJump, this, [this] { got.push_back("navJump"); });
    connect(le, &tevqKesaLineEdit::navLeave, this, [this] { got.push_back("navLeave"); });
  }
  std::string joined() const {
    std::string s;
    // Puts a comma before every name but the first: "keyReturn" and "returnPressed" give
    // "keyReturn,returnPressed". No signal at all gives "", which matches the table's empty entry.
    for (auto &g : got) s += (s.empty() ? "" : ",") + g;
    return s;
  }
};

// A parent that records the keys passed on to it.
class KeySink : public tevqKesaDialog {
 public:
  using tevqKesaDialog::tevqKesaDialog;
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent *e) override {
    // The modifier keys themselves (QTest presses them first) do not count.
    if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control) ++keys;
    // Accepting ends the key's way up through the parents, and leaving out the base class call
    // keeps the dialog's own key handling from acting on it.
    e->accept();
  }
};

// Three outcomes are told apart for each key: the field reports it by signal, edits with it, or
// lets it go to the parent. Insert shows two of them: with options 3 the page gets it, with 0 the
// field emits keyNew. Delete edits under 3 but emits keyDel under 0.
TEST_F(PageWidgetsTest, LineEditKeyOptions) {
  const KeyCase cases[] = {
      {3, Qt::Key_Return, Qt::NoModifier, "keyReturn,returnPressed", false, "abc"},
      {3, Qt::Key_Enter, Qt::ShiftModifier, "keyReturn,returnPressed(back)", false, "abc"},
      {3, Qt::Key_Insert, Qt::NoModifier, "", true, "abc"},
      {0, Qt::Key_Insert, Qt::NoModifier, "keyNew", false, "abc"},
      {3, Qt::Key_Delete, Qt::NoModifier, "", false, "bc"},  // cursor at 0: deletes 'a'
      {0, Qt::Key_Delete, Qt::NoModifier, "keyDel", false, "abc"},
      {3, Qt::Key_Home, Qt::NoModifier, "", false, "abc"},
      {3, Qt::Key_End, Qt::NoModifier, "", false, "abc"},
      {3, Qt::Key_Up, Qt::NoModifier, "keyUp", false, "abc"},
      {3, Qt::Key_Down, Qt::NoModifier, "keyDown", false, "abc"},
      {3 | 32 | 64, Qt::Key_Up, Qt::NoModifier, "", true, "abc"},
      {3 | 32 | 64, Qt::Key_Down, Qt::NoModifier, "", true, "abc"},
      {3, Qt::Key_F9, Qt::NoModifier, "", false, ""},
      {3, Qt::Key_F9, Qt::ShiftModifier, "", false, "abc"},
      {3, Qt::Key_F9, Qt::ControlModifier, "", false, "abc"},
      {4, Qt::Key_Return, Qt::NoModifier, "", true, "abc"},
      {8, Qt::Key_Return, Qt::NoModifier, "keyReturn", false, "abc"},
      {0x14, Qt::Key_Return, Qt::NoModifier, "", true, "abc"},
      {0x14, Qt::Key_End, Qt::NoModifier, "", true, "abc"},
      {0x14, Qt::Key_Home, Qt::NoModifier, "", false, "abc"},
      {0x80, Qt::Key_End, Qt::NoModifier, "", false, "abc"},
      {0x88, Qt::Key_Return, Qt::NoModifier, "keyReturn", false, "abc"},
      {3, Qt::Key_X, Qt::NoModifier, "", false, "xabc"},
  };
  for (const KeyCase &c : cases) {
    // A new parent and a new field for each case, so that no count, option or text carries over.
    // The field belongs to the sink and is deleted with it.
    KeySink sink(nullptr, kesa, "sink");
    auto *le = new tevqKesaLineEdit(&sink, nullptr, tevQLineEdit::Text);
    le->setText(QStringLiteral("abc"));
    // setText() leaves the cursor at the end, where Delete would have nothing to remove. At 0 it
    // takes the 'a', and X gives "xabc".
    le->setCursorPosition(0);
    le->setKeyOptions(c.options);
    Recorder rec;
    rec.watch(le);
    QTest::keyClick(le, static_cast<Qt::Key>(c.key), c.mods);
    SCOPED_TRACE("options " + std::to_string(c.options) + " key " + std::to_string(c.key));
    EXPECT_EQ(rec.joined(), c.signal);
    // Qt offers a key the field ignored to its parent, so a count above 0 means the field let it
    // go.
    EXPECT_EQ(sink.keys > 0, c.passedOn);
    EXPECT_EQ(le->text().toStdString(), c.textAfter);
    // Home and End move the cursor in the field.
    if (c.key == Qt::Key_End && c.signal[0] == 0 && !c.passedOn && c.options == 3)
      EXPECT_EQ(le->cursorPosition(), 3);
  }
}

TEST_F(PageWidgetsTest, LineEditFocusSelectsAndReturnEnabling) {
  // Focus changes reach the fields only while their window is active, so the selection checks
  // below depend on this.
  ASSERT_TRUE(activate());
  auto *a = new tevqKesaLineEdit(page, nullptr, tevQLineEdit::Text);
  auto *b = new tevqKesaLineEdit(page, nullptr, tevQLineEdit::Text);
  a->show();
  b->show();
  a->setText(QStringLiteral("Wert"));
  a->setFocus();
  EXPECT_EQ(a->selectedText(), QStringLiteral("Wert"));
  b->setFocus();
  EXPECT_FALSE(a->hasSelectedText());
  a->setKeyReturnEnabled(true);
  // Masked with the one bit, so the check holds whatever other options the field has by default.
  EXPECT_EQ(a->keyOptions() & tevqKesaLineEdit::KeyReturn, tevqKesaLineEdit::KeyReturn);
  a->setKeyReturnEnabled(false);
  EXPECT_EQ(a->keyOptions() & tevqKesaLineEdit::KeyReturn, 0);
}

TEST_F(PageWidgetsTest, KeyedItemsShowAndFindTheirKeys) {
  tevqKesaComboBox cbx(false, page);
  // The length is a minimum: 7 is filled up with zeros to "007", while 1234 is longer and is shown
  // uncut.
  cbx.setKeyLen(3);
  cbx.insertKeyItem(7, QStringLiteral("Sieben"));
  cbx.insertKeyItem(1234, QStringLiteral("Lang"));
  EXPECT_EQ(cbx.itemText(0), QStringLiteral("007 Sieben"));
  EXPECT_EQ(cbx.itemText(1), QStringLiteral("1234 Lang"));
  ASSERT_NE(cbx.getKeyItem("007"), nullptr);
  EXPECT_STREQ(cbx.getKeyItem("007")->key(), "007 Sieben");
  // The search fills up a text key with blanks, so "7" is looked up as "7" and two blanks, which
  // is not the stored "007". Callers must give the zeros themselves.
  EXPECT_EQ(cbx.getKeyItem("7"), nullptr) << "padded with blanks, not zeros";

  tevqKesaComboBox str(false, page);
  str.setKeyLen(2);
  str.insertStrKeyItem("A", QStringLiteral("Angestellte"));
  // Two blanks: one fills "A" up to the key length of 2, the other separates key and text.
  EXPECT_EQ(str.itemText(0), QStringLiteral("A  Angestellte"));
  EXPECT_TRUE(str.setCurrentKey("A"));
  EXPECT_FALSE(str.setCurrentKey("B"));

  tevqKesaComboBox hidden(false, page);
  hidden.setKeyLen(2);
  hidden.setHideKey(true);
  hidden.insertStrKeyItem("K", QStringLiteral("Krankenkasse"));
  EXPECT_EQ(hidden.itemText(0), QStringLiteral("Krankenkasse"));
  ASSERT_NE(hidden.getKeyItem("K"), nullptr);
  // The key stays with the item although the list does not show it, still filled up to two
  // characters.
  EXPECT_STREQ(tevqKesaComboBox::itemKey(hidden.getKeyItem("K")), "K ");
}

TEST_F(PageWidgetsTest, TypeAheadOverKeysAndTexts) {
  tevqKesaComboBox cbx(false, page);
  cbx.setKeyLen(2);
  cbx.insertStrKeyItem("01", QStringLiteral("Erste"));
  cbx.insertStrKeyItem("12", QStringLiteral("Zwölfte"));
  cbx.insertStrKeyItem("13", QStringLiteral("Dreizehnte"));
  QSignalSpy activated(&cbx, &tevqKesaComboBox::item_activated);
  // The prefix is compared with the start of the entries: "1" passes over "01 Erste" and finds "12
  // Zwölfte", then "13" finds the third entry.
  QTest::keyClick(&cbx, Qt::Key_1);
  EXPECT_EQ(cbx.currentIndex(), 1);
  EXPECT_EQ(cbx.typedPrefix(), "1");
  QTest::keyClick(&cbx, Qt::Key_3);
  EXPECT_EQ(cbx.currentIndex(), 2);
  EXPECT_EQ(cbx.typedPrefix(), "13");
  // "137" matches nothing, so the 7 is dropped and both the selection and the prefix "13" stay as
  // they were.
  QTest::keyClick(&cbx, Qt::Key_7);
  EXPECT_EQ(cbx.currentIndex(), 2);
  EXPECT_EQ(cbx.typedPrefix(), "13");
  // After the key and its blank, case ignored.
  QTest::keyClick(&cbx, Qt::Key_F5);
  EXPECT_EQ(cbx.typedPrefix(), "");
  // No key starts with E, so the match comes from the text behind a key: "01 Erste", index 0. The
  // prefix had to be emptied first, or "13E" would have been searched.
  QTest::keyClick(&cbx, Qt::Key_E);
  EXPECT_EQ(cbx.currentIndex(), 0);
  EXPECT_GE(activated.count(), 3) << "each selection is reported as a choice";
}

TEST_F(PageWidgetsTest, TypeAheadUniqueMatchCompletesTheField) {
  tevqKesaComboBox cbx(false, page);
  cbx.setTypeAhead(true, true);
  for (const char *t : {"Berlin", "Bremen", "Hamburg"}) cbx.insertItem(t);
  auto *g = new tevqKesaDialogNav(5, page);
  cbx.setNav(g, 0);
  QSignalSpy ret(&cbx, &tevqKesaComboBox::returnPressed);
  QTest::keyClick(&cbx, Qt::Key_B);
  EXPECT_EQ(cbx.currentIndex(), 0);
  EXPECT_EQ(ret.count(), 0) << "two matches only select the first";
  // "BR" leaves Bremen as the one match, and the box then acts as if Return had been pressed. The
  // signal's second argument is the direction, false for forwards.
  QTest::keyClick(&cbx, Qt::Key_R);
  EXPECT_EQ(cbx.currentIndex(), 1);
  ASSERT_EQ(ret.count(), 1);
  EXPECT_FALSE(ret.at(0).at(1).toBool());

  // "99" without a match selects the first "FIX" entry.
  tevqKesaComboBox fix(false, page);
  for (const char *t : {"9 Neun", "Fixbezug", "Zulage"}) fix.insertItem(t);
  // The first 9 finds "9 Neun". "99" finds nothing, so the prefix is replaced by "FIX", which
  // matches "Fixbezug" with case ignored.
  QTest::keyClick(&fix, Qt::Key_9);
  QTest::keyClick(&fix, Qt::Key_9);
  EXPECT_EQ(fix.currentIndex(), 1);
  EXPECT_EQ(fix.typedPrefix(), "FIX");
}

TEST_F(PageWidgetsTest, NewEntryAndWheel) {
  tevqKesaComboBox cbx(false, page);
  cbx.insertItem("Alpha");
  cbx.insertItem("Beta");
  // The entry is shown after the two items and included in count(), but choosing it is reported by
  // new_activated instead of item_activated. Code that walks the items must not expect to find it.
  cbx.setNewItem("<neu>");
  EXPECT_EQ(cbx.count(), 3);
  EXPECT_EQ(cbx.findItem("<neu>"), nullptr) << "not in the item list";
  QSignalSpy item(&cbx, &tevqKesaComboBox::item_activated);
  QSignalSpy neu(&cbx, &tevqKesaComboBox::new_activated);
  cbx.setCurrentItem(2);
  EXPECT_EQ(neu.count(), 1);
  EXPECT_EQ(item.count(), 0);
  cbx.setCurrentItem(1);
  EXPECT_EQ(item.count(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Sorting a box that has a new entry ends the program with code 3, so the call runs in a child
  // process. The "threadsafe" style starts the test program afresh for it instead of going on from
  // a bare fork.
  EXPECT_EXIT(cbx.sort(), ::testing::ExitedWithCode(3), "new_item_text|newItem_");

  // One notch downwards. Entry 2 is still free below the current one, so an ordinary combo box
  // would move to it; here the index must stay at 1.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&cbx, &wheel);
  EXPECT_EQ(cbx.currentIndex(), 1);
}

TEST_F(PageWidgetsTest, SortKeepsKeysWithTheirTexts) {
  tevqKesaComboBox cbx(false, page);
  cbx.setKeyLen(2);
  cbx.insertStrKeyItem("02", QStringLiteral("Zeta"));
  cbx.insertStrKeyItem("01", QStringLiteral("Alpha"));
  cbx.sort();
  EXPECT_EQ(cbx.itemText(0), QStringLiteral("01 Alpha"));
  EXPECT_EQ(cbx.itemText(1), QStringLiteral("02 Zeta"));
  // "02" was inserted first and now stands second, so finding it at index 1 shows that the key
  // moved along with its text.
  EXPECT_TRUE(cbx.setCurrentKey("02"));
  EXPECT_EQ(cbx.currentIndex(), 1);
}

TEST_F(PageWidgetsTest, CheckBoxKeys) {
  tevqKesaCheckBox cb("&Aktiv", page);
  QSignalSpy clicked(&cb, &QCheckBox::clicked);
  QTest::keyClick(&cb, Qt::Key_Space);
  EXPECT_TRUE(cb.isChecked());
  QTest::keyClick(&cb, Qt::Key_Space);
  EXPECT_FALSE(cb.isChecked());
  QTest::keyClick(&cb, Qt::Key_1);
  QTest::keyClick(&cb, Qt::Key_1);
  EXPECT_TRUE(cb.isChecked()) << "'1' on a box that is on leaves it on";
  QTest::keyClick(&cb, Qt::Key_0);
  EXPECT_FALSE(cb.isChecked());
  // Five keys, five signals: the second '1' changes nothing but still counts as a click.
  EXPECT_EQ(clicked.count(), 5);

  auto *g = new tevqKesaDialogNav(8, page);
  cb.setNav(g, 0);
  QSignalSpy ret(&cb, &tevqKesaCheckBox::returnPressed);
  QSignalSpy jump(&cb, &tevqKesaCheckBox::navJump);
  QSignalSpy leave(&cb, &tevqKesaCheckBox::navLeave);
  // Shift turns Return into a step backwards, which the second argument of returnPressed shows as
  // true. Home and End then give one navJump and one navLeave.
  QTest::keyClick(&cb, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(&cb, Qt::Key_Home);
  QTest::keyClick(&cb, Qt::Key_End);
  ASSERT_EQ(ret.count(), 1);
  EXPECT_TRUE(ret.at(0).at(1).toBool());
  EXPECT_EQ(jump.count(), 1);
  EXPECT_EQ(leave.count(), 1);
}

TEST_F(PageWidgetsTest, PushButtonReturnMovesAndClicks) {
  ASSERT_TRUE(activate());
  auto *g = new tevqKesaDialogNav(9, page);
  auto *pb = new tevqKesaPushButton("&Suchen", page);
  auto *after = new tevqKesaLineEdit(page, nullptr, tevQLineEdit::Text);
  // Both widgets join the same group, button first, so Return on the button leads to the field.
  pb->setNav(g, 0);
  after->setNav(g, 0);
  pb->show();
  after->show();
  pb->setFocus();
  QSignalSpy clicked(pb, &QPushButton::clicked);
  QTest::keyClick(pb, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), after);
  // The click may come after the key has been handled. The count is looked at first because wait()
  // waits for a further signal and would time out if the click had already come.
  EXPECT_TRUE(clicked.count() == 1 || clicked.wait(1000));
}

TEST_F(PageWidgetsTest, TextEditHomeAndEndMoveInTheText) {
  tevqKesaTextEdit te(page);
  auto *g = new tevqKesaDialogNav(11, page);
  te.setNav(g, 0);
  te.setPlainText(QStringLiteral("eins zwei"));
  QSignalSpy jump(&te, &tevqKesaTextEdit::navJump);
  QSignalSpy leave(&te, &tevqKesaTextEdit::navLeave);
  QTest::keyClick(&te, Qt::Key_End);
  // 9 is the end of "eins zwei". Unlike the check box, the text edit keeps Home and End for itself
  // even when it belongs to a group.
  EXPECT_EQ(te.textCursor().position(), 9);
  QTest::keyClick(&te, Qt::Key_Home);
  EXPECT_EQ(te.textCursor().position(), 0);
  EXPECT_EQ(jump.count(), 0);
  EXPECT_EQ(leave.count(), 0);
}

TEST_F(PageWidgetsTest, HelpButtonAndTooltips) {
  QWidget holder;
  tevqKesaPushButtonHelp help(&holder);
  EXPECT_EQ(help.text(), QStringLiteral("Hilfe"));
  EXPECT_EQ(help.picture().size(), QSize(20, 20));
  help.resize(70, 40);
  help.show();
  QImage shot = help.grab().toImage();
  // The picture is the button's icon, vertically centred and left of the
  // text, clear of it: its blue disc ends before the text begins.
  EXPECT_FALSE(help.icon().isNull());
  const int textWidth = help.fontMetrics().horizontalAdvance(QStringLiteral("Hilfe"));
  // Icon, a gap of 4 and the text are centred as one block, which puts the text's left edge here.
  // With a width of 70, an icon of 20 and a text of 30 that is (70 + 20 + 4 - 30) / 2 = 32.
  const int textLeft = (help.width() + help.iconSize().width() + 4 - textWidth) / 2;
  int blueFrom = -1, blueTo = -1;
  for (int x = 0; x < shot.width(); ++x) {
    // Row 20 is the middle of the 40 pixel high button, so a picture that is not centred
    // vertically may be missed.
    const QColor c = shot.pixelColor(x, 20);
    // Strong blue with little red picks out the disc and passes over a white or grey background,
    // where red is as high as blue.
    if (c.blue() > 150 && c.red() < 100) {
      if (blueFrom < 0) blueFrom = x;
      blueTo = x;
    }
  }
  EXPECT_GE(blueFrom, 0) << "no picture";
  EXPECT_LT(blueTo, textLeft);

  // Gives the page its help name: ":le_name" on a field of this page is then looked up as
  // "firma:le_name". A text without the colon is shown as it is.
  page->initOnlineHelp("firma", nullptr, false);
  kesa->setHelpText("firma:le_name", "Name der Firma");
  tevqKesaLineEdit le(page, nullptr, tevQLineEdit::Text);
  le.setHelp(":le_name");
  EXPECT_EQ(le.toolTip(), QStringLiteral("Name der Firma"));
  le.setHelp("plain");
  EXPECT_EQ(le.toolTip(), QStringLiteral("plain"));
  le.setHelp("");
  EXPECT_TRUE(le.toolTip().isEmpty());
  // With this module on, the tooltip shows where its text comes from: the page's name, the field's
  // key and the text found, or "(leer)" when no help is set.
  kesa->setModule("develop", true);
  le.setHelp("");
  EXPECT_EQ(le.toolTip(), QStringLiteral("(leer)"));
  le.setHelp(":le_name");
  EXPECT_EQ(le.toolTip(), QStringLiteral("(firma):le_name: 'Name der Firma'"));
}

}  // namespace

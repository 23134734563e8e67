// Item lists and the combo box.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include "gui_fixture.h"
#include "ke_by_hand.h"
#include "tevQComboBox.h"
#include "tevqComboRoom.h"
#include "tevqTextArea.h"
#include "tevQDialog.h"
#include "tevQItem.h"
#include "tevQItemList.h"
#include "tevQLabel.h"
#include "tev_mem.h"
#include "tevq_err.h"
#include "tevq_widgets.h"

namespace {

// Checks the combo box and the item list behind it, from the keys of the entries to what the user
// sees and types. The list tests cover how duplicate keys get a number, how a full list reports
// its refusal, and when a lookup bisects or scans. The others send key events or pastes to a box
// and compare its text, signals and beep count with what the filters should let through. Tests
// that depend on focus or on a shown window call activate() first and stop if it fails.
class ComboBoxTest : public GuiTest {
 protected:
  // Shows the window and waits until it is active, returning false on a timeout, so that callers
  // can wrap it in ASSERT_TRUE before they send keys.
  static bool activate(QWidget *w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
  }
};

QStringList entries(const tevQComboBox &cb) {
  QStringList out;
  for (int i = 0; i < cb.count(); ++i) out << cb.itemText(i);
  return out;
}

// An entry longer than its field ends in an ellipsis at the field's end, as
// a field showing that shorter text draws it, and reads whole in the tool
// tip of a field whose room is limited; the limit keeps the field's wish
// short of its longest entry, and a shorter entry brings the field's own
// tool tip back.
TEST_F(ComboBoxTest, ALongEntryIsElidedAndWholeInTheToolTip) {
  QWidget page;
  tevQComboBox longer(false, &page);
  const char *text = "im Handelsregister eingetragenes Einzelunternehmen (170-01)";
  longer.insertItem("kurz");
  longer.insertItem(text);
  longer.setToolTip(QStringLiteral("Rechtsform"));
  // Without this switch the Down key leaves the selection where it is, and the long entry would
  // not become current.
  longer.setArrowSelect(true);
  tevq_limitEntryRoom(&longer, 12);
  EXPECT_LT(longer.sizeHint().width(), longer.fontMetrics().horizontalAdvance(QString::fromLatin1(text)));
  longer.setGeometry(0, 0, 160, longer.sizeHint().height());
  ASSERT_TRUE(activate(&page));
  QTest::keyClick(&longer, Qt::Key_Down);
  ASSERT_EQ(longer.currentText(), QString::fromLatin1(text));
  // The expected text is worked out with the box's own font and text area, so the check holds for
  // whatever font the machine has.
  const QString shown = longer.fontMetrics().elidedText(
      longer.currentText(), Qt::ElideRight, tevq_comboBoxTextArea(&longer, longer.rect()).width());
  ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_EQ(longer.toolTip(), QString::fromLatin1(text));
  // Drawn as the same field draws that shorter text.
  const QImage drawn = longer.grab().toImage();
  // The entry is replaced by its already shortened form and the box drawn again. Equal pictures
  // mean that the long entry was drawn just like the short one, ellipsis included.
  longer.setItemText(longer.currentIndex(), shown);
  EXPECT_EQ(drawn, longer.grab().toImage()) << "drawn with its ellipsis";
  QTest::keyClick(&longer, Qt::Key_Up);
  EXPECT_EQ(longer.toolTip(), QStringLiteral("Rechtsform"));
}

TEST_F(ComboBoxTest, DuplicateKeysAreNumbered) {
  tevQComboBox cb(false, nullptr);
  // The third argument is the id, which stays with the entry whatever number its key receives; the
  // checks below use it to tell the three apart.
  cb.insertItem("AOK", nullptr, 1);
  cb.insertItem("AOK", nullptr, 2);
  cb.insertItem("AOK", nullptr, 3);
  EXPECT_EQ(entries(cb), (QStringList{QStringLiteral("AOK"), QStringLiteral("AOK (2)"), QStringLiteral("AOK (3)")}));
  cb.removeItem("AOK (2)");
  // The lowest free number is used again: with "AOK" and "AOK (3)" left, the new entry becomes
  // "AOK (2)". It still goes to the end of the list, not into the old gap.
  cb.insertItem("AOK", nullptr, 4);
  EXPECT_EQ(entries(cb), (QStringList{QStringLiteral("AOK"), QStringLiteral("AOK (3)"), QStringLiteral("AOK (2)")}));
  ASSERT_NE(cb.findItem("AOK (2)"), nullptr);
  EXPECT_EQ(cb.findItem("AOK (2)")->id(), 4);
  EXPECT_EQ(cb.itemById(3)->key(), std::string("AOK (3)"));

  QSignalSpy activated(&cb, qOverload<const tevQItem &>(&tevQComboBox::activated));
  int id = -1;
  QObject::connect(&cb, qOverload<const tevQItem &>(&tevQComboBox::activated), &cb,
                   [&](const tevQItem &item) { id = item.id(); });
  ASSERT_TRUE(ke_choose_in_combo(&cb, QStringLiteral("AOK (3)")));
  EXPECT_EQ(activated.count(), 1);
  EXPECT_EQ(id, 3);
}

TEST_F(ComboBoxTest, AFullListRefusesTheNextItemWithAnError) {
  // Errors have to be emitted as a signal here, since the test reads the refusal from the stack
  // that errMessage carries.
  app->setEmitErrMessage(true);
  std::string shown;
  auto c = QObject::connect(app, &tevQApplication::errMessage, app,
                            [&](const char *, tev_el_estack *s) {
                              char *j = tev_err_join(s, "|");
                              shown = j ? j : "";
                              tev_free(j);
                            });
  tevQComboBox cb(false, nullptr, nullptr, true, false, 32);
  // Keys "0" to "31" fill the 32 places, so the next insert is the first one too many.
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(cb.insertItem(std::to_string(i).c_str()));
  EXPECT_FALSE(cb.insertItem("33rd"));
  // The handler writes to a local variable by reference, so it must be gone before this test
  // returns.
  QObject::disconnect(c);
  EXPECT_EQ(cb.count(), 32);
  EXPECT_NE(shown.find("item overflow in tevQItemList (max: 32)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("tevQItemList::add() fails"), std::string::npos);

  // With the second argument false a repeated key is refused instead of numbered. One of four
  // places is taken, so the null comes from the duplicate and not from a full list.
  tevQItemList strict(4, false, false);
  ASSERT_NE(strict.add("x", nullptr, 1, -1), nullptr);
  EXPECT_EQ(strict.add("x", nullptr, 2, -1), nullptr);
  EXPECT_TRUE(tev_err_has_code(app->estack(), -1));
}

TEST_F(ComboBoxTest, ItemListLookupsAndIndexes) {
  tevQItemList sorted(10, true, true);
  sorted.add("b", nullptr, 2, -1);
  sorted.add("a", nullptr, 1, -1);
  // The counter is static and shared by all lists, so the checks compare it with an earlier
  // reading instead of a fixed number.
  int before = tevQItemList::bisections();
  EXPECT_EQ(sorted.find("a")->id(), 1);
  EXPECT_EQ(tevQItemList::bisections(), before + 1);

  tevQItemList list(10, true, false);
  // Adds "e", "d", "c", "b", "a" with ids and indexes 0 to 4, in descending order, so the list
  // does not count as sorted.
  for (int i = 0; i < 5; ++i) list.add(std::string(1, static_cast<char>('e' - i)).c_str(), nullptr, i, i);
  EXPECT_FALSE(list.isSorted());
  before = tevQItemList::bisections();
  EXPECT_EQ(list.find("c")->id(), 2);
  EXPECT_EQ(tevQItemList::bisections(), before);  // scanned
  EXPECT_TRUE(list.remove(list.find("c")));
  // Removing "c" at index 2 closes the gap: "b" moves from 3 to 2 and "a" from 4 to 3.
  EXPECT_EQ(list.find("b")->index(), 2);
  EXPECT_EQ(list.find("a")->index(), 3);
  list.sort();
  EXPECT_EQ(list.find("a")->id(), 4);
  EXPECT_EQ(tevQItemList::bisections(), before + 1);
  // Although "z" belongs at the end anyway, adding it takes the sorted state away until the next
  // sort().
  list.add("z", nullptr, 9, -1);
  EXPECT_FALSE(list.isSorted());

  tevQItem stranger("s", nullptr, 0, -1);
  EXPECT_EQ(list.changeItem(&stranger, "t", nullptr, 0), nullptr);
  EXPECT_FALSE(list.remove(nullptr));
  // The new key collides with the existing "b" and is numbered like an added one. The changed item
  // also loses its index, which was 3, and has -1.
  tevQItem *changed = list.changeItem(list.find("a"), "b", nullptr, 7);
  ASSERT_NE(changed, nullptr);
  EXPECT_STREQ(changed->key(), "b (2)");
  EXPECT_EQ(changed->index(), -1);
}

TEST_F(ComboBoxTest, KeyFilterLengthCharactersAndArrows) {
  tevQDialog page;
  tevQComboBox cb(true, &page);
  cb.insertItem("eins");
  cb.insertItem("zwei");
  cb.setMaxLength(10);
  cb.setInvalidChars(" ");
  ASSERT_TRUE(activate(&page));
  cb.setFocus();
  cb.setEditText(QString());
  QSignalSpy full(&cb, &tevQComboBox::fieldFull);
  // Seven keys leave six characters because the space is refused. Four more reach the limit of 10
  // without a signal; fieldFull comes with the eleventh, which is dropped.
  QTest::keyClicks(&cb, QStringLiteral("abc def"));
  EXPECT_EQ(cb.currentText(), QStringLiteral("abcdef"));
  QTest::keyClicks(&cb, QStringLiteral("ghij"));
  EXPECT_EQ(full.count(), 0);
  QTest::keyClicks(&cb, QStringLiteral("k"));
  EXPECT_EQ(full.count(), 1);
  EXPECT_EQ(cb.currentText(), QStringLiteral("abcdefghij"));

  tevQComboBox ro(false, &page);
  ro.insertItem("eins");
  ro.insertItem("zwei");
  ro.show();
  ro.setCurrentIndex(0);
  QTest::keyClick(&ro, Qt::Key_Down);
  EXPECT_EQ(ro.currentIndex(), 0);
  ro.setArrowSelect(true);
  QTest::keyClick(&ro, Qt::Key_Down);
  EXPECT_EQ(ro.currentIndex(), 1);
  QSignalSpy ret(&ro, &tevQComboBox::returnPressed);
  QTest::keyClick(&ro, Qt::Key_Return);
  EXPECT_EQ(ret.count(), 1);  // the switch starts cleared
}

TEST_F(ComboBoxTest, EditableBoxesRefuseCharactersOutsideLatin1) {
  // The edit text becomes record text (ISO-8859-1): a character beyond it
  // is refused, typed or pasted, as in the line edits.
  enum Way { Key, CtrlV };
  const struct {
    const char *what;
    Way way;
    QString in;
    bool taken;
  } cases[] = {
      {"typed umlaut", Key, QStringLiteral(u"\u00f6"), true},
      {"typed Polish l", Key, QStringLiteral(u"\u0142"), false},
      {"typed emoji", Key, QStringLiteral(u"\U0001F600"), false},
      {"pasted Latin-1 name", CtrlV, QStringLiteral(u"M\u00fcller"), true},
      {"pasted Czech name", CtrlV, QStringLiteral(u"Dvo\u0159\u00e1k"), false},
  };
  tevQDialog page;
  tevQComboBox cb(true, &page);
  cb.insertItem("eins");
  ASSERT_TRUE(activate(&page));
  cb.setFocus();
  // Each case starts from "a" with the cursor at the end. A refused paste is refused whole:
  // "Dvořák" leaves just the "a", though most of its letters are Latin-1.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    cb.setEditText(QStringLiteral("a"));
    cb.lineEdit()->end(false);
    const int beeps = tevq_beepCount();
    if (c.way == Key) {
      // The key code is unknown on purpose, so the filter has only the event's text to go by.
      QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.in);
      QApplication::sendEvent(&cb, &ev);
    } else {
      QApplication::clipboard()->setText(c.in);
      QTest::keyClick(&cb, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(cb.currentText(), c.taken ? QStringLiteral("a") + c.in : QStringLiteral("a"));
    EXPECT_GE(tevq_beepCount() - beeps, c.taken ? 0 : 1);
    if (c.taken) EXPECT_EQ(tevq_beepCount(), beeps);
  }
}

TEST_F(ComboBoxTest, LetterOnlyBoxesTakeTheGermanLetters) {
  tevQDialog page;
  tevQComboBox cb(true, &page);
  cb.setInputType(1);
  ASSERT_TRUE(activate(&page));
  cb.setFocus();
  cb.setEditText(QString());
  for (QChar ch : QStringLiteral("Müßig-Öl 7ä×Ü")) {
    // Qt's key codes for Latin-1 letters are those of the capitals, so the code is taken from the
    // upper case while the text keeps the typed case. The multiplication sign lies between the
    // accented capitals in Latin-1, so a plain range test would let it through.
    int key = ch.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&cb, &press);
  }
  // Letters stay (umlauts and ß among them); digits, signs and the
  // multiplication sign do not.
  EXPECT_EQ(cb.currentText(), QStringLiteral("MüßigÖläÜ"));
}

TEST_F(ComboBoxTest, LabelAcceleratorAndDisplayOnly) {
  QWidget parent;
  tevQComboBox cb(false, &parent);
  cb.move(30, 60);
  cb.setLabel("&Kasse");
  ASSERT_NE(cb.label(), nullptr);
  EXPECT_EQ(cb.accelKey(), (Qt::ALT | Qt::Key_K).toCombined());
  // The label sits 15 pixels above the box: 60 becomes 45, with the same left edge.
  EXPECT_EQ(cb.label()->pos(), QPoint(30, 45));
  EXPECT_EQ(cb.label()->text(), QStringLiteral("<u>K</u>asse"));
  cb.setLabel("Kasse");
  EXPECT_EQ(cb.accelKey(), 0);
  // The colour is read before the box is disabled, because a box that is only for display must
  // keep its normal text colour and not turn grey.
  QColor normal = cb.palette().color(QPalette::Active, QPalette::ButtonText);
  cb.setInputEnabled(false);
  EXPECT_FALSE(cb.isEnabled());
  EXPECT_EQ(cb.palette().color(QPalette::Disabled, QPalette::ButtonText), normal);
}

}  // namespace

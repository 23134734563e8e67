// Labels, buttons, frames, check boxes, group boxes, text fields, list views.

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <tuple>

#include "gui_fixture.h"
#include "tevQButtonGroup.h"
#include "tevQCheckBox.h"
#include "tevQDialog.h"
#include "tevQFrame.h"
#include "tevQGroupBox.h"
#include "tevQLabel.h"
#include "tevQListView.h"
#include "tevQListViewItem.h"
#include "tevQMultiLineEdit.h"
#include "tevQPushButton.h"
#include "tevQRadioButton.h"
#include "tevQTextBrowser.h"
#include "tevQTextEdit.h"
#include "tev_mem.h"
#include "tevq_widgets.h"

namespace {

class SmallWidgetsTest : public GuiTest {
 protected:
  // Shortcuts and the keyboard focus work only in the active window, so tests that rely on them
  // call this first. It returns false when the window does not become active within Qt's time
  // limit, and the callers stop there with ASSERT_TRUE.
  static bool activate(QWidget *w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
  }
};

TEST_F(SmallWidgetsTest, PushButtonAcceleratorsFollowTheText) {
  tevQDialog dlg;
  auto *pb = new tevQPushButton("&Speichern", &dlg);
  // accelKey() gives modifier and key in one int, so Alt+S is 0x08000000 | 0x53 = 0x08000053. 0
  // stands for no accelerator.
  EXPECT_EQ(pb->accelKey(), (Qt::ALT | Qt::Key_S).toCombined());
  ASSERT_TRUE(activate(&dlg));
  QSignalSpy clicked(pb, &QPushButton::clicked);
  // The key goes to the dialog and not to the button, so a click can come only through the
  // accelerator.
  QTest::keyClick(&dlg, Qt::Key_S, Qt::AltModifier);
  QTest::qWait(250);  // fire() animates the click
  EXPECT_EQ(clicked.count(), 1);

  // setAccel() adds a further key and returns the id that removeAccel() needs. The key from
  // setAccelChar() is a single one: 'b' takes the place of 'a', while F4 stays beside it.
  int extra = pb->setAccel(Qt::Key_F4);
  pb->setAccelChar('a');
  pb->setAccelChar('b');
  EXPECT_EQ(pb->accelKey(), (Qt::ALT | Qt::Key_B).toCombined());
  EXPECT_FALSE(pb->hasAccel((Qt::ALT | Qt::Key_A).toCombined()));
  EXPECT_TRUE(pb->hasAccel(Qt::Key_F4));
  pb->removeAccel(extra);
  // A text without '&' takes the accelerator away, including the Alt+B that was set by
  // setAccelChar() and not by the text.
  pb->setText("Ohne");
  EXPECT_EQ(pb->accelKey(), 0);
}

TEST_F(SmallWidgetsTest, ReturnOnAButtonInADialogClicksIt) {
  tevQDialog dlg;
  auto *pb = new tevQPushButton("&Ok", &dlg);
  QSignalSpy clicked(pb, &QPushButton::clicked);
  // The key is sent straight to the button, so the dialog needs neither to be shown nor to have
  // the focus.
  QTest::keyClick(pb, Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 1);
  pb->setKeyReturnEnabled(false);
  QTest::keyClick(pb, Qt::Key_Return);
  // The spy counts on over both key presses: still 1 means that the second Return did nothing.
  EXPECT_EQ(clicked.count(), 1);
}

// Return on the button that has the focus does what the button does, once:
// it does not also press the window's default button (help and save at
// once), and the default button itself is not pressed twice.
TEST_F(SmallWidgetsTest, ReturnPressesTheFocusedButtonOnceAndNoOther) {
  tevQDialog dlg;
  auto *help = new tevQPushButton("&Hilfe", &dlg);
  auto *ok = new tevQPushButton("&OK", &dlg);
  help->setGeometry(10, 10, 80, 30);
  ok->setGeometry(100, 10, 80, 30);
  ok->setDefault(true);
  ASSERT_TRUE(activate(&dlg));
  QSignalSpy helpClicks(help, &QPushButton::clicked), okClicks(ok, &QPushButton::clicked);
  // The wanted counts are running totals. Return on help must give 1 and 0; a 1 for ok in that
  // round would mean that the default button was pressed as well. Return on ok then gives 1 and 1,
  // and a 2 would be a double press.
  for (auto [button, helpWant, okWant] : {std::tuple{help, 1, 0}, std::tuple{ok, 1, 1}}) {
    SCOPED_TRACE(button->text().toStdString());
    // The focus is moved by Tab, as a user does it. At most three steps are made, so a broken tab
    // order ends in the assertion below and not in an endless loop.
    for (int i = 0; i < 3 && QApplication::focusWidget() != button; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Return);
    // Gives a second press that arrives through the event loop time to show up in the counts.
    QTest::qWait(50);
    EXPECT_EQ(helpClicks.count(), helpWant);
    EXPECT_EQ(okClicks.count(), okWant);
  }
}

TEST_F(SmallWidgetsTest, CheckBoxAcceleratorAndDisplayOnlyColours) {
  QWidget top;
  // The box sits in a widget between itself and the window, so that this parent can be disabled
  // and hidden while the window stays up.
  auto *parent = new QWidget(&top);
  auto *cb = new tevQCheckBox("ohne", parent);
  EXPECT_EQ(cb->accelKey(), 0);
  cb->setText("&Aktiv");
  EXPECT_EQ(cb->accelKey(), (Qt::ALT | Qt::Key_A).toCombined());
  cb->setText("Aktiv");
  EXPECT_EQ(cb->accelKey(), 0);

  QSignalSpy clicked(cb, &tevQCheckBox::tevq_clicked);
  top.show();
  // The check box takes over the disabled state of its parent. Its accelerator must then do
  // nothing, and only the call after enabling again checks the box, which is why one click is
  // counted for two calls.
  parent->setEnabled(false);
  cb->activateAccel();
  EXPECT_FALSE(cb->isChecked());
  parent->setEnabled(true);
  cb->activateAccel();
  EXPECT_TRUE(cb->isChecked());
  EXPECT_EQ(clicked.count(), 1);

  QColor normal = cb->palette().color(QPalette::Active, QPalette::WindowText);
  QColor disabled = cb->palette().color(QPalette::Disabled, QPalette::WindowText);
  // With input off the box is disabled, yet its Disabled text colour becomes the normal one, so
  // the text is not greyed. Switching input on again must bring back the earlier Disabled colour,
  // which is why it is read beforehand.
  cb->setInputEnabled(false);
  EXPECT_FALSE(cb->isEnabled());
  EXPECT_EQ(cb->palette().color(QPalette::Disabled, QPalette::WindowText), normal);
  cb->setInputEnabled(true);
  EXPECT_TRUE(cb->isEnabled());
  EXPECT_EQ(cb->palette().color(QPalette::Disabled, QPalette::WindowText), disabled);

  auto *rb = new tevQRadioButton("&Nein", parent);
  rb->setInputEnabled(false);
  EXPECT_EQ(rb->palette().color(QPalette::Disabled, QPalette::WindowText), normal);
  // The radio button is enabled again but hidden with its parent. An accelerator must not check a
  // button that cannot be seen.
  parent->hide();
  rb->setInputEnabled(true);
  rb->activateAccel();
  EXPECT_FALSE(rb->isChecked());
}

TEST_F(SmallWidgetsTest, ButtonGroupReportsClicksAndSetsItsButtons) {
  tevQButtonGroup group("Art", nullptr);
  auto *a = new tevQRadioButton("&Eins", &group);
  auto *b = new tevQRadioButton("&Zwei", &group);
  group.insert(a, 1);
  group.insert(b, 2);
  QSignalSpy clicked(&group, &tevQButtonGroup::tevq_clicked);
  b->click();
  ASSERT_EQ(clicked.count(), 1);
  // The signal carries the id given to insert(), here 2 for the second button, and not its
  // position counted from 0, which would be 1.
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
  group.setButtonsInputEnabled(false);
  EXPECT_FALSE(a->isEnabled());
  // setEnabled(true) on the group reaches the buttons too, even though they were disabled by
  // setButtonsInputEnabled() and the group itself was not.
  group.setEnabled(true);
  EXPECT_TRUE(a->isEnabled());
}

TEST_F(SmallWidgetsTest, LabelsOfFramesAndGroupBoxes) {
  QWidget parent;
  auto *frame = new tevQFrame(&parent);
  frame->setGeometry(20, 40, 200, 100);
  frame->setLabel(QStringLiteral("Adresse"));
  ASSERT_NE(frame->label(), nullptr);
  EXPECT_EQ(frame->label()->text(), QStringLiteral("Adresse"));
  EXPECT_TRUE(frame->label()->font().bold());
  EXPECT_EQ(frame->frameShape(), QFrame::NoFrame) << "a title, no frame around the part";
  // How far the title stands above the frame depends on the font, so it is measured and used again
  // after the move. With up = 20 the title goes from (20, 20) to (30, 40).
  const int up = frame->y() - frame->label()->y();
  EXPECT_GE(up, 5);
  EXPECT_EQ(frame->label()->x(), 20);
  // Shown before the move because Qt holds back the move event of a hidden widget, and the title
  // has to follow the frame at once.
  parent.show();
  frame->move(30, 60);
  EXPECT_EQ(frame->label()->pos(), QPoint(30, 60 - up));
  // A null string removes the title label altogether; it does not leave an empty one behind.
  frame->setLabel(QString());
  EXPECT_EQ(frame->label(), nullptr);

  // A titled line is shown as its title alone, bold, in the line's row.
  auto *line = new tevQFrame(&parent);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(20, 200, 200, 4);
  line->setLabel(QStringLiteral("Abrechnungsoptionen"));
  // show() on a titled line leaves the line itself hidden and shows its label in its place. A
  // caller that asks the line for isVisible() therefore gets false.
  line->show();
  EXPECT_FALSE(line->isVisible());
  EXPECT_TRUE(line->label()->isVisible());
  EXPECT_TRUE(line->label()->font().bold());
  EXPECT_EQ(line->label()->x(), 20);
  EXPECT_LE(line->label()->y(), 200);
  // The line covers the rows 200 to 203 (200 + 4 - 1), and the title has to span them all: top at
  // 200 or above, bottom at 203 or below.
  EXPECT_GE(line->label()->geometry().bottom(), 203);
  // The line still steers its title: hiding and showing it is passed on to the label.
  line->setVisible(false);
  EXPECT_FALSE(line->label()->isVisible());
  line->setVisible(true);
  EXPECT_TRUE(line->label()->isVisible());
  EXPECT_GE(line->label()->width(), QFontMetrics(line->label()->font())
                                        .horizontalAdvance(QStringLiteral("Abrechnungsoptionen")));

  auto *box = new tevQGroupBox(&parent);
  box->setGeometry(10, 100, 150, 80);
  box->setLabel("&Zahlung", nullptr);
  ASSERT_NE(box->label(), nullptr);
  EXPECT_EQ(box->label()->buddy(), nullptr);
  EXPECT_EQ(box->label()->x(), 10) << "at the box's left edge";
  // The box starts at y = 100, so its title begins at least 5 pixels above it.
  EXPECT_LE(box->label()->y(), 95);
  EXPECT_TRUE(box->label()->font().bold());
  // The label can be deleted from outside. The box has to notice this and report null, or the
  // hide, show and setEnabled calls that follow would reach a freed label. setLabel(nullptr) has
  // to work without a label as well.
  delete box->label();
  EXPECT_EQ(box->label(), nullptr);
  box->hide();
  box->show();
  box->setEnabled(false);
  box->setLabel(nullptr);
  EXPECT_EQ(box->label(), nullptr);
}

// A titled group box of a window heads its part: no frame drawn around the
// part; a box without a title keeps its frame.
TEST_F(SmallWidgetsTest, TitledGroupBoxesAreHeadingsWithoutFrame) {
  tevQDialog dlg;
  dlg.resize(300, 200);
  auto *titled = new QGroupBox(QStringLiteral("Kontenrahmen"), &dlg);
  titled->setGeometry(10, 10, 280, 80);
  auto *plain = new QGroupBox(&dlg);
  plain->setGeometry(10, 100, 280, 80);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // Pixels that differ from the window's background along the lower half
  // of a box's left edge: its frame.
  auto framePixels = [](QGroupBox *b) {
    const QImage shot = b->grab().toImage();
    const QColor back = b->palette().color(QPalette::Window);
    int n = 0;
    // The upper half is left out because a title may be drawn there. For a box 80 pixels high, the
    // rows 40 to 79 are looked at, three pixels in each.
    for (int y = shot.height() / 2; y < shot.height(); ++y)
      for (int x = 0; x < 3; ++x)
        if (shot.pixelColor(x, y) != back) ++n;
    return n;
  };
  // The box without title is checked first: it shows that the count does find a frame, without
  // which the 0 for the titled box would prove nothing.
  EXPECT_GT(framePixels(plain), 0) << "a box without title keeps its frame";
  EXPECT_EQ(framePixels(titled), 0) << "a titled box draws no frame";
}

TEST_F(SmallWidgetsTest, MultiLineTextsRoundTrip) {
  QWidget parent;
  tevQMultiLineEdit ed(&parent);
  // The line break at the end does not count as a further line: the field holds "a", an empty line
  // and "b", and val() returns the text without that last break.
  ed.setVal("a\n\nb\n");
  EXPECT_EQ(ed.numLines(), 3);
  // val() hands over a buffer that the caller has to release with tev_free().
  char *v = ed.val();
  EXPECT_STREQ(v, "a\n\nb");
  tev_free(v);
  // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
  // would become part of it.
  ed.setVal("Stra\xdf" "e");  // Latin-1 record text
  v = ed.val();
  EXPECT_STREQ(v, "Stra\xdf" "e");
  tev_free(v);

  // A text only shown comes back as it was, also with lines of 512
  // characters or more (no line break nobody typed).
  for (const std::string &text :
       {std::string(511, 'x'), std::string(512, 'x'), std::string(1200, 'x'),
        "kurz\n" + std::string(600, 'y') + "\n\nEnde"}) {
    ed.setVal(text.c_str());
    v = ed.val();
    EXPECT_EQ(std::string(v), text);
    tev_free(v);
  }

  // A field one pixel wide still has to wrap into usable lines. The text has 53 characters, so
  // with at most 30 in a line it needs two lines or more.
  ed.resize(1, 50);
  ed.setValWrapped("eins zwei drei vier fuenf sechs sieben acht neun zehn");
  EXPECT_GT(ed.numLines(), 1);
  for (int i = 0; i < ed.numLines(); ++i) EXPECT_LE(ed.textLine(i).size(), 30);
  // The null pointer ends the array and is not a line itself.
  const char *lines[] = {"x", "y", nullptr};
  ed.setLines(lines);
  EXPECT_EQ(ed.numLines(), 2);
}

// Record text is ISO-8859-1: what a text field takes must reach the record
// as it was typed, not as "?". Each way in: a key, Ctrl+V, a drop, an input
// method; for the multi-line field (notes, A1 justifications) and the text
// field (the payslip texts) alike.
template <typename Field>
void refusesCharactersOutsideLatin1(Field *ed) {
  enum Way { Key, CtrlV, Drop, InputMethod };
  // taken says whether the whole input goes in. One foreign character refuses all of it: the
  // pasted quotes contain the plain letters "ja", yet nothing of them may arrive.
  const struct {
    const char *what;
    Way way;
    QString in;
    bool taken;
  } cases[] = {
      {"typed umlaut", Key, QStringLiteral(u"\u00fc"), true},
      {"typed Polish l", Key, QStringLiteral(u"\u0142"), false},
      {"typed emoji", Key, QStringLiteral(u"\U0001F600"), false},
      {"pasted Latin-1 lines", CtrlV, QStringLiteral(u"M\u00fcller\nStra\u00dfe"), true},
      {"pasted typographic quotes", CtrlV, QStringLiteral(u"\u201eja\u201c"), false},
      {"dropped Latin-1", Drop, QStringLiteral(u"\u00e9t\u00e9"), true},
      {"dropped dash", Drop, QStringLiteral(u"1\u20132"), false},
      {"composed Latin-1", InputMethod, QStringLiteral(u"\u00e0"), true},
      {"composed Greek", InputMethod, QStringLiteral(u"\u03a9"), false},
  };
  ed->setFocus();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from "a" with the cursor behind it, so the wanted result is "a" plus the
    // input, or "a" alone when it is refused.
    ed->setPlainText(QStringLiteral("a"));
    ed->moveCursor(QTextCursor::End);
    // The beep counter runs on through the cases, so only the difference counts: none for accepted
    // input, exactly one for a refusal.
    const int beeps = tevq_beepCount();
    switch (c.way) {
      case Key: {
        // The event has text but no known key code, so the field has to judge by the text. The
        // emoji arrives as two UTF-16 units in one event.
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.in);
        QApplication::sendEvent(ed, &ev);
        break;
      }
      case CtrlV:
        QApplication::clipboard()->setText(c.in);
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
        break;
      case Drop: {
        QMimeData mime;
        mime.setText(c.in);
        // The cursor stands behind the "a", so the text is dropped there. Enter and move come
        // before the drop, as in a real drag, and they go to the viewport, whose coordinates
        // cursorRect() uses.
        const QPoint at = ed->cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed->viewport(), &drop);
        break;
      }
      case InputMethod: {
        QInputMethodEvent ev;
        // A commit string reaches the field without any key event, so a check made only on key
        // presses would miss it.
        ev.setCommitString(c.in);
        QApplication::sendEvent(ed, &ev);
        break;
      }
    }
    EXPECT_EQ(ed->toPlainText(), c.taken ? QStringLiteral("a") + c.in : QStringLiteral("a"));
    EXPECT_EQ(tevq_beepCount() - beeps, c.taken ? 0 : 1);
  }
}

TEST_F(SmallWidgetsTest, TextFieldsRefuseCharactersOutsideLatin1HoweverTheyCome) {
  QWidget page;
  page.resize(300, 400);
  auto *ml = new tevQMultiLineEdit(&page);
  ml->setGeometry(0, 0, 300, 200);
  auto *te = new tevQTextEdit(&page);
  te->setAcceptRichText(false);
  te->setGeometry(0, 200, 300, 200);
  ASSERT_TRUE(activate(&page));
  {
    SCOPED_TRACE("tevQMultiLineEdit");
    refusesCharactersOutsideLatin1(ml);
    // The record gets what the field shows.
    ml->setVal("a");
    ml->moveCursor(QTextCursor::End);
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u"\u0142"));
    QApplication::sendEvent(ml, &ev);
    char *v = ml->val();
    // The refused letter must leave no trace in the record text: "a", and not "a?".
    EXPECT_STREQ(v, "a");
    tev_free(v);
  }
  {
    SCOPED_TRACE("tevQTextEdit");
    refusesCharactersOutsideLatin1(te);
  }
}

TEST_F(SmallWidgetsTest, TextBrowserLinksAreReportedNotFollowed) {
  tevQTextBrowser tb;
  QSignalSpy activated(&tb, &tevQTextBrowser::activated);
  tb.setHtml(QStringLiteral("<a href=\"help:1\">x</a>"));
  // Setting the source takes the place of a click on the link. The address has to come out through
  // the signal while the page shown stays as it is.
  tb.setSource(QUrl(QStringLiteral("help:1")));
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("help:1"));
  EXPECT_TRUE(tb.toPlainText().contains(QStringLiteral("x")));
}

// Counts the calls of free_data(), so that the list view test can tell when user data is freed and
// whether that happens once for each item.
int freed = 0;
void free_data(void *p) {
  ++freed;
  delete static_cast<int *>(p);
}
// The arguments point to array elements that are themselves data pointers, as with qsort() on an
// array of pointers; hence the two steps to the int.
int compare_data(const void *a, const void *b) {
  int x = **static_cast<int *const *>(a), y = **static_cast<int *const *>(b);
  return x - y;
}
// Used in two ways: the test fills the list with it, and sortUserdata() gets it as the callback
// that makes items, with the list view as context. The item takes charge of data and releases it
// through free_data().
tevQListViewItem *make_item(void *context, void *data) {
  auto *item = new tevQListViewItem(static_cast<tevQListView *>(context),
                                    {QString::number(*static_cast<int *>(data))});
  item->setUserData(data, free_data);
  return item;
}

TEST_F(SmallWidgetsTest, ListViewSortsWithoutCaseAndFreesUserData) {
  freed = 0;
  {
    tevQListView lv;
    lv.setColumnCount(1);
    // By character code "ABD" would come first, since 'A' is 65 and 'a' is 97. Without regard to
    // case "abc" comes first, because c stands before d.
    new tevQListViewItem(&lv, {QStringLiteral("ABD")});
    new tevQListViewItem(&lv, {QStringLiteral("abc")});
    lv.sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(lv.topLevelItem(0)->text(0), QStringLiteral("abc"));
    lv.clear();

    tevQListViewItem *current = nullptr;
    for (int v : {3, 1, 2}) {
      tevQListViewItem *it = make_item(&lv, new int(v));
      // The item with 2 is added last but belongs in the middle after sorting, so the current item
      // has to follow its data and not its row.
      if (v == 2) current = it;
    }
    lv.sortUserdata(compare_data, &lv, make_item, current);
    // Sorting must keep the data alive: a count above 0 here would mean that items now in the list
    // point to freed ints.
    EXPECT_EQ(freed, 0);
    ASSERT_EQ(lv.topLevelItemCount(), 3);
    EXPECT_EQ(lv.topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(lv.currentItem()->text(0), QStringLiteral("2"));
    static_cast<tevQListViewItem *>(lv.topLevelItem(0))->setColor(QColor(170, 170, 170));
    EXPECT_EQ(static_cast<tevQListViewItem *>(lv.topLevelItem(0))->textColor(),
              QColor(170, 170, 170));
  }
  // The list has gone out of scope. Three ints were handed over, so fewer than 3 would be a leak
  // and more a double free.
  EXPECT_EQ(freed, 3);
  tevQListView empty;
  // An empty list without a current item has to be sorted without harm; getting through the call
  // is the whole check.
  empty.sortUserdata(compare_data, &empty, make_item, nullptr);
}

}  // namespace

// The page list: keys, selection by a typed number, text search, check-list
// rows and the list selection window.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <cstring>

#include "dialogs_fixture.h"
#include "ke_scripted_answers.h"
#include "tevQListViewItem.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaDialog.h"
#include "tevqKesaLbxSelect.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"

namespace {

class ListViewTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // The page has no parent, so TearDown deletes it, and the list and the edit go with it as its
    // children. The base SetUp must have run before, since it creates kesa.
    page = new tevqKesaDialog(nullptr, kesa, "liste");
    lv = new tevqKesaListView(page);
    lv->setColumnCount(2);
    for (int n : {100, 200, 300}) {
      // Maps 100, 200, 300 to the slots 0, 1, 2. The row keeps a pointer to its slot, so the
      // numbers have to live in the fixture, not in the loop variable.
      numbers[n / 100 - 1] = n;
      auto *row = new tevQListViewItem(
          lv, QStringList{QString::number(n), n == 200 ? QStringLiteral("Zulage") : QStringLiteral("Gehalt")});
      row->setUserData(&numbers[n / 100 - 1], nullptr);
    }
    edit = new tevqKesaLineEdit(page, nullptr, tevQLineEdit::Text);
  }
  void TearDown() override {
    // The page was built on kesa, which the base TearDown deletes, so the page has to go first.
    delete page;
    DialogsTest::TearDown();
  }
  // Called with the typed text and a row's user data, here a pointer into numbers. Text that is no
  // number becomes 0 and matches none of the three rows.
  static bool matchNumber(const char *text, void *data) {
    return std::atoi(text) == *static_cast<int *>(data);
  }
  tevqKesaDialog *page = nullptr;
  tevqKesaListView *lv = nullptr;
  tevqKesaLineEdit *edit = nullptr;
  int numbers[3] = {};
};

TEST_F(ListViewTest, TypedNumberTakesOrFindsARow) {
  QSignalSpy ret(lv, &tevqKesaListView::returnPressed);
  QSignalSpy neu(lv, &tevqKesaListView::lvNew);
  lv->setCurrentItem(lv->topLevelItem(0));
  edit->setText(QStringLiteral("100"));
  // The typed number is that of the current row, so the row counts as chosen and returnPressed is
  // emitted.
  lv->hdlAw(kesa, edit, matchNumber, "Lohnart");
  ASSERT_EQ(ret.count(), 1);
  EXPECT_EQ(ret.at(0).at(0).value<QTreeWidgetItem *>(), lv->topLevelItem(0));

  edit->setText(QStringLiteral("300"));
  lv->hdlAw(kesa, edit, matchNumber, "Lohnart");
  // A number found in another row only moves the selection there; a second Return would be needed
  // to take it, so the count stays at 1.
  EXPECT_EQ(lv->currentItem(), lv->topLevelItem(2));
  EXPECT_EQ(ret.count(), 1);
  EXPECT_EQ(neu.count(), 0);

  std::string created;
  // Copies the text inside the slot, because the pointer in the signal need not be valid after it.
  QObject::connect(lv, &tevqKesaListView::lvNew, [&](const char *t) { created = t; });
  KeScriptedAnswers answers;
  // Must be queued before hdlAw, which opens the question box and comes back only once it is
  // answered.
  answers.press(QStringLiteral("&Ja, anlegen"));
  edit->setText(QStringLiteral("777"));
  lv->hdlAw(kesa, edit, matchNumber, "Lohnart");
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Lohnart '777' neu anlegen?")));
  ASSERT_EQ(neu.count(), 1);
  EXPECT_EQ(created, "777");
  EXPECT_TRUE(edit->text().isEmpty());

  answers.press(QStringLiteral("&Nein, Abbruch"));
  edit->setText(QStringLiteral("778"));
  lv->hdlAw(kesa, edit, matchNumber, "Lohnart");
  // After a "no" the typed text stays for the clerk to correct, whereas a "yes" cleared the field.
  EXPECT_EQ(edit->text(), QStringLiteral("778"));
  EXPECT_EQ(neu.count(), 1);

  lv->hdlAw(kesa, edit, matchNumber, nullptr);
  EXPECT_TRUE(edit->text().isEmpty()) << "without a kind the field is only cleared";
}

TEST_F(ListViewTest, TextSearchGreysAndSelectsTheBestRow) {
  // "Zulage" at position 0 of row 2; "lage" found at position 2 of "Zulage" only.
  lv->topLevelItem(0)->setText(1, QStringLiteral("abcZul"));
  QSignalSpy changed(lv, &tevqKesaListView::currentChanged);
  // The search ignores case and prefers the earliest position: "zul" is at 3 in "abcZul" but at 0
  // in "Zulage", so row 1 wins although row 0 comes first. "Gehalt" has no match and turns grey.
  lv->lookup(QStringLiteral("zul"));
  EXPECT_EQ(lv->currentItem(), lv->topLevelItem(1));
  EXPECT_TRUE(lv->topLevelItem(1)->isSelected());
  auto *third = static_cast<tevQListViewItem *>(lv->topLevelItem(2));
  EXPECT_EQ(third->textColor(), QColor(QStringLiteral("gray")));
  // An empty text ends the search: the grey is taken off and the first row becomes current.
  lv->lookup(QString());
  EXPECT_EQ(lv->currentItem(), lv->topLevelItem(0));
  EXPECT_FALSE(third->textColor().isValid());
  lv->lookup(QStringLiteral("nirgends"));
  EXPECT_TRUE(lv->selectedItems().isEmpty());
  ASSERT_EQ(changed.count(), 3);
  // With no match the selection is emptied and listeners are told so by a null row. Each of the
  // three lookups reports once.
  EXPECT_EQ(changed.at(2).at(0).value<QTreeWidgetItem *>(), nullptr);

  lv->markMatches(QStringLiteral("gehalt"));
  EXPECT_EQ(static_cast<tevQListViewItem *>(lv->topLevelItem(1))->textColor(),
            QColor(QStringLiteral("gray")));
  EXPECT_FALSE(third->textColor().isValid());
}

TEST_F(ListViewTest, KeysReachTheWindowToo) {
  QSignalSpy keyNew(lv, &tevqKesaListView::keyNew);
  QSignalSpy pageNew(page, &tevqKesaDialog::lvNew);
  QSignalSpy jump(lv, &tevqKesaListView::navJump);
  QSignalSpy leave(lv, &tevqKesaListView::navLeave);
  QTest::keyClick(lv, Qt::Key_Insert);
  QTest::keyClick(lv, Qt::Key_Home);
  QTest::keyClick(lv, Qt::Key_End);
  EXPECT_EQ(keyNew.count(), 1);
  EXPECT_EQ(pageNew.count(), 1);
  EXPECT_EQ(jump.count(), 1);
  EXPECT_EQ(leave.count(), 1);
  // End has moved the current row, so the steps with down() and up() start from a known one.
  lv->setCurrentItem(lv->topLevelItem(0));
  lv->down();
  EXPECT_EQ(lv->currentItem(), lv->topLevelItem(1));
  lv->up();
  EXPECT_EQ(lv->currentItem(), lv->topLevelItem(0));
}

TEST_F(ListViewTest, AutoResizeColumnFillsTheWidth) {
  page->resize(400, 300);
  lv->setGeometry(0, 0, 300, 200);
  lv->setColumnWidth(0, 80);
  lv->setAutoResizeColumn(1);
  page->show();
  QTest::qWait(20);
  // Measured against the viewport, not the list's 300 pixels, because frame and scroll bar take
  // their share. Column 0 keeps its 80.
  EXPECT_EQ(lv->columnWidth(1), lv->viewport()->width() - 80);
  lv->resize(360, 200);
  QTest::qWait(20);
  EXPECT_EQ(lv->columnWidth(1), lv->viewport()->width() - 80);
}

// A global counter, since the free function is a plain function pointer and cannot capture a local
// one.
int freed = 0;
void freeCounted(void *p) {
  ++freed;
  delete static_cast<int *>(p);
}

TEST_F(ListViewTest, CheckListRowsComeFirstAndFreeTheirData) {
  freed = 0;
  auto *item = new tevqKesaCheckListItem(lv, QStringLiteral("Alle"), tevqKesaCheckListItem::CheckBox);
  EXPECT_EQ(lv->topLevelItem(0), item) << "inserted as the first row";
  item->setUserdata(new int(5), freeCounted);
  EXPECT_EQ(*static_cast<int *>(item->data()), 5);
  EXPECT_EQ(item->key(0), QStringLiteral("ZZALLE"));
  item->setOn(true);
  EXPECT_TRUE(item->isOn());
  // The key "ZZALLE" sorts behind "100", "200" and "300", so the item moves from index 0 to index
  // 3, the last of four rows.
  lv->sortItems(0, Qt::AscendingOrder);
  EXPECT_EQ(lv->topLevelItem(3), item) << "sorts after the ordinary rows";
  // Deleting the item takes it out of the list and calls the free function, so the page's later
  // deletion does not meet it again.
  delete item;
  EXPECT_EQ(freed, 1);
}

class Pick : public tevqKesaLbxSelect {
 public:
  using tevqKesaLbxSelect::tevqKesaLbxSelect;
  int taken = 0, inits = 0;

 protected:
  void on_ueb() override { ++taken; }
  // Runs from the event loop after construction, not inside the base constructor, where a virtual
  // call would not reach this override.
  void init() override {
    ++inits;
    new tevQListViewItem(list(), QStringList{QStringLiteral("Eins")});
    uebButton()->setEnabled(true);
  }
};

TEST_F(ListViewTest, SelectionWindowTakesARowOrCloses) {
  Pick pick(kesa, "pick");
  EXPECT_EQ(pick.size(), QSize(350, 290));
  EXPECT_TRUE(pick.isModal());
  EXPECT_FALSE(pick.uebButton()->isEnabled());
  // Lets the event loop run so that the pending init() adds the row and enables the button.
  QTest::qWait(1);
  EXPECT_EQ(pick.inits, 1);
  ASSERT_TRUE(pick.uebButton()->isEnabled());
  pick.show();
  QApplication::setActiveWindow(&pick);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pick));
  QTreeWidgetItem *row = pick.list()->topLevelItem(0);
  // visualItemRect() is in viewport coordinates, so the mouse events go to the viewport and not to
  // the list itself.
  const QPoint at = pick.list()->visualItemRect(row).center();
  QTest::mouseClick(pick.list()->viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(pick.list()->currentItem(), row);
  QTest::mouseDClick(pick.list()->viewport(), Qt::LeftButton, {}, at);
  // The single click before only selected the row. Double click, Return and F4 each take it once,
  // giving 1, 2 and 3.
  EXPECT_EQ(pick.taken, 1);
  QTest::keyClick(pick.list(), Qt::Key_Return);
  EXPECT_EQ(pick.taken, 2);
  QTest::keyClick(pick.list(), Qt::Key_F4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pick.taken == 3; }, 2000));
  QSignalSpy done(&pick, &QDialog::finished);
  QTest::keyClick(pick.list(), Qt::Key_F12);
  EXPECT_TRUE(done.count() == 1 || done.wait(2000));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // False passes the event on, so the widget still paints while it is being counted.
    return false;
  }
};

TEST_F(ListViewTest, SearchOverALongListRepaintsOnce) {
  // Static because the rows keep pointers into it and live until TearDown, after this function has
  // returned.
  static int data[2000];
  for (int i = 0; i < 2000; ++i) {
    data[i] = 1000 + i;
    auto *row = new tevQListViewItem(
        lv, QStringList{QString::number(data[i]), i % 2 ? QStringLiteral("Nacht") : QStringLiteral("Tag")});
    row->setUserData(&data[i], nullptr);
  }
  page->resize(400, 300);
  lv->setGeometry(0, 0, 380, 280);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
  // Gets the first paints out of the way before the counter is installed.
  QApplication::processEvents();
  PaintCounter counter;
  lv->viewport()->installEventFilter(&counter);
  QSignalSpy changes(lv->model(), &QAbstractItemModel::dataChanged);
  for (const char *text : {"nacht", "", "tag"}) {
    SCOPED_TRACE(text);
    counter.paints = 0;
    lv->lookup(QString::fromLatin1(text));
    // Update requests are posted and merged, so the repaint happens here. None at all is fine too,
    // hence "at most one" below.
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 0) << "no notice per row";
    EXPECT_LE(counter.paints, 1);
    counter.paints = 0;
    lv->markMatches(QString::fromLatin1(text));
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_LE(counter.paints, 1);
  }
  // The colours are right all the same: "tag" greys the "Nacht" rows.
  auto *night = static_cast<tevQListViewItem *>(lv->topLevelItem(4));
  // The fixture's three rows come first, so index 4 is i = 1, an odd "Nacht" row, and index 5 is i
  // = 2, a "Tag" row.
  auto *day = static_cast<tevQListViewItem *>(lv->topLevelItem(5));
  EXPECT_EQ(night->text(1), QStringLiteral("Nacht"));
  EXPECT_EQ(night->textColor(), QColor(QStringLiteral("gray")));
  EXPECT_FALSE(day->textColor().isValid());
  // The brush the view draws with must be grey as well, not just the stored text colour, since no
  // dataChanged was sent.
  EXPECT_EQ(night->foreground(1).color(), QColor(QStringLiteral("gray")));
}

TEST_F(ListViewTest, EndInTheSelectionWindowPressesBothButtons) {
  Pick pick(kesa, "pick");
  QTest::qWait(1);
  QSignalSpy done(&pick, &QDialog::finished);
  QTest::keyClick(&pick, Qt::Key_End);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pick.taken == 1 && done.count() == 1; }, 2000))
      << "the enabled take-over button and the close button";

  Pick off(kesa, "pick2");
  QTest::qWait(1);
  // Must come after the wait: init() enables the button and would undo this if it ran later.
  off.uebButton()->setEnabled(false);
  QSignalSpy offDone(&off, &QDialog::finished);
  QTest::keyClick(&off, Qt::Key_End);
  EXPECT_TRUE(QTest::qWaitFor([&] { return offDone.count() == 1; }, 2000));
  EXPECT_EQ(off.taken, 0);
}

}  // namespace

#pragma once
// What a clerk does to a shown window, for the employee tests: a visible,
// enabled button clicked by its text, a tab clicked by its title, a list row
// double-clicked or chosen and Return pressed, text typed into the field that
// has the focus.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <utility>
#include <vector>

// The visible, enabled button of root with the text ("&" ignored); the last
// one in creation order where several match; nullptr when there is none.
inline QAbstractButton *ke_person_button(QWidget *root, const QString &text) {
  QAbstractButton *found = nullptr;
  for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
    if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == text) found = b;
  return found;
}

// Clicks that button with the mouse; false (and a test failure) without one.
inline bool ke_person_click(QWidget *root, const QString &text) {
  QAbstractButton *b = ke_person_button(root, text);
  EXPECT_NE(b, nullptr) << text.toStdString();
  if (!b) return false;
  QTest::mouseClick(b, Qt::LeftButton);
  return true;
}

// Clicks a button the test holds, after checking that a person sees it and
// can press it.
inline bool ke_person_click(QAbstractButton *b) {
  EXPECT_TRUE(b && b->isVisible() && b->isEnabled()) << (b ? b->text().toStdString() : "none");
  if (!b || !b->isVisible() || !b->isEnabled()) return false;
  QTest::mouseClick(b, Qt::LeftButton);
  return true;
}

// Shows a window as the program does and waits until it is on the screen.
inline bool ke_person_show(QWidget *w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowExposed(w, 2000);
}

// Brings the tab that holds page to the front with a click on its title.
inline void ke_person_open_tab(QTabWidget *tabs, QWidget *page) {
  int index = tabs->indexOf(page);
  for (QWidget *p = page; index < 0 && p; p = p->parentWidget()) index = tabs->indexOf(p);
  ASSERT_GE(index, 0);
  QTabBar *bar = tabs->tabBar();
  ASSERT_TRUE(bar->isVisible());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  ASSERT_EQ(tabs->currentIndex(), index);
}

// Double-clicks the row in its shown list (nothing happens where the list is
// greyed, as for a person).
inline void ke_person_dclick(QTreeWidget *lv, QTreeWidgetItem *item, int column = 0) {
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(lv->isVisible());
  lv->scrollToItem(item);
  const QPoint at = lv->visualItemRect(item).center();
  const QPoint cell(lv->header()->sectionViewportPosition(column) + 2, at.y());
  QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, cell);
}

// Clicks the row in its shown list (nothing happens where the list is greyed).
inline void ke_person_click_row(QTreeWidget *lv, QTreeWidgetItem *item) {
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(lv->isVisible());
  lv->scrollToItem(item);
  const QPoint at(lv->header()->sectionViewportPosition(0) + 2, lv->visualItemRect(item).center().y());
  QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at);
}

// Chooses the row of a shown list with a click.
inline void ke_person_pick(QTreeWidget *lv, QTreeWidgetItem *item) {
  ke_person_click_row(lv, item);
  ASSERT_EQ(lv->currentItem(), item);
}

// Clicks the row in its shown list and presses Return in the list.
inline void ke_person_return_on(QTreeWidget *lv, QTreeWidgetItem *item) {
  ke_person_click_row(lv, item);
  QTest::keyClick(lv, Qt::Key_Return);
}

// Types text into w key by key; letters beyond ASCII (umlauts) as the key
// of a German keyboard sends them, with their text.
inline void ke_person_keys(QWidget *w, const QString &text) {
  for (QChar ch : text) {
    if (ch.unicode() < 128)
      QTest::keyClick(w, ch.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Types into the field that has the focus, then presses key (if any).
inline void ke_person_type(const QString &text, Qt::Key key = Qt::Key_unknown) {
  QWidget *focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  ke_person_keys(focus, text);
  if (key != Qt::Key_unknown) QTest::keyClick(focus, key);
}

// Chooses entry index of a shown combo box as a person does: the box clicked
// open, the entry reached with the arrow keys in the list that drops down,
// and Return.
inline void ke_person_choose(QComboBox *box, int index) {
  ASSERT_TRUE(box->isVisible() && box->isEnabled());
  ASSERT_TRUE(index >= 0 && index < box->count());
  QTest::mouseClick(box, Qt::LeftButton);
  QAbstractItemView *popup = box->view();
  ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 1000));
  QTest::keyClick(popup, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 1000));
  ASSERT_EQ(box->currentIndex(), index);
}

// Shows a dialog and makes it the active window, so that its keys reach it.
inline bool ke_person_activate(QWidget *w) {
  w->show();
  QApplication::setActiveWindow(w);
  w->activateWindow();
  return QTest::qWaitForWindowActive(w, 2000);
}

// Presses a key in the active window, where the focus is (the window itself
// without a focus field).
inline void ke_person_key(QWidget *window, int key) {
  QWidget *focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key(key));
}

// Clicks into a shown field, selects what it holds and types text over it.
inline void ke_person_type_into(QWidget *field, const QString &text) {
  ASSERT_TRUE(field->isVisible() && field->isEnabled())
      << field->objectName().toStdString() << " visible " << field->isVisible() << " enabled "
      << field->isEnabled();
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), field);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Backspace);
  else
    ke_person_keys(field, text);
}

// Brings the tabs that hold w to the front, outermost first, each with a
// click on its title.
inline void ke_person_bring_to_front(QWidget *w) {
  std::vector<std::pair<QTabWidget *, QWidget *>> chain;
  for (QWidget *c = w; c; c = c->parentWidget()) {
    QWidget *stack = c->parentWidget();
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(c) >= 0) chain.emplace_back(tabs, c);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it->first->currentWidget() == it->second) continue;
    ke_person_open_tab(it->first, it->second);
    if (::testing::Test::HasFatalFailure()) return;
  }
  ASSERT_TRUE(w->isVisible());
}

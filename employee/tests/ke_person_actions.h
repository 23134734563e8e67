#pragma once
// What a clerk does to a shown window, for the employee tests, beside the
// shared helpers (ke_by_hand.h): a visible, enabled button clicked by its
// text (the newest where a window and its open dialog both have one), a tab
// clicked by its title, a list row double-clicked or chosen and Return
// pressed, text typed into the field that has the focus.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <utility>

#include "ke_by_hand.h"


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
  ASSERT_TRUE(ke_click_tab(tabs, index));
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

// Types into the field that has the focus, then presses key (if any).
inline void ke_person_type(const QString &text, Qt::Key key = Qt::Key_unknown) {
  QWidget *focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  ke_type_text(focus, text);
  if (key != Qt::Key_unknown) QTest::keyClick(focus, key);
}

// Brings the tabs that hold w to the front, outermost first, each with a
// click on its title.
inline void ke_person_bring_to_front(QWidget *w) {
  ASSERT_TRUE(ke_open_tabs_of(w));
  ASSERT_TRUE(w->isVisible());
}

// On the shown page of the new-employee wizard, what a new employee must
// have and the page shows empty is given as a clerk does: tax class I, the
// company's first health insurer, an address in München.
inline void ke_person_new_choose_asked(QWidget *wizard) {
  for (auto [name, text] : {std::pair{":le_str", "Musterweg 1"}, {":le_plz", "80331"},
                            {":le_ort", "M\xfc" "nchen"}})
    for (QLineEdit *field : wizard->findChildren<QLineEdit *>(QString::fromLatin1(name)))
      if (field->isVisible() && field->isEnabled() && field->text().trimmed().isEmpty())
        ASSERT_TRUE(ke_type_into(field, text)) << name;
  for (const char *name : {":cbx_stkl", ":cbx_kk"}) {
    for (QComboBox *box : wizard->findChildren<QComboBox *>(QString::fromLatin1(name))) {
      if (!box->isVisible() || !box->isEnabled() || !box->currentText().trimmed().isEmpty())
        continue;
      const int index = name[5] == 's' ? box->findText(QStringLiteral("Steuerklasse I"), Qt::MatchEndsWith) : 1;
      ASSERT_GE(index, 0) << name;
      ASSERT_LT(index, box->count()) << name;
      ASSERT_TRUE(ke_choose_in_combo(box, index)) << name;
    }
  }
}

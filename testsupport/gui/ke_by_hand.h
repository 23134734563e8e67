#pragma once
// A window driven as a person drives it: buttons found shown, enabled and
// by their text and clicked with the mouse (a check box or radio button on
// its indicator), fields clicked into and typed in, entries chosen from the
// dropped-down list, rows and tabs clicked, keys pressed where the focus is.
// Header only: the test executables link Qt Test, the GUI helper library
// does not. A helper that cannot do what a person would (the button is
// hidden or greyed, the field takes no focus) fails the test and returns
// false.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "tevqReadOnlyInput.h"

// Shows the window unless it is shown; false when it does not come on screen.
inline bool ke_show_window(QWidget *window) {
  if (window->isVisible()) return true;
  window->show();
  return QTest::qWaitForWindowExposed(window);
}

// The one visible button with this text in window (or its children; "&"
// ignored), greyed or not: nullptr and a test failure when there is none or
// more than one.
inline QAbstractButton *ke_shown_button(QWidget *window, const QString &text) {
  const QString want = QString(text).remove(QLatin1Char('&'));
  QAbstractButton *found = nullptr;
  for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
    if (!b->isVisible() || QString(b->text()).remove(QLatin1Char('&')) != want) continue;
    EXPECT_EQ(found, nullptr) << "two visible buttons " << want.toStdString();
    found = b;
  }
  EXPECT_NE(found, nullptr) << "no visible button " << want.toStdString();
  return found;
}

// A mouse click on the button of its window, shown (a check box or radio
// button on its indicator); false (and a test failure) when it is hidden or
// greyed.
inline bool ke_click_button(QAbstractButton *b) {
  EXPECT_NE(b, nullptr) << "no button";
  if (!b) return false;
  if (!ke_show_window(b->window())) return false;
  EXPECT_TRUE(b->isVisible()) << "button " << b->text().toStdString() << " is not shown";
  EXPECT_TRUE(b->isEnabled()) << "button " << b->text().toStdString() << " is disabled";
  if (!b->isVisible() || !b->isEnabled()) return false;
  QPoint at = b->rect().center();
  QStyleOptionButton opt;
  opt.initFrom(b);
  if (qobject_cast<QRadioButton *>(b))
    at = b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b).center();
  else if (qobject_cast<QCheckBox *>(b))
    at = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, b).center();
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
  return true;
}

// Shows the window and clicks its one visible button with this text; false
// (and a test failure) when it is missing or greyed.
inline bool ke_click_shown(QWidget *window, const QString &text) {
  if (!ke_show_window(window)) return false;
  QAbstractButton *b = ke_shown_button(window, text);
  return b && ke_click_button(b);
}

// The same with a Latin-1 text ("Übernehmen").
inline bool ke_click_shown(QWidget *window, const char *text) {
  return ke_click_shown(window, QString::fromLatin1(text));
}

// A check box brought to the state with a click where it differs.
inline bool ke_set_checked(QAbstractButton *box, bool on) {
  if (box->isChecked() == on) return true;
  return ke_click_button(box) && box->isChecked() == on;
}

// Shows the window and brings it to the front, as a click on it does; false
// when it does not become the active window.
inline bool ke_to_front(QWidget *window) {
  if (!ke_show_window(window)) return false;
  if (QApplication::activeWindow() == window) return true;
  window->activateWindow();
  if (QTest::qWaitForWindowActive(window) && QApplication::activeWindow() == window) return true;
  // (Offscreen, a list that dropped down stays the active window once it is
  // closed: the window system would hand the front to the clicked window.)
  QApplication::setActiveWindow(window);
  return QApplication::activeWindow() == window;
}

// Clicks the row of a list in its window, shown; false when it is not then
// the current row.
inline bool ke_click_row(QAbstractItemView *list, const QModelIndex &row) {
  if (!row.isValid() || !ke_to_front(list->window())) return false;
  list->scrollTo(row);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
  return list->currentIndex() == row;
}

// Clicks into the field of its window, shown, as a person does: the window
// comes to the front and the field takes the focus; false when it does not.
inline bool ke_click_into(QWidget *field) {
  if (!field || !ke_to_front(field->window())) return false;
  if (!field->isVisible() || !field->isEnabled()) return false;
  auto *area = qobject_cast<QAbstractScrollArea *>(field);
  QTest::mouseClick(area ? area->viewport() : field, Qt::LeftButton);
  return field->hasFocus();
}

// Types the text key by key into the widget; letters beyond ASCII (umlauts)
// are sent with their own key code, as a German keyboard does.
inline void ke_type_text(QWidget *widget, const QString &text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      // A character beyond 16 bits comes as one key with both halves.
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, 2), Qt::NoModifier);
      ++i;
      continue;
    }
    if (ch == QLatin1Char('\n'))
      QTest::keyClick(widget, Qt::Key_Return);
    else if (ch.unicode() < 0x80)
      QTest::keyClick(widget, char(ch.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                          Qt::NoModifier);
  }
}

// A click into the field, its text selected and replaced by typing, as a
// person does (an empty text deletes it); false (and a test failure) when
// the field is hidden or greyed or takes no focus.
inline bool ke_type_into(QWidget *field, const QString &text) {
  if (!ke_show_window(field->window())) return false;
  EXPECT_TRUE(field->isVisible()) << field->objectName().toStdString() << " is not shown";
  EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString() << " is disabled";
  const bool focused = field->isVisible() && field->isEnabled() && ke_click_into(field);
  EXPECT_TRUE(focused) << field->objectName().toStdString() << " takes no focus";
  if (!focused) return false;
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    ke_type_text(field, text);
  return true;
}

// The same with a Latin-1 text.
inline bool ke_type_into(QWidget *field, const char *text) {
  return ke_type_into(field, QString::fromLatin1(text));
}

// Entry index chosen as a person does: the box clicked open, the entry
// reached with the arrow keys in the list that drops down, and Return; false
// (and a test failure) when the box or the entry cannot be reached or the
// list does not close.
inline bool ke_choose_in_combo(QComboBox *box, int index) {
  const std::string what = "entry " + std::to_string(index);
  const bool reachable = index >= 0 && index < box->count() && ke_to_front(box->window()) &&
                         box->isVisible() && box->isEnabled();
  EXPECT_TRUE(reachable) << "the box of " << what << " cannot be reached";
  if (!reachable) return false;
  QAbstractItemView *popup = box->view();
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  const bool open = QTest::qWaitFor([popup] { return popup->isVisible(); });
  EXPECT_TRUE(open) << "the list of " << what << " does not drop down";
  if (!open) return false;
  QTest::keyClick(popup, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Return);
  // (Whether the box takes the entry is the window's to say: a refused
  // choice leaves the one before.)
  const bool closed = QTest::qWaitFor([popup] { return !popup->isVisible(); });
  EXPECT_TRUE(closed) << "the list of " << what << " stays open";
  return closed;
}

// The entry with this text chosen so.
inline bool ke_choose_in_combo(QComboBox *box, const QString &text) {
  const int index = box->findText(text);
  EXPECT_GE(index, 0) << "no entry " << text.toStdString();
  return index >= 0 && ke_choose_in_combo(box, index);
}

// Clicks the tab of the tab widget, shown, as a person does; a tab out of
// the bar's view is brought in with the bar's arrow buttons first. False
// when the tab cannot be reached or does not become the current one.
inline bool ke_click_tab(QTabWidget *tabs, int index) {
  if (index < 0 || !ke_to_front(tabs->window()) || !tabs->isVisible()) return false;
  QTabBar *bar = tabs->tabBar();
  for (int n = 0; n < tabs->count() && !bar->rect().contains(bar->tabRect(index).center()); ++n) {
    const bool right = bar->tabRect(index).center().x() > bar->rect().center().x();
    QToolButton *arrow = nullptr;
    for (QToolButton *t : bar->findChildren<QToolButton *>())
      if (t->isVisible() && t->isEnabled() && t->arrowType() == (right ? Qt::RightArrow : Qt::LeftArrow))
        arrow = t;
    if (!arrow) return false;
    QTest::mouseClick(arrow, Qt::LeftButton);
  }
  if (!bar->rect().contains(bar->tabRect(index).center())) return false;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  return tabs->currentIndex() == index;
}

// Opens the tabs that hold the widget, outermost first, each with a click on
// its tab; false when one cannot be opened.
inline bool ke_open_tabs_of(QWidget *w) {
  if (!ke_show_window(w->window())) return false;
  QList<std::pair<QTabWidget *, QWidget *>> path;
  for (QWidget *child = w; child && !child->isWindow(); child = child->parentWidget()) {
    auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (tabs) path.prepend({tabs, child});
  }
  for (const auto &[tabs, page] : path)
    if (tabs->currentWidget() != page && !ke_click_tab(tabs, tabs->indexOf(page))) return false;
  return true;
}

// Opens the tabs that hold the button and clicks it as ke_click_button does.
inline bool ke_click_in_tabs(QAbstractButton *b) { return b && ke_open_tabs_of(b) && ke_click_button(b); }

// Presses the key in the window's focused widget (the window itself when
// none has the focus), the window in front; false when it cannot come to the front.
inline bool ke_press_key(QWidget *window, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
  if (!ke_to_front(window)) return false;
  QWidget *at = QApplication::focusWidget();
  QTest::keyClick(at && at->window() == window ? at : window, key, mods);
  return true;
}

// Whether a person could change what the widget holds: it is enabled and not
// shown as a read-only value (which takes no focus, key, click or wheel turn,
// as the widgets' own tests show by hand), and a line edit is not read-only.
inline bool ke_can_change(const QWidget *w) {
  if (!w || !w->isEnabled() || tevqReadOnlyInput::isOn(w)) return false;
  if (auto *e = qobject_cast<const QLineEdit *>(w)) return !e->isReadOnly();
  return true;
}

#pragma once
// A test clicks a window's button as a person does: the one visible button
// with that text ("&" ignored), enabled, clicked with the mouse. Header only:
// the test executables link Qt Test, the GUI helper library does not.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The one visible button with this text in window (or its children); nullptr
// and a test failure when there is none or more than one.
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

// A mouse click on the visible, enabled button (a check box or radio button on
// its indicator); false (and a test failure) when it is hidden or disabled.
inline bool ke_click_button(QAbstractButton *b) {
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

// Clicks the one visible button with this text (a check box or radio button
// on its indicator); false (and a test failure) when it is missing or disabled.
inline bool ke_click_shown(QWidget *window, const QString &text) {
  QAbstractButton *b = ke_shown_button(window, text);
  return b && ke_click_button(b);
}

// A check box brought to the state with a click where it differs.
inline bool ke_set_checked(QAbstractButton *box, bool on) {
  if (box->isChecked() == on) return true;
  return ke_click_button(box) && box->isChecked() == on;
}

// Types the text key by key into the widget; letters beyond ASCII (umlauts)
// are sent with their own key code, as a German keyboard does.
inline void ke_type_text(QWidget *widget, const QString &text) {
  for (const QChar ch : text) {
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
// person does; the field must be visible and enabled.
inline void ke_type_into(QWidget *field, const QString &text) {
  ASSERT_TRUE(field->isVisible());
  ASSERT_TRUE(field->isEnabled());
  // A click into a window makes it the active one, as the window system does
  // (offscreen, a list that dropped down stays the active window once closed).
  if (QApplication::activeWindow() != field->window()) {
    field->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(field->window()) || QApplication::activeWindow() != field->window())
      QApplication::setActiveWindow(field->window());
  }
  QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
  ASSERT_TRUE(field->hasFocus());
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    ke_type_text(field, text);
}

// The entry with this text chosen as a person does: the box clicked open, the
// entry reached with the arrow keys in the list that drops down, and Return.
inline void ke_choose_in_combo(QComboBox *box, const QString &text) {
  ASSERT_TRUE(box->isVisible() && box->isEnabled());
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  QAbstractItemView *popup = box->view();
  ASSERT_TRUE(popup->isVisible());
  QTest::keyClick(popup, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_FALSE(popup->isVisible());
  ASSERT_EQ(box->currentIndex(), index);
}

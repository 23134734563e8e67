#pragma once
// A window driven as a person drives it: buttons found shown, enabled and
// by their text and clicked with the mouse, fields clicked into and typed in.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QWidget>

// Shows the window unless it is shown; false when it does not come on screen.
inline bool ke_show_window(QWidget *window) {
  if (window->isVisible()) return true;
  window->show();
  return QTest::qWaitForWindowExposed(window);
}

// The visible, enabled button of the window with that text ("&" ignored);
// nullptr when there is none.
inline QAbstractButton *ke_shown_button(QWidget *window, const QString &text) {
  const auto plain = [](QString s) { return s.remove(QLatin1Char('&')); };
  for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
    if (b->isVisible() && b->isEnabled() && plain(b->text()) == plain(text)) return b;
  return nullptr;
}

// Shows the window, finds the button as ke_shown_button does and clicks it
// with the mouse; false when there is none. text is Latin-1 ("Übernehmen").
inline bool ke_click_shown(QWidget *window, const char *text) {
  if (!ke_show_window(window)) return false;
  QAbstractButton *b = ke_shown_button(window, QString::fromLatin1(text));
  if (!b) return false;
  QTest::mouseClick(b, Qt::LeftButton);
  return true;
}

// Shows the window and brings it to the front, as a click on it does; false
// when it does not become the active window.
inline bool ke_to_front(QWidget *window) {
  if (!ke_show_window(window)) return false;
  if (QApplication::activeWindow() == window) return true;
  window->activateWindow();
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Clicks the button (or box) of its window, shown, with the mouse near its
// left edge (a box's indicator); false when it is hidden or disabled there.
inline bool ke_click_button(QAbstractButton *b) {
  if (!b || !ke_show_window(b->window()) || !b->isVisible() || !b->isEnabled()) return false;
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  return true;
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

// Types the Latin-1 text into the field over what it holds (all of it
// selected first; an empty text deletes it); false when the field takes no focus.
inline bool ke_type_into(QLineEdit *field, const char *text) {
  if (!ke_click_into(field)) return false;
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (*text)
    QTest::keyClicks(field, QString::fromLatin1(text));
  else
    QTest::keyClick(field, Qt::Key_Delete);
  return true;
}

// Chooses the entry with that text from the combo box's dropped-down list as
// a person does: a click on the box, the arrow keys to the entry, Return;
// false when the box or the entry cannot be reached.
inline bool ke_choose_in_combo(QComboBox *box, const QString &text) {
  const int index = box->findText(text);
  if (index < 0 || !ke_to_front(box->window()) || !box->isVisible() || !box->isEnabled()) return false;
  QAbstractItemView *popup = box->view();
  QTest::mouseClick(box, Qt::LeftButton);
  if (!QTest::qWaitFor([popup] { return popup->isVisible(); })) return false;
  QTest::keyClick(popup, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Return);
  return QTest::qWaitFor([popup] { return !popup->isVisible(); });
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

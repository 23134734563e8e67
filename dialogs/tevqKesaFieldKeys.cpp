/*
 * Decides by widget type and state whether a key stays with the field. Disabled widgets and keys
 * outside isNavKey's list are turned away first, so the later tests only tell the field types
 * apart.
 */
#include "tevqKesaFieldKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isNavKey(int key) {
  switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool tevqKesaFieldTakesKey(const QWidget *w, int key) {
  if (!w || !w->isEnabled() || !isNavKey(key)) return false;
  // A single line has no use for Up, Down or the page keys, so those are not claimed.
  if (const auto *le = qobject_cast<const QLineEdit *>(w))
    return !le->isReadOnly() &&
           (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left ||
            key == Qt::Key_Right);
  if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)) return true;
  if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)) return true;
  // A list claims all the navigation keys inside a wizard or tab dialog, and none elsewhere.
  if (qobject_cast<const QAbstractItemView *>(w)) return tevqKesaInPagedWindow(w);
  return false;
}

bool tevqKesaInPagedWindow(const QWidget *w) {
  const QWidget *top = w ? w->window() : nullptr;
  return top && (top->inherits("tevQWizard") || top->inherits("tevQTabDialog"));
}

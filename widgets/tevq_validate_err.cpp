/*
 * Runs one validation failure from start to end: it marks the field and its dialog, shows the
 * error box, then restores palette and focus.
 */
#include "tevq_validate_err.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdarg>

#include "tevQDialog.h"
#include "tevq_format.h"
#include "tevq_std.h"

void tevq_validate_err(QWidget *field, const char *fmt, ...) {
  if (!field) return;
  QPalette saved = field->palette();
  QPointer<QWidget> focus = QApplication::focusWidget();
  // Becomes null if the field is destroyed while the box is open, so the field is not touched
  // afterwards.
  QPointer<QWidget> guard = field;
  // The page of the field (also of one in a group box) comes forward.
  QPointer<tevQDialog> dlg;
  // The window itself is still tested, but the search does not go on to its parent.
  for (QWidget *w = field->parentWidget(); w && !dlg; w = w->isWindow() ? nullptr : w->parentWidget())
    dlg = qobject_cast<tevQDialog *>(w);
  if (dlg) {
    dlg->setValidateError(true);
    dlg->showPage();
  }
  va_list ap;
  va_start(ap, fmt);
  std::string msg = tevq_vformat(1024, fmt, ap);
  va_end(ap);

  QPalette red = saved;
  red.setColor(QPalette::Active, QPalette::Base, QColor(255, 0, 0));
  // The other colour groups copy the active one, so the field stays red when the box takes
  // activation.
  for (auto g : {QPalette::Disabled, QPalette::Inactive})
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      auto role = static_cast<QPalette::ColorRole>(r);
      red.setBrush(g, role, red.brush(QPalette::Active, role));
    }
  field->setPalette(red);
  if (dlg) dlg->raise();
  tevq_stdError("%s", msg.c_str());
  if (!guard) return;
  field->setPalette(saved);
  if (dlg) {
    if (dlg->isFocusOutBusy())
      dlg->setValidateFocus(field);
    else
      field->setFocus();
    // Cleared only after the focus was set or handed to the dialog.
    dlg->setValidateError(false);
  } else {
    field->setFocus();
  }
  if (focus) focus->update();
}

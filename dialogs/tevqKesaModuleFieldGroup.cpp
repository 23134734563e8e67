/*
 * Collects widgets and navigation groups in two fixed arrays and shows or hides them together,
 * depending on whether the dialog's tevqKesaIf reports the module as on. The answer is not stored,
 * so place has to run again after the module state changes.
 */
#include "tevqKesaModuleFieldGroup.h"

#include <QWidget>

#include <algorithm>
#include <climits>

#include "tevq_err.h"
#include "tevq_widgets.h"
#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"

tevqKesaModuleFieldGroup::tevqKesaModuleFieldGroup(const char *module, tevqKesaDialog *dialog)
    : dialog_(dialog), module_(module ? module : "") {
  TEVQ_ASSERT(dialog);
  dialog->addModileFieldGroup(this);
}

tevqKesaModuleFieldGroup::~tevqKesaModuleFieldGroup() = default;

void tevqKesaModuleFieldGroup::add(QWidget *w) {
  TEVQ_ASSERT(n_widgets < TEVQ_KESA_MODULE_FIELD_GROUP_MAX_WIDGETS);
  widgets_[n_widgets++] = w;
}

void tevqKesaModuleFieldGroup::add(tevqKesaDialogNav *nav) {
  TEVQ_ASSERT(n_nav < TEVQ_KESA_MODULE_FIELD_GROUP_MAX_NAV);
  nav_[n_nav++] = nav;
}

bool tevqKesaModuleFieldGroup::isActive() const {
  tevqKesaIf *kesa = dialog_->kesaIf();
  return kesa && kesa->isModuleActivate(module_.c_str(), -1);
}

bool tevqKesaModuleFieldGroup::place(int *y) {
  const bool active = isActive();
  // An inactive group leaves *y as it is, so a group placed after it with the same y takes up its
  // space.
  if (active && y && n_widgets > 0) {
    int top = INT_MAX;
    for (int i = 0; i < n_widgets; ++i) top = std::min(top, widgets_[i]->y());
    int bottom = *y;
    for (int i = 0; i < n_widgets; ++i) {
      QWidget *w = widgets_[i];
      // With *y 100 and two widgets 25 high at 40 and 70, top is 40, they move to 100 and 130, and
      // *y becomes 155.
      const int ny = *y + w->y() - top;
      w->move(w->x(), ny);
      bottom = std::max(bottom, ny + w->height());
    }
    *y = bottom;
  }
  for (int i = 0; i < n_widgets; ++i) tevq_setWidgetState(widgets_[i], active ? 0 : 1);
  for (int i = 0; i < n_nav; ++i) {
    if (!active || !dialog_->navOn())
      nav_[i]->hideHint();
    else
      nav_[i]->showHint();
  }
  return active;
}

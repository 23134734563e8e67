#pragma once
// The widgets and navigation groups of a page that exist only for one
// feature module: shown and stacked one below the other when the module is on
// for the current company, hidden otherwise. Created by a page with new; the
// page's dialog deletes it.

#include <string>

class QWidget;
class tevqKesaDialog;
class tevqKesaDialogNav;

#define TEVQ_KESA_MODULE_FIELD_GROUP_MAX_WIDGETS 64
#define TEVQ_KESA_MODULE_FIELD_GROUP_MAX_NAV 64

class tevqKesaModuleFieldGroup {
 public:
  // Registers the group with the dialog (at most 32 per dialog).
  tevqKesaModuleFieldGroup(const char *module, tevqKesaDialog *dialog);
  ~tevqKesaModuleFieldGroup();
  tevqKesaModuleFieldGroup(const tevqKesaModuleFieldGroup &) = delete;
  tevqKesaModuleFieldGroup &operator=(const tevqKesaModuleFieldGroup &) = delete;

  void add(QWidget *w);
  void add(tevqKesaDialogNav *nav);
  // The module is on for the current company.
  bool isActive() const;
  // Shows or hides the widgets by the module; when active and y is given,
  // moves them to start at *y (keeping their distances) and sets *y below
  // the lowest. Returns whether the module is active.
  bool place(int *y);

  const char *module() const { return module_.c_str(); }
  int widgetCount() const { return n_widgets; }

 private:
  tevqKesaDialog *dialog_;
  std::string module_;
  int n_widgets = 0;
  QWidget *widgets_[TEVQ_KESA_MODULE_FIELD_GROUP_MAX_WIDGETS] = {};
  int n_nav = 0;
  tevqKesaDialogNav *nav_[TEVQ_KESA_MODULE_FIELD_GROUP_MAX_NAV] = {};
};

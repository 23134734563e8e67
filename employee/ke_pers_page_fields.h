#pragma once
// The field builder the record pages of the employee window share: every
// field is a child of the page, 22 pixels high, carries its help key as
// object name and tooltip, joins the page's current navigation (when there
// is one and the field is navigable), is bound to its element of the record
// (when a tag is given) and joins the current module group (when there is
// one).

class QLabel;
class QWidget;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaDialog;
class tevqKesaDialogNav;
class tevqKesaLineEdit;
class tevqKesaModuleFieldGroup;
class tevqKesaPersAbsentFields;
class tevqKesaXml;

struct kePersPageFields {
  tevqKesaDialog *page = nullptr;
  tevqKesaXml *binder = nullptr;
  // Check boxes with a tag are registered here too, when set.
  tevqKesaPersAbsentFields *absent = nullptr;
  tevqKesaModuleFieldGroup *group = nullptr;
  tevqKesaDialogNav *nav = nullptr;

  // A new module group, current from now on; with withNav its own
  // navigation (navValue) as the current one, else none.
  void startGroup(const char *module, bool withNav, int navValue);
  // The title of a section (or its line alone, without one), 540 wide, in
  // the row at y.
  void frame(int x, int y, const char *title) const;
  // A label (record text) for buddy (when given).
  QLabel *label(const char *text, int x, int y, int w, QWidget *buddy) const;
  tevqKesaLineEdit *line(const char *help, const char *tag, int type, int maxLen, int x, int y,
                         int w, bool navigable = true) const;
  // A combo box with the key length, in key mode 1 for a key length above
  // zero (0 otherwise).
  tevqKesaComboBox *combo(const char *help, const char *tag, int keyLen, int x, int y, int w,
                          bool navigable = true) const;
  // Places the check box cb made by the page; its object name is the help
  // key or, without one, the tag.
  tevqKesaCheckBox *check(tevqKesaCheckBox *cb, const char *help, const char *tag, int x, int y,
                          int w, bool navigable = true) const;

  // The rows of the working hours (module "stunden", group started by the
  // caller) from row y on: hours a day, week and month side by side, then
  // days a month, each labelled at labelX (labelWidth wide). Returns the y
  // below them.
  int hoursRows(int labelX, int fieldX, int labelWidth, int y, int rowHeight) const;
};

// Bare fields of a page laid out by a layout: the help key as object name
// and tooltip, no place, navigation or binding yet.
tevqKesaLineEdit *kePersLineEdit(QWidget *page, const char *help, int type, int maxLen);
tevqKesaComboBox *kePersComboBox(QWidget *page, const char *help);

// The keyed items of a {code, text} table (ke_personal_code_text.h) in its
// order, the code skip (when given) left out.
void kePersFillCodeItems(tevqKesaComboBox *box, const char *const table[][2],
                         const char *skip = nullptr);

#pragma once
// Base of the editors of one numbered entry of a company list (cost centre,
// wage type): the row of cancel and accept buttons, accepting only input
// that passes the checks, and the checks every such entry shares (a new
// number not yet in the list, a name given).

#include <functional>

#include "tevqKesaDialog.h"

class QBoxLayout;
class QPushButton;
class tevqKesaLineEdit;
struct xml2_list;

class tevqKesaFirmaEntryEditor : public tevqKesaDialog {
  Q_OBJECT

 public:
  bool isOk() const { return ok_; }
  bool isEdit() const { return edit_; }
  QPushButton *okButton() const { return pbOk_; }
  // True when the input is refused (the message was shown at its field).
  bool validate();

 protected:
  tevqKesaFirmaEntryEditor(QWidget *parent, tevqKesaIf *kesa, const char *name);

  // Appends the right-aligned "&Abbrechen" / "&Übernehmen" row to outer.
  void addEntryButtons(QBoxLayout *outer);
  // The number's own checks; true when refused (message shown).
  virtual bool numberRefused() = 0;
  // The field of the entry's name, which must not stay empty.
  virtual tevqKesaLineEdit *entryNameField() const = 0;
  // Whether a record of list (null entries skipped) is one for which same
  // holds; never when editing, where the number stays as it is.
  bool entryTaken(xml2_list *list, const std::function<bool(const void *)> &same) const;

  QPushButton *pbOk_ = nullptr;      // child
  QPushButton *pbCancel_ = nullptr;  // child
  bool ok_ = false;
  bool edit_ = false;

 private slots:
  void complete();
};

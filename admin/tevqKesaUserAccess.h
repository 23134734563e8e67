#pragma once
// Picks one company for a user's access list, or changes the access level
// of a company already in it: full or restricted. A new company comes from
// the main user's key ring (the companies the user has already are left
// out); the result is a copy of that key-ring entry with all its keys.
// The dialog writes nothing to disk.

#include "tevqKesaDialog.h"

class QComboBox;
class tevqKesaRadioButton;
struct ke_xml_key_firma;
struct ke_xml_keyring;

class tevqKesaUserAccess : public tevqKesaDialog {
  Q_OBJECT

 public:
  // entry: the company to change (the box then holds only it), or null for
  // a new one out of source without the companies of taken. All stay the
  // caller's.
  tevqKesaUserAccess(QWidget *parent, tevqKesaIf *kesa, ke_xml_key_firma *entry,
                     ke_xml_keyring *source, ke_xml_keyring *taken);
  ~tevqKesaUserAccess() override;

  bool isConstructed() const { return constructed_; }
  // True when the input is refused (the field is marked).
  bool validate();
  // A new entry (the caller's): a copy of the chosen company's entry with
  // FL_RESTRICTED "1" for restricted access, absent for full access.
  ke_xml_key_firma *getSelection();

  QComboBox *firmaBox() const { return cbxFkn_; }
  tevqKesaRadioButton *fullButton() const { return rbFull_; }
  tevqKesaRadioButton *restrictedButton() const { return rbRestricted_; }

 public slots:
  void complete();

 private:
  void addItem(ke_xml_key_firma *entry);

  bool constructed_ = false;
  QComboBox *cbxFkn_ = nullptr;
  tevqKesaRadioButton *rbFull_ = nullptr;
  tevqKesaRadioButton *rbRestricted_ = nullptr;
};

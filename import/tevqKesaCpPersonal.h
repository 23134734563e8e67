#pragma once
// "Wiedereintritt": re-entry of a former employee under a new personnel
// number (typed or taken from the number proposal) or, with the feature
// module "reuse_pnr", under the old one. cp makes an in-memory copy under
// the new number without the data of the old employment; the dialog writes
// no file, the former-employees list writes the copy.

#include "tevqKesaDialog.h"
#include "tevqKesaPersCpPersonal.h"

class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaPushButtonWizard;

class tevqKesaCpPersonal : public tevqKesaDialog, public tevqKesaPersCpPersonalIf {
  Q_OBJECT

 public:
  tevqKesaCpPersonal(tevqKesaIf *kesa, int oldPnr, const char *name, bool reuseAllowed,
                     QWidget *parent = nullptr);

  bool isValid() const override { return valid_; }
  QDialog *dialog() override { return this; }
  bool reusePnr() const override;
  // True when the input is refused (the message was shown at the field).
  bool validate();
  pers_userdata *cp() override;

  tevqKesaLineEdit *pnrField() const { return le_pnr; }
  tevqKesaPushButton *okButton() const { return pbOk_; }
  tevqKesaCheckBox *reuseBox() const { return cbReuse_; }

  // Registers this dialog with the employee lists.
  static void install();

 public slots:
  void on_ok();
  void on_pb_pnr_wizard();
  void on_cb_reuse_toggled(bool on);

 private:
  tevqKesaLineEdit *le_pnr = nullptr;
  tevqKesaLineEdit *leShow_ = nullptr;
  tevqKesaPushButtonWizard *pbWizard_ = nullptr;
  tevqKesaPushButton *pbOk_ = nullptr;
  tevqKesaCheckBox *cbReuse_ = nullptr;
  int oldPnr_;
  bool valid_ = false;
};

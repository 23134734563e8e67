#pragma once
// The stand-in of the re-entry dialog (see tevqKesaPersCpPersonal.h): the
// new personnel number, or with re-use allowed "Personalnummer beibehalten".
// A new number must be free in the current period; the copy is made from
// the employee's main file of the current period.

#include "tevqKesaDialog.h"
#include "tevqKesaPersCpPersonal.h"

class QCheckBox;
class QPushButton;
class tevqKesaLineEdit;

class tevqKesaPersCpPersonalStandIn : public tevqKesaDialog, public tevqKesaPersCpPersonalIf {
  Q_OBJECT

 public:
  tevqKesaPersCpPersonalStandIn(tevqKesaIf *kesa, int pnr, const char *name, bool reuseAllowed,
                                QWidget *parent);
  static tevqKesaPersCpPersonalIf *create(tevqKesaIf *kesa, int pnr, const char *name,
                                          bool reuseAllowed, QWidget *parent);

  bool isValid() const override { return valid_; }
  QDialog *dialog() override { return this; }
  bool reusePnr() const override;
  pers_userdata *cp() override;

  tevqKesaLineEdit *pnrField() const { return lePnr_; }
  QCheckBox *reuseBox() const { return cbReuse_; }
  QPushButton *suggestButton() const { return pbSuggest_; }

 public slots:
  void accept() override;

 private slots:
  void on_pb_suggest();
  void on_cb_reuse(bool on);

 private:
  int newPnr() const;

  int pnr_;
  bool valid_ = false;
  tevqKesaLineEdit *lePnr_;          // child
  QCheckBox *cbReuse_ = nullptr;     // child, only with re-use allowed
  QPushButton *pbSuggest_ = nullptr;  // child, only with a suggestion registered
};

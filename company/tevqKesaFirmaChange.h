#pragma once
// "Firma wechseln": the modal company chooser. It lists the companies of
// the data directory that the user may open, with name and last period,
// the current company preselected; "Wechseln" switches to the chosen one,
// as the period chooser's button does. After acceptance fkn() is the
// chosen company number (0 for none).

#include "tevqKesaDialog.h"

class QPushButton;
class tevqKesaListView;

class tevqKesaFirmaChange : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaFirmaChange(QWidget *parent, tevqKesaIf *kesa);

  int fkn() const { return fkn_; }
  tevqKesaListView *list() const { return lv_; }
  // Selects the row of a company; false when it is not listed.
  bool select(int fkn);

 public slots:
  void accept() override;

 private:
  void fill();

  int fkn_ = 0;
  tevqKesaListView *lv_;  // child
  QPushButton *ok_;       // child
};

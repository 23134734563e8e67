#pragma once
// The new-employee wizard: the master-data pages of the record screen as
// wizard pages ("Allgemeines", "Steuer", "Sozialversicherung",
// "Sozialversicherung 2", "Lohnarten", and by module "Text", "Extras",
// "Extras 2", "Extras 3"), over a default employee record or the copy of
// another employee (also of another company, whose health insurer and wage
// types are brought into the current company). "&Speichern" writes the new
// employee's main file into the current period folder; the pages write over
// the default or copied record, so what no page shows stays as it was.

#include <string>

#include "pers_userdata.h"
#include "tevqKesaIf.h"
#include "tevqKesaWizard.h"

class QCloseEvent;
class tevqKesaPersCommon;
class tevqKesaPersFix;
class tevqKesaPersStammExtra;
class tevqKesaPersSteuer;
class tevqKesaPersSv;
class tevqKesaPersSv2;
class tevqKesaPersText;
struct l_xml2_el_personal;

class tevqKesaPersNew : public tevqKesaWizard {
  Q_OBJECT

 public:
  // psgrp: the person group of the new employee (-1 or 0: none given).
  tevqKesaPersNew(tevqKesaIf *kesa, int psgrp = -1, QWidget *parent = nullptr);
  ~tevqKesaPersNew() override;

  bool isValid() const { return valid_; }
  // Types a personnel number into the general page.
  void setPnr(int pnr);
  // The personnel number of the record (PNR as a number).
  int newPnr() const;
  // The first number after taken that no employee file of the current
  // company's periods uses (from 1 again after the highest); 0 when none.
  int nextFreePnr(int taken) const;
  int psgrp() const { return psgrp_; }
  // Brings the health insurer and the fixed wage types of copy from the
  // source company into the current company; 0 on success.
  int syncFirma(l_xml2_el_personal *copy);

  // The record being built (owned by the wizard).
  pers_userdata *userdata() const { return pu_; }
  // The source company of the last copy (-1: nothing copied).
  int sourceFkn() const { return srcFkn_; }
  tevqKesaPersCommon *commonPage() const { return common_; }
  tevqKesaPersFix *fixPage() const { return fix_; }
  tevqKesaPersText *textPage() const { return text_; }
  tevqKesaPersStammExtra *extraPage() const { return extra_; }

 signals:
  // The page protocol of the wizard's pages (fill, write back); pages also
  // answer validatePage(QWidget*, bool&) of the base.
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);

 public slots:
  void accept() override;
  void reject() override;
  void on_copy(int pnr);
  void on_pnr_vorschlag();

 private slots:
  void hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void hdlNavLeave();

 protected:
  void closeEvent(QCloseEvent *event) override;
  void showPage(QWidget *page) override;

 private:
  // The save of a new employee found the number taken by another program
  // meanwhile (its file at path): tells the clerk who made it when and
  // offers the next free number; the input stays.
  void numberTaken(int taken, const std::string &path);
  // The cancel question; true when the wizard may close.
  bool confirmClose();
  void activateAgain();

  int psgrp_;
  int srcFkn_ = -1;
  pers_userdata *pu_ = nullptr;  // owned
  bool valid_ = false;
  bool mayClose_ = true;
  tevqKesaPersCommon *common_ = nullptr;   // pages: children
  tevqKesaPersSteuer *steuer_ = nullptr;
  tevqKesaPersSv *sv_ = nullptr;
  tevqKesaPersSv2 *sv2_ = nullptr;
  tevqKesaPersFix *fix_ = nullptr;
  tevqKesaPersText *text_ = nullptr;
  tevqKesaPersStammExtra *extra_ = nullptr;
  QWidget *extra2_ = nullptr;
  QWidget *extra3_ = nullptr;
};

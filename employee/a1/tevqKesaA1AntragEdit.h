#pragma once
// The tab dialog "A1-Antrag ... bearbeiten": an existing A1 application with
// one tab per page of its kind. The pages fill from the record when the
// dialog is built; they write into it only when the caller asks, after the
// dialog was accepted with "Schließen".

#include "tevqKesaTabDialog.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragAnLand;
class tevqKesaA1AntragEKvBv;
class tevqKesaA1AntragBesch;
class tevqKesaA1AntragEZus;
class tevqKesaA1AntragEAvAg;
class tevqKesaA1AntragAAvAg;
class tevqKesaA1AntragGME1Ae;
class tevqKesaA1AntragGME1BeschAg;
class tevqKesaA1AntragEAsp;
class tevqKesaA1AntragAAspErg;

class tevqKesaA1AntragEdit : public tevqKesaTabDialog {
  Q_OBJECT

 public:
  // a1: the list row's record (not owned; only read here). readOnly: every
  // page only shows the application (as for one sent or cancelled).
  tevqKesaA1AntragEdit(tevqKesaIf *kesa, l_xml2_el_a1_antrag *a1, QWidget *parent = nullptr,
                       bool readOnly = false);

  // Built and filled completely.
  bool isOk() const { return ok_; }
  // The pages write into a1; 0 when none failed, else 1.
  int syncWidgets2XML(l_xml2_el_a1_antrag *a1);

  tevqKesaA1AntragAnLand *anLand() const { return anLand_; }
  tevqKesaA1AntragEKvBv *eKvBv() const { return eKvBv_; }
  tevqKesaA1AntragBesch *besch() const { return besch_; }
  tevqKesaA1AntragEZus *eZus() const { return eZus_; }
  tevqKesaA1AntragEAvAg *eAvAg() const { return eAvAg_; }
  tevqKesaA1AntragAAvAg *aAvAg() const { return aAvAg_; }
  tevqKesaA1AntragGME1Ae *gme1Ae() const { return gme1Ae_; }
  tevqKesaA1AntragGME1BeschAg *gme1BeschAg() const { return gme1BeschAg_; }
  tevqKesaA1AntragEAsp *eAsp() const { return eAsp_; }
  tevqKesaA1AntragAAspErg *aAspErg() const { return aAspErg_; }

 signals:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail);
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail);
  void validate(bool &fail);

 private slots:
  void on_complete();

 private:
  bool ok_ = false;
  tevqKesaA1AntragAnLand *anLand_ = nullptr;  // child, kinds e and a
  tevqKesaA1AntragEKvBv *eKvBv_ = nullptr;    // child, kinds e and gme1
  tevqKesaA1AntragBesch *besch_ = nullptr;    // child, kinds e and a
  tevqKesaA1AntragEZus *eZus_ = nullptr;      // child, kind e
  tevqKesaA1AntragEAvAg *eAvAg_ = nullptr;    // child, kind e
  tevqKesaA1AntragAAvAg *aAvAg_ = nullptr;    // child, kind a
  tevqKesaA1AntragGME1Ae *gme1Ae_ = nullptr;  // child, kind gme1
  tevqKesaA1AntragGME1BeschAg *gme1BeschAg_ = nullptr;  // child, kind gme1
  tevqKesaA1AntragEAsp *eAsp_ = nullptr;        // child, kind e
  tevqKesaA1AntragAAspErg *aAspErg_ = nullptr;  // child, kinds a and gme1
};

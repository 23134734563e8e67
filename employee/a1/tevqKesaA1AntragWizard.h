#pragma once
// The wizard "A1 Assistent": a new A1 application of one kind. Its first
// page asks the kind; on the way to the first content page the record is
// made with its defaults, every page fills from it and the pages of the
// other kinds are deleted. "Speichern" on the closing page writes the
// remaining pages into the record, which the caller copies.

#include "tevqKesaWizard.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragAAspErg;
class tevqKesaA1AntragAAvAg;
class tevqKesaA1AntragAnLand;
class tevqKesaA1AntragBesch;
class tevqKesaA1AntragEAsp;
class tevqKesaA1AntragEAvAg;
class tevqKesaA1AntragEKvBv;
class tevqKesaA1AntragEZus;
class tevqKesaA1AntragGME1Ae;
class tevqKesaA1AntragGME1BeschAg;
class tevqKesaA1AntragWizardDone;
class tevqKesaA1AntragWizardType;

class tevqKesaA1AntragWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  explicit tevqKesaA1AntragWizard(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaA1AntragWizard() override;

  bool isOk() const { return ok_; }
  // The application; null until the first content page was shown. Owned.
  l_xml2_el_a1_antrag *a1() const { return a1_; }
  // A new record of the kind chosen with the defaults of the employee and
  // of the period's other applications (the caller owns it).
  l_xml2_el_a1_antrag *defaultA1();

  void showPage(QWidget *page) override;

  // The pages; null once deleted for the kind.
  tevqKesaA1AntragWizardType *typePage() const { return type_; }
  tevqKesaA1AntragAnLand *anLand() const { return anLand_; }
  tevqKesaA1AntragGME1Ae *gme1Ae() const { return gme1Ae_; }
  tevqKesaA1AntragEKvBv *eKvBv() const { return eKvBv_; }
  tevqKesaA1AntragGME1BeschAg *gme1BeschAg() const { return gme1BeschAg_; }
  tevqKesaA1AntragBesch *besch() const { return besch_; }
  tevqKesaA1AntragEZus *eZus() const { return eZus_; }
  tevqKesaA1AntragEAvAg *eAvAg() const { return eAvAg_; }
  tevqKesaA1AntragAAvAg *aAvAg() const { return aAvAg_; }
  tevqKesaA1AntragEAsp *eAsp() const { return eAsp_; }
  tevqKesaA1AntragAAspErg *aAspErg() const { return aAspErg_; }
  tevqKesaA1AntragWizardDone *donePage() const { return done_; }

 signals:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail);
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail);

 public slots:
  void accept() override;

 protected slots:
  void back() override;
  void next() override;

 private:
  // Makes the record, fills the pages and drops those of the other kinds.
  void firstContentPage();
  template <class Page>
  void dropPage(Page *&page);
  void setCaption(QWidget *page);

  bool ok_ = false;
  l_xml2_el_a1_antrag *a1_ = nullptr;  // owned
  tevqKesaA1AntragWizardType *type_ = nullptr;
  tevqKesaA1AntragAnLand *anLand_ = nullptr;
  tevqKesaA1AntragGME1Ae *gme1Ae_ = nullptr;
  tevqKesaA1AntragEKvBv *eKvBv_ = nullptr;
  tevqKesaA1AntragGME1BeschAg *gme1BeschAg_ = nullptr;
  tevqKesaA1AntragBesch *besch_ = nullptr;
  tevqKesaA1AntragEZus *eZus_ = nullptr;
  tevqKesaA1AntragEAvAg *eAvAg_ = nullptr;
  tevqKesaA1AntragAAvAg *aAvAg_ = nullptr;
  tevqKesaA1AntragEAsp *eAsp_ = nullptr;
  tevqKesaA1AntragAAspErg *aAspErg_ = nullptr;
  tevqKesaA1AntragWizardDone *done_ = nullptr;
};

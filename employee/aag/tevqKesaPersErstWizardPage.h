#pragma once
// Base of the data pages of the reimbursement wizard: the period (FROM, TO)
// bound over the application, the page's own fields bound over its
// sub-record, the readiness that enables "Weiter" and copies the fields into
// the wizard's answers, and the hand-out of the application.

#include <string>

#include "tev_xml2_desc.h"
#include "tevqKesaDialog.h"

class QLabel;
class tevqKesaLineEdit;
class tevqKesaPersErstWizard;
class tevqKesaXml;
struct l_xml2_el_personal_erst;

class tevqKesaPersErstWizardPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  // kind: 1 to 3; type: the absence type whose days propose the period.
  tevqKesaPersErstWizardPage(tevqKesaPersErstWizard *wizard, int kind, int type, int month,
                             const char *days, const tev_xml2_el_desc *subDesc,
                             tev_xml2_fp_new subNew, tev_xml2_fp_free subFree);
  ~tevqKesaPersErstWizardPage() override;

  int kind() const { return kind_; }
  // Ready: the answers are taken and "Weiter" enabled; else disabled.
  bool checkFields();
  // Fills the fields from an application; 0 on success.
  int fill(const l_xml2_el_personal_erst *erst);
  // Writes FROM, TO and the sub-record into erst; 0 on success.
  int syncWidgets2XML(l_xml2_el_personal_erst *erst);
  // The period from the month's absence days (when both fields are empty).
  void presetPeriodFromDays();

  tevqKesaLineEdit *fromField() const { return leVon_; }
  tevqKesaLineEdit *toField() const { return leBis_; }
  QWidget *firstField() const;

 public slots:
  void on_von();
  void on_bis();
  void field_changed(const QString &text);
  void cbx_activated(int index);
  // Before "Weiter": the fields check and format their input (a bare day
  // becomes a date of the processed month).
  void onValidatePage(QWidget *page, bool &error);

 protected:
  virtual bool ready() const = 0;
  // Copies the page's own fields into the wizard's answers.
  virtual void takeFields() = 0;
  // The sub-record slot of the application.
  virtual void **subSlot(l_xml2_el_personal_erst *erst) const = 0;
  virtual void *subRecord(const l_xml2_el_personal_erst *erst) const = 0;

  QLabel *label(const char *text, int x, int y, int w);
  tevqKesaLineEdit *dateEdit(const char *help, int x, int y, bool inMonth);
  tevqKesaLineEdit *amountEdit(const char *help, int x, int y, int len = 10);
  static std::string textOf(const tevqKesaLineEdit *le);

  tevqKesaPersErstWizard *wizard_;  // the parent
  tevqKesaXml *erstBinder_;         // owned
  tevqKesaXml *subBinder_;          // owned
  const tev_xml2_el_desc *subDesc_;
  tev_xml2_fp_new subNew_;
  tev_xml2_fp_free subFree_;
  tevqKesaLineEdit *leVon_ = nullptr;
  tevqKesaLineEdit *leBis_ = nullptr;
  int kind_;
  int type_;
  int month_;
  std::string days_;
  bool hasDays_;
};

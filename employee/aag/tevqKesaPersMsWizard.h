#pragma once
// The maternity-benefit-supplement wizard ("Mutterschaftsgeld-Assistent"):
// sets up the employer's supplement to the maternity benefit for the
// selected employee. A new case asks the whole questionnaire; an employee
// whose stored planned date lies no more than 224 days before the period
// gets the correction after the birth, which recomputes the protection
// period and keeps the stored pay figures. The wizard chooses each next page
// itself and counts the steps of the path in its caption.

#include "pers_ms_data.h"
#include "tevqKesaWizard.h"

class tevqKesaPersMsWizardTerm;
class tevqKesaPersMsWizardMehrl;
class tevqKesaPersMsWizardEz;
class tevqKesaPersMsWizardEndez;
class tevqKesaPersMsWizardTzb;
class tevqKesaPersMsWizardLene;
class tevqKesaPersMsWizardTermsp;
class tevqKesaPersMsWizardTermfr;
class tevqKesaPersMsWizardFgeb;
class tevqKesaPersMsWizardKorr_term;
class tevqKesaPersMsWizardAusw;

class tevqKesaPersMsWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  // Page numbers of the answer record's `page`.
  enum Page {
    PageTerm = 0, PageMehrl = 1, PageEz = 2, PageEndez = 3, PageTzb = 4, PageLene = 5,
    PageTermsp = 6, PageTermfr = 7, PageFgeb = 8, PageKorrTerm = 9, PageAusw = 33,
  };

  explicit tevqKesaPersMsWizard(tevqKesaIf *kesa);
  ~tevqKesaPersMsWizard() override;

  // The answer record (owned by the wizard).
  pers_ms_data *data() const { return d_; }
  // Stores a copy of text in a text field of the answer record.
  void setText(char **field, const char *text) { pers_ms_data_set(field, text); }
  int mode() const { return d_->mode; }
  QWidget *pageOf(int number) const;

  tevqKesaPersMsWizardTerm *termPage() const { return term_; }
  tevqKesaPersMsWizardMehrl *mehrlPage() const { return mehrl_; }
  tevqKesaPersMsWizardEz *ezPage() const { return ez_; }
  tevqKesaPersMsWizardEndez *endezPage() const { return endez_; }
  tevqKesaPersMsWizardTzb *tzbPage() const { return tzb_; }
  tevqKesaPersMsWizardLene *lenePage() const { return lene_; }
  tevqKesaPersMsWizardTermsp *termspPage() const { return termsp_; }
  tevqKesaPersMsWizardTermfr *termfrPage() const { return termfr_; }
  tevqKesaPersMsWizardFgeb *fgebPage() const { return fgeb_; }
  tevqKesaPersMsWizardKorr_term *korrTermPage() const { return korrTerm_; }
  tevqKesaPersMsWizardAusw *auswPage() const { return ausw_; }

  // Chooses the page after the one being left; the argument is not used.
  void showPage(QWidget *page) override;

 public slots:
  void back() override;
  void accept() override;

 private:
  // Reads the employee's master file: the mode and, in a correction, the stored figures.
  void chooseMode();
  void enterPage(int number, int added);
  void setCaption();

  struct StackEntry {
    int page;
    int added;
  };
  static constexpr int kStackMax = 20;

  pers_ms_data *d_;
  StackEntry stack_[kStackMax] = {};
  int depth_ = 0;
  bool built_ = false;
  tevqKesaPersMsWizardTerm *term_ = nullptr;
  tevqKesaPersMsWizardMehrl *mehrl_ = nullptr;
  tevqKesaPersMsWizardEz *ez_ = nullptr;
  tevqKesaPersMsWizardEndez *endez_ = nullptr;
  tevqKesaPersMsWizardTzb *tzb_ = nullptr;
  tevqKesaPersMsWizardLene *lene_ = nullptr;
  tevqKesaPersMsWizardTermsp *termsp_ = nullptr;
  tevqKesaPersMsWizardTermfr *termfr_ = nullptr;
  tevqKesaPersMsWizardFgeb *fgeb_ = nullptr;
  tevqKesaPersMsWizardKorr_term *korrTerm_ = nullptr;
  tevqKesaPersMsWizardAusw *ausw_ = nullptr;
};

#pragma once
// The new-period dialog "Neu Abrechnungszeitraum": the user names the month
// and year of the period to create for a company. It proposes the month
// after the company's last period and refuses a period that exists, one
// whose previous period is missing and one beyond the years this program
// version supports. It only chooses: the opener reads month() and year()
// after acceptance and creates the period.

#include <string>

#include "tevqKesaDialog.h"

class tevqKesaLineEdit;
class tevqKesaPushButton;

// The last year this program version creates periods for.
constexpr int KE_ZR_LAST_YEAR = 2025;

class tevqKesaZR : public tevqKesaDialog {
  Q_OBJECT

 public:
  // kesa: the main window; fkn: the company (may be one not yet in the data tree).
  tevqKesaZR(QWidget *parent, tevqKesaIf *kesa, int fkn);
  ~tevqKesaZR() override;

  // The chosen period (0 until accepted).
  int month() const { return month_; }
  int year() const { return year_; }

  tevqKesaLineEdit *monthField() const { return leMm_; }
  tevqKesaLineEdit *yearField() const { return leYy_; }

  // The refusal of period mo/year when its year is after the version's last
  // one (empty otherwise): a company not yet in the data tree (known false)
  // is pointed to the last period the version pays; where the installation
  // names no download page, the clerk is told whom to ask for the version.
  static std::string beyondVersionText(tevqKesaIf *kesa, int mo, int year, bool known);
  // The period proposed for a company without periods: today's month, or
  // December of the version's last year where today is after it.
  static void firstPeriodProposal(int *year, int *mo);
  // The refusal of work (the check, the run) for period mo/year whose year
  // has no payroll constants in this version.
  static std::string noConstantsText(int mo, int year);

 public slots:
  void on_ok();
  // Fills the proposal (run once by a zero-delay timer).
  void init();

 private:
  // The first refusal is shown on the month field; true when all pass.
  bool check();

  int fkn_;
  int month_ = 0;
  int year_ = 0;
  tevqKesaLineEdit *leMm_;        // child
  tevqKesaLineEdit *leYy_;        // child
  tevqKesaPushButton *pbCancel_;  // child
  tevqKesaPushButton *pbOk_;      // child
};

#pragma once
// The new-period dialog "Neu Abrechnungszeitraum": the user names the month
// and year of the period to create for a company. It proposes the month
// after the company's last period and refuses a period that exists, one
// whose previous period is missing and one beyond the years this program
// version supports. It only chooses: the opener reads month() and year()
// after acceptance and creates the period.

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

#pragma once
// The sub tab "Monatsdaten": wage entry, absence calendar, reimbursement,
// pay-slip texts (module "texte") and the monthly extras of the month.

#include "tevqKesaPersTab2Sub.h"

class tevqKesaPersErst;
class tevqKesaPersLg;
class tevqKesaPersMoExtra;
class tevqKesaPersSv;
class tevqKesaPersText;
class tevqKesaPersUfz;

class tevqKesaPersTab2SubMo : public tevqKesaPersTab2Sub {
  Q_OBJECT

 public:
  tevqKesaPersTab2SubMo(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa);

  // Makes the absence calendar of this sub tab the second modInfo page of
  // the social-insurance page sv.
  void linkUfzPage(tevqKesaPersSv *sv);

  tevqKesaPersLg *lgPage() const { return lg_; }
  tevqKesaPersUfz *ufzPage() const { return ufz_; }

 private:
  tevqKesaPersLg *lg_;          // child
  tevqKesaPersUfz *ufz_;        // child
  tevqKesaPersErst *erst_;      // child
  tevqKesaPersText *text_;      // child
  tevqKesaPersMoExtra *extra_;  // child
};

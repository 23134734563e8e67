#pragma once
// The sub tab "Korrektur": the pages of a new-calculation or back-calculation
// file of a past month. The general page and the fixed wage types page take
// part without a tab of their own.

#include "tevqKesaPersTab2Sub.h"

class tevqKesaPersCommon;
class tevqKesaPersErst;
class tevqKesaPersFix;
class tevqKesaPersLg;
class tevqKesaPersMoExtra;
class tevqKesaPersMoNbExtra2;
class tevqKesaPersSteuer;
class tevqKesaPersSv;
class tevqKesaPersSv2;
class tevqKesaPersText;
class tevqKesaPersUfz;

class tevqKesaPersTab2SubNb : public tevqKesaPersTab2Sub {
  Q_OBJECT

 public:
  tevqKesaPersTab2SubNb(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa);

  tevqKesaPersCommon *commonPage() const { return common_; }
  tevqKesaPersFix *fixPage() const { return fix_; }

 private:
  tevqKesaPersLg *lg_;              // child
  tevqKesaPersUfz *ufz_;            // child
  tevqKesaPersSteuer *steuer_;      // child
  tevqKesaPersSv *sv_;              // child
  tevqKesaPersSv2 *sv2_;            // child
  tevqKesaPersErst *erst_;          // child
  tevqKesaPersText *text_;          // child
  tevqKesaPersMoExtra *extra_;      // child
  tevqKesaPersMoNbExtra2 *extra2_;  // child
  tevqKesaPersCommon *common_;      // child, no tab
  tevqKesaPersFix *fix_;            // child, no tab
};

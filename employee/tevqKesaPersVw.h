#pragma once
// The carry-forward values dialog ("Vortragswerte"): the sums an employee
// accumulated elsewhere in the running year, and the previous year's values,
// for an employee whose payroll starts here within a year. Four tabs over
// one VW record; the record stays the caller's, which takes the result of
// syncWidgets2XML after acceptance.

#include "tevqKesaTabDialog.h"

struct l_xml2_el_personal_vw;
class QPushButton;
class tevqKesaAccel;
class tevqKesaPersVwCommon;
class tevqKesaPersVwLj;
class tevqKesaPersVwSteuer;
class tevqKesaPersVwVj;

class tevqKesaPersVw : public tevqKesaTabDialog {
  Q_OBJECT

 public:
  // vw: the caller's copy (only read), or null for new values.
  tevqKesaPersVw(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_personal_vw *vw);
  ~tevqKesaPersVw() override;

  bool isOk() const { return ok_; }
  // Writes the four tabs into vw (a new record when null); null after a
  // failure (a record made here is freed).
  l_xml2_el_personal_vw *syncWidgets2XML(l_xml2_el_personal_vw *vw);

  // The editor the page "Extras 2" runs for its button: 1 when accepted,
  // with *out the record to keep (never null then).
  static int edit(QWidget *parent, tevqKesaIf *kesa, l_xml2_el_personal_vw *copy,
                  l_xml2_el_personal_vw **out);

  tevqKesaPersVwCommon *commonPage() const { return common_; }
  tevqKesaPersVwSteuer *steuerPage() const { return steuer_; }
  tevqKesaPersVwLj *ljPage() const { return lj_; }
  tevqKesaPersVwVj *vjPage() const { return vj_; }
  QPushButton *abortButton() const { return pbAbort_; }
  tevqKesaAccel *accel() const { return accel_; }

 public slots:
  void complete();
  void init();
  void onCommonMoSelected(int month);
  void on_pb_help();
  void hdlAccel(int id);

 signals:
  void validate(bool &fail);

 private:
  bool ok_ = false;
  tevqKesaPersVwCommon *common_ = nullptr;  // children
  tevqKesaPersVwSteuer *steuer_ = nullptr;
  tevqKesaPersVwLj *lj_ = nullptr;
  tevqKesaPersVwVj *vj_ = nullptr;
  QPushButton *pbHelp_ = nullptr;
  QPushButton *pbAbort_ = nullptr;
  tevqKesaAccel *accel_ = nullptr;
};

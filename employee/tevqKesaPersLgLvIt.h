#pragma once
// One row of the wage list: a fixed wage type of the month (kind 1, with a
// note row "anteilig aus %s" under a reduced amount), the note row (kind
// 2), a turnover (kind 3; the empty turnover row for the next entry has no
// wage type) or a grey group row (kind 4: "Stammbezüge", "Monatsbezüge").
// The sort key orders the list: Stammbezüge, the fixed wage types,
// Monatsbezüge, the energy-price row, the turnovers, the empty row.
//
// A turnover row carries the elements of its turnover it does not show
// (FL_KE_GEN, I_DML_HINT) and writes them back.

#include <QString>

#include "tevQListViewItem.h"

class tevqKesaIf;
class tevqKesaPersLgLv;
struct l_xml2_el_personal_la2;
struct l_xml2_el_personal_ums;

class tevqKesaPersLgLvIt : public tevQListViewItem {
 public:
  enum Kind { kFix = 1, kNote = 2, kUms = 3, kGroup = 4 };

  // A fixed-wage row; mode 0: reduction by calendar days as the company's
  // FL_KNK says, 1 on, 2 off.
  tevqKesaPersLgLvIt(tevqKesaPersLgLv *list, tevqKesaIf *main, const l_xml2_el_personal_la2 *pla,
                     int svDays, int calendarDays, int absenceDays, int employedDays, int mode);
  // A turnover row (pu null: the empty row).
  tevqKesaPersLgLvIt(tevqKesaPersLgLv *list, tevqKesaIf *main, const l_xml2_el_personal_ums *pu);
  // A note row under a fixed-wage row.
  tevqKesaPersLgLvIt(tevqKesaPersLgLvIt *parent, const QString &text);
  // A group row: 0 "Monatsbezüge", 1 "Stammbezüge".
  tevqKesaPersLgLvIt(tevqKesaPersLgLv *list, int group);
  ~tevqKesaPersLgLvIt() override;

  // Takes a turnover's shown values (null or without LA: the empty row).
  void setUms(const l_xml2_el_personal_ums *pu);
  // The turnover of a turnover row (null for other rows and the empty row);
  // the caller frees it.
  l_xml2_el_personal_ums *toUms() const;
  QString name() const;
  void syncName();
  // Columns 1 to 4 (hours, amount, percent, total) show their numbers in
  // German notation; number() is the stored form ("3500.00"), what the row
  // writes back and adds up.
  void setNumber(int column, const QString &stored);
  QString number(int column) const;
  void addSums(double *hours, double *gross, double *deductions) const;
  double total() const;
  bool isNewRow() const { return kind_ == kUms && la_ == -1; }
  int la() const { return la_; }
  int kind() const { return kind_; }
  int seqnr() const { return fixSeqnr_; }
  int umsSeqnr() const { return umsSeqnr_; }
  bool imported() const { return imported_; }
  int group() const { return group_; }

  QString sortKey() const;
  bool operator<(const QTreeWidgetItem &other) const override;

 private:
  tevqKesaIf *main_ = nullptr;  // not owned
  int la_ = -1;
  int kind_ = kUms;
  bool imported_ = false;
  int umsSeqnr_ = 0;
  int fixSeqnr_ = 0;
  int group_ = 0;
  l_xml2_el_personal_ums *carried_ = nullptr;  // owned: the turnover as read
};

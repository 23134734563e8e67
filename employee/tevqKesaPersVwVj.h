#pragma once
// Tab "Sozialversicherung Vorjahr" of the carry-forward values dialog: the
// previous year's social-insurance days and gross values with that year's
// insurer, contribution groups, federal state and person group.

#include "tevqKesaPersVwSvPage.h"

class tevqKesaPersVwVj : public tevqKesaPersVwSvPage {
  Q_OBJECT

 public:
  tevqKesaPersVwVj(QWidget *container, tevqKesaIf *kesa);
  // The items of a contribution-group field (KV, RV, AV or PV) in year.
  static void initCbxBeitrag(tevqKesaComboBox *box, char kind, int year);
};

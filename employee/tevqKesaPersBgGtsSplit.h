#pragma once
// The split of an employee's accident insurance over up to four hazard
// tariffs with percentages. This program does not have it yet: the dialog
// says so and leaves the split values as they are.

#include "tevqKesaDialog.h"

struct l_xml2_el_personal;

class tevqKesaPersBgGtsSplit : public tevqKesaDialog {
  Q_OBJECT

 public:
  // split: the record with the split elements BG_GTS_SPLIT1_GTS to
  // BG_GTS_SPLIT4_P (not owned).
  tevqKesaPersBgGtsSplit(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_personal *split);

  bool isOk() const { return ok_; }
  // Writes the split rows into the record; 0 on success.
  int syncWidgets2XML(l_xml2_el_personal *split);

 private:
  bool ok_ = false;
};

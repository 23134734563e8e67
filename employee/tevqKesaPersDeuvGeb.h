#pragma once
// The dialog "Geburtsdaten" (birth name, birth place, birth country) of an
// employee without insurance number. This program does not have it yet: the
// dialog says so and hands back what it was given, unchanged.

#include "tevqKesaDialog.h"

struct l_xml2_el_personal;

class tevqKesaPersDeuvGeb : public tevqKesaDialog {
  Q_OBJECT

 public:
  // p: the record whose GEB_NAME, GEB_ORT and GEB_LAND are shown (not owned).
  tevqKesaPersDeuvGeb(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_personal *p);

  bool isOk() const { return ok_; }
  // Writes GEB_NAME, GEB_ORT and GEB_LAND into p; 0 on success.
  int getData(l_xml2_el_personal *p);

 private:
  bool ok_ = false;
};

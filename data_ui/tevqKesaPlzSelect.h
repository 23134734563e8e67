#pragma once
// "Ort auswählen": the towns of a postal code that has several, to choose one.

#include <string>

#include "tevqKesaLbxSelect.h"

class tevqKesaPlzSelect : public tevqKesaLbxSelect {
  Q_OBJECT

 public:
  // kesa: the main window; plz: the postal code whose towns are offered.
  tevqKesaPlzSelect(tevqKesaIf *kesa, const char *plz);

  // The town taken (empty before one was taken).
  const std::string &getOrt() const { return ort_; }

 protected slots:
  void init() override;
  void on_ueb() override;

 private:
  std::string plz_;
  std::string ort_;
};

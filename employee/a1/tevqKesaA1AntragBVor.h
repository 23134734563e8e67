#pragma once
// The small dialog of one earlier posting of an A1 application: kind 0
// "Vorherige Entsendung" (applications of kind "e"), kind 1 "Vorherige
// Auslandsbeschäftigung" (kind "a"), where name, place and country are
// required.

#include "tevqKesaDialog.h"

struct l_xml2_el_a1_antrag_bvor;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaXml;

class tevqKesaA1AntragBVor : public tevqKesaDialog {
  Q_OBJECT

 public:
  // bvor: the entry shown (not owned, only read), null for a new one.
  tevqKesaA1AntragBVor(tevqKesaIf *kesa, int type, const l_xml2_el_a1_antrag_bvor *bvor,
                       QWidget *parent = nullptr);
  ~tevqKesaA1AntragBVor() override;

  bool isOk() const { return ok_; }
  // Writes the input into bvor (SEQNR stays as it is); 0 on success, else 1.
  int getBVor(l_xml2_el_a1_antrag_bvor *bvor);
  // True when the input must not be accepted (the message is shown).
  bool validateInput();

  tevqKesaLineEdit *field(const char *help) const;
  tevqKesaComboBox *cbxLand() const { return cbxLand_; }

 private slots:
  void on_ok();

 private:
  int type_;
  bool ok_ = false;
  tevqKesaXml *binder_;  // owned
  tevqKesaComboBox *cbxLand_ = nullptr;
};

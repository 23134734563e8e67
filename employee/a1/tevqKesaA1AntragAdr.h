#pragma once
// The small dialog of one address of an A1 application; kind 0 is a place of
// work ("Beschäftigungsstelle") of the employment page.

#include "tevqKesaDialog.h"

struct l_xml2_el_a1_antrag_adr;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaXml;

class tevqKesaA1AntragAdr : public tevqKesaDialog {
  Q_OBJECT

 public:
  // adr: the address shown (not owned, only read), null for a new one.
  tevqKesaA1AntragAdr(tevqKesaIf *kesa, int type, const l_xml2_el_a1_antrag_adr *adr,
                      QWidget *parent = nullptr);
  ~tevqKesaA1AntragAdr() override;

  bool isOk() const { return ok_; }
  // Writes the input into adr (SEQNR stays as it is); 0 on success, else 1.
  int getAdr(l_xml2_el_a1_antrag_adr *adr);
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

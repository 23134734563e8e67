#pragma once
// Editor of a company cost centre: a new one (the employee pages when a cost
// centre is not defined for the company yet, and the company window): number
// and name, the caller appends the record to the company's KOST_LIST and
// saves; or an existing one (the company window): the number stays, the
// name changes.

#include "tevqKesaFirmaEntryEditor.h"

class tevqKesaLineEdit;
struct l_xml2_el_firma_kost;
struct xml2_list;

class tevqKesaKost : public tevqKesaFirmaEntryEditor {
  Q_OBJECT

 public:
  // kostList: the company's KOST_LIST (read only, for the numbers in use);
  // kost: the cost centre to edit (not owned), or null for a new one.
  tevqKesaKost(tevqKesaIf *kesa, xml2_list *kostList, l_xml2_el_firma_kost *kost,
               QWidget *parent = nullptr);

  // Presets the number.
  void setKost(const char *kost);
  // With null: the new cost centre of the accepted input, owned by the caller.
  // With a record: the accepted name is written into it; returns it.
  l_xml2_el_firma_kost *syncWidgets2XML(l_xml2_el_firma_kost *kost);

  tevqKesaLineEdit *numberField() const { return leKost_; }
  tevqKesaLineEdit *textField() const { return leText_; }

 protected:
  bool numberRefused() override;
  tevqKesaLineEdit *entryNameField() const override { return leText_; }

 private:
  xml2_list *kostList_;       // not owned
  tevqKesaLineEdit *leKost_;  // child
  tevqKesaLineEdit *leText_;  // child
};

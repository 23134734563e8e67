#pragma once
// Editor of a company wage type. New (the employee pages when a wage type is
// not defined for the company yet, and the company window): number and
// name; the attributes, base wage type and value come from the default wage
// type of the payroll year when there is one (else the attribute set stays
// empty); the caller appends the record to the company's LA_LIST and saves.
// Edit (the company window): the number stays, the name changes, and the
// wage type's properties are shown as rich text.

#include <string>

#include "tevqKesaFirmaEntryEditor.h"

class QLabel;
class tevqKesaLineEdit;
struct l_xml2_el_firma_la;
struct xml2_list;

class tevqKesaLa : public tevqKesaFirmaEntryEditor {
  Q_OBJECT

 public:
  // laList: the company's LA_LIST (read only, for the numbers in use);
  // flags: reserved (0).
  tevqKesaLa(tevqKesaIf *kesa, xml2_list *laList, int flags, QWidget *parent = nullptr);

  // Presets the number (and the default wage type's name when there is one).
  void setLa(const char *la);
  // Edits an existing wage type (not owned; written by syncWidgets2XML).
  void setRecord(const l_xml2_el_firma_la *la);
  // With null: the new company wage type of the accepted input, owned by the
  // caller. With a record: the accepted name is written into it; returns it.
  l_xml2_el_firma_la *syncWidgets2XML(l_xml2_el_firma_la *la);

  tevqKesaLineEdit *numberField() const { return leLa_; }
  tevqKesaLineEdit *nameField() const { return leName_; }
  QLabel *attrLabel() const { return lbAttr_; }

 protected:
  bool numberRefused() override;
  tevqKesaLineEdit *entryNameField() const override { return leName_; }

 private slots:
  void on_le_la();

 private:
  xml2_list *laList_;         // not owned
  tevqKesaLineEdit *leLa_;    // child
  tevqKesaLineEdit *leName_;  // child
  QLabel *lbAttr_;            // child, shown when editing
};

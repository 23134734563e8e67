#pragma once
// The notes page of the company window: the company's own notes of the
// current company (the employees' notes stay with the employee window and
// the notes window). A new note gets the number after the record's
// ID_SEQNR (and after every number in use), which is stored back; every
// change writes the notes file at once.

#include "tevqKesaNote.h"

struct ke_xml_note;

class tevqKesaFirmaNote : public tevqKesaNote {
  Q_OBJECT

 public:
  tevqKesaFirmaNote(tevqKesaIf *kesa, QWidget *parent);

 public slots:
  void init() override;

 protected:
  int save() override;
  void addNote(ke_xml_note *note) override;
  void delNote(ke_xml_note *note) override;
  void reload() override { init(); }
};

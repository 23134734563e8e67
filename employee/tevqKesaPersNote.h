#pragma once
// The notes page of the employee record screen: the notes of one employee
// (its NOTE_PERSONAL entry in the notes of the company). A first note creates
// the entry, each new note gets the next number, and removing the last note
// removes the entry.

#include "tevqKesaNote.h"

class tevqKesaPersNote : public tevqKesaNote {
  Q_OBJECT

 public:
  tevqKesaPersNote(tevqKesaIf *kesa, QWidget *parent);

  // Shows the notes of pnr (0: none, "Neu" disabled); 0.
  int sync(int pnr);
  int pnr() const { return pnr_; }

 public slots:
  void reload() override;
  void onNotesChanged(int pnr);

 protected:
  int save() override;
  void addNote(ke_xml_note *note) override;
  void delNote(ke_xml_note *note) override;

 private:
  int pnr_ = 0;
};

#pragma once
// The notes window of the main program: the notes of the current period for
// the whole company, one group per employee (personnel number and name) and
// the company's own notes last. Notes are edited and deleted in the main
// window's notes record; a note typed through "Neu" becomes a company note.

#include "tevqKesaNote.h"

class QTreeWidgetItem;
class tevQPushButton;
struct ke_xml_note;
struct xml2_list;

class tevqKesaNoteView : public tevqKesaNote {
  Q_OBJECT

 public:
  // startView: opened by the program itself (after start or a change of
  // period): completed notes hidden, only notes of the running period shown.
  tevqKesaNoteView(tevqKesaIf *kesa, bool startView, QWidget *parent = nullptr);

  tevQPushButton *closeButton() const { return close_; }

 public slots:
  void init() override;
  void invokeEdit(QTreeWidgetItem *item) override;
  // Stores the window's position under "notes" and closes it accepted.
  void complete();

 protected:
  void addNote(ke_xml_note *note) override;
  void delNote(ke_xml_note *note) override;
  void reload() override { init(); }

 private:
  // Adds the notes the filter lets through under group; the number added.
  int addNotes(QTreeWidgetItem *group, xml2_list *notes);
  // Name column of an employee ("NAME, VNAME"); empty without a master file.
  QString personName(int pnr) const;

  tevQPushButton *close_;  // child
};

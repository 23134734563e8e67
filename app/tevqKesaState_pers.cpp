// Services of the employee pages and lists that the working state adds to
// its look-ups: combo fillers from the payroll constants, the notes box of a
// first note and the wizard list.

#include "ke_xml_note.h"
#include "tevqKesaCbxFill.h"
#include "tevqKesaState.h"
#include "tevq_std.h"

void tevqKesaState::initCbxXMLMxValList(QComboBox *box, const xml2_list *values, bool empty,
                                        bool keyed) {
  tevqKesaCbxFillValList(box, values, empty, keyed);
}

void tevqKesaState::initCbxBula(QComboBox *box, bool empty) {
  tevqKesaCbxFillBula(box, mxConst_, empty);
}

void tevqKesaState::initCbxPgrp(QComboBox *box, bool plain) {
  tevqKesaCbxFillPgrp(box, mxConst_, isModuleActivate("itsg"), plain);
}

ke_xml_note_box *tevqKesaState::ensureCurrentNotes() {
  if (!notes_ && currentFKN_ > 0)
    notes_ = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  return notes_;
}

void tevqKesaState::showWizardList(QWidget *) {
  // The benefit wizards come with the administration layer; until then the
  // user learns that there are none yet.
  tevq_stdInfo("%s", "Die Assistenten sind in dieser Version noch nicht verfügbar.");
}

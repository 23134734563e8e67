// Services of the employee pages and lists that the working state adds to
// its look-ups: combo fillers from the payroll constants, the notes box of a
// first note and the list of wizards.

#include <memory>

#include "ke_xml_note.h"
#include "tevqKesaCbxFill.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevqKesaWizardList.h"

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

void tevqKesaState::showWizardList(QWidget *parent) {
  // The open windows are saved first: the wizards read and write the files.
  if (save(true, true, nullptr) != 0) {
    if (saveToldClerk()) return;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Opened from the employee window: the employee wizards.
  auto list = std::make_unique<tevqKesaWizardList>(parent, this, false);
  tevq_execDialog(list.get());
  list->close();
}

/*
 * Runs the checks when the accept button is clicked and calls accept() only if none of them
 * refuses the input, while the cancel button goes straight to reject().
 */
#include "tevqKesaFirmaEntryEditor.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "tevqKesaCancelOkButtons.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevq_validate_err.h"
#include "tev_xml2_desc.h"

tevqKesaFirmaEntryEditor::tevqKesaFirmaEntryEditor(QWidget *parent, tevqKesaIf *kesa,
                                                   const char *name)
    : tevqKesaDialog(parent, kesa, name, true) {}

void tevqKesaFirmaEntryEditor::addEntryButtons(QBoxLayout *outer) {
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  const tevqKesaCancelOkButtons pair = tevqKesaAddCancelOkButtons(buttons, this);
  pbCancel_ = pair.cancel;
  pbOk_ = pair.ok;
  outer->addLayout(buttons);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaFirmaEntryEditor::reject);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaFirmaEntryEditor::complete);
}

bool tevqKesaFirmaEntryEditor::entryTaken(
    xml2_list *list, const std::function<bool(const void *)> &same) const {
  // When editing, the loop starts at null and the result is false, so the entry's own number in
  // the list does not count as a duplicate.
  for (xml2_list *l = edit_ ? nullptr : list; l; l = l->next)
    if (l->v && same(l->v)) return true;
  return false;
}

bool tevqKesaFirmaEntryEditor::validate() {
  // The first refusal ends the checks, so the name is looked at only once the number has passed.
  if (validateFails()) return true;
  if (numberRefused()) return true;
  if (entryNameField()->valLatin1().empty()) {
    tevq_validate_err(entryNameField(), "Bezeichnung muss angegeben werden!");
    return true;
  }
  return false;
}

void tevqKesaFirmaEntryEditor::complete() {
  // After a refusal the dialog stays open with its input.
  if (!validate()) accept();
}

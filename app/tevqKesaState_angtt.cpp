// The activity-key dialog of the employee's social-insurance page.

#include <QLineEdit>

#include <string>

#include "tev_estack.h"
#include "tevQLineEdit.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_text.h"
#include "tevqKesaAngtt.h"
#include "tevqKesaAngttConvOld.h"
#include "tevqKesaState.h"

// A slot whose dialog was never opened holds null, and deleting null does nothing, so no check is
// needed.
tevqKesaState::AngttSlot::~AngttSlot() { delete dialog.data(); }

// Gives null when the slot is empty or holds another type of object.
tevqKesaAngtt *tevqKesaState::angttDialog() const {
  return qobject_cast<tevqKesaAngtt *>(angtt_.dialog.data());
}

// One dialog is kept in angtt_ between calls and refilled through set() each time. Cancelling
// leaves both fields as they were.
void tevqKesaState::on_angtt(QWidget *, int pnr, QLineEdit *part1, QLineEdit *part2,
                             const char *oldPart2, int psgrp) {
  if (!angtt_.dialog) {
    auto *dlg = new tevqKesaAngtt(this);
    if (!dlg->isConstructed()) {
      tevq_err("%s: tevqKesaAngtt constructor fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      delete dlg;
      return;
    }
    // Stored only after isConstructed() agrees, so a failed dialog is not reused and the next call
    // builds a new one.
    angtt_.dialog = dlg;
  }
  tevqKesaAngtt *dlg = angttDialog();
  const QString tt1 = part1 ? part1->text() : QString();
  QString tt2 = part2 ? part2->text() : QString();
  // The old form is converted only while the new second part is empty; a text already entered
  // wins.
  if (tt2.isEmpty() && oldPart2 && *oldPart2)
    tt2 = tevq_l1(tevqKesaAngttConvOld(oldPart2, psgrp));
  if (dlg->set(pnr, tt1, tt2) != 0) {
    tevq_err("%s: tevqKesaAngtt::set() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    QString out1, out2;
    if (dlg->getSelected(&out1, &out2) != 0) {
      tevq_err("%s: getSelected() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    } else {
      auto put = [](QLineEdit *field, const QString &value) {
        if (!field) return;
        if (auto *le = qobject_cast<tevQLineEdit *>(field))
          le->setVal(tevq_std(value).c_str());
        else
          field->setText(value);
      };
      put(part1, out1);
      put(part2, out2);
    }
  }
  // Reached after Cancel too, so the window position is kept either way.
  dlg->saveWinPos();
}

/*
 * Brings an employee who has left back into the current list. The button handler picks between
 * re-entry and correction by the year of the exit date; both save the employee window, let
 * setAusgeschieden write the change, and remove the row only after that has succeeded. Under a new
 * personnel number a copy is written instead, and the old row stays. The row owns its
 * pers_userdata, so the handlers finish with it before removeRow.
 */
#include "tevqKesaPersListTabListDel.h"

#include <QHBoxLayout>
#include <QTreeWidgetItem>
#include <memory>
#include <string>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_common_misc.h"
#include "pers_userdata.h"
#include "personal_fmt_name.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersCpPersonal.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// A record text for a rich-text question: markup characters escaped.
std::string listDelRich(const char *text) {
  // Null gives an empty text; the Latin-1 bytes go in and out unchanged apart from the escaped
  // characters.
  const QByteArray b = QString::fromLatin1(text ? text : "").toHtmlEscaped().toLatin1();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace

tevqKesaPersListTabListDel::tevqKesaPersListTabListDel(tevqKesaPersListTabImpl *tab,
                                                       tevqKesaIf *kesa)
    : tevqKesaPersListTabList(tab, kesa) {
  pbWeintr_ = new tevqKesaPushButtonPixmap(
      "Korrektur/Wiedereintritt", tevqKesaPicturePixmap(tevqKesaPicture::Wizard), this);
  pbWeintr_->setMinimumHeight(28);
  buttonRow()->addWidget(pbWeintr_);
  // The stretch takes the spare width, so the button keeps its own size at the left.
  buttonRow()->addStretch(1);
  connect(pbWeintr_, &QPushButton::clicked, this, &tevqKesaPersListTabListDel::on_pb_weintr);
  if (readOnly()) pbWeintr_->setEnabled(false);
}

void tevqKesaPersListTabListDel::syncDisplay(pers_userdata *pu) {
  TEVQ_ASSERT(pu && pu->p);
  // Only the note icon is refreshed; the other columns keep the text they have.
  if (QTreeWidgetItem *item = findPnr(pu->pnr)) syncNoteIcon(item, kColNote, pu->pnr);
}

void tevqKesaPersListTabListDel::syncControls() {
  const pers_userdata *pu = currentUserdata();
  // Without a current row, without access to its person group or in read-only mode the button is
  // off. on_pb_weintr checks the same three conditions again before it acts.
  if (pbWeintr_) pbWeintr_->setEnabled(pu && pu->permitted && !readOnly());
  tevqKesaPersListTabList::syncControls();
}

void tevqKesaPersListTabListDel::on_pb_weintr() {
  QTreeWidgetItem *item = listView()->currentItem();
  pers_userdata *pu = item ? userdataOf(item) : nullptr;
  // A person group the user may not see is neither brought back nor copied.
  if (!pu || !pu->permitted || readOnly()) return;
  TEVQ_ASSERT(pu->p);
  // Stays -1 when the record has no exit date.
  int year = -1;
  if (pu->p->adat && *pu->p->adat) mx_common_date_split(pu->p->adat, nullptr, nullptr, &year);
  const std::string pnr = listDelRich(pu->p->pnr), name = listDelRich(personalFmtName(pu->p));
  // A correction is offered if the exit year is unknown or not before the current one. In 2024 an
  // exit in 2024 leads to this question, while one in 2023 leads to the plain re-entry question
  // below.
  if (year == -1 || year >= kesa->currentYear()) {
    const int a = tevq_ask("Abbrechen", "Wiedereintritt", "Korrektur", 1,
                           "<qt>Tritt der Mitarbeiter mit der Personalnummer %s (%s) nach einem "
                           "Austritt wieder in das Unternehmen ein, oder sollen Korrekturen an den "
                           "bereits erstellten Lohnabrechnungen erfolgen?</qt>",
                           pnr.c_str(), name.c_str());
    // tevq_ask returns 11 for the second button and 12 for the third; any other answer leaves the
    // employee as it is.
    if (a == 11)
      reEntry(item, pu);
    else if (a == 12)
      correction(item, pu);
    return;
  }
  const int a = tevq_ask("Abbrechen", "Ja, Wiedereintritt", nullptr, 1,
                         "<qt>Der Mitarbeiter mit der Personalnummer %s (%s) tritt wieder in das "
                         "Unternehmen ein.<br><br>Sind Sie sicher?</qt>",
                         pnr.c_str(), name.c_str());
  if (a == 11) reEntry(item, pu);
}

void tevqKesaPersListTabListDel::removeRow(QTreeWidgetItem *item) {
  // The window lets go of the data first, since deleting the row frees it. The controls come last,
  // because the current row has changed by then.
  if (tevqKesaPers *pers = tab_->pers()) pers->resetCurrent();
  delete item;
  syncControls();
}

void tevqKesaPersListTabListDel::reEntry(QTreeWidgetItem *item, pers_userdata *pu) {
  std::unique_ptr<tevqKesaPersCpPersonalIf> cp(tevqKesaPersCpPersonal::create(
      kesa, pu->pnr, personalFmtName(pu->p), kesa->isModuleActivate("reuse_pnr"), this));
  // A dialog that could not be created or set up ends the re-entry before anything is changed.
  if (!kePersDialogReady(cp && cp->isValid(), "tevqKesaPersCpPersonal", TEV_LOC)) return;
  if (tevq_execDialog(cp->dialog()) != QDialog::Accepted) return;
  // Saved after the dialog, so cancelling it writes nothing, and before the record is changed
  // below.
  if (!saveShown()) return;
  const bool keep = cp->reusePnr();
  // Points to the record that gets written: the row's own when the number is kept, otherwise the
  // copy. Only the copy is owned here, and it is freed on every return.
  pers_userdata *moved = pu;
  std::unique_ptr<pers_userdata, void (*)(void *)> copy(nullptr, pers_userdata_free);
  // The dates leave the record in memory only with the file.
  const std::string edat = pu->p->edat ? pu->p->edat : "", adat = pu->p->adat ? pu->p->adat : "";
  // Null and empty text are told apart, so that a failed save can restore the exact former state.
  const bool hadEdat = pu->p->edat != nullptr, hadAdat = pu->p->adat != nullptr;
  if (keep) {
    // Both dates belong to the former employment and are cleared before the file is written.
    ke_xml_set_text(&pu->p->edat, nullptr);
    ke_xml_set_text(&pu->p->adat, nullptr);
  } else {
    // With a new number pu keeps its dates and its place in this list.
    copy.reset(cp->cp());
    if (!copy) {
      tevq_err("%s: tevqKesaPersCpPersonal::cp() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return;
    }
    copy->permitted = pu->permitted;
    // A new employee: its file never replaces one that another program
    // made with that number meanwhile.
    copy->stamp = tev_file_stamp();
    // With an empty stamp marked as taken, the save does not treat the copy as a file read
    // earlier.
    copy->stamp.taken = true;
    moved = copy.get();
  }
  if (const int saved = setAusgeschieden(moved, false, false); saved != 0) {
    // The file was not written, so the row's record gets its dates back and again agrees with the
    // disk. A copy needs no undoing and is simply dropped.
    if (keep) {
      ke_xml_set_text(&pu->p->edat, hadEdat ? edat.c_str() : nullptr);
      ke_xml_set_text(&pu->p->adat, hadAdat ? adat.c_str() : nullptr);
    }
    // A save conflict ends here without a message from this method.
    if (saved != tevqKesaPers::kSaveConflict) {
      tevq_err("%s: setAusgeschieden() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  if (keep)
    tevq_stdInfo("%s",
                 "Der Mitarbeiter wurde wieder in die Liste der aktuellen Mitarbeiter "
                 "aufgenommen.\nDas Eintritts- und Austrittsdatum wurde gelöscht. Bitte tragen Sie "
                 "die Werte mit dem Datumsassistenten (Registerkarte Personal>Stamm>Allgemein) "
                 "ein.");
  else
    tevq_stdInfo("Der Mitarbeiter wurde mit der neuen Personalnummer %06d in die Liste der "
                 "aktuellen Mitarbeiter aufgenommen.\nBitte ergänzen Sie das neue Eintrittsdatum "
                 "und überprüfen Sie die kopierten Stammdaten.",
                 moved->pnr);
  if (tevqKesaPers *pers = tab_->pers()) pers->resetCurrent();
  // Last step, as pu is freed with the row; after a copy the former employee stays listed.
  if (keep) removeRow(item);
}

void tevqKesaPersListTabListDel::correction(QTreeWidgetItem *item, pers_userdata *pu) {
  if (!saveShown()) return;
  // The last flag marks the return as a correction. Unlike in a re-entry, this method leaves entry
  // and exit dates in place; the message below asks the user to adjust them.
  if (const int saved = setAusgeschieden(pu, false, true); saved != 0) {
    if (saved != tevqKesaPers::kSaveConflict) {
      tevq_err("%s: setAusgeschieden() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  tevq_stdInfo("%s",
               "Der Mitarbeiter wurde wieder in die Liste der aktuellen Mitarbeiter "
               "aufgenommen.\nBitte erstellen Sie Storno/Neurechnungen über die Taste Korrektur "
               "in der Personalauswahl 'Aktuell' bzw. passen Sie das Austrittsdatum über den "
               "Datumsassistenten (Registerkarte Personal>Stamm>Allgemein) an.");
  removeRow(item);
}

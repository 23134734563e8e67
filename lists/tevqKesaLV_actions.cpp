// The actions of the lists and documents window: checking, the buttons,
// navigation, opening in the PDF viewer, deletion, import and the extraction
// of one stored entry.

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <QTreeWidgetItem>

#include "globals.h"
#include "ke_lv_export.h"
#include "ke_pdf_viewer.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "tevQApplication.h"
#include "tev_file_nofollow.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_xml2_crypt.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaImp.h"
#include "tevqKesaLV.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// A null record and a record without a type match nothing, so callers may pass the result of
// itemData() straight in, even when no row is current.
bool lvActIs(const tevq_kesa_lv_data *d, const char *type) {
  return d && d->s_type && strcmp(d->s_type, type) == 0;
}

// For these types fname names a folder: remove() hands it to tev_rmdir() and never unlinks it.
// "__doc" and "__rn" are left out, so remove() would not touch a folder behind them.
bool lvActFolderRow(const tevq_kesa_lv_data *d) {
  return lvActIs(d, "__fkn") || lvActIs(d, "__zr") || lvActIs(d, "__seqnr") ||
         lvActIs(d, "__kkpre");
}

// Deletes a file; gone, not permitted and access denied count as done.
bool lvActUnlink(const char *path, tev_el_estack *estack) {
  // errno is tested directly after the call and used again for the message, so no other call may
  // come between.
  if (tev_nofollow_unlink(path) == 0 || errno == ENOENT || errno == EPERM || errno == EACCES)
    return true;
  tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("tev_unlink()"));
  return false;
}

tev_el_estack *lvActStack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

void lvActBusy(bool on) {
  if (tevQApplication *app = tevQApplication::instance()) app->setBusy(on);
}

}  // namespace

// --- checking and buttons -------------------------------------------------------

void tevqKesaLV::setCheckedRecursive(QTreeWidgetItem *row, bool on) {
  // The passed row itself keeps its state; only what lies below it changes. Rows without a check
  // box are skipped but still descended into, so boxes under them are reached too.
  for (int i = 0; i < row->childCount(); ++i) {
    QTreeWidgetItem *child = row->child(i);
    if (auto *c = dynamic_cast<tevqKesaCheckListItem *>(child)) c->setOn(on);
    setCheckedRecursive(child, on);
  }
}

// Stops at the first ticked box and does not ask whether it belongs to a PDF. A true result
// therefore does not mean that there is something to merge; checkedPdfCount() answers that.
bool tevqKesaLV::isCheckedRecursive(QTreeWidgetItem *row) const {
  if (auto *c = dynamic_cast<tevqKesaCheckListItem *>(row); c && c->isOn()) return true;
  for (int i = 0; i < row->childCount(); ++i)
    if (isCheckedRecursive(row->child(i))) return true;
  return false;
}

// Counts ticked rows that carry the PDF flag. With a ticked month whose record lacks the flag,
// holding three ticked PDF lists and one ticked list of another format, the result is 3.
int tevqKesaLV::checkedPdfCount(QTreeWidgetItem *row) const {
  if (!row) {
    int n = 0;
    for (int i = 0; i < lv_->topLevelItemCount(); ++i) n += checkedPdfCount(lv_->topLevelItem(i));
    return n;
  }
  const auto *c = dynamic_cast<tevqKesaCheckListItem *>(row);
  const tevq_kesa_lv_data *d = itemData(row);
  int n = c && c->isOn() && d && (d->flags & TEVQ_KESA_LV_FL_PDF) ? 1 : 0;
  for (int i = 0; i < row->childCount(); ++i) n += checkedPdfCount(row->child(i));
  return n;
}

bool tevqKesaLV::anyChecked() const {
  for (int i = 0; i < lv_->topLevelItemCount(); ++i)
    if (isCheckedRecursive(lv_->topLevelItem(i))) return true;
  return false;
}

// Clicking a row passes its new state, on or off, down to everything below it. Rows above keep
// theirs, so a parent may stay ticked while one of its children is not.
void tevqKesaLV::lvClicked(QTreeWidgetItem *item) {
  if (auto *c = dynamic_cast<tevqKesaCheckListItem *>(item)) {
    checking_ = true;
    setCheckedRecursive(item, c->isOn());
    checking_ = false;
  }
  updateButtons();
}

void tevqKesaLV::updateButtons() {
  tevq_kesa_lv_data *d = itemData(lv_->currentItem());
  bool open = false, exp = false, del = false;
  if (d) {
    open = d->flags & TEVQ_KESA_LV_FL_PDF;
    exp = d->flags & TEVQ_KESA_LV_FL_EXPORT;
    // on_del() refuses the same two types, so a row type added here as not deletable needs its
    // exit there as well.
    del = !cbLastOnly_->isChecked() && !lvActIs(d, "__doc") && !lvActIs(d, "__rn");
  }
  // Ticks outrank the current row for opening and exporting, as in on_open() and on_export().
  // Deletion stays bound to the current row, because on_del() ignores ticks.
  if (anyChecked()) open = exp = true;
  pbOpen_->setEnabled(open);
  pbExport_->setEnabled(exp);
  pbDel_->setEnabled(del);
  pbDel_->setVisible(!cbLastOnly_->isChecked());
}

void tevqKesaLV::on_lv_current_changed(QTreeWidgetItem *item) {
  // A childless row of these types has nothing left to show. The estimate row "__kkpre" is not
  // among them and stays when empty; a null row is never counted as emptied.
  auto emptied = [](QTreeWidgetItem *row) {
    tevq_kesa_lv_data *d = itemData(row);
    return row && row->childCount() == 0 &&
           (lvActIs(d, "__fkn") || lvActIs(d, "__zr") || lvActIs(d, "__seqnr"));
  };
  if (emptied(item)) {
    // Emptied by a deletion: removed after the view has finished the change
    // (the next current row is tested the same way).
    QMetaObject::invokeMethod(
        this,
        [this, emptied] {
          // The current row is read afresh instead of using the item passed to the slot, because
          // by the time the queued call runs that item may have been deleted, for example by the
          // loop in on_del().
          QTreeWidgetItem *cur = lv_->currentItem();
          if (emptied(cur)) {
            // Its parent becomes current and is tested in turn.
            QTreeWidgetItem *up = cur->parent();
            // The parent has to be fetched before this, as the item can no longer be asked once
            // deleted. The destructor also takes the row out of the tree.
            delete cur;
            if (up) {
              lv_->setCurrentItem(up);
              // If the parent is empty as well, this queues another round, so the removal climbs
              // one level per event until a row with children or the top is reached.
              on_lv_current_changed(up);  // the view may have moved there already
            }
          }
          updateButtons();
        },
        Qt::QueuedConnection);
    return;
  }
  updateButtons();
}

// Works on the current row or the ticks, not on the item passed in.
void tevqKesaLV::on_lv_selected(QTreeWidgetItem *) { on_open(); }

// --- navigation -----------------------------------------------------------------

void tevqKesaLV::navigateTo(int fkn, int year, int mo, int seqnr) {
  // Kept as a lambda because it has to run a second time: switching the filter off replaces the
  // rows, and pointers from the first search would be stale.
  auto findCompany = [this, fkn]() -> QTreeWidgetItem * {
    for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
      tevq_kesa_lv_data *d = itemData(lv_->topLevelItem(i));
      if (d && d->fkn == fkn && lvActIs(d, "__fkn")) return lv_->topLevelItem(i);
    }
    return nullptr;
  };
  QTreeWidgetItem *company = findCompany();
  // Lists of another company than the current one (a list package just
  // imported for it) are shown, not hidden by the current-company filter:
  // the filter goes off, which rebuilds the tree.
  if (!company && fkn > 0 && fkn != kesa->currentFkn() && cbCurrentFkn_->isChecked()) {
    cbCurrentFkn_->setChecked(false);
    company = findCompany();
  }
  // Each level that is not found ends the navigation quietly, with the tree opened as far as the
  // match went. An unknown month still leaves the company expanded.
  if (!company) return;
  lv_->scrollToItem(company);
  company->setExpanded(true);
  QTreeWidgetItem *month = nullptr;
  for (int i = 0; i < company->childCount() && !month; ++i) {
    tevq_kesa_lv_data *d = itemData(company->child(i));
    if (d && lvActIs(d, "__zr") && d->year == year && d->mo == mo) month = company->child(i);
  }
  if (!month) return;
  lv_->scrollToItem(month);
  month->setExpanded(true);
  // A negative run number means that only the month is wanted.
  if (seqnr < 0) return;
  for (int i = 0; i < month->childCount(); ++i) {
    tevq_kesa_lv_data *d = itemData(month->child(i));
    // The contribution estimate has no run number to match.
    if (d && !lvActIs(d, "__kkpre") && d->seqnr == seqnr) {
      lv_->scrollToItem(month->child(i));
      month->child(i)->setExpanded(true);
      return;
    }
  }
}

// The result is 1 for found and 0 for not found, the reverse of the methods here that return 0 for
// success.
int tevqKesaLV::navigateToDocuments() {
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = lv_->topLevelItem(i);
    if (lvActIs(itemData(item), "__doc")) {
      lv_->setCurrentItem(item);
      lv_->scrollToItem(item);
      item->setExpanded(true);
      return 1;
    }
  }
  return 0;
}

// --- opening ----------------------------------------------------------------------

bool tevqKesaLV::pdfReaderAvail() { return ke_pdf_reader_avail(); }

void tevqKesaLV::on_open() {
  // Ticked entries open together, whatever row is current (ticking a box
  // makes no row current).
  const bool merge = anyChecked();
  // A null record is what tells exportFile() to merge the ticked entries, so d must stay null in
  // that case.
  tevq_kesa_lv_data *d = merge ? nullptr : itemData(lv_->currentItem());
  if (!merge && !(d && (d->flags & TEVQ_KESA_LV_FL_PDF))) return;  // the button is greyed
  // updateButtons() enables the button for any tick, so this point is reached with ticks on other
  // formats alone.
  if (merge && checkedPdfCount() == 0) {
    tevq_stdInfo("Unter den angehakten Einträgen ist keine Liste im PDF-Format: es gibt nichts "
                 "zu öffnen.");
    return;
  }
  const ke_xml_config *cfg = kesa->config();
  const char *prog = cfg ? cfg->fl_prog_pdf_viewer : nullptr;
  bool configured = prog && *prog;
  // A configured viewer needs no desktop association.
  if (!configured && !pdfReaderAvail()) {
    tevq_stdError(
        "Zum Anzeigen dieser Liste ist ein PDF-Betrachter notwendig. Bitte installieren Sie ein "
        "entsprechendes Programm.<br>Einen freien PDF-Betrachter (zum Beispiel Evince oder "
        "Okular) erhalten Sie über die Paketverwaltung Ihres Systems.");
    return;
  }
  std::string path = tmpName(".pdf");
  if (path.empty()) {
    tevq_err("%s: no temporary file", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  lvActBusy(true);
  // The deciphered copy is left in place once the viewer has started, since the viewer reads it
  // from there. It is removed below only when the export or the start failed.
  bool ok = exportFile(d, path.c_str()) == 0;
  if (!ok) {
    tevq_err("%s: exportFile() fails", TEV_LOC);
  } else {
    kePdfViewerCmd cmd = ke_pdf_viewer_command(prog, cfg ? cfg->fl_prog_pdf_viewer_params : nullptr,
                                               QString::fromLocal8Bit(path.c_str()));
    QString error;
    if (!ke_pdf_viewer_start(cmd, &error)) {
      tevq_err("%s: %s (for '%s')", TEV_LOC, error.toLocal8Bit().constData(),
               cmd.program.toLocal8Bit().constData());
      ok = false;
    }
  }
  lvActBusy(false);
  if (!ok) {
    // Has to come before the unlink: it logs and clears the stack, so a line pushed by the unlink
    // would otherwise end up among the reasons for the refused merge.
    if (!reportRefusedMerge()) tevq_internalError(TEV_LOC);
    if (!lvActUnlink(path.c_str(), lvActStack())) tevq_internalError(TEV_LOC);
  }
}

// --- extraction -----------------------------------------------------------------

int tevqKesaLV::exportFile(tevq_kesa_lv_data *entry, const char *target, bool part) {
  // Three routes lead to target: no entry merges the ticked PDFs, a company number other than 0
  // deciphers with that company's data key, and company number 0 copies the file as it is.
  tev_el_estack *estack = lvActStack();
  if (!entry) {
    if (mergePdfSelected(target) != 0) {
      tev_err_push(estack, -1, "%s: mergePdfSelected() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  TEVQ_ASSERT(entry->fname);
  if (tevqKesaLog *log = kesa->log())
    log->info("exporting %s (%s) to %s ...", entry->fname, entry->s_desc ? entry->s_desc : "",
              target);
  if (entry->fkn != 0) {
    Globals *g = kesa->globals();
    // A missing keyring, an unknown company and a company without a data key all end in the same
    // error, before target is written.
    ke_xml_key_firma *f = g && g->keyring ? keyringGetFirma(g->keyring, entry->fkn) : nullptr;
    if (!f || !f->data_key) {
      tev_err_push(estack, -1, "%s: keyringGetFirma(%d) fails", TEV_LOC, entry->fkn);
      return 1;
    }
    // part matters only on the deciphering route; an entry with company number 0 goes through
    // tev_cp() below either way.
    if (part) {
      if (ke_lv_export_part(entry->fname, target, f->data_key, estack) != 0) {
        tev_err_push(estack, -1, "%s: ke_lv_export_part() fails", TEV_LOC);
        return 1;
      }
      return 0;
    }
    if (tev_xml2_decrypt2(entry->fname, target, f->data_key, 1, 256, nullptr, 0, estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_xml2_decrypt() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  if (tev_cp(entry->fname, target, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_cp() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// --- deletion -------------------------------------------------------------------

int tevqKesaLV::remove(QTreeWidgetItem *row) {
  // Works from the leaves upwards, so a folder goes only after everything listed below it. The
  // first failure stops the walk, and what was deleted before it stays deleted. The tree rows are
  // not touched; on_del() removes them afterwards.
  tev_el_estack *estack = lvActStack();
  tevq_kesa_lv_data *d = itemData(row);
  TEVQ_ASSERT(d);
  if (row->childCount() > 0) {
    for (int i = 0; i < row->childCount(); ++i) {
      if (remove(row->child(i)) != 0) {
        tev_err_push(estack, -1, "%s: remove() fails", TEV_LOC);
        return 1;
      }
    }
    if (lvActFolderRow(d) && d->fname && tev_rmdir(d->fname, estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_rmdir() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  // A folder row without children counts as done and its folder stays on disk, and so does a row
  // without a file.
  if (lvActFolderRow(d) || !d->fname) return 0;
  return lvActUnlink(d->fname, estack) ? 0 : 1;
}

void tevqKesaLV::on_del() {
  QTreeWidgetItem *row = lv_->currentItem();
  tevq_kesa_lv_data *d = itemData(row);
  if (!d) return;
  // q holds only the first half of the question; tevq_ask() adds the ending. It is passed as an
  // argument and not as the format, so a percent sign in a list description does no harm.
  char q[512];
  if (lvActIs(d, "__fkn")) {
    snprintf(q, sizeof q, "Sollen alle Listen der Firmenkennnummer %06d inkl. aller Abrechnungsmonate",
             d->fkn);
  } else if (lvActIs(d, "__zr")) {
    snprintf(q, sizeof q, "Sollen die Listen des Abrechnungsmonates %02d.%04d der Firmenkennummer %06d",
             d->mo, d->year, d->fkn);
  } else if (lvActIs(d, "__seqnr")) {
    snprintf(q, sizeof q, "Soll die Abrechnungsnummer %d des Abrechnungsmonates %02d.%04d", d->seqnr,
             d->mo, d->year);
  } else if (lvActIs(d, "__kkpre")) {
    snprintf(q, sizeof q, "Sollen die Listen der Beitragsschätzung des Abrechnungsmonates %02d.%04d",
             d->mo, d->year);
  } else if (lvActIs(d, "__rn") || lvActIs(d, "__doc")) {
    return;
  } else {
    const char *desc = ke_datafile_type_desc(d->s_type);
    snprintf(q, sizeof q,
             "Soll die Liste <i>'%s'</i> des Abrechnungsmonates %02d.%04d der Firmenkennnummer %06d",
             desc ? desc : "", d->mo, d->year, d->fkn);
  }
  // 10 is the result for the first button; any other result leaves everything as it is.
  if (tevq_ask("&Ja, löschen", "&Nein, Abbruch", nullptr, 2, "%s gelöscht werden?", q) != 10)
    return;
  if (remove(row) != 0) {
    tevq_err("%s: remove() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // The row goes, and with it the parents it leaves empty (their folders stay).
  QTreeWidgetItem *parent = row->parent();
  checking_ = true;
  delete row;
  while (parent && parent->childCount() == 0) {
    tevq_kesa_lv_data *pd = itemData(parent);
    if (!(lvActIs(pd, "__fkn") || lvActIs(pd, "__zr") || lvActIs(pd, "__seqnr"))) break;
    QTreeWidgetItem *up = parent->parent();
    delete parent;
    parent = up;
  }
  checking_ = false;
  updateButtons();
}

// --- import ---------------------------------------------------------------------

void tevqKesaLV::on_import() {
  tevqKesaImp imp(kesa, nullptr, true, false);
  if (tevq_execDialog(&imp) != 1) return;
  kesa->showConditionalInfo(
      TEVQ_KESA_CINFO_LIST_IMPORT, false,
      "<html>Die Abrechnungslisten wurden erfolgreich importiert und werden sofort "
      "angezeigt.<br/><br/>Die Listen können Sie später auch unter <i>Extras>Listen und "
      "Dokumente</i> beim entsprechenden Abrechnungszeitraum finden.</html>");
  // Only a list package changes what the tree shows, so other import types skip the rebuild. The
  // two filters are passed on as they stand.
  if (imp.type() == "listpack") {
    if (initLv(cbLastOnly_->isChecked(), cbCurrentFkn_->isChecked()) != 0) {
      tevq_err("%s: initLv() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    } else {
      updateButtons();
      // Must follow the rebuild, which creates the rows it searches. It may switch off the
      // current-company filter when the package belongs to another company.
      navigateTo(imp.fkn(), imp.year(), imp.mo(), imp.n());
    }
  }
  imp.close();
}

// Export of the lists and documents window: one entry or the merge of the
// checked PDF entries into a chosen file, with a new execution date for
// bank transfer files on request (on a deciphered copy only).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QTreeWidgetItem>

#include "ke_lv_export.h"
#include "tev_file_nofollow.h"
#include "ke_xml_config.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaLV.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tevqPdfDoc.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// Makes the same choice as lvActStack(), so lines pushed during an export and those pushed by
// exportFile() meet on one stack, which reportRefusedMerge() then joins and clears.
tev_el_estack *lvExpStack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

void lvExpBusy(bool on) {
  if (tevQApplication *app = tevQApplication::instance()) app->setBusy(on);
}

// Lets on_export() pass over a configured folder that has vanished or is read-only, and go on to
// its next choice.
bool lvExpWritableDir(const QString &dir) {
  QFileInfo fi(dir);
  return !dir.isEmpty() && fi.isDir() && fi.isWritable();
}

// Asks for the execution date; false when cancelled.
bool lvExpAskDate(QWidget *parent, const QString &def, std::string *answer) {
  // Hands back the text as typed, without checking it. The callers parse it and ask again until it
  // is a date they accept or the user cancels.
  QInputDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Ausführungs Datum"));
  dlg.setLabelText(QStringLiteral("Ausführungsdatum:"));
  dlg.setTextValue(def);
  dlg.setObjectName(QStringLiteral("adat"));
  if (tevq_execDialog(&dlg) != QDialog::Accepted) return false;
  *answer = dlg.textValue().toLatin1().toStdString();
  return true;
}

bool lvExpReadAll(const char *path, std::string *text, tev_el_estack *estack) {
  if (tev_nofollow_read_text(path, text, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("open()"));
    return false;
  }
  return true;
}

}  // namespace

// Deciphers the entry into a temporary file, asks for a date and rewrites that file, so the stored
// list stays as it is. The returned pointer belongs to dtaPath_ and holds only until the next
// call. On null, on_export() goes on with the unchanged entry, also after a cancelled date dialog.
const char *tevqKesaLV::changeADat(tevq_kesa_lv_data *entry) {
  tev_el_estack *estack = lvExpStack();
  dtaPath_ = tmpName(kesa->isModuleActivate("dat_home_tmp") ? ".dat" : nullptr);
  if (dtaPath_.empty() || exportFile(entry, dtaPath_.c_str()) != 0) {
    tev_err_push(estack, -1, "%s: exportFile() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  std::string text;
  if (!lvExpReadAll(dtaPath_.c_str(), &text, estack)) {
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  // Record A must reach the execution date (positions 96-103).
  if (text.size() < KE_DTA_MIN_SIZE) {
    tev_err_push(estack, -1, "%s: %s; DTA-Datei zu kurz (%zu Bytes)", TEV_LOC, dtaPath_.c_str(),
                 text.size());
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  // substr() starting at 0 simply returns less when the text is shorter than 127 characters. The
  // creation date found here is both the suggested answer and the base for the check below.
  QDate creation = ke_lv_dta_creation(text.substr(0, 127));
  if (!creation.isValid()) {
    tev_err_push(estack, -1, "%s: Ungültiges Erstellungsdatum in Datei", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  QString def = creation.toString(QStringLiteral("dd.MM.yyyy"));
  QDate exec;
  // A refused answer leads back to the dialog, which again suggests the creation date and not the
  // refused text. Only cancelling or an accepted date leaves the loop.
  for (;;) {
    std::string answer;
    if (!lvExpAskDate(this, def, &answer)) return nullptr;
    exec = ke_lv_date_answer(answer);
    if (!exec.isValid()) {
      tevq_stdError("Ungültiges Datum!");
      continue;
    }
    int check = ke_lv_dta_check(creation, exec);
    if (check == 1) {
      tevq_stdError("Ausführungsdatum darf nicht jünger als Estellungsdatum sein!");
      continue;
    }
    if (check == 2) {
      tevq_stdError("Ausführungsdatum darf höchstens 15 Kalendertage über dem Erstellungsdatum liegen");
      continue;
    }
    break;
  }
  if (ke_lv_dta_write(dtaPath_.c_str(), exec, estack) != 0) {
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  return dtaPath_.c_str();
}

// Null has two meanings here: with *abort false the entry is exported unchanged, with *abort true
// nothing is exported. A caller that passes no abort pointer cannot tell them apart.
const char *tevqKesaLV::changeADatSepa(tevq_kesa_lv_data *entry, bool *abort) {
  if (abort) *abort = false;
  tev_el_estack *estack = lvExpStack();
  sepaPath_ = tmpName(kesa->isModuleActivate("dat_home_tmp") ? ".dat" : nullptr);
  if (sepaPath_.empty() || exportFile(entry, sepaPath_.c_str()) != 0) {
    tev_err_push(estack, -1, "%s: exportFile() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  std::string text;
  if (!lvExpReadAll(sepaPath_.c_str(), &text, estack)) {
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  // A result of 0 or more is the place of the date and goes on to ke_lv_sepa_write(); -1 means
  // that there is no date, and other negative values that its form is unsuitable.
  long pos = ke_lv_sepa_find(text);
  if (pos < 0) {
    // Without a plain date value there is nothing to rewrite safely.
    int r = tevq_ask("&Ja", "&Nein", nullptr, 2,
                     "%s<br><br>Soll die Datei unverändert exportiert werden?",
                     pos == -1 ? "Die Datei enthält kein Ausführungsdatum (ReqdExctnDt)."
                               : "Das Ausführungsdatum der Datei hat nicht die Form JJJJ-MM-TT.");
    if (r != 10 && abort) *abort = true;
    return nullptr;
  }
  // Two calendar days from today: on 10.03.2025 the dialog suggests 12.03.2025.
  QDate earliest = QDate::currentDate().addDays(2);
  QString def = earliest.toString(QStringLiteral("dd.MM.yyyy"));
  QDate exec;
  for (;;) {
    std::string answer;
    if (!lvExpAskDate(this, def, &answer)) return nullptr;
    exec = ke_lv_date_answer(answer);
    if (exec.isValid()) break;
    tevq_stdError("Ungültiges Datum!");
  }
  // An earlier date brings up a notice but is still written, unlike in changeADat(), where a date
  // that fails the check is asked for again.
  if (exec < earliest)
    tevq_stdInfo("Das Ausführungsdatum sollte mindestens 2 Bankgeschäftstage und nicht mehr als "
                 "14 Kalendertage nach dem Tag der Einreichung liegen.");
  // pos was found in the text read from this same file, so the file must not change between the
  // reading and this call.
  if (ke_lv_sepa_write(sepaPath_.c_str(), pos, exec, estack) != 0) {
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  return sepaPath_.c_str();
}

int tevqKesaLV::exportChecked(QTreeWidgetItem *row, const char *folder, int *counter) {
  tev_el_estack *estack = lvExpStack();
  auto *c = dynamic_cast<tevqKesaCheckListItem *>(row);
  tevq_kesa_lv_data *d = itemData(row);
  if (c && c->isOn() && d && (d->flags & TEVQ_KESA_LV_FL_PDF)) {
    // The counter gives the file name, starting with 0.pdf, and mergePdfSelected() rebuilds the
    // same names from it. Changing the pattern here means changing it there.
    std::string target = std::string(folder) + "/" + std::to_string(*counter) + ".pdf";
    char period[16];
    snprintf(period, sizeof period, " %02d.%04d", d->mo, d->year);
    // Pushed together with each numbered file, so that mergeParts_[i] describes i.pdf. Month 1 of
    // 2025 gives "description 01.2025"; without a positive year the period is dropped.
    mergeParts_.push_back(std::string(d->s_desc ? d->s_desc : "") + (d->year > 0 ? period : ""));
    if (exportFile(d, target.c_str(), true) != 0) {
      tev_err_push(estack, -1, "%s: exportFile() fails; (fname: '%s', s_desc: '%s')", TEV_LOC,
                   d->fname ? d->fname : "", d->s_desc ? d->s_desc : "");
      return 1;
    }
    // Raised only after a successful export, so the counter equals the number of finished files.
    ++*counter;
  }
  for (int i = 0; i < row->childCount(); ++i) {
    if (exportChecked(row->child(i), folder, counter) != 0) {
      tev_err_push(estack, -1, "%s: exportChecked() fails", TEV_LOC);
      return 1;
    }
  }
  return 0;
}

// One counter runs through all top-level rows. If the first yields 0.pdf to 2.pdf, the next goes
// on with 3.pdf, so no file is overwritten and the merge follows the order of the tree.
int tevqKesaLV::exportChecked(const char *folder, int *counter) {
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    if (exportChecked(lv_->topLevelItem(i), folder, counter) != 0) {
      tev_err_push(lvExpStack(), -1, "%s: exportChecked() fails", TEV_LOC);
      return 1;
    }
  }
  return 0;
}

bool tevqKesaLV::reportRefusedMerge() {
  // The stack is left untouched here, so the caller can still report the failure with its lines.
  if (mergeRefused_.empty()) return false;
  tev_el_estack *estack = lvExpStack();
  // The lines have to be joined before the stack is cleared. The joined text is released with
  // tev_free() and may be null, which is logged as an empty reason.
  char *trail = tev_err_join(estack, "; ");
  if (tevqKesaLog *log = kesa->log())
    log->error("PDF merge refused '%s': %s", mergeRefused_.c_str(), trail ? trail : "");
  tev_free(trail);
  tev_err_clear(estack);
  // The description goes into a rich-text message, so characters such as < must be escaped to
  // appear as text. The copy is taken before mergeRefused_ is emptied, and emptying it keeps a
  // later failure from being reported as this refusal.
  const QByteArray name = QString::fromLatin1(mergeRefused_.c_str()).toHtmlEscaped().toLatin1();
  mergeRefused_.clear();
  tevq_stdError("<qt>Die Liste <i>'%s'</i> kann nicht mit den anderen ausgewählten Listen zu einer "
                "PDF-Datei zusammengeführt werden: ihre PDF-Datei hat einen Aufbau, den das "
                "Zusammenführen nicht unterstützt.<br>Bitte öffnen oder exportieren Sie diese "
                "Liste einzeln.</qt>",
                name.constData());
  return true;
}

int tevqKesaLV::mergePdfSelected(const char *target) {
  tev_el_estack *estack = lvExpStack();
  // A fresh folder, created exclusively.
  std::string base = kesa->spool() ? kesa->spool()->datHomeTmpDir() : "";
  const char *made = tev_tempdir_new(base.empty() ? nullptr : base.c_str(), "mrg", "");
  if (!made) {
    tev_err_push(estack, -1, "%s: %s; dp.mkdir() fails: %s", TEV_LOC, base.c_str(),
                 errno ? strerror(errno) : "-");
    return 1;
  }
  // Copied into an own string, so the paths built below do not depend on the buffer behind made.
  std::string folder = made;
  tevqKesaLog *log = kesa->log();
  if (log) log->info("creating separate PDF merging folder %s ...", folder.c_str());
  if (log) log->info("exporting/merging selected PDFs to %s ...", target);
  int counter = 0, rc = 0;
  mergeParts_.clear();
  mergeRefused_.clear();
  if (exportChecked(folder.c_str(), &counter) != 0) {
    rc = 1;
  } else {
    // doc lives only in this block, so it is destroyed before the folder with its parts is
    // removed.
    tevqPdfDoc doc(target, estack);
    for (int i = 0; i < counter && rc == 0; ++i) {
      std::string part = folder + "/" + std::to_string(i) + ".pdf";
      if (doc.addPDF(part.c_str(), 0) != 0) {
        // A list whose PDF the merger cannot take apart: outside data, told
        // to the user as such by the caller.
        if (i < static_cast<int>(mergeParts_.size())) mergeRefused_ = mergeParts_[i];
        tev_err_push(estack, -1, "%s: addPDF() fails", TEV_LOC);
        rc = 1;
      }
    }
    if (rc == 0 && doc.exec() != 0) {
      tev_err_push(estack, -1, "%s: exec() fails", TEV_LOC);
      rc = 1;
    }
  }
  // Failures here leave only scratch files behind.
  tev_el_estack *scratch = tev_err_new();
  tev_rmdir(folder.c_str(), scratch);
  tev_err_free(scratch);
  return rc;
}

void tevqKesaLV::on_export() {
  tev_el_estack *estack = lvExpStack();
  ke_xml_config *cfg = kesa->config();
  QString start;
  // The configured folder is used only if the default setting is not "1" and a folder is set;
  // otherwise the mail folder is taken. If the choice is not writable, the mail folder and then
  // the current directory follow.
  if (cfg && !(cfg->fl_dta_dir_expimp_default && strcmp(cfg->fl_dta_dir_expimp_default, "1") == 0) &&
      cfg->fl_dta_dir && *cfg->fl_dta_dir)
    start = QString::fromLocal8Bit(cfg->fl_dta_dir);
  else
    start = QString::fromLocal8Bit(kesa->mailDir());
  if (!lvExpWritableDir(start)) start = QString::fromLocal8Bit(kesa->mailDir());
  if (!lvExpWritableDir(start)) start = QDir::currentPath();
  QString startFolder = start;
  start += QLatin1Char('/');

  tevq_kesa_lv_data *d = nullptr;
  // From here on a null d stands for the merge: it skips the date questions and makes exportFile()
  // merge the ticked PDFs.
  bool merge = anyChecked();
  std::string name;
  if (merge) {
    name = "Listen";
  } else {
    d = itemData(lv_->currentItem());
    if (!d || !(d->flags & TEVQ_KESA_LV_FL_EXPORT)) return;
    name = ke_lv_export_name(d);
  }

  // Stays null unless a new date was really written, and null means that the entry itself is
  // exported.
  const char *rewritten = nullptr;
  if (d && ke_lv_is_dta(d->s_type)) {
    if (tevq_ask("&Ja", "&Nein", nullptr, 1, "Möchten Sie ein Ausführungsdatum eingeben?") == 10)
      rewritten = changeADat(d);
  } else if (d && ke_lv_is_sepa(d->s_type)) {
    if (tevq_ask("&Ja", "&Nein", nullptr, 1,
                 "Möchten Sie die Überweisung als SEPA-Terminüberweisung exportieren, sodass das "
                 "Ausführungsdatum vom Tag der Einreichung abweicht?") == 10) {
      bool abort = false;
      rewritten = changeADatSepa(d, &abort);
      if (abort) return;
    }
  }

  bool rejected = false;
  std::string suffix = ke_lv_export_suffix(d, &rejected);
  if (rejected && kesa->log())
    kesa->log()->info("export suffix '%s' of %s not used", d->s_desc2, d->fname ? d->fname : "");
  QString chosen = tevq_getSaveFileName(
      this, QStringLiteral("t.e.v. KesaOnline - Dateinamen wählen"),
      start + QString::fromLatin1(name.c_str()),
      QStringLiteral("*") + QString::fromLatin1(suffix.c_str()));
  if (chosen.isEmpty()) return;

  QString chosenDir = QFileInfo(chosen).absolutePath();
  // The user is asked about keeping the folder only if it differs from the suggested one. The
  // fields are passed by address so that the answer can be stored in the configuration.
  if (cfg && QDir(chosenDir) != QDir(startFolder) && QFileInfo(chosenDir).isDir())
    kesa->askConfigDirPermanent("den Datenexport", &cfg->fl_dta_dir_expimp_default, &cfg->fl_dta_dir,
                                chosenDir.toLocal8Bit().constData());

  lvExpBusy(true);
  std::string file = ke_lv_export_apply_suffix(chosen.toLocal8Bit().toStdString(), suffix);
  bool ok = true;
  // The rewritten copy is already deciphered, so it is just copied; exportFile() would start again
  // from the stored list and lose the new date.
  if (rewritten) {
    if (tev_cp(rewritten, file.c_str(), estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_cp() fails", TEV_LOC);
      ok = false;
    }
  } else if (exportFile(d, file.c_str()) != 0) {
    if (d)
      tev_err_push(estack, -1, "%s: exportFile() fails; (fname: '%s', s_desc: '%s')", TEV_LOC,
                   d->fname ? d->fname : "", d->s_desc ? d->s_desc : "");
    else
      tev_err_push(estack, -1, "%s: exportFile() fails", TEV_LOC);
    ok = false;
  }
  // Ends the busy state before either message is shown, on success as well as on failure.
  lvExpBusy(false);
  if (!ok) {
    if (!reportRefusedMerge()) tevq_internalError(TEV_LOC);
    return;
  }
  QByteArray info = QStringLiteral("Der Export in die Datei '%1' wurde durchgeführt.")
                       .arg(QString::fromLocal8Bit(file.c_str()))
                       .toLatin1();
  kesa->showConditionalInfo(TEVQ_KESA_CINFO_EXPORT, false, info.constData());
}

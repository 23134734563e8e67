/*
 * Carries out creating an employee, ending or deleting one, and adding or deleting a
 * recalculation. Each row owns a pers_userdata; the handlers start from the current row, change
 * files in the current period folder, and then bring the rows into line with the disk. The
 * employee window behind tab_->pers() may show the same data, so it is saved before an employee is
 * created or moved to the other list, and reset before its row is destroyed. How an exit is
 * handled depends on the previous period's file, which getPrevMoVal reads.
 */
#include "tevqKesaPersListTabListCurrent.h"


#include <unistd.h>

#include <QHBoxLayout>
#include <QTreeWidgetItem>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_common_misc.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "personal_fmt_name.h"
#include "tevQListViewItem.h"
#include "tev_file_nofollow.h"
#include "tev_estack.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaNb.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// Shared by all lists of this class. While it is empty, removeFile falls back to
// tev_nofollow_unlink.
tevqKesaPersListTabListCurrent::Remover g_remover;

bool isSet(const char *v) { return v && *v; }

// A text for a rich-text message box: the characters of markup escaped.
std::string rich(const char *text) {
  // Null becomes an empty text. The bytes are read and returned as Latin-1, so umlauts survive,
  // while a less-than sign in a name becomes an entity and is not taken for a tag by the message
  // box.
  QString s = QString::fromLatin1(text ? text : "").toHtmlEscaped();
  QByteArray b = s.toLatin1();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace

// Takes effect at the next removal, also for lists that exist already; an empty function restores
// the default removal.
void tevqKesaPersListTabListCurrent::setRemover(Remover remover) { g_remover = std::move(remover); }

tevqKesaPersListTabListCurrent::tevqKesaPersListTabListCurrent(tevqKesaPersListTabImpl *tab,
                                                               tevqKesaIf *kesa)
    : tevqKesaPersListTabList(tab, kesa) {
  pbNew_ = new tevqKesaPushButton("Neuer Mitarbeiter", this);
  pbAustr_ = new tevqKesaPushButton("Austritt", this);
  pbNb_ = new tevqKesaPushButton("Korrektur Vormonat", this);
  for (QPushButton *b : {pbNew_, pbAustr_, pbNb_}) {
    b->setMinimumHeight(28);
    buttonRow()->addWidget(b);
  }
  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaPersListTabListCurrent::on_pb_new);
  connect(pbAustr_, &QPushButton::clicked, this, &tevqKesaPersListTabListCurrent::on_pb_austr);
  connect(pbNb_, &QPushButton::clicked, this, &tevqKesaPersListTabListCurrent::on_pb_nb);
  if (kesa) connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersListTabListCurrent::hdlModInfo);
  // syncControls never touches pbNew_, so its state is settled here; the other two buttons are set
  // again there whenever it runs.
  if (readOnly()) {
    pbNew_->setEnabled(false);
    pbAustr_->setEnabled(false);
    pbNb_->setEnabled(false);
  }
  if (kesa && kesa->currentMo() == 1) pbNb_->setEnabled(false);
}

tevQListViewItem *tevqKesaPersListTabListCurrent::add(QTreeWidgetItem *parent, pers_userdata *pu) {
  TEVQ_ASSERT(parent && pu && pu->p);
  // Main rows come in through the inherited add(pu); this overload accepts the two recalculation
  // types alone.
  TEVQ_ASSERT(pu->type == SPOOL_FT_PERSONAL_NEU || pu->type == SPOOL_FT_PERSONAL_NACH);
  auto *item = new tevQListViewItem(parent);
  // The row takes over pu together with its release function, so pointers to this data must not be
  // used once the row is deleted.
  item->setUserData(pu, pers_userdata_free);
  item->setText(kColName, tevqKesaPersNbText(pu->type, pu->month, pu->year));
  // Top-level rows need their expander as soon as one of them has a child; without it the child
  // rows could not be opened with the mouse.
  listView()->setRootIsDecorated(true);
  return item;
}

void tevqKesaPersListTabListCurrent::syncDisplay(pers_userdata *pu) {
  TEVQ_ASSERT(pu && pu->p);
  // The row is redrawn from its own userdata; the pu passed in merely supplies the personnel
  // number. An employee without a row in this list is ignored.
  if (QTreeWidgetItem *item = findPnr(pu->pnr)) fillMainRow(item, userdataOf(item));
}

void tevqKesaPersListTabListCurrent::syncControls() {
  pers_userdata *pu = currentUserdata();
  if (pu) {
    // The button serves both kinds of row, and on_pb_austr branches on the same type, so label and
    // action must be changed together.
    pbAustr_->setText(pu->type != SPOOL_FT_PERSONAL ? "Löschen" : "Austritt");
    // With no current row, or one whose person group the user may not see, both buttons are off.
    const bool on = pu->permitted && !readOnly();
    pbAustr_->setEnabled(on);
    pbNb_->setEnabled(on);
  } else {
    pbAustr_->setEnabled(false);
    pbNb_->setEnabled(false);
  }
  tevqKesaPersListTabList::syncControls();
}

void tevqKesaPersListTabListCurrent::hdlModInfo(tevq_kesa_mod_info info, const QWidget *,
                                                void *data) {
  if (info != TEVQ_KESA_MOD_INFO_DATES || !data) return;
  auto *d = static_cast<const tevq_kesa_mod_info_dates *>(data);
  // A personnel number of -1 names no employee, so there is no row to look for.
  if (d->pnr == -1) return;
  QTreeWidgetItem *item = findPnr(d->pnr);
  // A row the user may not see must not reveal an exit date through this notification.
  if (!item || !userdataOf(item)->permitted) return;
  // A null date clears the cell, so a removed exit date disappears from the list at once.
  item->setText(kColAdat, QString::fromLatin1(d->adat ? d->adat : ""));
}

void tevqKesaPersListTabListCurrent::newPnr(int pnr) {
  if (readOnly()) return;
  int psgrp = 0;
  // Root gets group 1 without a query. For others isPermitted fills in a group they may use, and
  // without one the wizard is not opened.
  if (kesa->userIsRoot()) {
    psgrp = 1;
  } else if (!kesa->isPermitted(TEVQ_KESA_PERM_PSGRP_ANY, -1, -1, &psgrp)) {
    tevq_stdError("%s",
                  "Sie haben keinen Zugriff auf eine Personalgruppe dieser Firma und "
                  "können deshalb keine neuen Mitarbeiter anlegen.");
    return;
  }
  tevqKesaPers *pers = tab_->pers();
  // The record open in the employee window is written first; if that fails, no new employee is
  // started. A save conflict returns without a message from here, while other failures are logged
  // and reported.
  if (const int saved = pers ? pers->save(false, nullptr) : 0; saved != 0) {
    if (saved != tevqKesaPers::kSaveConflict) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  auto wizard = std::make_unique<tevqKesaPersNew>(kesa, psgrp, window());
  if (!kePersDialogReady(wizard->isValid(), "tevqKesaPersNew", TEV_LOC)) return;
  // Zero, which on_pb_new passes, leaves the wizard without a preset number.
  if (pnr != 0) wizard->setPnr(pnr);
  if (tevq_execDialog(wizard.get()) == QDialog::Accepted) {
    const int created = wizard->newPnr();
    TEVQ_ASSERT(created);
    // A main file is named by the personnel number alone, so month and year are passed as 0.
    const std::string path =
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, created, 0, 0, kesa->currentZrDir());
    tev_file_stamp stamp;
    // The record is read back from the file, which also yields the stamp that the row keeps for
    // this state of the file. Ownership of p passes to the userdata below.
    l_xml2_el_personal *p = readRecord(kesa, path, &stamp, wd_err_anchor());
    if (!p) {
      tevq_errCode(-1, "%s: personalParse() fails", TEV_LOC);
      TEVQ_ASSERT(0);
    }
    pers_userdata *pu = pers_userdata_new();
    pu->stamp = stamp;
    pu->pnr = created;
    pu->month = kesa->currentMo();
    pu->type = SPOOL_FT_PERSONAL;
    pu->p = p;
    pu->cr_by_dat_wizard = ke_xml_same_text(pu->p->cr_by_dat_wizard, "1");
    // A record without a person group is checked as group 0.
    pu->permitted =
        kesa->isPermitted(TEVQ_KESA_PERM_PSGRP, -1, pu->p->psgrp ? atoi(pu->p->psgrp) : 0);
    add(pu);
    // The first row of a list that was empty is selected by position, later ones by their data.
    if (count() == 1)
      selectFirst();
    else
      setSelected(pu);
  }
  // The wizard is destroyed before the main window is raised, so that the window comes to the
  // front with no dialog left above it.
  wizard.reset();
  window()->raise();
  window()->activateWindow();
}

bool tevqKesaPersListTabListCurrent::removeFile(const std::string &path) {
  const int rc = g_remover ? g_remover(path.c_str()) : tev_nofollow_unlink(path.c_str());
  // errno is looked at only when the removal has failed. A file that is already gone counts as
  // success, so a deletion that stopped halfway can simply be repeated.
  if (rc == 0 || errno == ENOENT) return true;
  // Refused removals (EPERM, EACCES) are failures as well: the file is
  // still there, so the row stays and the user learns which file it is.
  tevq_err("%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("tev_unlink()"));
  return false;
}

int tevqKesaPersListTabListCurrent::deletePnr(int pnr) {
  const std::string dir = kesa->currentZrDir();
  std::vector<std::string> names;
  tev_el_estack *estack = wd_err_anchor();
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, estack) != 0) {
    tevq_err("%s: tevqKesaSpool::listFiles() fails", TEV_LOC);
    return 1;
  }
  // The main file goes last: when a removal is refused, the employee is
  // still there with its main file.
  std::string main;
  for (const std::string &name : names) {
    const int type = tevqKesaSpool::fileType(QString::fromLatin1(name.c_str()));
    // File types above SPOOL_FT_PERSONAL_LSUM do not belong to the files removed here, so their
    // names are not even parsed.
    if (type > SPOOL_FT_PERSONAL_LSUM) continue;
    int p = 0, mo = 0, year = 0, t = 0;
    tevqKesaSpool::parseFileName(name.c_str(), &p, &mo, &year, &t);
    if (p != pnr) continue;
    if (type == SPOOL_FT_PERSONAL) {
      main = name;
      continue;
    }
    // The first refusal ends the loop. Files removed before it stay removed, but the main file is
    // untouched, so the employee can still be loaded and deleted again.
    if (!removeFile(dir + "/" + name)) return 1;
  }
  // An employee without a main file is no error; the result is then 0 once the other files are
  // gone.
  if (!main.empty() && !removeFile(dir + "/" + main)) return 1;
  return 0;
}

void tevqKesaPersListTabListCurrent::deleteRow(QTreeWidgetItem *item) {
  // The employee window may still refer to this row's data, so it lets go before the row and its
  // userdata are destroyed.
  if (tevqKesaPers *pers = tab_->pers()) pers->resetCurrent();
  delete item;
}

void tevqKesaPersListTabListCurrent::on_pb_austr() {
  QTreeWidgetItem *item = listView()->currentItem();
  if (!item) return;
  pers_userdata *pu = userdataOf(item);
  TEVQ_ASSERT(pu);
  if (pu->type == SPOOL_FT_PERSONAL_NEU || pu->type == SPOOL_FT_PERSONAL_NACH)
    austrNb(item, pu);
  else
    austrMain(item, pu);
}

void tevqKesaPersListTabListCurrent::austrNb(QTreeWidgetItem *item, pers_userdata *pu) {
  const char *kind = pu->type == SPOOL_FT_PERSONAL_NEU ? "Neu" : "Nach";
  // A recalculation made by the date wizard may be undone only there.
  if (pu->cr_by_dat_wizard) {
    tevq_stdError(
        "<qt>Eine vom Ein-/Austrittsdatums-Assistent erstellte %sberechnung kann nicht "
        "manuell gelöscht werden.<br /><p>Bitte benutzen Sie den Datums-Assistent "
        "(Registerkarte Stamm>Allgemein).</p></qt>",
        kind);
    return;
  }
  // tevq_ask numbers its buttons from 10, so "Ja" is 10 here, and 11 and 12 are the second and
  // third buttons in the questions below. For month 3 of 2024 and kind "Neu" the text reads
  // "Neuberechnung 03.2024 löschen?".
  if (tevq_ask("&Ja", "&Nein", nullptr, 2, "%sberechnung %02d.%04d löschen?", kind, pu->month,
               pu->year) != 10)
    return;
  // The values are copied because resyncPnrNeuNach deletes the child rows and with them pu.
  const int pnr = pu->pnr, type = pu->type, mo = pu->month, year = pu->year;
  const std::string dir = kesa->currentZrDir();
  setSelected(pnr);
  bool ok = removeFile(tevqKesaSpool::fileName(type, pnr, mo, year, dir.c_str()));
  // A "Neu" recalculation has a second file, its base, under the same number and period. It is
  // tried only after the first file has gone.
  if (ok && type == SPOOL_FT_PERSONAL_NEU)
    ok = removeFile(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_BASE, pnr, mo, year, dir.c_str()));
  // A failure does not return: the rows are still read again below, so they show the files that
  // are left after a partial removal.
  if (!ok) tevq_internalError(TEV_LOC);
  (void)item;
  if (resyncPnrNeuNach(pnr) != 0) {
    tevq_err("%s: resyncPnrNeuNach() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaPersListTabListCurrent::austrMain(QTreeWidgetItem *item, pers_userdata *pu) {
  bool noPrev = false, hasAdat = false, isDel = false;
  std::string adat;
  if (getPrevMoVal(pu->pnr, &noPrev, &hasAdat, &isDel, &adat) != 0) {
    tevq_err("%s: getPrevMoVal() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Compares whole months. With May 2024 as the current period, an exit in April 2024 or in any
  // month of 2023 sets this, while one in May 2024 does not.
  bool exitBefore = false;
  if (hasAdat) {
    TEVQ_ASSERT(!adat.empty());
    int d = 0, m = 0, y = 0;
    mx_common_date_split(adat.c_str(), &d, &m, &y);
    exitBefore = y < kesa->currentYear() || (y == kesa->currentYear() && m < kesa->currentMo());
  }
  const std::string name = rich(personalFmtName(pu->p));
  // No main file in the previous period means the employee began in this one, so complete deletion
  // is offered besides an exit date.
  if (noPrev) {
    const int a = tevq_ask("Abbrechen", "Löschen", "Austritt eintragen", 1,
                           "<qt>Der Mitarbeiter mit der Personalnummer %06d (%s) wurde in diesem "
                           "Monat angelegt.<br /><br />Möchten Sie die Daten wieder komplett "
                           "löschen oder ein Austrittsdatum eingeben?</qt>",
                           pu->pnr, name.c_str());
    if (a == 11) {
      if (deletePnr(pu->pnr) != 0) {
        tevq_err("%s: deletePnr() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
        return;
      }
      // Reached only after deletePnr has succeeded; this also frees pu, which must not be used
      // afterwards.
      deleteRow(item);
    } else if (a == 12) {
      emit austr();
    }
    return;
  }
  // The employee was marked as having left in the previous period, or the exit lies before the
  // current month, so a move to the other list is offered.
  if (isDel || exitBefore) {
    const int a =
        tevq_ask("Abbrechen", "Ausgeschieden", "Austritt eintragen", 1,
                 "<qt>Soll der Mitarbeiter mit der Personalnummer %06d (%s) in die Liste der "
                 "ausgeschiedenen Mitarbeiter übertragen werden, oder wollen Sie ein verändertes "
                 "Austrittsdatum eintragen?</qt>",
                 pu->pnr, name.c_str());
    if (a == 11) {
      // Deleting the main row would take its child rows along, so recalculations must be removed
      // first.
      if (item->childCount() > 0) {
        tevq_stdError("%s", "Bitte entfernen Sie zuerst die eingetragenen Neu/Nachberechnungen.");
        return;
      }
      // Pending input in the employee window has to reach the file before the record is moved.
      if (!saveShown()) return;
      // The first flag gives the direction, true for leaving; the second is set just for
      // corrections, in the other list. The row goes only after this has succeeded.
      if (const int moved = setAusgeschieden(pu, true, false); moved != 0) {
        if (moved != tevqKesaPers::kSaveConflict) {
          tevq_err("%s: setAusgeschieden() fails", TEV_LOC);
          tevq_internalError(TEV_LOC);
        }
        return;
      }
      deleteRow(item);
    } else if (a == 12) {
      emit austr();
    }
    return;
  }
  // An employee who is neither new nor gone gets no question; the signal leaves entering the date
  // to its receiver.
  emit austr();
}

void tevqKesaPersListTabListCurrent::on_pb_nb() {
  if (readOnly()) return;
  QTreeWidgetItem *item = listView()->currentItem();
  if (!item) return;
  // On a recalculation row the employee above it is meant, as the dialog needs the main record.
  if (item->parent()) item = item->parent();
  pers_userdata *pu = userdataOf(item);
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (!isSet(pu->p->edat)) {
    tevq_stdError("%s",
                  "<qt>Korrektur Vormonat ist bei unvollständigen Personaldaten nicht "
                  "möglich. Das Eintrittsdatum ist nicht vorhanden.  <br /> </qt>");
    return;
  }
  if (pu->type != SPOOL_FT_PERSONAL) return;
  auto nb =
      std::make_unique<tevqKesaNb>(kesa, pu->pnr, pu->p->name ? pu->p->name : "", false, window());
  // A row is added only if the dialog was accepted, produced one of the two recalculation types
  // and named the file it made.
  if (tevq_execDialog(nb.get()) == QDialog::Accepted &&
      (nb->kind() == SPOOL_FT_PERSONAL_NEU || nb->kind() == SPOOL_FT_PERSONAL_NACH) &&
      !nb->createdFile().empty()) {
    const std::string path = nb->createdFile();
    tev_file_stamp stamp;
    l_xml2_el_personal *p = readRecord(kesa, path, &stamp, wd_err_anchor());
    if (!p) {
      tevq_errCode(-1, "%s: personalParse() fails", TEV_LOC);
      TEVQ_ASSERT(0);
    }
    pers_userdata *nu = pers_userdata_new();
    nu->stamp = stamp;
    // Number, month, year and type come from the file name, not from the record.
    tevqKesaSpool::parseFileName(path.c_str(), &nu->pnr, &nu->month, &nu->year, &nu->type);
    nu->p = p;
    nu->permitted = true;
    QTreeWidgetItem *child = add(item, nu);
    item->setExpanded(true);
    makeCurrent(child);
  }
  nb.reset();
  window()->raise();
  window()->activateWindow();
}

void tevqKesaPersListTabListCurrent::on_pb_new() { newPnr(0); }

int tevqKesaPersListTabListCurrent::resyncPnrNeuNach(int pnr) {
  QTreeWidgetItem *main = findPnr(pnr);
  if (!main) {
    tevq_err("%s: findPnr() %06d NULL", TEV_LOC, pnr);
    return 1;
  }
  pers_userdata *mainPu = userdataOf(main);
  // Runs backwards because each delete shifts the children behind it; counting upwards would skip
  // every second one.
  for (int i = main->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem *child = main->child(i);
    if (tab_->pers() && listView()->currentItem() == child) tab_->pers()->resetCurrent();
    delete child;
  }
  const std::string dir = kesa->currentZrDir();
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, wd_err_anchor()) != 0) {
    tevq_err("%s: tevqKesaSpool::listFiles() fails", TEV_LOC);
    return 1;
  }
  for (const std::string &name : names) {
    const int type = tevqKesaSpool::fileType(QString::fromLatin1(name.c_str()));
    // The base file of a "Neu" recalculation is left out here, so it gets no row of its own.
    if (type != SPOOL_FT_PERSONAL_NEU && type != SPOOL_FT_PERSONAL_NACH) continue;
    pers_userdata key;
    tevqKesaSpool::parseFileName(name.c_str(), &key.pnr, &key.month, &key.year, &key.type);
    if (key.pnr != pnr) continue;
    const std::string path = dir + "/" + name;
    tev_file_stamp stamp;
    l_xml2_el_personal *p = readRecord(kesa, path, &stamp, wd_err_anchor());
    if (!p) {
      tevq_errCode(-1, "%s: personalParse() fails", TEV_LOC);
      // Rows added so far stay; the recalculations not yet read are missing until the next
      // successful run.
      return 1;
    }
    pers_userdata *pu = pers_userdata_new();
    pu->stamp = stamp;
    pu->pnr = key.pnr;
    pu->month = key.month;
    pu->year = key.year;
    pu->type = key.type;
    pu->p = p;
    pu->cr_by_dat_wizard = ke_xml_same_text(pu->p->cr_by_dat_wizard, "1");
    // The child rows take the access right of their employee instead of checking the person group
    // again.
    pu->permitted = mainPu ? mainPu->permitted : true;
    add(main, pu);
    main->setExpanded(true);
  }
  return 0;
}

int tevqKesaPersListTabListCurrent::getPrevMoVal(int pnr, bool *noPrev, bool *hasAdat, bool *isDel,
                                                 std::string *adat) {
  *noPrev = *hasAdat = *isDel = false;
  adat->clear();
  tevqKesaSpool *spool = kesa->spool();
  int py = 0, pm = 0;
  // Without a spool or an earlier period there is nothing to compare with, which counts as success
  // with noPrev set.
  if (!spool ||
      !spool->getPrevZr(kesa->currentFkn(), kesa->currentYear(), kesa->currentMo(), &py, &pm)) {
    *noPrev = true;
    return 0;
  }
  const std::string dir = spool->dirName(kesa->currentFkn(), py, pm);
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    *noPrev = true;
    return 0;
  }
  l_xml2_el_personal *p = readRecord(kesa, path, wd_err_anchor());
  if (!p) {
    tevq_err("%s: personalParse() fails", TEV_LOC);
    return 1;
  }
  *isDel = p->is_del != nullptr;
  // An empty date does not count as an exit, so hasAdat implies a non-empty adat, as austrMain
  // asserts.
  if (isSet(p->adat)) {
    *hasAdat = true;
    *adat = p->adat;
  }
  // The record belongs to this method, and the date has been copied into a string by now. Nothing
  // of p may leave here.
  l_xml2_el_personal_free(p);
  return 0;
}

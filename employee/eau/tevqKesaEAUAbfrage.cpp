/*
 * Shows an employee's sick-note queries as list rows and turns the user's actions on them into
 * status changes. syncXML2Widgets fills the list, putting the answers of a loaded run into work
 * copies before addLvItem makes the rows; from then on the rows are the working state until
 * syncWidgets2XML writes them back. The key in fl_status decides the text shown, what on_pb_del
 * does and which fields an edit may change. Handlers that alter rows finish with syncControls,
 * which derives the buttons and the archive box from the rows alone.
 */
#include "tevqKesaEAUAbfrage.h"

#include <cstdlib>
#include <memory>

#include "ke_request_list_frame.h"
#include "ke_xml_eau.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevQListViewItem.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaEAUEdit.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRet.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

struct EauStatusDesc {
  const char *s_key;
  const char *text;
};

// Status "2" is built from the answers.
const EauStatusDesc v_status_desc[] = {
    {"0", "Neu"},     {"1", "Neu (Gesendet)"},        {"9", "Fehler"},
    {"3", "Stornieren"}, {"4", "Stornieren (Gesendet)"},
};

// Gives null for "2" as well as for unknown keys, so a caller has to treat "2" separately before
// it takes null as unknown.
const char *eauStatusText(const char *key) {
  for (const auto &d : v_status_desc)
    if (ke_xml_same_text(key, d.s_key)) return d.text;
  return nullptr;
}

// Numbers are compared by value, so "07" and "7" are the same query. Null or non-numeric text
// counts as 0.
long eauSeqNr(const char *text) { return text ? std::strtol(text, nullptr, 10) : 0; }

bool eauIsStatus(const l_xml2_el_eau_abfrage *q, const char *key) {
  return ke_xml_same_text(q->fl_status, key);
}

void eauSetText(char **field, const char *value) { ke_xml_set_text(field, value); }

// An answer that says the certificate is not there yet.
bool eauHasPendingAnswer(const l_xml2_el_eau_abfrage *q) {
  // Looks at the answers whatever the status is, unlike antwortMeldungContainsKzAktuelleAU. A
  // cancelled query in "3" still holds its answers, and the revoke in on_pb_del depends on finding
  // them.
  for (const xml2_list *l = q->antwort_list; l; l = l->next) {
    const auto *a = static_cast<const l_xml2_el_eau_antwort *>(l->v);
    if (a && ke_xml_same_text(a->kz_aktuelle_au, "4")) return true;
  }
  return false;
}

// Statuses that take the answers of the run results: a query not sent yet
// has none, and a sent cancellation keeps its status.
bool eauTakesAnswers(const l_xml2_el_eau_abfrage *q) {
  for (const char *k : {"1", "2", "3", "9"})
    if (eauIsStatus(q, k)) return true;
  return false;
}

}  // namespace

tevqKesaEAUAbfrage::tevqKesaEAUAbfrage(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, "pers_eau", false) {
  lv_ = keRequestListBuildView(this, "lv_eau", {{"Nr.", 40}, {"AU ab", 80}, {"Status", 0}}, 2,
                               true);

  cbArch_ = new tevqKesaCheckBox("archivierte eAU anzeigen", this);
  cbArch_->setObjectName(QStringLiteral(":cb_show_eau_arch"));
  // Right of the list's buttons, ending with the list, in their row.
  cbArch_->setGeometry(340, 392, 215, 20);
  cbArch_->setHelp(":cb_show_eau_arch");
  pbNew_ = new tevqKesaPushButton("Neu", this);
  // Passes out pbEdit_ and pbDel_ through the pointers, so it has to run before the connect call
  // and syncControls use them.
  keRequestListBuildButtons(this, pbNew_, &pbEdit_, &pbDel_);
  keRequestListConnect(this, lv_, pbNew_, pbEdit_, pbDel_);
  connect(cbArch_, &QCheckBox::toggled, this, &tevqKesaEAUAbfrage::on_cb_fl_show_eau_arch);
  tevqKesaPersConnectSub(sub, this);
  // The record screen's "Hilfe" shows the page's help.
  initOnlineHelp("eau", nullptr, false);
  // Needs the list, both buttons and the archive box to exist, because it dereferences all of
  // them.
  syncControls();
  ok_ = true;
}

// --- status -------------------------------------------------------------------

bool tevqKesaEAUAbfrage::isKnownStatus(const char *status) {
  return ke_xml_same_text(status, "2") || eauStatusText(status) != nullptr;
}

// An answer with "1" takes precedence over one with "4". A query in "2" with an answer "4" reads
// "Antwort von Krankenkasse (Meldedaten liegen (noch) nicht vor)".
std::string tevqKesaEAUAbfrage::getStatusDesc(const l_xml2_el_eau_abfrage *q) {
  TEVQ_ASSERT(q);
  if (!eauIsStatus(q, "2")) {
    if (const char *t = eauStatusText(q->fl_status)) return t;
    // Not a status of this program: shown with its key, never edited.
    return std::string("? (") + (q->fl_status ? q->fl_status : "") + ")";
  }
  std::string s = "Antwort von Krankenkasse ";
  if (antwortMeldungContainsKzAktuelleAU(q, "1")) {
    s += "(ungültige Krankenkasse)";
  } else {
    s += "(Meldedaten liegen";
    s += antwortMeldungContainsKzAktuelleAU(q, "4") ? " (noch) nicht " : " ";
    s += "vor)";
  }
  return s;
}

bool tevqKesaEAUAbfrage::antwortMeldungContainsKzAktuelleAU(const l_xml2_el_eau_abfrage *q,
                                                            const char *kz) {
  TEVQ_ASSERT(q);
  if (!eauIsStatus(q, "2")) return false;
  for (const xml2_list *l = q->antwort_list; l; l = l->next) {
    const auto *a = static_cast<const l_xml2_el_eau_antwort *>(l->v);
    if (a && ke_xml_same_text(a->kz_aktuelle_au, kz)) return true;
  }
  return false;
}

// --- rows -----------------------------------------------------------------------

l_xml2_el_eau_abfrage *tevqKesaEAUAbfrage::queryOf(QTreeWidgetItem *item) {
  return keRequestListRecord<l_xml2_el_eau_abfrage>(item);
}

void tevqKesaEAUAbfrage::fmtLvItem(const l_xml2_el_eau_abfrage *q, QString &col0, QString &col1,
                                   QString &col2) {
  TEVQ_ASSERT(q);
  col0 = tevq_l1(q->seqnr ? q->seqnr : "");
  col1 = tevq_l1(q->au_ab_ag_dat ? q->au_ab_ag_dat : "");
  col2 = tevq_l1(getStatusDesc(q));
}

// A row is hidden when its flag is "on" and the box is unchecked. The box is read at the time of
// the call, so its state must be settled before rows are added.
bool tevqKesaEAUAbfrage::hiddenByArchive(const l_xml2_el_eau_abfrage *q) const {
  return ke_xml_same_text(q->fl_meld_archiviert, "on") && !cbArch_->isChecked();
}

QTreeWidgetItem *tevqKesaEAUAbfrage::addLvItem(const l_xml2_el_eau_abfrage *query) {
  TEVQ_ASSERT(query);
  l_xml2_el_eau_abfrage *copy = l_xml2_el_eau_abfrage_dup(query);
  // The row receives the duplicate together with its free function, so the copy is not freed here.
  QTreeWidgetItem *item = keRequestListNewRow(copy, l_xml2_el_eau_abfrage_free);
  lv_->addTopLevelItem(item);
  refreshRow(item);
  // Qt ignores setHidden on an item that is in no tree, so this must come after addTopLevelItem.
  item->setHidden(hiddenByArchive(copy));
  return item;
}

void tevqKesaEAUAbfrage::refreshRow(QTreeWidgetItem *item) {
  QString c0, c1, c2;
  fmtLvItem(queryOf(item), c0, c1, c2);
  item->setText(0, c0);
  item->setText(1, c1);
  item->setText(2, c2);
}

// With 5 as the highest number in the list the next query gets 6, and gaps below stay unused. The
// number is half of the key by which answers are matched, so two live queries must not share one.
int tevqKesaEAUAbfrage::getNextSeqNr() const {
  return static_cast<int>(keRequestListHighestSeqNr<l_xml2_el_eau_abfrage>(lv_, eauSeqNr) + 1);
}

void tevqKesaEAUAbfrage::showFirstVisible() {
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    if (it->isHidden()) continue;
    lv_->setCurrentItem(it);
    lv_->scrollToItem(it);
    it->setSelected(true);
    return;
  }
  // With an empty list, or with all rows hidden, nothing stays current and syncControls disables
  // the edit and delete buttons.
  lv_->setCurrentItem(nullptr);
}

// --- the page protocol ----------------------------------------------------------------

void tevqKesaEAUAbfrage::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  lv_->clear();
  {
    // Without the blocker the reset would emit toggled and run on_cb_fl_show_eau_arch in the
    // middle of the fill. The reset precedes the rows because addLvItem consults the box, so
    // archived queries start hidden.
    const QSignalBlocker block(cbArch_);
    cbArch_->setChecked(false);
  }
  // The page can be edited just when there is an employee record that is not marked is_del.
  setReadOnly(!(pu && pu->p && !pu->p->is_del));
  if (!pu || !pu->p) {
    setInputsEnabled(!readOnly());
    syncControls();
    return;
  }
  // The answers of the current period's run when it is loaded, else of the
  // last run before it.
  const xml2_list *answers = nullptr;
  if (kesa) {
    tevqKesaRet *ret = nullptr;
    if (kesa->ldCurrentMoRet() && kesa->currentMoRet() && kesa->currentMoRet()->isLoaded())
      ret = kesa->currentMoRet();
    else if (kesa->ldCurrentRet() && kesa->currentRet() && kesa->currentRet()->isLoaded())
      ret = kesa->currentRet();
    // With no loaded run answers stays null, the merge below does nothing and the rows show their
    // stored status.
    if (ret) answers = ret->personalEauAntwortList(pu->pnr);
  }
  for (const xml2_list *l = pu->p->eau_abfrage_list; l; l = l->next) {
    const auto *q = static_cast<const l_xml2_el_eau_abfrage *>(l->v);
    TEVQ_ASSERT(q);
    l_xml2_el_eau_abfrage *work = nullptr;
    if (eauTakesAnswers(q)) {
      for (const xml2_list *al = answers; al; al = al->next) {
        const auto *a = static_cast<const l_xml2_el_eau_antwort *>(al->v);
        // An answer belongs to a query when the number and the start date both agree. Number 3
        // with another date is skipped, so an answer to a different query that had the same number
        // is not attached.
        if (!a || eauSeqNr(a->seqnr) != eauSeqNr(q->seqnr) ||
            !ke_xml_same_text(a->au_ab_ag, q->au_ab_ag_dat))
          continue;
        // The work copy is made at the first match, without the stored answers, so the list holds
        // just those of this run. With no match work stays null and the query is shown as stored.
        if (!work) {
          work = l_xml2_el_eau_abfrage_dup(q);
          tev_xml2_el_list_free(work->antwort_list, l_xml2_el_eau_antwort_free);
          work->antwort_list = nullptr;
        }
        // The last matching answer decides: one with fehler followed by one without ends as "2",
        // the reverse order as "9".
        eauSetText(&work->fl_status, a->fehler ? "9" : "2");
        tev_xml2_el_list_append(&work->antwort_list, l_xml2_el_eau_antwort_dup(a));
      }
      // A cancellation not sent yet of a query whose certificate is still
      // pending is what the clerk asked for: it stays until a run sends it
      // (its answers are kept for a revoke).
      if (work && eauIsStatus(q, "3") && eauIsStatus(work, "2") && eauHasPendingAnswer(work))
        eauSetText(&work->fl_status, "3");
    }
    addLvItem(work ? work : q);
    l_xml2_el_eau_abfrage_free(work);
  }
  setInputsEnabled(!readOnly());
  // The list stays enabled on a read-only page too, so that queries can still be selected and
  // viewed.
  lv_->setEnabled(true);
  syncControls();
  showFirstVisible();
  syncControls();
}

void tevqKesaEAUAbfrage::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  // If the write-back fails, the list is left as it is and the answers are not stripped.
  if (!keRequestListWriteBack(lv_, &pu->p->eau_abfrage_list, l_xml2_el_eau_abfrage_new,
                              l_xml2_el_eau_abfrage_free, l_xml2_el_eau_abfrage_desc, fail,
                              TEV_LOC))
    return;
  // The answers come from the run results at every fill and are never
  // stored; the status they gave stays.
  for (xml2_list *l = pu->p->eau_abfrage_list; l; l = l->next) {
    auto *q = static_cast<l_xml2_el_eau_abfrage *>(l->v);
    tev_xml2_el_list_free(q->antwort_list, l_xml2_el_eau_antwort_free);
    // The list was just freed, so the pointer must be cleared or the record would keep a dangling
    // one.
    q->antwort_list = nullptr;
  }
}

void tevqKesaEAUAbfrage::onValidate(bool &) {}

void tevqKesaEAUAbfrage::hdlKNavigateTo(tevqKesaKNav *nav) {
  keRequestListTakeNav(nav, "EAU_ABFRAGE_LIST:EAU_ABFRAGE", this, lv_);
}

void tevqKesaEAUAbfrage::on_ok() { accept(); }

// --- actions ------------------------------------------------------------------------------

void tevqKesaEAUAbfrage::on_pb_new() {
  if (readOnly()) return;
  auto dlg = std::make_unique<tevqKesaEAUEdit>(kesa, nullptr);
  keRequestListRunNew(
      dlg.get(), "tevqKesaEAUEdit", TEV_LOC, lv_,
      [this](tevqKesaEAUEdit *edit) {
        // getResult hands over a record that this callback owns; it is freed once addLvItem has
        // made the row's duplicate.
        l_xml2_el_eau_abfrage *r = edit->getResult();
        TEVQ_ASSERT(r);
        TEVQ_ASSERT(!r->seqnr);
        // The number is taken before the new row is added. Status "0" then makes the query
        // editable and deletable until the status moves on.
        const std::string nr = std::to_string(getNextSeqNr());
        eauSetText(&r->seqnr, nr.c_str());
        eauSetText(&r->fl_status, "0");
        QTreeWidgetItem *it = addLvItem(r);  // the row keeps its own copy
        l_xml2_el_eau_abfrage_free(r);
        return it;
      },
      [this] { syncControls(); });
}

void tevqKesaEAUAbfrage::on_pb_edit() {
  if (QTreeWidgetItem *cur = lv_->currentItem()) on_lv_select(cur);
}

void tevqKesaEAUAbfrage::on_lv_select(QTreeWidgetItem *item) {
  TEVQ_ASSERT(item);
  l_xml2_el_eau_abfrage *q = queryOf(item);
  TEVQ_ASSERT(q);
  // A read-only page or a query of unknown status only shows the query.
  const bool frozen = readOnly() || !isKnownStatus(q->fl_status);
  keRequestListRunEdit(
      std::make_unique<tevqKesaEAUEdit>(kesa, q, frozen), "tevqKesaEAUEdit", TEV_LOC,
      [this, q, item, frozen](tevqKesaEAUEdit *dlg) {
        if (frozen) return;
        l_xml2_el_eau_abfrage *r = dlg->getResult();
        TEVQ_ASSERT(r);
        // Past status "0" just the archive flag is taken over, matching the inputs the dialog
        // leaves enabled. No column shows that flag, so that branch needs no refreshRow.
        if (eauIsStatus(q, "0")) {
          eauSetText(&q->au_ab_ag_dat, r->au_ab_ag_dat);
          eauSetText(&q->gd, r->gd);
          eauSetText(&q->fl_meld_durch_an, r->fl_meld_durch_an);
          eauSetText(&q->fl_meld_archiviert, r->fl_meld_archiviert);
          refreshRow(item);
        } else {
          eauSetText(&q->fl_meld_archiviert, r->fl_meld_archiviert);
        }
        l_xml2_el_eau_abfrage_free(r);
        if (hiddenByArchive(q)) item->setHidden(true);
      },
      [this] { syncControls(); });
}

// First picks an action from the status, then asks, then applies it. Statuses that allow nothing
// return before the question, so the switch sees a confirmed action.
void tevqKesaEAUAbfrage::on_pb_del() {
  QTreeWidgetItem *cur = nullptr;
  l_xml2_el_eau_abfrage *q = nullptr;
  if (!keRequestListDeleteTarget(readOnly(), lv_, &cur, &q)) return;
  enum { kDelete, kCancel, kRevoke } action;
  const char *confirm = nullptr;
  const char *question = nullptr;
  if (eauIsStatus(q, "0")) {
    action = kDelete;
    confirm = "Ja, löschen";
    question = "Abfrage #%s (AU ab: '%s') löschen - Sicher?";
  } else if (eauIsStatus(q, "1") ||
             (eauIsStatus(q, "2") && antwortMeldungContainsKzAktuelleAU(q, "4"))) {
    // Cancelling keeps the row and sets it to "3"; the query is not removed, because a run still
    // has to send the cancellation.
    action = kCancel;
    confirm = "Ja, stornieren";
    question = "Abfrage #%s (AU ab: '%s') stornieren - Sicher?";
  } else if (eauIsStatus(q, "2")) {
    tevq_stdWarning("Eine Abfrage für die bereits Antwortdaten von der Krankenkasse vorliegen darf "
                    "nicht gelöscht werden.");
    return;
  } else if (eauIsStatus(q, "3")) {
    action = kRevoke;
    confirm = "Ja, Storno widerrufen";
    question = "Storno Abfrage #%s (AU ab: '%s') widerrufen - Sicher?";
  } else if (eauIsStatus(q, "4")) {
    tevq_stdWarning("Das Storno wurde bereits übertragen und kann nicht rückgängig gemacht werden. "
                    "Erstellen Sie ggf. eine neue Abfrage.");
    return;
  } else {
    return;  // "9" and unknown states: nothing to delete
  }
  if (!keRequestListConfirm(kesa, confirm, question, q->seqnr ? q->seqnr : "",
                            q->au_ab_ag_dat ? q->au_ab_ag_dat : ""))
    return;
  switch (action) {
    case kDelete:
      delete cur;
      // Deleting the item also takes it out of the tree. cur is cleared so that the refresh below
      // does not touch it.
      cur = nullptr;
      break;
    case kCancel:
      eauSetText(&q->fl_status, "3");
      break;
    case kRevoke:
      // The answers are merged anew at every fill: a pending one means the
      // query had been answered.
      eauSetText(&q->fl_status, eauHasPendingAnswer(q) ? "2" : "1");
      break;
  }
  if (cur) refreshRow(cur);
  syncControls();
}

void tevqKesaEAUAbfrage::on_lv_changed(QTreeWidgetItem *) { syncControls(); }

void tevqKesaEAUAbfrage::on_cb_fl_show_eau_arch(bool) {
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    it->setHidden(hiddenByArchive(queryOf(it)));
  }
  // The current row may just have been hidden, so the selection moves to the first row still
  // shown.
  showFirstVisible();
  syncControls();
}

void tevqKesaEAUAbfrage::syncControls() {
  QTreeWidgetItem *cur = lv_->currentItem();
  // A hidden row counts as no selection; otherwise the buttons would act on a query the user
  // cannot see.
  if (cur && cur->isHidden()) cur = nullptr;
  const l_xml2_el_eau_abfrage *q = cur ? queryOf(cur) : nullptr;
  if (cur) TEVQ_ASSERT(q);
  if (!q) {
    pbEdit_->setEnabled(false);
    pbDel_->setEnabled(false);
  } else {
    pbEdit_->setText("Ansehen");
    pbEdit_->setEnabled(true);
    // Stays false for a read-only page, for "4", "9" and for unknown keys. For "2" it depends on a
    // pending answer, the same condition that on_pb_del applies.
    bool del = false;
    if (readOnly()) {
    } else if (eauIsStatus(q, "0")) {
      pbEdit_->setText("Bearbeiten");
      pbDel_->setText("Löschen");
      del = true;
    } else if (eauIsStatus(q, "1") || eauIsStatus(q, "3")) {
      pbDel_->setText("Stornieren");
      del = true;
    } else if (eauIsStatus(q, "2")) {
      pbDel_->setText("Stornieren");
      del = antwortMeldungContainsKzAktuelleAU(q, "4");
    } else if (eauIsStatus(q, "4")) {
      pbDel_->setText("Stornieren");
    }
    pbDel_->setEnabled(del);
  }
  bool archived = false, hidden = false;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    const l_xml2_el_eau_abfrage *r = queryOf(it);
    if (r && ke_xml_same_text(r->fl_meld_archiviert, "on")) archived = true;
    if (it->isHidden()) hidden = true;
  }
  // setChecked would emit toggled, whose handler calls back into this method.
  const QSignalBlocker block(cbArch_);
  // With one archived row hidden the box is unchecked but enabled. Once that row is shown it is
  // checked and enabled, and with no archived rows it is unchecked and disabled.
  cbArch_->setChecked(archived && !hidden);
  cbArch_->setEnabled(hidden || cbArch_->isChecked());
}

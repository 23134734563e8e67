/*
 * Shows an employee's A1 applications as a list and lets the user add, edit, delete or cancel
 * them. Each row holds its own copy of a record: syncXML2Widgets() makes the copies, the actions
 * change only them, and syncWidgets2XML() writes the list back to the employee. The flags fl_send
 * and fl_storno together form the state of an application, which decides what the delete button
 * does. Actions that alter rows or their state end in syncControls(), which adjusts the buttons to
 * the current row.
 */
#include "tevqKesaA1Antrag.h"

#include <QPixmap>

#include <cstdio>
#include <memory>
#include <string>

#include "ke_embed_ke_employee.h"
#include "ke_request_list_frame.h"
#include "ke_xml_a1.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "tevQListViewItem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaA1AntragWizard.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

bool a1ListIsOn(const char *v) { return ke_xml_same_text(v, "on"); }

// "dd.mm.yy" of a "dd.mm.yyyy" date; empty when absent.
std::string a1ListShortDate(const char *date) {
  // "01.03.2025" becomes "01.03.25". An absent date gives an empty string, on which fmtLvItem()
  // relies to leave out the dash.
  if (!date || !*date) return {};
  int d = 0, m = 0, y = 0;
  mx_common_date_split(date, &d, &m, &y);
  char buf[32];
  // The year modulo 100 keeps two digits for any year.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d, m, ((y % 100) + 100) % 100);
  return buf;
}

QPixmap a1ListNewPicture() {
  QPixmap pm;
  pm.loadFromData(ke_embed_a1_new_png, static_cast<uint>(ke_embed_a1_new_png_len), "PNG");
  return pm;
}

}  // namespace

tevqKesaA1Antrag::tevqKesaA1Antrag(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, "pers_a1", false) {
  // The column order is tied to fmtLvItem(), which returns its texts in this sequence, and to the
  // start columns passed to setTexts(). Moving a column means changing all of them.
  lv_ = keRequestListBuildView(this, "lv_a1",
                               {{"Nr.", 25},
                                {"Art", 140},
                                {"Zeitraum", 110},
                                {"Entsendungsland", 0},
                                {"Storno", 45},
                                {"Gesendet", 60}},
                               3, false);
  pbNew_ = new tevqKesaPushButtonPixmap("Neu", a1ListNewPicture(), this);
  // Sets pbEdit_ and pbDel_, which the connections and syncControls() below use, so list and
  // buttons have to exist before those calls.
  keRequestListBuildButtons(this, pbNew_, &pbEdit_, &pbDel_);
  keRequestListConnect(this, lv_, pbNew_, pbEdit_, pbDel_);
  // The page has no validation of its own.
  tevqKesaPersConnectSub<tevqKesaA1Antrag>(sub, this, nullptr);
  initOnlineHelp("a1");
  syncControls();
  ok_ = true;
}

// --- rows -------------------------------------------------------------------

l_xml2_el_a1_antrag *tevqKesaA1Antrag::a1Of(QTreeWidgetItem *item) {
  return keRequestListRecord<l_xml2_el_a1_antrag>(item);
}

QStringList tevqKesaA1Antrag::fmtLvItem(const l_xml2_el_a1_antrag *a1) const {
  TEVQ_ASSERT(a1);
  QStringList out;
  out << tevq_l1(a1->seqnr ? a1->seqnr : "");
  const char *kind = "?";
  if (ke_xml_same_text(a1->type, "e"))
    kind = "Entsendung";
  else if (ke_xml_same_text(a1->type, "a"))
    kind = "Ausnahmevereinbarung";
  else if (ke_xml_same_text(a1->type, "gme1"))
    kind = "GME1";
  out << tevq_l1(kind);
  const std::string von = a1ListShortDate(a1->von), bis = a1ListShortDate(a1->bis);
  // The dash depends on the end date alone: a full period reads "01.03.25-28.02.27", a start
  // without end "01.03.25", an end without start "-28.02.27".
  out << tevq_l1(von + (bis.empty() ? "" : "-") + bis);
  std::string land;
  if (a1->land) {
    const mx_const *c = kesa ? kesa->currentConst() : nullptr;
    // Without constants, or with a key missing from the country list, the column shows the key and
    // a question mark, such as "152 ?".
    const mx_const_a1_land *l =
        c && c->a1_desc ? mx_const_a1_land_lookup(c->a1_desc->land_list, ke_xml_dec_value(a1->land))
                        : nullptr;
    land = std::string(a1->land) + " " + (l ? (l->name ? l->name : "") : "?");
  }
  out << tevq_l1(land);
  out << (a1ListIsOn(a1->fl_storno) ? QStringLiteral("Ja") : QString());
  out << (a1ListIsOn(a1->fl_send) ? QStringLiteral("Ja") : QString());
  return out;
}

// Rewrites the columns from the given index on and leaves those before it as they are.
void tevqKesaA1Antrag::setTexts(QTreeWidgetItem *item, int from) {
  const QStringList t = fmtLvItem(a1Of(item));
  for (int i = from; i < t.size(); ++i) item->setText(i, t[i]);
}

// Copies the record, so the caller keeps its own and may free it afterwards. The copy belongs to
// the row, which receives the matching free function.
tevQListViewItem *tevqKesaA1Antrag::addLvItem(const l_xml2_el_a1_antrag *a1) {
  TEVQ_ASSERT(a1);
  l_xml2_el_a1_antrag *copy = l_xml2_el_a1_antrag_dup(a1);
  if (!copy->seqnr) {
    // A record without a number gets the highest one in the list plus one: with 1, 2 and 5 present
    // it becomes 6, so gaps are not filled. Records that bring a number keep it.
    const int high = keRequestListHighestSeqNr<l_xml2_el_a1_antrag>(lv_, ke_xml_dec_value);
    ke_xml_set_text(&copy->seqnr, std::to_string(high + 1).c_str());
  }
  tevQListViewItem *item = keRequestListNewRow(copy, l_xml2_el_a1_antrag_free);
  setTexts(item, 0);
  lv_->addTopLevelItem(item);
  return item;
}

// --- the page protocol -------------------------------------------------------

void tevqKesaA1Antrag::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  // Rows of the previously shown employee go first, so that without an employee the page ends up
  // empty and read-only.
  lv_->clear();
  // An employee with a deletion mark only shows his applications.
  setReadOnly(!pu || !pu->p || pu->p->is_del);
  if (!pu || !pu->p) return;
  for (const xml2_list *l = pu->p->a1_antrag_list; l; l = l->next) {
    const auto *ap = static_cast<const l_xml2_el_a1_antrag *>(l->v);
    TEVQ_ASSERT(ap);
    addLvItem(ap);
  }
  setInputsEnabled(!readOnly());
  syncControls();
}

void tevqKesaA1Antrag::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  // A failure reported earlier is passed on untouched, and the employee's list is not written.
  if (fail) return;
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  keRequestListWriteBack(lv_, &pu->p->a1_antrag_list, l_xml2_el_a1_antrag_new,
                         l_xml2_el_a1_antrag_free, l_xml2_el_a1_antrag_desc, fail, TEV_LOC);
}

void tevqKesaA1Antrag::hdlKNavigateTo(tevqKesaKNav *nav) {
  keRequestListTakeNav(nav, "A1_ANTRAG_LIST:A1_ANTRAG", this, lv_);
}

void tevqKesaA1Antrag::on_ok() { accept(); }

// --- actions -----------------------------------------------------------------

void tevqKesaA1Antrag::on_pb_new() {
  if (readOnly()) return;
  auto wizard = std::make_unique<tevqKesaA1AntragWizard>(kesa, this);
  // The new row gets a copy of the wizard's record, so the wizard can be destroyed when this
  // method returns. If it has no record, no row is added.
  keRequestListRunNew(
      wizard.get(), "tevqKesaA1AntragWizard", TEV_LOC, lv_,
      [this](tevqKesaA1AntragWizard *w) -> QTreeWidgetItem * {
        return w->a1() ? addLvItem(w->a1()) : nullptr;
      },
      [this] { syncControls(); });
}

void tevqKesaA1Antrag::on_pb_edit() {
  if (QTreeWidgetItem *cur = lv_->currentItem()) on_lv_select(cur);
}

void tevqKesaA1Antrag::on_lv_select(QTreeWidgetItem *item) {
  TEVQ_ASSERT(item);
  l_xml2_el_a1_antrag *a1p = a1Of(item);
  TEVQ_ASSERT(a1p);
  // The read-only state is handed to the dialog instead of blocking the call, so a locked
  // application can still be opened for viewing. On success the dialog writes straight into the
  // row's record.
  keRequestListRunEdit(
      std::make_unique<tevqKesaA1AntragEdit>(kesa, a1p, this, readOnly()),
      "tevqKesaA1AntragEdit", TEV_LOC,
      [this, a1p, item](tevqKesaA1AntragEdit *dlg) {
        if (dlg->syncWidgets2XML(a1p) != 0) {
          tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
          TEVQ_ASSERT(0);
        }
        // Column 0 holds the number and is left alone.
        setTexts(item, 1);
      },
      [this] { syncControls(); });
}

// Neither flag set: the row is deleted. Sent only: it is turned into an unsent cancellation.
// Cancellation only: it is withdrawn, which restores the sent state. Both set: the cancellation
// has gone out and nothing can be changed.
void tevqKesaA1Antrag::on_pb_del() {
  QTreeWidgetItem *cur = nullptr;
  l_xml2_el_a1_antrag *p = nullptr;
  if (!keRequestListDeleteTarget(readOnly(), lv_, &cur, &p)) return;
  const bool sent = a1ListIsOn(p->fl_send), cancelled = a1ListIsOn(p->fl_storno);
  if (sent && cancelled) {
    tevq_stdWarning("Das Storno wurde bereits übertragen und kann nicht rückgängig gemacht werden");
    return;
  }
  enum { kDelete, kCancel, kWithdraw } action;
  const char *confirm = nullptr;
  const char *question = nullptr;
  if (cancelled) {
    action = kWithdraw;
    confirm = "Ja, Storno widerrufen";
    question = "Storno Antrag%s%s widerrufen - Sicher?";
  } else if (sent) {
    action = kCancel;
    confirm = "Ja, stornieren";
    question = "Antrag%s%s stornieren - Sicher?";
  } else {
    action = kDelete;
    confirm = "Ja, löschen";
    question = "Antrag%s%s löschen - Sicher?";
  }
  char text[200];
  // The two placeholders take " #" and the number, giving "Antrag #3 löschen - Sicher?", or
  // nothing at all when there is no number.
  std::snprintf(text, sizeof text, question, p->seqnr ? " #" : "", p->seqnr ? p->seqnr : "");
  if (!keRequestListConfirm(kesa, confirm, "%s", text)) return;
  switch (action) {
    case kDelete:
      // Deleting the item also takes it out of the tree. The row owns the record, so p must not be
      // used afterwards, and the null in cur keeps setTexts() below from touching the deleted row.
      delete cur;
      cur = nullptr;
      break;
    case kCancel:
      ke_xml_set_text(&p->fl_storno, "on");
      ke_xml_set_text(&p->fl_send, "off");
      break;
    case kWithdraw:
      ke_xml_set_text(&p->fl_storno, "off");
      ke_xml_set_text(&p->fl_send, "on");
      break;
  }
  // Cancelling and withdrawing change just the two flags, which are shown in columns 4 and 5.
  if (cur) setTexts(cur, 4);
  syncControls();
}

void tevqKesaA1Antrag::on_lv_changed(QTreeWidgetItem *) { syncControls(); }

void tevqKesaA1Antrag::syncControls() {
  QTreeWidgetItem *cur = lv_->currentItem();
  const bool on = cur && !readOnly();
  pbEdit_->setEnabled(on);
  pbDel_->setEnabled(on);
  // The label needs a record to look at, so with no current row or on a read-only page the button
  // is disabled and keeps its last text.
  if (on) {
    const l_xml2_el_a1_antrag *p = a1Of(cur);
    TEVQ_ASSERT(p);
    pbDel_->setText(a1ListIsOn(p->fl_send) ? "Stornieren" : "Löschen");
  }
}

/*
 * Shows a person's refund applications as a list with the maternity supplement fields below it,
 * and moves both between the widgets and the personal record. syncXML2Widgets fills the page and
 * syncWidgets2XML writes it back; in between, each row owns a copy of its application, which the
 * wizard edits. Creating, changing or deleting an application also marks or clears its days in the
 * absence calendar reached through ufz_. The month set by the last fill decides which calendar
 * month that is. syncControls has to follow each change of row, firm, check box or read-only
 * state.
 */
#include "tevqKesaPersErst.h"

#include <QHeaderView>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ke_pers_dialog_steps.h"
#include "tevqKesaPersBinderPage.h"
#include "ke_k_nav.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const_ufz_ids.h"
#include "mx_ufz.h"
#include "pers_erst_days.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tevQListViewItem.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqHeading.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersErstWizard.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersUfz.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

// The tag binds an entry field to the record and the name appears in the question about cleared
// fields. The table, erstMsgzSlot and the field list in the constructor are matched by index, so a
// change of order has to be made in all three.
struct ErstMsgzField {
  const char *tag, *name;
};
// The supplement's fields in the order of the question's list.
const ErstMsgzField kErstMsgzFields[6] = {
    {"MSGZ_PLAN_TERM", "voraussichtlicher Geburtstermin"},
    {"MSGZ_S_FRIST_BEG", "Beginn der Mutterschutzfrist"},
    {"MSGZ_S_FRIST_END", "Ende der Mutterschutzfrist"},
    {"MSGZ_BRUTTO", "Durchschnittliches Brutto"},
    {"MSGZ_NETTO", "Durchschnittliches Netto"},
    {"MSGZ_T_SATZ", "Zuschuss pro Tag"},
};

// Returns the address of the record's text pointer, so that the caller can read the value and also
// replace it. The index must be 0 to 5; it is not checked.
char **erstMsgzSlot(l_xml2_el_personal *p, int i) {
  char **fieldSlots[6] = {&p->msgz_plan_term, &p->msgz_s_frist_beg, &p->msgz_s_frist_end,
                     &p->msgz_brutto,    &p->msgz_netto,       &p->msgz_t_satz};
  return fieldSlots[i];
}

// A kind other than 1, 2 or 3 gives a blank, so such an application still gets its row in the
// list.
const char *erstArtText(const char *art) {
  if (ke_xml_same_text(art, "1")) return "Krankheit/Lohnfortzahlung";
  if (ke_xml_same_text(art, "2")) return "Beschäftigungsverbot";
  if (ke_xml_same_text(art, "3")) return "Mutterschaft";
  return " ";
}

using ErstPersonalPtr = std::unique_ptr<l_xml2_el_personal, void (*)(void *)>;
// A scratch record that frees itself. The actions below read the widgets into it in order to look
// at unsaved input without touching the person's record.
ErstPersonalPtr erstNewPersonal() {
  return ErstPersonalPtr(static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr)),
                         l_xml2_el_personal_free);
}

}  // namespace

// ufz may be null; applications are then kept in the list without marking the calendar.
tevqKesaPersErst::tevqKesaPersErst(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa,
                                   tevqKesaPersUfz *ufz)
    : tevqKesaDialog(sub, kesa, "pers_erst", false),
      ufz_(ufz),
      binder_(new tevqKesaXml(l_xml2_el_personal_desc)) {
  resize(565, 425);
  auto *nav = new tevqKesaDialogNav(99, this);
  // Its selection number shown beside the list while navigation is on.
  nav->setPos(10, 50);
  lblList_ = new tevQLabel("Erstattungsanträge:", this);
  lblList_->setGeometry(10, 5, 300, 15);
  lv_ = new tevqKesaListView(this, "lv_erst");
  lv_->setGeometry(10, 20, 445, 180);
  lv_->setColumnCount(3);
  lv_->setHeaderLabels(
      {QStringLiteral("Erstattungsgrund"), QStringLiteral("von"), QStringLiteral("bis")});
  lv_->setRootIsDecorated(false);
  // Rows stay in the order of the record's list, with new applications at the end.
  lv_->setSortingEnabled(false);
  lv_->setColumnLines(true, 0);
  lv_->setAutoResizeColumn(0);
  // The reason takes the width that the two fixed date columns leave over.
  lv_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lv_->header()->setStretchLastSection(false);
  lv_->setColumnWidth(1, 80);
  lv_->setColumnWidth(2, 80);
  // The help key also serves as the object name, so one text identifies the button for both.
  auto button = [this](const char *text, const char *help, int x) {
    auto *b = new tevqKesaPushButton(text, this);
    b->setObjectName(tevq_l1(help));
    b->setGeometry(x, 210, 55, 25);
    b->setHelp(help);
    return b;
  };
  pbNew_ = button("Neu", ":pb_new", 10);
  pbChange_ = button("Ändern", ":pb_change", 70);
  pbDel_ = button("Löschen", ":pb_del", 130);
  // The check box is the title of the section, drawn as every heading is.
  cbMsgz_ = new tevqKesaCheckBox("Zuschuss zum Mutterschaftsgeld", this);
  cbMsgz_->setObjectName(QStringLiteral(":cb_fl_msgz"));
  cbMsgz_->setGeometry(10, 255, 230, 22);
  tevqMakeHeading(cbMsgz_);
  cbMsgz_->bindXml(binder_, "FL_MSGZ");
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(binder_);
  absent_->add(cbMsgz_, "FL_MSGZ");

  const int year = kesa ? kesa->currentYear() : 0;
  const bool autoDec = kePersAutoDec(kesa);
  const struct {
    const char *label, *help;
    int lx, ly, lw, x, y;
    bool date;
  } fields[6] = {
      // One column of fields, clear of the longest caption beside it.
      {"mutmaßlicher Geburtstermin:", ":le_pl_term", 10, 280, 168, 185, 280, true},
      {"Mutterschutzfrist von:", ":le_s_fr_beg", 10, 305, 168, 185, 305, true},
      {"bis:", ":le_s_fr_end", 260, 305, 28, 290, 305, true},
      {"durchschnittliches Brutto:", ":le_msgz_brutto", 10, 330, 168, 185, 330, false},
      {"durchschnittliches Netto:", ":le_msgz_netto", 10, 355, 168, 185, 355, false},
      {"Zuschuss pro Tag:", ":le_t_satz", 10, 380, 168, 185, 380, false},
  };
  // The index links position, widget and record tag; msgz_[i] ends up bound to kErstMsgzFields[i].
  for (int i = 0; i < 6; ++i) {
    const auto &f = fields[i];
    auto *le = new tevqKesaLineEdit(this, f.help, f.date ? tevQLineEdit::Date : tevQLineEdit::Amount);
    le->setObjectName(tevq_l1(f.help));
    le->setGeometry(f.x, f.y, 70, 20);
    le->setMaxLength(10);
    if (f.date) {
      le->setDateFormat("%d.%m.%Y");
      // The pivot moves with the working year: for 2025 it is 1945 % 100 = 45.
      le->setYearPivot((year - 80) % 100);
      le->setDefaultYear(year);
    } else {
      le->setAutoDec(autoDec);
      le->setBlankIfZero(true);
    }
    le->setLabel(f.label);
    // Each label stands in its field's row, as high as the field.
    if (le->label()) le->label()->setGeometry(f.lx, f.ly, f.lw, 20);
    le->setHelp(f.help);
    le->setNav(nav, 0);
    le->bindXml(binder_, kErstMsgzFields[i].tag);
    msgz_[i] = le;
  }

  // on_pb_new has two overloads, so the one without an argument has to be named for the button;
  // the list's signal takes the other one.
  connect(pbNew_, &QPushButton::clicked, this, qOverload<>(&tevqKesaPersErst::on_pb_new));
  connect(pbChange_, &QPushButton::clicked, this, &tevqKesaPersErst::on_pb_change);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaPersErst::on_pb_del);
  // clicked is used because setChecked does not emit it. Filling the page therefore does not raise
  // the question about clearing fields.
  connect(cbMsgz_, &QCheckBox::clicked, this, &tevqKesaPersErst::on_cb_fl_msgz);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_erst_selected(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaPersErst::on_erst_selected);
  connect(lv_, &tevqKesaListView::lvNew, this, qOverload<const char *>(&tevqKesaPersErst::on_pb_new));
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { lvErstCurrentChanged(it); });
  tevqKesaPersConnectSub(sub, this);
  // Whether applications can be entered depends on the firm's kz_uml, so a change of firm has to
  // update the controls.
  if (kesa) connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersErst::hdlFirmaChanged);
  initOnlineHelp("pers:mo:erst", nullptr, false);
  syncControls();
}

// The binder was created by this page and is deleted with it, whereas the calendar page was handed
// in and is left alone.
tevqKesaPersErst::~tevqKesaPersErst() { delete binder_; }

// Gives the application behind a row, or null for no item or for a row of another type. The row
// keeps ownership, so the pointer is valid only as long as the row exists.
l_xml2_el_personal_erst *tevqKesaPersErst::erstOf(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  return row ? static_cast<l_xml2_el_personal_erst *>(row->userData()) : nullptr;
}

// The texts follow the column order set in the constructor, and on_erst_selected relies on that
// when it refreshes a row. Missing dates become empty text.
QStringList tevqKesaPersErst::lvErstTexts(const l_xml2_el_personal_erst *e) {
  TEVQ_ASSERT(e);
  return {tevq_l1(erstArtText(e->art)), tevq_l1(e->from ? e->from : ""),
          tevq_l1(e->to ? e->to : "")};
}

// Appends a row with its own copy of the application, freed by the function passed along with it.
// The caller keeps its record and, as on_pb_new does, may free it straight afterwards.
QTreeWidgetItem *tevqKesaPersErst::addRow(const l_xml2_el_personal_erst *erst) {
  auto *copy =
      static_cast<l_xml2_el_personal_erst *>(l_xml2_el_personal_erst_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy, erst, l_xml2_el_personal_erst_desc, 0);
  auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr), lvErstTexts(copy));
  item->setUserData(copy, l_xml2_el_personal_erst_free);
  lv_->addTopLevelItem(item);
  return item;
}

// --- the page protocol -----------------------------------------------------------------

void tevqKesaPersErst::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  // A failure reported before this page stops it from being filled at all.
  if (fail) return;
  // Without a record the page is filled with nothing and becomes read-only below.
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
    return;
  }
  absent_->filled(p);
  if (syncLvErstXML2Widgets(p) != 0) {
    tevq_err("%s: syncLvErstXML2Widgets() fails", TEV_LOC);
    fail = true;
    return;
  }
  // The state of the check box as loaded, to which on_cb_fl_msgz returns if the user declines a
  // change.
  lastMsgz_ = p && p->fl_msgz ? p->fl_msgz : "";
  kind_ = pu ? pu->type : 0;
  // The month comes from the page data when its type is not 0, otherwise from the program's
  // current month. The calendar updates work on this month.
  month_ = kind_ != 0 && pu ? pu->month : (kesa ? kesa->currentMo() : 0);
  bool ro = !p || p->is_del;
  // All four conditions have to hold; root is exempt from the restriction.
  if (kesa && kesa->isPlenk() && !kesa->userIsRoot() &&
      kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED))
    ro = true;
  setReadOnly(ro);
  // This comes first because syncControls then narrows the state of single controls. On a
  // read-only page syncControls touches just the change and delete buttons and leaves the rest as
  // set here.
  setInputsEnabled(!readOnly());
  syncControls();
}

void tevqKesaPersErst::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  TEVQ_ASSERT(pu);     // "p"
  TEVQ_ASSERT(pu->p);  // "p->p"
  if (fail) return;
  if (binder_->syncWidgets2XML(pu->p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
  } else {
    // Runs after the binder has written the fields, and only if that succeeded.
    absent_->restore(pu->p);
  }
  // The list is written even if the fields failed, so that both errors are reported in one pass.
  // The flag is set here but never reset.
  if (syncLvErstWidgets2XML(pu->p) != 0) {
    tevq_err("%s: syncLvErstWidgets2XML() fails", TEV_LOC);
    fail = true;
  }
}

// Rebuilds the rows from the record; a null record leaves the list empty.
int tevqKesaPersErst::syncLvErstXML2Widgets(const l_xml2_el_personal *p) {
  lv_->clear();
  for (const xml2_list *l = p ? p->erst_list : nullptr; l; l = l->next) {
    const auto *e = static_cast<const l_xml2_el_personal_erst *>(l->v);
    TEVQ_ASSERT(e);  // "perst"
    addRow(e);
    // Keeps the highest number met so far and never lowers it. With applications 1 and 4 and a
    // counter at 0 it becomes 4, and the next new application gets 5.
    if (e->seqnr) seqnr_ = std::max(seqnr_, atoi(e->seqnr));
  }
  return 0;
}

int tevqKesaPersErst::syncLvErstWidgets2XML(l_xml2_el_personal *p) {
  return tevqKesaXml::syncLvWidget2XML(lv_, &p->erst_list, l_xml2_el_personal_erst_new,
                                       l_xml2_el_personal_erst_free, l_xml2_el_personal_erst_desc);
}

void tevqKesaPersErst::onValidate(bool &fail) {
  // An earlier failure stands, and the page's own validation is then skipped.
  if (!fail) fail = validateFails();
}

void tevqKesaPersErst::hdlKNavigateTo(tevqKesaKNav *nav) {
  tevqKesaPersNavigateTo(nav, this, [this](const char *tag) -> QWidget * {
    // Applications are rows and have no bound widget, so navigation to them leads to the page as a
    // whole. Other tags are looked up among the bound fields.
    if (ke_xml_same_text(tag, "ERST_LIST:ERST")) return this;
    return binder_->lookupWidget(tag ? tag : "");
  });
}

void tevqKesaPersErst::lvErstCurrentChanged(QTreeWidgetItem *) { syncControls(); }
void tevqKesaPersErst::hdlFirmaChanged(int) { syncControls(); }

// Change and delete need a selected row on a writable page. The supplement fields follow their
// check box, and the list and the button for new applications need a firm whose kz_uml is 1 or 2.
void tevqKesaPersErst::syncControls() {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (cur) TEVQ_ASSERT(erstOf(cur));  // "perst"
  const bool on = cur && !readOnly();
  pbChange_->setEnabled(on);
  pbDel_->setEnabled(on);
  // Nothing may be enabled from here on, as the read-only state has already been applied to the
  // inputs.
  if (readOnly()) return;
  const bool msgz = cbMsgz_->isChecked();
  for (auto *le : msgz_) le->setEnabled(msgz);
  const l_xml2_el_firma *f = kesa ? kesa->currentFirma() : nullptr;
  const bool levy = f && (ke_xml_same_text(f->kz_uml, "1") || ke_xml_same_text(f->kz_uml, "2"));
  lblList_->setEnabled(levy);
  lv_->setEnabled(levy);
  pbNew_->setEnabled(levy);
}

// --- the absence calendar ----------------------------------------------------------------

int tevqKesaPersErst::syncAAG2UFZ(const l_xml2_el_personal_erst *erst, bool unlink) {
  // Marks the days of an application in the calendar month, or clears them when unlink is set.
  // Returns 0 on success and also when there is nothing to do, as with no calendar or a missing
  // date; 1 means that reading, looking up or storing failed.
  if (!erst || !ufz_ || !erst->from || !*erst->from || !erst->to || !*erst->to) return 0;
  // Clearing is done by writing the sign for no absence over the same days.
  const int type = unlink ? static_cast<int>(MX_CONST_UFZ_ID_NOP) : pers_erst_ufz_type(erst->art);
  // An application of a kind this program does not know marks nothing and,
  // for the same reason, clears nothing.
  if (pers_erst_ufz_type(erst->art) < 0) return 0;
  const int year = kesa ? kesa->currentYear() : 0;
  l_xml2_el_personal_ufz *u = nullptr;
  if (ufz_->getMoUfz(month_, year, &u, true) != 0) {
    tevq_err("%s: getMoUfz() fails", TEV_LOC);
    return 1;
  }
  // The month's record is freed here on every way out. It can be null after a successful call,
  // which means the month has no entry yet.
  std::unique_ptr<l_xml2_el_personal_ufz, void (*)(void *)> hold(u, l_xml2_el_personal_ufz_free);
  // Nothing to clear in a month without absences.
  if (unlink && (!u || !u->days)) return 0;
  const mx_const *c = kesa ? kesa->currentConst() : nullptr;
  const char *aid = c ? mx_ufz_id2aid(c, type) : nullptr;
  const char *nopAid = c ? mx_ufz_id2aid(c, MX_CONST_UFZ_ID_NOP) : nullptr;
  // Both signs are required before anything is changed; the first character of each stands for one
  // day.
  if (!aid || !*aid || !nopAid || !*nopAid) {
    tevq_err("%s: mx_ufz_id2aid() %d fails", TEV_LOC, type);
    return 1;
  }
  // A month that had no absence yet gets its entry: the application's days
  // show in the calendar.
  const bool create = !u;
  if (!u) {
    u = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
    hold.reset(u);
    ke_xml_set_text(&u->year, std::to_string(year).c_str());
    ke_xml_set_text(&u->mo, std::to_string(month_).c_str());
  }
  std::string days = u->days ? u->days : "";
  if (create && month_ >= 1 && month_ <= 12) {
    const size_t dim = static_cast<size_t>(mx_ufz_days_in_month(year, month_));
    // The text holds one character per day, so a new entry for April starts with 30 signs for no
    // absence. An entry that already existed is not padded.
    if (days.size() < dim) days.append(dim - days.size(), nopAid[0]);
  }
  // If the helper returns false, nothing is stored, and a newly made entry is dropped again.
  if (!pers_erst_link_days(days, erst->from, erst->to, month_, year, aid[0])) return 0;
  ke_xml_set_text(&u->days, days.c_str());
  if (ufz_->setMoUfz(u, create) != 0) {
    tevq_err("%s: setMoUfz() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// --- actions ---------------------------------------------------------------------------------

void tevqKesaPersErst::on_pb_new() { on_pb_new(nullptr); }

void tevqKesaPersErst::on_pb_new(const char *) {
  // The list's own signal also leads here, so the state of the button is checked as well.
  if (readOnly() || !pbNew_->isEnabled()) return;
  if (!kesa || kesa->currentPnr() < 1) {
    tevq_stdWarning("Bitte wählen Sie zuerst einen Mitarbeiter aus.");
    return;
  }
  // The wizard receives the supplement fields as they stand on the page, including input that has
  // not been saved.
  ErstPersonalPtr rec = erstNewPersonal();
  if (binder_->syncWidgets2XML(rec.get()) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  l_xml2_el_personal_ufz *u = nullptr;
  // The month's absences are handed to the wizard only for the first application in the list. If
  // they cannot be read, the error is shown and the wizard opens without them.
  if (lv_->topLevelItemCount() == 0 && ufz_ &&
      ufz_->getMoUfz(month_, kesa->currentYear(), &u, true) != 0) {
    tevq_err("%s: getMoUfz() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    u = nullptr;
  }
  // Declared before the wizard and so destroyed after it, which keeps the days text alive for as
  // long as the wizard may use it.
  std::unique_ptr<l_xml2_el_personal_ufz, void (*)(void *)> hold(u, l_xml2_el_personal_ufz_free);
  // The number is taken before the dialog opens, so a cancelled wizard uses it up as well.
  ++seqnr_;
  auto wizard = std::make_unique<tevqKesaPersErstWizard>(nullptr, kesa, nullptr, rec.get(), seqnr_,
                                                         month_, u ? u->days : nullptr);
  if (!kePersDialogReady(wizard->isOk(), "tevqKesaPersErstWizard", TEV_LOC)) return;
  if (tevq_execDialog(wizard.get()) == QDialog::Accepted) {
    // Passing null yields a separate record that belongs to this method; it is freed below once
    // addRow has made its copy.
    l_xml2_el_personal_erst *erst = wizard->syncWidgets2XML(nullptr);
    TEVQ_ASSERT(erst);
    // A calendar error is reported, but the application is still added to the list.
    if (syncAAG2UFZ(erst, false) != 0) tevq_internalError(TEV_LOC);
    lv_->setCurrentItem(addRow(erst));
    l_xml2_el_personal_erst_free(erst);
  }
  wizard->close();
  wizard.reset();
  syncControls();
}

void tevqKesaPersErst::on_pb_change() {
  if (QTreeWidgetItem *cur = lv_->currentItem()) on_erst_selected(cur);
}

void tevqKesaPersErst::on_erst_selected(QTreeWidgetItem *item) {
  TEVQ_ASSERT(item);  // "p_it"
  l_xml2_el_personal_erst *erst = erstOf(item);
  TEVQ_ASSERT(erst);  // "perst"
  // Double click and the return key reach this without the change button, so the read-only state
  // is checked here too.
  if (readOnly()) return;
  // The list shows applications of an unknown kind, but they cannot be edited, and syncAAG2UFZ
  // ignores them for the same reason.
  if (pers_erst_ufz_type(erst->art) < 0) {
    tevq_stdWarning("Der Erstattungsantrag hat eine unbekannte Erstattungsart (%s) und kann hier "
                    "nicht geändert werden.",
                    erst->art ? erst->art : "");
    return;
  }
  auto wizard = std::make_unique<tevqKesaPersErstWizard>(nullptr, kesa, erst, nullptr, seqnr_,
                                                         month_, nullptr);
  if (!kePersDialogReady(wizard->isOk(), "tevqKesaPersErstWizard", TEV_LOC)) return;
  if (tevq_execDialog(wizard.get()) == QDialog::Accepted) {
    // The old days have to be cleared while the record still holds the old dates. If an
    // application moves from 3 to 5 to 10 to 12 of the month, clearing after the update would
    // leave 3 to 5 marked.
    if (syncAAG2UFZ(erst, true) != 0) tevq_internalError(TEV_LOC);
    TEVQ_ASSERT(wizard->syncWidgets2XML(erst) == erst);
    const QStringList texts = lvErstTexts(erst);
    // The record is updated in place, so the row stays the same and just its texts are renewed,
    // with the index as the column.
    for (int i = 0; i < texts.size(); ++i) item->setText(i, texts[i]);
    syncControls();
    // Marks the days again from the new dates and kind.
    if (syncAAG2UFZ(erst, false) != 0) tevq_internalError(TEV_LOC);
  }
  wizard->close();
}

void tevqKesaPersErst::on_pb_del() {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (!cur || readOnly()) return;
  l_xml2_el_personal_erst *erst = erstOf(cur);
  TEVQ_ASSERT(erst);
  const bool noAsk = !kePersAsksBeforeDelete(kesa);
  // 11 is the answer for the first button, which confirms; any other result keeps the application.
  // The question is skipped when the settings say so.
  if (!noAsk &&
      tevq_ask(nullptr, "&Ja, löschen", "&Nein, Abbruch", 3, "Erstattung löschen - Sicher?") != 11)
    return;
  // Has to come before the row is deleted, because the row owns the application and frees it. A
  // calendar error is reported and does not stop the deletion.
  if (syncAAG2UFZ(erst, true) != 0) tevq_internalError(TEV_LOC);
  delete cur;
  syncControls();
}

void tevqKesaPersErst::on_cb_fl_msgz() {
  // Without this input mode no question is asked and no field is cleared; the fields are just
  // enabled or disabled.
  if (!kesa || !kesa->advInputEnabled()) {
    syncControls();
    return;
  }
  if (binder_->isSyncing()) return;
  // The fields are emptied in a scratch copy first. The page itself changes only after the user
  // has agreed.
  ErstPersonalPtr rec = erstNewPersonal();
  if (binder_->syncWidgets2XML(rec.get()) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    syncControls();
    return;
  }
  const std::string now = rec->fl_msgz ? rec->fl_msgz : "";
  std::string names;
  // Switching the supplement on clears nothing, so the list of names stays empty and no question
  // follows.
  if (now != "on") {
    for (int i = 0; i < 6; ++i) {
      char **slot = erstMsgzSlot(rec.get(), i);
      // Empty fields are neither cleared nor named, so switching off a supplement without values
      // needs no confirmation.
      if (!*slot || !**slot) continue;
      ke_xml_set_text(slot, nullptr);
      // The limit shortens the text of the question only; the field has already been cleared in
      // the copy at this point.
      if (names.size() + 2 + std::strlen(kErstMsgzFields[i].name) >= 512) continue;
      if (!names.empty()) names += ", ";
      names += kErstMsgzFields[i].name;
    }
  }
  if (!names.empty()) {
    // 12 is the answer for the second button, here the one that confirms. Closing the question any
    // other way counts as a refusal.
    if (tevq_ask(nullptr, "Abbrechen", "Ja, Felder ändern", 2,
                 "Bei dieser Änderung des Status des Mutterschaftsgeldzuschusses werden auch andere "
                 "Felder (%s) verändert.\n\nSind Sie sicher, dass Sie den Status "
                 "Mutterschaftsgeldzuschuss ändern wollen?",
                 names.c_str()) == 12) {
      // Shows the emptied copy on the page, with the check box in its new state.
      if (binder_->syncXML2Widgets(rec.get()) != 0) {
        tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      }
      lastMsgz_ = now;
    } else {
      // After a refusal just the check box is set back to its last accepted state; the other
      // fields were not touched. The call takes the address of a text pointer, hence the separate
      // copy, which is freed here.
      char *last = tev_strdup(lastMsgz_.c_str());
      binder_->syncXML2Widgets(nullptr, cbMsgz_, &last);
      tev_free(last);
    }
  } else {
    lastMsgz_ = now;
  }
  // Reached after agreement and refusal alike, so the fields are enabled to match the state in
  // which the check box ended up.
  syncControls();
}

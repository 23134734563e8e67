/*
 * Runs a wage page where one row of entry fields edits the current row of a list.
 * syncXML2Widgets() fills the list with the record's turnovers, selecting a row loads the fields
 * through binder_, syncLe2Lv() carries the fields back into the row, and syncWidgets2XML() writes
 * the list to the record. Rows of kind kFix sit in the same list but are rebuilt by syncFix() from
 * the entries of fix_, and the fields stay disabled on them. Edits, deletions and rebuilt fixed
 * rows are announced through emitUms(). setFixPage() must have been called before getStdSatz() or
 * a double click that opens the wage type dialog, since both assert fix_.
 */
#include "tevqKesaPersLg.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <QLabel>
#include <QFrame>

#include "ke_pers_section_title.h"
#include "ke_pers_dialog_steps.h"
#include "tevqKesaPersBinderPage.h"
#include "firma_files.h"
#include "ke_k_nav.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "pers_ufz_tage.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_str.h"
#include "tev_xml2_desc.h"
#include "tevQItem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLa.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersFixLa.h"
#include "tevqKesaPersLgCalc.h"
#include "tevqKesaPersLgColumnRow.h"
#include "tevqKesaPersLgLv.h"
#include "tevqKesaPersLgLvIt.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPreviewLv.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

// Null and "" both count as not given; "0" counts as given, so callers that care about zero must
// test the number themselves.
bool lgGiven(const char *s) { return s && *s; }

// What a value box shows where there is no value.
const QString kNoValue = QStringLiteral("\u2013");

QLabel *lgValueLabel(QWidget *parent, int x, int y, int w) {
  auto *l = new QLabel(parent);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setGeometry(x, y, w, 22);
  return l;
}

// An hours or amount field left with what it does not take (a text that is
// no number, an amount above its bound): refused at once, by its name, and
// not taken into the row; the clerk mends it in the field.
bool lgRefused(tevQLineEdit *le) {
  // Starts as false, so a value counts as accepted unless validateValue() reports otherwise.
  bool fail = false;
  le->validateValue(&fail);
  return fail;
}

// Holds what the four number fields have in common; decimals, upper bound and key options differ
// and are set by the caller.
tevqKesaLineEdit *lgNumberField(QWidget *parent, const char *name, int type, int len) {
  auto *le = new tevqKesaLineEdit(parent, name, type);
  le->setMaxLength(len);
  le->setAlignment(Qt::AlignRight);
  le->setBlankIfZero(true);
  return le;
}

}  // namespace

// kesa may be null: its signals are then not connected, and the choice boxes get just their fixed
// entries. fix_ is still null here and type_ still 10; both are set later, by setFixPage() and
// syncXML2Widgets().
tevqKesaPersLg::tevqKesaPersLg(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, "pers_lg", false) {
  // Moves values between the fields and one turnover element. Only fields given a bindXml() name
  // take part, so the total and the wage type's text box are display or input help and do not
  // reach the record this way.
  binder_ = new tevqKesaXml(l_xml2_el_personal_ums_desc);
  // As wide as the sub tab's pages: the list below the entry fields takes
  // the whole width, room for its last column beside those the fields'
  // titles widen.
  resize(670, 460);
  auto *nav = new tevqKesaDialogNav(94, this);
  auto label = [this](const char *text, int x, int y, int w) {
    auto *l = new QLabel(tevq_l1(text), this);
    l->setGeometry(x, y, w, 20);
    return l;
  };
  // Created before the entry row and the sums row, because both are laid out on this list's
  // columns and need the pointer.
  lv_ = new tevqKesaPersLgLv(this, kesa);
  lv_->setGeometry(5, 52, 660, 260);
  // The entry fields stand on the list's columns below them, each under its
  // title, and follow the columns when they are resized.
  auto *entry = new QWidget(this);
  entry->setObjectName(QStringLiteral(":entry_row"));
  // Ends at y = 5 + 44 = 49, three pixels above the list at 52. The x position and the width equal
  // the list's, so that columns and fields line up.
  entry->setGeometry(5, 5, 660, 44);
  auto *row = new tevqKesaPersLgColumnRow(entry, lv_);
  auto caption = [entry, row](const char *text, int column) {
    auto *l = new QLabel(tevq_l1(text), entry);
    row->addCaption(l, column);
    return l;
  };
  caption("Lohnart:", 0);
  leLa_ = new tevqKesaLineEdit(entry, ":le_la", tevQLineEdit::UInt);
  leLa_->setMaxLength(3);
  leLa_->setKeyOptions(0);
  leLa_->bindXml(binder_, "LA");
  leLa_->setNav(nav, 0);
  // The wage type's three digits, its text beside them.
  row->addInColumn(leLa_, 0,
                   leLa_->fontMetrics().horizontalAdvance(QStringLiteral("9999")) + 12);
  cbxLa_ = new tevqKesaComboBox(false, entry, ":cbx_la");
  cbxLa_->setTypeAhead(true, false);
  row->addInColumn(cbxLa_, 0);
  caption("Stunden:", 1);
  leStd_ = lgNumberField(entry, ":le_std", tevQLineEdit::Amount, 10);
  leStd_->setMaxDecimals(2);
  leStd_->setKeyOptions(128);
  leStd_->bindXml(binder_, "STD");
  leStd_->setNav(nav, 0);
  row->addInColumn(leStd_, 1);
  caption("Betrag:", 2);
  leBetrag_ = lgNumberField(entry, ":le_betrag", tevQLineEdit::Amount, 10);
  leBetrag_->setMaxDecimals(2);
  leBetrag_->setMaxValF(999999.99);
  leBetrag_->setKeyOptions(128);
  leBetrag_->bindXml(binder_, "BETRAG");
  leBetrag_->setNav(nav, 0);
  row->addInColumn(leBetrag_, 2);
  caption("%", 3);
  leProzent_ = lgNumberField(entry, ":le_prozent", tevQLineEdit::UInt, 3);
  leProzent_->setKeyOptions(128);
  leProzent_->bindXml(binder_, "ZUSCHLAG");
  leProzent_->setNav(nav, 0);
  row->addInColumn(leProzent_, 3);
  caption("Gesamt:", 4);
  leGesamt_ = lgNumberField(entry, ":le_gesamt", tevQLineEdit::Amount, 12);
  // The total is worked out by syncGesamt() from hours, amount and percentage. It is neither typed
  // nor bound to an element.
  leGesamt_->setEditable(false);
  row->addInColumn(leGesamt_, 4);
  lblKost_ = caption("Kostenstelle:", 5);
  cbxKost_ = new tevqKesaComboBox(true, entry, ":cbx_kost");
  cbxKost_->setInsertUnknown(false);
  cbxKost_->setMaxLength(10);
  cbxKost_->setInvalidChars(" ");
  cbxKost_->bindXml(binder_, "KOST");
  cbxKost_->setNav(nav, 0);
  row->addInColumn(cbxKost_, 5);
  lblKotr_ = caption("Kostenträger:", 6);
  leKotr_ = new tevqKesaLineEdit(entry, ":le_kotr", tevQLineEdit::Text);
  leKotr_->setMaxLength(10);
  leKotr_->setInvalidChars(" ");
  leKotr_->setKeyOptions(136);
  leKotr_->bindXml(binder_, "KOTR");
  leKotr_->setNav(nav, 0);
  row->addInColumn(leKotr_, 6);

  // The hours' total below the "Stunden" column, its caption before it.
  auto *sums = new QWidget(this);
  sums->setObjectName(QStringLiteral(":hours_row"));
  sums->setGeometry(5, 318, 290, 22);
  auto *sumsRow = new tevqKesaPersLgColumnRow(sums, lv_);
  auto *hoursCaption = new QLabel(QStringLiteral("Std. gesamt:"), sums);
  hoursCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblHours_ = lgValueLabel(sums, 0, 0, 55);
  sumsRow->addInColumn(lblHours_, 1);
  sumsRow->addCaptionBefore(hoursCaption, 1);
  // The buttons right of the sums, the column below the list kept for them.
  pbNew_ = new tevqKesaPushButton("Neu", this);
  pbNew_->setObjectName(QStringLiteral(":pb_new"));
  pbNew_->setGeometry(500, 318, 65, 24);
  pbDel_ = new tevqKesaPushButton("Löschen", this);
  pbDel_->setObjectName(QStringLiteral(":pb_del"));
  pbDel_->setGeometry(570, 318, 70, 24);
  label("Brutto-Bezüge:", 300, 318, 110);
  lblBrutto_ = lgValueLabel(this, 410, 318, 80);
  label("Netto-Abzüge:", 300, 343, 110);
  lblNetto_ = lgValueLabel(this, 410, 343, 80);
  pbPreview_ = new tevqKesaPushButton("Vorschau Abrechnungsliste", this);
  pbPreview_->setObjectName(QStringLiteral(":pb_preview_lv"));
  pbPreview_->setGeometry(5, 350, 200, 24);
  // The heading of the day counts below, as every section of the pages has.
  auto *frame = new kePersSectionTitle(QStringLiteral("Informationen aus der Fehlzeitenverwaltung"), this);
  frame->setGeometry(5, 380, 400, 20);
  // Each value a little apart from its label.
  label("Steuer-Tage:", 5, 405, 90);
  lblSt_ = lgValueLabel(this, 100, 405, 35);
  label("SV-Tage:", 145, 405, 70);
  lblSv_ = lgValueLabel(this, 220, 405, 35);
  label("Entgeltfortz. Tage:", 265, 405, 120);
  lblLfz_ = lgValueLabel(this, 390, 405, 45);

  // The wage type reacts only to a changed number, so tabbing through it does not repeat the offer
  // to create an unknown one.
  connect(leLa_, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaPersLg::on_le_la_leave);
  for (auto pr : {std::make_pair(leStd_, &tevqKesaPersLg::on_le_std_leave),
                  std::make_pair(leBetrag_, &tevqKesaPersLg::on_le_betrag_leave),
                  std::make_pair(leProzent_, &tevqKesaPersLg::on_le_prozent_leave)}) {
    connect(pr.first, qOverload<>(&tevQLineEdit::leaveChanged), this, pr.second);
    // Leaving these fields unchanged runs the same slot. That way a clerk who merely tabs through
    // the hours still gets the rate filled in when the amount is empty.
    connect(pr.first, &tevQLineEdit::leaveUnChanged, this, pr.second);
  }
  connect(leKotr_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaPersLg::on_le_kotr_return_pressed);
  connect(leProzent_, &tevqKesaLineEdit::keyReturn, this,
          &tevqKesaPersLg::on_le_prozent_return_pressed);
  // textActivated comes only from a choice by the user, so loading a row into the box from code
  // does not write that row back.
  connect(cbxKost_, &QComboBox::textActivated, this, &tevqKesaPersLg::on_cbx_kost_activated);
  connect(cbxLa_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersLg::on_cbx_la_item_activated);
  connect(cbxLa_, &tevqKesaComboBox::new_activated, this,
          &tevqKesaPersLg::on_cbx_la_new_activated);
  connect(cbxLa_, &tevqKesaComboBox::returnPressed, this,
          &tevqKesaPersLg::on_cbx_la_return_pressed);
  // Both the tree's own signal and the list class's signal lead to one handler. It reloads the
  // fields from the row it is given, so it does not depend on which of them came first.
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { on_lv_current_changed(it); });
  connect(lv_, &tevqKesaListView::currentChanged, this, &tevqKesaPersLg::on_lv_current_changed);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_lv_doubleclick(it); });
  // The keys go through click(), which does nothing on a disabled button. Deleting by key
  // therefore obeys the same enabling in syncControls() as the mouse.
  connect(lv_, &tevqKesaListView::keyNew, pbNew_, &QPushButton::click);
  connect(lv_, &tevqKesaListView::keyDel, pbDel_, &QPushButton::click);
  connect(leLa_, &tevqKesaLineEdit::keyNew, pbNew_, &QPushButton::click);
  connect(leLa_, &tevqKesaLineEdit::keyDel, pbDel_, &QPushButton::click);
  connect(leLa_, &tevqKesaLineEdit::keyDown, lv_, &tevqKesaListView::down);
  connect(leLa_, &tevqKesaLineEdit::keyUp, lv_, &tevqKesaListView::up);
  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaPersLg::on_pb_new);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaPersLg::on_pb_del);
  connect(pbPreview_, &QPushButton::clicked, this, &tevqKesaPersLg::on_pb_preview_lv);
  tevqKesaPersConnectSub(sub, this);
  if (kesa) {
    connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersLg::hdlFirmaChanged);
    connect(kesa, &tevqKesaIf::navChanged, this, &tevqKesaPersLg::hdlNavChanged);
    connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersLg::hdlModInfo);
    connect(kesa, &tevqKesaIf::configChanged, this, &tevqKesaPersLg::hdlConfigChanged);
    connect(kesa, &tevqKesaIf::knkChanged, this, &tevqKesaPersLg::hdlKnkChanged);
  }
  initOnlineHelp("pers:mo:lg", nullptr, false);
  initCbxLa();
  initCbxKost();
  syncControls();
  setModuleFields();
}

// The widgets are children and go with the page; the binder has no parent and must be deleted by
// hand.
tevqKesaPersLg::~tevqKesaPersLg() { delete binder_; }

// --- choices ---------------------------------------------------------------------------

void tevqKesaPersLg::initCbxLa() {
  cbxLa_->clear();
  // Must stay the first entry: syncCbxLa() selects index 0 to mean "no wage type". The id -1 keeps
  // on_cbx_la_item_activated() from writing a number for it.
  cbxLa_->insertItem("", nullptr, -1);
  l_xml2_el_firma *f = kesa ? kesa->currentFirma() : nullptr;
  if (f) {
    // Sorted before la_list is read, since the entries are inserted in list order.
    kesa->sortFirmaLaList();
    for (xml2_list *l = f->la_list; l; l = l->next) {
      auto *pla = static_cast<l_xml2_el_firma_la *>(l->v);
      TEVQ_ASSERT(pla);
      if (ke_xml_same_text(pla->fl_inaktiv, "on")) continue;
      // A wage type without a name is shown by its number, for example "LA 012". The id is the
      // number as an integer, here 12, so later lookups do not depend on leading zeros.
      std::string text = lgGiven(pla->name) ? pla->name : std::string("LA ") + (pla->la ? pla->la : "");
      cbxLa_->insertItem(text.c_str(), nullptr, pla->la ? std::atoi(pla->la) : 0);
    }
  }
  cbxLa_->setNewItem("<Neu anlegen ...>");
}

// Without a current company the box keeps just its empty entry.
void tevqKesaPersLg::initCbxKost() {
  cbxKost_->clear();
  cbxKost_->insertItem("", nullptr, 0);
  l_xml2_el_firma *f = kesa ? kesa->currentFirma() : nullptr;
  for (xml2_list *l = f ? f->kost_list : nullptr; l; l = l->next) {
    auto *pk = static_cast<l_xml2_el_firma_kost *>(l->v);
    TEVQ_ASSERT(pk);
    cbxKost_->insertItem(pk->kost ? pk->kost : "", nullptr, 0);
  }
}

// Adapts the page to the activated modules and the configuration. It runs at the end of the
// constructor, when all the widgets it touches exist.
void tevqKesaPersLg::setModuleFields() {
  if (!kesa) return;
  const bool kost = kesa->isModuleActivate("kost");
  for (QWidget *w : std::initializer_list<QWidget *>{lblKost_, cbxKost_, lblKotr_, leKotr_})
    w->setVisible(kost);
  // Replaces the option set in the constructor. With the cost fields hidden, the percentage is the
  // last entry field and gets the same options as leKotr_, which is last otherwise.
  leProzent_->setKeyOptions(kost ? 3 : 136);
  // 10 is also the value type_ has while no record is loaded. syncXML2Widgets() hides the button
  // again for any type other than 0.
  pbPreview_->setVisible(kesa->isModuleActivate("lv") && (type_ == 0 || type_ == 10));
  const bool autoDec = kesa->config() && ke_xml_same_text(kesa->config()->fl_in_auto_dec, "1");
  leStd_->setAutoDec(autoDec);
  leBetrag_->setAutoDec(autoDec);
}

// --- page protocol -------------------------------------------------------------------

bool tevqKesaPersLg::restricted() const {
  // All the conditions must hold together: a root user is exempt even with the restricting
  // permission, and without kesa nobody is restricted.
  return kesa && kesa->isPlenk() && !kesa->userIsRoot() &&
         kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED);
}

// Replaces the turnover rows and leaves the fixed rows in place. A null p leaves the list without
// turnovers.
int tevqKesaPersLg::initLvUms(l_xml2_el_personal *p) {
  lv_->removeRows(tevqKesaPersLgLvIt::kUms);
  for (xml2_list *l = p ? p->ums_list : nullptr; l; l = l->next) {
    auto *pu = static_cast<l_xml2_el_personal_ums *>(l->v);
    TEVQ_ASSERT(pu);
    if (!pu->la) continue;  // a turnover without wage type has nothing to show
    new tevqKesaPersLgLvIt(lv_, kesa, pu);
  }
  lv_->syncGroups();
  return 0;
}

// Does nothing once err is set, so a failure on an earlier page is kept. The fixed rows are not
// rebuilt here; that happens in syncFix(), which the notices trigger.
void tevqKesaPersLg::syncXML2Widgets(pers_userdata *pu, bool &err) {
  if (err) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // Set before anything else, because setInputsEnabled(), the choice of the new row and
  // syncControls() below all depend on readOnly(). A missing record, a deleted one and a
  // restricted user all lock the page.
  setReadOnly(!p || p->is_del || restricted());
  setInputsEnabled(!readOnly());
  if (initLvUms(p) != 0) {
    tevq_err("%s: initLvUms() fails", TEV_LOC);
    err = true;
  }
  type_ = pu ? pu->type : 10;
  // An editable page opens on the new row, ready for typing; a locked one has no use for it.
  if (!readOnly()) lv_->selectNewRow();
  if (type_ != 0) pbPreview_->hide();
  // Follows setInputsEnabled(), which works on the whole page, so that the entry fields end up
  // enabled according to the current row.
  syncControls();
  syncSums();
}

// Reads the fields into a temporary element and compares it with the current row. Fixed rows and
// locked pages have nothing to take over. Both elements are temporary and are freed before
// returning.
bool tevqKesaPersLg::entryPending() {
  auto *it = dynamic_cast<tevqKesaPersLgLvIt *>(lv_->currentItem());
  if (!it || it->kind() != tevqKesaPersLgLvIt::kUms || readOnly()) return false;
  auto *typed =
      static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
  binder_->syncWidgets2XML(typed);
  l_xml2_el_personal_ums *shown = it->toUms();
  auto same = [](const char *a, const char *b) {
    return std::string(a ? a : "") == std::string(b ? b : "");
  };
  bool pending;
  if (!shown) {
    // The row has no turnover yet, so a wage type is needed to make one: an amount typed without a
    // number is not pending.
    pending = lgGiven(typed->la);
  } else {
    // Wage types are compared as numbers, so "012" and "12" are the same, while the other values
    // are compared as text with null equal to "". An emptied wage type field counts as a
    // difference.
    const bool sameLa = lgGiven(typed->la) && std::atoi(typed->la) == std::atoi(shown->la);
    pending = !sameLa || !same(typed->std, shown->std) || !same(typed->betrag, shown->betrag) ||
              !same(typed->zuschlag, shown->zuschlag) || !same(typed->kost, shown->kost) ||
              !same(typed->kotr, shown->kotr);
  }
  l_xml2_el_personal_ums_free(typed);
  l_xml2_el_personal_ums_free(shown);
  return pending;
}

void tevqKesaPersLg::syncWidgets2XML(pers_userdata *pu, bool &err) {
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (err) return;
  // Typing not yet taken into a row (the window saved by menu, shortcut or
  // close while a field still had the focus) is taken now.
  if (entryPending()) syncLe2Lv();
  // Works from the rows, not from the fields, which is why pending typing has to be in its row by
  // now.
  if (lv_->syncUms2XML(pu->p) != 0) {
    tevq_err("%s: syncUms2XML() fails", TEV_LOC);
    err = true;
  }
}

void tevqKesaPersLg::onValidate(bool &err) {
  // A locked page cannot be corrected by the clerk, so it does not hold up saving.
  if (err || readOnly()) return;
  if (validateFails()) {
    err = true;
    return;
  }
  // Checks the rows until the first one that fails, which then becomes the current row so that its
  // values stand in the fields. Rows for which toUms() gives nothing are passed over.
  for (int i = 0; i < lv_->topLevelItemCount() && !err; ++i) {
    tevqKesaPersLgLvIt *it = lv_->row(i);
    l_xml2_el_personal_ums *u = it->toUms();
    if (!u) continue;
    if (!lgGiven(u->betrag) && lgGiven(u->std)) {
      const l_xml2_el_firma_la *fla = kesa->getFirmaLa(std::atoi(u->la));
      // Hours without an amount are accepted only if the company's wage type has fl_auto_schnitt.
      // For example, "8" hours with an empty amount pass with that mark and are refused without
      // it.
      if (!fla || !lgGiven(fla->fl_auto_schnitt)) {
        tevq_validate_err(leBetrag_, "Umsatz unvollständig! (Stunden ohne Stundensatz)");
        err = true;
      }
    }
    if (!lgGiven(u->betrag) && !lgGiven(u->std)) {
      tevq_validate_err(leBetrag_, "Umsatz unvollständig! (fehlender Betrag)");
      err = true;
    }
    if (lgGiven(u->zuschlag) && !lgGiven(u->std)) {
      tevq_validate_err(leStd_, "Bei Eingabe eine Zuschlags-Prozentsatzes muss die Anzahl der "
                                "Stunden angegeben werden!");
      err = true;
    }
    l_xml2_el_personal_ums_free(u);
    if (err) {
      lv_->setCurrentItem(it);
      lv_->scrollToItem(it);
    }
  }
}

// A null page stands for all pages; a call meant for another page leaves err alone.
void tevqKesaPersLg::onValidatePage(QWidget *page, bool &err) {
  if (!page || page == this) onValidate(err);
}

void tevqKesaPersLg::hdlKNavigateTo(tevqKesaKNav *nav) {
  // The turnover tag leads to the page as a whole, not to a single field or row. For other tags
  // null says that the target is not here.
  tevqKesaPersNavigateTo(nav, this, [this](const char *tag) -> QWidget * {
    return tag && tev_str_coll(tag, "UMS_LIST:UMS") == 0 ? this : nullptr;
  });
}

// --- notices ---------------------------------------------------------------------------

void tevqKesaPersLg::hdlFirmaChanged(int what) {
  // One of the two bits is enough to skip the refresh: a notice of 3 contains bit 2 and is
  // ignored, a notice of 1 or 0 is carried out.
  if (what & (2 | 4)) return;
  syncFix(0);
  lv_->syncNames();
  initCbxLa();
  initCbxKost();
  // initCbxLa() emptied the box, so its selection is restored from the number field. Passing false
  // keeps a mere notice from opening the question about a new wage type.
  syncCbxLa(false);
}

void tevqKesaPersLg::hdlNavChanged(const tevqKesaEventNav &) {}

void tevqKesaPersLg::hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data) {
  // Accepts notices for this page's own container or for that of the fixed page; those of other
  // windows concern other records.
  if (w != getContainer() && !(fix_ && w == fix_->getContainer())) return;
  if (kind == TEVQ_KESA_MOD_INFO_FIX_LA) {
    syncFix(0);
  } else if (kind == TEVQ_KESA_MOD_INFO_UFZ_TAGE) {
    TEVQ_ASSERT(data);
    // For this kind of notice data must point to a pers_ufz_tage; the cast does not check it.
    auto *t = static_cast<const pers_ufz_tage *>(data);
    // A count not known reads as a dash; no days of continued pay as 0.
    lblSv_->setText(t->sv_tage == -1 ? kNoValue : QString::asprintf("%02d", t->sv_tage));
    // Whole days are padded to two digits: 5 reads "05". The continued-pay days below keep one
    // decimal, so 3 reads "3,0".
    lblSt_->setText(t->st_tage == -1 ? kNoValue : QString::asprintf("%02d", t->st_tage));
    // Half days read as German ("2,5").
    lblLfz_->setText(t->lfz_tage > 0    ? QString::asprintf("%.1f", t->lfz_tage)
                                              .replace(QLatin1Char('.'), QLatin1Char(','))
                     : t->lfz_tage < 0 ? kNoValue
                                       : QStringLiteral("0"));
    // Unknown counts are negative and become 0 for the calculation, although the labels show a
    // dash. The fixed rows use sv_tage3, not the sv_tage shown in the label. All four counts must
    // be stored before syncFix(), which hands them to each row it builds.
    svDays_ = t->sv_tage3 < 0 ? 0 : t->sv_tage3;
    calDays_ = t->kal_tage < 0 ? 0 : t->kal_tage;
    employedDays_ = t->besch_tage < 0 ? 0 : t->besch_tage;
    absenceDays_ = t->fz_tage < 0 ? 0 : t->fz_tage;
    syncFix(0);
  }
}

void tevqKesaPersLg::hdlConfigChanged() {
  syncFix(0);
  initCbxLa();
  syncCbxLa(false);
}

// The other notices rebuild the rows with mode 0; here 1 stands for switched on and 2 for switched
// off. syncFix() does not interpret the mode but passes it to the rows.
void tevqKesaPersLg::hdlKnkChanged(int on) { syncFix(on ? 1 : 2); }

void tevqKesaPersLg::emitUms() {
  // The list itself goes along as data, so receivers can read the current rows, including changes
  // not yet written to the record.
  if (kesa) kesa->emitModInfo(TEVQ_KESA_MOD_INFO_UMS, getContainer(), lv_);
}

// --- fixed rows ------------------------------------------------------------------------

void tevqKesaPersLg::syncFix(int mode) {
  // Without a fixed page (a screen built without master data) or a period
  // info there is nothing to take the fixed rows from; no export mark then.
  const ke_xml_info *info = kesa ? kesa->currentInfo() : nullptr;
  // If this fails, for example for a month with an export mark, the fixed rows stay as they are,
  // and just the sums and the controls are refreshed below.
  if (fix_ && kesa && !(info && lgGiven(info->ke_export))) {
    // The fixed rows are removed and built anew, so repeated notices do not double them. The
    // turnovers are not touched.
    lv_->removeRows(tevqKesaPersLgLvIt::kFix);
    tevqKesaListView *flv = fix_->listView();
    for (int i = 0; i < flv->topLevelItemCount(); ++i) {
      l_xml2_el_personal_la2 *pla = tevqKesaPersFix::entryOf(flv->topLevelItem(i));
      TEVQ_ASSERT(pla);
      // Entries without an amount, or with one like "0.00", give no row.
      if (!pla->betrag || tev_dbl_equal(std::atof(pla->betrag), 0.0)) continue;
      // The same wage type may have several entries on the fixed page. Only the one getCurrentLa()
      // names is shown, otherwise the type would be counted more than once.
      if (!pla->la || fix_->getCurrentLa(pla->la) != pla) continue;
      new tevqKesaPersLgLvIt(lv_, kesa, pla, svDays_, calDays_, absenceDays_, employedDays_, mode);
    }
    bool has634 = false;
    // Looks through all rows, turnovers included, and only after the fixed rows are back. A 634
    // that is already there by either way prevents a second payment.
    for (int i = 0; i < lv_->topLevelItemCount(); ++i) has634 = has634 || lv_->row(i)->la() == 634;
    if (kesa->currentYear() == 2022 && kesa->currentMo() == 9 && fix_->eppBox()->isChecked() &&
        !readOnly() && type_ == 0 && !has634) {
      l_xml2_el_firma *f = kesa->currentFirma();
      if (f && !kesa->getFirmaLa(634)) {
        const l_xml2_el_firma_la_def *def = kesa->lookupDefLa(634, -1);
        if (def) {
          // The new company wage type goes into the company file at once.
          l_xml2_el_firma_la *fla = firmaNewDefaultLa(nullptr, def);
          tev_xml2_el_list_prepend(&f->la_list, fla);
          if (kesa->saveFirmaXML(4) != 0) {
            tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
            // Avoids a second message when the save has already told the clerk. The row for this
            // month is added below even if the save failed.
            if (!tevqKesaIf::saveToldClerk()) tevq_internalError(TEV_LOC);
          }
        } else {
          tevq_err("%s: getLaDef(%d) fails", TEV_LOC, 634);
          tevq_internalError(TEV_LOC);
        }
      }
      // Serves only as a pattern for the row and is freed right after it, so the row must not keep
      // the pointer.
      auto *e = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
      ke_xml_set_text(&e->la, "634");
      ke_xml_set_text(&e->betrag, "300.00");
      // This row gets no day counts, so it is not tied to a part month, and mode 2 whatever mode
      // the method was called with.
      new tevqKesaPersLgLvIt(lv_, kesa, e, 0, -1, -1, -1, 2);
      l_xml2_el_personal_la2_free(e);
    }
    emitUms();
    lv_->syncGroups();
  }
  // Runs in every case, also when the fixed rows were left alone, because the callers rely on
  // fresh sums and controls.
  syncSums();
  syncControls();
}

// --- entry fields ------------------------------------------------------------------------

void tevqKesaPersLg::syncGesamt() {
  // Takes the values from the fields, not from the row, so the total follows typing that is not
  // yet in the list. An empty amount is passed as "0".
  const std::string amount = leBetrag_->valLatin1();
  const std::string hours = leStd_->valLatin1();
  const std::string pct = leProzent_->valLatin1();
  const double t = tevqKesaPersLgCalc::total(amount.empty() ? "0" : amount.c_str(),
                                            hours.c_str(), pct.c_str());
  // A zero total leaves the field blank instead of showing an amount; the comparison allows for
  // rounding in the double.
  if (tev_dbl_equal(t, 0.0))
    leGesamt_->clear();
  else
    leGesamt_->setText(QString::fromLatin1(tev_str_money(t)));
}

// The entry fields and the delete button are usable only on a turnover row of an unlocked page.
// With no current row the cast gives null and everything is disabled. syncCbxLa() relies on this
// state through leLa_->isEnabled().
void tevqKesaPersLg::syncControls() {
  auto *it = dynamic_cast<tevqKesaPersLgLvIt *>(lv_->currentItem());
  const bool on = it && it->kind() == tevqKesaPersLgLvIt::kUms && !readOnly();
  for (QWidget *w : std::initializer_list<QWidget *>{pbDel_, leLa_, cbxLa_, leStd_, leBetrag_,
                                                     leProzent_, leGesamt_, cbxKost_, leKotr_})
    w->setEnabled(on);
}

void tevqKesaPersLg::syncSums() {
  double hours = 0, gross = 0, deductions = 0;
  // The sums come from all the rows the list counts, so this has to be called after rows are
  // added, changed or removed.
  lv_->sums(&hours, &gross, &deductions);
  // Shown only: in German notation.
  lblHours_->setText(tev_dbl_equal(hours, 0.0) ? kNoValue : QString::fromLatin1(tev_str_money(hours)));
  lblBrutto_->setText(QString::fromLatin1(tev_str_money(gross)));
  lblNetto_->setText(QString::fromLatin1(tev_str_money(deductions)));
}

// Takes the entry fields into the current row. The record is not changed until syncWidgets2XML().
void tevqKesaPersLg::syncLe2Lv() {
  if (readOnly()) return;
  auto *it = dynamic_cast<tevqKesaPersLgLvIt *>(lv_->currentItem());
  // A fixed row must not be overwritten by the fields, so the values then go into the new row.
  if (!it || it->kind() != tevqKesaPersLgLvIt::kUms) it = lv_->selectNewRow();
  TEVQ_ASSERT(it);
  auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
  const bool failed = binder_->syncWidgets2XML(u) != 0;
  TEVQ_ASSERT(!failed);
  // Cost centre and cost unit are kept in capitals: "kst1" typed becomes "KST1" in the row.
  if (u->kost) tev_str_upper(u->kost);
  if (u->kotr) tev_str_upper(u->kotr);
  // u is freed on the next line, so the row must take over the values and not the pointer.
  it->setUms(u);
  l_xml2_el_personal_ums_free(u);
  lv_->syncGroups();
  lv_->scrollToItem(it);
  syncSums();
  syncControls();
  // Sent last, when groups and sums already agree with the changed row.
  emitUms();
}

// Sets the text box to the wage type in the number field. offerNew is true only when the clerk has
// just typed the number; then an unknown one leads to la_new().
void tevqKesaPersLg::syncCbxLa(bool offerNew) {
  const std::string la = leLa_->valLatin1();
  if (la.empty()) {
    // The qualified call uses the plain Qt method and not whatever tevqKesaComboBox declares under
    // that name.
    cbxLa_->QComboBox::setCurrentIndex(0);
    return;
  }
  // On a row that cannot be edited the box is left as it stands, so syncControls() has to run
  // before this method.
  if (!leLa_->isEnabled()) return;
  if (tevQItem *item = cbxLa_->itemById(std::atoi(la.c_str()))) {
    cbxLa_->QComboBox::setCurrentIndex(cbxLa_->indexOf(item->key()));
  } else if (offerNew) {
    la_new(QString::fromLatin1(la.c_str()));
  } else {
    cbxLa_->QComboBox::setCurrentIndex(0);
  }
  emitUms();
}

// Looks for the rate in a fixed order: the person's current entry for la, the company's wage type,
// the rate field of the fixed page, then the rate of entry 99 or 199. With nothing for la but
// "12.50" on entry 99 and "13.00" in the rate field, the result is "13.00". With fl_auto_schnitt
// set only the person's own entry counts.
const char *tevqKesaPersLg::getStdSatz(int la, bool *anyRate, char **surcharge, char **amount) {
  TEVQ_ASSERT(fix_);
  // Keeps the text alive after the return. The next call on the same thread overwrites it, so use
  // or copy the result before asking again.
  thread_local std::string result;
  result.clear();
  std::string fallback;
  if (surcharge) *surcharge = nullptr;
  if (amount) *amount = nullptr;
  if (anyRate) *anyRate = false;
  tevqKesaListView *flv = fix_->listView();
  for (int i = 0; i < flv->topLevelItemCount(); ++i) {
    l_xml2_el_personal_la2 *pla = tevqKesaPersFix::entryOf(flv->topLevelItem(i));
    if (!pla || !pla->la || fix_->getCurrentLa(pla->la) != pla) continue;
    if (anyRate && pla->std_satz) *anyRate = true;
    const int n = std::atoi(pla->la);
    if (n == la) {
      if (pla->std_satz) result = pla->std_satz;
      // The copies belong to the caller, who frees them with tev_free().
      if (surcharge && pla->zuschlag) *surcharge = tev_strdup(pla->zuschlag);
      if (amount && pla->betrag) *amount = tev_strdup(pla->betrag);
      break;
    }
    // Only remembered here, since a more specific rate may still turn up.
    if ((n == 99 || n == 199) && pla->std_satz) fallback = pla->std_satz;
  }
  const l_xml2_el_firma_la *fla = kesa ? kesa->getFirmaLa(la) : nullptr;
  if (result.empty() && !(fla && lgGiven(fla->fl_auto_schnitt))) {
    if (fla && lgGiven(fla->std_satz))
      result = fla->std_satz;
    else if (!fix_->stdSatzField()->valLatin1().empty())
      result = fix_->stdSatzField()->valLatin1();
    else
      result = fallback;
  }
  // The company's surcharge steps in when the person's entry has none; for the amount there is no
  // such substitute.
  if (surcharge && !*surcharge && fla && lgGiven(fla->proz_zuschlag))
    *surcharge = tev_strdup(fla->proz_zuschlag);
  return result.c_str();
}

// Returns true only if a wage type was created. An empty number means the clerk chose the entry
// for a new one, so there is no question and no number to clear on cancelling.
bool tevqKesaPersLg::la_new(const QString &number) {
  const QByteArray num = number.toLatin1();
  // Any answer other than 11 counts as a refusal. The number is then cleared, so the unknown wage
  // type cannot get into a row.
  if (!num.isEmpty() && tevq_ask(nullptr, "&Ja, anlegen", "&Nein, Abbruch", 2,
                                 "Lohnart '%s' im Firmenstamm neu anlegen?", num.constData()) != 11) {
    leLa_->clear();
    cbxLa_->QComboBox::setCurrentIndex(0);
    setValidateFocus(leLa_);
    return false;
  }
  // Open changes are saved before the company data is extended. If that fails, no dialog is opened
  // and nothing is created.
  if (kesa->save(true, true, nullptr) != 0) {
    if (tevqKesaIf::saveToldClerk()) return false;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  l_xml2_el_firma *f = kesa->currentFirma();
  TEVQ_ASSERT(f);
  auto *dlg = new tevqKesaLa(kesa, f->la_list, 0, this);
  if (!num.isEmpty()) dlg->setLa(num.constData());
  bool created = false;
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    l_xml2_el_firma_la *la = dlg->syncWidgets2XML(nullptr);
    TEVQ_ASSERT(la);
    // From here on the list holds the element, so it is not freed here.
    tev_xml2_el_list_append(&f->la_list, la);
    // The number is taken from the dialog's result because the clerk may have changed it there.
    leLa_->setVal(la->la ? la->la : "");
    if (kesa->saveFirmaXML(0) != 0) {
      tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
      if (!tevqKesaIf::saveToldClerk()) tevq_internalError(TEV_LOC);
    }
    // Also after a failed save: the wage type is already in the list in memory and its number in
    // the field.
    created = true;
  } else if (!num.isEmpty()) {
    leLa_->clear();
    cbxLa_->QComboBox::setCurrentIndex(0);
    leLa_->setFocus();
  }
  dlg->close();
  delete dlg;
  raise();
  activateWindow();
  return created;
}

// --- slots of the fields and buttons -----------------------------------------------------

void tevqKesaPersLg::on_le_la_leave() {
  // May open the dialog for a new wage type and clear the number again if the clerk declines. The
  // number is therefore read afresh below, and nothing is written to the row when it is empty.
  syncCbxLa(true);
  syncGesamt();
  if (!leLa_->valLatin1().empty()) syncLe2Lv();
}

void tevqKesaPersLg::on_le_std_leave() {
  if (lgRefused(leStd_)) return;
  const std::string la = leLa_->valLatin1();
  // A typed amount has priority. Only an empty one is filled with the rate: with 8 hours and a
  // rate of "12.50" the amount field becomes "12.50". The surcharge likewise fills just an empty
  // percentage.
  if (leBetrag_->valLatin1().empty() && !la.empty()) {
    char *surcharge = nullptr;
    const char *rate = getStdSatz(std::atoi(la.c_str()), nullptr, &surcharge, nullptr);
    if (rate && *rate) leBetrag_->setVal(rate);
    if (surcharge && leProzent_->valLatin1().empty()) leProzent_->setVal(surcharge);
    tev_free(surcharge);
  }
  syncGesamt();
  syncLe2Lv();
}

void tevqKesaPersLg::on_le_betrag_leave() {
  if (lgRefused(leBetrag_)) return;
  const std::string hours = leStd_->valLatin1();
  // Hours without an amount are read as the amount itself: "150" typed as hours moves to the
  // amount and the hours are cleared. on_le_std_leave() has already tried to fill in a rate, so
  // this is left for wage types without one. Types with fl_auto_schnitt keep their hours.
  if (leBetrag_->valLatin1().empty() && !hours.empty()) {
    const std::string la = leLa_->valLatin1();
    const l_xml2_el_firma_la *fla = la.empty() ? nullptr : kesa->getFirmaLa(std::atoi(la.c_str()));
    if (!fla || !lgGiven(fla->fl_auto_schnitt)) {
      leBetrag_->setVal(hours.c_str());
      leStd_->clear();
    }
  }
  syncGesamt();
  syncLe2Lv();
}

void tevqKesaPersLg::on_le_prozent_leave() {
  syncGesamt();
  syncLe2Lv();
}

void tevqKesaPersLg::on_le_kotr_return_pressed() {
  // Must come before selectNewRow(): the change of row reloads the fields and would discard what
  // was typed.
  syncLe2Lv();
  lv_->selectNewRow();
  leLa_->setFocus();
}

void tevqKesaPersLg::on_cbx_kost_activated(const QString &) { syncLe2Lv(); }

void tevqKesaPersLg::on_le_prozent_return_pressed() {
  // With the cost fields shown, the row is not finished at the percentage; the return key in
  // leKotr_ completes it then.
  if (cbxKost_->isVisible()) return;
  on_le_kotr_return_pressed();
}

void tevqKesaPersLg::on_lv_current_changed(QTreeWidgetItem *item) {
  auto *it = dynamic_cast<tevqKesaPersLgLvIt *>(item);
  // toUms() hands out an element that belongs to the caller, hence the free below; without a row u
  // stays null.
  l_xml2_el_personal_ums *u = it ? it->toUms() : nullptr;
  const bool failed = binder_->syncXML2Widgets(u) != 0;
  TEVQ_ASSERT(!failed);
  l_xml2_el_personal_ums_free(u);
  // Before syncCbxLa(), which checks whether the number field is enabled. The false there keeps
  // mere browsing through the rows from offering a new wage type.
  syncControls();
  syncCbxLa(false);
  syncGesamt();
}

void tevqKesaPersLg::on_lv_doubleclick(QTreeWidgetItem *item) {
  auto *it = dynamic_cast<tevqKesaPersLgLvIt *>(item);
  // Rows with a negative number carry no wage type to open.
  if (!it || it->la() < 0) return;
  if (it->kind() == tevqKesaPersLgLvIt::kFix && it->la() == 634) {
    tevq_stdInfo("%s", "<qt><p>Die Energiepreispauschale wird einmalig im Monat 09.2022 an den "
                       "Mitarbeiter ausgezahlt. Die Einstellung erfolgt im Register "
                       "<i>Stammdaten>Lohnarten</i>.</p></qt>");
    return;
  }
  const bool ums = it->kind() == tevqKesaPersLgLvIt::kUms;
  // A turnover can be opened only with the "lv" module active; fixed rows open without it.
  if (it->kind() != tevqKesaPersLgLvIt::kFix && !(ums && kesa->isModuleActivate("lv"))) return;
  TEVQ_ASSERT(fix_);
  tevqKesaListView *flv = fix_->listView();
  QTreeWidgetItem *found = nullptr;
  for (int i = 0; i < flv->topLevelItemCount() && !found; ++i) {
    l_xml2_el_personal_la2 *pla = tevqKesaPersFix::entryOf(flv->topLevelItem(i));
    TEVQ_ASSERT(pla);
    if (!pla->la || std::atoi(pla->la) != it->la()) continue;
    // A fixed row must also agree in its sequence number, where a missing one counts as 0. For a
    // turnover the first entry with the same wage type is enough.
    if (ums || (pla->seqnr ? std::atoi(pla->seqnr) : 0) == it->seqnr()) found = flv->topLevelItem(i);
  }
  l_xml2_el_personal_la2 *entry = found ? tevqKesaPersFix::entryOf(found) : nullptr;
  l_xml2_el_personal_la2 *own = nullptr;
  if (!entry) {
    // Nothing suitable on the fixed page: the dialog starts from an empty entry with the number in
    // three digits, for example 12 as "012". own stays null otherwise and is freed on both ways
    // out.
    own = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
    ke_xml_set_text(&own->la, QString::asprintf("%03d", it->la()).toLatin1().constData());
    ke_xml_set_text(&own->seqnr, "1");
    entry = own;
  }
  // Remembered before the dialog, because fireModInfo() below can come back as hdlModInfo() and
  // syncFix(), which deletes the fixed rows. it must not be used after that.
  const int la = it->la();
  auto *dlg = new tevqKesaPersFixLa(fix_, entry, nullptr, ums);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersFixLa", TEV_LOC)) {
    delete dlg;
    l_xml2_el_personal_la2_free(own);
    return;
  }
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    l_xml2_el_personal_la2 *res = dlg->syncWidgets2XML(entry);
    TEVQ_ASSERT(res);
    if (found) {
      QString c[8];
      fix_->fmtLvItem(entry, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
      for (int i = 0; i < 8; ++i) found->setText(i, c[i]);
    } else {
      fix_->newLvItem(entry);
    }
    fix_->syncControls();
    fix_->fireModInfo();
    // Looks for the row again by number and kind instead of reusing the old pointer, and makes the
    // first match current.
    for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
      tevqKesaPersLgLvIt *r = lv_->row(i);
      if (r->la() == la && r->kind() == (ums ? tevqKesaPersLgLvIt::kUms : tevqKesaPersLgLvIt::kFix)) {
        lv_->setCurrentItem(r);
        lv_->scrollToItem(r);
        break;
      }
    }
  }
  l_xml2_el_personal_la2_free(own);
  dlg->close();
  delete dlg;
  raise();
  activateWindow();
}

void tevqKesaPersLg::on_pb_new() {
  if (readOnly()) return;
  // Selected before the focus is set: the change of row enables the number field, and Qt gives no
  // focus to a disabled widget.
  lv_->selectNewRow();
  leLa_->setFocus();
}

void tevqKesaPersLg::on_cbx_la_item_activated(const QString &text) {
  // Cleared first, so that choosing the empty entry leaves no number behind. Other entries write
  // their id in three digits, for example 7 as "007".
  leLa_->clear();
  if (text.isEmpty()) return;
  if (tevQItem *item = cbxLa_->findItem(text.toLatin1().constData()))
    if (item->id() >= 0) leLa_->setText(QString::asprintf("%03d", item->id()));
}

void tevqKesaPersLg::on_cbx_la_new_activated() {
  // If nothing was created, the box still stands on the entry for a new wage type and is set back
  // to match the number field.
  if (!la_new(QString())) syncCbxLa(false);
}

void tevqKesaPersLg::on_cbx_la_return_pressed(tevqKesaDialogNavWidget *, bool back) {
  if (back)
    leLa_->setFocus();
  else
    leStd_->setFocus();
}

void tevqKesaPersLg::on_pb_preview_lv() { tevqKesaPreviewLv::run(kesa, fix_); }

void tevqKesaPersLg::on_pb_del() {
  auto *it = dynamic_cast<tevqKesaPersLgLvIt *>(lv_->currentItem());
  if (it && it->kind() == tevqKesaPersLgLvIt::kUms && !readOnly()) {
    // Deleting the item takes it out of the tree, which then picks another current row and so
    // reloads the fields. it is invalid afterwards; the record itself is not changed here.
    delete it;
    lv_->syncGroups();
    emitUms();
  }
  // Also reached when nothing was deleted; after a deletion both follow the row that is current
  // now.
  syncControls();
  syncSums();
}

/*
 * Shows and edits the places of work and the earlier postings of an A1 application, with the flags
 * and the justification text that belong to them. syncXML2Widgets() fills the page from the record
 * and picks the widgets for kind "e" or "a"; syncWidgets2XML() writes everything back. In between,
 * each list row holds its own copy of a record, and the dialogs for new and changed entries work
 * on these copies, so the application itself is untouched until the write-back. The slots end in
 * syncControls(), which derives the enabled state from the check boxes and the current rows.
 * on_validate() checks the justification and the ship data.
 */
#include "tevqKesaA1AntragBesch.h"

#include "ke_pers_dialog_steps.h"
#include "a1_page_widgets.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTextOption>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_xml_a1.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "mx_const_a1_land_xgen.h"
#include "mx_const_a1_xgen.h"
#include "tevQListViewItem.h"
#include "tevQMultiLineEdit.h"
#include "tev_xml2_desc.h"
#include "tevqKesaA1AntragAdr.h"
#include "tevqKesaA1AntragBVor.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaAngttSearchWizard.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

constexpr int kA1BeschGdMax = 800;  // characters of the justification

// "dd.mm.yy" of a date, the year modulo 100; empty without a date.
std::string a1BeschShortDate(const char *date) {
  if (!date || !*date) return std::string();
  int d = 0, m = 0, y = 0;
  mx_common_date_split(date, &d, &m, &y);
  char buf[32];
  // Adding 100 before the second modulo keeps the two digits from going negative: 2024 gives 24,
  // and -1 gives 99.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d, m, ((y % 100) + 100) % 100);
  return buf;
}

// The record text with "&tev_nl;" for each line break, and back.
std::string a1BeschReplace(std::string s, const std::string &from, const std::string &to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, as find() would then match at each
  // position and the loop would not end.
  for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
    s.replace(pos, from.size(), to);
  return s;
}

// The user data of a row; a row without one is a broken invariant.
template <typename T>
T *a1BeschRecord(QTreeWidgetItem *item) {
  // The stored pointer has no type, so the cast cannot notice a wrong T: the caller must name the
  // record type that belongs to the list of the row.
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  TEVQ_ASSERT(row && row->userData());
  return static_cast<T *>(row->userData());
}

// The highest SEQNR in the list plus 1.
template <typename T>
int a1BeschNextSeqnr(QTreeWidget *lv) {
  // An empty list gives 1. Gaps are not filled: with 1 and 3 left after a deletion the next number
  // is 4. If the highest entry itself was deleted, its number is given out again.
  int max = 0;
  for (int i = 0; i < lv->topLevelItemCount(); ++i) {
    T *p = a1BeschRecord<T>(lv->topLevelItem(i));
    TEVQ_ASSERT(p->seqnr);
    max = std::max(max, std::atoi(p->seqnr));
  }
  return max + 1;
}

}  // namespace

tevqKesaA1AntragBesch::tevqKesaA1AntragBesch(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_besch") {
  build();
}

tevqKesaA1AntragBesch::tevqKesaA1AntragBesch(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_besch") {
  build();
  // The other constructor makes no such connection, so whoever creates a page that way has to
  // bring about the call of on_validate().
  connect(dialog, &tevqKesaA1AntragEdit::validate, this, &tevqKesaA1AntragBesch::on_validate);
}

// Creates the widgets of both kinds at once. Some of them share a position, such as cbEBeschFix_
// and cbAVerb_ at y 150 or cbEVor2mo_ and cbAVor2j_ at y 255, so a widget for one kind must go
// into eSet_ or aSet_; otherwise it stays visible on top of the other kind's widget.
void tevqKesaA1AntragBesch::build() {
  resize(800, 600);
  initOnlineHelp("a1_wizard", nullptr, false);
  auto *nav = new tevqKesaDialogNav(-1, this);

  const a1PageBuilder b{this, nav, binder_};
  // Both lists have four columns, and the third title decides the fourth: one that begins with 'P'
  // (Postleitzahl) is followed by Ort, another one by Land. Column 1 takes the rest of the width,
  // for the places 680 - 25 - 80 - 200 - 4 = 371 pixels.
  auto list = [&](const char *third, int w3, QRect g) {
    auto *lv = new tevqKesaListView(this);
    lv->setGeometry(g);
    lv->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Beschäftigungsstelle"),
                         tevq_l1(third),
                         third[0] == 'P' ? QStringLiteral("Ort") : QStringLiteral("Land")});
    lv->setColumnWidth(0, 25);
    lv->setColumnWidth(2, w3);
    lv->setColumnWidth(3, 200);
    lv->setColumnWidth(1, g.width() - 25 - w3 - 200 - 4);
    lv->setAutoResizeColumn(1);
    lv->headerItem()->setTextAlignment(0, Qt::AlignRight);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setAllColumnsShowFocus(true);
    lv->setRootIsDecorated(false);
    return lv;
  };

  b.label("Tätigkeit im Entsendungsland:", QRect(10, 10, 180, 15));
  leAngttLand_ =
      b.line(":le_angtt_land", tevQLineEdit::UInt, 5, "ANGTT_LAND", QRect(200, 5, 60, 20));
  leAngttLand_->setPadChar('0');
  leAngttLand_->setPadLeft();
  auto *pbAngtt = new tevqKesaPushButtonSearch(this);
  pbAngtt->setObjectName(QStringLiteral(":pb_angtt_land"));
  pbAngtt->setGeometry(265, 5, 20, 20);
  pbAngtt->setHelp(":pb_angtt_land");

  b.separator("Beschäftigungsstelle(n) während der Entsendung", 35);
  lvBstelle_ = list("Postleitzahl", 80, QRect(10, 55, 680, 90));
  pbBstNew_ = b.button("Neu", ":pb_besch_stelle_new", QRect(700, 55, 90, 25));
  pbBstEdit_ = b.button("Ändern", ":pb_besch_stelle_edit", QRect(700, 85, 90, 25));
  pbBstDel_ = b.button("Löschen", ":pb_besch_stelle_del", QRect(700, 115, 90, 25));
  cbEBeschFix_ = b.check("Keine feste Beschäftigungsstelle während der Entsendung",
                         ":cb_e_besch_fix", "E_FL_BESCH_FIX", QRect(10, 150, 600, 20));
  cbAVerb_ = b.check(
      "Die Beschäftigung wird bei einem verbundenem Unternehmen ausgeübt (z.B. "
      "Tochtergesellschaft)",
      ":cb_a_fl_tt_verb_unternehmen", "A_FL_TT_VERB_UNTERNEHMEN", QRect(10, 150, 700, 20));
  eSet_ << cbEBeschFix_ << b.separator(nullptr, 170);
  cbESchiff_ = b.check("Die Beschäftigung wird auf einem Schiff ausgeübt", ":cb_e_schiff",
                       "E_FL_SCHIFF", QRect(10, 185, 400, 20));
  auto *lName = b.label("Schiffsname:", QRect(30, 210, 100, 15));
  leESchiffName_ = b.line(":le_e_schiff_name", tevQLineEdit::Text, 30, "E_SCHIFF_NAME",
                          QRect(130, 207, 250, 20));
  auto *lImo = b.label("IMO Nummer:", QRect(400, 210, 90, 15));
  leESchiffImo_ =
      b.line(":le_e_schiff_imo", tevQLineEdit::Text, 10, "E_SCHIFF_IMO", QRect(490, 207, 100, 20));
  leESchiffImo_->setValidChars("IMO01234567890");
  eSet_ << cbESchiff_ << lName << leESchiffName_ << lImo << leESchiffImo_;
  aSet_ << cbAVerb_;

  b.separator("zusätzliche Angaben zur Entsendung", 235);
  cbEVor2mo_ =
      b.noteCheck(":cb_e_vor2mo", "E_FL_VOR2MO", 255,
                  {"Die entsandte Person war bereits in den letzten zwei Monaten vor dem aktuellem",
                   "Entsendezeitraum im Beschäftigungsstaat eingesetzt"},
                  &eSet_, 740);
  cbAVor2j_ =
      b.noteCheck(":cb_a_vor2j", "A_FL_VOR2J", 255,
                  {"Der Arbeitnehmer hat in den letzten 2 Jahren in dem Mitgliedsstaat für den die "
                   "Ausnahmevereinbarung",
                   "beantragt wird, gearbeitet und es wurden in dieser Zeit weiterhin die dt. "
                   "Rechtsvorschriften angewandt"},
                  &aSet_);

  b.separator("vorherige Entsendung(en) des Arbeitnehmers", 292);
  lvBVor_ = list("Zeitraum", 120, QRect(10, 312, 680, 90));
  pbVorNew_ = b.button("Neu", ":pb_vor_new", QRect(700, 312, 90, 25));
  pbVorEdit_ = b.button("Ändern", ":pb_vor_edit", QRect(700, 342, 90, 25));
  pbVorDel_ = b.button("Löschen", ":pb_vor_del", QRect(700, 372, 90, 25));

  cbAUeb5j_ =
      b.noteCheck(":cb_a_ueb5j", "A_FL_UEB5J", 408,
                  {"Die Gesamtdauer der Beschäftigung des Arbeitnehmers im Mitgliedsstaat beträgt "
                   "unter Berücksichtigung",
                   "des aktuellen Antragszeitraums mehr als fünf Jahre"},
                  &aSet_);
  auto *frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  frame->setGeometry(10, 445, 780, 115);
  // The caption lies across the upper edge of the frame (y 438 to 453, the edge at 445). Its
  // filled background hides the line behind the text, and it must be created after the frame to be
  // drawn above it.
  auto *capGd = b.label("Begründung der Beschäftigungsdauer:", QRect(18, 438, 230, 15));
  capGd->setAutoFillBackground(true);
  frGd_ = frame;
  // The text field is created without the page builder and has no record tag, so binder_ does not
  // carry it. Both sync methods move its value by hand, because the line breaks have to be
  // converted.
  mleGd_ = new tevQMultiLineEdit(this, ":mle_a_gd_ueb5j");
  mleGd_->setObjectName(QStringLiteral(":mle_a_gd_ueb5j"));
  mleGd_->setGeometry(18, 458, 764, 95);
  // Wrapped at a fixed width of 60 characters, breaking anywhere.
  mleGd_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mleGd_->setWordWrapMode(QTextOption::WrapAnywhere);
  // This width replaces the 764 pixels set above. With an 'x' of 7 pixels it is 7 * 60 + 30 = 450.
  mleGd_->setFixedWidth(mleGd_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60 + 30);
  aSet_ << frame << capGd << mleGd_;
  cbAAbloese_ =
      b.check("Die Person löst eine zuvor in den gleichen Mitgliedsstaat entsandte Person ab",
              ":cb_a_fl_abloese", "A_FL_ABLOESE", QRect(10, 570, 700, 20));
  aSet_ << cbAAbloese_;

  // clicked() comes from the user, not from setChecked(). Loading a record therefore does not run
  // the slots that empty the earlier postings or the justification; with toggled() it could.
  connect(pbAngtt, &QAbstractButton::clicked, this, &tevqKesaA1AntragBesch::on_pb_angtt_land);
  connect(cbEBeschFix_, &QAbstractButton::clicked, this, &tevqKesaA1AntragBesch::on_cb_e_besch_fix);
  connect(cbESchiff_, &QAbstractButton::clicked, this, &tevqKesaA1AntragBesch::on_cb_e_schiff);
  connect(cbEVor2mo_, &QAbstractButton::clicked, this, &tevqKesaA1AntragBesch::on_cb_e_vor2mo);
  connect(cbAVor2j_, &QAbstractButton::clicked, this, &tevqKesaA1AntragBesch::on_cb_a_vor2j);
  connect(cbAUeb5j_, &QAbstractButton::clicked, this, &tevqKesaA1AntragBesch::on_cb_a_ueb5j);
  using Self = tevqKesaA1AntragBesch;
  a1PageConnectList(this, lvBstelle_, pbBstNew_, pbBstEdit_, pbBstDel_,
                    &Self::on_pb_besch_stelle_new, &Self::on_pb_besch_stelle_edit,
                    &Self::on_pb_besch_stelle_del, &Self::on_lv_besch_stelle_select,
                    &Self::syncControls);
  a1PageConnectList(this, lvBVor_, pbVorNew_, pbVorEdit_, pbVorDel_, &Self::on_pb_bvor_new,
                    &Self::on_pb_bvor_edit, &Self::on_pb_bvor_del, &Self::on_lv_bvor_select,
                    &Self::syncControls);
}

// The order of the texts must match the header columns set in build(). A null field becomes an
// empty cell.
QStringList tevqKesaA1AntragBesch::fmtLvBstelleItem(const l_xml2_el_a1_antrag_adr *adr) {
  auto t = [](const char *s) { return QString::fromLatin1(s ? s : ""); };
  return {t(adr->seqnr), t(adr->name), t(adr->plz), t(adr->ort)};
}

QStringList tevqKesaA1AntragBesch::fmtLvBVorItem(const l_xml2_el_a1_antrag_bvor *bvor) const {
  auto t = [](const char *s) { return QString::fromLatin1(s ? s : ""); };
  // With both dates the cell reads like "01.03.24-31.08.24"; without an end only the begin is
  // shown, with no dash.
  std::string period = a1BeschShortDate(bvor->von);
  if (bvor->bis && *bvor->bis) period += "-" + a1BeschShortDate(bvor->bis);
  QString land;
  if (bvor->land && *bvor->land) {
    const mx_const *c = kesa ? kesa->currentConst() : nullptr;
    // The name comes from the country list of the current constants. A key that is not found
    // there, or missing constants, still shows the key, followed by "?".
    const mx_const_a1_land *l =
        c && c->a1_desc ? mx_const_a1_land_lookup(c->a1_desc->land_list, std::atoi(bvor->land))
                        : nullptr;
    land = t(bvor->land) + QLatin1Char(' ') + (l ? t(l->name) : QStringLiteral("?"));
  }
  return {t(bvor->seqnr), t(bvor->name), QString::fromLatin1(period.c_str()), land};
}

// Takes a copy, so the caller keeps its own record and must free it. The row receives the copy
// together with the matching free function.
tevQListViewItem *tevqKesaA1AntragBesch::addLvBStelleItem(const l_xml2_el_a1_antrag_adr *adr) {
  auto *copy =
      static_cast<l_xml2_el_a1_antrag_adr *>(l_xml2_el_a1_antrag_adr_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy, adr, l_xml2_el_a1_antrag_adr_desc, 0);
  // Entries that come from the application keep their number; only one without a number gets the
  // next free one. This has to happen before the row is created, because a1BeschNextSeqnr()
  // asserts user data in each row of the list, and the new row has none until setUserData().
  if (!copy->seqnr || !*copy->seqnr)
    ke_xml_set_text(&copy->seqnr,
                    std::to_string(a1BeschNextSeqnr<l_xml2_el_a1_antrag_adr>(lvBstelle_)).c_str());
  auto *row = new tevQListViewItem(lvBstelle_, fmtLvBstelleItem(copy));
  row->setTextAlignment(0, Qt::AlignRight);
  row->setUserData(copy, l_xml2_el_a1_antrag_adr_free);
  return row;
}

// Works like addLvBStelleItem(), with the record type, free function and list of the earlier
// postings. The three must be changed together, since a1BeschRecord() casts without a check.
tevQListViewItem *tevqKesaA1AntragBesch::addLvBVorItem(const l_xml2_el_a1_antrag_bvor *bvor) {
  auto *copy =
      static_cast<l_xml2_el_a1_antrag_bvor *>(l_xml2_el_a1_antrag_bvor_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy, bvor, l_xml2_el_a1_antrag_bvor_desc, 0);
  if (!copy->seqnr || !*copy->seqnr)
    ke_xml_set_text(&copy->seqnr,
                    std::to_string(a1BeschNextSeqnr<l_xml2_el_a1_antrag_bvor>(lvBVor_)).c_str());
  auto *row = new tevQListViewItem(lvBVor_, fmtLvBVorItem(copy));
  row->setTextAlignment(0, Qt::AlignRight);
  row->setUserData(copy, l_xml2_el_a1_antrag_bvor_free);
  return row;
}

void tevqKesaA1AntragBesch::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  if (binder_->syncXML2Widgets(a1) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  // A missing text empties the field, so that nothing remains from an application shown before.
  mleGd_->setVal(a1->a_gd_ueb5j ? a1BeschReplace(a1->a_gd_ueb5j, "&tev_nl;", "\n").c_str() : "");
  // The kind decides which set is visible. With a missing or different kind both sets are hidden,
  // and only the common widgets remain.
  const bool e = a1->type && std::strcmp(a1->type, "e") == 0;
  const bool a = a1->type && std::strcmp(a1->type, "a") == 0;
  for (QWidget *w : eSet_) w->setVisible(e);
  for (QWidget *w : aSet_) w->setVisible(a);
  // The rows are rebuilt from scratch; without clear() a second load would append the entries
  // again.
  lvBstelle_->clear();
  for (xml2_list *l = a1->bstelle_list; l; l = l->next) {
    TEVQ_ASSERT(l->v);
    addLvBStelleItem(static_cast<l_xml2_el_a1_antrag_adr *>(l->v));
  }
  lvBVor_->clear();
  for (xml2_list *l = a1->bvor_list; l; l = l->next) {
    TEVQ_ASSERT(l->v);
    addLvBVorItem(static_cast<l_xml2_el_a1_antrag_bvor *>(l->v));
  }
  applySentState(a1);
  // The lists and the text field are inputs too.
  for (QWidget *w : std::initializer_list<QWidget *>{lvBstelle_, lvBVor_, mleGd_})
    w->setEnabled(!readOnly());
  // Must come last: the loop above enables the inputs as a whole, and this call then switches off
  // what the check boxes do not allow.
  syncControls();
}

void tevqKesaA1AntragBesch::syncControls() {
  // On a read-only page the code below would enable inputs again that must stay locked.
  if (readOnly()) return;
  const bool fix = cbEBeschFix_->isChecked();
  for (QWidget *w : std::initializer_list<QWidget *>{lvBstelle_, pbBstNew_, pbBstEdit_, pbBstDel_,
                                                     cbESchiff_, leESchiffName_, leESchiffImo_})
    w->setEnabled(!fix);
  // While the list is enabled, changing and deleting additionally need a current row. With a
  // disabled list both buttons are already off from the loop above.
  if (lvBstelle_->isEnabled()) {
    const bool cur = lvBstelle_->currentItem() != nullptr;
    pbBstEdit_->setEnabled(cur);
    pbBstDel_->setEnabled(cur);
  }
  // One box belongs to kind "e", the other to kind "a"; both govern the same list, so either one
  // opens it.
  const bool vor = cbEVor2mo_->isChecked() || cbAVor2j_->isChecked();
  for (QWidget *w : std::initializer_list<QWidget *>{lvBVor_, pbVorNew_, pbVorEdit_, pbVorDel_})
    w->setEnabled(vor);
  const bool curVor = lvBVor_->currentItem() != nullptr;
  pbVorEdit_->setEnabled(curVor);
  pbVorDel_->setEnabled(curVor);
  // The justification is open only while the box for more than five years is checked, the same
  // condition under which syncWidgets2XML() stores it.
  frGd_->setEnabled(cbAUeb5j_->isChecked());
  mleGd_->setEnabled(cbAUeb5j_->isChecked());
  leESchiffName_->setEnabled(cbESchiff_->isChecked());
  leESchiffImo_->setEnabled(cbESchiff_->isChecked());
}

void tevqKesaA1AntragBesch::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  if (binder_->syncWidgets2XML(a1) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
    return;
  }
  // The field hands out a C string that the caller must release with free(), hence the copy into a
  // std::string first. Null counts as empty.
  char *text = mleGd_->val();
  const std::string gd = text ? text : "";
  std::free(text);
  // Line breaks are stored as a marker: "a", a break and "b" become "a&tev_nl;b", which
  // syncXML2Widgets() turns back. With the box unchecked or no text, the element is set to null,
  // so an older justification does not survive in the record.
  if (cbAUeb5j_->isChecked() && !gd.empty())
    ke_xml_set_text(&a1->a_gd_ueb5j, a1BeschReplace(gd, "\n", "&tev_nl;").c_str());
  else
    ke_xml_set_text(&a1->a_gd_ueb5j, nullptr);
  // The lists are written last, and the second one only if the first succeeded. On a failure here
  // the bound fields and the justification are already in a1, so a caller must heed fail and not
  // use the record as complete.
  if (tevqKesaXml::syncLvWidget2XML(lvBstelle_, &a1->bstelle_list, l_xml2_el_a1_antrag_adr_new,
                                    l_xml2_el_a1_antrag_adr_free,
                                    l_xml2_el_a1_antrag_adr_desc) != 0 ||
      tevqKesaXml::syncLvWidget2XML(lvBVor_, &a1->bvor_list, l_xml2_el_a1_antrag_bvor_new,
                                    l_xml2_el_a1_antrag_bvor_free,
                                    l_xml2_el_a1_antrag_bvor_desc) != 0) {
    tevq_err("%s: syncLvWidget2XML() fails", TEV_LOC);
    fail = true;
  }
}

void tevqKesaA1AntragBesch::on_cb_e_besch_fix() { syncControls(); }
void tevqKesaA1AntragBesch::on_cb_e_schiff() { syncControls(); }

void tevqKesaA1AntragBesch::on_cb_e_vor2mo() {
  // Unchecking drops the earlier postings at once and without a question; checking the box again
  // does not bring them back. The application keeps its entries until the next syncWidgets2XML().
  if (!cbEVor2mo_->isChecked()) lvBVor_->clear();
  syncControls();
}

void tevqKesaA1AntragBesch::on_cb_a_vor2j() {
  // Same rule as for the box of kind "e", as both boxes stand for the one list lvBVor_.
  if (!cbAVor2j_->isChecked()) lvBVor_->clear();
  syncControls();
}

void tevqKesaA1AntragBesch::on_cb_a_ueb5j() {
  // Must run before setFocus(): the text field is still disabled at this point, and Qt gives no
  // focus to a disabled widget.
  syncControls();
  if (cbAUeb5j_->isChecked())
    mleGd_->setFocus();
  else
    mleGd_->clear();
}

// Collects the input in a temporary record that exists only after the dialog was accepted; any
// result other than 1 leaves the list as it was.
void tevqKesaA1AntragBesch::on_pb_besch_stelle_new() {
  tevqKesaA1AntragAdr dlg(kesa, 0, nullptr, this);
  if (!kePersDialogReady(dlg.isOk(), "tevqKesaA1AntragAdr", TEV_LOC)) return;
  if (tevq_execDialog(&dlg) != 1) return;
  auto *adr = static_cast<l_xml2_el_a1_antrag_adr *>(l_xml2_el_a1_antrag_adr_new(nullptr, nullptr));
  if (dlg.getAdr(adr) != 0) {
    tevq_err("%s: getAdr() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  } else {
    // The new row becomes the current one, so the following syncControls() enables the buttons for
    // changing and deleting it.
    QTreeWidgetItem *row = addLvBStelleItem(adr);
    lvBstelle_->setCurrentItem(row);
    lvBstelle_->scrollToItem(row);
    syncControls();
  }
  // Needed on both paths, since the row holds its own copy and not this record.
  l_xml2_el_a1_antrag_adr_free(adr);
}

void tevqKesaA1AntragBesch::on_pb_besch_stelle_edit() {
  if (QTreeWidgetItem *cur = lvBstelle_->currentItem()) on_lv_besch_stelle_select(cur);
}

// Edits the row's own record in place. The dialog is given the record to show, and getAdr() writes
// into it only after acceptance, so a cancelled dialog changes nothing here.
void tevqKesaA1AntragBesch::on_lv_besch_stelle_select(QTreeWidgetItem *item) {
  if (readOnly()) return;
  TEVQ_ASSERT(item);
  auto *adr = a1BeschRecord<l_xml2_el_a1_antrag_adr>(item);
  tevqKesaA1AntragAdr dlg(kesa, 0, adr, this);
  if (!kePersDialogReady(dlg.isOk(), "tevqKesaA1AntragAdr", TEV_LOC)) return;
  if (tevq_execDialog(&dlg) != 1) return;
  if (dlg.getAdr(adr) != 0) {
    tevq_err("%s: getAdr() fails", TEV_LOC);
    TEVQ_ASSERT(!"0");
  }
  const QStringList cols = fmtLvBstelleItem(adr);
  // Column 0 with the number is left alone; only the three columns after it are refreshed.
  for (int c = 1; c <= 3; ++c) item->setText(c, cols[c]);
}

// Serves both lists. The question must contain exactly two %s, the first for the number sign and
// the second for the number; both are filled with empty text when the record has no number.
void tevqKesaA1AntragBesch::deleteRow(tevqKesaListView *lv, const char *question) {
  if (readOnly()) return;
  QTreeWidgetItem *cur = lv->currentItem();
  if (!cur) return;
  // Both record kinds begin with their SEQNR.
  auto *seqnr = *a1BeschRecord<char *>(cur);
  const bool noAsk = !kePersAsksBeforeDelete(kesa);
  // Only the answer 11 deletes; any other result keeps the row. If the setting asks for no
  // confirmation, the question is skipped.
  if (!noAsk && tevq_ask(nullptr, "&Ja, löschen", "&Nein, Abbruch", 3, question, seqnr ? " #" : "",
                         seqnr ? seqnr : "") != 11)
    return;
  // Deleting the item also takes it out of the tree widget. The other rows keep their numbers, and
  // syncControls() then adapts the buttons to the new current row or to none.
  delete cur;
  syncControls();
}

void tevqKesaA1AntragBesch::on_pb_besch_stelle_del() {
  deleteRow(lvBstelle_, "Beschäftigungsstelle %s%s löschen - Sicher?");
}

void tevqKesaA1AntragBesch::on_pb_bvor_del() {
  deleteRow(lvBVor_, "Vorbeschäftigung %s%s löschen - Sicher?");
}

void tevqKesaA1AntragBesch::on_pb_bvor_new() {
  // The visible box tells the kind: cbEVor2mo_ is shown for "e" and gives type 0, otherwise type 1
  // with its stricter mandatory fields. isVisibleTo() asks relative to the page, so the answer
  // does not depend on whether the page itself is on screen.
  tevqKesaA1AntragBVor dlg(kesa, cbEVor2mo_->isVisibleTo(this) ? 0 : 1, nullptr, this);
  if (!kePersDialogReady(dlg.isOk(), "tevqKesaA1AntragBVor", TEV_LOC)) return;
  if (tevq_execDialog(&dlg) != 1) return;
  auto *bvor =
      static_cast<l_xml2_el_a1_antrag_bvor *>(l_xml2_el_a1_antrag_bvor_new(nullptr, nullptr));
  if (dlg.getBVor(bvor) != 0) {
    tevq_err("%s: getBVor() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  } else {
    QTreeWidgetItem *row = addLvBVorItem(bvor);
    lvBVor_->setCurrentItem(row);
    lvBVor_->scrollToItem(row);
    syncControls();
  }
  // addLvBVorItem() has copied the record, so the temporary one is released whether or not
  // getBVor() succeeded.
  l_xml2_el_a1_antrag_bvor_free(bvor);
}

void tevqKesaA1AntragBesch::on_pb_bvor_edit() {
  if (QTreeWidgetItem *cur = lvBVor_->currentItem()) on_lv_bvor_select(cur);
}

// The counterpart of on_lv_besch_stelle_select() for earlier postings; getBVor() fills the row's
// record directly, and the period and country cells are then formatted anew from it.
void tevqKesaA1AntragBesch::on_lv_bvor_select(QTreeWidgetItem *item) {
  if (readOnly()) return;
  TEVQ_ASSERT(item);
  auto *bvor = a1BeschRecord<l_xml2_el_a1_antrag_bvor>(item);
  tevqKesaA1AntragBVor dlg(kesa, cbEVor2mo_->isVisibleTo(this) ? 0 : 1, bvor, this);
  if (!kePersDialogReady(dlg.isOk(), "tevqKesaA1AntragBVor", TEV_LOC)) return;
  if (tevq_execDialog(&dlg) != 1) return;
  if (dlg.getBVor(bvor) != 0) {
    tevq_err("%s: getBVor() fails", TEV_LOC);
    TEVQ_ASSERT(!"0");
  }
  const QStringList cols = fmtLvBVorItem(bvor);
  for (int c = 1; c <= 3; ++c) item->setText(c, cols[c]);
}

void tevqKesaA1AntragBesch::on_pb_angtt_land() {
  tevqKesaAngttSearchWizard wizard(kesa, this);
  if (!kePersDialogReady(wizard.isConstructed(), "tevqKesaAngttSearchWizard", TEV_LOC)) return;
  wizard.restart();
  // The activity code is taken over only from a completed search; after a cancelled one the field
  // keeps its value.
  if (tevq_execDialog(&wizard) == 1) {
    QString code;
    wizard.getSelected(&code);
    leAngttLand_->setVal(code.toLatin1().constData());
    syncControls();
  }
}

void tevqKesaA1AntragBesch::on_validate(bool &fail) {
  // The checks of the base class come first; once they fail, no second message is shown from here.
  tevqKesaA1AntragPage::on_validate(fail);
  if (fail) return;
  // Shows the page before the message, so that the refused field can be seen. Each call is
  // followed by a return, so one pass reports a single error.
  auto refuse = [&](QWidget *field, const char *msg) {
    show();
    tevq_validate_err(field, "%s", msg);
    fail = true;
  };
  if (cbAUeb5j_->isChecked()) {
    // The length is measured on the text as displayed, where a line break counts as one character.
    // 790 letters with 10 breaks make 800 and pass, although the stored form, with 8 characters
    // for each break, has 870.
    const QString text = mleGd_->toPlainText();
    if (text.isEmpty())
      return refuse(mleGd_, "Bitte geben Sie einen Begründungstext für Beschäftigungsdauer ein");
    // The limit is 800 characters; the message says so.
    if (text.size() > kA1BeschGdMax)
      return refuse(
          mleGd_,
          "Der Begründungstext für Beschäftigungsdauer darf maximal 800 Zeichen enthalten.");
  }
  if (cbESchiff_->isChecked()) {
    QString name = leESchiffName_->text();
    // Line breaks and surrounding blanks are ignored for this check only; a name of nothing but
    // blanks is refused, and the field itself is not changed.
    name.remove(QLatin1Char('\n'));
    if (name.trimmed().isEmpty())
      return refuse(leESchiffName_,
                    "Bei einer Beschäftigung auf einem Schiff ist dessen Name anzugeben.");
    const QString imo = leESchiffImo_->text();
    if (imo.isEmpty())
      return refuse(leESchiffImo_,
                    "Bei einer Beschäftigung auf einem Schiff ist dessen IMO Nummer anzugeben.");
    // Starts behind the three letters and runs over the digits, so 3 + 7 = 10 is the required end.
    // "IMO1234567" stops at 10, "IMO123456" at 9 and is refused. A text shorter than three
    // characters leaves end at 3 and is refused as well.
    int end = 3;
    while (end < imo.size() && imo[end].isDigit()) ++end;
    if (!imo.startsWith(QStringLiteral("IMO")) || end != 10)
      return refuse(leESchiffImo_,
                    "Die IMO Nummer muss beginnend mit 'IMO', gefolgt von 7 Ziffern "
                    "angegeben werden.");
  }
}

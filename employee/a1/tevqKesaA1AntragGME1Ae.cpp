/*
 * Fills an application record's period, its German fixed place and its list of foreign places into
 * widgets, and writes them back. Two binders share the page: the inherited one works on the
 * application record, binderFest_ on the address record hanging from it. Each list row carries its
 * own copy of an address record, so edits stay in the list until syncWidgets2XML() stores them.
 * The dialog for one place reads and writes those copies, and syncControls() follows each change
 * to bring the buttons and the address block in line. A page that has become read-only ignores the
 * list actions.
 */
#include "tevqKesaA1AntragGME1Ae.h"

#include <QDate>
#include <QHeaderView>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_pers_dialog_steps.h"
#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_a1_land_xgen.h"
#include "mx_const_a1_xgen.h"
#include "tevQListViewItem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaA1AntragGME1Bstelle.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

// Flags are stored as text: only the exact lower-case "on" counts as set, while null or other text
// counts as off.
bool a1Gme1AeIsOn(const char *v) { return v && std::strcmp(v, "on") == 0; }

// Returns the record held by the row itself, not a copy, so a write through the pointer changes
// what syncWidgets2XML() later stores. A row without a record breaks the page's rule that rows
// come from addLvBStelleItem(), and the assertion stops on it.
l_xml2_el_a1_antrag_adr *a1Gme1AeRecord(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  TEVQ_ASSERT(row && row->userData());
  return static_cast<l_xml2_el_a1_antrag_adr *>(row->userData());
}

}  // namespace

tevqKesaA1AntragGME1Ae::tevqKesaA1AntragGME1Ae(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_gme1_ae") {
  build();
}

tevqKesaA1AntragGME1Ae::tevqKesaA1AntragGME1Ae(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_gme1_ae") {
  build();
  connect(dialog, &tevqKesaA1AntragEdit::validate, this, &tevqKesaA1AntragGME1Ae::on_validate);
}

// Only binderFest_ is released here; the base destructor deletes binder_. Both run before QWidget
// destroys the child widgets, so the inputs still exist while the binders go.
tevqKesaA1AntragGME1Ae::~tevqKesaA1AntragGME1Ae() {
  delete binderFest_;
}

// Looks a line edit up by its object name, which includes the leading colon, as in ":le_von". The
// result is null when no line edit of this page has that name.
tevqKesaLineEdit *tevqKesaA1AntragGME1Ae::field(const char *help) const {
  return findChild<tevqKesaLineEdit *>(tevq_l1(help));
}

void tevqKesaA1AntragGME1Ae::build() {
  // Has to exist before the second page builder below takes the pointer.
  binderFest_ = new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc);
  resize(800, 600);
  initOnlineHelp("a1_wizard", nullptr, false);
  // Without a kesa the date inputs work with the year of the system clock.
  const int year = kesa ? kesa->currentYear() : QDate::currentDate().year();
  auto *nav = new tevqKesaDialogNav(-1, this);
  // Both builders place widgets on this page and in the same navigation, but a key such as "NAME"
  // or "ORT" is looked up in the record of the builder's own binder. A field created through the
  // wrong one would be tied to the wrong record type.
  const a1PageBuilder b{this, nav, binder_};
  const a1PageBuilder bf{this, nav, binderFest_};

  b.separator("Angaben zur Entsendung", 8);
  b.label("Beantragung von/bis:", QRect(10, 32, 175, 15));
  leVon_ = b.date(":le_von", "VON", year, true, QRect(190, 30, 70, 20));
  leBis_ = b.date(":le_bis", "BIS", year, true, QRect(270, 30, 70, 20));
  // An application needs both ends of its period, so neither date accepts an empty input.
  leVon_->setAllowEmpty(false);
  leBis_->setAllowEmpty(false);
  b.separator("Angaben zur Ausübung der Beschäftigung in zwei oder mehr Mitgliedsstaaten", 63);
  b.label(
      "In den kommenden zwölf Kalendermonaten wird die Beschäftigung voraussichtlich an "
      "mindestens einem Tag",
      QRect(10, 85, 780, 15));
  b.label(
      "im Monat oder an mindestens fünf Tagen im Quartal in den folgenden Mitgliedstaaten "
      "ausgeübt:",
      QRect(10, 100, 780, 15));
  cbD_ = b.check("Es liegt eine Beschäftigung in Deutschland vor", ":cb_d", "GME1_FL_BESCH_D",
                 QRect(10, 120, 600, 25));
  cbDFest_ = b.check("Feste Einsatzstelle in Deutschland", ":cb_d_fest", "GME1_FL_BSTELLE_D_FEST",
                     QRect(10, 145, 600, 20));
  leBez_ = bf.line(":le_adr_d_fest_bez", tevQLineEdit::Text, 50, "NAME", QRect(190, 165, 390, 20));
  // Labels and inputs are collected together, so that syncControls() can enable or grey out the
  // whole address with one loop.
  festBlock_ << b.label("Bezeichnung:", QRect(30, 167, 155, 15)) << leBez_
             << b.label("Straße, Hausnummer:", QRect(30, 192, 155, 15))
             << bf.line(":le_adr_d_fest_strasse", tevQLineEdit::Text, 30, "STR",
                        QRect(190, 190, 390, 20))
             << b.label("PLZ, Ort:", QRect(30, 217, 155, 15))
             << bf.line(":le_adr_d_fest_plz", tevQLineEdit::UInt, 5, "PLZ", QRect(190, 215, 50, 20))
             << bf.line(":le_adr_d_fest_ort", tevQLineEdit::Text, 30, "ORT",
                        QRect(245, 215, 335, 20));

  b.label("Beschäftigungsstelle(n) während der Entsendung:", QRect(10, 250, 400, 15));
  lvBstelle_ = new tevqKesaListView(this);
  lvBstelle_->setGeometry(10, 270, 570, 200);
  lvBstelle_->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Mitgliedstaat"),
                               QStringLiteral("Feste Einsatzsstelle / Bezeichnung")});
  lvBstelle_->setColumnWidth(0, 25);
  // The middle column takes what the others leave: 570 - 25 - 230 - 4 = 311. The three together
  // are 566 wide, 4 less than the list.
  lvBstelle_->setColumnWidth(1, 570 - 25 - 230 - 4);
  lvBstelle_->setColumnWidth(2, 230);
  lvBstelle_->setAutoResizeColumn(1);
  lvBstelle_->headerItem()->setTextAlignment(0, Qt::AlignRight);
  lvBstelle_->header()->setSectionResizeMode(QHeaderView::Fixed);
  lvBstelle_->header()->setSectionsMovable(false);
  lvBstelle_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvBstelle_->setAllColumnsShowFocus(true);
  lvBstelle_->setRootIsDecorated(false);
  pbNew_ = b.button("Neu", ":pb_besch_stelle_new", QRect(590, 270, 60, 25));
  pbEdit_ = b.button("Ändern", ":pb_besch_stelle_edit", QRect(590, 300, 60, 25));
  pbDel_ = b.button("Löschen", ":pb_besch_stelle_del", QRect(590, 330, 60, 25));

  // clicked is emitted for a user's click but not for setChecked(), so filling the page from a
  // record does not run the toggle handling.
  connect(cbDFest_, &QAbstractButton::clicked, this, &tevqKesaA1AntragGME1Ae::on_cb_d_fest);
  using Self = tevqKesaA1AntragGME1Ae;
  a1PageConnectList(this, lvBstelle_, pbNew_, pbEdit_, pbDel_, &Self::on_pb_besch_stelle_new,
                    &Self::on_pb_besch_stelle_edit, &Self::on_pb_besch_stelle_del,
                    &Self::on_lv_besch_stelle_select, &Self::syncControls);
}

void tevqKesaA1AntragGME1Ae::setFocusVon() { leVon_->setFocus(); }

// The order of the texts must match the header labels, because on_lv_besch_stelle_select() picks
// columns 1 and 2 from this result by index. Null record texts become empty strings.
QStringList tevqKesaA1AntragGME1Ae::fmtLvBstelleItem(const l_xml2_el_a1_antrag_adr *adr) const {
  auto t = [](const char *s) { return QString::fromLatin1(s ? s : ""); };
  QString land;
  if (adr->land && *adr->land) {
    const mx_const *c = kesa ? kesa->currentConst() : nullptr;
    // The land number is stored as text and its name comes from the current constants. With no
    // kesa, no constants or an unknown number the name becomes "?", so a land of "12" is then
    // shown as "12 ?". A record without a land gives an empty column.
    const mx_const_a1_land *l =
        c && c->a1_desc ? mx_const_a1_land_lookup(c->a1_desc->land_list, std::atoi(adr->land))
                        : nullptr;
    land = t(adr->land) + QLatin1Char(' ') + (l ? t(l->name) : QStringLiteral("?"));
  }
  const QString fest =
      a1Gme1AeIsOn(adr->gme1_fl_fest) ? QStringLiteral("Ja / ") + t(adr->name) : QString();
  return {t(adr->seqnr), land, fest};
}

tevQListViewItem *tevqKesaA1AntragGME1Ae::addLvBStelleItem(const l_xml2_el_a1_antrag_adr *adr) {
  auto *copy =
      static_cast<l_xml2_el_a1_antrag_adr *>(l_xml2_el_a1_antrag_adr_new(nullptr, nullptr));
  // The row gets its own record because both callers keep theirs: one belongs to the application's
  // list, the other is freed right after the call.
  tev_xml2_el_desc_el_copy(copy, adr, l_xml2_el_a1_antrag_adr_desc, 0);
  // A record that brings a number keeps it. Otherwise it gets the highest number in the list plus
  // one: rows 1 and 3 give 4, so the gap stays open, and an empty list gives 1.
  if (!copy->seqnr || !*copy->seqnr) {
    int max = 0;
    for (int i = 0; i < lvBstelle_->topLevelItemCount(); ++i) {
      const l_xml2_el_a1_antrag_adr *p = a1Gme1AeRecord(lvBstelle_->topLevelItem(i));
      // Holds because a row enters the list only after its record has been given a number.
      TEVQ_ASSERT(p->seqnr);
      max = std::max(max, std::atoi(p->seqnr));
    }
    ke_xml_set_text(&copy->seqnr, std::to_string(max + 1).c_str());
  }
  auto *row = new tevQListViewItem(lvBstelle_, fmtLvBstelleItem(copy));
  row->setTextAlignment(0, Qt::AlignRight);
  // The free function is handed over together with the copy, so the record belongs to the row from
  // here on and is not freed in this method.
  row->setUserData(copy, l_xml2_el_a1_antrag_adr_free);
  lvBstelle_->setCurrentItem(row);
  lvBstelle_->scrollToItem(row);
  row->setSelected(true);
  return row;
}

// Replaces the base version, since a second binder and the list have to be filled as well. It does
// nothing when an earlier receiver of the same signal has already set fail.
void tevqKesaA1AntragGME1Ae::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  if (binder_->syncXML2Widgets(a1) != 0 ||
      binderFest_->syncXML2Widgets(a1->adr_gme1_bstelle_d) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  // Rows from an earlier fill must go first, or every further sync would add the same places
  // again.
  lvBstelle_->clear();
  for (xml2_list *l = a1->bstelle_list; l; l = l->next) {
    TEVQ_ASSERT(l->v);
    addLvBStelleItem(static_cast<l_xml2_el_a1_antrag_adr *>(l->v));
  }
  // May switch the page to read-only, so it has to precede the two steps below, which both ask
  // readOnly(). By then the last place added is the current row, so Ändern and Löschen start out
  // enabled on an editable page with places.
  applySentState(a1);
  lvBstelle_->setEnabled(!readOnly());
  syncControls();
}

// Call this after every change to the check box, the current row or the number of rows. On a
// read-only page it returns at once, so that it does not enable again what applySentState() has
// disabled.
void tevqKesaA1AntragGME1Ae::syncControls() {
  if (readOnly()) return;
  for (QWidget *w : festBlock_) w->setEnabled(cbDFest_->isChecked());
  const bool cur = lvBstelle_->currentItem() != nullptr;
  pbEdit_->setEnabled(cur);
  pbDel_->setEnabled(cur);
  // With 29 rows a new place is still possible, with 30 it is not.
  pbNew_->setEnabled(lvBstelle_->topLevelItemCount() < kMaxPlaces);
}

void tevqKesaA1AntragGME1Ae::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  // The fixed place may have no record yet, so the binder gets the address of the pointer plus the
  // functions to create and free one. The pointer can therefore be null afterwards, which the test
  // further down allows for.
  if (binder_->syncWidgets2XML(a1) != 0 ||
      binderFest_->syncWidgets2XML(reinterpret_cast<void **>(&a1->adr_gme1_bstelle_d),
                                   l_xml2_el_a1_antrag_adr_new, l_xml2_el_a1_antrag_adr_free,
                                   l_xml2_el_a1_antrag_adr_desc) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
    return;
  }
  // The fixed place is stored only when it holds data, as number 0.
  if (a1->adr_gme1_bstelle_d) ke_xml_set_text(&a1->adr_gme1_bstelle_d->seqnr, "0");
  // Reached only when both binders succeeded; after a failure above, the application's place list
  // is left as it was.
  if (tevqKesaXml::syncLvWidget2XML(lvBstelle_, &a1->bstelle_list, l_xml2_el_a1_antrag_adr_new,
                                    l_xml2_el_a1_antrag_adr_free,
                                    l_xml2_el_a1_antrag_adr_desc) != 0) {
    tevq_err("%s: syncLvWidget2XML() fails", TEV_LOC);
    fail = true;
  }
}

// The base checks the single inputs first and brings the page up on an error. The period is
// compared only when these have passed, so the user gets one message at a time.
void tevqKesaA1AntragGME1Ae::on_validate(bool &fail) {
  tevqKesaA1AntragPage::on_validate(fail);
  if (fail) return;
  // The same day for both dates is accepted, as the message says; only an end before the beginning
  // is refused. show() comes first, so that the field is visible when the message points at it.
  if (!tevqKesaA1AntragAnLand::checkVonBis(leVon_, leBis_)) {
    show();
    tevq_validate_err(leVon_, "%s", "Das Enddatum muss größer/gleich dem Beginndatum sein");
    fail = true;
  }
}

// The block is enabled or disabled before a1PageBlockToggled() gets its first field and its
// binder.
void tevqKesaA1AntragGME1Ae::on_cb_d_fest() {
  syncControls();
  a1PageBlockToggled(cbDFest_, leBez_, binderFest_, TEV_LOC);
}

void tevqKesaA1AntragGME1Ae::on_pb_besch_stelle_new() {
  // Repeats the limit of syncControls(), so that the slot keeps to it however it is reached.
  if (readOnly() || lvBstelle_->topLevelItemCount() >= kMaxPlaces) return;
  // The null record makes the dialog start a new place, and the list tells it which member states
  // are already taken.
  tevqKesaA1AntragGME1Bstelle dlg(kesa, nullptr, lvBstelle_, this);
  if (!kePersDialogReady(dlg.isOk(), "tevqKesaA1AntragGME1Bstelle", TEV_LOC)) return;
  // The dialog ends with 1 only through its own input check; Abbrechen gives 0 and leaves the list
  // unchanged.
  if (tevq_execDialog(&dlg) != 1) return;
  auto *adr = static_cast<l_xml2_el_a1_antrag_adr *>(l_xml2_el_a1_antrag_adr_new(nullptr, nullptr));
  if (dlg.getAdr(adr) != 0) {
    tevq_err("%s: getAdr() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  } else {
    addLvBStelleItem(adr);
  }
  // The row holds a copy, so this temporary record is freed after success and failure alike.
  l_xml2_el_a1_antrag_adr_free(adr);
  syncControls();
}

void tevqKesaA1AntragGME1Ae::on_pb_besch_stelle_edit() {
  if (QTreeWidgetItem *cur = lvBstelle_->currentItem()) on_lv_besch_stelle_select(cur);
}

// Serves both the selection of a row and the Ändern button. The dialog reads the row's record when
// it opens, and getAdr() writes into that same record only after a result of 1, so cancelling
// leaves it untouched.
void tevqKesaA1AntragGME1Ae::on_lv_besch_stelle_select(QTreeWidgetItem *item) {
  if (readOnly()) return;
  TEVQ_ASSERT(item);
  l_xml2_el_a1_antrag_adr *adr = a1Gme1AeRecord(item);
  tevqKesaA1AntragGME1Bstelle dlg(kesa, adr, lvBstelle_, this);
  if (!kePersDialogReady(dlg.isOk(), "tevqKesaA1AntragGME1Bstelle", TEV_LOC)) return;
  if (tevq_execDialog(&dlg) != 1) return;
  if (dlg.getAdr(adr) != 0) {
    tevq_err("%s: getAdr() fails", TEV_LOC);
    TEVQ_ASSERT(!"0");
  }
  // Column 0 is left alone, because the dialog has no input for the number.
  const QStringList cols = fmtLvBstelleItem(adr);
  item->setText(1, cols[1]);
  item->setText(2, cols[2]);
}

void tevqKesaA1AntragGME1Ae::on_pb_besch_stelle_del() {
  if (readOnly()) return;
  QTreeWidgetItem *cur = lvBstelle_->currentItem();
  if (!cur) return;
  // Points into the row's record, so it may be used only until the row is deleted.
  const char *seqnr = a1Gme1AeRecord(cur)->seqnr;
  const bool noAsk = !kePersAsksBeforeDelete(kesa);
  // The number appears only when there is one: "Beschäftigungsstelle #3 löschen" or just
  // "Beschäftigungsstelle löschen". Any answer other than 11 keeps the row.
  if (!noAsk && tevq_ask(nullptr, "&Ja, löschen", "&Nein, Abbruch", 3,
                         "Beschäftigungsstelle %s%s löschen - Sicher?", seqnr ? " #" : "",
                         seqnr ? seqnr : "") != 11)
    return;
  // Deleting a QTreeWidgetItem also takes it out of its tree. syncControls() must follow, since
  // the current row and the count have changed.
  delete cur;
  syncControls();
}

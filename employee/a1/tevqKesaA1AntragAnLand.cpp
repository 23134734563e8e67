/*
 * Edits the period and country of a posting together with two optional addresses, and checks the
 * period against the kind of application. The inherited binder_ covers the application's own
 * fields, and two further binders cover one address record each. Loading must come before
 * validation, because it sets entsendung_, which decides on which side of the 24-month limit the
 * period has to lie. The address tick boxes are not stored: loading sets them from the presence of
 * the address, and a click passes the block to a1PageBlockToggled(). The country list and the date
 * helpers depend on their arguments and, for the limit, on entsendung_.
 */
#include "tevqKesaA1AntragAnLand.h"

#include <QDate>
#include <QFrame>
#include <QLabel>

#include <array>
#include <cstring>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "ke_xml_text_value.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaXml.h"

namespace {

// A sunken horizontal line with its caption on top.
void a1AnLandSeparator(QWidget *page, int x, int y, int w, int h, const char *caption) {
  auto *line = new QFrame(page);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(x, y, w, h);
  if (caption) {
    auto *l = new QLabel(tevq_l1(caption), page);
    l->adjustSize();
    // Centres the caption on the line: with y 15, h 4 and a label height of 16 it starts at 15 - 8
    // + 2 = 9, so its middle is at 17, as is that of the line.
    l->move(x + 8, y - l->height() / 2 + h / 2);
    // The label is created after the line and thus lies above it; the filled background keeps the
    // line from running through the text.
    l->setAutoFillBackground(true);
  }
}

}  // namespace

tevqKesaA1AntragAnLand::tevqKesaA1AntragAnLand(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_an_land") {
  build();
}

tevqKesaA1AntragAnLand::tevqKesaA1AntragAnLand(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_an_land") {
  build();
  // This form connects on_validate() itself; the constructor with the plain parent does not, so
  // its container has to trigger the check.
  connect(dialog, &tevqKesaA1AntragEdit::validate, this, &tevqKesaA1AntragAnLand::on_validate);
}

tevqKesaA1AntragAnLand::~tevqKesaA1AntragAnLand() {
  delete binderLand_;
  delete binderKontakt_;
}

void tevqKesaA1AntragAnLand::build() {
  binderLand_ = new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc);
  binderKontakt_ = new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc);
  resize(800, 600);
  initOnlineHelp("a1_wizard", nullptr, false);
  auto *nav = new tevqKesaDialogNav(-1, this);
  // Without kesa the calendar year stands in for the current year of the program.
  const int year = kesa ? kesa->currentYear() : QDate::currentDate().year();

  // The three builders share page and navigation and differ in the binder, which decides the
  // record a field is read from and written to.
  const a1PageBuilder b{this, nav, binder_};
  const a1PageBuilder bl{this, nav, binderLand_};
  const a1PageBuilder bk{this, nav, binderKontakt_};
  auto date = [&](const char *help, const char *tag, QRect g) {
    tevqKesaLineEdit *le = b.date(help, tag, year, true, g);
    // Both dates of the period are mandatory. checkVonBis() and check24Monate() rely on this and
    // let empty dates pass.
    le->setAllowEmpty(false);
    return le;
  };
  // An address bound through f, from its street field at y on: street, post
  // code and town, addition and country (help: their help keys, in that
  // order; all: the country list with key 0). Its widgets join block;
  // returns the street field.
  auto address = [&](const a1PageBuilder &f, int y, const std::array<const char *, 5> &help,
                     bool all, QList<QWidget *> &block, tevqKesaComboBox **country) {
    // Labels come from b because they are not bound to data; the inputs come from f, so that they
    // end up in the right address.
    block << b.label("Straße, Hausnummer:", QRect(10, y + 5, 150, 15));
    tevqKesaLineEdit *street =
        f.line(help[0], tevQLineEdit::Text, 30, "STR", QRect(190, y, 390, 20));
    block << street << b.label("PLZ, Ort:", QRect(10, y + 30, 150, 15))
          << f.line(help[1], tevQLineEdit::UInt, 5, "PLZ", QRect(190, y + 25, 50, 20))
          << f.line(help[2], tevQLineEdit::Text, 30, "ORT", QRect(245, y + 25, 335, 20))
          << b.label("Adresszusatz:", QRect(10, y + 55, 100, 15))
          << f.line(help[3], tevQLineEdit::Text, 30, "ZUS", QRect(190, y + 50, 390, 20))
          << b.label("Land:", QRect(10, y + 80, 95, 15));
    *country = f.keyCombo(help[4], "LAND", 3, QRect(190, y + 75, 390, 20));
    initCbxLand(kesa, *country, all);
    block << *country;
    return street;
  };

  a1AnLandSeparator(this, 2, 15, 796, 4, "Angaben zur Entsendung");
  b.label("Entsendung von/bis:", QRect(10, 35, 180, 15));
  leVon_ = date(":le_von", "VON", QRect(190, 30, 70, 20));
  leBis_ = date(":le_bis", "BIS", QRect(270, 30, 70, 20));
  // The box has no caption of its own, because its text needs two rows; the two labels beside it
  // carry the text and are shown and hidden with it.
  cbFrist_ = b.check("", ":cb_e_frist", "E_FL_FRIST", QRect(190, 55, 30, 20));
  lblFrist1_ = b.label("Die Entsendung ist vertraglich oder aufgrund der", QRect(210, 55, 275, 20));
  lblFrist2_ = b.label("Eigenschaft der Beschäftigung befristet", QRect(210, 70, 280, 20));
  b.label("Entsendungsland:", QRect(10, 100, 120, 15));
  cbxLand_ = b.keyCombo(":cbx_land", "LAND", 3, QRect(190, 95, 390, 20));
  initCbxLand(kesa, cbxLand_, false);

  // No caption here: the tick box lies on the line instead. It reaches from y 125 to 145, so its
  // middle at 135 falls within the line's frame from 130 to 139.
  a1AnLandSeparator(this, 2, 130, 796, 9, nullptr);
  cbAdrLand_ =
      b.check("Anschrift im Entsendungsland", ":cb_adr_land", nullptr, QRect(10, 125, 220, 20));
  leAdrLandStr_ = address(bl, 145,
                          {":le_adr_land_strasse", ":le_adr_land_plz", ":le_adr_land_ort",
                           ":le_adr_land_zus", ":cbx_adr_land_land"},
                          false, landBlock_, &cbxAdrLandLand_);

  a1AnLandSeparator(this, 2, 255, 796, 9, nullptr);
  cbAdrKontakt_ =
      b.check("Anschrift Kontaktperson (für persönliche Korrespondenz mit dem Arbeitnehmer)",
              ":cb_adr_kontakt", nullptr, QRect(10, 250, 530, 20));
  kontaktBlock_ << b.label("Anrede:", QRect(10, 275, 100, 15));
  cbxKontaktAnrede_ = bk.textCombo(":cbx_adr_kontakt_anrede", "ANREDE", {"", "Herr", "Frau"},
                                   QRect(190, 270, 100, 20));
  kontaktBlock_ << cbxKontaktAnrede_ << b.label("Name, Vorname:", QRect(10, 300, 100, 15))
                << bk.line(":le_adr_kontakt_name", tevQLineEdit::Text, 30, "NAME",
                           QRect(190, 295, 190, 20))
                << bk.line(":le_adr_kontakt_vname", tevQLineEdit::Text, 30, "VNAME",
                           QRect(390, 295, 190, 20));
  // The street field returned here is not kept, since the first field of this block is the
  // salutation. With true the country list also offers key 0, which the other two lists on this
  // page leave out.
  address(bk, 320,
          {":le_adr_kontakt_strasse", ":le_adr_kontakt_plz", ":le_adr_kontakt_ort",
           ":le_adr_kontakt_zus", ":cbx_adr_kontakt_land"},
          true, kontaktBlock_, &cbxAdrKontaktLand_);

  // Qt emits clicked() for user actions, not for setChecked(), so loading an application cannot
  // run these slots and touch an address just loaded.
  connect(cbAdrLand_, &QAbstractButton::clicked, this, &tevqKesaA1AntragAnLand::on_cb_adr_land);
  connect(cbAdrKontakt_, &QAbstractButton::clicked, this,
          &tevqKesaA1AntragAnLand::on_cb_adr_kontakt);
}

void tevqKesaA1AntragAnLand::initCbxLand(tevqKesaIf *kesa, tevqKesaComboBox *cbx, bool all) {
  // Clearing first lets the list be filled repeatedly without duplicates. The empty entry comes
  // before the check for missing constants, so the list always has a "nothing chosen" entry, even
  // when no countries are available.
  cbx->clear();
  cbx->insertItem("");
  const mx_const *c = kesa ? kesa->currentConst() : nullptr;
  if (!c || !c->a1_desc) return;
  for (const xml2_list *l = c->a1_desc->land_list; l; l = l->next) {
    auto *land = static_cast<const mx_const_a1_land *>(l->v);
    TEVQ_ASSERT(land);
    if (land->n_key == 0 && !all) continue;
    // A country without a name gets an empty text, as fromLatin1() on a null pointer would give a
    // null string.
    cbx->insertKeyItem(land->n_key, QString::fromLatin1(land->name ? land->name : ""));
  }
}

// True means acceptable. The most significant differing part decides: from 31.12.2023 to
// 01.01.2024 the year already settles it, although day and month are smaller. A period of a single
// day is accepted, and so is one with an empty date.
bool tevqKesaA1AntragAnLand::checkVonBis(tevQLineEdit *von, tevQLineEdit *bis) {
  const std::string v = von->valLatin1(), b = bis->valLatin1();
  if (v.empty() || b.empty()) return true;
  int vd, vm, vy, bd, bm, by;
  mx_common_date_split(v.c_str(), &vd, &vm, &vy);
  mx_common_date_split(b.c_str(), &bd, &bm, &by);
  if (by != vy) return by > vy;
  if (bm != vm) return bm > vm;
  return bd >= vd;
}

void tevqKesaA1AntragAnLand::lastDayOf24Months(int d, int m, int y, int *ld, int *lm, int *ly) {
  // The day before the same day two years later. Counting the days from the
  // first of that month lets a start on 29 February end on 28 February.
  const QDate last = QDate(y + 2, m, 1).addDays(d - 2);
  *ld = last.day();
  *lm = last.month();
  *ly = last.year();
}

// True means acceptable. Unlike checkVonBis(), this method shows its message itself, so the caller
// just has to set its failure flag.
bool tevqKesaA1AntragAnLand::check24Monate(tevQLineEdit *von, tevQLineEdit *bis) {
  const std::string v = von->valLatin1(), b = bis->valLatin1();
  if (v.empty() || b.empty()) return true;
  int vd, vm, vy, bd, bm, by, ld, lm, ly;
  mx_common_date_split(v.c_str(), &vd, &vm, &vy);
  mx_common_date_split(b.c_str(), &bd, &bm, &by);
  if (vm < 1 || vm > 12) return true;  // the field check refuses such a date
  lastDayOf24Months(vd, vm, vy, &ld, &lm, &ly);
  // Compares the end with the last permitted day by year, then month, then day; the end on that
  // very day does not count as after.
  const bool after = by != ly ? by > ly : bm != lm ? bm > lm : bd > ld;
  // For a start on 15.03.2023 the last day is 14.03.2025. An end on that day passes for kind "e"
  // and is refused for other kinds; an end on 15.03.2025 gives the opposite result, so a complete
  // period fits just one side.
  if (after && entsendung_) {
    tevq_validate_err(von, "%s",
                      "Eine A1-Bescheinigung 'Entsendung' ist nur für den Zeitraum von maximal "
                      "24 Monaten möglich. Bitte stellen Sie den Antrag auf eine A1 "
                      "'Ausnahmevereinbarung'.");
    return false;
  }
  if (!after && !entsendung_) {
    tevq_validate_err(von, "%s",
                      "Eine A1 'Ausnahmevereinbarung' ist nur für Entsendungen ab 24 Monaten "
                      "möglich. Bitte stellen Sie den A1-Antrag 'Entsendung'.");
    return false;
  }
  return true;
}

void tevqKesaA1AntragAnLand::setFocusVon() { leVon_->setFocus(); }

// The checks stop at the first problem, so that one message appears at a time, and a failure
// already reported by another receiver of the signal is kept. The field checks come first because
// the date comparisons expect usable dates. The page is brought up before a message that points to
// one of its fields, except where validateFails() or check24Monate() has already reported.
void tevqKesaA1AntragAnLand::on_validate(bool &fail) {
  if (fail) return;
  if (validateFails()) {
    showPage();
    fail = true;
    return;
  }
  if (!checkVonBis(leVon_, leBis_)) {
    showPage();
    tevq_validate_err(leVon_, "%s", "Das Enddatum muss größer/gleich dem Beginndatum sein");
    fail = true;
    return;
  }
  if (!check24Monate(leVon_, leBis_)) {
    showPage();
    fail = true;
    return;
  }
  // The list starts with an empty entry, so an empty text means that no country is selected.
  if (cbxLand_->currentText().isEmpty()) {
    showPage();
    tevq_validate_err(cbxLand_, "%s", "Bitte wählen Sie das Entsendungsland aus.");
    fail = true;
  }
}

void tevqKesaA1AntragAnLand::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  // Must be set on every load, as the visibility below and check24Monate() depend on it. A missing
  // type counts as not being a posting.
  entsendung_ = a1->type && std::strcmp(a1->type, "e") == 0;
  auto failed = [&fail](int rc) { a1PageSyncFailed(rc, "syncXML2Widgets", TEV_LOC, fail); };
  failed(binder_->syncXML2Widgets(a1));
  cbFrist_->setVisible(entsendung_);
  lblFrist1_->setVisible(entsendung_);
  lblFrist2_->setVisible(entsendung_);
  failed(binderLand_->syncXML2Widgets(a1->adr_land));
  // The presence of the record is the stored form of the tick; the box itself has no tag.
  cbAdrLand_->setChecked(a1->adr_land != nullptr);
  failed(binderKontakt_->syncXML2Widgets(a1->adr_kontakt));
  cbAdrKontakt_->setChecked(a1->adr_kontakt != nullptr);
  // syncControls() leaves a read-only page alone, so the sent state is applied before it.
  applySentState(a1);
  syncControls();
}

void tevqKesaA1AntragAnLand::syncControls() {
  // On a read-only page the ticked boxes must not enable their blocks again.
  if (readOnly()) return;
  for (QWidget *w : landBlock_) w->setEnabled(cbAdrLand_->isChecked());
  for (QWidget *w : kontaktBlock_) w->setEnabled(cbAdrKontakt_->isChecked());
}

void tevqKesaA1AntragAnLand::on_cb_adr_land() {
  // The enabled state is brought in line with the box first, so the helper gets a street field
  // that is already usable when the block is ticked.
  syncControls();
  a1PageBlockToggled(cbAdrLand_, leAdrLandStr_, binderLand_, TEV_LOC);
}

void tevqKesaA1AntragAnLand::on_cb_adr_kontakt() {
  syncControls();
  // The salutation is handed over as the first field of this block, where the other address uses
  // its street.
  a1PageBlockToggled(cbAdrKontakt_, cbxKontaktAnrede_, binderKontakt_, TEV_LOC);
}

void tevqKesaA1AntragAnLand::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  // A failure is recorded in fail but does not end the sequence; the remaining binders still run,
  // so a1 may be partly updated when fail is set.
  auto failed = [&fail](int rc) { a1PageSyncFailed(rc, "syncWidgets2XML", TEV_LOC, fail); };
  failed(binder_->syncWidgets2XML(a1));
  for (auto [binder, slot] : {std::pair{binderLand_, &a1->adr_land},
                              std::pair{binderKontakt_, &a1->adr_kontakt}}) {
    // The pairs hold pointers to the members of a1, so a record created or freed by the binder
    // changes a1 itself. The cast removes the type, so the new, free and description arguments
    // must all belong to the address type of the slot.
    failed(binder->syncWidgets2XML(reinterpret_cast<void **>(slot), l_xml2_el_a1_antrag_adr_new,
                                   l_xml2_el_a1_antrag_adr_free, l_xml2_el_a1_antrag_adr_desc));
    // An address is stored only when it holds data, always as number 0.
    if (*slot) ke_xml_set_text(&(*slot)->seqnr, "0");
  }
}

/*
 * Builds the editor for one working-time model, fills it from a record and writes it back on
 * request. A constant table drives the seven weekday rows, and a binder ties the fields to XML
 * tags, so that loading and storing take one call each. The hours field of a day follows its kind
 * and is open only for a working day. The OK button and F4 lead to the input check, and only input
 * that passes is accepted. Accepting does not touch the record: the caller then calls
 * syncWidgets2XML(), and should test isConstructed() before running the dialog.
 */
#include "tevqKesaAzm.h"

#include <QLabel>

#include "ke_xml_firma.h"
#include "tevQFrame.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaAccel.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"

namespace {

enum { kAzmKeyF4 = 4, kAzmKeyF12 = 12 };

struct AzmDay {
  const char *name, *kindTag, *hoursTag;
};
// Monday to Sunday, in the order of the rows. The index of an entry is also the index into cbxArt_
// and leStd_, so the order here decides which tag a row reads and writes.
const AzmDay kAzmDays[tevqKesaAzm::kDays] = {
    {"Montag", "MO", "MO_STD"},     {"Dienstag", "DI", "DI_STD"}, {"Mittwoch", "MI", "MI_STD"},
    {"Donnerstag", "DO", "DO_STD"}, {"Freitag", "FR", "FR_STD"},  {"Samstag", "SA", "SA_STD"},
    {"Sonntag", "SO", "SO_STD"},
};

// The day-kind combo shows a working day (its item key "1").
bool azmIsWorkingDay(const tevqKesaComboBox *c) {
  // The text of an item starts with its key, and the keys of the day kinds are the single digits 0
  // to 2, so the first character decides. A key such as 10 would match as well. An empty combo
  // counts as not working.
  return c->currentText().startsWith(QLatin1Char('1'));
}

void azmKeyCombo(tevqKesaComboBox *c) {
  c->setKeyLen(1);
  c->setKeyMode(1);
  c->setTypeAhead(true, true);
}

}  // namespace

// The binder is made before initWidgets() runs, because the fields bind to it there. When the
// set-up fails, constructed_ stays false and the object still exists, so the caller has to ask.
tevqKesaAzm::tevqKesaAzm(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_firma_azm *rec)
    : tevqKesaDialog(parent, kesa, "azm", true),
      binder_(new tevqKesaXml(l_xml2_el_firma_azm_desc)) {
  QString caption = QStringLiteral("Arbeitszeitmodell");
  if (!rec) caption += QStringLiteral(" (Neu)");
  setWindowTitle(caption);
  setFixedSize(400, 360);
  if (!initWidgets(rec)) {
    tevq_err("%s: initWidgets() fails", TEV_LOC);
    return;
  }
  constructed_ = true;
}

tevqKesaAzm::~tevqKesaAzm() { delete binder_; }

bool tevqKesaAzm::initWidgets(const l_xml2_el_firma_azm *rec) {
  auto *nav = new tevqKesaDialogNav(-1, this);
  auto label = [this](const char *text, int x, int y, int w) {
    auto *l = new QLabel(tevq_l1(text), this);
    l->setGeometry(x, y, w, 18);
  };

  label("Nr.:", 10, 10, 90);
  leNr_ = new tevqKesaLineEdit(this, ":le_nr", tevQLineEdit::UInt);
  leNr_->setObjectName(QStringLiteral(":le_nr"));
  leNr_->setGeometry(110, 10, 50, 20);
  leNr_->setMaxLength(4);
  leNr_->setPadChar('0');
  leNr_->setPadLeft();
  // The number is only shown here. For a new model the field stays blank, and the code that takes
  // the model sets NR after the sync.
  leNr_->setEditable(false);
  leNr_->bindXml(binder_, "NR");

  label("Beschreibung:", 10, 35, 90);
  leText_ = new tevqKesaLineEdit(this, ":le_text", tevQLineEdit::Text);
  leText_->setObjectName(QStringLiteral(":le_text"));
  leText_->setGeometry(110, 35, 280, 20);
  leText_->setMaxLength(60);
  leText_->setAllowEmpty(false);
  leText_->setHelp(":le_text");
  leText_->setNav(nav, 0);
  leText_->bindXml(binder_, "TEXT");

  label("Berechnungsmethode (Entgeltforzahlung, Kürzung von Bezügen):", 10, 62, 380);
  cbxMethode_ = new tevqKesaComboBox(false, this, ":cbx_methode");
  cbxMethode_->setObjectName(QStringLiteral(":cbx_methode"));
  cbxMethode_->setGeometry(10, 80, 380, 20);
  azmKeyCombo(cbxMethode_);
  cbxMethode_->setHelp(":cbx_methode");
  cbxMethode_->setNav(nav, 0);
  cbxMethode_->insertKeyItem(1, QStringLiteral("Kalendertage (Monatstage)"));
  cbxMethode_->insertKeyItem(2, QStringLiteral("Kalendertage (30 Tage pro Monat)"));
  cbxMethode_->insertKeyItem(3, QStringLiteral("Arbeitstage"));
  cbxMethode_->bindXml(binder_, "METHODE");

  // The frame is created before the labels and fields of the day rows: later siblings lie on top
  // in Qt, so it would otherwise cover them.
  auto *frame = new tevQFrame(this);
  frame->setGeometry(5, 110, 390, 205);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  label("Wochentage:", 12, 112, 120);
  label("Tag:", 15, 130, 100);
  label("Art:", 130, 130, 100);
  label("Stunden:", 280, 130, 80);
  for (int i = 0; i < kDays; ++i) {
    // Rows are 23 pixels apart: Monday starts at 150 and Sunday at 150 + 6 * 23 = 288, ending at
    // 308, inside the frame, which ends at 315.
    const int y = 150 + i * 23;
    auto *day = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
    day->setGeometry(15, y, 105, 20);
    day->setVal(kAzmDays[i].name);
    day->setEditable(false);
    day->setFocusPolicy(Qt::NoFocus);

    auto *c = new tevqKesaComboBox(false, this, ":cbx_tag_art");
    c->setObjectName(QStringLiteral(":cbx_tag_art"));
    c->setGeometry(130, y, 140, 20);
    azmKeyCombo(c);
    c->setHelp(":cbx_tag_art");
    c->setNav(nav, 0);
    c->insertKeyItem(0, QStringLiteral("frei"));
    c->insertKeyItem(1, QStringLiteral("Arbeitstag"));
    c->insertKeyItem(2, QStringLiteral("Werktag"));
    c->bindXml(binder_, kAzmDays[i].kindTag);
    // A change of any day runs the rules for all seven rows, so the slot need not know which combo
    // sent it.
    connect(c, &tevqKesaComboBox::item_activated, this, &tevqKesaAzm::on_cbx_tage_art);
    cbxArt_[i] = c;

    auto *le = new tevqKesaLineEdit(this, ":le_tag_std", tevQLineEdit::Amount);
    le->setObjectName(QStringLiteral(":le_tag_std"));
    le->setGeometry(280, y, 60, 20);
    le->setAlignment(Qt::AlignRight);
    // Five characters are just enough for the largest value, 24.00. The minimum of 0.01 rules out
    // a working day of zero hours.
    le->setMaxLength(5);
    le->setMinValF(0.01);
    le->setMaxValF(24.00);
    le->setHelp(":le_tag_std");
    le->setNav(nav, 0);
    le->bindXml(binder_, kAzmDays[i].hoursTag);
    leStd_[i] = le;
  }

  const bool ro = readOnly();
  pbOk_ = new tevqKesaPushButton(ro ? "Schließen" : "Übernehmen", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  pbOk_->setGeometry(305, 325, 85, 25);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaAzm::complete);
  keys_ = new tevqKesaAccel(this, [this](int id) { hdlAzmAccel(id); });
  keys_->insert(Qt::Key_F4, kAzmKeyF4);
  // Without write access there is no cancel button and no F12: pbCancel_ stays null, so users of
  // cancelButton() must expect that.
  if (!ro) {
    pbCancel_ = new tevqKesaPushButton("Abbrechen", this);
    pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
    pbCancel_->setGeometry(210, 325, 85, 25);
    connect(pbCancel_, &QPushButton::clicked, this, &QDialog::reject);
    keys_->insert(Qt::Key_F12, kAzmKeyF12);
  }
  initOnlineHelp("azm");
  if (ro) {
    setInputsEnabled(false);
    // Must follow the locking of the inputs, so that the close button stays usable in a read-only
    // dialog.
    pbOk_->setEnabled(true);
  }

  // The cast only serves the binder's signature; here the data goes from the record to the
  // widgets. A new model has no record and skips the fill.
  if (rec && binder_->syncXML2Widgets(const_cast<l_xml2_el_firma_azm *>(rec)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return false;
  }
  leText_->setFocus();
  // Brings the hours fields in line with the kinds at the start, also for a new model, where
  // nothing was loaded.
  applyDayRules();
  return true;
}

// Clears and locks the hours of each day that is not a working day. Changing a day from 1 to 0
// therefore drops its hours, and changing it back leaves an empty field to be filled again.
// Read-only mode keeps the fields locked whatever the kind.
void tevqKesaAzm::applyDayRules() {
  const bool ro = readOnly();
  for (int i = 0; i < kDays; ++i) {
    const bool working = azmIsWorkingDay(cbxArt_[i]);
    if (!working) leStd_[i]->clear();
    leStd_[i]->setEnabled(working && !ro);
  }
}

void tevqKesaAzm::on_cbx_tage_art(const QString &) { applyDayRules(); }

// F4 acts like the OK button; the other registered key, F12, cancels.
void tevqKesaAzm::hdlAzmAccel(int id) {
  if (id == kAzmKeyF4)
    complete();
  else
    reject();
}

// The fields' own checks come first, then the days from Monday on, stopping at the first failure.
// A day of kind 1 without hours is refused, as is a day of kind 0 or 2 with hours.
bool tevqKesaAzm::checkInput() {
  if (validateFails()) return false;
  for (int i = 0; i < kDays; ++i) {
    const bool working = azmIsWorkingDay(cbxArt_[i]);
    const bool hours = !leStd_[i]->text().isEmpty();
    if (working && !hours) {
      tevq_validate_err(leStd_[i], "Die Arbeitsstunden müssen angegeben werden.");
      return false;
    }
    if (!working && hours) {
      tevq_validate_err(leStd_[i],
                        "Für freie oder Werktage dürfen keien Arbeitsstunden angegeben werden.");
      return false;
    }
  }
  return true;
}

void tevqKesaAzm::complete() {
  // A read-only model only closes: nothing goes back to the page.
  if (readOnly()) {
    reject();
    return;
  }
  if (checkInput()) accept();
}

l_xml2_el_firma_azm *tevqKesaAzm::syncWidgets2XML(l_xml2_el_firma_azm *rec) {
  // Stays null when the caller passed a record, so the failure path below frees only a record made
  // here and never the caller's.
  l_xml2_el_firma_azm *fresh = nullptr;
  if (!rec) {
    fresh = static_cast<l_xml2_el_firma_azm *>(l_xml2_el_firma_azm_new(nullptr, nullptr));
    rec = fresh;
  }
  if (binder_->syncWidgets2XML(rec) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    l_xml2_el_firma_azm_free(fresh);
    return nullptr;
  }
  return rec;
}

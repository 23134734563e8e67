/*
 * Edits one address record in a modal dialog with a binder of its own. The constructor fills the
 * inputs from an existing record, or removes the member states already used in the page's list,
 * and reports through isOk() whether that worked. The input stays in the widgets until the caller,
 * after a result of 1, fetches it with getAdr(). A cancelled dialog therefore changes no record.
 */
#include "tevqKesaA1AntragGME1Bstelle.h"

#include <QTreeWidget>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "tevQListViewItem.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

tevqKesaA1AntragGME1Bstelle::tevqKesaA1AntragGME1Bstelle(tevqKesaIf *kesa,
                                                         const l_xml2_el_a1_antrag_adr *adr,
                                                         QTreeWidget *places, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "a1_gme1_bstelle", true),
      binder_(new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc)) {
  auto *nav = new tevqKesaDialogNav(-1, this);
  initOnlineHelp("a1_adr");
  setFixedSize(550, 250);
  setWindowTitle(adr ? QStringLiteral("A1-Antrag Beschäftigungsstelle")
                     : QStringLiteral("A1-Antrag Beschäftigungsstelle (Neu)"));
  const a1PageBuilder b{this, nav, binder_, 550};

  b.label("Land:", QRect(10, 12, 130, 15));
  cbxLand_ = b.keyCombo(":cbx_land", "LAND", 3, QRect(150, 10, 390, 20));
  // The combo box needs its entries before a record can select one of them and before used states
  // can be removed.
  tevqKesaA1AntragAnLand::initCbxLand(kesa, cbxLand_, false);
  b.separator(nullptr, 38);
  cbFlFest_ = b.check("Feste Einsatzstelle", ":cb_fl_fest", "GME1_FL_FEST", QRect(10, 40, 130, 15));
  cbFlFest_->setAutoFillBackground(true);
  // The address labels and inputs form one block that is usable only for a fixed place; the check
  // box itself stays outside it.
  adrBlock_ << b.label("Bezeichnung:", QRect(10, 62, 135, 15))
            << b.line(":le_bez", tevQLineEdit::Text, 50, "NAME", QRect(150, 60, 390, 20))
            << b.label("Straße, Hausnummer:", QRect(10, 87, 135, 15))
            << b.line(":le_strasse", tevQLineEdit::Text, 30, "STR", QRect(150, 85, 390, 20))
            << b.label("PLZ, Ort:", QRect(10, 112, 135, 15))
            << b.line(":le_plz", tevQLineEdit::Text, 10, "PLZ", QRect(150, 110, 100, 20))
            << b.line(":le_ort", tevQLineEdit::Text, 30, "ORT", QRect(255, 110, 285, 20))
            << b.label("Adresszusatz:", QRect(10, 137, 135, 15))
            << b.line(":le_zus", tevQLineEdit::Text, 30, "ZUS", QRect(150, 135, 390, 20));
  b.separator(nullptr, 193);

  auto *cancel = new tevqKesaPushButton("Abbrechen", this);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  cancel->setGeometry(390, 215, 70, 25);
  cancel->setAccel(Qt::Key_F12);
  cancel->setNav(nav, 0);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ok_button_ = new tevqKesaPushButton("Übernehmen", this);
  ok_button_->setObjectName(QStringLiteral(":pb_ok"));
  ok_button_->setGeometry(470, 215, 70, 25);
  ok_button_->setAccel(Qt::Key_F4);
  ok_button_->setDefault(true);
  ok_button_->setNav(nav, 0);
  connect(ok_button_, &QPushButton::clicked, this, &tevqKesaA1AntragGME1Bstelle::on_ok);
  connect(cbxLand_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaA1AntragGME1Bstelle::on_cbx_land);
  // Also catches changes made by code or by keyboard, which would otherwise leave the OK button in
  // the wrong state.
  connect(cbxLand_, &QComboBox::currentIndexChanged, this, [this] { syncControls(); });
  connect(cbFlFest_, &QAbstractButton::clicked, this, &tevqKesaA1AntragGME1Bstelle::on_cb_fl_fest);

  if (adr) {
    // The binder takes a non-const pointer, hence the cast. On failure the constructor returns
    // with ok_ still false, and the caller has to test isOk() before it runs the dialog.
    if (binder_->syncXML2Widgets(const_cast<l_xml2_el_a1_antrag_adr *>(adr)) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      return;
    }
    // An existing place keeps its member state.
    cbxLand_->setEnabled(false);
  } else if (places) {
    // A member state appears only once in the list.
    for (int i = 0; i < places->topLevelItemCount(); ++i) {
      auto *row = dynamic_cast<tevQListViewItem *>(places->topLevelItem(i));
      TEVQ_ASSERT(row && row->userData());
      const char *land = static_cast<l_xml2_el_a1_antrag_adr *>(row->userData())->land;
      // A row without a state takes none away.
      if (!land || !*land) continue;
      // The entries begin with the number and a space. The space belongs to the comparison: "1 "
      // does not match an entry starting with "12 ", which a bare "1" would.
      const QString prefix = QString::fromLatin1(land) + QLatin1Char(' ');
      // Runs from the end because removeItem() moves the later entries up; going forward would
      // skip the one after each removal. Entry 0 is never removed.
      for (int k = cbxLand_->count() - 1; k > 0; --k)
        if (cbxLand_->itemText(k).startsWith(prefix)) cbxLand_->removeItem(k);
    }
  }
  syncControls();
  // Set last, so that isOk() is true only for a completely built dialog.
  ok_ = true;
}

tevqKesaA1AntragGME1Bstelle::~tevqKesaA1AntragGME1Bstelle() { delete binder_; }

tevqKesaLineEdit *tevqKesaA1AntragGME1Bstelle::field(const char *help) const {
  return findChild<tevqKesaLineEdit *>(tevq_l1(help));
}

// Übernehmen needs a chosen member state. The address is open only for a fixed place in a dialog
// that is not read-only.
void tevqKesaA1AntragGME1Bstelle::syncControls() {
  ok_button_->setEnabled(!cbxLand_->currentText().isEmpty());
  const bool fest = cbFlFest_->isChecked() && !readOnly();
  for (QWidget *w : adrBlock_) w->setEnabled(fest);
}

void tevqKesaA1AntragGME1Bstelle::on_cbx_land(const QString &) { syncControls(); }

// Clearing the box also empties the address, so that no text stays behind in the disabled fields
// to be stored with a place that is not fixed. Ticking it again starts with empty fields.
void tevqKesaA1AntragGME1Bstelle::on_cb_fl_fest() {
  if (!cbFlFest_->isChecked())
    for (const char *f : {":le_bez", ":le_strasse", ":le_plz", ":le_ort", ":le_zus"})
      field(f)->clear();
  syncControls();
}

bool tevqKesaA1AntragGME1Bstelle::checkInput() {
  // The general check of the inputs comes first; the rules below deal only with what a single
  // field cannot know.
  if (validateFails()) return true;
  if (cbxLand_->currentText().isEmpty()) {
    tevq_validate_err(cbxLand_, "%s", "Der Mitgliedstaat muss ausgewählt werden.");
    return true;
  }
  if (cbFlFest_->isChecked()) {
    // The Adresszusatz is left out because it is optional. Blanks alone count as empty, so a
    // street of "  " is refused. The message appears at the Bezeichnung whichever of the four is
    // missing, since it speaks of the address as a whole.
    for (const char *f : {":le_bez", ":le_strasse", ":le_plz", ":le_ort"}) {
      if (!field(f)->text().trimmed().isEmpty()) continue;
      tevq_validate_err(field(":le_bez"), "%s",
                        "Bei einer festen Einsatzstelle muss eine vollständige Anschrift "
                        "angegeben werden.");
      return true;
    }
  }
  return false;
}

// A refused input keeps the dialog open. The result 1 is what the page compares with before it
// calls getAdr().
void tevqKesaA1AntragGME1Bstelle::on_ok() {
  if (checkInput()) return;
  done(1);
}

// For an existing place the caller passes the record of the list row, which is then changed in
// place; for a new one it passes an empty record. Call it while the dialog object still exists, as
// the values come from its widgets.
int tevqKesaA1AntragGME1Bstelle::getAdr(l_xml2_el_a1_antrag_adr *adr) {
  TEVQ_ASSERT(adr);
  if (binder_->syncWidgets2XML(adr) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

/*
 * Shows one address in a small modal form and hands the input back on request. The constructor
 * builds the fields on its own binder, sets the rules for the address kind and loads the given
 * address, if there is one; isOk() tells whether that worked. OK closes the dialog after
 * validateInput() has accepted the input, and getAdr() then copies the fields into a record that
 * the caller supplies.
 */
#include "tevqKesaA1AntragAdr.h"

#include <QPushButton>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"

tevqKesaA1AntragAdr::tevqKesaA1AntragAdr(tevqKesaIf *kesa, int type,
                                         const l_xml2_el_a1_antrag_adr *adr, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "a1_adr", true),
      type_(type),
      binder_(new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc)) {
  auto *nav = new tevqKesaDialogNav(-1, this);
  initOnlineHelp("a1_adr");
  setFixedSize(550, 200);

  const a1PageBuilder b{this, nav, binder_, 550};
  b.label("Name:", QRect(10, 15, 150, 15));
  tevqKesaLineEdit *name =
      b.line(":le_name", tevQLineEdit::Text, 30, "NAME", QRect(160, 10, 380, 20));
  b.label("Straße, Hausnummer:", QRect(10, 40, 150, 15));
  b.line(":le_strasse", tevQLineEdit::Text, 30, "STR", QRect(160, 35, 380, 20));
  b.label("PLZ, Ort:", QRect(10, 65, 150, 15));
  // The post code is a text field here, not UInt as in the address blocks of the pages, so codes
  // with letters can be entered.
  b.line(":le_plz", tevQLineEdit::Text, 7, "PLZ", QRect(160, 60, 70, 20));
  tevqKesaLineEdit *ort = b.line(":le_ort", tevQLineEdit::Text, 30, "ORT", QRect(235, 60, 305, 20));
  b.label("Adresszusatz:", QRect(10, 90, 150, 15));
  b.line(":le_zus", tevQLineEdit::Text, 30, "ZUS", QRect(160, 85, 380, 20));
  b.label("Land:", QRect(10, 115, 150, 15));
  cbxLand_ = b.keyCombo(":cbx_land", "LAND", 3, QRect(160, 110, 380, 20));
  // With false the list leaves out the country with key 0.
  tevqKesaA1AntragAnLand::initCbxLand(kesa, cbxLand_, false);
  connect(a1PageDialogButtons(b, this, "Abbrechen", 140), &QPushButton::clicked, this,
          &tevqKesaA1AntragAdr::on_ok);

  // Name and town are mandatory for kind 0, the one kind defined; another value is reported as an
  // error.
  if (type_ == 0) {
    setWindowTitle(adr ? QStringLiteral("Beschäftigungsstelle")
                       : QStringLiteral("Beschäftigungsstelle (Neu)"));
    name->setAllowEmpty(false);
    ort->setAllowEmpty(false);
    name->setFocus();
  } else {
    tevq_errCode(-1, "%s: undefined type %d", TEV_LOC, type_);
  }
  // The binder takes a non-const record, hence the cast; adr is a source here. If loading fails,
  // ok_ stays false, so the caller has to ask isOk() before showing the dialog.
  if (adr && binder_->syncXML2Widgets(const_cast<l_xml2_el_a1_antrag_adr *>(adr)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  ok_ = true;
}

tevqKesaA1AntragAdr::~tevqKesaA1AntragAdr() { delete binder_; }

// findChild() compares object names, so a field is found by its help key, such as ":le_name". The
// result is null if no line edit has that name.
tevqKesaLineEdit *tevqKesaA1AntragAdr::field(const char *help) const {
  return findChild<tevqKesaLineEdit *>(tevq_l1(help));
}

bool tevqKesaA1AntragAdr::validateInput() {
  if (validateFails()) return true;
  // The first entry of the country list is empty, so an empty text means that no country has been
  // chosen.
  if (type_ == 0 && cbxLand_->currentText().isEmpty()) {
    tevq_validate_err(cbxLand_, "%s", "Bitte Länderauswahl vornehmen.");
    return true;
  }
  return false;
}

// Nothing is written to a record here; the input stays in the widgets until getAdr() fetches it.
void tevqKesaA1AntragAdr::on_ok() {
  if (validateInput()) return;
  done(1);
}

// The record is passed by plain pointer, so empty input cannot remove it, unlike the address slots
// of the pages.
int tevqKesaA1AntragAdr::getAdr(l_xml2_el_a1_antrag_adr *adr) {
  TEVQ_ASSERT(adr);
  if (binder_->syncWidgets2XML(adr) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

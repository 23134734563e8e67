/*
 * Edits one earlier employment period in a fixed form whose fields are tied to a record by
 * binder_. The constructor lays out the fields, sets title and mandatory fields by type_ and loads
 * the given record; ok_ turns true only at its end, so a caller asks isOk() before it runs the
 * dialog. The OK button goes through validateInput() and closes with result 1, after which the
 * caller fetches the input with getBVor().
 */
#include "tevqKesaA1AntragBVor.h"

#include <QPushButton>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"

tevqKesaA1AntragBVor::tevqKesaA1AntragBVor(tevqKesaIf *kesa, int type,
                                           const l_xml2_el_a1_antrag_bvor *bvor, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "a1_bvor", true),
      type_(type),
      binder_(new tevqKesaXml(l_xml2_el_a1_antrag_bvor_desc)) {
  auto *nav = new tevqKesaDialogNav(-1, this);
  initOnlineHelp("a1_bvor");
  setFixedSize(400, 230);
  const int year = kesa ? kesa->currentYear() : 2025;

  const a1PageBuilder b{this, nav, binder_, 400};
  // Both dates are mandatory for either type. The order check in validateInput() relies on this,
  // as checkVonBis() accepts a missing date.
  auto date = [&](const char *help, const char *tag, QRect g) {
    tevqKesaLineEdit *le = b.date(help, tag, year, true, g);
    le->setAllowEmpty(false);
    return le;
  };
  b.separator("Vorherige Entsendung des Arbeitnehmers", 5);
  b.label("Beginn/Ende:", QRect(10, 30, 100, 15));
  tevqKesaLineEdit *von = date(":le_von", "VON", QRect(120, 25, 80, 20));
  date(":le_bis", "BIS", QRect(210, 25, 80, 20));
  b.separator("Beschäftigungsstelle", 55);
  b.label("Name:", QRect(10, 80, 100, 15));
  tevqKesaLineEdit *name =
      b.line(":le_name", tevQLineEdit::Text, 30, "NAME", QRect(120, 75, 270, 20));
  b.label("Ort:", QRect(10, 105, 100, 15));
  tevqKesaLineEdit *ort = b.line(":le_ort", tevQLineEdit::Text, 30, "ORT", QRect(120, 100, 270, 20));
  b.label("Land:", QRect(10, 130, 100, 15));
  cbxLand_ = b.keyCombo(":cbx_land", "LAND", 3, QRect(120, 125, 270, 20));
  tevqKesaA1AntragAnLand::initCbxLand(kesa, cbxLand_, false);
  connect(a1PageDialogButtons(b, this, "Abbruch", 165), &QPushButton::clicked, this,
          &tevqKesaA1AntragBVor::on_ok);

  const char *suffix = bvor ? "" : " (Neu)";
  if (type_ == 0) {
    setWindowTitle(QStringLiteral("Vorherige Entsendung") + tevq_l1(suffix));
  } else if (type_ == 1) {
    setWindowTitle(QStringLiteral("Vorherige Auslandsbeschäftigung") + tevq_l1(suffix));
    name->setAllowEmpty(false);
    ort->setAllowEmpty(false);
  } else {
    tevq_errCode(-1, "%s: undefined type %d", TEV_LOC, type_);
  }
  // The cast only meets the binder's parameter type. A failed load returns before ok_ is set, so
  // isOk() stays false.
  if (bvor && binder_->syncXML2Widgets(const_cast<l_xml2_el_a1_antrag_bvor *>(bvor)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  von->setFocus();
  ok_ = true;
}

tevqKesaA1AntragBVor::~tevqKesaA1AntragBVor() { delete binder_; }

// Searches the child widgets by object name, which here equals the help key, such as ":le_von";
// null when no line edit has that name.
tevqKesaLineEdit *tevqKesaA1AntragBVor::field(const char *help) const {
  return findChild<tevqKesaLineEdit *>(tevq_l1(help));
}

bool tevqKesaA1AntragBVor::validateInput() {
  if (validateFails()) return true;
  // Name and place of type 1 are covered by setAllowEmpty(false); the combo starts with an empty
  // item and needs its own check.
  if (type_ == 1 && cbxLand_->currentText().isEmpty()) {
    tevq_validate_err(cbxLand_, "%s", "Bitte Länderauswahl vornehmen.");
    return true;
  }
  tevqKesaLineEdit *von = field(":le_von");
  if (!tevqKesaA1AntragAnLand::checkVonBis(von, field(":le_bis"))) {
    tevq_validate_err(von, "%s", "Das Enddatum muss größer/gleich dem Beginndatum sein");
    return true;
  }
  return false;
}

// A refused input leaves the dialog open with the fields as typed.
void tevqKesaA1AntragBVor::on_ok() {
  if (validateInput()) return;
  done(1);
}

int tevqKesaA1AntragBVor::getBVor(l_xml2_el_a1_antrag_bvor *bvor) {
  TEVQ_ASSERT(bvor);
  if (binder_->syncWidgets2XML(bvor) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

#include "tevqKesaA1AntragGME1BeschAg.h"

#include <cstring>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

tevqKesaA1AntragGME1BeschAg::tevqKesaA1AntragGME1BeschAg(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "a1_gme1_beschag") {
  build();
}

tevqKesaA1AntragGME1BeschAg::tevqKesaA1AntragGME1BeschAg(tevqKesaA1AntragEdit *dialog,
                                                         tevqKesaIf *kesa)
    : tevqKesaDialog(dialog, kesa, "a1_gme1_beschag") {
  build();
  connect(dialog, &tevqKesaA1AntragEdit::syncXML2Widgets, this,
          &tevqKesaA1AntragGME1BeschAg::syncXML2Widgets);
  connect(dialog, qOverload<l_xml2_el_a1_antrag *, bool &>(&tevqKesaA1AntragEdit::syncWidgets2XML),
          this, &tevqKesaA1AntragGME1BeschAg::syncWidgets2XML);
  connect(dialog, &tevqKesaA1AntragEdit::validate, this, &tevqKesaA1AntragGME1BeschAg::on_validate);
}

tevqKesaA1AntragGME1BeschAg::~tevqKesaA1AntragGME1BeschAg() { delete binder_; }

void tevqKesaA1AntragGME1BeschAg::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  if (binder_->syncXML2Widgets(a1) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  auto on = [](const char *v) { return v && std::strcmp(v, "on") == 0; };
  if (on(a1->fl_send) || on(a1->fl_storno)) setReadOnly(true);
  setInputsEnabled(!readOnly());
}

void tevqKesaA1AntragGME1BeschAg::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  if (binder_->syncWidgets2XML(a1) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
  }
}

void tevqKesaA1AntragGME1BeschAg::on_validate(bool &fail) {
  if (fail) return;
  if (validateFails()) {
    show();
    fail = true;
  }
}

void tevqKesaA1AntragGME1BeschAg::build() {
  binder_ = new tevqKesaXml(l_xml2_el_a1_antrag_desc);
  resize(800, 600);
  initOnlineHelp("a1_wizard", nullptr, false);
  const a1PageBuilder b{this, new tevqKesaDialogNav(-1, this), binder_};
  b.separator("Angaben zur Beschäftigung", 8);
  b.check("", ":cb_weitere_besch", "GME1_FL_WEITERE_BESCH", QRect(10, 30, 20, 20));
  b.label("Während des Antragszeitraumes wird eine weitere Beschäftigung bei einem anderen",
          QRect(30, 30, 760, 15));
  b.label("Arbeitgeber oder eine selbstständige Tätigkeit ausgeübt.", QRect(30, 45, 760, 15));
  b.separator("Angaben zum Arbeitgeber", 68);
  b.label("Rechtsform des Unternehmens in Deutschland:", QRect(10, 88, 370, 15));
  tevqKesaComboBox *form =
      b.keyCombo(":cbx_ag_rechtsform", "AVAG_AG_RECHTSFORM", 1, QRect(10, 105, 370, 20));
  form->insertItem("");
  form->insertKeyItem(1,
                      QStringLiteral("Personen oder Kapitalgesellschaft (z.B. OHG, KG, GmbH, AG)"));
  form->insertKeyItem(2, QStringLiteral("öffentlicher Arbeitgeber"));
  form->insertKeyItem(3, QStringLiteral("sonstige (z.B. eingetragener Verein)"));
  b.separator("Angaben des Arbeitgebers im Rahmen der Entsendung", 138);
  b.check("Die Angaben entsprechen den tatsächlichen Verhältnissen", ":cb_age_tv", "FL_AGE_TV",
          QRect(10, 160, 400, 20));
}

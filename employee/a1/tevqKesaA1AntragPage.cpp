/*
 * Gives the application pages their shared behaviour: a binder moves the values between the inputs
 * and the application record, driven by the edit dialog's signals or by a container that connects
 * the slots itself. One fail flag travels through all receivers of a signal, and whoever finds it
 * set does nothing, so the first error ends the work.
 */
#include "tevqKesaA1AntragPage.h"

#include <cstring>

#include "ke_xml_a1.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

namespace {

bool a1PageFlagIsOn(const char *v) { return v && std::strcmp(v, "on") == 0; }

}  // namespace

tevqKesaA1AntragPage::tevqKesaA1AntragPage(QWidget *parent, tevqKesaIf *kesa, const char *name)
    : tevqKesaDialog(parent, kesa, name), binder_(new tevqKesaXml(l_xml2_el_a1_antrag_desc)) {}

tevqKesaA1AntragPage::tevqKesaA1AntragPage(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa,
                                           const char *name, bool withValidate)
    : tevqKesaDialog(dialog, kesa, name), binder_(new tevqKesaXml(l_xml2_el_a1_antrag_desc)) {
  // The slots are virtual, so an override in a derived page is reached although the base version
  // is named here.
  connect(dialog, &tevqKesaA1AntragEdit::syncXML2Widgets, this,
          &tevqKesaA1AntragPage::syncXML2Widgets);
  connect(dialog, qOverload<l_xml2_el_a1_antrag *, bool &>(&tevqKesaA1AntragEdit::syncWidgets2XML),
          this, &tevqKesaA1AntragPage::syncWidgets2XML);
  // A page that passes false has to arrange its own validation.
  if (withValidate)
    connect(dialog, &tevqKesaA1AntragEdit::validate, this, &tevqKesaA1AntragPage::on_validate);
}

tevqKesaA1AntragPage::~tevqKesaA1AntragPage() { delete binder_; }

void tevqKesaA1AntragPage::applySentState(const l_xml2_el_a1_antrag *a1) {
  // Read-only is only switched on here, never off: a page that has shown a sent or cancelled
  // application stays locked when another one is loaded into it.
  if (a1PageFlagIsOn(a1->fl_send) || a1PageFlagIsOn(a1->fl_storno)) setReadOnly(true);
  setInputsEnabled(!readOnly());
}

void tevqKesaA1AntragPage::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  if (binder_->syncXML2Widgets(a1) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  applySentState(a1);
}

void tevqKesaA1AntragPage::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  if (binder_->syncWidgets2XML(a1) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
  }
}

void tevqKesaA1AntragPage::on_validate(bool &fail) {
  if (fail) return;
  // The page may be hidden behind another one, so it is shown to let the user see the refused
  // input.
  if (validateFails()) {
    show();
    fail = true;
  }
}

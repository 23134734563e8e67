/*
 * Shows and stores one address record of the application, adr_asp, through a binder of its own
 * that works on the address description. build() creates this binder first, because the contact
 * block registers its fields with it. Filling reads the record into the fields, and writing moves
 * them back.
 */
#include "tevqKesaA1AntragEAsp.h"

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "ke_xml_text_value.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

tevqKesaA1AntragEAsp::tevqKesaA1AntragEAsp(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_asp") {
  build();
}

tevqKesaA1AntragEAsp::tevqKesaA1AntragEAsp(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_asp") {
  build();
}

tevqKesaA1AntragEAsp::~tevqKesaA1AntragEAsp() { delete binderAsp_; }

void tevqKesaA1AntragEAsp::build() {
  resize(800, 600);
  initOnlineHelp("a1_asp", nullptr, false);
  binderAsp_ = new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc);
  a1PageContactBlock({this, new tevqKesaDialogNav(-1, this), binderAsp_}, 5);
}

void tevqKesaA1AntragEAsp::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  if (binderAsp_->syncXML2Widgets(a1->adr_asp) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  applySentState(a1);
}

void tevqKesaA1AntragEAsp::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  // The binder gets the address of the pointer together with the new and free functions, since the
  // record can come into being or vanish here. A copy of adr_asp taken earlier must not be used
  // afterwards.
  if (binderAsp_->syncWidgets2XML(reinterpret_cast<void **>(&a1->adr_asp),
                                  l_xml2_el_a1_antrag_adr_new, l_xml2_el_a1_antrag_adr_free,
                                  l_xml2_el_a1_antrag_adr_desc) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
  }
  // The contact person is stored only when it holds data, always as number 0.
  if (a1->adr_asp) ke_xml_set_text(&a1->adr_asp->seqnr, "0");
}

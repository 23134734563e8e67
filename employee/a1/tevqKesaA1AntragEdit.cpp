/*
 * Picks the pages by the type of the record, adds them as tabs and then talks to them through
 * three signals: fill, write and validate. The connected pages share one fail flag, which the sync
 * slots test before they do anything. The constructor fills the pages at once and sets ok_ only at
 * its very end, so a caller has to ask isOk() before using the dialog.
 */
#include "tevqKesaA1AntragEdit.h"

#include <QPushButton>

#include <cstring>

#include "ke_xml_a1.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaA1AntragAAspErg.h"
#include "tevqKesaA1AntragAAvAg.h"
#include "tevqKesaA1AntragEAsp.h"
#include "tevqKesaA1AntragBesch.h"
#include "tevqKesaA1AntragEAvAg.h"
#include "tevqKesaA1AntragEZus.h"
#include "tevqKesaA1AntragGME1Ae.h"
#include "tevqKesaA1AntragGME1BeschAg.h"
#include "tevqKesaA1AntragEKvBv.h"

tevqKesaA1AntragEdit::tevqKesaA1AntragEdit(tevqKesaIf *kesa, l_xml2_el_a1_antrag *a1,
                                           QWidget *parent, bool readOnly)
    : tevqKesaTabDialog(parent, kesa, "a1_edit", true) {
  TEVQ_ASSERT(a1);
  // A missing type is treated as an empty one and ends in the branch for unknown types, which
  // leaves the dialog without tabs and ok_ false.
  const char *type = a1->type ? a1->type : "";
  const char *kind = nullptr;
  if (std::strcmp(type, "e") == 0)
    kind = "Entsendung";
  else if (std::strcmp(type, "a") == 0)
    kind = "Ausnahmevereinbarung";
  else if (std::strcmp(type, "gme1") == 0)
    kind = "GME1";
  if (!kind) {
    tevq_errCode(-1, "%s: unknown A1 type '%s'", TEV_LOC, type);
    return;
  }
  setWindowTitle(QStringLiteral("A1-Antrag ") + tevq_l1(kind) + QStringLiteral(" bearbeiten"));

  // The tabs of the kind, in their order.
  const bool e = kind[0] == 'E', a = kind[0] == 'A', gme1 = kind[0] == 'G';
  // The three titles begin with different letters, so exactly one flag is set here. Kind "e" gets
  // six tabs, "a" and "gme1" four each.
  if (e || a) {
    anLand_ = new tevqKesaA1AntragAnLand(this, kesa);
    addTab(anLand_, QStringLiteral("Grundangaben"));
  }
  if (gme1) {
    gme1Ae_ = new tevqKesaA1AntragGME1Ae(this, kesa);
    addTab(gme1Ae_, QStringLiteral("Entsendung/Einsatzstellen"));
  }
  if (e || gme1) {
    eKvBv_ = new tevqKesaA1AntragEKvBv(this, kesa);
    // The insurer list is switched before the fill below, so the stored insurer is looked up in
    // the final list.
    if (gme1) eKvBv_->setGme1Mode(true);
    addTab(eKvBv_, QStringLiteral("KV/BV"));
  }
  if (e || a) {
    besch_ = new tevqKesaA1AntragBesch(this, kesa);
    addTab(besch_, QStringLiteral("Beschäftigung"));
  }
  if (e) {
    eZus_ = new tevqKesaA1AntragEZus(this, kesa);
    addTab(eZus_, QStringLiteral("AN-Überlassung/Ablöse"));
    eAvAg_ = new tevqKesaA1AntragEAvAg(this, kesa);
    addTab(eAvAg_, QStringLiteral("Arbeitgeber/Arbeitsvertrag"));
  }
  if (gme1) {
    gme1BeschAg_ = new tevqKesaA1AntragGME1BeschAg(this, kesa);
    addTab(gme1BeschAg_, QStringLiteral("Beschäftigung/Arbeitgeber"));
  }
  if (a) {
    aAvAg_ = new tevqKesaA1AntragAAvAg(this, kesa);
    addTab(aAvAg_, QStringLiteral("Arbeitgeber/Arbeitsvertrag"));
  }
  if (e) {
    eAsp_ = new tevqKesaA1AntragEAsp(this, kesa);
    addTab(eAsp_, QStringLiteral("Ansprechpartner"));
  } else {
    aAspErg_ = new tevqKesaA1AntragAAspErg(this, kesa);
    if (gme1) aAspErg_->setGme1Mode(true);
    addTab(aAspErg_, QStringLiteral("Ansprechpartner/Ergänzungen"));
  }

  setHelpButton(QString());
  setOkButton(QString());
  setCancelButton(QString());
  setApplyButton(QStringLiteral("Schließen"));
  connect(this, &tevQTabDialog::applyButtonPressed, this, &tevqKesaA1AntragEdit::on_complete);
  adjustSize();

  // Read-only must be set before the fill, because the pages' syncControls() asks for it and would
  // otherwise enable fields.
  if (readOnly)
    for (tevqKesaDialog *page : pages()) page->setReadOnly(true);
  bool fail = false;
  emit syncXML2Widgets(a1, fail);
  if (fail) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  initAccel();
  ok_ = true;
}

int tevqKesaA1AntragEdit::syncWidgets2XML(l_xml2_el_a1_antrag *a1) {
  TEVQ_ASSERT(a1);
  bool fail = false;
  // The two arguments select the signal, not this method. After a failure a1 may be partly
  // written, as nothing is rolled back.
  emit syncWidgets2XML(a1, fail);
  return fail ? 1 : 0;
}

void tevqKesaA1AntragEdit::on_complete() {
  // Nothing is written here: the dialog is accepted only when its own check and those of the pages
  // pass.
  if (validateFails()) return;
  bool fail = false;
  emit validate(fail);
  if (!fail) accept();
}

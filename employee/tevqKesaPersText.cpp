/*
 * Moves one of the two pay-slip texts between the employee record and the editor; st_, fixed at
 * construction, picks the field for filling, permissions and writing back. The sub tab or the
 * wizard drives the page by signals, and a fail flag already set keeps it from filling or writing.
 */
#include "tevqKesaPersText.h"

#include "ke_xml_personal.h"
#include "tevQLabel.h"
#include "tevqKesaIf.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"
#include "tevqKesaTextEdit.h"
#include "tevq_err.h"

tevqKesaPersText::tevqKesaPersText(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, bool stamm)
    : tevqKesaText(sub, kesa, stamm ? 98 : 0, stamm ? 0 : 89), st_(stamm) {
  setupVariant();
  initOnlineHelp(stamm ? "pers:stamm:text" : "pers:mo:text", nullptr, false);
  if (sub) {
    connect(sub, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncXML2Widgets), this,
            &tevqKesaPersText::syncXML2Widgets);
    connect(sub, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncWidgets2XML), this,
            &tevqKesaPersText::syncWidgets2XML);
    connect(sub, qOverload<bool &>(&tevqKesaPersTab2Sub::validate), this,
            &tevqKesaPersText::onValidate);
  }
}

tevqKesaPersText::tevqKesaPersText(tevqKesaPersNew *wizard, tevqKesaIf *kesa)
    : tevqKesaText(wizard, kesa, 98, 0), st_(true) {
  setupVariant();
  if (wizard) {
    connect(wizard, &tevqKesaPersNew::syncXML2Widgets, this, &tevqKesaPersText::syncXML2Widgets);
    connect(wizard, &tevqKesaPersNew::syncWidgets2XML, this, &tevqKesaPersText::syncWidgets2XML);
    connect(wizard, &tevqKesaPersNew::validatePage, this, &tevqKesaPersText::onValidatePage);
  }
}

void tevqKesaPersText::setupVariant() {
  heading()->setText(QStringLiteral("Text zum Andruck auf der Lohnabrechnung:"));
  if (st_)
    showOnlySt();
  else
    showOnlyU();
}

void tevqKesaPersText::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  const l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // Only the variant's own text is shown; the other field stays empty.
  if (st_)
    setTexts(p ? p->text_st : nullptr, nullptr, &fail);
  else
    setTexts(nullptr, p ? p->text_u : nullptr, &fail);

  bool ro = !p || p->is_del;
  // The two rules are exact opposites: in this mode a user who is not root and has the restricted
  // permission edits the monthly text but not the one-time text, and for everyone else it is the
  // other way round.
  if (!ro && kesa->isPlenk()) {
    const bool restricted = kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED);
    if (st_)
      ro = kesa->userIsRoot() || !restricted;
    else
      ro = !kesa->userIsRoot() && restricted;
  }
  setReadOnly(ro);
  const bool recalc =
      pu && (pu->type == SPOOL_FT_PERSONAL_NEU || pu->type == SPOOL_FT_PERSONAL_NACH);
  if (recalc && !readOnly()) {
    // A recalculated month: only the one-time text of that month.
    setInputsEnabled(false);
    openInput(uField());
  } else {
    setInputsEnabled(!readOnly());
  }
}

void tevqKesaPersText::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  // Writing back needs a record, whereas filling accepts none and then shows an empty, read-only
  // field.
  TEVQ_ASSERT(pu && pu->p);
  if (fail) return;
  if (st_)
    getTexts(&pu->p->text_st, nullptr, &fail);
  else
    getTexts(nullptr, &pu->p->text_u, &fail);
}

void tevqKesaPersText::onValidate(bool &fail) { tevqKesaText::onValidate(fail); }

void tevqKesaPersText::onValidatePage(QWidget *page, bool &fail) {
  // The wizard names the page to check; null stands for all of them, so this page answers to null
  // and to itself.
  if (page && page != this) return;
  onValidate(fail);
}

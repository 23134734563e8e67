/*
 * Carries the company record's two texts between the record and the edit fields, and focuses the
 * one a check-message path names. The window's signals drive all three steps, so a page made
 * without a window must be called directly.
 */
#include "tevqKesaFirmaText.h"

#include <cstring>

#include "ke_k_nav.h"
#include "ke_xml_firma.h"
#include "tevqKesaTextEdit.h"
#include "tevqKesaFirma.h"
#include "tevq_err.h"

tevqKesaFirmaText::tevqKesaFirmaText(tevqKesaFirma *window, tevqKesaIf *kesa)
    : tevqKesaText(window, kesa, 0, 0) {
  initOnlineHelp("firma:text", nullptr, false);
  if (window) {
    connect(window, &tevqKesaFirma::syncXML2Widgets, this, &tevqKesaFirmaText::syncXML2Widgets);
    connect(window, &tevqKesaFirma::syncWidgets2XML, this, &tevqKesaFirmaText::syncWidgets2XML);
    connect(window, &tevqKesaTabDialog::kNavigateTo, this, &tevqKesaFirmaText::hdlKNavigateTo);
  }
}

void tevqKesaFirmaText::syncXML2Widgets(l_xml2_el_firma *firma, bool &error) {
  if (error) return;
  // Without a record both texts are set from null and the inputs are disabled.
  setTexts(firma ? firma->text_st : nullptr, firma ? firma->text_u : nullptr, &error);
  setInputsEnabled(firma && !readOnly());
}

void tevqKesaFirmaText::syncWidgets2XML(l_xml2_el_firma *firma, bool &error) {
  TEVQ_ASSERT(firma);
  // The flag is shared by the receivers of the signal: after a failure elsewhere this page writes
  // nothing.
  if (error) return;
  getTexts(&firma->text_st, &firma->text_u, &error);
}

void tevqKesaFirmaText::hdlKNavigateTo(tevqKesaKNav *path) {
  if (!path || path->taker || !path->first || !path->first->tag) return;
  const char *tag = path->first->tag;
  QWidget *target = nullptr;
  if (!strcmp(tag, "TEXT_ST")) target = stField();
  if (!strcmp(tag, "TEXT_U")) target = uField();
  if (!target) return;
  // Frees the step that tag points into, so tag must not be read after this.
  tevqKesaKNavElFree(tevqKesaKNavShift(path));
  path->taker = this;
  target->setFocus(Qt::OtherFocusReason);
}

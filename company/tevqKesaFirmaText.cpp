#include "tevqKesaFirmaText.h"

#include "ke_xml_firma.h"
#include "tevqKesaFirma.h"
#include "tevq_err.h"

tevqKesaFirmaText::tevqKesaFirmaText(tevqKesaFirma *window, tevqKesaIf *kesa)
    : tevqKesaText(window, kesa, 0, 0) {
  initOnlineHelp("firma:text", nullptr, false);
  if (window) {
    connect(window, &tevqKesaFirma::syncXML2Widgets, this, &tevqKesaFirmaText::syncXML2Widgets);
    connect(window, &tevqKesaFirma::syncWidgets2XML, this, &tevqKesaFirmaText::syncWidgets2XML);
  }
}

void tevqKesaFirmaText::syncXML2Widgets(l_xml2_el_firma *firma, bool &error) {
  if (error) return;
  setTexts(firma ? firma->text_st : nullptr, firma ? firma->text_u : nullptr, &error);
  setInputsEnabled(firma && !readOnly());
}

void tevqKesaFirmaText::syncWidgets2XML(l_xml2_el_firma *firma, bool &error) {
  TEVQ_ASSERT(firma);
  if (error) return;
  getTexts(&firma->text_st, &firma->text_u, &error);
}

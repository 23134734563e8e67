#pragma once
// The company's pay-slip texts for all employees: the monthly text
// (TEXT_ST) and the one-time text of the current month (TEXT_U) of the
// company record, on the company window's page protocol (with the
// check-message paths to the two texts).

#include "tevqKesaText.h"

class tevqKesaFirma;
struct tevqKesaKNav;
struct l_xml2_el_firma;

class tevqKesaFirmaText : public tevqKesaText {
  Q_OBJECT

 public:
  // window: the company window whose signals the page answers (may be null
  // for a page outside the window).
  tevqKesaFirmaText(tevqKesaFirma *window, tevqKesaIf *kesa);

 public slots:
  void syncXML2Widgets(l_xml2_el_firma *firma, bool &error);
  void syncWidgets2XML(l_xml2_el_firma *firma, bool &error);
  // A check-message path naming TEXT_ST or TEXT_U focuses that text.
  void hdlKNavigateTo(tevqKesaKNav *path);
};

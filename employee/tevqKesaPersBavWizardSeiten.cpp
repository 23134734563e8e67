/*
 * Defines the four contract pages, which differ only in their lists of element names; all
 * behaviour comes from the shared base page. No element name stands in two lists, so the pages can
 * fill the same record one after another without overwriting each other's values.
 */
#include "tevqKesaPersBavWizardSeiten.h"

#include "tevqKesaPersBavEdit.h"

namespace {

// The base constructor adds one form row per name in this order and stops at the closing nullptr,
// which each list therefore needs.
const char *const kBavSeite1Tags[] = {"VERSICHERUNGART", "FINANZIERUNGSART", "VERTRAGSBEGINN",
                                      "VERTRAGSENDE", nullptr};
const char *const kBavSeite2Tags[] = {"PFLICHTZUSCHUSS",      "ZUSCHUSS",
                                      "MANUELLER_ZUSCHUSS",   "BAVFOERDERUNG",
                                      "FOERDERUNGSJAHR",      "PAUSCHALVERSTEUERUNG",
                                      "GRUPPENVERSICHERUNG",  nullptr};
const char *const kBavSeite3Tags[] = {
    "ENTGELTUMWANDLUNGBEZUEGE", "BETRAGEUMWANDLUNGENGELT", "ARBEITGEBERZUSCHUSS", "GUELTIGVON",
    "GUELTIGBIS", "JANUAR", "FEBRUAR", "MAERZ", "APRIL", "MAI", "JUNI", "JULI", "AUGUST",
    "SEPTEMBER", "OKTOBER", "NOVEMBER", "DEZEMBER", nullptr};
const char *const kBavSeite4Tags[] = {"ZAHLUNGSART",       "IBAN",
                                      "BIC",               "BANK",
                                      "VERWENDUNGSZWECK1", "VERWENDUNGSZWECK2",
                                      "VERSICHERUNGSTRAEGER", "VERSICHERUNGSNUMMER", nullptr};

}  // namespace

// The number is pasted into both the class name and the list name: KE_BAV_SEITE(1) defines the two
// constructors of tevqKesaPersBavWizardSeite1 over kBavSeite1Tags. The dialog variant connects the
// signals in its body, after the base has bound the fields.
#define KE_BAV_SEITE(N)                                                                      \
  tevqKesaPersBavWizardSeite##N::tevqKesaPersBavWizardSeite##N(tevqKesaPersBavEdit *dialog)  \
      : tevqKesaPersBavWizardPage(dialog, dialog ? dialog->kesaIf() : nullptr,                \
                                  kBavSeite##N##Tags) {                                      \
    if (dialog) connectDialog(dialog);                                                       \
  }                                                                                          \
  tevqKesaPersBavWizardSeite##N::tevqKesaPersBavWizardSeite##N(QWidget *parent,              \
                                                               tevqKesaIf *kesa)             \
      : tevqKesaPersBavWizardPage(parent, kesa, kBavSeite##N##Tags) {}

KE_BAV_SEITE(1)
KE_BAV_SEITE(2)
KE_BAV_SEITE(3)
KE_BAV_SEITE(4)

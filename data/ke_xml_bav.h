#pragma once
// Company-pension contracts of an employee (BAV_LIST:BAV).

#include "tev_xml2_desc.h"

// Company-pension contract; the twelve month elements mark the months of payment.
struct l_xml2_el_personal_bav {
  char *seqnr;                     // SEQNR: lfd. Nr.
  char *gueltigbis;                // GUELTIGBIS: BAV_Gültig_bis
  char *versicherungart;           // VERSICHERUNGART: BAVart
  char *vertragsbeginn;            // VERTRAGSBEGINN: Vertragsbeginn
  char *vertragsende;              // VERTRAGSENDE: Vertragsende
  char *finanzierungsart;          // FINANZIERUNGSART: BAV_Finanzierung
  char *pflichtzuschuss;           // PFLICHTZUSCHUSS: BAV_Pflichtzuschuss
  char *zuschuss;                  // ZUSCHUSS: BAV_Zuschuss
  char *manueller_zuschuss;        // MANUELLER_ZUSCHUSS: Manueller_Zuschuss
  char *bavfoerderung;             // BAVFOERDERUNG: BAV_Foerderung
  char *foerderungsjahr;           // FOERDERUNGSJAHR: BAV_Foerderungsjahr
  char *pauschalversteuerung;      // PAUSCHALVERSTEUERUNG: BAV_Pauschalversteuerung
  char *gruppenversicherung;       // GRUPPENVERSICHERUNG: BAV_Gruppenversicherung
  char *entgeltumwandlungbezuege;  // ENTGELTUMWANDLUNGBEZUEGE: BAV_Entgeltumwandlungbezüge
  char *betrageumwandlungengelt;   // BETRAGEUMWANDLUNGENGELT: BAV_Betrag_Entgeltumwandlung
  char *arbeitgeberzuschuss;       // ARBEITGEBERZUSCHUSS: BAV_Arbeitgeberzuschuss
  char *gueltigvon;                // GUELTIGVON: BAV_Gültig_von
  char *reserved_17;               // no element; kept for the layout of the stored structure
  char *januar;                    // JANUAR: BAV_Abrechnungs_Januar
  char *februar;                   // FEBRUAR: BAV_Abrechnungs_Februar
  char *maerz;                     // MAERZ: BAV_Abrechnungs_März
  char *april;                     // APRIL: BAV_Abrechnungs_April
  char *mai;                       // MAI: BAV_Abrechnungs_Mai
  char *juni;                      // JUNI: BAV_Abrechnungs_Juni
  char *juli;                      // JULI: BAV_Abrechnungs_Juli
  char *august;                    // AUGUST: BAV_Abrechnungs_August
  char *september;                 // SEPTEMBER: BAV_Abrechnungs_September
  char *oktober;                   // OKTOBER: BAV_Abrechnungs_Oktober
  char *november;                  // NOVEMBER: BAV_Abrechnungs_November
  char *dezember;                  // DEZEMBER: BAV_Abrechnungs_Dezember
  char *zahlungsart;               // ZAHLUNGSART: BAV_Zahlungsart
  char *iban;                      // IBAN: BAV_Iban
  char *bic;                       // BIC: BAV_Bic
  char *bank;                      // BANK: BAV_Bank
  char *verwendungszweck2;         // VERWENDUNGSZWECK2: BAV_Verwendungszweck2
  char *verwendungszweck1;         // VERWENDUNGSZWECK1: BAV_Verwendungszweck1
  char *versicherungsnummer;       // VERSICHERUNGSNUMMER: BAV_Versicherungsnummer
  char *versicherungstraeger;      // VERSICHERUNGSTRAEGER: BAV_Versicherungstraeger
  char *i_dml_hint;                // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_bav_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_bav);

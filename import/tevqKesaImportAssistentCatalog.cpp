// The program-field catalogue of the import assistant.

#include "tevqKesaImportAssistentCatalog.h"

#include <cstdlib>

#include "tev_coll.h"
#include "tev_str.h"
#include "tevqKesaIf.h"

namespace {

using catImpT = keImpFieldType;
// Keeps the employee fields that a CSV column can fill in one constant table and finds them by
// index, group, name or label. The look-ups walk the table from the top and return pointers into
// it, so a result stays valid for the whole run and must not be freed. Row order carries meaning:
// keImpGroupFields() describes a group by its first row and a count, and the data page lines up
// its columns in this order. No look-up considers whether a field's module is active;
// keImpFieldAvailable() answers that separately.
constexpr keImpFieldGroup catImpA = keImpGroupAllgemein;
constexpr keImpFieldGroup catImpS = keImpGroupSteuer;
// A row's group constant must agree with the block it stands in. A row of this group placed among
// the tax rows would make keImpGroupFields() start too early and return rows of the wrong group.
constexpr keImpFieldGroup catImpV = keImpGroupSozialversicherung;

// name, label, required, type text, min, max, decimals, module, group, type
const keImpField catImpAssFields[] = {
    // Allgemein
    {"PNR", "Personalnummer", 1, "Number", 1, 999999, 0, nullptr, catImpA, catImpT::Number},
    {"NAME", "Name", 1, "String", -1, 30, 0, nullptr, catImpA, catImpT::String},
    {"VNAME", "Vorname", 1, "String", -1, 30, 0, nullptr, catImpA, catImpT::String},
    {"NAME_TITEL", "Titel", 0, "String", -1, 15, 0, nullptr, catImpA, catImpT::String},
    {"NAME_VSATZ", "Namenvorsatz", 0, "String", -1, -1, 0, nullptr, catImpA, catImpT::String},
    {"NAME_ZSATZ", "Namenszusatz", 0, "String", -1, -1, 0, nullptr, catImpA, catImpT::String},
    {"LKZ", "Landeskennzeichen oder Land", 0, "String", -1, 30, 0, nullptr, catImpA, catImpT::String},
    {"STRASSE", "Strasse", 0, "String", -1, 30, 0, nullptr, catImpA, catImpT::String},
    {"ADR_ZUS", "Adresszusatz", 0, "String", -1, 30, 0, nullptr, catImpA, catImpT::String},
    {"PLZ", "Postleitzahl", 0, "String", -1, 10, 0, nullptr, catImpA, catImpT::String},
    {"ORT", "Ort", 0, "String", -1, 30, 0, nullptr, catImpA, catImpT::String},
    {"TELEFON", "Telefon", 0, "String", -1, 20, 0, nullptr, catImpA, catImpT::String},
    {"MOBIL", "Mobil", 0, "String", -1, 20, 0, nullptr, catImpA, catImpT::String},
    {"EMAIL", "E-Mail Adresse", 0, "String", -1, 254, 0, nullptr, catImpA, catImpT::String},
    {"GDAT", "Geburtsdatum", 0, "Date", -1, 10, 0, nullptr, catImpA, catImpT::Date},
    {"EDAT", "Eintrittsdatum", 0, "Date", -1, 10, 0, nullptr, catImpA, catImpT::Date},
    {"ADAT", "Austrittsdatum", 0, "Date", -1, 10, 0, nullptr, catImpA, catImpT::Date},
    {"ZA", "Zahlungsart", 0, "String", -1, -1, 0, nullptr, catImpA, catImpT::String},
    {"IBAN", "IBAN", 0, "String", -1, 34, 0, nullptr, catImpA, catImpT::String},
    {"BIC", "BIC", 0, "String", -1, 11, 0, nullptr, catImpA, catImpT::String},
    {"EMPF", "Abweichende Kontoinhaber", 0, "String", -1, 30, 0, nullptr, catImpA, catImpT::String},
    {"BANK", "Bank", 0, "String", -1, 30, 0, nullptr, catImpA, catImpT::String},
    {"KOST", "Kostenstelle", 0, "String", -1, 10, 0, "kost", catImpA, catImpT::String},
    {"KOTR", "Kostenträger", 0, "String", -1, 10, 0, "kost", catImpA, catImpT::String},
    {"STDSATZ", "Stundensatz", 0, "Float", -1, 9999.99, 2, nullptr, catImpA, catImpT::Float},
    {"U_VJ", "Urlaub Vorjahr", 0, "Float", -1, 999.99, 2, "url", catImpA, catImpT::Float},
    {"U_LJ", "Urlaub Laufende Jahr", 0, "Float", -1, 999.99, 2, "url", catImpA, catImpT::Float},
    {"U_LJ_ABW", "Urlaub Abweichend im lfd. Jahr", 0, "Float", -1, 999.99, 2, "url", catImpA, catImpT::Float},
    // Steuer
    {"STIDNR", "Steuer Identifikationsnummer", 0, "Number", -1, -1, 0, nullptr, catImpS, catImpT::Number},
    {"STKL", "Steuerklasse", 0, "Number", 0, 8, 0, nullptr, catImpS, catImpT::Number},
    {"KINDFB", "Kinderfreibetrag", 0, "Float", 0, 9.5, 1, nullptr, catImpS, catImpT::Float},
    {"FAKTOR", "Faktor", 0, "Float", 0.001, 0.999, 3, nullptr, catImpS, catImpT::Float},
    {"NEBEN", "Nebenbeschäftigung", 0, "Bool", -1, -1, 0, nullptr, catImpS, catImpT::Bool},
    {"REL", "Religion", 0, "Number", -1, -1, 0, nullptr, catImpS, catImpT::Number},
    {"FAMSTD", "Familienstand", 0, "Number", -1, -1, 0, nullptr, catImpS, catImpT::Number},
    {"JBTR", "Jahresfreibetrag", 0, "Number", -1, -1, 0, nullptr, catImpS, catImpT::Number},
    {"MBTR", "Monatsfreibetrag", 0, "Number", -1, -1, 0, nullptr, catImpS, catImpT::Number},
    {"BESLST", "Besondere Lohnsteuer", 0, "Bool", -1, -1, 0, nullptr, catImpS, catImpT::Bool},
    {"LSTJA", "Lohnsteuerjahresaugleich", 0, "Bool", -1, -1, 0, nullptr, catImpS, catImpT::Bool},
    {"VBEZ", "Kennzechen Versorgungsbezug", 0, "Bool", -1, -1, 0, nullptr, catImpS, catImpT::Bool},
    {"VBEZ_START_JAHR", "Versorgungsbezug Start-Jahr", 0, "Number", -1, 9999, 0, nullptr, catImpS, catImpT::Number},
    // Sozialversicherung
    {"KK", "Krankenkasse Nummer", 0, "Number", -1, 999, 0, nullptr, catImpV, catImpT::Number},
    {"KK_BN", "Krankenkasse Betriebsnummer", 0, "String", 8, 8, 0, nullptr, catImpV, catImpT::String},
    {"KK_NAME", "Krankenkasse Name", 0, "String", -1, 60, 0, nullptr, catImpV, catImpT::String},
    {"PGRP", "Personengruppe", 0, "Number", -1, 999, 0, nullptr, catImpV, catImpT::Number},
    {"SVNR", "Versicherungsnummer", 0, "String", 12, 12, 0, nullptr, catImpV, catImpT::String},
    {"GEB_NAME", "Geburtsname", 0, "String", -1, 30, 0, nullptr, catImpV, catImpT::String},
    {"GEB_ORT", "Geburtsort", 0, "String", -1, 30, 0, nullptr, catImpV, catImpT::String},
    {"GEB_LAND", "Geburtsland", 0, "String", -1, 30, 0, nullptr, catImpV, catImpT::String},
    {"NATION", "Staatsangehörigkeit", 0, "Number", -1, 999, 0, nullptr, catImpV, catImpT::Number},
    {"GESCHLECHT", "Geschlecht", 0, "String", -1, -1, 0, nullptr, catImpV, catImpT::String},
    {"ANGTT", "Tätigkeitsschlüssel", 0, "String", -1, 9, 0, nullptr, catImpV, catImpT::String},
    {"ANGTT_TEXT", "Tätigkeitsbezeichnung", 0, "String", -1, 30, 0, nullptr, catImpV, catImpT::String},
    {"DEUV_STATUS_KZ", "Status-Kennzeichen", 0, "Number", 0, 2, 0, nullptr, catImpV, catImpT::Number},
    {"RENTNER", "Rentner", 0, "Bool", -1, -1, 0, nullptr, catImpV, catImpT::Bool},
    {"KK2", "Krankenkasse eAU Nummer", 0, "Number", -1, 999, 0, nullptr, catImpV, catImpT::Number},
    {"KK2_BN", "Krankenkasse eAU Betriebsnummer", 0, "String", 8, 8, 0, nullptr, catImpV, catImpT::String},
    {"KK2_NAME", "Krankenkasse eAU Name", 0, "String", -1, 60, 0, nullptr, catImpV, catImpT::String},
    {"SVS", "SV-Schlüssel", 0, "String", -1, 4, 0, nullptr, catImpV, catImpT::String},
    {"KV", "Krankenversicherung", 0, "Number", 0, 9, 0, nullptr, catImpV, catImpT::Number},
    {"RV", "Rentenversicherung", 0, "Number", 0, 9, 0, nullptr, catImpV, catImpT::Number},
    {"AV", "Arbeitslosenversicherung", 0, "Number", 0, 3, 0, nullptr, catImpV, catImpT::Number},
    {"PV", "Pflegeversicherung", 0, "Number", 0, 3, 0, nullptr, catImpV, catImpT::Number},
    {"KZ_K", "Kinder (kein PV Zuschlag)", 0, "Bool", -1, -1, 0, nullptr, catImpV, catImpT::Bool},
    {"GZ", "Übergangsbereich", 0, "Number", 0, 2, 0, nullptr, catImpV, catImpT::Number},
    {"UML", "Umlagepflichtig", 0, "Bool", -1, -1, 0, nullptr, catImpV, catImpT::Bool},
    {"KV_FREIW", "Privater KV-Beitrag", 0, "Float", -1, 9999.99, 2, nullptr, catImpV, catImpT::Float},
    {"PV_FREIW", "Privater PV-Beitrag", 0, "Float", -1, 9999.99, 2, nullptr, catImpV, catImpT::Float},
    {"PKV_OKT", "Privater KV ohne Krankentage", 0, "Bool", -1, -1, 0, nullptr, catImpV, catImpT::Bool},
    {"KV_SZ", "Selbstzahler", 0, "Bool", -1, -1, 0, nullptr, catImpV, catImpT::Bool},
    {"PKV_BASIS", "Basissicherung KV+PV", 0, "Float", -1, 1999.99, 2, nullptr, catImpV, catImpT::Float},
    {"FL_UV", "Unfalversicherungspflichtig", 0, "Number", -1, -1, 0, nullptr, catImpV, catImpT::Number},
    {"BG", "Berufsgenossenschaft Nummer", 0, "Number", -1, 3, 0, "bg_multi", catImpV, catImpT::Number},
    {"BG_BN", "Berufsgenossenschaft Betriebsnummer", 0, "String", 8, 8, 0, "bg_multi", catImpV, catImpT::String},
    {"BG_NAME", "Berufsgenossenschaft Name", 0, "String", -1, 60, 0, "bg_multi", catImpV, catImpT::String},
    {"BG_GTS", "Gefahrtarifstelle", 0, "String", -1, -1, 0, nullptr, catImpV, catImpT::String},
};

// Derived from the array, so loops and range checks follow when a row is added.
constexpr std::size_t catImpAssCount = sizeof(catImpAssFields) / sizeof(catImpAssFields[0]);
// Adding or removing a row stops the build here until the number is changed too: 28 general, 13
// tax and 35 social insurance rows make 76.
static_assert(catImpAssCount == 76, "the catalogue has 76 rows");

// Indexed by the enum value, so the titles must keep the enum's order. A group added to the enum
// without a title here would leave a null pointer at the end, which the compiler accepts.
const char *const catImpAssGroupTitles[keImpGroupCount] = {"Allgemein", "Steuer",
                                                            "Sozialversicherung"};

}  // namespace

const char *keImpGroupTitle(int group) {
  // Group numbers 0 to 2 have a title. keImpGroupCount itself, which is 3, already gives null, so
  // a caller may also loop until null comes back.
  if (group < 0 || group >= keImpGroupCount) return nullptr;
  return catImpAssGroupTitles[group];
}

const keImpField *keImpFields(std::size_t *count) {
  // The count is optional; a caller that only needs the first row may pass null.
  if (count) *count = catImpAssCount;
  return catImpAssFields;
}

std::size_t keImpFieldCount() { return catImpAssCount; }

const keImpField &keImpFieldAt(std::size_t index) {
  // Index 75 is the last valid one. The result is a reference and can't report a missing row, so
  // 76 and above end the program, in release builds as well.
  if (index >= catImpAssCount) {
    // A programming error: callers walk 0 .. keImpFieldCount() - 1.
    std::abort();
  }
  return catImpAssFields[index];
}

const keImpField *keImpGroupFields(int group, std::size_t *count) {
  // The row count doubles as the mark for "no row found yet", as no real index can reach it.
  std::size_t first = catImpAssCount, n = 0;
  for (std::size_t i = 0; i < catImpAssCount; ++i) {
    // The whole table is scanned, and only the first hit sets the start. For the tax group, 28
    // general rows are passed over, first becomes 28 and n ends at 13.
    if (catImpAssFields[i].group != group) continue;
    if (first == catImpAssCount) first = i;
    ++n;
  }
  // Written for an unknown group too, so the caller then reads 0 and not an old value.
  if (count) *count = n;
  // Without a hit, first still points behind the last row; null is returned so that nobody reads
  // from there.
  return n ? catImpAssFields + first : nullptr;
}

const keImpField *keImpFieldByName(const char *name) {
  if (!name) return nullptr;
  // The first match wins, so a name used for two rows would hide the second one. Names must stay
  // unique.
  for (const keImpField &f : catImpAssFields)
    if (tev_str_coll(f.name, name) == 0) return &f;
  return nullptr;
}

const keImpField *keImpFieldByLabel(const char *label) {
  if (!label) return nullptr;
  // Labels serve as keys as well: the data page goes from a column heading back to its field by
  // this text. Two rows with one label would send both columns to the first field.
  for (const keImpField &f : catImpAssFields)
    if (tev_str_coll(f.label, label) == 0) return &f;
  return nullptr;
}

const keImpField *keImpFieldByNameOrLabelNoCase(const char *text) {
  if (!text) return nullptr;
  // Name and label are tried row by row, so an earlier row's label wins over a later row's name.
  // Both "kost" and "kostenstelle" lead to the KOST row, the first by its name and the second by
  // its label.
  for (const keImpField &f : catImpAssFields)
    if (tev_str_cmp_nocase(f.name, text) == 0 || tev_str_cmp_nocase(f.label, text) == 0)
      return &f;
  return nullptr;
}

bool keImpFieldAvailable(const keImpField &field, const tevqKesaIf *kesa) {
  // The three required rows have no module, so they are available everywhere, even with a null
  // kesa.
  if (!field.module) return true;
  // Without kesa no module can be asked for, so a row such as KOST, which needs "kost", counts as
  // not available.
  return kesa && kesa->isModuleActivate(field.module, -1);
}

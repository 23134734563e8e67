/*
 * Holds the code tables of the employee record and the reverse search from a stored contribution
 * text to its key. The first four tables pair a code string with its text, while the contribution
 * tables add a numeric key and the conditions under which a selection offers it. Row order is
 * display order, so a new row belongs where the clerk should see it, ahead of the end row.
 */
#include "ke_personal_code_text.h"

#include <cstring>

// Code 0 is a real tax class placed after 6, so the row position can't be used as the code.
const char *const ke_personal_stkl[][2] = {
    {"1", "Steuerklasse I"},   {"2", "Steuerklasse II"},
    {"3", "Steuerklasse III"}, {"4", "Steuerklasse IV"},
    {"5", "Steuerklasse V"},   {"6", "Steuerklasse VI"},
    {"0", "Pauschalsteuer 2% (Minijob)"},
    {"7", "Pauschalsteuer 25%"},
    {"8", "Pauschalsteuer 20%"},
    {nullptr, nullptr}};

const char *const ke_personal_kz_elstam[][2] = {{"0", "nein"},
                                                {"2", "ja"},
                                                {"3", "ja (Ersatzbescheinigung liegt vor)"},
                                                {nullptr, nullptr}};

const char *const ke_personal_deuv_status_kz[][2] = {
    {"0", "kein besonderer Status"},
    {"1", "Ehegatte/Lebenspartner, Abkömmling (Kind, Enkel, usw.)"},
    {"2", "geschäftsführend. Gesellschafter"},
    {nullptr, nullptr}};

const char *const ke_personal_kz_gz[][2] = {{"0", "Nein"},
                                            {"1", "Ja"},
                                            {"2", "Ja (außer Rentenvers.)"},
                                            {"3", "Ja (Bestandsfall)"},
                                            {nullptr, nullptr}};

// Key 2 is limited to years before 2009, so 2008 is the last year it applies to; keys 4 and 5
// depend on the module "lkk". The end row is recognised by its null text, because key 0 is a valid
// entry.
const ke_personal_sv_key ke_personal_sv_kv[] = {
    {0, "kein Beitrag", 0, nullptr},
    {1, "allgemeiner Beitrag", 0, nullptr},
    {2, "erhöhter Beitrag", 2009, nullptr},
    {3, "ermäßigter Beitrag", 0, nullptr},
    {4, "Beitrag zur LKK", 0, "lkk"},
    {5, "Beitrag zur LKK (nur Arbeitgeber)", 0, "lkk"},
    {6, "pauschal", 0, nullptr},
    {7, "Vers.Bez.nur AN-Ant.+volle PV", 2006, nullptr},
    {8, "Erstattung private Krankenvers.", 0, nullptr},
    {9, "freiwillig gesetzl. Versichert.", 0, nullptr},
    {0, nullptr, 0, nullptr},
};

// Keys mean different things here and in the next table: 3 is half the workers' insurance here,
// but half the contribution there. Key and table must therefore be chosen together.
const ke_personal_sv_key ke_personal_sv_rv_before_2005[] = {
    {0, "kein Beitrag", 0, nullptr},
    {1, "Arbeiter-Rentenversicherung", 0, nullptr},
    {2, "Angestellten-Rentenversicherung", 0, nullptr},
    {3, "1/2 Arbeiterrentenversicherung", 0, nullptr},
    {4, "1/2 Angestelltenrentenversicherung", 0, nullptr},
    {5, "Arbeiter-Rentenvers. pauschal", 0, nullptr},
    {6, "Angestellten-Rentenvers. pauschal", 0, nullptr},
    {9, "Erstattung Rentenversicherung", 0, nullptr},
    {0, nullptr, 0, nullptr},
};

const ke_personal_sv_key ke_personal_sv_rv[] = {
    {0, "kein Beitrag", 0, nullptr},
    {1, "voller Beitrag", 0, nullptr},
    {3, "halber Beitrag", 0, nullptr},
    {5, "Pauschalbeitrag geringf. Besch.", 0, nullptr},
    {9, "Erstattung Rentenversicherung", 0, nullptr},
    {0, nullptr, 0, nullptr},
};

const ke_personal_sv_key ke_personal_sv_av[] = {
    {0, "kein Beitrag", 0, nullptr},
    {1, "Arbeitslosenversicherung", 0, nullptr},
    {2, "1/2 Arbeitslosenversicherung", 0, nullptr},
    {3, "1/2 Arbeitslosenversicherung (nur Arbeitnehmer)", 2006, nullptr},
    {0, nullptr, 0, nullptr},
};

const ke_personal_sv_key ke_personal_sv_pv[] = {
    {0, "kein Beitrag", 0, nullptr},
    {1, "Pflegeversicherung", 0, nullptr},
    {2, "1/2 Pflegeversicherung", 0, nullptr},
    {3, "1/4 Pflegeversicherung", 0, nullptr},
    {0, nullptr, 0, nullptr},
};

// The comparison is exact, so rewording a table text makes records that store the old wording come
// back as -1. The year and module limits are not looked at: "erhöhter Beitrag" gives 2 in the KV
// table for any year. Test for -1 and not for 0, since 0 means "kein Beitrag".
int ke_personal_sv_key_of(const ke_personal_sv_key *table, const char *text) {
  if (!table || !text) return -1;
  for (const ke_personal_sv_key *k = table; k->text; ++k)
    if (std::strcmp(k->text, text) == 0) return k->key;
  return -1;
}

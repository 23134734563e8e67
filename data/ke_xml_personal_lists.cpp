/*
 * Describes the small records of the employee as data: each table maps the element names of one
 * structure to its members, with flags, a label and, for nested records, the functions that create
 * and free them. Each table is followed by a size check on its structure and by a macro that takes
 * structure and table together. The tables are constant and hold no employee data, so all records
 * of one type can share one table. The reimbursement table refers to three tables defined after
 * it, which works because the header declares them beforehand.
 */
#include "ke_xml_personal_lists.h"

// The extern declaration in the header gives this table external linkage; without it a const array
// would stay local to this file. That declaration has no length, so code elsewhere cannot take the
// size of the array: the two closing rows mark the end, and new rows belong before them. Rows name
// their member, so their order is independent of the structure's. Here LA precedes SEQNR and
// KZ_LV_POS precedes BANK, while the structure holds each pair the other way round.
const tev_xml2_el_desc l_xml2_el_personal_la2_desc[] = {
    TEV_XML2_ROW("LA", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, la, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Lohnart", nullptr),
    TEV_XML2_ROW("SEQNR", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, seqnr, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Satznr. (intern)", nullptr),
    TEV_XML2_ROW("VALID_FROM", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, valid_from, nullptr,
                 nullptr, nullptr, 0, "gültig von", nullptr),
    TEV_XML2_ROW("VALID_TO", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, valid_to, nullptr, nullptr,
                 nullptr, 0, "gültig bis", nullptr),
    TEV_XML2_ROW("BETRAG", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, betrag, nullptr, nullptr,
                 nullptr, 0, "Betrag", nullptr),
    TEV_XML2_ROW("STD_SATZ", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, std_satz, nullptr, nullptr,
                 nullptr, 0, "Stundensatz", nullptr),
    TEV_XML2_ROW("ZUSCHLAG", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, zuschlag, nullptr, nullptr,
                 nullptr, 0, "Zuschlag-Prozentsatz", nullptr),
    TEV_XML2_ROW("LL_TEXT", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, ll_text, nullptr, nullptr,
                 nullptr, 0, "LohnList text", nullptr),
    TEV_XML2_ROW("KZ_LV_POS", TEV_XML2_EL_STRING, l_xml2_el_personal_la2, kz_lv_pos, nullptr,
                 nullptr, nullptr, 0, "Andruck Lohnvorgabeliste", nullptr),
    TEV_XML2_ROW("BANK", TEV_XML2_EL_RECORD, l_xml2_el_personal_la2, bank, tev_xml2_cel_bank_new,
                 tev_xml2_cel_bank_free, tev_xml2_cel_bank_desc, 0, "Bankverbindung", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_la2, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_la2", "fixed wage type"),
    TEV_XML2_NULL_ROW,
};
// Eleven pointers make 88 bytes where a pointer has 8. Adding or removing a member without
// changing the 11 stops the build, which is the moment to bring the table along. The check knows
// only the structure's size: it does not count rows, so a new member needs its row added by hand.
static_assert(sizeof(l_xml2_el_personal_la2) == 11 * sizeof(void *),
              "l_xml2_el_personal_la2: one pointer per field");
// LA and SEQNR both carry the key flag because one wage type can have several entries with
// different validity ranges. l_xml2_el_personal_la2_find goes through all entries of an LA and
// picks one by month, so LA alone does not identify an entry. SEQNR plays no part in that choice;
// among equal starts the position in the list decides.
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_la2, l_xml2_el_personal_la2_desc)

const tev_xml2_el_desc l_xml2_el_personal_la_kost_desc[] = {
    TEV_XML2_ROW("LA", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, la, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Lohnart", nullptr),
    TEV_XML2_ROW("KOST1", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, kost1, nullptr, nullptr,
                 nullptr, 0, "Kostenstelle 1", nullptr),
    TEV_XML2_ROW("KOST2", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, kost2, nullptr, nullptr,
                 nullptr, 0, "Kostenstelle 2", nullptr),
    TEV_XML2_ROW("KOST3", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, kost3, nullptr, nullptr,
                 nullptr, 0, "Kostenstelle 3", nullptr),
    TEV_XML2_ROW("KOST4", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, kost4, nullptr, nullptr,
                 nullptr, 0, "Kostenstelle 4", nullptr),
    TEV_XML2_ROW("KOST5", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, kost5, nullptr, nullptr,
                 nullptr, 0, "Kostenstelle 5", nullptr),
    TEV_XML2_ROW("P1", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, p1, nullptr, nullptr,
                 nullptr, 0, "Prozentsatz 1", nullptr),
    TEV_XML2_ROW("P2", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, p2, nullptr, nullptr,
                 nullptr, 0, "Prozentsatz 2", nullptr),
    TEV_XML2_ROW("P3", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, p3, nullptr, nullptr,
                 nullptr, 0, "Prozentsatz 3", nullptr),
    TEV_XML2_ROW("P4", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, p4, nullptr, nullptr,
                 nullptr, 0, "Prozentsatz 4", nullptr),
    TEV_XML2_ROW("P5", TEV_XML2_EL_STRING, l_xml2_el_personal_la_kost, p5, nullptr, nullptr,
                 nullptr, 0, "Prozentsatz 5", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_la_kost, i_dml_hint,
                 nullptr, nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_la_kost", "wage-type cost-centre split"),
    TEV_XML2_NULL_ROW,
};
// One LA, five cost centres, five percentages and the hint make twelve. The number in the name
// links a cost centre to its share, KOST2 to P2 for instance, so a sixth pair would need two
// members, two rows and a count of 14.
static_assert(sizeof(l_xml2_el_personal_la_kost) == 12 * sizeof(void *),
              "l_xml2_el_personal_la_kost: one pointer per field");
// LA is the whole key here, without a SEQNR: a wage type has one split, and further cost centres
// go into the numbered members, not into a second entry.
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_la_kost, l_xml2_el_personal_la_kost_desc)

const tev_xml2_el_desc l_xml2_el_personal_la_desc[] = {
    TEV_XML2_ROW("LA", TEV_XML2_EL_STRING, l_xml2_el_personal_la, la, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Lohnart", nullptr),
    TEV_XML2_ROW("BETRAG", TEV_XML2_EL_STRING, l_xml2_el_personal_la, betrag, nullptr, nullptr,
                 nullptr, 0, "Betrag", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_la, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_la", "employee wage type"),
    TEV_XML2_NULL_ROW,
};
// This record shares LA and BETRAG with the fixed wage type but has neither SEQNR nor a validity
// range. LA alone is the key, and the month lookup of the fixed wage types does not apply to it.
static_assert(sizeof(l_xml2_el_personal_la) == 3 * sizeof(void *),
              "l_xml2_el_personal_la: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_la, l_xml2_el_personal_la_desc)

const tev_xml2_el_desc l_xml2_el_personal_bank_desc[] = {
    TEV_XML2_ROW("LA", TEV_XML2_EL_STRING, l_xml2_el_personal_bank, la, nullptr, nullptr, nullptr,
                 0, "Lohnart", nullptr),
    TEV_XML2_ROW("BANK", TEV_XML2_EL_RECORD, l_xml2_el_personal_bank, bank, tev_xml2_cel_bank_new,
                 tev_xml2_cel_bank_free, tev_xml2_cel_bank_desc, 0, "Bankverbindung", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_bank, i_dml_hint,
                 nullptr, nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_bank", "wage-type bank connection"),
    TEV_XML2_NULL_ROW,
};
// LA has no flags in this table, neither mandatory nor key, unlike in the other wage type records
// of this file. Code that relies on a key row finds none here. The BANK row uses the same create,
// free and table names as the one in the fixed wage type, so a change to the bank record reaches
// both.
static_assert(sizeof(l_xml2_el_personal_bank) == 3 * sizeof(void *),
              "l_xml2_el_personal_bank: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_bank, l_xml2_el_personal_bank_desc)

const tev_xml2_el_desc l_xml2_el_personal_ums_desc[] = {
    TEV_XML2_ROW("LA", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, la, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Lohnart", nullptr),
    TEV_XML2_ROW("SEQNR", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, seqnr, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_KEY, "Satznr. (intern)", nullptr),
    TEV_XML2_ROW("BETRAG", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, betrag, nullptr, nullptr,
                 nullptr, 0, "Betrag", nullptr),
    TEV_XML2_ROW("STD", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, std, nullptr, nullptr, nullptr,
                 0, "Stunden", nullptr),
    TEV_XML2_ROW("ZUSCHLAG", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, zuschlag, nullptr, nullptr,
                 nullptr, 0, "Zuschlag", nullptr),
    TEV_XML2_ROW("KOST", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, kost, nullptr, nullptr,
                 nullptr, 0, "Kostenstelle", nullptr),
    TEV_XML2_ROW("KOTR", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, kotr, nullptr, nullptr,
                 nullptr, 0, "Kostenträger", nullptr),
    TEV_XML2_ROW("IMP", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, imp, nullptr, nullptr, nullptr,
                 0, "Daten importiert", nullptr),
    TEV_XML2_ROW("FL_KE_GEN", TEV_XML2_EL_STRING, l_xml2_el_personal_ums, fl_ke_gen, nullptr,
                 nullptr, nullptr, 0, "von KE generiert", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_ums, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_ums", "one-off payment"),
    TEV_XML2_NULL_ROW,
};
// SEQNR is a key but not mandatory here, while the fixed wage type and the reimbursement entry
// demand it. An entry with LA alone therefore meets the mandatory flags, and SEQNR is there to
// tell several payments of one LA apart. The amounts, hours and the import and generation marks
// are all plain texts without flags.
static_assert(sizeof(l_xml2_el_personal_ums) == 10 * sizeof(void *),
              "l_xml2_el_personal_ums: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_ums, l_xml2_el_personal_ums_desc)

const tev_xml2_el_desc l_xml2_el_personal_ufz_desc[] = {
    TEV_XML2_ROW("YEAR", TEV_XML2_EL_STRING, l_xml2_el_personal_ufz, year, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Jahr", nullptr),
    TEV_XML2_ROW("MO", TEV_XML2_EL_STRING, l_xml2_el_personal_ufz, mo, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Monat", nullptr),
    TEV_XML2_ROW("DAYS", TEV_XML2_EL_STRING, l_xml2_el_personal_ufz, days, nullptr, nullptr,
                 nullptr, 0, "Tage", nullptr),
    TEV_XML2_ROW("DAYS_BAK_IMP", TEV_XML2_EL_STRING, l_xml2_el_personal_ufz, days_bak_imp, nullptr,
                 nullptr, nullptr, 0, "Tage (Sicherung vor Import)", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_ufz, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_ufz", "absence month"),
    TEV_XML2_NULL_ROW,
};
// YEAR and MO form the key, and l_xml2_el_personal_ufz_find compares them as numbers, skipping
// entries where either is null. DAYS is positional: day 1 is the first character, day 31 the
// thirty-first. A shorter text is allowed, since l_xml2_el_personal_ufz_day answers "." beyond its
// end, so 28 characters give "." for day 29. Inserting or dropping a character shifts all later
// days.
static_assert(sizeof(l_xml2_el_personal_ufz) == 5 * sizeof(void *),
              "l_xml2_el_personal_ufz: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_ufz, l_xml2_el_personal_ufz_desc)

const tev_xml2_el_desc l_xml2_el_personal_erst_desc[] = {
    TEV_XML2_ROW("ART", TEV_XML2_EL_STRING, l_xml2_el_personal_erst, art, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Erstattungsart", nullptr),
    TEV_XML2_ROW("SEQNR", TEV_XML2_EL_STRING, l_xml2_el_personal_erst, seqnr, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Satznr. (intern)", nullptr),
    TEV_XML2_ROW("FROM", TEV_XML2_EL_STRING, l_xml2_el_personal_erst, from, nullptr, nullptr,
                 nullptr, 0, "von", nullptr),
    TEV_XML2_ROW("TO", TEV_XML2_EL_STRING, l_xml2_el_personal_erst, to, nullptr, nullptr, nullptr,
                 0, "bis", nullptr),
    TEV_XML2_ROW("KRANK", TEV_XML2_EL_RECORD, l_xml2_el_personal_erst, krank,
                 l_xml2_el_personal_erst_kr_new, l_xml2_el_personal_erst_kr_free,
                 l_xml2_el_personal_erst_kr_desc, 0, "Erstattung Krankheit", nullptr),
    TEV_XML2_ROW("BV", TEV_XML2_EL_RECORD, l_xml2_el_personal_erst, bv,
                 l_xml2_el_personal_erst_bv_new, l_xml2_el_personal_erst_bv_free,
                 l_xml2_el_personal_erst_bv_desc, 0, "Erstattung Besch.-Verbot", nullptr),
    TEV_XML2_ROW("MS", TEV_XML2_EL_RECORD, l_xml2_el_personal_erst, ms,
                 l_xml2_el_personal_erst_ms_new, l_xml2_el_personal_erst_ms_free,
                 l_xml2_el_personal_erst_ms_desc, 0, "Erstattung Mutterschaft", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_erst, i_dml_hint,
                 nullptr, nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_erst", "reimbursement entry"),
    TEV_XML2_NULL_ROW,
};
// Four texts, three nested records and the hint make eight pointers; the nested structures count
// as one pointer each, whatever their own size. KRANK, BV and MS are separate rows without the
// mandatory flag, so an entry may go without any of them. Each names the create and free functions
// and the table of its own type, and these three must stay of the same type as the member, or the
// member would be handled as a different structure.
static_assert(sizeof(l_xml2_el_personal_erst) == 8 * sizeof(void *),
              "l_xml2_el_personal_erst: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_erst, l_xml2_el_personal_erst_desc)

const tev_xml2_el_desc l_xml2_el_personal_erst_kr_desc[] = {
    TEV_XML2_ROW("WELCHE_K", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_kr, welche_k, nullptr,
                 nullptr, nullptr, 0, "welche Krankheit", nullptr),
    TEV_XML2_ROW("TAG_EINS", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_kr, tag_eins, nullptr,
                 nullptr, nullptr, 0, "1. Tag", nullptr),
    TEV_XML2_ROW("STD_N", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_kr, std_n, nullptr, nullptr,
                 nullptr, 0, "Std noch gearbeitet", nullptr),
    TEV_XML2_ROW("URSACHE", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_kr, ursache, nullptr,
                 nullptr, nullptr, 0, "Ursache", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_erst_kr, i_dml_hint,
                 nullptr, nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_erst_kr", "reimbursement sickness"),
    TEV_XML2_NULL_ROW,
};
// No row here is a key. The record is reached through the single krank pointer of its
// reimbursement entry, so there is at most one per entry and ART with SEQNR of that entry
// identifies it.
static_assert(sizeof(l_xml2_el_personal_erst_kr) == 5 * sizeof(void *),
              "l_xml2_el_personal_erst_kr: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_erst_kr, l_xml2_el_personal_erst_kr_desc)

const tev_xml2_el_desc l_xml2_el_personal_erst_bv_desc[] = {
    TEV_XML2_ROW("ART_BV", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_bv, art_bv, nullptr, nullptr,
                 nullptr, 0, "Art des Verbotes", nullptr),
    TEV_XML2_ROW("PLAN_TERM", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_bv, plan_term, nullptr,
                 nullptr, nullptr, 0, "planmaessiger Termin", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_erst_bv, i_dml_hint,
                 nullptr, nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_erst_bv", "reimbursement employment ban"),
    TEV_XML2_NULL_ROW,
};
// Like the sickness details this record has no key, being held by the bv pointer alone. Its
// PLAN_TERM is separate from the one in the maternity details: both have the same element name and
// label, but setting one leaves the other as it was.
static_assert(sizeof(l_xml2_el_personal_erst_bv) == 3 * sizeof(void *),
              "l_xml2_el_personal_erst_bv: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_erst_bv, l_xml2_el_personal_erst_bv_desc)

const tev_xml2_el_desc l_xml2_el_personal_erst_ms_desc[] = {
    TEV_XML2_ROW("PLAN_TERM", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_ms, plan_term, nullptr,
                 nullptr, nullptr, 0, "planmaessiger Termin", nullptr),
    TEV_XML2_ROW("FRIST_BEG", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_ms, frist_beg, nullptr,
                 nullptr, nullptr, 0, "Schutzfristbeginn", nullptr),
    TEV_XML2_ROW("FRIST_END", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_ms, frist_end, nullptr,
                 nullptr, nullptr, 0, "Schutzfristende", nullptr),
    TEV_XML2_ROW("BRUTTO", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_ms, brutto, nullptr, nullptr,
                 nullptr, 0, "durchschn. Brutto", nullptr),
    TEV_XML2_ROW("NETTO", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_ms, netto, nullptr, nullptr,
                 nullptr, 0, "durchschn. Netto", nullptr),
    TEV_XML2_ROW("T_SATZ", TEV_XML2_EL_STRING, l_xml2_el_personal_erst_ms, t_satz, nullptr, nullptr,
                 nullptr, 0, "Tagessatz", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_personal_erst_ms, i_dml_hint,
                 nullptr, nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_personal_erst_ms", "reimbursement maternity protection"),
    TEV_XML2_NULL_ROW,
};
// Three dates, three amounts and the hint make seven. All are kept as texts, the amounts too, so
// code that calculates with them has to convert them first and cope with null or empty members, as
// no row is mandatory.
static_assert(sizeof(l_xml2_el_personal_erst_ms) == 7 * sizeof(void *),
              "l_xml2_el_personal_erst_ms: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_personal_erst_ms, l_xml2_el_personal_erst_ms_desc)

const tev_xml2_el_desc l_xml2_el_text_desc[] = {
    TEV_XML2_ROW("NR", TEV_XML2_EL_STRING, l_xml2_el_text, nr, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY | TEV_XML2_FL_SORT_NUM, "Zeile", nullptr),
    TEV_XML2_ROW("TEXT", TEV_XML2_EL_STRING, l_xml2_el_text, text, nullptr, nullptr, nullptr, 0,
                 "Text", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_text, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_text", "text line"),
    TEV_XML2_NULL_ROW,
};
// NR is the only key in this file that also carries TEV_XML2_FL_SORT_NUM. Compared as text, line
// "10" would come before line "9"; compared as a number it comes after it, which is the order that
// line numbers need.
static_assert(sizeof(l_xml2_el_text) == 3 * sizeof(void *),
              "l_xml2_el_text: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_text, l_xml2_el_text_desc)

const tev_xml2_el_desc l_xml2_el_hign_desc[] = {
    TEV_XML2_ROW("ID", TEV_XML2_EL_STRING, l_xml2_el_hign, id, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Id zu ignorierende Meldung", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_hign, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_hign", "ignored notice"),
    TEV_XML2_NULL_ROW,
};
// The ID is the only content, so the presence of an entry is itself the information.
// l_xml2_el_hign_find skips entries with a null ID and compares the rest as numbers, which means
// an ID has to be a decimal number to be found.
static_assert(sizeof(l_xml2_el_hign) == 2 * sizeof(void *),
              "l_xml2_el_hign: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_hign, l_xml2_el_hign_desc)

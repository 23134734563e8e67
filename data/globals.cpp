/*
 * Loads the reference data used throughout the process into one Globals record and frees it again.
 * loadGlobals works step by step: settings, crypto streams, bank and account tables, postal codes,
 * insurer tables, default wage types. The first step that fails hands the partly filled record to
 * freeGlobals, which works because newGlobals zeroes every field. Most tables pass through
 * read_etc, and the insurer tables also through read_table, which sorts them. Tax offices are left
 * out at start-up and come later through globalsLoadFamt. The file-wide profile pointer takes the
 * timing marks, so it has to be set before a load that is to be measured.
 */
#include "globals.h"

#include <cstring>
#include <string>

#include "tev_xml2_parse.h"
#include "common_settings.h"
#include "common_xml.h"
#include "globals_company.h"
#include "globals_rules.h"
#include "ke_xml_angtt.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_prof.h"
#include "tev_xml2_cel.h"

// loadGlobals returns its record without storing it here, so publishing is the caller's step.
// freeGlobals resets the pointer when the published record goes.
Globals *glob = nullptr;

const tev_xml2_el_desc ke_xml_famt_el_desc[] = {
    TEV_XML2_ROW("NR", TEV_XML2_EL_STRING, ke_xml_famt_el, nr, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, nullptr, nullptr),
    TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, ke_xml_famt_el, adr, tev_xml2_cel_adr_new,
                 tev_xml2_cel_adr_free, tev_xml2_cel_adr_desc, 0, "Adresse", nullptr),
    TEV_XML2_ROW("BANK", TEV_XML2_EL_RECORD, ke_xml_famt_el, bank, tev_xml2_cel_bank_new,
                 tev_xml2_cel_bank_free, tev_xml2_cel_bank_desc, 0, "Bankverbindung", nullptr),
    TEV_XML2_END_ROW("ke_xml_famt_el", "tax office"), TEV_XML2_NULL_ROW,
};
// Stops the build when a pointer is added to the struct without a visit here. The check counts
// fields, not table rows, so a new field needs its own row above as well as a new number.
static_assert(sizeof(ke_xml_famt_el) == 3 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_famt_el, ke_xml_famt_el_desc)

const tev_xml2_el_desc ke_xml_famt_desc[] = {
    TEV_XML2_ROW("VERSION", TEV_XML2_EL_STRING, ke_xml_famt, version, nullptr, nullptr, nullptr,
                 0, nullptr, nullptr),
    TEV_XML2_ROW("F_LIST:F", TEV_XML2_EL_LIST, ke_xml_famt, f_list, ke_xml_famt_el_new,
                 ke_xml_famt_el_free, ke_xml_famt_el_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_famt, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_famt", "tax-office table"), TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_famt) == 3 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_famt, ke_xml_famt_desc)

namespace {

// Borrowed from globalsSetProfile and never freed here. Null is passed on to the profiler calls as
// it is.
tev_profile *profile = nullptr;
constexpr const char *PROF_MARK = "loadGlobals()";

// Only two pairs have a second number other than 0: 21 goes with 20 and 71 with 70.
const code_pair nav_codes[] = {
    {20, 0}, {21, 20}, {31, 0}, {41, 0}, {35, 0}, {11, 0}, {22, 0}, {32, 0}, {17, 0}, {24, 0},
    {42, 0}, {52, 0},  {58, 0}, {34, 0}, {23, 0}, {33, 0}, {54, 0}, {57, 0}, {53, 0}, {16, 0},
    {43, 0}, {55, 0},  {59, 0}, {51, 0}, {44, 0}, {76, 0}, {80, 0}, {73, 0}, {71, 70}, {70, 0},
    {75, 0}, {62, 0},  {60, 0}, {15, 0}, {94, 0}, {90, 0}, {98, 0}, {89, 0}, {96, 0}, {95, 0},
    {61, 0}, {64, 0},  {87, 0}, {88, 0}, {45, 0}, {97, 0}, {85, 0}, {83, 0}, {99, 0}, {0, 0},
};

// Reads "<dir>/etc/<file>" into a new record of the table; null on failure.
void *read_etc(const char *dir, const char *file, const tev_xml2_el_desc *desc,
               tev_xml2_fp_new fp_new, tev_xml2_fp_free fp_free, tev_el_estack *estack,
               const char *tag = nullptr) {
  // With dir "/opt/ke" and file "skr03.xml" the path is "/opt/ke/etc/skr03.xml". Without a tag no
  // timing marks are written: read_table writes its own, and globalsLoadFamt has none.
  const std::string path = std::string(dir) + "/etc/" + file;
  if (tag) tev_profile_tag(profile, "%s: %s (%s)", PROF_MARK, tag, path.c_str());
  void *r = fp_new(nullptr, estack);
  if (tev_xml2_parse(path.c_str(), r, desc, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    // A record that was read only in part is released here, so the caller sees either a complete
    // table or null and has nothing to clean up.
    fp_free(r);
    return nullptr;
  }
  if (tag) tev_profile_tag(profile, "%s: done (%s)", PROF_MARK, tag);
  return r;
}

// The result is untyped because one function serves all three kinds. The caller's cast has to
// match the record that kind.fp_new creates.
void *read_table(const char *data_dir, const ke_globals_table_kind &kind, tev_el_estack *estack) {
  const std::string path = std::string(data_dir) + "/etc/" + kind.file;
  tev_profile_tag(profile, "%s: %s (%s)", PROF_MARK, kind.tag, path.c_str());
  void *t = read_etc(data_dir, kind.file, kind.desc, kind.fp_new, kind.fp_free, estack);
  if (!t) return nullptr;
  xml2_list **list = ke_globals_table_list(t, kind.desc);
  // Sorting can change which element comes first, so the returned head must be written back into
  // the record. Otherwise the field could point into the middle of the list and lose elements. A
  // table without a list row is returned as read.
  if (list) *list = kind.sort(*list);
  // The closing marks differ in wording: "loadGlobals(): done (kk)" for this table, but
  // "loadGlobals(): bg (done)" for the others. Anything that searches the profile text has to know
  // both forms.
  if (strcmp(kind.tag, "kk") == 0)
    tev_profile_tag(profile, "%s: done (kk)", PROF_MARK);
  else
    tev_profile_tag(profile, "%s: %s (done)", PROF_MARK, kind.tag);
  return t;
}

}  // namespace

// Only the pointer is kept, so the profiler must outlive every load that runs while it is set.
void globalsSetProfile(tev_profile *p) { profile = p; }

// Zeroed memory is a precondition of freeGlobals: a field not yet filled has to be null, not
// garbage, when loading stops halfway.
Globals *newGlobals() { return static_cast<Globals *>(tev_calloc(1, sizeof(Globals))); }

Globals *loadGlobals(const char *program_dir, const char *data_dir, tev_el_estack *estack, int,
                     bool) {
  TEV_ASSERT(estack);
  TEV_ASSERT(program_dir);
  TEV_ASSERT(data_dir);
  // The mark is taken off again on both ways out, in fail and before the successful return. A new
  // early return has to go through fail, or the mark and the record are left behind.
  tev_profile_add_mark(profile, PROF_MARK);
  Globals *g = newGlobals();
  // The reading helpers have pushed their own line; what is added names the step.
  auto fail = [&](const char *what) {
    // Null is passed after read_etc and read_table, whose lines already name the failure.
    if (what) tev_err_push(estack, -1, "%s: %s fails", TEV_LOC, what);
    // During a reload glob still points to the earlier record, so a failed load frees only the new
    // one and leaves the published data in place.
    freeGlobals(g);
    tev_profile_del_mark(profile, PROF_MARK);
    return static_cast<Globals *>(nullptr);
  };
  // The installation's passphrases and default password.
  if (commonSettingsLoad(program_dir, estack) != 0) return fail("commonSettingsLoad()");

  g->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, estack);
  g->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                  TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, estack);
  // The read stream only lends its key to the reader's file stream: it deciphers.
  g->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, estack);
  // One check covers all three streams. If only some were created, they already hang in the record
  // and are released with it.
  if (!g->cs || !g->cs_wr || !g->cs_rd) return fail("tev_crypt_stream_new()");

  g->banken = static_cast<tev_xml2_cel_banken *>(
      read_etc(data_dir, KE_GLOBALS_BANKEN, tev_xml2_cel_banken_desc, tev_xml2_cel_banken_new,
               tev_xml2_cel_banken_free, estack, "banken"));
  if (!g->banken) return fail(nullptr);
  g->skr03 = static_cast<tev_xml2_cel_skr_konten *>(
      read_etc(data_dir, KE_GLOBALS_SKR03, tev_xml2_cel_skr_konten_desc,
               tev_xml2_cel_skr_konten_new, tev_xml2_cel_skr_konten_free, estack, "skr03"));
  if (!g->skr03) return fail(nullptr);
  g->skr04 = static_cast<tev_xml2_cel_skr_konten *>(
      read_etc(data_dir, KE_GLOBALS_SKR04, tev_xml2_cel_skr_konten_desc,
               tev_xml2_cel_skr_konten_new, tev_xml2_cel_skr_konten_free, estack, "skr04"));
  if (!g->skr04) return fail(nullptr);
  g->angtt = nullptr;
  g->famt = nullptr;

  // Unlike the bank and account tables, this one lies below program_dir. rd_plz takes a finished
  // path and knows nothing of the profiler, so path and marks are made here.
  const std::string plzPath = std::string(program_dir) + "/etc/" KE_GLOBALS_PLZ;
  tev_profile_tag(profile, "%s: plz/ort/ags (%s)", PROF_MARK, plzPath.c_str());
  g->plz = rd_plz(plzPath.c_str(), estack);
  if (!g->plz) return fail("rd_plz()");
  tev_profile_tag(profile, "%s: done (plz/ort/ags)", PROF_MARK);
  // From here on the tables come back already sorted by the function of their kind.
  g->kk2_main = static_cast<mx_misc_kk2_main *>(read_table(data_dir, ke_globals_kk, estack));
  if (!g->kk2_main) return fail(nullptr);
  g->bg_main = static_cast<mx_misc_bg_main *>(read_table(data_dir, ke_globals_bg, estack));
  if (!g->bg_main) return fail(nullptr);
  g->bv_main = static_cast<mx_misc_bv_main *>(read_table(data_dir, ke_globals_bv, estack));
  if (!g->bv_main) return fail(nullptr);
  g->def_la = defLaLoad(program_dir, estack);
  if (!g->def_la) return fail("defLaLoad()");
  tev_profile_del_mark(profile, PROF_MARK);
  return g;
}

int globalsLoadFamt(Globals *g, const char *program_dir, tev_el_estack *estack) {
  TEV_ASSERT(g);
  TEV_ASSERT(estack);
  // Once loaded, the table is kept and program_dir is no longer looked at. After a failure famt is
  // still null, so the next call tries to read again.
  if (g->famt) return 0;
  g->famt = static_cast<ke_xml_famt *>(read_etc(program_dir, KE_GLOBALS_FAMT, ke_xml_famt_desc,
                                                ke_xml_famt_new, ke_xml_famt_free, estack));
  return g->famt ? 0 : 1;
}

// The record owns everything hung into it, including the key ring and user file added at login.
// Pointers taken from any of its tables are invalid afterwards.
int freeGlobals(Globals *g) {
  if (!g) return 0;
  ke_xml_keyring_free(g->keyring);
  ke_xml_user_free(g->user);
  tev_crypt_stream_free(g->cs);
  tev_crypt_stream_free(g->cs_wr);
  tev_crypt_stream_free(g->cs_rd);
  defLaFree(g->def_la);
  ke_globals_kk.fp_free(g->kk2_main);
  ke_globals_bg.fp_free(g->bg_main);
  ke_globals_bv.fp_free(g->bv_main);
  // Freed too, so that a reload of the reference data leaks nothing.
  tev_xml2_cel_banken_free(g->banken);
  tev_xml2_cel_skr_konten_free(g->skr03);
  tev_xml2_cel_skr_konten_free(g->skr04);
  ke_xml_plz_free(g->plz);
  ke_xml_famt_free(g->famt);
  // Activity keys are loaded on first use; whatever was loaded goes with the record.
  ke_xml_angtt_free(g->angtt);
  // Compared first, because the record being freed need not be the published one, as after a
  // failed reload. Clearing without the check would drop data still in use.
  if (glob == g) glob = nullptr;
  tev_free(g);
  return 0;
}

int globalsNavCode(int code) { return commonCodeLookup(nav_codes, code); }

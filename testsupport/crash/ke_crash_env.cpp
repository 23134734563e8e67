/*
 * Builds and alters the small encrypted data directory that the crash tests copy, and writes the
 * packs they import. A KeCrashEnv stands in for the running program: it puts its own Globals, with
 * cipher streams and a spool, in place of glob for as long as it lives. keCrashMakeFixture fills
 * an empty directory and so creates the key ring in memory, while the functions that change an
 * existing fixture must call login() first to load user and key ring from disk. Functions
 * returning int give 0 for success and leave the details of a failure on the error stack.
 */
#include "ke_crash_env.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_fixture_company.h"
#include "ke_fixture_import.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"

// The fixture is written with this name and password and login() reads it back with them, so both
// sides have to use these constants.
const char kKeCrashUser[] = "crash";
const char kKeCrashPassword[] = "Absturz-2025";
const char kKeCrashNewKey[] = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
// Fixed keys: the fixture is made once per test run and copied for each case.
const char kKeCrashCompanyKey[] = "c0ffee00112233445566778899aabbcc";

namespace {

// Used twice by keCrashMakeFixture: stored in the user file and used to encipher the key ring.
// login() never names it but takes it from the user file, so the two uses must agree.
const char kRingKey[] = "5a5a0123456789abcdef0123456789ab";

}  // namespace

// saved_ remembers the caller's glob before it is replaced, and the spool is made last, so that
// whatever it reads through glob already belongs to this object. Errors from making the streams
// are dropped with st.
KeCrashEnv::KeCrashEnv(const std::string &datHome)
    : home_(datHome), spoolDir_(datHome + "/spool25"), pid_(static_cast<long>(getpid())),
      g_(newGlobals()), saved_(glob) {
  tev_el_estack *st = tev_err_new();
  g_->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, st);
  g_->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                   TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  g_->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  tev_err_free(st);
  glob = g_;
  spool_ = new tevqKesaSpool(this, nullptr);
}

KeCrashEnv::~KeCrashEnv() {
  // The spool goes while its globals still exist. glob is put back only if it still points here,
  // so environments that nest must end in the reverse order of their making.
  delete spool_;
  if (glob == g_) glob = saved_;
  freeGlobals(g_);
}

void KeCrashEnv::errMessage(const tev_el_estack *stack) {
  char *t = tev_err_join(stack, "\n");
  fprintf(stderr, "%s\n", t ? t : "");
  tev_free(t);
}

// The password opens the user file, the user file yields the ring key, and that key opens the key
// ring. Both are loaded before anything in the globals is replaced, so a failed login leaves an
// earlier one in force.
int KeCrashEnv::login(tev_el_estack *estack) {
  int wrong = 0;
  ke_xml_user *user = userLoad(home_.c_str(), kKeCrashUser, kKeCrashPassword, &wrong, g_->cs_rd,
                               estack);
  if (!user) {
    tev_err_push(estack, -1, "%s: userLoad() fails%s", TEV_LOC, wrong ? " (password)" : "");
    return 1;
  }
  // The key in the access part wins over the one directly in the user record. ring_key points into
  // user, so user must stay alive until the ring is loaded.
  const char *ring_key = user->access && user->access->keyring_key ? user->access->keyring_key
                                                                   : user->keyring_key;
  // A user without any ring key takes the same error path as a ring that does not load.
  ke_xml_keyring *ring =
      ring_key ? keyringLoad(home_.c_str(), kKeCrashUser, ring_key, g_->cs_rd, estack) : nullptr;
  if (!ring) {
    tev_err_push(estack, -1, "%s: keyringLoad() fails", TEV_LOC);
    ke_xml_user_free(user);
    return 1;
  }
  // The globals take over both records, so those of an earlier login are freed first.
  if (g_->user) ke_xml_user_free(g_->user);
  if (g_->keyring) ke_xml_keyring_free(g_->keyring);
  g_->user = user;
  g_->keyring = ring;
  return 0;
}

int keCrashMakeFixture(const std::string &datHome, tev_el_estack *estack) {
  std::error_code ec;
  for (const char *sub : {"etc/" KE_USERS_DIR, "spool25", "archive", "tmp", "mail", "backup"})
    std::filesystem::create_directories(datHome + "/" + sub, ec);
  KeCrashEnv env(datHome);
  Globals *g = env.globals();
  // No user file exists yet, so login() cannot supply the ring. The writing calls below are given
  // the company number but no key; the ring with the company's key therefore has to be in the
  // globals before the first of them.
  g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  ke_xml_set_text(&g->keyring->user_name, kKeCrashUser);
  keyringAddFirma(g->keyring, kKeCrashFkn, kKeCrashCompanyKey, "Absturz GmbH");

  // The company with one period.
  KeFixtureCompany company(kKeCrashFkn, "Absturz GmbH");
  company.addEmployee(1, "Meier", "Anna");
  company.addEmployee(2, "Schulz", "Bernd");
  if (company.writePeriod(*env.spool(), kKeCrashYear, kKeCrashMo, estack) != 0) return 1;
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  // These texts must name the same company and period as the constants given to wrInfo, because
  // the check wants each period info to match its folder.
  ke_xml_set_text(&info->fkn, "100");
  ke_xml_set_text(&info->zr_year, "2025");
  ke_xml_set_text(&info->zr_mo, "1");
  ke_xml_set_text(&info->seqnr, "1");
  int rc = env.spool()->wrInfo(kKeCrashFkn, kKeCrashYear, kKeCrashMo, info, "create", estack);
  ke_xml_info_free(info);
  if (rc != 0) return 1;

  // Notes of the company (enciphered with its key).
  auto *notes = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  notes->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  auto *note = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  ke_xml_set_text(&note->id, "1");
  ke_xml_set_text(&note->text, "Lohnerhöhung prüfen");
  // From here the note hangs in the tree of notes, so the box alone is freed below.
  tev_xml2_el_list_append(&notes->note_firma->note_list, note);
  const std::string notes_path =
      tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, env.spool()->dirName(kKeCrashFkn, 0, 0));
  rc = saveNotes(notes_path.c_str(), kKeCrashFkn, notes, estack);
  ke_xml_note_box_free(notes);
  if (rc != 0) return 1;

  // The configuration.
  auto *config = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  ke_xml_set_text(&config->last_user, kKeCrashUser);
  ke_xml_set_text(&config->uuid, "{00000000-0000-4000-8000-000000000100}");
  rc = commonWriteXML(env.configPath().c_str(), config, ke_xml_config_desc,
                      KE_COMMON_READWRITE_PARSE_FKN_CONFIG, TEV_XML2_WR_FL_TMPFILE, estack);
  ke_xml_config_free(config);
  if (rc != 0) return 1;

  // The user file and the key ring.
  auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  ke_xml_set_text(&user->name, kKeCrashUser);
  ke_xml_set_text(&user->fullname, "Test Absturz");
  user->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
  // This is the place login() looks at first for the ring key.
  ke_xml_set_text(&user->access->keyring_key, kRingKey);
  rc = userSave(datHome.c_str(), user, kKeCrashPassword, g->cs_wr, true, estack);
  ke_xml_user_free(user);
  if (rc != 0) return 1;
  // The ring is saved with the key just stored in the user file; with another one the password
  // would still open the user file, but login() would fail at the ring.
  return keyringSave(datHome.c_str(), g->keyring, kRingKey, g->cs_wr, estack);
}

int keCrashMakeListPack(const std::string &path, tev_el_estack *estack) {
  // Returning a std::string gives each encoded text its own copy, so the three made for the one
  // call below can exist side by side.
  auto ud = [](const char *type) {
    return std::string(
        ke_xml_listpack_encode_userdata(type, kKeCrashFkn, kKeCrashYear, kKeCrashMo, 1));
  };
  // The company key is handed over directly, so this works without a fixture, a login or a
  // KeCrashEnv.
  return ke_fixture_list_pack_write(path, ud("listpack"), kKeCrashCompanyKey,
                                    {{ud("list_vab_pdf"), "%PDF-1.4 Abrechnung 01/2025"},
                                     {ud("list_sepa"), "<Document>SEPA</Document>"}},
                                    estack);
}

// Takes employee 1 as stored in the fixture's period and saves the same record twice more in that
// period's folder, under the two recalculation file types for 12/2024. The fixture has to exist
// already.
int keCrashAddRecalc(const std::string &datHome, tev_el_estack *estack) {
  KeCrashEnv env(datHome);
  if (env.login(estack) != 0) return 1;
  const std::string dir = env.spool()->dirName(kKeCrashFkn, kKeCrashYear, kKeCrashMo);
  const std::string main = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, dir.c_str());
  ke_xml_personal *p = personalParse(main.c_str(), kKeCrashFkn, estack);
  if (!p || !p->personal) {
    ke_xml_personal_free(p);
    return 1;
  }
  int rc = 0;
  for (int type : {SPOOL_FT_PERSONAL_NEU, SPOOL_FT_PERSONAL_BASE}) {
    const std::string path = tevqKesaSpool::fileName(type, 1, 12, 2024, dir.c_str());
    // The document type has to follow the file type: the NEU file gets its own, the BASE file that
    // of an ordinary personal file.
    const char *doc = type == SPOOL_FT_PERSONAL_NEU ? KE_PERSONAL_NEU_TYPE : KE_PERSONAL_TYPE;
    // Once a write has failed the other is skipped, yet the loop runs out normally so that p is
    // still freed.
    if (rc == 0) rc = savePersonalXML(p->personal, path.c_str(), kKeCrashFkn, doc, estack);
  }
  ke_xml_personal_free(p);
  return rc;
}

namespace {

tev_xml2_cel_bank *crash_env_bank(const char *blz, const char *konto) {
  // The strings are duplicated because the bank becomes part of a record that is freed as a whole,
  // which literals would not survive.
  auto *b = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  b->blz = tev_strdup(blz);
  b->konto = tev_strdup(konto);
  return b;
}

}  // namespace

// Gives the company and both employees of the fixture a bank account. The files are saved one
// after another, so a failure midway leaves the earlier ones changed.
int keCrashAddBanks(const std::string &datHome, tev_el_estack *estack) {
  KeCrashEnv env(datHome);
  if (env.login(estack) != 0) return 1;
  const std::string dir = env.spool()->dirName(kKeCrashFkn, kKeCrashYear, kKeCrashMo);
  const std::string fpath = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  ke_xml_firma *f = parseFirma(fpath.c_str(), kKeCrashFkn, estack);
  if (!f || !f->firma) {
    ke_xml_firma_free(f);
    return 1;
  }
  // The record owns its bank, so the old one is freed before the pointer is overwritten; the same
  // holds for the employees below.
  tev_xml2_cel_bank_free(f->firma->bank);
  f->firma->bank = crash_env_bank("37040044", "532013000");
  int rc = saveFirmaXML(f->firma, fpath.c_str(), kKeCrashFkn, estack);
  ke_xml_firma_free(f);
  // Indexed by employee number less one: employee 1 shares the company's account, employee 2 has
  // one at a different bank.
  const char *accounts[][2] = {{"37040044", "532013000"}, {"10070000", "1234566"}};
  for (int pnr = 1; pnr <= 2 && rc == 0; ++pnr) {
    const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
    ke_xml_personal *p = personalParse(path.c_str(), kKeCrashFkn, estack);
    if (!p || !p->personal) {
      ke_xml_personal_free(p);
      return 1;
    }
    tev_xml2_cel_bank_free(p->personal->ausz_bank);
    p->personal->ausz_bank = crash_env_bank(accounts[pnr - 1][0], accounts[pnr - 1][1]);
    rc = savePersonalXML(p->personal, path.c_str(), kKeCrashFkn, KE_PERSONAL_TYPE, estack);
    ke_xml_personal_free(p);
  }
  return rc;
}

int keCrashMakeDataPack(const std::string &path, tev_el_estack *estack) {
  // The key ring of a scratch copy of the fixture gives the company key.
  KeTempDir scratch;
  const std::string home = scratch.file("home");
  if (keCrashMakeFixture(home, estack) != 0) return 1;
  KeCrashEnv env(home);
  if (env.login(estack) != 0) return 1;
  // Measured against the fixture, the company name and the surname of employee 1 differ, employee
  // 2 is the same and employee 3 is new, so an import meets a changed, an equal and an added
  // record.
  KeFixtureCompany company(kKeCrashFkn, "Absturz und Import GmbH");
  company.addEmployee(1, "Meier-Import", "Anna");
  company.addEmployee(2, "Schulz", "Bernd");
  company.addEmployee(3, "Neumann", "Nora");
  ke_xml_pack *pack = ke_fixture_data_pack_new(company, kKeCrashYear, kKeCrashMo);
  // The result is kept in rc so that the pack is freed whether or not the write succeeds.
  const int rc = ke_fixture_data_pack_write(path, pack, "exp25", kKeCrashFkn, kKeCrashYear,
                                            kKeCrashMo, estack);
  ke_xml_pack_free(pack);
  return rc;
}

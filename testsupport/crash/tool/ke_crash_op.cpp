// ke_crash_op: runs one operation of the program on a data directory, through
// the functions the program itself calls for it, so that the crash tests can
// run it under the fault injector:
//
//   ke_crash_op <data directory> <operation>
//   ke_crash_op --serve          (see serve())
//
//   recover         the start-up recovery of a start that holds the data
//                   directory alone: half-built periods, temporary files
//                   (also of the backup folder), cut-off key changes, the
//                   tmp folder
//   new-period      creates 02/2025 of the fixture company from 01/2025
//   save-employee   changes and saves employee 1 of 01/2025
//   save-company    changes and saves the company file of 01/2025
//   set-new-key     re-enciphers the company with a new key
//   rename-company  gives the company the number 200
//   run-package     builds the run package of 01/2025 as mode R does, into
//                   mail/run.ke2, sealed with the service key $KE_CRASH_SERVICE_KEY
//   delete-period   deletes 01/2025 (the only period: the company folder goes)
//   import-listpack imports the list package named by $KE_CRASH_LISTPACK
//                   (run 1 of 01/2025) into the archive
//   run-mode-r      mode R for 02/2025 as the program runs it: the period made
//                   from 01/2025 (or, when it stands, what an earlier run
//                   generated removed), then its package into mail/run.ke2
//   first-period    the first period 01/2025 of the new company 300 with a
//                   default company record, as the run modes E and P make it
//                   (the company's key-ring entry is added first)
//   delete-employee deletes employee 1 of 01/2025 with all its files, as the
//                   employee list does for one who came this month
//   import-data     imports the data package named by $KE_CRASH_DATAPACK
//                   (01/2025, replacing the period)
//   sepa-conversion the SEPA conversion of 01/2025 (company and employee
//                   accounts to IBAN, every file copied to ".bak" first)
//                   over the bank directory of the installed Bundesbank file
//   config          changes and writes the configuration
//   user            changes and writes the user file
//   move-data       the updater's data-directory move with copy, as the move
//                   dialog starts it: <dir>/prog/data (the data directory of
//                   the program directory <dir>/prog, which holds a stand-in
//                   main program) copied into the empty folder <dir>/new,
//                   registered in the registry file <dir>/registry.ini, and
//                   the main program started again
//   make-fixture    writes the fixture into the (new) data directory
//   nonatomic       rewrites the company file in place (a deliberately
//                   unsafe writer, for the harness's own test)
//   leak            saves the company file and loses a block of memory (for
//                   the harness's own test of the leak check)
//
// Exit code 0 on success, 1 when the operation failed (its error lines on
// stderr), 2 on a bad command line; under --serve 23 when LeakSanitizer
// finds memory that the run did not free.

#include <sys/stat.h>
#include <dlfcn.h>
#include <QApplication>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tev_file_share.h"
#include "tevqKesaRestoreWorker.h"
#include "common_xml.h"
#include "dc2_iban.h"
#include "dc2_iban_banks.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_dat_home_cleanup.h"
#include "ke_crash_env.h"
#include "ke_fake_kesa.h"
#include "ke_imp_data.h"
#include "ke_imp_env.h"
#include "ke_imp_listpack.h"
#include "ke_imp_open.h"
#include "ke_new_zr.h"
#include "ke_prepare_run.h"
#include "ke_prepare_run_adjust.h"
#include "ke_spool_first_period.h"
#include "ke_xml_keyring.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaSepaWizard.h"
#include "tevqKesaSepaWizardDo.h"
#include "ke_xml_info.h"
#include "ke_spool_staging.h"
#include "ke_tempdir.h"
#include "ke_update.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"

// LeakSanitizer's check on demand (absent without the sanitizers).
extern "C" __attribute__((weak)) int __lsan_do_recoverable_leak_check();

namespace {

// The exit code of a run whose memory was not all freed (the report is in
// its output); the driver counts it as a failure.
constexpr int kCrashLeakExit = 23;

std::string period_file(KeCrashEnv &env, int kind, int pnr) {
  return tevqKesaSpool::fileName(
      kind, pnr, 0, 0, env.spool()->dirName(kKeCrashFkn, kKeCrashYear, kKeCrashMo));
}

int recover(KeCrashEnv &env, tev_el_estack *st) {
  // As the program's start: after the login, before the companies are listed.
  int rc = 0;
  if (env.login(st) != 0) return 1;
  if (keSpoolRecoverStaging(env.spool(), env.datHome(), st) != 0) rc = 1;
  if (keDatHomeCleanupWriteFolders(env.datHome(), nullptr, st) < 0) rc = 1;
  if (env.spool()->sync() != 0) rc = 1;
  if (env.spool()->recoverKeyChanges(st) != 0) rc = 1;
  env.spool()->cleanupDatHomeTmpDir();
  return rc;
}

int new_period(KeCrashEnv &env, tev_el_estack *st) {
  keFakeKesa kesa(env.datHome());
  kesa.setGlobals(env.globals());
  kesa.setCurrent(kKeCrashFkn, kKeCrashYear, kKeCrashMo);
  if (kesa.spool()->sync() != 0) return 1;
  keNewZrArgs a;
  a.year = kKeCrashYear;
  a.mo = kKeCrashMo + 1;
  const int rc = keCreateNewZr(&kesa, a, st);
  // The boxes the main window would have shown on the way.
  fprintf(stderr, "boxes: %zu\n", kesa.errors.size());
  return rc;
}

int save_employee(KeCrashEnv &env, tev_el_estack *st) {
  const std::string path = period_file(env, SPOOL_FT_PERSONAL, 1);
  ke_xml_personal *p = personalParse(path.c_str(), kKeCrashFkn, st);
  if (!p || !p->personal) {
    ke_xml_personal_free(p);
    return 1;
  }
  ke_xml_set_text(&p->personal->name, "Meier-Schmidt");
  int rc = savePersonalXML(p->personal, path.c_str(), kKeCrashFkn, KE_PERSONAL_TYPE, st);
  ke_xml_personal_free(p);
  return rc;
}

int save_company(KeCrashEnv &env, tev_el_estack *st) {
  const std::string path = period_file(env, SPOOL_FT_FIRMA, 0);
  ke_xml_firma *f = parseFirma(path.c_str(), kKeCrashFkn, st);
  if (!f || !f->firma) {
    ke_xml_firma_free(f);
    return 1;
  }
  ke_xml_set_text(&f->firma->firma, "Absturz und Söhne GmbH");
  int rc = saveFirmaXML(f->firma, path.c_str(), kKeCrashFkn, st);
  ke_xml_firma_free(f);
  return rc;
}

int config(KeCrashEnv &env, tev_el_estack *st) {
  const std::string path = env.configPath();
  auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  int rc = commonParseXML2(path.c_str(), c, ke_xml_config_desc,
                           KE_COMMON_READWRITE_PARSE_FKN_CONFIG, 1, st);
  if (rc == 0) {
    ke_xml_set_text(&c->fl_in_no_beep, "1");
    rc = commonWriteXML(path.c_str(), c, ke_xml_config_desc, KE_COMMON_READWRITE_PARSE_FKN_CONFIG,
                        TEV_XML2_WR_FL_TMPFILE, st);
  }
  ke_xml_config_free(c);
  return rc;
}

int user(KeCrashEnv &env, tev_el_estack *st) {
  ke_xml_user *u = env.globals()->user;
  ke_xml_set_text(&u->fullname, "Test Absturz (geändert)");
  return userSave(env.datHome(), u, kKeCrashPassword, env.globals()->cs_wr, true, st);
}

// The service's key beside the program, as the installation ships it.
int install_service_key(keFakeKesa &kesa, tev_el_estack *st) {
  const char *service_key = getenv("KE_CRASH_SERVICE_KEY");
  if (!service_key || !*service_key) {
    tev_err_push(st, -1, "%s: KE_CRASH_SERVICE_KEY is not set", TEV_LOC);
    return 1;
  }
  const std::string pub = std::string(kesa.keHome()) + "/etc/" KE_RUN_SERVICE_KEY;
  if (!ke_write_file(pub, ke_read_file(service_key))) {
    tev_err_push(st, -1, "%s: %s cannot be written", TEV_LOC, pub.c_str());
    return 1;
  }
  return 0;
}

// As tevqKesaState::writeRunModePackage, into mail/run.ke2: the package of
// the current period mo/year of the fixture's company.
int write_run_package(KeCrashEnv &env, keFakeKesa &kesa, int mo, tev_el_estack *st) {
  kesa.setCurrent(kKeCrashFkn, kKeCrashYear, mo);
  ke_xml_info *info = kesa.spool()->loadInfo(kKeCrashFkn, kKeCrashYear, mo, st);
  if (!info) return 1;
  kesa.setCurrentInfo(info);
  const std::string path = std::string(env.datHome()) + "/mail/run.ke2";
  int rc = kePrepareRun(&kesa, path.c_str(), nullptr, 0, 0, true, true, false, nullptr, false,
                        nullptr, false, false);
  if (rc == 0) rc = kePrepareRunSetEauStat(&kesa);
  if (rc != 0) {
    char *t = tev_err_join(wd_err_anchor(), "\n");
    tev_err_push(st, -1, "%s: %s", TEV_LOC, t ? t : "");
    tev_free(t);
  }
  kesa.setCurrentInfo(nullptr);
  ke_xml_info_free(info);
  return rc;
}

int run_package(KeCrashEnv &env, tev_el_estack *st) {
  keFakeKesa kesa(env.datHome());
  kesa.setGlobals(env.globals());
  kesa.setCurrent(kKeCrashFkn, kKeCrashYear, kKeCrashMo);
  kesa.setRunMode(TEVQ_KESA_RUN_R);
  if (kesa.spool()->sync() != 0) return 1;
  if (install_service_key(kesa, st) != 0) return 1;
  return write_run_package(env, kesa, kKeCrashMo, st);
}

// Mode R for 02/2025, as tevqKesaState::prepareRunModeErf and
// writeRunModePackage run it: the period is made from 01/2025 (current
// while it is copied) or, when it stands already (a run again after a
// crash), only what an earlier run generated goes; then its package.
int run_mode_r(KeCrashEnv &env, tev_el_estack *st) {
  keFakeKesa kesa(env.datHome());
  kesa.setGlobals(env.globals());
  kesa.setRunMode(TEVQ_KESA_RUN_R);
  if (kesa.spool()->sync() != 0) return 1;
  if (install_service_key(kesa, st) != 0) return 1;
  const int mo = kKeCrashMo + 1;
  if (kesa.spool()->exists(kKeCrashFkn, kKeCrashYear, mo)) {
    kesa.setCurrent(kKeCrashFkn, kKeCrashYear, mo);
    if (kePrepareCleanupEppGen(&kesa) != 0) {
      char *t = tev_err_join(wd_err_anchor(), "\n");
      tev_err_push(st, -1, "%s: kePrepareCleanupEppGen() fails: %s", TEV_LOC, t ? t : "");
      tev_free(t);
      return 1;
    }
  } else {
    kesa.setCurrent(kKeCrashFkn, kKeCrashYear, kKeCrashMo);
    keNewZrArgs a;
    a.year = kKeCrashYear;
    a.mo = mo;
    if (keCreateNewZr(&kesa, a, st) != 0) return 1;
  }
  return write_run_package(env, kesa, mo, st);
}

// The first period of a company, as tevqKesaState::prepareRunModeErf makes
// it for a company without periods. Its key comes first (as from the
// key-ring import or the portal), saved with the key ring.
constexpr int kCrashFirstFkn = 300;
int first_period(KeCrashEnv &env, tev_el_estack *st) {
  Globals *g = env.globals();
  if (!keyringGetFirma(g->keyring, kCrashFirstFkn)) {
    keyringAddFirma(g->keyring, kCrashFirstFkn, kKeCrashNewKey, "Neu GmbH");
    const char *ring_key = g->user->access && g->user->access->keyring_key
                               ? g->user->access->keyring_key
                               : g->user->keyring_key;
    if (keyringSave(env.datHome(), g->keyring, ring_key, g->cs_wr, st) != 0) return 1;
  }
  l_xml2_el_firma *firma = firmaNewDefault(nullptr);
  ke_xml_set_text(&firma->fkn, "000300");
  ke_xml_set_text(&firma->firma, "(neu)");
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->fkn, "300");
  ke_xml_set_text(&info->zr_year, "2025");
  ke_xml_set_text(&info->zr_mo, "1");
  ke_xml_set_text(&info->seqnr, "1");
  const int rc =
      keSpoolFirstPeriod(env.spool(), kCrashFirstFkn, kKeCrashYear, kKeCrashMo, firma, info, st);
  l_xml2_el_firma_free(firma);
  ke_xml_info_free(info);
  return rc;
}

// The employee list's deletion of an employee of this period (all files,
// the main file last).
int delete_employee(KeCrashEnv &env, tev_el_estack *st) {
  keFakeKesa kesa(env.datHome());
  kesa.setGlobals(env.globals());
  kesa.setCurrent(kKeCrashFkn, kKeCrashYear, kKeCrashMo);
  if (kesa.spool()->sync() != 0) return 1;
  // The list is a widget: an application without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  char qname[] = "ke_crash_op";
  char *qargv[] = {qname, nullptr};
  QApplication app(qargc, qargv);
  tevqKesaPersListTabListCurrent list(nullptr, &kesa);
  if (list.deletePnr(1) != 0) {
    char *t = tev_err_join(wd_err_anchor(), "\n");
    tev_err_push(st, -1, "%s: deletePnr() fails: %s", TEV_LOC, t ? t : "");
    tev_free(t);
    return 1;
  }
  return 0;
}

// The conversion page's run, as "Weiter" on the wizard's first page starts it.
int sepa_conversion(KeCrashEnv &env, tev_el_estack *st) {
  const char *path = dc2_banks_bundesbank_path();
  if (!path || !*path) {
    tev_err_push(st, -1, "%s: no Bundesbank file installed", TEV_LOC);
    return 1;
  }
  xml2_list *rows = nullptr;
  if (dc2_banks_load_bundesbank(path, &rows, st) != 0) return 1;
  xml2_list *banks = dc2_banks_directory(rows);
  dc2_banken_list_set(banks);
  keFakeKesa kesa(env.datHome());
  kesa.setGlobals(env.globals());
  kesa.setCurrent(kKeCrashFkn, kKeCrashYear, kKeCrashMo);
  int rc = kesa.spool()->sync();
  if (rc == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qargc = 1;
    char qname[] = "ke_crash_op";
    char *qargv[] = {qname, nullptr};
    QApplication app(qargc, qargv);
    tevqKesaSepaWizard wizard(&kesa);
    rc = wizard.doPage()->do_conversion(nullptr);
    if (rc != 0) {
      char *t = tev_err_join(wd_err_anchor(), "\n");
      tev_err_push(st, -1, "%s: do_conversion() fails: %s", TEV_LOC, t ? t : "");
      tev_free(t);
    }
  }
  dc2_banken_list_set(nullptr);
  tev_xml2_el_list_free(banks, tev_xml2_cel_bank_free);
  dc2_banks_free(rows);
  return rc;
}

// What the import dialog gives the import: no modules, a key change
// through the spool.
keImpEnv crash_imp_env(KeCrashEnv &env) {
  keImpEnv ie;
  ie.owner = &env;
  ie.moduleActive = [](const char *, int) { return false; };
  ie.activateModule = [](const char *, int, tev_el_estack *) { return 0; };
  ie.setNewKey = [&env](int fkn, const char *key, const char *, bool *created,
                        tev_el_estack *e) {
    if (created) *created = false;
    return env.spool()->setNewKey(fkn, nullptr, key, e);
  };
  return ie;
}

// The import of a data package without the dialog, as tevqKesaImp::doImp.
int import_data(KeCrashEnv &env, tev_el_estack *st) {
  const char *path = getenv("KE_CRASH_DATAPACK");
  if (!path || !*path) {
    tev_err_push(st, -1, "%s: KE_CRASH_DATAPACK is not set", TEV_LOC);
    return 1;
  }
  keImpOpened o;
  if (keImpOpen(path, kKeCrashCompanyKey, false, &o, st) != 0) return 1;
  if (!o.pack) {
    tev_err_push(st, -1, "%s: %s; not a data package: %s", TEV_LOC, path, o.reason.c_str());
    return 1;
  }
  keImpEnv ie = crash_imp_env(env);
  ie.askReplaceNotes = [] { return true; };
  const int rc = doImp(ie, o.pack, kKeCrashCompanyKey, o.type.c_str(), o.fkn, st);
  return rc == 0 ? 0 : 1;
}

int import_listpack(KeCrashEnv &env, tev_el_estack *st) {
  const char *path = getenv("KE_CRASH_LISTPACK");
  if (!path || !*path) {
    tev_err_push(st, -1, "%s: KE_CRASH_LISTPACK is not set", TEV_LOC);
    return 1;
  }
  keImpOpened o;
  if (keImpOpen(path, kKeCrashCompanyKey, false, &o, st) != 0) return 1;
  if (!o.listpack) {
    tev_err_push(st, -1, "%s: %s; not a list package: %s", TEV_LOC, path, o.reason.c_str());
    return 1;
  }
  keImpEnv ie = crash_imp_env(env);
  return imp_listpack(ie, o.listpack, kKeCrashCompanyKey, nullptr, o.type.c_str(), o.fkn, o.year,
                      o.mo, o.n, st);
}

// Rewrites the company file in place: truncated first, then written in two
// pieces. A crash in between leaves a broken file.
int nonatomic(KeCrashEnv &env, tev_el_estack *st) {
  const std::string path = period_file(env, SPOOL_FT_FIRMA, 0);
  ke_xml_firma *f = parseFirma(path.c_str(), kKeCrashFkn, st);
  if (!f || !f->firma) {
    ke_xml_firma_free(f);
    return 1;
  }
  ke_xml_set_text(&f->firma->firma, "Unsicher GmbH");
  KeTempDir scratch;
  const std::string made = scratch.file("000000f.xml");
  int rc = saveFirmaXML(f->firma, made.c_str(), kKeCrashFkn, st);
  ke_xml_firma_free(f);
  if (rc != 0) return 1;
  const std::string bytes = ke_read_file(made);
  FILE *out = fopen(path.c_str(), "wb");
  if (!out) return 1;
  const size_t half = bytes.size() / 2;
  bool ok = fwrite(bytes.data(), 1, half, out) == half && fflush(out) == 0 &&
            fwrite(bytes.data() + half, 1, bytes.size() - half, out) == bytes.size() - half;
  if (fclose(out) != 0) ok = false;
  return ok ? 0 : 1;
}

// The restore of two companies (the fixture's, and company 300 of
// "first-period") from the archive KE_CRASH_BACKUP, as the restore dialog's
// worker does it.
int restore_backup(KeCrashEnv &env, tev_el_estack *st) {
  const char *path = getenv("KE_CRASH_BACKUP");
  if (!path || !*path) {
    tev_err_push(st, -1, "%s: KE_CRASH_BACKUP is not set", TEV_LOC);
    return 1;
  }
  tevqKesaRestoreWorker w(nullptr, env.datHome(), env.globals(), "Kalbrun");
  w.setFname(path);
  int rc = w.open();
  if (rc == 0) {
    w.setChosen({"000100", "000300"});
    rc = w.restore();
  }
  if (rc != 0) {
    char *t = tev_err_join(w.estack(), "\n");
    tev_err_push(st, -1, "%s: restore fails (%d): %s", TEV_LOC, rc, t ? t : "");
    tev_free(t);
  }
  return rc == 0 ? 0 : 1;
}

// The updater's move, through its own entry as the program runs it (the
// registry clean-up first, then the copy, the registry value, the restart).
int move_data(const char *dir) {
  const std::string w = dir;
  setenv("KE_REGISTRY_FILE", (w + "/registry.ini").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The instance lock the move waits for: this run's own, free.
  const std::string run = w + "/run";
  mkdir(run.c_str(), 0700);
  setenv("KE_TEST_INSTANCE_LOCK_DIR", run.c_str(), 1);
  int qargc = 1;
  char qname[] = "ke_update25";
  char *qargv[] = {qname, nullptr};
  QApplication app(qargc, qargv);
  std::vector<std::string> args{"ke_update25", "-r", "-d", "1", w + "/prog/data", w + "/new",
                                w + "/prog"};
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = ke_update_run(static_cast<int>(args.size()), argv.data());
  if (rc != 0) {
    char *t = tev_err_join(wd_err_anchor(), "\n");
    fprintf(stderr, "move-data failed:\n%s\n", t ? t : "");
    tev_free(t);
  }
  tev_err_clear(wd_err_anchor());
  return rc == 0 ? 0 : 1;
}

// Runs one operation; the exit code.
int run(const char *dir, const std::string &op) {
  if (op == "move-data") return move_data(dir);
  // As the program does when it sets its data directory.
  tev_file_share_set_dir(dir, nullptr);
  if (op == "make-fixture") {
    tev_el_estack *st = tev_err_new();
    const int rc = keCrashMakeFixture(dir, st);
    if (rc != 0) {
      char *t = tev_err_join(st, "\n");
      fprintf(stderr, "%s\n", t ? t : "");
      tev_free(t);
    }
    tev_err_free(st);
    return rc;
  }
  KeCrashEnv env(dir);
  tev_el_estack *st = tev_err_new();
  int rc = 0;
  if (op == "recover") {
    rc = recover(env, st);
  } else if (env.login(st) != 0) {
    rc = 1;
  } else if (env.spool()->sync() != 0) {
    rc = 1;
  } else if (op == "new-period") {
    rc = new_period(env, st);
  } else if (op == "save-employee") {
    rc = save_employee(env, st);
  } else if (op == "save-company") {
    rc = save_company(env, st);
  } else if (op == "set-new-key") {
    rc = env.spool()->setNewKey(kKeCrashFkn, nullptr, kKeCrashNewKey, st);
  } else if (op == "rename-company") {
    rc = env.spool()->renameFKN(kKeCrashFkn, kKeCrashNewFkn, st);
  } else if (op == "run-package") {
    rc = run_package(env, st);
  } else if (op == "delete-period") {
    rc = env.spool()->del(kKeCrashFkn, kKeCrashYear, kKeCrashMo, st);
  } else if (op == "run-mode-r") {
    rc = run_mode_r(env, st);
  } else if (op == "first-period") {
    rc = first_period(env, st);
  } else if (op == "delete-employee") {
    rc = delete_employee(env, st);
  } else if (op == "import-data") {
    rc = import_data(env, st);
  } else if (op == "import-listpack") {
    rc = import_listpack(env, st);
  } else if (op == "sepa-conversion") {
    rc = sepa_conversion(env, st);
  } else if (op == "config") {
    rc = config(env, st);
  } else if (op == "user") {
    rc = user(env, st);
  } else if (op == "restore") {
    rc = restore_backup(env, st);
  } else if (op == "nonatomic") {
    rc = nonatomic(env, st);
  } else if (op == "leak") {
    rc = save_company(env, st);
    static char *volatile lost;
    lost = static_cast<char *>(malloc(77));
    lost[0] = 1;
    lost = nullptr;
  } else {
    fprintf(stderr, "unknown operation '%s'\n", op.c_str());
    tev_err_free(st);
    return 2;
  }
  if (rc != 0) {
    char *t = tev_err_join(st, "\n");
    fprintf(stderr, "%s failed:\n%s\n", op.c_str(), t ? t : "");
    tev_free(t);
    rc = 1;
  }
  tev_err_free(st);
  return rc;
}

// --serve: one forked child per line "<at> <fault> <trace or -> <dir> <op>"
// (op may end in "+recover", see below)
// on stdin, its output in "<dir>.out"; answers "<wait status>" per line.
// Started once with the injector preloaded (and no KE_CRASH_DIR), it saves a
// program start per run.
int serve() {
  using Reset = void (*)(const char *, long, const char *, const char *);
  auto reset = reinterpret_cast<Reset>(dlsym(RTLD_DEFAULT, "ke_crash_inject_reset"));
  char line[8192];
  while (fgets(line, sizeof line, stdin)) {
    long at = 0;
    char fault[16], trace[4096], dir[4096], op[64];
    if (sscanf(line, "%ld %15s %4095s %4095s %63s", &at, fault, trace, dir, op) != 5) break;
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      const std::string out = std::string(dir) + ".out";
      int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      if (reset) reset(at >= 0 ? dir : "", at, fault, strcmp(trace, "-") ? trace : "");
      // "<op>+recover": the operation, then (without faults) the start-up
      // recovery, as the next start would run it; 100 + the operation's
      // code when the recovery fails.
      std::string name = op;
      const bool then_recover = name.size() > 8 && name.compare(name.size() - 8, 8, "+recover") == 0;
      if (then_recover) name.resize(name.size() - 8);
      int rc = run(dir, name);
      if (then_recover) {
        if (reset) reset("", 0, "kill", "");
        if (run(dir, "recover") != 0) rc += 100;
      }
      // A run under the injector that ends by itself (the counting run, a
      // run with a failed call and its recovery) frees what it took: the
      // child ends with _exit, so the leak check is asked for here. Runs
      // without the injector (the recovery after a kill, a run again) are
      // left unchecked to keep the suite short.
      if (reset) reset("", 0, "kill", "");
      if (at >= 0 && __lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0) {
        fprintf(stderr, "exit code %d; memory leaks (report above)\n", rc);
        rc = kCrashLeakExit;
      }
      fflush(nullptr);
      _exit(rc);
    }
    int status = 0;
    if (pid < 0) {
      status = 255 << 8;
    } else {
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    printf("%d\n", status);
    fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && strcmp(argv[1], "--serve") == 0) return serve();
  if (argc != 3) {
    fprintf(stderr, "usage: %s <data directory> <operation> | --serve\n", argv[0]);
    return 2;
  }
  return run(argv[1], argv[2]);
}

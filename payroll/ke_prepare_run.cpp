/*
 * Builds the enciphered package of a payroll run or, with no path, only compares the period
 * folders. keRunPrepare has compare_folders run the previous folder and then the current one
 * through the file comparisons, which share one ke_xml_pack and the protocol prot. It then hangs
 * the result of run_info, a header and, if configured, the notes into the same package and gives
 * it to write_pack. The package file is written last, so a failure in an earlier step returns 1
 * before path is touched.
 */
#include "ke_prepare_run.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include <QString>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_cmp_file.h"
#include "ke_prepare_run_adjust.h"
#include "ke_run_env.h"
#include "ke_xml_config.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "ke_xml_text_value.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_time.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"
#include "tevq_version.h"
#include "tevqKesaSpool.h"
#include "win32_registry.h"

namespace {

bool is_one(const char *text) { return ke_xml_same_text(text, "1"); }

void set(char **field, const char *value) { ke_xml_set_text(field, value); }

// Owns the package together with the info and notes hung in later, so every early return frees
// them all. It must not be copied.
struct PackHolder {
  ke_xml_pack *p = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
  ~PackHolder() { ke_xml_pack_free(p); }
};

// A run mode other than 0 decides alone, without the configuration. Otherwise the first flag set
// wins: with both http and mail on, the route is "http". Null means that no route is configured.
const char *transfer_route(const keRunEnv &env) {
  if (env.runMode != 0) return "wd";
  const ke_xml_config *c = env.config;
  if (!c) return nullptr;
  if (is_one(c->fl_dta_send_http)) return "http";
  if (is_one(c->fl_dta_send_www)) return "browser";
  if (is_one(c->fl_dta_send_mail)) return "email";
  return nullptr;
}

// Steps 6 and 7: the previous folder, then what only the current one holds.
int compare_folders(const keRunEnv &env, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot,
                    int protFlags, bool skipDeleted, tev_el_estack *estack) {
  bool none = false;
  const char *p = getPrevZRPath(env.owner, &none);
  const std::string prev_dir = p ? p : "";
  const std::string cur_dir = env.periodDir();

  std::vector<std::string> prev_names, cur_names;
  // Without a previous folder prev_names stays empty, the first loop does nothing, and the second
  // handles every file of the current folder.
  if (!prev_dir.empty() && tevqKesaSpool::listFiles(prev_dir.c_str(), &prev_names, estack) != 0)
    return 1;
  if (tevqKesaSpool::listFiles(cur_dir.c_str(), &cur_names, estack) != 0) return 1;

  for (const std::string &name : prev_names) {
    // b need not exist: a name found only in the previous folder goes through here too.
    // skipDeleted is passed on in this loop only.
    const std::string a = prev_dir + "/" + name, b = cur_dir + "/" + name;
    if (keRunCmpFile(env, pack, prot, protFlags, a.c_str(), b.c_str(), skipDeleted, estack) !=
        0) {
      tev_err_push(estack, -1, "%s: cmpFile() fails", TEV_LOC);
      return 1;
    }
  }
  for (const std::string &name : cur_names) {
    const std::string b = cur_dir + "/" + name;
    switch (tevqKesaSpool::fileType(QString::fromLatin1(name.c_str()))) {
      case SPOOL_FT_PERSONAL_NEU:
      case SPOOL_FT_PERSONAL_NACH:
        if (keRunCmpNeuNachFile(env, pack, prot, protFlags, cur_dir.c_str(), b.c_str(),
                                estack) != 0) {
          tev_err_push(estack, -1, "%s: cmpNeuNachFile() fails", TEV_LOC);
          return 1;
        }
        break;
      case SPOOL_FT_PERSONAL_LSUM:
        if (keRunProcessLsum(env, pack, prot, protFlags, b.c_str(), estack) != 0) {
          tev_err_push(estack, -1, "%s: processLsum() fails", TEV_LOC);
          return 1;
        }
        break;
      default: {
        // Only a file missing from the previous folder is compared here, with a null old path; the
        // others went through the first loop and would otherwise be handled twice.
        const std::string a = prev_dir.empty() ? std::string() : prev_dir + "/" + name;
        struct stat st {};
        if (!a.empty() && stat(a.c_str(), &st) == 0) break;  // compared above
        if (keRunCmpFile(env, pack, prot, protFlags, nullptr, b.c_str(), false, estack) != 0) {
          tev_err_push(estack, -1, "%s: cmpFile() fails", TEV_LOC);
          return 1;
        }
      }
    }
  }
  return 0;
}

// Step 9 and 10: the period info with the run options and the active modules.
ke_xml_info *run_info(const keRunEnv &env, const keRunOptions &o) {
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  // The period info is the starting point and the options of this run are laid over the copy, so
  // env.info itself stays unchanged.
  if (env.info) tev_xml2_el_desc_el_copy(info, env.info, ke_xml_info_desc, 0);
  // The writer never writes a header below the root.
  tev_xml2_cel_main_free(info->tev_xml2_main);
  // Cleared because freeing the info later would otherwise reach the released header.
  info->tev_xml2_main = nullptr;
  set(&info->complete, tev_time_now_str("%d.%m.%Y %H:%M"));
  set(&info->is_final, nullptr);
  set(&info->fl_pre_ba, nullptr);
  // Both marks were emptied above so that none copied from the period info survives. Final wins:
  // with isFinal and preBa both set, only is_final becomes "1".
  if (o.isFinal) {
    set(&info->is_final, "1");
  } else if (o.preBa) {
    set(&info->fl_pre_ba, "1");
  }
  // Unlike those marks, the fields from here on are written only when the option is given;
  // otherwise the copied value stays.
  if (o.autoRun) set(&info->auto_run, "1");
  if (o.message) set(&info->tev_msg, o.message);
  if (o.flReturnMail) set(&info->fl_return_mail, "1");
  if (o.flEil) set(&info->fl_eil, "1");
  if (o.returnMail) set(&info->return_mail, o.returnMail);
  if (env.config && env.moduleKeys && env.moduleActive) {
    for (const char *const *k = env.moduleKeys; *k; ++k)
      if (env.moduleActive(*k)) tev_xml2_el_list_append(&info->mod_list, tev_strdup(*k));
  }
  return info;
}

// Step 13. The package is never written in plain: a company without a
// key-ring entry (or a data directory kept in plain) gets a fresh random key
// for this package, sealed like the company key would be.
int write_pack(const keRunEnv &env, const char *path, const char *key_path, ke_xml_pack *pack,
               tev_el_estack *estack) {
  const bool plain_mode = glob && (glob->flags & KE_GLOBALS_FL_PLAIN);
  const bool has_entry = glob && glob->keyring && keyringGetFirma(glob->keyring, env.fkn);
  // The company key needs both a key-ring entry and a data directory that is not plain; if either
  // is lacking, the fresh key below is used.
  if (has_entry && !plain_mode) {
    if (commonWriteXML2(path, key_path, pack, ke_xml_pack_desc, env.fkn,
                        TEV_XML2_WR_FL_ENCRYPT_ALL, estack) != 0) {
      tev_err_push(estack, -1, "%s: commonWriteXML2() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  tev_crypt_stream *cs = tev_crypt_stream_new(
      TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT | TEV_CRYPT_STREAM_FL_KEYGEN, estack);
  unsigned char key[TEV_CRYPT_STREAM_KEYGEN_SIZE];
  // Starts as failure, so a stream, key or init that fails ends in the error below without a
  // write.
  int rc = 1;
  if (cs && tev_crypt_stream_keygen(cs, key) == 0 &&
      tev_crypt_stream_init(cs, reinterpret_cast<const char *>(key), sizeof key) == 0) {
    rc = tev_xml2_wr_crypt(path, key_path, pack, ke_xml_pack_desc,
                           TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_MAC_ALL, cs, estack);
  }
  memset(key, 0, sizeof key);
  tev_crypt_stream_free(cs);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML2() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

}  // namespace

int keRunPrepare(const keRunEnv &env_in, const char *path, struct tev_xml2_diff_prot *prot,
                 int protFlags, const keRunOptions &o, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(env_in.owner);
  // A copy, because markEauSent is set below, before the comparisons receive env, and the caller's
  // env must not change.
  keRunEnv env = env_in;

  // The service key is checked before the comparisons start, so a missing one costs no work; a run
  // without path needs none.
  std::string key_path;
  if (path) {
    key_path = std::string(env.programDir ? env.programDir : "") + "/etc/" + KE_RUN_SERVICE_KEY;
    struct stat st {};
    if (stat(key_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      tev_err_push(estack, -1,
                   "%s: the service key '%s' is missing: the run package cannot be enciphered",
                   TEV_LOC, key_path.c_str());
      return 1;
    }
  }

  PackHolder h;
  ke_xml_pack *pack = h.p;
  set(&pack->ke_version, KE_COMMON_RELEASE);
  set(&pack->ke_os, win32OsDescription());
  if (env.config && env.config->uuid && *env.config->uuid) set(&pack->ke_uuid, env.config->uuid);
  set(&pack->ke_transfer, transfer_route(env));

  if (path && env.year == KE_EPP_YEAR && env.mo == KE_EPP_MO && keRunAddEpp(env, estack) != 0) {
    tev_err_push(estack, -1, "%s: kePrepareRunAddEpp() fails", TEV_LOC);
    return 1;
  }
  env.markEauSent = keEauMarkedByRun(env.year, env.mo);

  char build[256];
  tev_sprintf(build, sizeof build, "%s #%s", ke_build_id(), ke_version_tag());
  set(&pack->ke_build, build);
  if (env.kkRelease) set(&pack->kk_release, env.kkRelease);

  // Without path the package is withheld from the comparisons, and the run ends right after them.
  if (compare_folders(env, path ? pack : nullptr, prot, protFlags, o.skipDeleted, estack) != 0)
    return 1;
  if (!path) return 0;

  pack->info = run_info(env, o);
  pack->tev_xml2_main =
      static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  set(&pack->tev_xml2_main->type, KE_PACK_TYPE);
  set(&pack->tev_xml2_main->userdata,
      ke_xml_listpack_encode_userdata("run", env.fkn, env.year, env.mo,
                                      env.info ? ke_xml_dec_value(env.info->seqnr) : 0));
  // The notes are copied because the package frees its own tree, while env.notes must outlive it.
  if (env.config && is_one(env.config->fl_dta_backup_notes) && env.notes) {
    pack->note_box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(pack->note_box, env.notes, ke_xml_note_box_desc, 0);
    tev_xml2_cel_main_free(pack->note_box->tev_xml2_main);
    pack->note_box->tev_xml2_main = nullptr;
  }
  if (write_pack(env, path, key_path.c_str(), pack, estack) != 0) return 1;
  // Reached only once the package is written, so a failed or comparison-only run is not logged as
  // saved.
  env.logSaved(path);
  return 0;
}

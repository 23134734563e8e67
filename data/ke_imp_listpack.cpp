/*
 * Stores the entries of a checked list package as files in the archive folder of its period.
 * imp_listpack settles the company's key, makes the folder and calls ke_imp_listpack_file, which
 * gets the stored copies to replace from preImpDel, names the entries, unpacks them and then
 * unlinks the old copies. The list of replaced names links these steps: it frees numbers for the
 * new files and decides what is removed at the end. A failure returns 1 at the step it occurs in
 * and leaves the earlier steps standing.
 */
#include "ke_imp_listpack.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "globals.h"
#include "ke_imp_env.h"
#include "ke_listpack_userdata.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "tev_coll.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"
#include "tevqKesaSpool.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpoolOwner.h"

namespace {

bool is_misc(const char *type) {
  return type && (strcmp(type, "misc_pdf") == 0 || strcmp(type, "misc_data") == 0 ||
                  strcmp(type, "misc_csv") == 0);
}

// lstat looks at the name itself, so a symbolic link counts as taken even if its target is gone.
bool exists_imp_listpack(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Type and first text of a USERDATA text (heap copies the caller frees).
int decode_type_text(const char *userdata, char **type, char **text, tev_el_estack *estack) {
  return ke_xml_listpack_decode_userdata3(userdata, type, nullptr, nullptr, nullptr, nullptr,
                                          text, nullptr, estack);
}

// A missing text counts as an empty one, so two documents of one type without a text match.
bool same(const char *a, const char *b) { return tev_str_coll(a ? a : "", b ? b : "") == 0; }

}  // namespace

int preImpDel(const ke_xml_listpack *pack, const char *dir, std::vector<std::string> *replaced,
              bool skipUnreadable, tev_el_estack *estack) {
  TEV_ASSERT(pack && dir && replaced && estack);
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir, &names, estack) != 0) {
    tev_err_push(estack, -1, "%s: listFiles() fails", TEV_LOC);
    return 1;
  }
  for (const std::string &name : names) {
    // Only the stored lists carry a USERDATA.
    if (!tev_str_ends_with(name.c_str(), KE_LISTPACK_EXT)) continue;
    std::string path = std::string(dir) + "/" + name;
    char *ftype = nullptr, *ftext = nullptr;
    // The lines of an unreadable file go to a stack of their own and are dropped, because skipping
    // it is no failure for the caller.
    if (skipUnreadable) {
      tev_el_estack *own = tev_err_new();
      const int rc = ke_listpack_file_userdata(path.c_str(), &ftype, &ftext, nullptr, own);
      tev_err_free(own);
      if (rc != 0) continue;
    } else if (ke_listpack_file_userdata(path.c_str(), &ftype, &ftext, nullptr, estack) != 0) {
      tev_err_push(estack, -1, "%s: getMiscTypeDesc() fails", TEV_LOC);
      return 1;
    }
    // Carried to the end of the round so that ftype and ftext are freed before the function
    // returns.
    int rc = 0;
    if (is_misc(ftype)) {
      for (const xml2_list *l = pack->p_list; l && rc == 0; l = l->next) {
        auto *pel = static_cast<const ke_xml_listpack_el *>(l->v);
        TEV_ASSERT(pel);
        char *etype = nullptr, *etext = nullptr;
        if (decode_type_text(pel->userdata, &etype, &etext, estack) != 0) {
          tev_err_push(estack, -1, "%s: ke_xml_listpack_decode_userdata3() fails", TEV_LOC);
          rc = 1;
        } else if (same(etype, ftype) && same(etext, ftext)) {
          // The first match ends the search, so a stored name is added once even if several
          // entries match it. The strings are freed here because the break jumps over the frees
          // below.
          replaced->push_back(name);
          tev_free(etype);
          tev_free(etext);
          break;
        }
        tev_free(etype);
        tev_free(etext);
      }
    }
    tev_free(ftype);
    tev_free(ftext);
    if (rc != 0) return 1;
  }
  return 0;
}

int ke_imp_listpack_file(ke_xml_listpack *pack, const char *dir, const char *key,
                         bool skipUnreadable, tev_el_estack *estack) {
  TEV_ASSERT(pack && dir && key && estack);
  std::vector<std::string> replaced;
  if (preImpDel(pack, dir, &replaced, skipUnreadable, estack) != 0) {
    tev_err_push(estack, -1, "%s: preImpDel() fails", TEV_LOC);
    return 1;
  }
  const std::set<std::string> reusable(replaced.begin(), replaced.end());
  const std::string target = dir;
  std::set<std::string> written;
  // One counter runs through all miscellaneous types: in an empty folder a misc_pdf followed by a
  // misc_csv get the numbers 0 and 1, not 0 twice.
  int counter = 0;
  for (xml2_list *l = pack->p_list; l; l = l->next) {
    auto *pel = static_cast<ke_xml_listpack_el *>(l->v);
    TEV_ASSERT(pel);
    char *etype = nullptr;
    if (ke_xml_listpack_decode_userdata(pel->userdata, &etype, nullptr, nullptr, nullptr, nullptr,
                                        estack) != 0 ||
        !etype) {
      tev_free(etype);
      tev_err_push(estack, -1, "%s: ke_xml_listpack_decode_userdata() fails", TEV_LOC);
      return 1;
    }
    std::string fname;
    if (is_misc(etype)) {
      for (;; ++counter) {
        fname = std::string(etype) + "_" + std::to_string(counter) + KE_LISTPACK_EXT;
        if (written.count(fname)) continue;
        if (reusable.count(fname) || !exists_imp_listpack(target + "/" + fname)) break;
      }
      ++counter;
    } else {
      // Other types have a fixed name and look for no free number, so importing the same period
      // again uses the same name again.
      fname = std::string(etype) + KE_LISTPACK_EXT;
    }
    tev_free(etype);
    // The package record owns fname, so the old string is freed and a heap copy takes its place.
    tev_free(pel->fname);
    pel->fname = tev_strdup(fname.c_str());
    written.insert(fname);
  }
  if (ke_xml_listpack_unpack_mp(pack, dir, key, true, TEV_CRYPT_STREAM_AES,
                                KE_UNPACK_FL_KEEP_CRYPT, estack) != 0) {
    tev_err_push(estack, -1, "%s: ke_xml_listpack_unpack_mp() fails", TEV_LOC);
    return 1;
  }
  // The new copies are in place: the ones they replace go (a replaced copy
  // whose name an entry took was overwritten in one step already).
  for (const std::string &name : replaced) {
    // If misc_pdf_3 is replaced and the new copy became misc_pdf_0, number 3 is unlinked here. Had
    // the new copy taken number 3 itself, unlinking would delete the file just written.
    if (written.count(name)) continue;
    if (tev_unlink((target + "/" + name).c_str(), estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_unlink() fails", TEV_LOC);
      return 1;
    }
  }
  return 0;
}

int imp_listpack(const keImpEnv &env, ke_xml_listpack *pack, const char *key, const char *name,
                 const char *type, int fkn, int year, int mo, int n, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(pack && key && type);
  TEV_ASSERT(fkn && year && mo);
  TEV_ASSERT(env.owner && env.owner->spool());
  tevqKesaSpool *spool = env.owner->spool();

  ke_xml_key_firma *entry = nullptr;
  // Without a loaded key ring the company counts as new and needs a name.
  if (glob && glob->keyring) entry = keyringGetFirma(glob->keyring, fkn);
  if (!entry) {
    // Both early results come before any change, so the caller can ask for a name and call again.
    // An entry without a data_key raises no question, as there is no key to differ.
    if (!name || !*name) return KE_IMP_LP_NEED_NAME;
  } else if (entry->data_key && !keyringSameKey(entry->data_key, key) && env.confirmRekey &&
             !env.confirmRekey(fkn)) {
    return KE_IMP_LP_DECLINED;
  }
  bool created = false;
  // The key is settled before a file is stored, since the entries are enciphered with it and must
  // match the company's key ring entry.
  if (!env.setNewKey || env.setNewKey(fkn, key, entry ? nullptr : name, &created, estack) != 0) {
    tev_err_push(estack, -1, "%s: setNewKey() fails", TEV_LOC);
    return 1;
  }

  bool kkpre = strcmp(type, "listpack_kkpre") == 0;
  std::string target = spool->archiveDir(fkn, year, mo, n, kkpre);
  if (spool->mkdir(target.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::mkdir() fails", TEV_LOC);
    return 1;
  }
  // With false, a stored list that cannot be read stops the import before anything is written into
  // the folder.
  if (ke_imp_listpack_file(pack, target.c_str(), key, false, estack) != 0) {
    tev_err_push(estack, -1, "%s: ke_imp_listpack_file() fails", TEV_LOC);
    return 1;
  }
  if (env.owner->log()) env.owner->log()->info("list package imported into %s", target.c_str());
  env.owner->emitModInfo(7);
  return 0;
}

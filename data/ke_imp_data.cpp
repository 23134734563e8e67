/*
 * Imports one packaged payroll month by building it complete in a staging folder inside the
 * company's folder and renaming it into place at the end. doImp hands the package to an Import
 * object, whose run checks it, settles the key, writes the info, company, employee and
 * recalculation files in that order, activates modules and swaps. Packages of an older format take
 * a detour through a conversion folder inside the staging folder. The paths kept in the object
 * show what exists so far, and undo goes by them when a step fails.
 */
#include "ke_imp_data.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_imp_env.h"
#include "ke_imp_open.h"
#include "ke_spool_staging.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "personal_copy.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"
#include "tevqKesaConvSpool.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"
#include "tev_file_nofollow.h"

namespace {

// Process-wide and null unless keImpSetStagedHook sets it; swapIn calls it just before the live
// period is touched.
int (*staged_hook)(const char *) = nullptr;

// Follows links, so a link to a folder counts as a folder.
bool is_dir_imp_data(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Does not follow links: a link whose target is gone still counts as existing.
bool exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool empty_text(const char *s) { return !s || !*s; }

// A text with the numeric value 0 ("0", "0.00", "") stays empty.
void take_nonzero(char **dst, const char *src) {
  // Text that does not start with a number reads as 0 in atof and is dropped too. Other values are
  // passed on as the text they came in: "12.50" stays "12.50".
  ke_xml_set_text(dst, src && atof(src) != 0.0 ? src : nullptr);
}

// The fields of a recalculation that the package's record gives.
void take_recalculation_fields(l_xml2_el_personal *pp, l_xml2_el_personal *nb) {
  // Each field is taken over even when the package leaves it empty, so an old value of the base
  // file does not survive there. Fields not named in this function keep what copyPersonalXML put
  // into the target file.
  ke_xml_set_text(&pp->st_tage, nb->st_tage);
  ke_xml_set_text(&pp->sv_tage, nb->sv_tage);
  ke_xml_set_text(&pp->kz_u, nb->kz_u);
  take_nonzero(&pp->jbtr, nb->jbtr);
  take_nonzero(&pp->mbtr, nb->mbtr);
  ke_xml_set_text(&pp->kz_jmbtr, nb->kz_jmbtr);
  ke_xml_set_text(&pp->za, nb->za);
  ke_xml_set_text(&pp->stkl, nb->stkl);
  ke_xml_set_text(&pp->famstd, nb->famstd);
  ke_xml_set_text(&pp->kz_beslst, nb->kz_beslst);
  ke_xml_set_text(&pp->rel, nb->rel);
  ke_xml_set_text(&pp->kk, nb->kk);
  ke_xml_set_text(&pp->uml, nb->uml);
  ke_xml_set_text(&pp->pfkk, nb->pfkk);
  ke_xml_set_text(&pp->vk, nb->vk);
  ke_xml_set_text(&pp->kv, nb->kv);
  ke_xml_set_text(&pp->rv, nb->rv);
  ke_xml_set_text(&pp->av, nb->av);
  ke_xml_set_text(&pp->pv, nb->pv);
  ke_xml_set_text(&pp->kindfb, nb->kindfb);
  take_nonzero(&pp->kv_freiw, nb->kv_freiw);
  ke_xml_set_text(&pp->kz_vbez, nb->kz_vbez);
  ke_xml_set_text(&pp->kz_rentner, nb->kz_rentner);
  ke_xml_set_text(&pp->kz_gering, nb->kz_gering);
  ke_xml_set_text(&pp->bula, nb->bula);
  ke_xml_set_text(&pp->bula_kvpv, nb->bula_kvpv);
  take_nonzero(&pp->u_gen, nb->u_gen);
  ke_xml_set_text(&pp->pgrp, nb->pgrp);
  ke_xml_set_text(&pp->kz_atz, nb->kz_atz);
  take_nonzero(&pp->atz_p_netto, nb->atz_p_netto);
  take_nonzero(&pp->atz_p_aufstock, nb->atz_p_aufstock);
  take_nonzero(&pp->atz_p_rente, nb->atz_p_rente);
  take_nonzero(&pp->atz_eur_aufstock, nb->atz_eur_aufstock);
  take_nonzero(&pp->pv_erst, nb->pv_erst);
  // The payments and absences of the recalculated month come whole from the
  // package.
  tev_xml2_el_list_free(pp->ums_list, l_xml2_el_personal_ums_free);
  // The list changes owner: the source pointer is set to null so that freeing the document and
  // later the package does not free the same elements twice. After this call nb no longer has its
  // payments and absences.
  pp->ums_list = nb->ums_list;
  nb->ums_list = nullptr;
  tev_xml2_el_list_free(pp->ufz_list, l_xml2_el_personal_ufz_free);
  pp->ufz_list = nb->ufz_list;
  nb->ufz_list = nullptr;
}

// The work of one import: what was made, so that a failure can take it back.
class Import {
 public:
  // Keeps references and pointers only, so env, pack, key, type and estack must outlive the
  // object. env.owner is used at once and must not be null. A null key means that the package
  // brings no company key.
  Import(const keImpEnv &env, ke_xml_pack *pack, const char *key, const char *type, int fkn,
         tev_el_estack *estack)
      : env_(env), spool_(env.owner->spool()), pack_(pack), key_(key), type_(type), fkn_(fkn),
        estack_(estack) {}
  ~Import() {
    // Only constants loaded here are freed; those handed in through env_ stay the caller's.
    if (ownConst_) mx_const_free(ownConst_);
  }

  // Gives 0 when the import stands, 1 for a failure with lines pushed, and 2 when it was stopped
  // by a missing base month or a declined key change.
  int run();

 private:
  int checkNbBases();
  bool askRekey();
  int makeStaging();
  int writeInfo();
  int writeFirma();
  int writePersonal();
  int writeRecalculations();
  int writeRecalculation(ke_xml_pack_nb_lsum *nb);
  std::string recalculationBase(ke_xml_pack_nb_lsum *nb, int nbMo, int year);
  int swapIn();
  void writeNotes();
  void undo();
  const mx_const *constants();

  const keImpEnv &env_;
  tevqKesaSpool *spool_;
  ke_xml_pack *pack_;
  const char *key_;
  const char *type_;
  int fkn_;
  tev_el_estack *estack_;

  // Company, year and month of the package; run sets them before it calls any other method.
  int F_ = 0, Y_ = 0, M_ = 0;
  int format_ = 0;
  std::string companyDir_, periodDir_;
  std::string staging_;  // the new period while it is built
  std::string convDir_;  // where older formats are written before conversion
  std::string firmaPath_;
  // Decides in undo whether the whole company folder goes or only the staging folder.
  bool companyExisted_ = false;
  // Filled by the setNewKey callback; undo takes the key out of the ring only when this is set.
  bool keyCreated_ = false;
  mx_const *ownConst_ = nullptr;
};

const mx_const *Import::constants() {
  // Loaded on first need and kept for the remaining recalculations, so a package without any does
  // not load them.
  if (env_.constants) return env_.constants;
  if (!ownConst_) {
    int missing = 0;
    ownConst_ = mx_const_init(Y_, &missing, 0);
  }
  return ownConst_;
}

// Makes sure that each recalculated month has a file to build on, before anything is changed. A
// missing one is reported through the refuse callback and the result 2, with no line on the error
// stack.
int Import::checkNbBases() {
  // The period before the imported one: 1/2024 gives 12/2023, and 5/2024 gives 4/2024.
  int py = M_ == 1 ? Y_ - 1 : Y_, pm = M_ == 1 ? 12 : M_ - 1;
  for (xml2_list *l = pack_->nb_lsum_list; l; l = l->next) {
    auto *nb = static_cast<ke_xml_pack_nb_lsum *>(l->v);
    TEV_ASSERT(nb);
    // An "NA" record builds on the employee file of this same package, so no older month is
    // needed.
    if (ke_xml_same_text(nb->type, "NA")) continue;
    int mo = atoi(nb->mo);
    if (!spool_->findPersonalNbFile(F_, atoi(nb->pnr), mo, pm, py)) {
      char text[512];
      snprintf(text, sizeof text,
               "Die Import-Datei enthält Neuberechnungsinformationen für den "
               "Abrechnungszeitraum %02d/%04d.<br>Dieser Zeitraum ist nicht verfügbar - bitte "
               "importieren Sie zuerst diesen Zeitraum.",
               mo, Y_);
      if (env_.refuse) env_.refuse(text);
      return 2;
    }
  }
  return 0;
}

// True means go on. The question is put only when the package brings a key and the ring already
// holds a different one for the company; without a confirmRekey callback the import goes on.
bool Import::askRekey() {
  if (!key_ || !glob || !glob->keyring) return true;
  const ke_xml_key_firma *e = keyringGetFirma(glob->keyring, F_);
  if (!e || !e->data_key || keyringSameKey(e->data_key, key_)) return true;
  return !env_.confirmRekey || env_.confirmRekey(F_);
}

int Import::makeStaging() {
  companyDir_ = spool_->dirName(F_, 0, 0);
  periodDir_ = spool_->dirName(F_, Y_, M_);
  // Must be asked before newFkn, which sets up the company; afterwards a new company could not be
  // told from an old one and undo would spare it.
  companyExisted_ = is_dir_imp_data(companyDir_);
  if (spool_->newFkn(F_, estack_) != 0) {
    tev_err_push(estack_, -1, "%s: tevqKesaSpool::newFkn() fails", TEV_LOC);
    return 1;
  }
  // Not six digits: the data directory's scans pass it by.
  std::string templ = companyDir_ + "/" + keSpoolImportStagingPrefix + "XXXXXX";
  // mkdtemp writes the final name into templ. The folder lies in the company's folder, so the
  // later rename stays within one directory and needs no copying.
  if (!tev_nofollow_mkdtemp(templ.data(), tev_file_share_own_dir_mode(templ.data()), nullptr)) {
    tev_err_push(estack_, -1, "%s: %s; %s", TEV_LOC, templ.c_str(),
                 tev_err_errno_text("mkdtemp()"));
    return 1;
  }
  if (tev_file_share_path(templ.c_str(), estack_) != 0) {
    // staging_ is not set yet, so undo would not find this folder; it has to be removed here.
    tev_nofollow_rmdir(templ.c_str());
    return 1;
  }
  staging_ = templ;
  // Points into the staging folder for converted packages too, because the recalculations read the
  // company file in its current format.
  firmaPath_ = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, staging_.c_str());
  // run has already limited the format, so a different value here is an older one. The folder lies
  // inside the staging folder and goes with it when undo removes that.
  if (format_ != KE_IMP_FORMAT_MAX) {
    convDir_ = staging_ + "/ke_conv";
    if (spool_->mkdir(convDir_.c_str(), estack_) != 0) {
      tev_err_push(estack_, -1, "%s: tevqKesaSpool::mkdir() fails", TEV_LOC);
      return 1;
    }
  }
  return 0;
}

int Import::writeInfo() {
  ke_xml_info *info = pack_->info;
  // The package's own info record is changed and written directly, without a copy. It is not
  // converted either, so it goes straight into the staging folder.
  if (!info->tev_xml2_main) info->tev_xml2_main = commonNewHeader(KE_XML_INFO_TYPE);
  ke_xml_set_text(&info->tev_xml2_main->type, KE_XML_INFO_TYPE);
  ke_xml_set_text(&info->tev_xml2_main->userdata, "exp");
  if (empty_text(info->seqnr)) ke_xml_set_text(&info->seqnr, "1");
  auto *log = static_cast<ke_xml_info_log *>(ke_xml_info_log_new(nullptr, nullptr));
  log->action = tev_strdup("import");
  // The import entry goes to the front of the log list; the entries that came with the package
  // stay behind it.
  tev_xml2_el_list_prepend(&info->log_list, log);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, staging_.c_str());
  if (commonWriteXML(path.c_str(), info, ke_xml_info_desc, KE_COMMON_READWRITE_PARSE_FKN_INFO,
                     TEV_XML2_WR_FL_MAC_ALL, estack_) != 0) {
    tev_err_push(estack_, -1, "%s: tev_xml2_wr() fails", TEV_LOC);
    return 1;
  }
  env_.logSaved(path.c_str());
  return 0;
}

int Import::writeFirma() {
  const std::string dir = convDir_.empty() ? staging_ : convDir_;
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  // The record is copied into a document of its own, so the package keeps its data and the
  // document can be freed right after writing, whatever the result.
  auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
  doc->firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(doc->firma, pack_->firma, l_xml2_el_firma_desc, 0);
  doc->tev_xml2_main = commonNewHeader(KE_FIRMA_TYPE);
  ke_xml_set_text(&doc->tev_xml2_main->userdata, "exp");
  int rc = commonWriteXML(path.c_str(), doc, ke_xml_firma_desc, F_, 0, estack_);
  ke_xml_firma_free(doc);
  if (rc != 0) {
    tev_err_push(estack_, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  env_.logSaved(path.c_str());
  // For an older format the file just written is only the source; the converted one at firmaPath_
  // is what the period will hold.
  if (!convDir_.empty() &&
      tevqKesaConvSpool::convFileFirma(env_.owner, fkn_, 0, path.c_str(), firmaPath_.c_str(),
                                       format_, spool_) != 0) {
    tev_err_push(estack_, -1, "%s: convFileFirma() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Writes one file for each employee and, for an older format, converts it at once. This has to be
// finished before writeRecalculations, which takes these files as the base of "NA" records.
int Import::writePersonal() {
  const std::string dir = convDir_.empty() ? staging_ : convDir_;
  for (xml2_list *l = pack_->personal_list; l; l = l->next) {
    auto *lpp = static_cast<l_xml2_el_personal *>(l->v);
    TEV_ASSERT(lpp);
    int pnr = atoi(lpp->pnr);
    std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
    auto *doc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
    doc->personal = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(doc->personal, lpp, l_xml2_el_personal_desc, 0);
    doc->tev_xml2_main = commonNewHeader(KE_PERSONAL_TYPE);
    ke_xml_set_text(&doc->tev_xml2_main->userdata, "exp");
    int rc = commonWriteXML(path.c_str(), doc, ke_xml_personal_desc, F_, 0, estack_);
    ke_xml_personal_free(doc);
    if (rc != 0) {
      tev_err_push(estack_, -1, "%s: commonWriteXML() fails", TEV_LOC);
      return 1;
    }
    env_.logSaved(path.c_str());
    if (!convDir_.empty()) {
      std::string dst = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, staging_.c_str());
      if (tevqKesaConvSpool::convFilePersonal(fkn_, 0, path.c_str(), dst.c_str(), format_) != 0) {
        tev_err_push(estack_, -1, "%s: convFilePersonal() fails", TEV_LOC);
        return 1;
      }
    }
  }
  return 0;
}

// Finds the employee file a recalculation starts from, in order of preference: this package's file
// for "NA", the master file of the recalculated month, then an earlier recalculation of it. An
// empty result means none exists, and the caller fails.
std::string Import::recalculationBase(ke_xml_pack_nb_lsum *nb, int nbMo, int year) {
  int pnr = atoi(nb->pnr);
  if (ke_xml_same_text(nb->type, "NA"))
    return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, staging_.c_str());
  // The master file of the recalculated month (the month imported here is
  // the one being built).
  std::string dir = nbMo == M_ ? staging_ : std::string(spool_->dirName(F_, Y_, nbMo));
  // The imported month is looked up in the staging folder without asking the spool, since it is
  // not in its place yet.
  if ((nbMo == M_ || spool_->exists(F_, Y_, nbMo))) {
    std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
    if (exists(path)) return path;
  }
  // Else the first back calculation of that month in a later period.
  for (int m = nbMo + 1; m < M_; ++m) {
    // With month 6 imported and month 3 recalculated, months 4 and 5 are tried in that order and
    // the first file found is used.
    if (!spool_->fileExists(SPOOL_FT_PERSONAL_NACH, F_, Y_, m, pnr, nbMo, year)) continue;
    std::string d = spool_->dirName(F_, Y_, m);
    return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NACH, pnr, nbMo, year, d.c_str());
  }
  return {};
}

// Works in two layers: copyPersonalXML builds the target from the base file, then the target is
// read back, overlaid with the package's fields and written again under the same name.
int Import::writeRecalculation(ke_xml_pack_nb_lsum *nb) {
  TEV_ASSERT(nb && nb->type && nb->personal);
  int kind = 0;
  const char *docType = nullptr;
  // The type selects both the file name and the document type in the header; the two must match,
  // and an unknown type ends the import.
  if (strcmp(nb->type, "NE") == 0) {
    kind = SPOOL_FT_PERSONAL_NEU;
    docType = KE_PERSONAL_NEU_TYPE;
  } else if (strcmp(nb->type, "NA") == 0) {
    kind = SPOOL_FT_PERSONAL_NACH;
    docType = KE_PERSONAL_NACH_TYPE;
  } else {
    tev_err_push(estack_, -1, "%s: unsupported nb_list type '%s'", TEV_LOC, nb->type);
    return 1;
  }
  if (!convDir_.empty()) {
    // convPersonal expects a whole document, so the record is lent to a temporary one. The pointer
    // is taken back before the result is tested, so that the package owns the current record after
    // a failure too. The temporary is not freed for the same reason.
    ke_xml_personal doc{};
    doc.personal = nb->personal;
    int crc = tevqKesaConvSpool::convPersonal(&doc, format_);
    nb->personal = doc.personal;
    if (crc != 0) {
      tev_err_push(estack_, -1, "%s: convPersonal() fails", TEV_LOC);
      return 1;
    }
  }
  int nbMo = atoi(nb->mo);
  // A record without a year belongs to the imported one: month "3" in a package for 5/2024 means
  // 3/2024.
  int year = empty_text(nb->year) ? Y_ : atoi(nb->year);
  int pnr = atoi(nb->pnr);
  std::string base = recalculationBase(nb, nbMo, year);
  if (base.empty()) {
    tev_err_push(estack_, -1, "%s: cannot find base file for neu pnr %s; mo %s", TEV_LOC, nb->pnr,
                 nb->mo);
    return 1;
  }
  const mx_const *c = constants();
  if (!c) {
    tev_err_push(estack_, -1, "%s: no payroll constants for %d", TEV_LOC, Y_);
    return 1;
  }
  std::string target = tevqKesaSpool::fileName(kind, pnr, nbMo, year, staging_.c_str());
  int incomplete = 0;
  if (copyPersonalXML(base.c_str(), target.c_str(), F_, 0, M_, Y_, docType, 0.0, nullptr,
                      &incomplete, c, firmaPath_.c_str(), false, false, false, nullptr, nullptr,
                      nullptr, env_.cutCalendarDays, estack_) != 0) {
    tev_err_push(estack_, -1, "%s: copyPersonalXML() fails", TEV_LOC);
    return 1;
  }
  ke_xml_personal *pp = personalParse(target.c_str(), F_, estack_);
  if (!pp) {
    tev_err_push(estack_, -1, "%s: personalParse() fails", TEV_LOC);
    return 1;
  }
  env_.logLoaded(target.c_str());
  int rc = 0;
  if (!pp->personal) {
    tev_err_push(estack_, -1, "%s: %s holds no employee record", TEV_LOC, target.c_str());
    rc = 1;
  } else {
    // Empties the two lists of nb->personal, so each record can be applied only once.
    take_recalculation_fields(pp->personal, nb->personal);
    if (commonWriteXML(target.c_str(), pp, ke_xml_personal_desc, F_, 0, estack_) != 0) {
      tev_err_push(estack_, -1, "%s: commonWriteXML() fails", TEV_LOC);
      rc = 1;
    } else {
      env_.logSaved(target.c_str());
    }
  }
  // Reached after success and failure alike; it also frees the lists moved over from the package.
  ke_xml_personal_free(pp);
  return rc;
}

int Import::writeRecalculations() {
  for (xml2_list *l = pack_->nb_lsum_list; l; l = l->next) {
    auto *nb = static_cast<ke_xml_pack_nb_lsum *>(l->v);
    TEV_ASSERT(nb);
    if (writeRecalculation(nb) != 0) return 1;
  }
  return 0;
}

int Import::swapIn() {
  // The conversion folder must go first, or it would move into the finished period along with the
  // staging folder.
  if (!convDir_.empty()) {
    if (tev_rmdir(convDir_.c_str(), estack_) != 0) {
      tev_err_push(estack_, -1, "%s: tev_rmdir() fails", TEV_LOC);
      return 1;
    }
    convDir_.clear();
  }
  // Last point at which the live period is still untouched; a result other than 0 from the hook
  // makes run undo the import.
  if (staged_hook && staged_hook(staging_.c_str()) != 0) {
    tev_err_push(estack_, -1, "%s: %s; stopped before the swap", TEV_LOC, staging_.c_str());
    return 1;
  }
  std::string old;
  if (is_dir_imp_data(periodDir_)) {
    // rename(2) moves the old period over an empty folder of our own name.
    old = companyDir_ + "/" + keSpoolReplacedStagingPrefix + "XXXXXX";
    if (!tev_nofollow_mkdtemp(old.data(), tev_file_share_own_dir_mode(old.data()), nullptr)) {
      tev_err_push(estack_, -1, "%s: %s; %s", TEV_LOC, old.c_str(),
                   tev_err_errno_text("mkdtemp()"));
      return 1;
    }
    // The old period has to step aside because rename cannot replace a folder that has contents.
    // It is kept until the new one is in place, so that it can be moved back.
    if (tev_nofollow_rename(periodDir_.c_str(), old.c_str(), nullptr) != 0) {
      tev_err_push(estack_, -1, "%s: %s; %s", TEV_LOC, periodDir_.c_str(),
                   tev_err_errno_text("rename()"));
      // Removes the empty placeholder; the old period has not moved.
      rmdir(old.c_str());
      return 1;
    }
  }
  if (tev_nofollow_rename(staging_.c_str(), periodDir_.c_str(), nullptr) != 0) {
    tev_err_push(estack_, -1, "%s: %s; %s", TEV_LOC, staging_.c_str(),
                 tev_err_errno_text("rename()"));
    // Puts the old period back under its own name. If that fails too, the message names the folder
    // where it now lies.
    if (!old.empty() && tev_nofollow_rename(old.c_str(), periodDir_.c_str(), nullptr) != 0)
      tev_err_push(estack_, -1, "%s: %s; the old period stays here; %s", TEV_LOC, old.c_str(),
                   tev_err_errno_text("rename()"));
    return 1;
  }
  // The folder now has the period's name. With the path emptied, undo does not try to remove a
  // staging folder that is gone.
  staging_.clear();
  if (!old.empty()) {
    // A separate error stack keeps trouble with the leftover copy out of the import's result; it
    // is only shown.
    tev_el_estack *st = tev_err_new();
    // Moved aside before it is emptied: a crash on the way leaves no half
    // period that the next start could not place.
    if (keSpoolRemoveAside(old.c_str(), st) != 0) {
      // The import stands; only the replaced copy is left behind.
      tev_err_push(st, -1, "%s: keSpoolRemoveAside() fails", TEV_LOC);
      if (env_.showError) env_.showError(st);
    }
    tev_err_free(st);
  }
  // The folder is there now: this lists it and keeps the cached names.
  if (spool_->newZr(F_, Y_, M_, estack_) != 0) {
    tev_err_push(estack_, -1, "%s: tevqKesaSpool::newZr() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Runs after the swap, when the import already stands, so a failure is shown to the user but
// changes no result.
void Import::writeNotes() {
  if (!pack_->note_box) return;
  std::string dir = spool_->dirName(fkn_, 0, 0);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, dir.c_str());
  // Notes that exist are replaced only after a yes; without the callback they stay.
  if (exists(path) && !(env_.askReplaceNotes && env_.askReplaceNotes())) return;
  tev_el_estack *st = tev_err_new();
  if (saveNotes(path.c_str(), fkn_, pack_->note_box, st) != 0) {
    tev_err_push(st, -1, "%s: saveNotes() fails", TEV_LOC);
    if (env_.showError) env_.showError(st);
  } else {
    env_.logSaved(path.c_str());
  }
  tev_err_free(st);
}

// Takes back what the failed import made, going by which paths are set. Clean-up goes on after a
// failed removal, and only a summary line for each reaches the caller's stack.
void Import::undo() {
  tev_el_estack *st = tev_err_new();
  if (!staging_.empty() && tev_rmdir(staging_.c_str(), st) != 0)
    tev_err_push(estack_, -1, "%s: %s; tev_rmdir() fails", TEV_LOC, staging_.c_str());
  if (!companyExisted_ && !companyDir_.empty() && is_dir_imp_data(companyDir_)) {
    // The company came with this package: nothing of it stays.
    if (tev_rmdir(companyDir_.c_str(), st) != 0)
      tev_err_push(estack_, -1, "%s: %s; tev_rmdir() fails", TEV_LOC, companyDir_.c_str());
  }
  tev_err_free(st);
  // The spool may still list the company that was just removed, so its lists are read again.
  if (!companyExisted_) {
    spool_->sync();
    spool_->syncNames(0);
  }
  // A key this import added goes from the ring in memory, and the ring is saved so that the stored
  // one agrees.
  if (keyCreated_ && glob && glob->keyring) {
    keyringDelFirma(glob->keyring, F_);
    if (spool_->saveKeyring(glob->keyring, estack_) != 0)
      tev_err_push(estack_, -1, "%s: keyringSave() fails", TEV_LOC);
  }
}

int Import::run() {
  F_ = atoi(pack_->info->fkn);
  Y_ = atoi(pack_->info->zr_year);
  M_ = atoi(pack_->info->zr_mo);
  // Packages come from outside: the whole package is checked before anything
  // is changed (the dialog checked it already; the command line did not).
  std::string why = keImpCheckPack(pack_, type_, fkn_, Y_, M_);
  // Nothing has been made yet, so this and the next refusals return without undo.
  if (!why.empty()) {
    tev_err_push(estack_, -1, "%s: the package is not sound: %s", TEV_LOC, why.c_str());
    return 1;
  }
  format_ = keImpFormat(type_);
  if (format_ < 3 || format_ > KE_IMP_FORMAT_MAX) {
    tev_err_push(estack_, -1, "%s: unbekanntes Import Format '%s'", TEV_LOC, type_);
    return 1;
  }
  // Comes before the key question: a package that cannot be imported anyway should not ask the
  // clerk about keys.
  if (int rc = checkNbBases(); rc != 0) return rc;
  if (!askRekey()) return 2;
  if (key_) {
    // Follows both possible refusals, so an import that ends with 2 has left the key ring alone. A
    // package with a key cannot be imported without this callback.
    if (!env_.setNewKey || env_.setNewKey(F_, key_, nullptr, &keyCreated_, estack_) != 0) {
      tev_err_push(estack_, -1, "%s: setNewKey() fails", TEV_LOC);
      return 1;
    }
  }
  int rc = 1;
  // The order counts: the recalculations read the company and employee files written before them.
  // The chain stops at the first step that fails, and rc is then still 1.
  if (makeStaging() == 0 && writeInfo() == 0 && writeFirma() == 0 && writePersonal() == 0 &&
      writeRecalculations() == 0) {
    // Modules come before the swap, so a module that cannot be activated leaves the existing
    // period as it was.
    if (setModules(env_, pack_, estack_) != 0)
      tev_err_push(estack_, -1, "%s: setModules() fails", TEV_LOC);
    else
      rc = swapIn();
  }
  if (rc != 0) {
    undo();
    return rc;
  }
  writeNotes();
  spool_->syncNames(F_);
  return 0;
}

}  // namespace

// The hook stays set for later imports until it is replaced; null switches it off.
void keImpSetStagedHook(int (*hook)(const char *stagingDir)) { staged_hook = hook; }

int doImp(const keImpEnv &env, ke_xml_pack *pack, const char *key, const char *type, int fkn,
          tev_el_estack *estack) {
  // The constructor and run use these without further checks, so a missing one stops here.
  TEV_ASSERT(estack);
  TEV_ASSERT(pack && pack->info);
  TEV_ASSERT(env.owner && env.owner->spool());
  TEV_ASSERT(type);
  Import imp(env, pack, key, type, fkn, estack);
  return imp.run();
}

int setModules(const keImpEnv &env, ke_xml_pack *pack, tev_el_estack *estack) {
  // A package without a module list is a success with nothing to do.
  if (!pack || !pack->info || empty_text(pack->info->fkn) || !pack->info->mod_list) return 0;
  int fkn = atoi(pack->info->fkn);
  for (xml2_list *l = pack->info->mod_list; l; l = l->next) {
    auto *name = static_cast<const char *>(l->v);
    if (empty_text(name)) continue;
    // Without a moduleActive callback no module counts as active, and each one named goes to
    // activateModule.
    if (env.moduleActive && env.moduleActive(name, fkn)) continue;
    // A missing activateModule callback counts as a failure once a module needs activating. The
    // loop ends there, and modules activated earlier in the list stay active.
    if (!env.activateModule || env.activateModule(name, fkn, estack) != 0) {
      tev_err_push(estack, -1, "%s: activateModule() fails", TEV_LOC);
      return 1;
    }
  }
  return 0;
}

#include "ke_new_zr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include <QString>

#include "firma_files.h"
#include "ke_spool_staging.h"
#include "ke_xml_config.h"
#include "ke_xml_eau.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "ke_xml_ret.h"
#include "ke_xml_text_value.h"
#include "personal_copy.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_time.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tev_file_nofollow.h"

namespace {

const ke_xml_ret_personal *ret_of(const ke_xml_ret *ret, int pnr) {
  for (const xml2_list *lp = ret ? ret->personal_list : nullptr; lp; lp = lp->next) {
    auto *p = static_cast<const ke_xml_ret_personal *>(lp->v);
    if (p && ke_xml_dec_value(p->pnr) == pnr) return p;
  }
  return nullptr;
}

// Step 7: the archive marks of the eAU queries of every employee, in the
// folder being built. 0, or 1 with lines pushed: a file that cannot be read or
// written (a full disk) fails the new period as a whole.
int archive_eau(tevqKesaIf *kesa, const keNewZrArgs &a, const std::string &dir,
                const std::vector<std::string> &names, tev_el_estack *estack) {
  const int fkn = kesa->currentFkn();
  const std::string firma_path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  ke_xml_firma *firma = parseFirma(firma_path.c_str(), fkn, estack);
  if (!firma || !firma->firma) {
    tev_err_push(estack, -1, "%s: parseFirma() fails", TEV_LOC);
    ke_xml_firma_free(firma);
    return 1;
  }
  if (!firma->firma->fl_eau_archivieren) {
    ke_xml_set_text(&firma->firma->fl_eau_archivieren, "on");
    if (saveFirmaXML(firma->firma, firma_path.c_str(), fkn, estack) != 0) {
      tev_err_push(estack, -1, "%s: saveFirmaXML() fails", TEV_LOC);
      ke_xml_firma_free(firma);
      return 1;
    }
  }
  const bool archive = ke_xml_same_text(firma->firma->fl_eau_archivieren, "on");
  ke_xml_firma_free(firma);
  if (!archive) return 0;
  int limit_year = 0, limit_mo = 0;
  keNewZrEauLimit(kesa->currentYear(), kesa->currentMo(), &limit_year, &limit_mo);
  const int limit = limit_year * 100 + limit_mo;
  for (const std::string &name : names) {
    int pnr = 0, kind = 0;
    tevqKesaSpool::parseFileName(name.c_str(), &pnr, nullptr, nullptr, &kind);
    if (kind != SPOOL_FT_PERSONAL) continue;
    const std::string path = dir + "/" + name;
    ke_xml_personal *doc = personalParse(path.c_str(), fkn, estack);
    if (!doc || !doc->personal) {
      tev_err_push(estack, -1, "%s: personalParse() fails (Personalnummer %d)", TEV_LOC, pnr);
      ke_xml_personal_free(doc);
      return 1;
    }
    const ke_xml_ret_personal *r = a.curRet ? ret_of(a.curRet, pnr) : ret_of(a.prevRet, pnr);
    const xml2_list *answers = r ? r->eau_antwort_list : nullptr;
    for (xml2_list *lp = doc->personal->eau_abfrage_list; lp && answers; lp = lp->next) {
      auto *q = static_cast<l_xml2_el_eau_abfrage *>(lp->v);
      if (!q) continue;
      int found = 0;  // year * 100 + month of the latest dated answer
      for (const xml2_list *ap = answers; ap; ap = ap->next) {
        auto *ans = static_cast<const l_xml2_el_eau_antwort *>(ap->v);
        if (!ans || !ke_xml_same_text(ans->seqnr, q->seqnr)) continue;
        const int m = ke_xml_digits_at(ans->datum, 3, 2), y = ke_xml_digits_at(ans->datum, 6, 4);
        if (ans->datum && *ans->datum && m > 0 && y > 0) {
          if (y * 100 + m > found) found = y * 100 + m;
        } else {
          found = 0;
        }
      }
      ke_xml_set_text(&q->fl_meld_archiviert, found && found < limit ? "on" : "off");
    }
    const int rc = savePersonalXML(doc->personal, path.c_str(), fkn, nullptr, estack);
    ke_xml_personal_free(doc);
    if (rc != 0) {
      tev_err_push(estack, -1, "%s: savePersonalXML() fails (Personalnummer %d)", TEV_LOC, pnr);
      return 1;
    }
  }
  return 0;
}

// Writes the folder's entries to disk (best effort: the rename that follows
// is what makes the period appear).
void sync_dir(const std::string &dir) {
  const int fd = tev_nofollow_open_dir(dir.c_str());
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The last line of a failed new period, naming the cause where the file
// system gave one (a full disk, an I/O error, missing rights). Returns 1.
int keNewZrFailed(const keNewZrArgs &a, int cause, tev_el_estack *estack) {
  switch (cause) {
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case EROFS:
    case EFBIG:
    case EACCES:
    case EPERM:
      tev_err_push(estack, -1, "Der Abrechnungszeitraum %02d/%04d wurde nicht angelegt: %s",
                   a.mo, a.year, strerror(cause));
      break;
    default:
      tev_err_push(estack, -1, "Der Abrechnungszeitraum %02d/%04d wurde nicht angelegt.", a.mo,
                   a.year);
  }
  return 1;
}

}  // namespace

void keNewZrEauLimit(int year, int mo, int *limitYear, int *limitMo) {
  if (mo <= 2) {
    *limitYear = year - 1;
    *limitMo = mo + 10;
  } else {
    *limitYear = year;
    *limitMo = mo - 2;
  }
}

int keCreateNewZr(tevqKesaIf *kesa, const keNewZrArgs &a, tev_el_estack *estack) {
  TEV_ASSERT(kesa && estack);
  tevqKesaSpool *spool = kesa->spool();
  const int fkn = kesa->currentFkn();
  int pyear = 0, pmo = 0;
  if (!spool->getPrevZr(fkn, a.year, a.mo, &pyear, &pmo)) {
    tev_err_push(estack, -1, "%s: getPrevZr(); nodatafound", TEV_LOC);
    return 1;
  }
  if (spool->exists(fkn, a.year, a.mo)) {
    tev_err_push(estack, -1, "%s: period %02d/%04d exists already", TEV_LOC, a.mo, a.year);
    return 1;
  }
  const std::string prev_dir = spool->dirName(fkn, pyear, pmo);
  const std::string company_dir = spool->dirName(fkn, 0, 0);
  const std::string dir = spool->dirName(fkn, a.year, a.mo);
  struct stat st {};
  if (stat(dir.c_str(), &st) == 0) {
    tev_err_push(estack, -1, "%s: '%s' exists already", TEV_LOC, dir.c_str());
    return 1;
  }
  // The period being left holds only the program's files: an entry that is
  // no regular file of one link (a link, a fifo, a folder, a file with a
  // second name) stops the new period before anything is made, by name.
  if (keSpoolCheckPeriodEntries(prev_dir.c_str(), estack) != 0) return keNewZrFailed(a, 0, estack);

  // The period is built in a staging folder beside it (not six digits: the
  // scans of the data directory pass it by, and the next start removes one
  // left by a crash) and renamed into place last: the period is there whole
  // or not at all.
  std::string staging = company_dir + "/" + keSpoolNewZrStagingPrefix + "XXXXXX";
  if (!tev_nofollow_mkdtemp(staging.data(), tev_file_share_own_dir_mode(staging.data()), nullptr)) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, staging.c_str(),
                 tev_err_errno_text("mkdtemp()"));
    return keNewZrFailed(a, errno, estack);
  }
  if (tev_file_share_path(staging.c_str(), estack) != 0) {
    const int e = errno;
    tev_nofollow_rmdir(staging.c_str());
    return keNewZrFailed(a, e, estack);
  }
  int prev_seqnr = 0;
  std::vector<std::string> prev_names;
  auto fail = [&]() {
    const int cause = errno;
    tev_el_estack *st2 = tev_err_new();
    if (tev_rmdir(staging.c_str(), st2) != 0)
      tev_err_push(estack, -1, "%s: %s; tev_rmdir() fails", TEV_LOC, staging.c_str());
    tev_err_free(st2);
    return keNewZrFailed(a, cause, estack);
  };
  const std::string firma_path =
      tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, staging.c_str());
  const std::string prev_firma =
      tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, prev_dir.c_str());
  if (copyFirma(prev_firma.c_str(), firma_path.c_str(), fkn, a.mo, a.year, spool, estack) != 0) {
    tev_err_push(estack, -1, "%s: copyFirma() fails", TEV_LOC);
    return fail();
  }
  int fix_value = 0;
  int *fix = kesa->isModuleActivate("dat_fix_la", fkn) ? nullptr : &fix_value;
  const ke_xml_config *config = kesa->config();
  const bool auto_transfer = !(config && ke_xml_same_text(config->fl_in_dis_auto_uerst, "1"));
  const l_xml2_el_firma *cur_firma = kesa->currentFirma();
  const bool cut = kesa->isModuleActivate("kuerzung_nach_kalendertagen", fkn) && cur_firma &&
                   ke_xml_same_text(cur_firma->fl_knk, "on");

  if (tevqKesaSpool::listFiles(prev_dir.c_str(), &prev_names, estack) != 0) return fail();
  std::vector<std::string> copied;
  bool activate_fix = false;
  for (const std::string &name : prev_names) {
    int pnr = 0, kind = 0;
    tevqKesaSpool::parseFileName(name.c_str(), &pnr, nullptr, nullptr, &kind);
    const std::string src = prev_dir + "/" + name;
    if (kind == SPOOL_FT_INFO) {
      ke_xml_info *info = spool->loadInfo(src.c_str(), estack);
      if (!info) {
        tev_err_push(estack, -1, "%s: loadInfo() fails", TEV_LOC);
        return fail();
      }
      prev_seqnr = ke_xml_dec_value(info->seqnr);
      ke_xml_info_free(info);
      continue;
    }
    if (kind != SPOOL_FT_PERSONAL) continue;
    const std::string dst = staging + "/" + name;
    const ke_xml_ret_personal *prev_r = ret_of(a.prevRet, pnr);
    const ke_xml_ret_personal *cur_r = ret_of(a.curRet, pnr);
    const double ugen = a.prevRet ? (prev_r && prev_r->ugen ? strtod(prev_r->ugen, nullptr) : 0.0)
                                  : -1.0;
    // The data layer's copy reports whether it finished (not a notes
    // clean-up: it never drops an employee, so the notes stay).
    int incomplete = 0;
    if (copyPersonalXML(src.c_str(), dst.c_str(), fkn, a.mo, a.mo, a.year, nullptr, ugen,
                        cur_r ? cur_r->svnr : nullptr, &incomplete, kesa->currentConst(),
                        firma_path.c_str(), true, false, auto_transfer, nullptr, nullptr, fix,
                        cut, estack) != 0) {
      tev_err_push(estack, -1, "%s: copyPersonalXML() fails (Personalnummer %d)", TEV_LOC, pnr);
      return fail();
    }
    copied.push_back(name);
    if (fix && *fix) {
      // A dated fixed wage type: from now on every company keeps its fix
      // (switched on once the period stands).
      fix = nullptr;
      activate_fix = true;
    }
  }
  if (a.year >= 2024 && archive_eau(kesa, a, staging, copied, estack) != 0) return fail();

  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->fkn, tev_itoa(fkn));
  ke_xml_set_text(&info->zr_year, tev_itoa(a.year));
  ke_xml_set_text(&info->zr_mo, tev_itoa(a.mo));
  ke_xml_set_text(&info->create, tev_time_now_str("%d.%m.%Y %H:%M"));
  if (prev_seqnr != 0) ke_xml_set_text(&info->seqnr_prev, tev_itoa(prev_seqnr));
  ke_xml_set_text(&info->seqnr, tev_itoa(prev_seqnr + 1));
  const std::string info_path = tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, staging.c_str());
  int rc = spool->wrInfo(info_path.c_str(), info, "create", estack);
  ke_xml_info_free(info);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::wrInfo() fails", TEV_LOC);
    return fail();
  }
  sync_dir(staging);
  // Never over the period that another program made meanwhile.
  char what[64];
  snprintf(what, sizeof what, "Die Abrechnung %02d/%04d der Firma %06d", a.mo, a.year, fkn);
  if (keSpoolPutNewInPlace(staging.c_str(), dir.c_str(), what, estack) != 0) return fail();
  sync_dir(company_dir);
  // The folder is there now: this lists it.
  if (spool->newZr(fkn, a.year, a.mo, estack) != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::newZr() fails", TEV_LOC);
    return 1;
  }
  if (activate_fix && kesa->activateModule("dat_fix_la", true, -1) != 0) {
    // The period stands; the setting is only reported.
    tev_el_estack *st2 = tev_err_new();
    tev_err_push(st2, -1, "%s: wrConfig() fails", TEV_LOC);
    kesa->errMessage(st2);
    tev_err_free(st2);
  }
  return 0;
}

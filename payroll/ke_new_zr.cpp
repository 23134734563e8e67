#include "ke_new_zr.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <QString>

#include "firma_files.h"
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
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_time.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"

namespace {

const ke_xml_ret_personal *ret_of(const ke_xml_ret *ret, int pnr) {
  for (const xml2_list *lp = ret ? ret->personal_list : nullptr; lp; lp = lp->next) {
    auto *p = static_cast<const ke_xml_ret_personal *>(lp->v);
    if (p && ke_xml_dec_value(p->pnr) == pnr) return p;
  }
  return nullptr;
}

// "Ooops" class failures that do not undo the period: shown, then dropped.
void report(tevqKesaIf *kesa, tev_el_estack *stack) {
  kesa->errMessage(stack);
  tev_err_clear(stack);
}

// Step 7: the archive marks of the eAU queries of every employee.
void archive_eau(tevqKesaIf *kesa, const keNewZrArgs &a, const std::string &dir,
                 const std::vector<std::string> &names) {
  const int fkn = kesa->currentFkn();
  tev_el_estack *st = tev_err_new();
  const std::string firma_path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  ke_xml_firma *firma = parseFirma(firma_path.c_str(), fkn, st);
  if (!firma || !firma->firma) {
    tev_err_push(st, -1, "%s: parseFirma() fails", TEV_LOC);
    report(kesa, st);
    ke_xml_firma_free(firma);
    tev_err_free(st);
    return;
  }
  if (!firma->firma->fl_eau_archivieren) {
    ke_xml_set_text(&firma->firma->fl_eau_archivieren, "on");
    if (saveFirmaXML(firma->firma, firma_path.c_str(), fkn, st) != 0) {
      tev_err_push(st, -1, "%s: saveFirmaXML() fails", TEV_LOC);
      report(kesa, st);
    }
  }
  const bool archive = ke_xml_same_text(firma->firma->fl_eau_archivieren, "on");
  ke_xml_firma_free(firma);
  if (!archive) {
    tev_err_free(st);
    return;
  }
  int limit_year = 0, limit_mo = 0;
  keNewZrEauLimit(kesa->currentYear(), kesa->currentMo(), &limit_year, &limit_mo);
  const int limit = limit_year * 100 + limit_mo;
  for (const std::string &name : names) {
    int pnr = 0, kind = 0;
    tevqKesaSpool::parseFileName(name.c_str(), &pnr, nullptr, nullptr, &kind);
    if (kind != SPOOL_FT_PERSONAL) continue;
    const std::string path = dir + "/" + name;
    ke_xml_personal *doc = personalParse(path.c_str(), fkn, st);
    if (!doc || !doc->personal) {
      tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
      report(kesa, st);
      ke_xml_personal_free(doc);
      continue;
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
    if (savePersonalXML(doc->personal, path.c_str(), fkn, nullptr, st) != 0) {
      tev_err_push(st, -1, "%s: savePersonalXML() fails", TEV_LOC);
      report(kesa, st);
    }
    ke_xml_personal_free(doc);
  }
  tev_err_free(st);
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
  const std::string dir = spool->dirName(fkn, a.year, a.mo);
  struct stat st {};
  if (stat(dir.c_str(), &st) == 0) {
    tev_err_push(estack, -1, "%s: '%s' exists already", TEV_LOC, dir.c_str());
    return 1;
  }

  int prev_seqnr = 0;
  std::vector<std::string> prev_names;
  // Everything from the new folder on is undone by the failure tail.
  auto fail = [&]() {
    if (spool->del(fkn, a.year, a.mo, estack) != 0)
      tev_err_push(estack, -1, "%s: tevqKesaSpool::del() fails", TEV_LOC);
    return 1;
  };
  if (spool->newZr(fkn, a.year, a.mo, estack) != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::newZr() fails", TEV_LOC);
    return fail();
  }
  const std::string firma_path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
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
    const std::string dst = dir + "/" + name;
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
      // A dated fixed wage type: from now on every company keeps its fix.
      fix = nullptr;
      if (kesa->activateModule("dat_fix_la", true, -1) != 0) {
        tev_err_push(estack, -1, "%s: wrConfig() fails", TEV_LOC);
        report(kesa, estack);
      }
    }
  }
  if (a.year >= 2024) archive_eau(kesa, a, dir, copied);

  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->fkn, tev_itoa(fkn));
  ke_xml_set_text(&info->zr_year, tev_itoa(a.year));
  ke_xml_set_text(&info->zr_mo, tev_itoa(a.mo));
  ke_xml_set_text(&info->create, tev_time_now_str("%d.%m.%Y %H:%M"));
  if (prev_seqnr != 0) ke_xml_set_text(&info->seqnr_prev, tev_itoa(prev_seqnr));
  ke_xml_set_text(&info->seqnr, tev_itoa(prev_seqnr + 1));
  int rc = spool->wrInfo(fkn, a.year, a.mo, info, "create", estack);
  ke_xml_info_free(info);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::wrInfo() fails", TEV_LOC);
    return fail();
  }
  return 0;
}

/*
 * Finds the past months of an employee that can still be recalculated in the current payroll
 * period and makes the files for them. keNbMonthRows lists the months and keNbProcess creates the
 * file of one, both asking keNbEarlierFile whether the month was calculated before. keNbProcess
 * settles the kind, picks a source file and copies it to the target. For a new calculation,
 * keNbMergeRet then adds the service's payments to the target, which is copied again as the base.
 * The steps hand over through files on disk, so their order matters.
 */
#include "ke_nb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_ret.h"
#include "mx_const.h"
#include "personal_copy.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaIf.h"
#include "tevqKesaSpool.h"
#include "tevq_std.h"

namespace {

bool is_nb(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }

// year and mo choose the period folder, fmo and fyear go into the file name: the recalculation of
// 03/2023 made in period 06/2024 lies in the folder of 06/2024.
std::string filePath(const tevqKesaSpool &spool, int kind, int fkn, int year, int mo, int pnr,
                     int fmo, int fyear) {
  std::string dir = spool.dirName(fkn, year, mo);
  return tevqKesaSpool::fileName(kind, pnr, fmo, fyear, dir.c_str());
}

int spoolKind(int kind) {
  switch (kind) {
    case KE_NB_KIND_NEU: return SPOOL_FT_PERSONAL_NEU;
    case KE_NB_KIND_NACH: return SPOOL_FT_PERSONAL_NACH;
    default: return SPOOL_FT_PERSONAL_LSUM;
  }
}

const char *docType(int kind) {
  switch (kind) {
    case KE_NB_KIND_NEU: return KE_PERSONAL_NEU_TYPE;
    case KE_NB_KIND_NACH: return KE_PERSONAL_NACH_TYPE;
    default: return KE_PERSONAL_LSUM_TYPE;
  }
}

// Frees the parsed document on every way out of a block, early error returns included. Do not copy
// it: two holders would free the same document.
struct PersonalDoc {
  ke_xml_personal *p = nullptr;
  ~PersonalDoc() {
    if (p) ke_xml_personal_free(p);
  }
};

// The questions of the creation; returns the kind chosen.
int askKind(bool earlier, bool offerLsum, bool lsumOnly, int pnr, int mo, int year) {
  // An earlier file rules out wage sums, so inside this branch lsumOnly can be true only together
  // with earlier. With no earlier file and neither wage-sum flag, a back calculation is all that
  // is left to offer.
  if (earlier || (!offerLsum && !lsumOnly)) {
    if (lsumOnly) {
      tevq_stdError("Lohnsummenerfassung Personalnummer %04d für Monat %02d/%04d nicht möglich! "
                    "Monat wurde bereits angelegt oder abgerechnet.",
                    pnr, mo, year);
      return KE_NB_KIND_NONE;
    }
    int kind = earlier ? KE_NB_KIND_NEU : KE_NB_KIND_NACH;
    int r = tevq_ask("&Ja, anlegen", "&Nein, Abbruch", nullptr, 1,
                     "%s Personalnummer %04d für Monat %02d/%04d anlegen?",
                     earlier ? "Neurechnung" : "Nachberechnung", pnr, mo, year);
    // 10 stands for the first button and 11 for the second; any other answer counts as cancelling.
    return r == 10 ? kind : KE_NB_KIND_NONE;
  }
  if (lsumOnly) {
    int r = tevq_ask("&Ja, anlegen", "&Nein, Abbruch", nullptr, 1,
                     "Lohnsummenerfassung Personalnummer %04d für Monat %02d/%04d anlegen?", pnr,
                     mo, year);
    return r == 10 ? KE_NB_KIND_LSUM : KE_NB_KIND_NONE;
  }
  int r = tevq_ask("&Nachberechnung", "&Lohnsummen", "&Abbruch", 1,
                   "Lohnsummenerfassung oder Nachberechnung Personalnummer %04d für Monat "
                   "%02d/%04d anlegen?",
                   pnr, mo, year);
  return r == 10 ? KE_NB_KIND_NACH : r == 11 ? KE_NB_KIND_LSUM : KE_NB_KIND_NONE;
}

}  // namespace

std::vector<keNbRow> keNbMonthRows(const tevqKesaSpool &spool, int fkn, int pnr, int curYear,
                                   int curMo, int shownYear, bool offerLsum) {
  std::vector<keNbRow> rows;
  // Periods can be numbered above 12: for curMo 14 the list starts at month 12, for 6 at 5. For 1,
  // last is 0 and the current year gives no rows.
  int last = shownYear == curYear ? std::min(curMo - 1, 12) : 12;
  for (int m = last; m >= 1; --m) {
    bool taken = false;
    // A file of any of the three kinds in the current period folder takes the month.
    for (int k : {SPOOL_FT_PERSONAL_NEU, SPOOL_FT_PERSONAL_LSUM, SPOOL_FT_PERSONAL_NACH})
      taken = taken || spool.fileExists(k, fkn, curYear, curMo, pnr, m, shownYear);
    if (taken) continue;
    std::string kind;
    if (shownYear == curYear && !keNbEarlierFile(spool, fkn, pnr, m, shownYear, curMo).empty())
      kind = "Neuberechnung";
    else
      kind = offerLsum ? "Nachberechnung/Lohnsummen" : "Nachberechnung";
    rows.push_back({m, shownYear, kind});
  }
  return rows;
}

std::string keNbEarlierFile(const tevqKesaSpool &spool, int fkn, int pnr, int mo, int year,
                            int curMo) {
  // With curMo 1 there is no month before it to start from; 5 starts the search at 4, 14 at 12.
  if (curMo <= 1) return std::string();
  const char *p = spool.findPersonalNbFile(fkn, pnr, mo, std::min(curMo - 1, 12), year);
  return p ? std::string(p) : std::string();
}

int keNbMergeRet(const ke_xml_ret_personal_mo *ret, const l_xml2_el_firma *firma, int fkn,
                 int year, const char *path, tev_el_estack *estack) {
  if (!ret) return 0;
  bool net = ret->netto && std::strtod(ret->netto, nullptr) > 0.0;
  // Net pay that is missing, 0 or negative adds no payment; if there are no automatic wage types
  // either, the file is not even opened.
  if (!net && !ret->auto_la_list) return 0;
  PersonalDoc doc;
  doc.p = personalParse(path, fkn, estack);
  if (!doc.p || !doc.p->personal) {
    tev_err_push(estack, -1, "%s: personalParse() fails", TEV_LOC);
    return 1;
  }
  l_xml2_el_personal *pers = doc.p->personal;
  // New payments are numbered on from the highest number in the file, not from the count: with 1
  // and 4 present, the next one gets 5.
  long seq = 0;
  for (xml2_list *lp = pers->ums_list; lp; lp = lp->next) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(lp->v);
    if (u && u->seqnr) seq = std::max(seq, std::strtol(u->seqnr, nullptr, 10));
  }
  // The texts are duplicated because the new entry belongs to the document, which is freed on
  // return, while ret stays with the caller.
  auto append = [&](const char *la, const char *betrag) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    u->la = tev_strdup(la);
    u->betrag = tev_strdup(betrag);
    u->seqnr = tev_strdup(std::to_string(++seq).c_str());
    tev_xml2_el_list_append(&pers->ums_list, u);
  };
  if (net) append("080", ret->netto);
  for (xml2_list *lp = ret->auto_la_list; lp; lp = lp->next) {
    auto *a = static_cast<const ke_xml_ret_personal_mo_auto_la *>(lp->v);
    if (!a || !a->la) continue;
    int n = std::atoi(a->la);
    const l_xml2_el_firma_la *fla = nullptr;
    // Wage types are compared as numbers, so "80" and "080" match, and the first company entry
    // wins. With firma null no wage type is left out for its average.
    for (xml2_list *fp = firma ? firma->la_list : nullptr; fp; fp = fp->next) {
      auto *c = static_cast<const l_xml2_el_firma_la *>(fp->v);
      if (c && c->la && std::atoi(c->la) == n) {
        fla = c;
        break;
      }
    }
    if (fla && (is_nb(fla->fl_auto_schnitt, "Tagesschnitt verwenden") ||
                is_nb(fla->fl_auto_schnitt, "Stundenschnitt verwenden")))
      continue;
    // A payment the service numbered itself (net pay of 2009) is not added twice.
    if (a->seqnr && n == 80) {
      bool held = false;
      for (xml2_list *up = pers->ums_list; up && !held; up = up->next) {
        auto *u = static_cast<const l_xml2_el_personal_ums *>(up->v);
        held = u && u->la && std::atoi(u->la) == 80 && is_nb(u->seqnr, a->seqnr);
      }
      if (held) continue;
    }
    char la[16];
    std::snprintf(la, sizeof la, "%03d", n);
    append(la, a->betrag);
  }
  (void)year;
  if (savePersonalXML(pers, path, fkn, KE_PERSONAL_NEU_TYPE, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int keNbProcess(tevqKesaIf *kesa, int pnr, int mo, int year, int *kind, bool offerLsum,
                bool lsumOnly, bool ask, bool carry, const ke_xml_ret_personal_mo *ret,
                std::string *created, tev_el_estack *estack) {
  TEV_ASSERT(kesa && kind && kesa->spool());
  const tevqKesaSpool &spool = *kesa->spool();
  const int fkn = kesa->currentFkn(), curYear = kesa->currentYear(), curMo = kesa->currentMo();
  if (created) created->clear();

  // 1. The master file of the current period: entry and exit dates.
  std::string master = filePath(spool, SPOOL_FT_PERSONAL, fkn, curYear, curMo, pnr, 0, 0);
  std::string edat, adat;
  {
    PersonalDoc doc;
    doc.p = personalParse(master.c_str(), fkn, estack);
    if (!doc.p || !doc.p->personal) {
      tev_err_push(estack, -1, "%s: personalParse() fails", TEV_LOC);
      return 1;
    }
    // Taken from the current master because the source chosen below may be an older file; both
    // copies are given these dates. The strings outlive the document, which is freed at the end of
    // this block.
    if (doc.p->personal->edat) edat = doc.p->personal->edat;
    if (doc.p->personal->adat) adat = doc.p->personal->adat;
  }
  // 2., 3. The earlier file and the kind.
  std::string earlier = keNbEarlierFile(spool, fkn, pnr, mo, year, curMo);
  if (ask) *kind = askKind(!earlier.empty(), offerLsum, lsumOnly, pnr, mo, year);
  if (*kind == KE_NB_KIND_NONE) return 0;
  TEV_ASSERT(*kind == KE_NB_KIND_NEU || *kind == KE_NB_KIND_NACH || *kind == KE_NB_KIND_LSUM);

  // 4. Source.
  std::string source = earlier;
  // Wage sums without an earlier file follow on from the nearest wage-sum file of the same year:
  // for month 5, the months 4, 3, 2 and 1 are tried in the current folder. If none exists, the
  // master is the source.
  if (source.empty() && *kind == KE_NB_KIND_LSUM) {
    for (int m = mo - 1; m >= 1 && source.empty(); --m)
      if (spool.fileExists(SPOOL_FT_PERSONAL_LSUM, fkn, curYear, curMo, pnr, m, year))
        source = filePath(spool, SPOOL_FT_PERSONAL_LSUM, fkn, curYear, curMo, pnr, m, year);
  }
  if (source.empty()) source = master;

  // 5. Target.
  std::string target = filePath(spool, spoolKind(*kind), fkn, curYear, curMo, pnr, mo, year);

  // The constants of the recalculated year.
  const mx_const *constants = kesa->currentConst();
  // Owns the constants only when they are loaded here for another year; those of kesa are not
  // freed.
  std::unique_ptr<mx_const, void (*)(mx_const *)> own(nullptr, mx_const_free);
  if (!constants || constants->year != year) {
    own.reset(mx_const_init(year, nullptr, 0));
    constants = own.get();
    if (!constants) {
      tev_err_push(estack, -1, "%s: mx_const_init_y(%04d) fails", TEV_LOC, year);
      return 1;
    }
  }
  const ke_xml_config *config = kesa->config();
  bool autoTransfer = !(config && is_nb(config->fl_in_dis_auto_uerst, "1"));
  const l_xml2_el_firma *firma = kesa->currentFirma();
  bool cut = kesa->isModuleActivate("kuerzung_nach_kalendertagen") && firma &&
             is_nb(firma->fl_knk, "on");
  // The company file comes from the folder of the recalculated month, whereas the target lies in
  // that of the current period.
  std::string firmaPath = filePath(spool, SPOOL_FT_FIRMA, fkn, year, mo, 0, 0, 0);

  // 6. The copy.
  int incomplete = 0;
  if (copyPersonalXML(source.c_str(), target.c_str(), fkn, 0, mo, year, docType(*kind), -1.0,
                      nullptr, &incomplete, constants, firmaPath.c_str(), false, carry,
                      autoTransfer, edat.empty() ? nullptr : edat.c_str(),
                      adat.empty() ? nullptr : adat.c_str(), nullptr, cut, estack) != 0) {
    tev_err_push(estack, -1, "%s: copyPersonalXML() fails", TEV_LOC);
    return 1;
  }
  if (created) *created = target;
  if (*kind != KE_NB_KIND_NEU) return 0;

  // 7. The service's results, then the base of the new calculation.
  if (keNbMergeRet(ret, firma, fkn, year, target.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: mergeRet() fails", TEV_LOC);
    kesa->errMessage((std::string("Ooops! interner fehler bei:\n") + TEV_LOC).c_str(), estack);
  }
  // Copied after the merge so that the base contains the merged payments too. Unlike the first
  // copy, this one passes no company file and no automatic transfer.
  std::string base = filePath(spool, SPOOL_FT_PERSONAL_BASE, fkn, curYear, curMo, pnr, mo, year);
  if (copyPersonalXML(target.c_str(), base.c_str(), fkn, 0, mo, year, nullptr, -1.0, nullptr,
                      &incomplete, constants, nullptr, false, carry, false,
                      edat.empty() ? nullptr : edat.c_str(), adat.empty() ? nullptr : adat.c_str(),
                      nullptr, cut, estack) != 0) {
    tev_err_push(estack, -1, "%s: copyPersonalXML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

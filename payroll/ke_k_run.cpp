#include "ke_k_run.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "firma_files.h"
#include "globals_company.h"
#include "ke_number_shown.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_famt_fit.h"
#include "ke_xml_k_firma.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const_xgen.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevq_kesa_hign_list.h"

namespace {

bool on(const char *v) { return v && ke_xml_same_text(v, "on"); }
const char *str_k_run(const char *v) { return v ? v : ""; }

int suppressed(int id, int pnr, void *ctx) {
  const auto *hign = static_cast<const tevq_kesa_hign_list *>(ctx);
  return tevq_kesa_hign_list_has(hign, id) || (pnr >= 0 && tevq_kesa_hign_list_has_pnr(hign, pnr, id));
}

// The period's message list as the run builds it: each file's messages are
// gathered in a list of their own, filtered and then joined at the kept end,
// so that neither appending nor counting walks the messages found so far.
struct PeriodKRun {
  ke_xml_k *list;
  xml2_list **tail;
  int total = 0;                     // messages in list
  std::unordered_set<int> pnrs;      // employee numbers of the locators in list

  explicit PeriodKRun(ke_xml_k *l) : list(l), tail(&l->msg_list) {
    for (; *tail; tail = &(*tail)->next) note(*tail);
  }
  void note(const xml2_list *n) {
    ++total;
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    if (m && m->locator) pnrs.insert(ke_xml_k_locator_pnr(m->locator));
  }
  // Moves the messages of part to the end of the list.
  void join(xml2_list *part) {
    *tail = part;
    for (; *tail; tail = &(*tail)->next) note(*tail);
  }
  // Suppressed hints dropped from the whole list (the end found again).
  void removeHign(const tevq_kesa_hign_list *hign) {
    keKRemoveHign(list, hign);
    total = 0;
    for (tail = &list->msg_list; *tail; tail = &(*tail)->next) ++total;
  }
};

// Drops the suppressed hints of messages not yet in the period's list.
void removeHignOf(xml2_list **part, const tevq_kesa_hign_list *hign) {
  ke_xml_k one{};
  one.msg_list = *part;
  keKRemoveHign(&one, hign);
  *part = one.msg_list;
}

// Owns the documents read for one file.
struct DocsKRun {
  ke_xml_personal *pp = nullptr, *base = nullptr, *main = nullptr;
  ~DocsKRun() {
    ke_xml_personal_free(pp);
    ke_xml_personal_free(base);
    ke_xml_personal_free(main);
  }
};

ke_xml_personal *read(const keKRunEnv &env, const std::string &path, tev_el_estack *st) {
  ke_xml_personal *doc = personalParse(path.c_str(), env.base.fkn, st);
  if (!doc || !doc->personal) {
    ke_xml_personal_free(doc);
    tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
    return nullptr;
  }
  env.base.logLoaded(path.c_str());
  return doc;
}

bool hasEppPayment(const l_xml2_el_personal *p) {
  if (on(p->fl_epp)) return true;
  for (const xml2_list *lp = p->ums_list; lp; lp = lp->next) {
    auto *u = static_cast<const l_xml2_el_personal_ums *>(lp->v);
    if (u && u->la && ke_xml_same_text(u->la, "634")) return true;
  }
  return false;
}

}  // namespace

void keKRemoveHign(ke_xml_k *list, const tevq_kesa_hign_list *hign) {
  TEV_ASSERT(list);
  if (!hign || (!hign->id_list && !hign->pnr_list)) return;
  ke_xml_k_remove_suppressed(list, suppressed, const_cast<tevq_kesa_hign_list *>(hign));
}

int keKRun(const keKRunEnv &env, int mode, int pnr, int mo, ke_xml_k *list, tevq_kesa_hign_list *hignOut,
           tev_el_estack *st) {
  TEV_ASSERT(list && env.constants);
  TEV_ASSERT(mode >= KE_K_MODE_ALL && mode <= KE_K_MODE_PNR_NACH);
  TEV_ASSERT(mode < KE_K_MODE_PNR || pnr > 0);
  TEV_ASSERT(mode < KE_K_MODE_PNR_NEU || mo > 0);
  const int year = env.base.year, zrMo = env.base.mo, fkn = env.base.fkn;
  // The default wage types come from the installation's reference file: a
  // file without a table for the year is an error to report, not a reason
  // to end the program.
  if (mode != KE_K_MODE_FIRMA && !env.base.defLa) {
    tev_err_push(st, -1,
                 "%s: Die Standardlohnarten des Jahres %d fehlen (etc/def_la.xml des "
                 "Programmverzeichnisses).",
                 TEV_LOC, year);
    return 1;
  }
  const std::string dir = env.base.periodDir();
  std::unique_ptr<tevq_kesa_hign_list, void (*)(tevq_kesa_hign_list *)> local(
      hignOut ? nullptr : tevq_kesa_hign_list_new(), tevq_kesa_hign_list_free);
  tevq_kesa_hign_list *hign = hignOut ? hignOut : local.get();

  const std::string firmaPath = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  ke_xml_firma *firmaDoc = parseFirma(firmaPath.c_str(), fkn, st);
  if (!firmaDoc || !firmaDoc->firma) {
    ke_xml_firma_free(firmaDoc);
    tev_err_push(st, -1, "%s: loadFirmaXML() fails", TEV_LOC);
    return 1;
  }
  env.base.logLoaded(firmaPath.c_str());
  const l_xml2_el_firma *pf = firmaDoc->firma;
  tevq_kesa_hign_list_add_firma(hign, pf);

  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, st) != 0) {
    ke_xml_firma_free(firmaDoc);
    return 1;
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  });

  PeriodKRun period(list);
  const bool eppActive = mode == KE_K_MODE_ALL && year == 2022 && (zrMo == 8 || zrMo == 9);
  bool eppFound = false;
  int employees = 0;
  int rc = 0;
  for (const std::string &name : names) {
    int fpnr = 0, fmo = 0, fyear = 0, kind = 0;
    tevqKesaSpool::parseFileName(name.c_str(), &fpnr, &fmo, &fyear, &kind);
    if (fpnr == 0 || kind > SPOOL_FT_PERSONAL_NACH) continue;
    switch (mode) {
      case KE_K_MODE_PNR:
        if (fpnr != pnr || kind != SPOOL_FT_PERSONAL) continue;
        break;
      case KE_K_MODE_PNR_NEU:
        if (fpnr != pnr || kind != SPOOL_FT_PERSONAL_NEU || fmo != mo) continue;
        break;
      case KE_K_MODE_PNR_NACH:
        if (fpnr != pnr || kind != SPOOL_FT_PERSONAL_NACH || fmo != mo) continue;
        break;
      default:
        break;
    }
    DocsKRun docs;
    docs.pp = read(env, dir + "/" + name, st);
    if (!docs.pp) {
      rc = 1;
      break;
    }
    const l_xml2_el_personal *pp = docs.pp->personal;
    std::string path = std::string("PERSONAL>PERSONAL#") + str_k_run(pp->pnr);
    std::string headingText;
    const l_xml2_el_personal *pbase = nullptr, *pmain = nullptr;
    if (kind != SPOOL_FT_PERSONAL) {
      const bool neu = kind == SPOOL_FT_PERSONAL_NEU;
      char buf[64];
      std::snprintf(buf, sizeof buf, ">%s#%02d", neu ? "NE" : "NA", fmo);
      path += buf;
      std::snprintf(buf, sizeof buf, " %sberechnung %02d.%04d", neu ? "Neu" : "Nach", fmo, year);
      headingText = buf;
      const std::string mainPath = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, fpnr, 0, 0, dir.c_str());
      const std::string basePath =
          neu ? tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_BASE, fpnr, fmo, fyear, dir.c_str())
              : mainPath;
      docs.base = read(env, basePath, st);
      docs.main = docs.base ? read(env, mainPath, st) : nullptr;
      if (!docs.base || !docs.main) {
        rc = 1;
        break;
      }
      pbase = docs.base->personal;
      pmain = docs.main->personal;
    }
    const tevq_kesa_hign_list_pnr *hignPnrs = hign->pnr_list;
    tevq_kesa_hign_list_add_pnr(hign, pmain ? pmain : pp);
    const int before = period.total;
    xml2_list *fileMsgs = nullptr;
    if (kind == SPOOL_FT_PERSONAL && !ke_xml_same_text(str_k_run(pp->pgrp), "102") &&
        !(pp->is_del && *pp->is_del))
      ++employees;
    if (mode != KE_K_MODE_FIRMA) {
      if (kind == SPOOL_FT_PERSONAL && year == 2022 && zrMo >= 8 && env.elstam) {
        std::string text = env.elstam(fpnr, zrMo);
        if (text.empty()) text = env.elstam(fpnr, zrMo == 1 ? 12 : zrMo - 1);
        if (!text.empty()) ke_xml_set_text(&docs.pp->personal->ke_internal, text.c_str());
      }
      if (ke_xml_k_mx_personal3(&fileMsgs, env.flags, pf, pp, pbase, pmain, env.banken,
                                path.c_str(), kind, year, kind ? fmo : zrMo, env.kk2, env.bv,
                                env.bg, nullptr, env.base.defLa, env.constants, st) != 0) {
        tev_err_push(st, -1, "%s: ke_xml_k_mx_personal3() fails", TEV_LOC);
        period.join(fileMsgs);  // the list keeps what was found
        rc = 1;
        break;
      }
    }
    // The messages found before stay as they are unless this file brought the
    // first suppressed hints of an employee number those messages name.
    if (hign->pnr_list != hignPnrs && period.pnrs.count(hign->pnr_list->pnr)) {
      period.join(fileMsgs);
      period.removeHign(hign);
    } else {
      removeHignOf(&fileMsgs, hign);
      period.join(fileMsgs);
    }
    if (eppActive && !eppFound && hasEppPayment(pp)) eppFound = true;
    if (period.total != before) {
      // Record values go into rich text: escaped. The number in the form the
      // employee list shows it.
      const std::string p = ke_xml_k_esc(ke_number_shown(pp->pnr).c_str()),
                        n = ke_xml_k_esc(pp->name),
                        v = ke_xml_k_esc(pp->vname);
      xml2_list *head = nullptr;
      ke_xml_k_msg_add(&head, KE_K_TYPE_HEADING, nullptr, path.c_str(),
                       "Personal @%s@ %s, %s%s", p.c_str(), n.c_str(), v.c_str(),
                       headingText.c_str());
      period.join(head);
    }
  }

  if (rc == 0 && (mode == KE_K_MODE_ALL || mode == KE_K_MODE_FIRMA)) {
    // The company's messages, gathered apart like an employee's (the checks
    // of its lists only look at what they added themselves).
    xml2_list *firmaMsgs = nullptr;
    const char *limit = env.constants->ke_k_uml_pnr_limit;
    if (ke_xml_k_mx_firma(&firmaMsgs, env.flags, pf, env.banken, "FIRMA", env.kk2, env.bg,
                          nullptr, year, zrMo, env.base.defLa, env.constants, st) != 0) {
      tev_err_push(st, -1, "%s: ke_xml_k_mx_firma() fails", TEV_LOC);
      rc = 1;
    } else if (ke_xml_k_firma_uml(&firmaMsgs, pf, employees, year, zrMo, "FIRMA",
                                  limit ? std::atoi(limit) : 0, st) != 0) {
      tev_err_push(st, -1, "%s: ke_xml_k_firma_uml() fails", TEV_LOC);
      rc = 1;
    } else if (ke_xml_k_firma_bn_ag(&firmaMsgs, pf, env.kk2, env.bg, env.bv, "FIRMA", st) != 0) {
      tev_err_push(st, -1, "%s: ke_xml_k_firma_bn_ag() fails", TEV_LOC);
      rc = 1;
    } else {
      ke_xml_k_firma_famt_table(&firmaMsgs, env.flags, pf, env.famt, "FIRMA");
    }
    if (rc == 0 && eppActive && !eppFound) {
      ke_xml_k_msg_add(&firmaMsgs, KE_K_TYPE_HINT, "516", "FIRMA",
                       "Sie haben bei keinem <a href='%s'>Mitarbeiter</a> die Auszahlung der "
                       "Energiepreispauschale für die Abrechnung aktiviert.@@",
                       "PERSONAL");
    }
    // No suppressed hint was added since the last employee: the messages
    // found before stay.
    removeHignOf(&firmaMsgs, hign);
    if (firmaMsgs) ke_xml_k_msg_add(&firmaMsgs, KE_K_TYPE_HEADING, nullptr, "FIRMA", "Firma");
    period.join(firmaMsgs);
  }
  ke_xml_firma_free(firmaDoc);
  // A message that two checks (or an employee's and the company's) both
  // found is shown once, and each heading's messages stand together.
  ke_xml_k_tidy(list);
  return rc;
}

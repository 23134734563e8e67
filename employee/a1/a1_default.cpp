/*
 * Presets a new application from two sources that fill different fields, so they may run in either
 * order. The employee record sets its fields directly. The stored applications are read file by
 * file in name order and mostly fill what is still empty, so earlier files win. a1->type must be
 * set before the period is searched, because it decides which declarations are switched on.
 */
#include "a1_default.h"

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "ke_xml_a1.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevqKesaSpool.h"

namespace {

bool a1DefIsEmpty(const char *v) { return !v || !*v; }

void a1DefSetIfEmpty(char **field, const char *value) {
  if (a1DefIsEmpty(*field)) ke_xml_set_text(field, value);
}

// Takes what one employee's applications give; true once legal form and
// sector are both known.
bool a1DefTakeEmployer(const l_xml2_el_personal *p, l_xml2_el_a1_antrag *a1, bool *matched) {
  const l_xml2_el_a1_antrag *last = nullptr;
  // Legal form and sector are filled separately and may come from different applications. The
  // flags further down come from the last application in the list only.
  for (const xml2_list *l = p->a1_antrag_list; l; l = l->next) {
    const auto *x = static_cast<const l_xml2_el_a1_antrag *>(l->v);
    if (!x) continue;
    if (!a1DefIsEmpty(x->avag_ag_rechtsform))
      a1DefSetIfEmpty(&a1->avag_ag_rechtsform, x->avag_ag_rechtsform);
    if (!a1DefIsEmpty(x->avag_ag_sektor)) a1DefSetIfEmpty(&a1->avag_ag_sektor, x->avag_ag_sektor);
    last = x;
  }
  if (!last) return false;
  // Judged on a1, not on this file alone: a legal form from one file and a sector from another
  // together count as found.
  const bool found = !a1DefIsEmpty(a1->avag_ag_rechtsform) && !a1DefIsEmpty(a1->avag_ag_sektor);
  a1DefSetIfEmpty(&a1->fl_age_tv, "on");
  a1DefSetIfEmpty(&a1->fl_avag_ag_umsatz_25, last->fl_avag_ag_umsatz_25);
  a1DefSetIfEmpty(&a1->fl_avag_ag_anzan_25, last->fl_avag_ag_anzan_25);
  // Only the type of the last application is compared. The declarations are then set to "on", not
  // copied from it, and *matched keeps later files from repeating this.
  if (!*matched && ke_xml_same_text(last->type, a1->type)) {
    *matched = true;
    if (ke_xml_same_text(a1->type, "e")) {
      for (char **f : {&a1->e_fl_avag_age_i_unt2, &a1->e_fl_avag_age_i_aend,
                       &a1->e_fl_avag_age_i_andag, &a1->e_fl_avag_age_i_weiterb})
        ke_xml_set_text(f, "on");
    } else if (ke_xml_same_text(a1->type, "a")) {
      for (char **f : {&a1->a_fl_age_mbpflicht, &a1->a_fl_age_aend, &a1->a_fl_age_wb})
        ke_xml_set_text(f, "on");
    }
  }
  return found;
}

}  // namespace

void a1DefaultsFromEmployee(const l_xml2_el_personal *p, l_xml2_el_a1_antrag *a1) {
  if (!p || !a1) return;
  // kv is tested first; the person group matters only for its other values. p->kk goes to one of
  // two fields, depending on the branch.
  if (ke_xml_same_text(p->kv, "Erstattung private Krankenvers.")) {
    ke_xml_set_text(&a1->e_fl_gkv, "off");
    ke_xml_set_text(&a1->e_pkv_einzug_sgbiv_kk, p->kk);
  } else if (!ke_xml_same_text(p->pgrp, "106") && !ke_xml_same_text(p->pgrp, "109") &&
             !ke_xml_same_text(p->pgrp, "110")) {
    // Those three person groups leave the insurance open.
    ke_xml_set_text(&a1->e_fl_gkv, "on");
    ke_xml_set_text(&a1->e_gkv_kk, p->kk);
  }
  if (ke_xml_same_text(p->rv, "Erstattung Rentenversicherung")) {
    ke_xml_set_text(&a1->e_fl_bv, "on");
    ke_xml_set_text(&a1->e_bv, p->vk);
    ke_xml_set_text(&a1->e_bv_mnr, p->vk_mnr);
  }
  ke_xml_set_text(&a1->angtt_land, p->ang_tt1_2010);
}

int a1DefaultsFromPeriod(const char *dir, int fkn, l_xml2_el_a1_antrag *a1,
                         const std::function<void(const char *path)> &unreadable,
                         tev_el_estack *estack) {
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir, &names, estack) != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::listFiles() fails", TEV_LOC);
    return -1;
  }
  // The order decides which file's values stay. Names that differ only in case keep the order of
  // the listing, as the sort is stable.
  std::stable_sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()),
                                                  Qt::CaseInsensitive) < 0;
  });
  bool found = false, matched = false;
  int read = 0;
  for (const std::string &name : names) {
    // Both goals are needed to stop early, and different files may meet them.
    if (found && matched) break;
    const std::string path = std::string(dir) + "/" + name;
    int pnr = 0, mo = 0, year = 0, kind = -1;
    tevqKesaSpool::parseFileName(path.c_str(), &pnr, &mo, &year, &kind);
    if (kind != SPOOL_FT_PERSONAL) continue;
    ke_xml_personal *doc = personalParse(path.c_str(), fkn, estack);
    if (!doc || !doc->personal) {
      // A document without an employee counts as unreadable too, but still has to be freed.
      if (doc) ke_xml_personal_free(doc);
      tev_err_push(estack, -1, "%s: personalParse() fails", TEV_LOC);
      if (unreadable) unreadable(path.c_str());
      continue;
    }
    ++read;
    if (a1DefTakeEmployer(doc->personal, a1, &matched)) found = true;
    ke_xml_personal_free(doc);
  }
  // Because of the early stop this can be less than the number of master files; 0 is not an error.
  return read;
}

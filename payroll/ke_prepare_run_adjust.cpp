#include "ke_prepare_run_adjust.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common_xml.h"
#include "firma_files.h"
#include "globals_company.h"
#include "ke_run_env.h"
#include "ke_xml_a1.h"
#include "ke_xml_eau.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tevqKesaSpool.h"

namespace {

bool is_on(const char *text) { return ke_xml_same_text(text, "on"); }

void log_fmt(const keRunEnv &env, const char *fmt, const char *loc, const char *a,
             const char *b = nullptr, const char *c = nullptr) {
  char line[1200];
  snprintf(line, sizeof line, fmt, loc, a, b ? b : "", c ? c : "");
  env.logLine(line);
}

// Reads, changes and writes the files of one kind of the period folder in
// name order. change returns 1 when the record changed, 0 when not, -1 on
// failure (lines pushed).
template <class Doc, class Change>
int walk(const keRunEnv &env, const char *func, int kind, const tev_xml2_el_desc *doc_desc,
         tev_xml2_fp_new doc_new, tev_xml2_fp_free doc_free, Change change,
         tev_el_estack *estack) {
  const std::string dir = env.periodDir();
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, estack) != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::listFiles() fails", func);
    return 1;
  }
  for (const std::string &name : names) {
    if (tevqKesaSpool::fileType(QString::fromLatin1(name.c_str())) != kind) continue;
    const std::string path = dir + "/" + name;
    auto *doc = static_cast<Doc *>(doc_new(nullptr, estack));
    if (commonParseXML(path.c_str(), doc, doc_desc, env.fkn, estack) != 0) {
      doc_free(doc);
      tev_err_push(estack, -1, "%s: commonParseXML() fails", func);
      return 1;
    }
    int rc = change(doc, path.c_str());
    if (rc > 0) {
      log_fmt(env, "%s: wr '%s'", func, path.c_str());
      if (commonWriteXML(path.c_str(), doc, doc_desc, env.fkn, 0, estack) != 0) {
        doc_free(doc);
        tev_err_push(estack, -1, "%s: commonWriteXML() fails", func);
        return 1;
      }
      env.logSaved(path.c_str());
    }
    doc_free(doc);
    if (rc < 0) return 1;
  }
  return 0;
}

template <class Change>
int walk_personal(const keRunEnv &env, const char *func, Change change, tev_el_estack *estack) {
  return walk<ke_xml_personal>(
      env, func, SPOOL_FT_PERSONAL, ke_xml_personal_desc, ke_xml_personal_new,
      ke_xml_personal_free,
      [&](ke_xml_personal *doc, const char *path) -> int {
        if (!doc->personal) {
          tev_err_push(estack, -1, "%s: '%s' holds no employee record", func, path);
          return -1;
        }
        return change(doc->personal, path);
      },
      estack);
}

}  // namespace

int keRunAddEpp(const keRunEnv &env, tev_el_estack *estack) {
  TEV_ASSERT(env.year == KE_EPP_YEAR && env.mo == KE_EPP_MO);
  const std::string func = TEV_LOC;
  log_fmt(env, "%s: '%s'", func.c_str(), env.periodDir());
  int rc = walk<ke_xml_firma>(
      env, func.c_str(), SPOOL_FT_FIRMA, ke_xml_firma_desc, ke_xml_firma_new, ke_xml_firma_free,
      [&](ke_xml_firma *doc, const char *path) -> int {
        if (!doc->firma) {
          tev_err_push(estack, -1, "%s: '%s' holds no company record", func.c_str(), path);
          return -1;
        }
        for (const xml2_list *lp = doc->firma->la_list; lp; lp = lp->next) {
          auto *la = static_cast<const l_xml2_el_firma_la *>(lp->v);
          if (la && ke_xml_same_text(la->la, KE_EPP_LA)) return 0;
        }
        const l_xml2_el_firma_la_def *def = nullptr;
        for (const xml2_list *lp = env.defLa ? env.defLa->la_list : nullptr; lp && !def;
             lp = lp->next) {
          auto *d = static_cast<const l_xml2_el_firma_la_def *>(lp->v);
          if (d && ke_xml_dec_value(d->la) == 634) def = d;
        }
        if (!def) {
          tev_err_push(estack, -1, "%s: getLaDef(%d) fails", func.c_str(), 634);
          return -1;
        }
        tev_xml2_el_list_prepend(&doc->firma->la_list, firmaNewDefaultLa(env.defLa, def));
        return 1;
      },
      estack);
  if (rc != 0) return rc;
  return walk_personal(
      env, func.c_str(),
      [&](l_xml2_el_personal *p, const char *) -> int {
        if (!is_on(p->fl_epp)) return 0;
        int highest = 0;
        for (const xml2_list *lp = p->ums_list; lp; lp = lp->next) {
          auto *u = static_cast<const l_xml2_el_personal_ums *>(lp->v);
          if (!u) continue;
          if (ke_xml_same_text(u->la, KE_EPP_LA)) return 0;
          highest = std::max(highest, ke_xml_dec_value(u->seqnr));
        }
        auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
        ke_xml_set_text(&u->la, KE_EPP_LA);
        ke_xml_set_text(&u->seqnr, tev_itoa(highest + 1));
        ke_xml_set_text(&u->betrag, KE_EPP_BETRAG);
        ke_xml_set_text(&u->fl_ke_gen, "on");
        tev_xml2_el_list_prepend(&p->ums_list, u);
        return 1;
      },
      estack);
}

int keRunCleanupEppGen(const keRunEnv &env, tev_el_estack *estack) {
  if (env.year != KE_EPP_YEAR || env.mo != KE_EPP_MO) return 0;
  const std::string func = TEV_LOC;
  log_fmt(env, "%s: '%s'", func.c_str(), env.periodDir());
  return walk_personal(
      env, func.c_str(),
      [&](l_xml2_el_personal *p, const char *) -> int {
        const bool epp = is_on(p->fl_epp);
        int removed = 0;
        for (xml2_list **lp = &p->ums_list; *lp;) {
          auto *u = static_cast<const l_xml2_el_personal_ums *>((*lp)->v);
          if (u && ke_xml_same_text(u->la, KE_EPP_LA) && (is_on(u->fl_ke_gen) || epp)) {
            xml2_list *gone = *lp;
            *lp = gone->next;
            tev_xml2_el_list_el_free(gone, l_xml2_el_personal_ums_free);
            ++removed;
          } else {
            lp = &(*lp)->next;
          }
        }
        return removed ? 1 : 0;
      },
      estack);
}

int keEauMarkSent(l_xml2_el_personal *p, const keRunEnv *env, const char *path) {
  if (!p || (p->is_del && *p->is_del)) return 0;
  int changed = 0;
  for (xml2_list *lp = p->eau_abfrage_list; lp; lp = lp->next) {
    auto *q = static_cast<l_xml2_el_eau_abfrage *>(lp->v);
    if (!q || !q->fl_status) continue;
    const char *next = nullptr;
    if (ke_xml_same_text(q->fl_status, "0")) next = "1";
    if (ke_xml_same_text(q->fl_status, "3")) next = "4";
    if (!next) continue;
    ke_xml_set_text(&q->fl_status, next);
    ++changed;
    if (env) {
      char line[1200];
      snprintf(line, sizeof line, "%s: mod '%s', EAU #%s '%s'", TEV_LOC, path ? path : "",
               q->seqnr ? q->seqnr : "", next);
      env->logLine(line);
    }
  }
  return changed;
}

bool keEauMarkedByRun(int year, int mo) { return year >= 2023; }

int keRunSetEauStat(const keRunEnv &env, tev_el_estack *estack) {
  const std::string func = TEV_LOC;
  log_fmt(env, "%s: '%s'", func.c_str(), env.periodDir());
  return walk_personal(
      env, func.c_str(),
      [&](l_xml2_el_personal *p, const char *path) -> int {
        return keEauMarkSent(p, &env, path) > 0 ? 1 : 0;
      },
      estack);
}

int keRunMarkA1Send(const keRunEnv &env, tev_el_estack *estack) {
  const std::string func = TEV_LOC;
  return walk_personal(
      env, func.c_str(),
      [&](l_xml2_el_personal *p, const char *) -> int {
        int changed = 0;
        for (xml2_list *lp = p->a1_antrag_list; lp; lp = lp->next) {
          auto *a = static_cast<l_xml2_el_a1_antrag *>(lp->v);
          if (!a || is_on(a->fl_send)) continue;
          ke_xml_set_text(&a->fl_send, "on");
          ++changed;
        }
        return changed ? 1 : 0;
      },
      estack);
}

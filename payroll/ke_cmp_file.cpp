/*
 * Computes what changed between two payroll files and hands the difference to a protocol, a
 * transfer package or both. A comparison judges the file kind by name, reads both documents into a
 * Docs holder, normalises the previous record, takes the difference and writes the protocol before
 * the package takes the difference over. Wage-sum files skip the comparison and travel whole.
 * Ownership is the thread to follow: Docs frees the documents on return, while a difference is
 * freed by hand until the package owns it. Two small helpers for protocol renderers stand at the
 * end.
 */
#include "ke_cmp_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QString>

#include "common_xml.h"
#include "ke_cmp_normalise.h"
#include "ke_prepare_run_adjust.h"
#include "ke_run_env.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_diff.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"

namespace {

const char kRemoved[] = "*";

// Null, an empty path and a directory all count as missing, so callers can pass an absent file
// without a check of their own.
bool file_exists(const char *path) {
  struct stat st {};
  return path && *path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool is_set(const char *text) { return text && *text; }

// The result points into path, so it lives no longer than path does. A path ending in a slash
// gives an empty name.
const char *base_name(const char *path) {
  const char *name = path;
  for (const char *p = path; *p; ++p)
    if (*p == '/') name = p + 1;
  return name;
}

int file_kind(const char *path) {
  return tevqKesaSpool::fileType(QString::fromLatin1(base_name(path)));
}

// The documents of one comparison; freed on every path.
struct Docs {
  // The first three members are filled by brace initialisation in this order; the two document
  // slots start as null.
  const tev_xml2_el_desc *doc_desc;
  tev_xml2_fp_new doc_new;
  tev_xml2_fp_free doc_free;
  void *prev = nullptr;
  void *cur = nullptr;

  ~Docs() {
    doc_free(prev);
    doc_free(cur);
  }
};

// The record (first element) of an employee or company document.
void *record_of(void *doc) { return doc ? *static_cast<void **>(doc) : nullptr; }

// The new document goes into the caller's slot before parsing, so Docs also frees it when parsing
// fails. A file that parses but holds no record is an error too; after a 0 the callers can use the
// record without a null check.
int read_doc(const keRunEnv &env, Docs &d, void **doc, const char *path, tev_el_estack *estack) {
  *doc = d.doc_new(nullptr, estack);
  if (commonParseXML(path, *doc, d.doc_desc, env.fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    return 1;
  }
  if (!record_of(*doc)) {
    tev_err_push(estack, -1, "%s: '%s' holds no record", TEV_LOC, path);
    return 1;
  }
  env.logLoaded(path);
  return 0;
}

// A value already in the difference wins. The text is duplicated because the difference and the
// current document are freed separately.
void copy_if_missing(char **dst, const char *src) {
  if (!*dst && src) *dst = tev_strdup(src);
}

// The fields that travel together: a changed part brings its partners along.
void complete_personal(l_xml2_el_personal *diff, const l_xml2_el_personal *cur) {
  // If ang_tt2 alone changed, ang_tt1 is added from the current record; a partner the current
  // record lacks stays null. The name parts below work the same way.
  if (diff->ang_tt1 || diff->ang_tt2) {
    copy_if_missing(&diff->ang_tt1, cur->ang_tt1);
    copy_if_missing(&diff->ang_tt2, cur->ang_tt2);
  }
  if (diff->name || diff->name_titel || diff->name_vsatz || diff->name_zsatz) {
    copy_if_missing(&diff->name, cur->name);
    copy_if_missing(&diff->name_titel, cur->name_titel);
    copy_if_missing(&diff->name_vsatz, cur->name_vsatz);
    copy_if_missing(&diff->name_zsatz, cur->name_zsatz);
  }
  // A changed cost-centre split travels whole.
  for (xml2_list *lp = diff->la_kost_list; lp; lp = lp->next) {
    auto *k = static_cast<l_xml2_el_personal_la_kost *>(lp->v);
    // Entries with another hint are left as the comparison made them.
    if (!k || !ke_xml_same_text(k->i_dml_hint, TEV_XML2_DML_HINT_UPD)) continue;
    const l_xml2_el_personal_la_kost *full = nullptr;
    for (const xml2_list *cp = cur->la_kost_list; cp && !full; cp = cp->next) {
      auto *c = static_cast<const l_xml2_el_personal_la_kost *>(cp->v);
      if (c && ke_xml_same_text(c->la, k->la)) full = c;
    }
    // With no current entry of the same la, the partial entry stays in the list.
    if (!full) continue;
    auto *copy = static_cast<l_xml2_el_personal_la_kost *>(
        l_xml2_el_personal_la_kost_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(copy, full, l_xml2_el_personal_la_kost_desc, 0);
    // The hint is set after the copy because the copied content comes from the current record, not
    // from the difference entry being replaced.
    ke_xml_set_text(&copy->i_dml_hint, TEV_XML2_DML_HINT_UPD);
    // Replacing the value and keeping the list node leaves the order unchanged and lets the loop
    // go on through lp->next.
    l_xml2_el_personal_la_kost_free(k);
    lp->v = copy;
  }
}

// An employee who left long ago: the previous record does not count in January.
bool old_exit(const keRunEnv &env, const l_xml2_el_personal *prev) {
  if (env.mo != 1 || !is_set(prev->is_del) || !is_set(prev->adat)) return false;
  int exit_year = ke_xml_digits_at(prev->adat, 6, 4);
  return exit_year >= 0 && exit_year < env.year - 99;
}

}  // namespace

int keRunCmpFile(const keRunEnv &env, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot, int protFlags,
                 const char *prev, const char *cur, bool skipDeleted, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  const bool has_prev = file_exists(prev);
  const bool has_cur = file_exists(cur);
  if (!has_prev && !has_cur) {
    tev_err_push(estack, -1, "%s: both files not exist ('%s'/'%s')", TEV_LOC, prev ? prev : "",
                 cur ? cur : "");
    return 1;
  }
  // One protocol bit is translated into the comparison's own flag; the protocol itself still gets
  // protFlags unchanged.
  const int cmp_flags = (protFlags & KE_CMP_PROT_FL_OFF) ? TEV_XML2_DIFF_FL_OFF : 0;

  // The previous file decides the kind when it exists. The current file's name is not checked
  // against it, so callers must pass two files of the same kind.
  const int kind = file_kind(has_prev ? prev : cur);
  const bool is_firma = kind == SPOOL_FT_FIRMA;
  switch (kind) {
    case SPOOL_FT_FIRMA:
    case SPOOL_FT_PERSONAL:
      break;
    case SPOOL_FT_PERSONAL_LSUM:
    case SPOOL_FT_FKN:
    case SPOOL_FT_NOTES:
      fprintf(stderr, "%s: warning; unsupported filetype: %d ('%s'/'%s')\n", TEV_LOC, kind,
              prev ? prev : "", cur ? cur : "");
      // Kinds that are not compared end with 0, so they do not count as a failure for the caller.
      return 0;
    default:
      return 0;
  }
  // Two levels of description are in use: desc describes the record that is compared, the one in
  // Docs the whole document that is parsed.
  const tev_xml2_el_desc *desc = is_firma ? l_xml2_el_firma_desc : l_xml2_el_personal_desc;
  const char *headline = is_firma ? "Firma" : "Personal";
  Docs d = is_firma ? Docs{ke_xml_firma_desc, ke_xml_firma_new, ke_xml_firma_free}
                    : Docs{ke_xml_personal_desc, ke_xml_personal_new, ke_xml_personal_free};

  // Normalising touches the previous record alone and must come before the comparison. Fields
  // removed here then show up as new if the current record has them.
  if (has_prev) {
    if (read_doc(env, d, &d.prev, prev, estack) != 0) return 1;
    if (is_firma) {
      keCmpNormaliseFirma(static_cast<l_xml2_el_firma *>(record_of(d.prev)), env.year, env.mo);
    } else {
      keCmpNormalisePersonal(static_cast<l_xml2_el_personal *>(record_of(d.prev)), env.year,
                             env.mo);
    }
  }
  const auto *prev_p = is_firma ? nullptr : static_cast<l_xml2_el_personal *>(record_of(d.prev));
  if (has_cur) {
    if (read_doc(env, d, &d.cur, cur, estack) != 0) return 1;
    auto *cur_p = is_firma ? nullptr : static_cast<l_xml2_el_personal *>(record_of(d.cur));
    // The previous document is already loaded at this point; the destructor of Docs frees it on
    // this return.
    if (skipDeleted && cur_p && is_set(cur_p->is_del)) return 0;
    // The queries travel as sent; the file itself changes only after the run
    // was handed over.
    if (env.markEauSent && cur_p) keEauMarkSent(cur_p, nullptr, nullptr);
  } else {
    // An employee deleted in the previous year is gone in January.
    if (!is_firma && env.mo == 1 && prev_p && is_set(prev_p->is_del)) return 0;
    // Apart from the January case above, a previous file without a current one is an error, not a
    // deletion to be reported.
    tev_err_push(estack, -1, "%s: '%s' not exists", TEV_LOC, cur ? cur : "");
    return 1;
  }
  void *cur_rec = record_of(d.cur);
  void *prev_rec = record_of(d.prev);
  // Without a previous record the employee takes the branch for new records below, so the whole
  // record travels. The document itself stays in d and is still freed.
  if (prev_p && old_exit(env, prev_p)) prev_rec = nullptr;

  tev_xml2_fp_new rec_new = is_firma ? l_xml2_el_firma_new : l_xml2_el_personal_new;
  tev_xml2_fp_free rec_free = is_firma ? l_xml2_el_firma_free : l_xml2_el_personal_free;
  // diff is not covered by Docs: each return from here on has to free it, unless the package has
  // taken it.
  void *diff = rec_new(nullptr, nullptr);
  int changed = 0;
  if (prev_rec) {
    if (tev_xml2_diff2(diff, &changed, prev_rec, cur_rec, desc, kRemoved, cmp_flags, estack) !=
        0) {
      rec_free(diff);
      tev_err_push(estack, -1, "%s: tev_xml2_diff2() fails", TEV_LOC);
      return 1;
    }
    if (changed && !is_firma)
      complete_personal(static_cast<l_xml2_el_personal *>(diff),
                        static_cast<const l_xml2_el_personal *>(cur_rec));
  } else {
    // New in the period: the whole record, every part inserted.
    tev_xml2_el_desc_el_copy(diff, cur_rec, desc, 1);
    // No comparison ran that could set this, and without it both the protocol and the package
    // would pass over the record.
    changed = 1;
  }

  // tev_xml2_diff_prot() reports success with a true value, the opposite of tev_xml2_diff2(),
  // which gives 0. prev_rec may be null here, for a new record.
  if (changed && prot &&
      !tev_xml2_diff_prot(prot, diff, prev_rec, headline, desc, protFlags, 0, estack)) {
    rec_free(diff);
    tev_err_push(estack, -1, "%s: tev_xml2_diff_prot() fails", TEV_LOC);
    return 1;
  }
  if (changed && pack) {
    if (is_firma) {
      // The package has one slot for the company; overwriting it would lose the first record.
      if (pack->firma) {
        rec_free(diff);
        tev_err_push(estack, -1, "%s: '%s': a second company record in one package", TEV_LOC,
                     cur);
        return 1;
      }
      pack->firma = static_cast<l_xml2_el_firma *>(diff);
    } else {
      auto *p = static_cast<l_xml2_el_personal *>(diff);
      // The days are computed again by the service.
      ke_xml_set_text(&p->st_tage, nullptr);
      // Both day fields are cleared after the protocol call, which therefore still had them.
      ke_xml_set_text(&p->sv_tage, nullptr);
      tev_xml2_el_list_append(&pack->personal_list, p);
    }
    // The package owns the record now; the null keeps the common rec_free() below from freeing it
    // a second time.
    diff = nullptr;
  }
  rec_free(diff);
  return 0;
}

int keRunCmpNeuNachFile(const keRunEnv &env, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot,
                        int protFlags, const char *dir, const char *path,
                        tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(path && dir);
  int pnr = 0, mo = 0, year = 0, kind = 0;
  tevqKesaSpool::parseFileName(path, &pnr, &mo, &year, &kind);
  // Other kinds are no error, so a caller may offer any file of the folder.
  if (kind != SPOOL_FT_PERSONAL_NEU && kind != SPOOL_FT_PERSONAL_NACH) return 0;
  const bool nach = kind == SPOOL_FT_PERSONAL_NACH;
  if (pnr < 1 || mo < 1) {
    tev_err_push(estack, -1, "%s: '%s': no personnel number or month in the name", TEV_LOC, path);
    return 1;
  }
  Docs d{ke_xml_personal_desc, ke_xml_personal_new, ke_xml_personal_free};
  if (read_doc(env, d, &d.cur, path, estack) != 0) return 1;

  // A back calculation (nach) is compared with the month's PERSONAL file, a new calculation with
  // its PERSONAL_BASE file, both looked up in dir.
  std::string base = tevqKesaSpool::fileName(nach ? SPOOL_FT_PERSONAL : SPOOL_FT_PERSONAL_BASE,
                                             pnr, mo, year, dir);
  if (!file_exists(base.c_str())) {
    const bool exported = env.info && is_set(env.info->ke_export);
    // The search for another base is open to new calculations of an exported period; a back
    // calculation without its base fails at once.
    if (nach || !exported) {
      tev_err_push(estack, -1, "%s: %s not exist", TEV_LOC, base.c_str());
      return 1;
    }
    // An exported period: the nearest earlier recalculation of the month in
    // this year, else the master file of the month's own period.
    const tevqKesaSpool *spool = env.owner->spool();
    std::string found;
    // In period 6 with a file for month 3, the folders of months 5 and 4 are tried, then the
    // master file in the folder of month 3. Within a folder the new calculation comes before the
    // back calculation. In period 4 the loop does not run and the master file is tried directly.
    for (int m = env.mo - 1; m > mo && found.empty(); --m) {
      const std::string mdir = spool->dirName(env.fkn, env.year, m);
      for (int k : {SPOOL_FT_PERSONAL_NEU, SPOOL_FT_PERSONAL_NACH}) {
        std::string cand = tevqKesaSpool::fileName(k, pnr, mo, year, mdir.c_str());
        fprintf(stderr, "%s: try base %s\n", TEV_LOC, cand.c_str());
        if (file_exists(cand.c_str())) {
          found = cand;
          break;
        }
      }
    }
    if (found.empty()) {
      const std::string mdir = spool->dirName(env.fkn, env.year, mo);
      std::string cand = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, mdir.c_str());
      fprintf(stderr, "%s: try base %s\n", TEV_LOC, cand.c_str());
      if (!file_exists(cand.c_str())) {
        tev_err_push(estack, -1, "%s: %s not exist", TEV_LOC, cand.c_str());
        return 1;
      }
      found = cand;
    }
    fprintf(stderr, "%s: fallback base %s\n", TEV_LOC, found.c_str());
    base = found;
  }
  if (read_doc(env, d, &d.prev, base.c_str(), estack) != 0) return 1;
  auto *base_rec = static_cast<l_xml2_el_personal *>(record_of(d.prev));
  keCmpNormaliseRecalcBase(base_rec, env.year, nach);

  const int cmp_flags = (protFlags & KE_CMP_PROT_FL_OFF) ? TEV_XML2_DIFF_FL_OFF : 0;
  auto *diff = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  int changed = 0;
  if (tev_xml2_diff2(diff, &changed, base_rec, record_of(d.cur), l_xml2_el_personal_desc,
                     kRemoved, cmp_flags, estack) != 0) {
    l_xml2_el_personal_free(diff);
    tev_err_push(estack, -1, "%s: tev_xml2_diff2() fails", TEV_LOC);
    return 1;
  }
  // Unlike keRunCmpFile(), this calls the protocol even when nothing changed.
  if (prot) {
    char headline[64];
    tev_sprintf(headline, sizeof headline, "%s %02d.%04d",
                nach ? "Personal Nachberechnung" : "Personal Neuberechnung", mo, env.year);
    if (!tev_xml2_diff_prot(prot, diff, base_rec, headline, l_xml2_el_personal_desc, protFlags,
                            0, estack)) {
      l_xml2_el_personal_free(diff);
      tev_err_push(estack, -1, "%s: tev_xml2_diff_prot() fails", TEV_LOC);
      return 1;
    }
  }
  if (pack) {
    // The entry is added for an unchanged recalculation as well, just without a personal record.
    // Its number is duplicated because base_rec is freed with d.
    auto *e = static_cast<ke_xml_pack_nb_lsum *>(ke_xml_pack_nb_lsum_new(nullptr, nullptr));
    e->pnr = tev_strdup(base_rec->pnr);
    e->mo = tev_strdup(tev_itoa(mo));
    e->year = tev_strdup(tev_itoa(year));
    e->type = tev_strdup(nach ? "NA" : "NE");
    if (changed) {
      e->personal = diff;
      // The entry owns the difference now; if nothing changed, or without a package, the call at
      // the end frees it.
      diff = nullptr;
    }
    tev_xml2_el_list_append(&pack->nb_lsum_list, e);
  }
  l_xml2_el_personal_free(diff);
  return 0;
}

int keRunProcessLsum(const keRunEnv &env, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot,
                     int protFlags, const char *path, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  int pnr = 0, mo = 0, year = 0, kind = 0;
  tevqKesaSpool::parseFileName(path, &pnr, &mo, &year, &kind);
  TEV_ASSERT(kind == SPOOL_FT_PERSONAL_LSUM);  // callers pick wage-sum files by name
  // Without a package the file is not even read, so a damaged one goes unnoticed here.
  if (!pack) return 0;
  Docs d{ke_xml_personal_desc, ke_xml_personal_new, ke_xml_personal_free};
  if (read_doc(env, d, &d.cur, path, estack) != 0) return 1;
  auto *doc = static_cast<ke_xml_personal *>(d.cur);
  auto *e = static_cast<ke_xml_pack_nb_lsum *>(ke_xml_pack_nb_lsum_new(nullptr, nullptr));
  e->pnr = tev_strdup(doc->personal->pnr);
  e->mo = tev_strdup(tev_itoa(mo));
  e->year = tev_strdup(tev_itoa(year));
  e->type = tev_strdup("LSUM");
  e->personal = doc->personal;
  // The record moves from the document to the entry without a copy. Without this null the
  // destructor of Docs would free what the package now holds.
  doc->personal = nullptr;
  tev_xml2_el_list_append(&pack->nb_lsum_list, e);
  return 0;
}

bool keDiffProtSkip13Plus(xml2_list **cursor, int mo) {
  TEV_ASSERT(cursor);
  xml2_list *lp = *cursor;
  if (!lp || mo <= 12) return false;
  auto *el = static_cast<const tev_xml2_diff_prot_el *>(lp->v);
  if (!el || !ke_xml_same_text(el->fl_hd, "1") || !ke_xml_same_text(el->name, "Personal"))
    return false;
  // The cursor stops on the last line before the next level 0, so a caller's usual step to next
  // lands on that line. With no such line it stops at the end of the list, never on null. When
  // false is returned the cursor has not moved.
  while (lp->next) {
    auto *next = static_cast<const tev_xml2_diff_prot_el *>(lp->next->v);
    if (next && ke_xml_same_text(next->level, "0")) break;
    lp = lp->next;
  }
  *cursor = lp;
  return true;
}

// The next call on the same thread overwrites the text, so two results cannot be used in one print
// call. 7 gives "07".
const char *keFmt02d(int n) {
  TEV_ASSERT(n <= 31 && n > 0);
  thread_local char buf[3];
  buf[0] = static_cast<char>('0' + n / 10);
  buf[1] = static_cast<char>('0' + n % 10);
  buf[2] = '\0';
  return buf;
}

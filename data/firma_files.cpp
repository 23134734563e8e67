/*
 * Loads, saves and copies a company's record, builds a new one from the default wage types, and
 * finds the directory of the preceding period. Reading and writing go through the common XML
 * functions, with fkn choosing the key, and a failure is pushed on estack before the caller gets
 * null or 1. copyFirma is where the period changes meet: it parses one file, applies the
 * conversions that month and year call for, and writes the result to another path. The conversions
 * edit the record in memory and save nothing themselves. Records returned by the parse and new
 * functions belong to the caller, while returned texts live in per-thread buffers that a later
 * call on the same thread overwrites.
 */
#include "firma_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "common_xml.h"
#include "globals_company.h"
#include "ke_la_attr.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"

namespace {

// Replaces a record text by a copy of value (null clears it).
bool bit(uint64_t attr, int n) { return (attr >> n) & 1u; }

// The attribute word is stored as decimal text. It is made unsigned so that bit() can shift it
// without dragging a sign bit along.
uint64_t attr_word(const char *attr_val) { return static_cast<uint64_t>(tev_atoll(attr_val)); }

// A null text is in no list, so the conversions pass over records that have no number, and a match
// guarantees that text can be printed.
bool in_list(const char *text, const char *const *list, size_t n) {
  if (!text) return false;
  for (size_t i = 0; i < n; ++i)
    if (ke_xml_same_text(text, list[i])) return true;
  return false;
}

// The first default wage type of the list whose number equals la.
const l_xml2_el_firma_la_def *default_la_find(const ke_xml_def_la *def_la, const char *la) {
  // A missing table, or a null or empty number, finds nothing. Otherwise the parsed values are
  // compared, not the spellings, and the first match in list order wins.
  if (!def_la || !la || !*la) return nullptr;
  const int nr = ke_xml_dec_value(la);
  for (const xml2_list *lp = def_la->la_list; lp; lp = lp->next) {
    auto *dpla = static_cast<const l_xml2_el_firma_la_def *>(lp->v);
    TEV_ASSERT(dpla);
    if (dpla->la && ke_xml_dec_value(dpla->la) == nr) return dpla;
  }
  return nullptr;
}

// February 2020: the health insurer 15035218 became 48698890.
void conv_kk_2020(l_xml2_el_firma *firma) {
  for (xml2_list *lp = firma->kk_list; lp; lp = lp->next) {
    auto *pkk = static_cast<l_xml2_el_firma_kk *>(lp->v);
    TEV_ASSERT(pkk);
    if (pkk->bn && ke_xml_same_text(pkk->bn, "15035218")) ke_xml_set_text(&pkk->bn, "48698890");
  }
}

// A path that cannot be examined counts as no directory. A symbolic link is followed to its
// target.
bool is_dir(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A target of 0 means the code stands for itself: 11 and 15 give 10, 14 gives 14, and 99, which is
// not listed, gives 0. The pair {0, 0} ends the search, so new entries must go before it.
const code_pair kFirmaNavCodes[] = {
    {10, 0}, {11, 10}, {15, 10}, {14, 0}, {12, 0}, {41, 0}, {43, 0}, {42, 0}, {44, 0},
    {59, 0}, {13, 0},  {60, 0},  {62, 0}, {80, 0}, {70, 0}, {86, 0}, {87, 0}, {98, 0},
    {89, 0}, {90, 0},  {61, 0},  {81, 0}, {83, 0}, {82, 0}, {45, 0}, {0, 0},
};

}  // namespace

ke_xml_firma *parseFirma(const char *path, int fkn, tev_el_estack *estack) {
  return parseFirmaStamped(path, fkn, nullptr, estack);
}

// A null stamp selects the plain read. The result may still have a null firma when the file holds
// no company record, so callers must test for it.
ke_xml_firma *parseFirmaStamped(const char *path, int fkn, tev_file_stamp *stamp,
                                tev_el_estack *estack) {
  TEV_ASSERT(estack);
  auto *mp = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, estack));
  const int rc = stamp ? commonParseXMLStamped(path, mp, ke_xml_firma_desc, fkn, 0, stamp, estack)
                       : commonParseXML(path, mp, ke_xml_firma_desc, fkn, estack);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    ke_xml_firma_free(mp);
    return nullptr;
  }
  // The mark exists only in files: saveFirmaXMLChecked sets it around the write, and it is dropped
  // here so that the record in memory does not carry it.
  if (mp->firma) ke_xml_set_text(&mp->firma->fl_plenk, nullptr);
  return mp;
}

// The text stays valid until the next call on the same thread. A record without a name gives an
// empty text, which callers can tell from the null of a failure.
const char *firmaNameXML(const char *path, int fkn, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  thread_local char name[512];
  ke_xml_firma *mp = parseFirma(path, fkn, estack);
  if (!mp) {
    tev_err_push(estack, -1, "%s: parseFirma() fails", TEV_LOC);
    return nullptr;
  }
  if (!mp->firma) {
    // A file without its company record comes from outside: an error, not a stop.
    tev_err_push(estack, -1, "%s: %s: no FIRMA record", TEV_LOC, path);
    ke_xml_firma_free(mp);
    return nullptr;
  }
  tev_str_ncopy(name, mp->firma->firma ? mp->firma->firma : "", sizeof name - 1);
  ke_xml_firma_free(mp);
  return name;
}

int saveFirmaXML(l_xml2_el_firma *firma, const char *path, int fkn, tev_el_estack *estack) {
  return saveFirmaXMLChecked(firma, path, fkn, nullptr, estack);
}

// The caller keeps ownership of firma whether or not the write succeeds. With a null stamp, as
// saveFirmaXML passes, there is no earlier version to compare with.
int saveFirmaXMLChecked(l_xml2_el_firma *firma, const char *path, int fkn, tev_file_stamp *stamp,
                        tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(firma);
  auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, estack));
  // The document only borrows the record for the duration of the write.
  doc->firma = firma;
  doc->tev_xml2_main = commonNewHeader(KE_FIRMA_TYPE);
  ke_xml_set_text(&firma->fl_plenk, KE_FIRMA_PLENK_MARK);
  int rc = commonWriteXMLChecked(path, nullptr, doc, ke_xml_firma_desc, fkn, 0, stamp, estack);
  // Cleared before rc is looked at, so a failed write leaves no mark in the caller's record
  // either.
  ke_xml_set_text(&firma->fl_plenk, nullptr);
  // Detached first, because freeing the document would otherwise free the caller's record with it.
  doc->firma = nullptr;
  ke_xml_firma_free(doc);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Translates the bits of the default's attribute word into the flags of a new record. def_la
// serves only to look up the base wage type and may be null, in which case nothing is inherited.
l_xml2_el_firma_la *firmaNewDefaultLa(const ke_xml_def_la *def_la,
                                      const l_xml2_el_firma_la_def *dpla) {
  TEV_ASSERT(dpla);
  const uint64_t attr = attr_word(dpla->attr_val);
  auto *pla = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  ke_xml_set_text(&pla->la, dpla->la);
  ke_xml_set_text(&pla->name, dpla->name);
  ke_xml_set_text(&pla->fl_inaktiv, "off");
  ke_xml_set_text(&pla->fl_disable_kost_ebb, "off");
  // Written as "on" or "off" in either case, whereas the flags below stay unset when their
  // condition does not hold.
  ke_xml_set_text(&pla->fl_sort_basic, bit(attr, 44) ? "on" : "off");
  if (bit(attr, 31)) ke_xml_set_text(&pla->fl_u1_erst, "on");
  bool auto_fix = bit(attr, 32);
  // Bit 13 lets a wage type take bit 32 from its base, one level deep only. With the word 8192
  // (bit 13) and a base whose word is 4294967296 (bit 32), fl_auto_fix becomes "on"; the base's
  // own base is not consulted.
  if (!auto_fix && bit(attr, 13)) {
    const l_xml2_el_firma_la_def *base = default_la_find(def_la, dpla->base_la);
    auto_fix = base && bit(attr_word(base->attr_val), 32);
  }
  if (auto_fix) ke_xml_set_text(&pla->fl_auto_fix, "on");
  if (laAttrIsBvErst(attr)) ke_xml_set_text(&pla->fl_bv_erst, "on");
  if (laAttrIsBgBrutto(attr)) ke_xml_set_text(&pla->fl_bg, "on");
  // The sense is inverted here: the mark is set when bit 39 is clear.
  if (!bit(attr, 39)) ke_xml_set_text(&pla->kz_pf, "1");
  return pla;
}

// Without def_la the record still gets its group, user and flags, but an empty wage type list.
l_xml2_el_firma *firmaNewDefault(const ke_xml_def_la *def_la) {
  auto *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  ke_xml_set_text(&firma->werktage, ".....  ");
  auto *grp = static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
  ke_xml_set_text(&grp->nr, "001");
  ke_xml_set_text(&grp->name, "Allgemein");
  auto *user = static_cast<l_xml2_el_psgrp_user *>(l_xml2_el_psgrp_user_new(nullptr, nullptr));
  ke_xml_set_text(&user->name, "ke");
  tev_xml2_el_list_append(&grp->user_list, user);
  tev_xml2_el_list_append(&firma->psgrp_list, grp);
  ke_xml_set_text(&firma->kz_uml, "1");
  ke_xml_set_text(&firma->fl_uml_insolvenz, "on");
  ke_xml_set_text(&firma->fl_kug_kv_freiw_pfl, "off");
  ke_xml_set_text(&firma->fl_sepa, "on");
  ke_xml_set_text(&firma->fl_eau_archivieren, "on");
  if (def_la) {
    for (const xml2_list *lp = def_la->la_list; lp; lp = lp->next) {
      auto *dpla = static_cast<const l_xml2_el_firma_la_def *>(lp->v);
      TEV_ASSERT(dpla);
      // Only defaults with bit 26 (67108864) set go into a new company; the others are skipped.
      if (!bit(attr_word(dpla->attr_val), 26)) continue;
      // Prepending reverses the order: defaults A, B, C end up as C, B, A.
      tev_xml2_el_list_prepend(&firma->la_list, firmaNewDefaultLa(def_la, dpla));
    }
  }
  return firma;
}

// Maps every listed number to a single new one. Entries are not merged, so two old numbers in one
// company leave two entries with the same number. The new number is not in the list, so a second
// run changes nothing.
int convFb36195(l_xml2_el_firma *firma) {
  static const char *const kOld[] = {
      "89869611", "87540905", "87104872", "86723072", "86702464", "86700985", "86300516",
      "85905047", "85506885", "85500801", "85102240", "85100670", "84700376", "83976491",
      "83900025", "83116946", "83111963", "83100061", "82706436", "82313863", "82300367",
      "81903592", "81120209", "81100067", "76513512", "75902236", "75141359", "75100566",
      "74702867", "74363195", "74306549", "73930758", "73922440", "73916943", "73170544",
      "73119118", "72700031", "72300106", "71952432", "71500139",
  };
  TEV_ASSERT(firma);
  for (xml2_list *lp = firma->kk_list; lp; lp = lp->next) {
    auto *pkk = static_cast<l_xml2_el_firma_kk *>(lp->v);
    TEV_ASSERT(pkk);
    if (in_list(pkk->bn, kOld, sizeof kOld / sizeof *kOld)) ke_xml_set_text(&pkk->bn, "87880235");
  }
  return 0;
}

int convFb84617(l_xml2_el_firma *firma) {
  static const struct {
    int fkn;
    int la;
  } kKeep[] = {
      {146252, 133}, {146252, 132}, {152900, 134}, {152910, 134}, {185330, 134}, {185330, 132},
      {185330, 133}, {185331, 134}, {185332, 133}, {200248, 132}, {201307, 133}, {201487, 132},
  };
  TEV_ASSERT(firma);
  // The exceptions are matched against the number stored in the record, not against the selector
  // used to read the file.
  const int fkn = ke_xml_dec_value(firma->fkn);
  for (xml2_list *lp = firma->la_list; lp; lp = lp->next) {
    auto *pla = static_cast<l_xml2_el_firma_la *>(lp->v);
    TEV_ASSERT(pla);
    // A missing number becomes 0 and so falls outside the range 132 to 134.
    const int la = pla->la ? ke_xml_dec_value(pla->la) : 0;
    if (la < 132 || la > 134) continue;
    bool keep = false;
    // An exception covers one exact pair: company 152900 keeps its 134 as it is, while its 132 and
    // 133 are still switched on.
    for (const auto &k : kKeep) keep = keep || (k.fkn == fkn && k.la == la);
    if (keep || ke_xml_same_text(pla->fl_bg, "on")) continue;
    ke_xml_set_text(&pla->fl_bg, "on");
    fprintf(stderr, "%s: %d fl_bg 1\n", TEV_LOC, la);
  }
  return 0;
}

int convFb87297(l_xml2_el_firma *firma) {
  static const char *const kOld[] = {
      "15087927", "29036720", "42884688", "44888436",
      "62279404", "67350937", "87661138", "87661183",
  };
  TEV_ASSERT(firma);
  for (xml2_list *lp = firma->bg2_list; lp; lp = lp->next) {
    auto *pbg = static_cast<l_xml2_el_firma_bg2 *>(lp->v);
    TEV_ASSERT(pbg);
    if (!in_list(pbg->bn, kOld, sizeof kOld / sizeof *kOld)) continue;
    // Logged before the replacement, while bn still holds the old number.
    fprintf(stderr, "%s: %s BN '%s' -> '14066582'\n", TEV_LOC, pbg->nr ? pbg->nr : "", pbg->bn);
    ke_xml_set_text(&pbg->bn, "14066582");
    // The whole address is replaced rather than edited, so no field of the old one survives beside
    // the new values.
    tev_xml2_cel_adr_free(pbg->adr);
    pbg->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    ke_xml_set_text(&pbg->adr->name, "BG Bau");
    ke_xml_set_text(&pbg->adr->str, "Hildegardstr. 29/30");
    ke_xml_set_text(&pbg->adr->plz, "10715");
    ke_xml_set_text(&pbg->adr->ort, "Berlin");
  }
  return 0;
}

// Rebuilds the list without the entries 120 and 121, keeping the order of the rest.
void resetHignJanuar(l_xml2_el_firma *firma) {
  TEV_ASSERT(firma);
  xml2_list *old = firma->hign_list;
  firma->hign_list = nullptr;
  for (xml2_list *lp = old; lp; lp = lp->next) {
    auto *p = static_cast<l_xml2_el_hign *>(lp->v);
    TEV_ASSERT(p);
    if (ke_xml_same_text(p->id, "120") || ke_xml_same_text(p->id, "121")) {
      fprintf(stderr, "%s: reset '%s'\n", TEV_LOC, p->id);
      continue;
    }
    // Kept entries are copied because the old list is freed below together with all its records.
    void *copy = l_xml2_el_hign_new(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(copy, p, l_xml2_el_hign_desc, 0);
    tev_xml2_el_list_append(&firma->hign_list, copy);
  }
  tev_xml2_el_list_free(old, l_xml2_el_hign_free);
}

// Header and fl_plenk go into the new file as they were read, since this path bypasses parseFirma
// and saveFirmaXML. January 2013, for example, runs two conversions and then the January reset;
// February 2020 runs only the insurer change.
int copyFirma(const char *src_path, const char *dst_path, int fkn, int mo, int year,
              tevqKesaSpool *spool, tev_el_estack *estack) {
  (void)spool;
  TEV_ASSERT(estack);
  auto *mp = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, estack));
  if (commonParseXML(src_path, mp, ke_xml_firma_desc, fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    ke_xml_firma_free(mp);
    return 1;
  }
  l_xml2_el_firma *firma = mp->firma;
  if (!firma) {
    tev_err_push(estack, -1, "%s: %s: no FIRMA record", TEV_LOC, src_path);
    ke_xml_firma_free(mp);
    return 1;
  }
  ke_xml_set_text(&firma->text_u, nullptr);
  for (xml2_list *lp = firma->kk_list; lp; lp = lp->next) {
    auto *pkk = static_cast<l_xml2_el_firma_kk *>(lp->v);
    TEV_ASSERT(pkk);
    ke_xml_set_text(&pkk->fl_zmv_bm, "off");
    ke_xml_set_text(&pkk->kunde_quellmarc_dorvin_is_imp, nullptr);
    ke_xml_set_text(&pkk->kunde_quellmarc_dorvin_is_cr, nullptr);
  }
  for (xml2_list *lp = firma->la_list; lp; lp = lp->next) {
    auto *pla = static_cast<l_xml2_el_firma_la *>(lp->v);
    TEV_ASSERT(pla);
    ke_xml_set_text(&pla->cr_mo, nullptr);
  }
  if (mo == 1 && year == 2009) {
    ke_xml_set_text(&firma->fl_uml_insolvenz, "on");
    xml2_list *old = firma->bv_list;
    // The list is rebuilt by moving records, not copying them; those with a null or empty bn stay
    // behind and are freed with the old list.
    firma->bv_list = nullptr;
    for (xml2_list *lp = old; lp; lp = lp->next) {
      auto *pbv = static_cast<l_xml2_el_firma_bv *>(lp->v);
      TEV_ASSERT(pbv);
      if (pbv->bn && *pbv->bn) {
        tev_xml2_el_list_append(&firma->bv_list, pbv);
        // The record now belongs to the new list. Without this, freeing the old list would destroy
        // it while it is still in use.
        lp->v = nullptr;
      }
    }
    tev_xml2_el_list_free(old, l_xml2_el_firma_bv_free);
  }
  if (mo == 1 && year == 2011 && convFb36195(firma) != 0) {
    tev_err_push(estack, -1, "%s: convFb36195() fails", TEV_LOC);
    ke_xml_firma_free(mp);
    return 1;
  }
  if (mo == 1 && year == 2013) {
    if (convFb84617(firma) != 0) {
      tev_err_push(estack, -1, "%s: convFb84617() fails", TEV_LOC);
      ke_xml_firma_free(mp);
      return 1;
    }
    if (convFb87297(firma) != 0) {
      tev_err_push(estack, -1, "%s: convFb87297() fails", TEV_LOC);
      ke_xml_firma_free(mp);
      return 1;
    }
  }
  if (mo == 2 && year == 2020) conv_kk_2020(firma);
  if (mo == 1) {
    l_xml2_el_firma_vw_free(firma->vw);
    // Must follow the free, since both the write and the final free of the document still go
    // through this pointer.
    firma->vw = nullptr;
    resetHignJanuar(firma);
  }
  int rc = 0;
  if (commonWriteXML(dst_path, mp, ke_xml_firma_desc, fkn, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    rc = 1;
  }
  ke_xml_firma_free(mp);
  return rc;
}

// On success none is false and the path stays valid until a later successful call on the same
// thread. When no directory is found the result is null and none, if given, is true.
const char *getPrevZRPath(const tevqKesaSpoolOwner *kesa, bool *none) {
  TEV_ASSERT(kesa);
  TEV_ASSERT(kesa->spool());
  thread_local std::string buf;
  if (none) *none = false;
  const tevqKesaSpool *spool = kesa->spool();
  const int fkn = kesa->currentFkn();
  const int year = kesa->currentYear();
  const int mo = kesa->currentMo();
  if (mo == 1) {
    // In January the search runs through the previous year from 30 down to 12 and takes the
    // highest number that exists: with directories 12 and 13 present, 13 wins. Nothing below 12 is
    // tried.
    for (int m = 30; m >= 12; --m) {
      const char *dir = spool->dirName(fkn, year - 1, m);
      if (is_dir(dir)) {
        // Copied, so the result does not depend on how long the text from dirName lasts.
        buf = dir;
        return buf.c_str();
      }
    }
  } else if (mo > 1) {
    // Later months look only at the number directly before, 13 at 12 for instance, and do not go
    // further back when that directory is missing.
    const char *dir = spool->dirName(fkn, year, mo - 1);
    if (is_dir(dir)) {
      buf = dir;
      return buf.c_str();
    }
  }
  // Also reached for a month below 1, which has no predecessor here.
  if (none) *none = true;
  return nullptr;
}

int firmaNavCode(int code) { return commonCodeLookup(kFirmaNavCodes, code); }

// Lookups in the reference data of the working state: wage types of the
// company and the default wage types, health insurers, tax offices.

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "globals.h"
#include "ke_ref_lookup.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_main_xgen.h"
#include "mx_misc_kk2_xgen.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_str.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

// Answers questions about reference data from two sources: the open company in firma_ and the
// shared tables in glob_. The methods mainly fill in defaults, such as the current year, and leave
// the search to free functions. Tax offices are loaded on first use through ldFinanzamt(), whereas
// the insurer lookups assert that their table is already there. sortFirmaLaList() is the one that
// changes company data, reordering its wage type list in place.
l_xml2_el_firma_la *tevqKesaState::getFirmaLa(int la) const { return firmaLaLookup(firma_, la); }

// The returned pointer refers to a buffer per thread that the next call overwrites, so copy the
// text before asking again. A company wage type without a name gives "", even for 98 and 99.
const char *tevqKesaState::getLaText(int la) const {
  thread_local std::string text;
  if (const l_xml2_el_firma_la *f = getFirmaLa(la))
    text = f->name ? f->name : "";
  else
    text = la == 98 ? "Bruttokürzung" : la == 99 ? "Fixbezug" : "";
  return text.c_str();
}

// Only a negative year means the current one; 0 is passed on as it is.
const l_xml2_el_firma_la_def *tevqKesaState::lookupDefLa(int la, int year) const {
  if (year < 0) year = currentYear_;
  return glob_ ? defLaCurrentLookup(glob_->def_la, year, la) : nullptr;
}

bool tevqKesaState::getLaVal(int la, int64_t *attr, int *base, double *value,
                             const l_xml2_el_firma *firma) const {
  return laValLookup(glob_ ? glob_->def_la : nullptr, currentYear_, firma ? firma : firma_, la,
                     attr, base, value);
}

// Text order applies without a configuration too.
int tevqKesaState::laSortSelect(int byNumber, int byText) const {
  if (config_ && !ke_xml_same_text(config_->disp_la_sort, "text")) return byNumber;
  return byText;
}

// Sorts the payload pointers and writes them back into the unchanged list nodes. By number, 120,
// 15, 98 becomes 15, 98, 120; equal keys keep their order.
void tevqKesaState::sortFirmaLaList() {
  TEVQ_ASSERT(firma_);
  std::vector<void *> v;
  for (xml2_list *l = firma_->la_list; l; l = l->next) {
    TEVQ_ASSERT(l->v);
    v.push_back(l->v);
  }
  if (v.size() < 2) return;
  auto la = [](void *p) {
    auto *e = static_cast<l_xml2_el_firma_la *>(p);
    return e->la ? atoi(e->la) : 0;
  };
  if (laSortSelect(1, 0)) {
    std::stable_sort(v.begin(), v.end(), [&](void *a, void *b) { return la(a) < la(b); });
  } else {
    std::stable_sort(v.begin(), v.end(), [](void *a, void *b) {
      const char *na = static_cast<l_xml2_el_firma_la *>(a)->name;
      const char *nb = static_cast<l_xml2_el_firma_la *>(b)->name;
      if (!na || !nb) return !na && nb;  // absent names first
      return tev_str_cmp_nocase(na, nb) < 0;
    });
  }
  size_t i = 0;
  for (xml2_list *l = firma_->la_list; l; l = l->next) l->v = v[i++];
  TEVQ_ASSERT(i == v.size());
}

mx_misc_kk2 *tevqKesaState::kkLookup(int bn) const {
  TEVQ_ASSERT(glob_ && glob_->kk2_main);
  if (bn == 0) return nullptr;
  return mx_misc_kk2_lookup(glob_->kk2_main->kk_list, bn);
}

// Without an open period, year and month 0 become today's year and month 1, not today's month.
mx_misc_kk2 *tevqKesaState::kkLookupCurrentSa(int bn, int *code, int year, int mo) const {
  TEVQ_ASSERT(glob_ && glob_->kk2_main);
  if (year <= 0) year = currentYear_;
  if (year <= 0) {
    time_t now = time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    year = tm.tm_year + 1900;
  }
  if (mo <= 0) mo = currentMonth_ > 0 ? currentMonth_ : 1;
  int rc = 0;
  mx_misc_kk2 *kk = mx_misc_kk2_main_lookup(glob_->kk2_main, bn, year, mo, &rc);
  if (code) *code = rc;
  return kk;
}

Globals *tevqKesaState::ldFinanzamt() {
  if (!glob_) return nullptr;
  if (glob_->famt) return glob_;
  int rc;
  {
    // The inner block ends the busy state before an error is shown.
    tevqBusy busy;
    rc = globalsLoadFamt(glob_, keHome_.c_str(), wd_err_anchor());
  }
  if (rc != 0) {
    tevq_err("%s: tev_xml2_parse() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return nullptr;
  }
  return glob_;
}

ke_xml_famt_el *tevqKesaState::lookupFamt(const char *text, bool &partly) {
  // Cleared first so that it is defined even when loading fails.
  partly = false;
  Globals *g = ldFinanzamt();
  return g ? famtLookup(g->famt, text, false, &partly) : nullptr;
}

ke_xml_famt_el *tevqKesaState::lookupFamtNum(const char *text, bool &partly) {
  partly = false;
  Globals *g = ldFinanzamt();
  return g ? famtLookup(g->famt, text, true, &partly) : nullptr;
}

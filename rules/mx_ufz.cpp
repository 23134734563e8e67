#include "mx_ufz.h"

#include <cstring>

#include "mx_common_misc.h"
#include "mx_const_ufz_xgen.h"
#include "mx_const_xgen.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kBeforeSize = 512;

// Interruptions without pay and without a benefit.
constexpr int kSet1[] = {
    MX_CONST_UFZ_ID_U_UNBEZ, MX_CONST_UFZ_ID_UF,         MX_CONST_UFZ_ID_STREIK_NR,
    MX_CONST_UFZ_ID_KPFL,    MX_CONST_UFZ_ID_KG_PRIV,    MX_CONST_UFZ_ID_AU_RENTNER,
    MX_CONST_UFZ_ID_AU_GF,   MX_CONST_UFZ_ID_STREIK,     MX_CONST_UFZ_ID_AUSSP,
    MX_CONST_UFZ_ID_AUS,     MX_CONST_UFZ_ID_EKG,        MX_CONST_UFZ_ID_PFL_KURZ};
// Interruptions with a wage-replacement benefit, parental or care leave, service.
constexpr int kSet2[] = {
    MX_CONST_UFZ_ID_KPFL_KG, MX_CONST_UFZ_ID_KG,   MX_CONST_UFZ_ID_VG,
    MX_CONST_UFZ_ID_MUTTER,  MX_CONST_UFZ_ID_VERS_KG, MX_CONST_UFZ_ID_UEBG,
    MX_CONST_UFZ_ID_K_EINTR, MX_CONST_UFZ_ID_EZ,   MX_CONST_UFZ_ID_WD,
    MX_CONST_UFZ_ID_ZD,      MX_CONST_UFZ_ID_WUE,  MX_CONST_UFZ_ID_KUG_KRANK,
    MX_CONST_UFZ_ID_PFL,     MX_CONST_UFZ_ID_EUEB, MX_CONST_UFZ_ID_PFL_PUG};
// Employment ban.
constexpr int kSet3[] = {MX_CONST_UFZ_ID_BV};

// The letter of each absence type of one constants record by its id, as
// mx_ufz_ids2aids finds it (the first entry of the id; none: 0), gathered in
// one pass over the list instead of a search of the list per id.
class AidTable {
 public:
  static constexpr int kIds = 128;
  explicit AidTable(const mx_const *c) {
    for (const xml2_list *lp = c->ufz_list; lp; lp = lp->next) {
      TEV_ASSERT(lp->v);
      const auto *p = static_cast<const mx_const_ufz *>(lp->v);
      if (p->id < 0 || p->id >= kIds || seen_[p->id]) continue;
      seen_[p->id] = true;
      aid_[p->id] = p->aid ? p->aid[0] : '\0';
    }
  }
  char aid(int id) const { return id >= 0 && id < kIds ? aid_[id] : '\0'; }

 private:
  bool seen_[kIds] = {};
  char aid_[kIds] = {};
};

// The letters of one absence-type set of one constants record.
class AidSet {
 public:
  AidSet(const mx_const *c, const int *ids, int count) {
    char buf[32];
    int n = mx_ufz_ids2aids(c, ids, count, buf, sizeof buf);
    for (int i = 0; i < n; i++) member_[static_cast<unsigned char>(buf[i])] = true;
  }
  AidSet(const AidTable &t, const int *ids, int count) {
    for (int i = 0; i < count; i++) member_[static_cast<unsigned char>(t.aid(ids[i]))] = true;
    member_[0] = false;
  }
  // The end of a string (NUL) is never a member.
  bool has(char aid) const { return aid && member_[static_cast<unsigned char>(aid)]; }

 private:
  bool member_[256] = {};
};

template <size_t N>
AidSet make_set(const mx_const *c, const int (&ids)[N]) {
  return AidSet(c, ids, static_cast<int>(N));
}

template <size_t N>
AidSet make_set(const AidTable &t, const int (&ids)[N]) {
  for (int id : ids) TEV_ASSERT(id >= 0 && id < AidTable::kIds);
  return AidSet(t, ids, static_cast<int>(N));
}

struct Sets {
  explicit Sets(const mx_const *c) : Sets(AidTable(c)) {}
  explicit Sets(const AidTable &t)
      : s1(make_set(t, kSet1)), s2(make_set(t, kSet2)), s3(make_set(t, kSet3)) {}
  AidSet s1, s2, s3;
};

int ym(int year, int mo) { return year * 12 + mo; }

bool given(const char *text) { return text && *text; }

// A month stored without codes (absent or empty, as a record holds a month
// without absences) has no codes to count; a non-empty string must cover the
// whole month.
const char *codes(const char *days) { return given(days) ? days : nullptr; }

enum class Before { kFound, kNone, kShort };

// Collects the look-back codes into buf; kShort names the month in *bad_*.
Before days_before(const mx_ufz_hdl *hdl, int year, int mo, char *buf, int *bad_year,
                   int *bad_mo, int *bad_len) {
  int used = 0;
  buf[0] = '\0';
  if (!hdl) return Before::kNone;
  int y = year, m = mo;
  for (;;) {
    if (--m < 1) {
      m = 12;
      y--;
    }
    if (m > 12) break;
    const mx_ufz_hdl_el *el = mx_ufz_hdl_el_lookup(hdl->el_list, y, m);
    if (!el || !codes(el->days)) break;
    int n = mx_ufz_days_in_month(y, m);
    int len = static_cast<int>(strnlen(el->days, n));
    if (len < n) {
      *bad_year = y;
      *bad_mo = m;
      *bad_len = len;
      return Before::kShort;
    }
    if (used == 0)
      for (int i = n; i < 31 && used < kBeforeSize - 1; i++) buf[used++] = el->days[n - 1];
    for (int i = n - 1; i >= 0 && used < kBeforeSize - 1; i--) buf[used++] = el->days[i];
    buf[used] = '\0';
    if (used >= kBeforeSize - 1) break;
  }
  return used ? Before::kFound : Before::kNone;
}

}  // namespace

int mx_ufz_days_in_month(int year, int mo) {
  TEV_ASSERT(mo >= 1 && mo <= 12);
  if (mo == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return kMonthDays[mo - 1];
}

mx_ufz_hdl_el *mx_ufz_hdl_el_lookup(mx_ufz_hdl_el *first, int year, int mo) {
  for (mx_ufz_hdl_el *el = first; el; el = el->next)
    if (el->year == year && el->mo == mo) return el;
  return nullptr;
}

int mx_ufz_hdl_add(mx_ufz_hdl *hdl, int year, int mo, const char *days) {
  TEV_ASSERT(hdl);
  if (mx_ufz_hdl_el_lookup(hdl->el_list, year, mo)) {
    wd_err_push(-1, "%s: mx_ufz_hdl_el_lookup(, %d, %d) !NULL", TEV_LOC, year, mo);
    return 1;
  }
  mx_ufz_hdl_el *el = mx_ufz_hdl_el_new();
  el->year = year;
  el->mo = mo;
  el->days = tev_strdup(days);
  el->next = hdl->el_list;
  hdl->el_list = el;
  return 0;
}

const char *mx_ufz_hdl_days(const mx_ufz_hdl *hdl, int year, int mo) {
  if (!hdl) return nullptr;
  const mx_ufz_hdl_el *el = mx_ufz_hdl_el_lookup(hdl->el_list, year, mo);
  return el ? el->days : nullptr;
}

const char *mx_ufz_hdl_days_before(const mx_ufz_hdl *hdl, int year, int mo) {
  thread_local char buf[kBeforeSize];
  int by = 0, bm = 0, bl = 0;
  switch (days_before(hdl, year, mo, buf, &by, &bm, &bl)) {
    case Before::kFound:
      return buf;
    case Before::kShort:
      wd_err_push(-1, "%s: day codes of %02d.%04d too short (%d of %d days)", TEV_LOC, bm,
                  by, bl, mx_ufz_days_in_month(by, bm));
      return nullptr;
    case Before::kNone:
      break;
  }
  return nullptr;
}

int mx_ufz_ids2aids(const mx_const *constants, const int *ids, int count, char *buf,
                    int size) {
  TEV_ASSERT(constants && buf && size > 0);
  int n = 0;
  for (int i = 0; i < count && n < size - 1; i++) {
    const mx_const_ufz *p = mx_const_ufz_lookup_id(constants->ufz_list, ids[i]);
    if (!p || !p->aid || !*p->aid) continue;  // not known in this year
    buf[n++] = p->aid[0];
  }
  buf[n] = '\0';
  return n;
}

int mx_ufz_aid_in_set1(const mx_const *constants, char aid) {
  return make_set(constants, kSet1).has(aid) ? 1 : 0;
}
int mx_ufz_aid_in_set2(const mx_const *constants, char aid) {
  return make_set(constants, kSet2).has(aid) ? 1 : 0;
}
int mx_ufz_aid_in_set3(const mx_const *constants, char aid) {
  return make_set(constants, kSet3).has(aid) ? 1 : 0;
}
int mx_ufz_aid_in_any_set(const mx_const *constants, char aid) {
  return (mx_ufz_aid_in_set2(constants, aid) || mx_ufz_aid_in_set1(constants, aid) ||
          mx_ufz_aid_in_set3(constants, aid))
             ? 1
             : 0;
}

int mx_ufz_sv_tage3(const mx_const *constants, int year, int mo, const char *eintr,
                    const char *austr, const mx_ufz_hdl *hdl, int fl_keep, int fl_drop,
                    tev_el_estack *estack) {
  TEV_ASSERT(constants && estack);
  const char *cur = nullptr;
  const char *prev = nullptr;
  char before[kBeforeSize];
  if (hdl) {
    cur = codes(mx_ufz_hdl_days(hdl, year, mo));
    int by = 0, bm = 0, bl = 0;
    Before b = days_before(hdl, year, mo, before, &by, &bm, &bl);
    if (b == Before::kShort) {
      tev_err_push(estack, -1, "%s: day codes of %02d.%04d too short (%d of %d days)",
                   TEV_LOC, bm, by, bl, mx_ufz_days_in_month(by, bm));
      return -1;
    }
    if (b == Before::kFound) prev = before;
  }
  if (mo > 12) mo = 12;
  if (!given(eintr)) {
    tev_err_push(estack, -1, "%s: missing eintr", TEV_LOC);
    return -1;
  }
  const int dim = mx_ufz_days_in_month(year, mo);
  if (cur && static_cast<int>(strnlen(cur, dim)) < dim) {
    tev_err_push(estack, -1, "%s: day codes of %02d.%04d too short (%d of %d days)",
                 TEV_LOC, mo, year, static_cast<int>(strlen(cur)), dim);
    return -1;
  }

  int ed = 0, em = 0, ey = 0;
  mx_common_date_split(eintr, &ed, &em, &ey);
  if (ym(ey, em) > ym(year, mo)) return 0;
  const int first = ym(ey, em) == ym(year, mo) ? ed : 1;
  int endmark = 0;
  int last = dim;
  if (given(austr)) {
    int xd = 0, xm = 0, xy = 0;
    mx_common_date_split(austr, &xd, &xm, &xy);
    if (ym(xy, xm) < ym(year, mo)) return 0;
    if (ym(xy, xm) == ym(year, mo)) {
      if (first == 1 && xd == dim) {
        last = 30;
        endmark = xd;
      } else {
        last = xd;
      }
    }
  }
  int days = last - first + 1;

  const Sets sets(constants);
  const int len = cur ? static_cast<int>(strlen(cur)) : 0;
  bool interrupted = false;
  if (first == 1 && cur && prev && sets.s1.has(cur[0])) {
    int run = 0;
    while (sets.s1.has(prev[run])) run++;
    int removed = 0, kept = 0, k = 0;
    for (; k < last && k < len && sets.s1.has(cur[k]); k++) {
      if (run + k > 30 || fl_drop)
        removed++;
      else if (fl_keep)
        kept++;
    }
    if (fl_drop)
      for (int j = k; j < dim; j++)
        if (sets.s1.has(cur[j])) removed++;
    if (kept && k < last && run + k > 30) removed += kept;
    if (removed && endmark) {
      if (!sets.s1.has(cur[endmark - 1])) days = endmark - first + 1;
      endmark = 0;
    }
    days -= removed;
    interrupted = true;
  }
  if (cur) {
    int count = 0;
    for (int i = first - 1; i < len; i++) {
      if (i < 0) continue;
      if (sets.s2.has(cur[i]) || (fl_drop && !interrupted && sets.s1.has(cur[i]))) count++;
    }
    if (count && endmark) days = endmark - first + 1;
    days -= count;
  }
  if (days < 0) days = 0;
  if (days > 30 || days == dim) return 30;
  return days;
}

int mx_ufz_sv_tage2(const mx_const *constants, int year, int mo, const char *eintr,
                    const char *austr, const mx_ufz_hdl *hdl, int fl_keep,
                    tev_el_estack *estack) {
  return mx_ufz_sv_tage3(constants, year, mo, eintr, austr, hdl, fl_keep, 0, estack);
}

int mx_ufz_sv_tage(const mx_const *constants, int year, int mo, const char *eintr,
                   const char *austr, const char *days, tev_el_estack *estack) {
  mx_ufz_hdl *hdl = nullptr;
  if (days) {
    hdl = mx_ufz_hdl_new();
    if (mx_ufz_hdl_add(hdl, year, mo, days)) {
      wd_err_push(-1, "%s: mx_ufz_hdl_add() fails", TEV_LOC);
      mx_ufz_hdl_free(hdl);
      return -1;
    }
  }
  int n = mx_ufz_sv_tage2(constants, year, mo, eintr, austr, hdl, 1, estack);
  mx_ufz_hdl_free(hdl);
  if (n < 0) {
    wd_err_push(-1, "%s: mx_ufz_sv_tage2() fails", TEV_LOC);
    return -1;
  }
  return n;
}

int mx_ufz_st_tage(const mx_const *constants, int year, int mo, const char *eintr,
                   const char *austr, const char * /*days*/, tev_el_estack *estack) {
  int n = mx_ufz_sv_tage(constants, year, mo, eintr, austr, nullptr, estack);
  if (n == -1) {
    tev_err_push(estack, -1, "%s: mx_ufz_sv_tage() fails", TEV_LOC);
    return -1;
  }
  return n;
}

int mx_ufz_fz_tage(const mx_const *constants, int fl_ban, int year, int mo,
                   const char *eintr, const char *austr, const char *days,
                   int *besch_tage, int *fz_tage, tev_el_estack *estack) {
  TEV_ASSERT(constants && estack);
  if (mo > 12) mo = 12;
  if (besch_tage) *besch_tage = 0;
  if (fz_tage) *fz_tage = 0;
  if (!given(eintr)) {
    tev_err_push(estack, -1, "%s: missing eintr", TEV_LOC);
    return 1;
  }
  int ed = 0, em = 0, ey = 0;
  mx_common_date_split(eintr, &ed, &em, &ey);
  if (ym(ey, em) > ym(year, mo)) return 0;
  int xd = 0, xm = 0, xy = 0;
  if (given(austr)) {
    mx_common_date_split(austr, &xd, &xm, &xy);
    if (ym(xy, xm) < ym(year, mo)) return 0;
  }
  const int first = ym(ey, em) == ym(year, mo) ? ed : 1;
  const int last =
      given(austr) && ym(xy, xm) == ym(year, mo) ? xd : mx_ufz_days_in_month(year, mo);
  if (besch_tage) *besch_tage = last - first + 1;
  if (!days) return 0;
  const Sets sets(constants);
  const int len = static_cast<int>(strlen(days));
  int count = 0;
  for (int i = first - 1; i < len; i++) {
    if (i < 0) continue;
    char c = days[i];
    if (sets.s2.has(c) || sets.s1.has(c) || (!fl_ban && sets.s3.has(c))) count++;
  }
  if (fz_tage) *fz_tage = count;
  return 0;
}

int mx_ufz_fz_tage0(const mx_const *constants, int year, int mo, const char *eintr,
                    const char *austr, const char *days, int *besch_tage, int *fz_tage,
                    tev_el_estack *estack) {
  return mx_ufz_fz_tage(constants, 0, year, mo, eintr, austr, days, besch_tage, fz_tage,
                        estack);
}

int mx_ufz_misc_tage(const mx_const *constants, const char *days, double *out,
                     int id_whole, int id_half, tev_el_estack *estack) {
  TEV_ASSERT(constants && out);
  *out = 0.0;
  if (!days) return 0;
  for (const char *p = days; *p; p++) {
    const char aid[2] = {*p, '\0'};
    const mx_const_ufz *u = mx_const_ufz_lookup_aid(constants->ufz_list, aid);
    if (!u) {
      tev_err_push(estack, -1, "%s: mx_const_ufz_lookup_aid() fails", TEV_LOC);
      return 1;
    }
    if (id_whole && u->id == id_whole)
      *out += 1.0;
    else if (id_half && u->id == id_half)
      *out += 0.5;
  }
  return 0;
}

int mx_ufz_url_tage(const mx_const *constants, const char *days, double *out,
                    tev_el_estack *estack) {
  return mx_ufz_misc_tage(constants, days, out, MX_CONST_UFZ_ID_U, MX_CONST_UFZ_ID_U_HALB,
                          estack);
}

int mx_lfz_url_tage(const mx_const *constants, const char *days, double *out,
                    tev_el_estack *estack) {
  return mx_ufz_misc_tage(constants, days, out, MX_CONST_UFZ_ID_LFZ,
                          MX_CONST_UFZ_ID_LFZ_HALB, estack);
}

int mx_ufz_aid2id(const mx_const *constants, char aid) {
  TEV_ASSERT(constants);
  const char text[2] = {aid, '\0'};
  const mx_const_ufz *u = mx_const_ufz_lookup_aid(constants->ufz_list, text);
  return u ? u->id : 0;
}

const char *mx_ufz_shown_name(const mx_const_ufz *type) {
  if (!type) return "";
  if (type->short_name && *type->short_name) return type->short_name;
  return type->name ? type->name : "";
}

const char *mx_ufz_id2aid(const mx_const *constants, int id) {
  TEV_ASSERT(constants);
  const mx_const_ufz *u = mx_const_ufz_lookup_id(constants->ufz_list, id);
  return u ? u->aid : nullptr;
}

// The order of the employee lists for the re-entry check: wage entries and
// reimbursements compare equal whatever order they were entered in.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_xml_personal.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_coll.h"
#include "tevqKesaPrf.h"

namespace {

// Unset values sort first; two unset values are equal.
int prfCmpUnset(const char *a, const char *b, bool *decided) {
  *decided = !a || !b;
  if (a && b) return 0;
  return (a ? 1 : 0) - (b ? 1 : 0);
}

int prfCmpInt(const char *a, const char *b) {
  bool d;
  int r = prfCmpUnset(a, b, &d);
  if (d) return r;
  const int x = atoi(a), y = atoi(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

int prfCmpDouble(const char *a, const char *b) {
  bool d;
  int r = prfCmpUnset(a, b, &d);
  if (d) return r;
  const double x = atof(a), y = atof(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

int prfCmpText(const char *a, const char *b) {
  bool d;
  int r = prfCmpUnset(a, b, &d);
  if (d) return r;
  return tev_str_coll(a, b);
}

// The number in characters [from, from + len) of a "dd.mm.yyyy" date; a
// shorter text gives what is there.
int prfDatePart(const char *s, size_t from, size_t len) {
  const size_t n = strlen(s);
  if (from >= n) return 0;
  return atoi(std::string(s + from, std::min(len, n - from)).c_str());
}

// Day, then month, then year.
int prfCmpDate(const char *a, const char *b) {
  bool d;
  int r = prfCmpUnset(a, b, &d);
  if (d) return r;
  static const size_t kParts[3][2] = {{0, 2}, {3, 2}, {6, 4}};
  for (const auto &p : kParts) {
    const int x = prfDatePart(a, p[0], p[1]), y = prfDatePart(b, p[0], p[1]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Numbers SEQNR 1, 2, 3 ... in list order.
template <typename T>
void prfRenumber(xml2_list *first) {
  int n = 0;
  for (xml2_list *l = first; l; l = l->next) {
    auto *e = static_cast<T *>(l->v);
    tev_free(e->seqnr);
    e->seqnr = tev_strdup(std::to_string(++n).c_str());
  }
}

bool prfHasUnset(const xml2_list *first) {
  for (const xml2_list *l = first; l; l = l->next)
    if (!l->v) return true;
  return false;
}

}  // namespace

int cmp_personal_ums(const void *a, const void *b) {
  bool d;
  int r = prfCmpUnset(static_cast<const char *>(a), static_cast<const char *>(b), &d);
  if (d) return r;
  const auto *pa = static_cast<const l_xml2_el_personal_ums *>(a);
  const auto *pb = static_cast<const l_xml2_el_personal_ums *>(b);
  if ((r = prfCmpInt(pa->la, pb->la)) != 0) return r;
  if ((r = prfCmpText(pa->kost, pb->kost)) != 0) return r;
  if ((r = prfCmpText(pa->kotr, pb->kotr)) != 0) return r;
  if ((r = prfCmpInt(pa->zuschlag, pb->zuschlag)) != 0) return r;
  if ((r = prfCmpDouble(pa->std, pb->std)) != 0) return r;
  return prfCmpDouble(pa->betrag, pb->betrag);
}

int cmp_personal_erst(const void *a, const void *b) {
  bool d;
  int r = prfCmpUnset(static_cast<const char *>(a), static_cast<const char *>(b), &d);
  if (d) return r;
  const auto *pa = static_cast<const l_xml2_el_personal_erst *>(a);
  const auto *pb = static_cast<const l_xml2_el_personal_erst *>(b);
  if ((r = prfCmpInt(pa->art, pb->art)) != 0) return r;
  if ((r = prfCmpDate(pa->from, pb->from)) != 0) return r;
  return prfCmpDate(pa->to, pb->to);
}

int tevqKesaPrf::orderLists(l_xml2_el_personal *p, tev_el_estack *estack) {
  // An unset entry cannot be ordered or compared: the file is refused.
  if (prfHasUnset(p->ums_list) || prfHasUnset(p->erst_list)) {
    tev_err_push(estack, -1, "%s: PNR %s: a list entry of %s is unset", TEV_LOC,
                 p->pnr ? p->pnr : "?", prfHasUnset(p->ums_list) ? "UMS_LIST" : "ERST_LIST");
    return 1;
  }
  tev_xml2_el_list_sort_fn(p->ums_list, cmp_personal_ums, 0);
  prfRenumber<l_xml2_el_personal_ums>(p->ums_list);
  tev_xml2_el_list_sort_fn(p->erst_list, cmp_personal_erst, 0);
  prfRenumber<l_xml2_el_personal_erst>(p->erst_list);
  return 0;
}

/*
 * Runs through two lists of the employee record, resolves each wage type and hands the entry to
 * the callback at once. Since nothing is collected first, entries ahead of an undefined wage type
 * have already reached the callback when the walk returns 0, and sums built there are then
 * partial.
 */
#include "ke_xml_k_pay_walk.h"

#include <cstdlib>

#include "ke_xml_k.h"
#include "ke_xml_k_la_attr.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "tev_mem.h"

namespace {

// Looks the entry's wage type up; 127 and false when it is not defined.
bool look_up(xml2_list **msgs, const l_xml2_el_firma *pf, const ke_xml_def_la *def_la,
             const char *path, const char *where, ke_xml_k_pay_entry *e) {
  if (ke_xml_k_la_attr(e->la, pf, def_la, &e->attr, nullptr, nullptr, &e->fl_auto_fix, nullptr))
    return true;
  char loc[KE_K_LOCATOR_SIZE];
  ke_xml_k_locator(loc, path, "%s", where);
  ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "127", loc, "Lohnart %03d undefiniert", e->la);
  return false;
}

}  // namespace

int ke_xml_k_pay_walk(xml2_list **msgs, const l_xml2_el_firma *pf, const l_xml2_el_personal *pp,
                      const ke_xml_def_la *def_la, const char *path, int year, int mo,
                      bool with_fixed, const std::function<void(const ke_xml_k_pay_entry &)> &fn) {
  TEV_ASSERT(msgs && pp);
  for (xml2_list *lp = with_fixed ? pp->la2_list : nullptr; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *la2 = static_cast<const l_xml2_el_personal_la2 *>(lp->v);
    // Skipped before the look-up, so an undefined wage type without an amount, or outside the
    // month, gives no message.
    if (!la2->betrag || !*la2->betrag ||
        !l_xml2_el_personal_la2_is_valid(pp->la2_list, la2, year, mo))
      continue;
    // A missing LA becomes 0 and is looked up like any other number.
    ke_xml_k_pay_entry e{la2, nullptr, atoi(la2->la ? la2->la : ""), 0, 0};
    if (!look_up(msgs, pf, def_la, path, "LA2_LIST:LA", &e)) return 0;
    fn(e);
  }
  // One-off payments are not filtered by amount or month.
  for (xml2_list *lp = pp->ums_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *ums = static_cast<const l_xml2_el_personal_ums *>(lp->v);
    ke_xml_k_pay_entry e{nullptr, ums, atoi(ums->la ? ums->la : ""), 0, 0};
    if (!look_up(msgs, pf, def_la, path, "UMS_LIST:UMS", &e)) return 0;
    fn(e);
  }
  return 1;
}

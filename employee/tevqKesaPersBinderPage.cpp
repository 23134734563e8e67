/*
 * Helpers that employee pages share for writing bound fields back, deciding on read-only display
 * and following the path of a check result to a field.
 */
#include "tevqKesaPersBinderPage.h"

#include <QWidget>

#include "ke_k_nav.h"
#include "ke_xml_personal.h"
#include "pers_userdata.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

bool tevqKesaPersWriteFields(tevqKesaXml *binder, const tevqKesaPersAbsentFields *absent,
                             pers_userdata *pu, bool &fail) {
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (fail) return false;
  if (binder->syncWidgets2XML(pu->p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
    return false;
  }
  // Must follow the binder's write, because it takes elements out again that the write has put
  // into the record.
  if (absent) absent->restore(pu->p);
  return true;
}

bool tevqKesaPersReadOnlyRecord(tevqKesaIf *kesa, const l_xml2_el_personal *p) {
  bool ro = !p || p->is_del;
  if (!ro && kesa->isPlenk() &&
      (kesa->userIsRoot() || !kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED)))
    ro = true;
  return ro;
}

void tevqKesaPersNavigateField(const tevqKesaXml *binder, QWidget *page, tevqKesaKNav *nav) {
  tevqKesaPersNavigateTo(nav, page,
                         [binder](const char *tag) { return binder->lookupWidget(tag ? tag : ""); });
}

bool tevqKesaPersNavTake(tevqKesaKNav *nav, QWidget *page, tevqKesaKNavEl *step, QWidget *target) {
  // The step is either pushed back for another page or freed below, so the caller must not use it
  // afterwards.
  if (!target) {
    tevqKesaKNavPush(nav, step);
    return false;
  }
  if (target != page) target->setFocus();
  nav->taker = page;
  tevqKesaKNavElFree(step);
  return true;
}

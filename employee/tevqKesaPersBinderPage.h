#pragma once
// The write-back and the check-result navigation shared by the employee pages
// whose fields are all bound through one binder over PERSONAL, and the step
// of a check result's path that every employee page takes alike.

#include "ke_k_nav.h"
#include "tevqKesaKNav.h"

class QWidget;
class tevqKesaPersAbsentFields;
class tevqKesaIf;
class tevqKesaXml;
struct l_xml2_el_personal;
struct pers_userdata;
struct tevqKesaKNav;

// Writes the fields through binder into pu's record, then takes the elements
// of fields left alone out again (absent may be null). false when fail was
// already set or the binder fails (then fail is set and a line is on the
// error stack).
bool tevqKesaPersWriteFields(tevqKesaXml *binder, const tevqKesaPersAbsentFields *absent,
                             pers_userdata *pu, bool &fail);

// Whether a master-data page shows p read-only: no record, a deleted one, or
// a restricted installation for the root user or a user without the
// restricted right.
bool tevqKesaPersReadOnlyRecord(tevqKesaIf *kesa, const l_xml2_el_personal *p);

// Takes the next step of a check result's path when its tag names a field of
// binder: the field gets the focus and page becomes the path's taker; an
// unknown tag goes back onto the path for the next page.
void tevqKesaPersNavigateField(const tevqKesaXml *binder, QWidget *page, tevqKesaKNav *nav);

// Ends a step taken from nav's path: a target other than page gets the focus,
// and page becomes the path's taker (target == page: without moving the
// focus); without a target the step goes back onto the path for the next
// page. True when page took the step.
bool tevqKesaPersNavTake(tevqKesaKNav *nav, QWidget *page, tevqKesaKNavEl *step, QWidget *target);

// Takes the next step of a check result's path for page, unless the path is
// empty or already taken: target(tag) (the step's tag, null when it has
// none) names the widget that takes the step, as tevqKesaPersNavTake says.
// True when page took the step.
template <class Target>
bool tevqKesaPersNavigateTo(tevqKesaKNav *nav, QWidget *page, Target target) {
  if (!nav || nav->taker) return false;
  tevqKesaKNavEl *step = tevqKesaKNavShift(nav);
  if (!step) return false;
  return tevqKesaPersNavTake(nav, page, step, target(static_cast<const char *>(step->tag)));
}

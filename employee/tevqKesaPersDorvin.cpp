/*
 * Holds the functions that the import layer registers and forwards the pages' calls to them, with
 * a built-in answer for each one not registered.
 */
#include "tevqKesaPersDorvin.h"

#include "ke_xml_personal.h"
#include "pers_userdata.h"
#include "tevqKesaSpool.h"
#include "tevq_std.h"

namespace {

// One set for the whole program; a later registration replaces the earlier one.
tevqKesaPersDorvin::IsImported dorvinRegIsImported = nullptr;
tevqKesaPersDorvin::LockWidgets dorvinRegLockWidgets = nullptr;
tevqKesaPersDorvin::PnrDialog dorvinRegPnrDialog = nullptr;

}  // namespace

void tevqKesaPersDorvin::install(IsImported dorvinIsImported, LockWidgets dorvinLockWidgets) {
  dorvinRegIsImported = dorvinIsImported;
  dorvinRegLockWidgets = dorvinLockWidgets;
}

bool tevqKesaPersDorvin::dorvinIsImported(const pers_userdata *pu) {
  if (dorvinRegIsImported) return dorvinRegIsImported(pu);
  // Each pointer is tested before use, so a missing record or number answers false.
  return pu && pu->type == SPOOL_FT_PERSONAL && pu->p && pu->p->kunde_quellmark_dorvin_pnr &&
         *pu->p->kunde_quellmark_dorvin_pnr;
}

void tevqKesaPersDorvin::dorvinLockWidgets(int state, tevqKesaXml *binder, const char *subTag) {
  if (dorvinRegLockWidgets) dorvinRegLockWidgets(state, binder, subTag);
}

// Separate from install, so either can be registered without touching the other.
void tevqKesaPersDorvin::installPnrDialog(PnrDialog dialog) { dorvinRegPnrDialog = dialog; }

int tevqKesaPersDorvin::kundeQuellmarkDorvinPnr(QWidget *parent, long current, long *out) {
  if (dorvinRegPnrDialog) return dorvinRegPnrDialog(parent, current, out);
  // *out is left untouched here.
  tevq_stdInfo("Die Übernahme der Dor-vin Personalnummer ist in dieser Version nicht enthalten.");
  return 0;
}

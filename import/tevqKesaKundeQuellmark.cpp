/*
 * Supplies tevqKesaPersDorvin with callbacks that recognise imported personnel records and set the
 * state of their imported fields. install() registers them along with the dialog function. The tag
 * lookup and the widget locking walk the same description table, which ends at a row with null
 * csv.
 */
#include "tevqKesaKundeQuellmark.h"

#include <strings.h>

#include "ke_xml_personal.h"
#include "pers_userdata.h"
#include "tevqKesaDataImpFilterKundeQuellmark.h"
#include "tevqKesaKundeQuellmarkDorvinPnr.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_widgets.h"

int tevqKesaKundeQuellmark::undoImport(tevqKesaIf *kesa) {
  if (tevqKesaDataImpFilterKundeQuellmark::undoImport(kesa) != 0) {
    tevq_err("%s: undoImport() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

void tevqKesaKundeQuellmark::install() {
  tevqKesaPersDorvin::install(dorvinIsImported, dorvinLockWidgets);
  tevqKesaPersDorvin::installPnrDialog(tevqKesaKundeQuellmarkDorvinPnr::run);
}

bool dorvinElDescHasTag(const char *tag, const char *sub) {
  if (!tag) return false;
  for (const dorvinElDescRow *r = tevqKesaDataImpFilterKundeQuellmark::dorvinElDesc(); r->csv;
       ++r) {
    if (!r->tag || strcasecmp(r->tag, tag) != 0) continue;
    // Without sub any row with this tag counts, even one of a sub-record; dorvinLockWidgets() is
    // stricter there.
    if (!sub) return true;
    if (r->sub && strcasecmp(r->sub, sub) == 0) return true;
  }
  return false;
}

void dorvinLockWidgets(int state, tevqKesaXml *binder, const char *sub) {
  if (!binder) return;
  for (const dorvinElDescRow *r = tevqKesaDataImpFilterKundeQuellmark::dorvinElDesc(); r->csv;
       ++r) {
    if (!r->tag) continue;
    // The record's own binder takes the rows without sub-record, the address
    // binder those of "ADR".
    const bool rowSub = r->sub != nullptr;
    // Past this test both are null or both set, so the comparison below never gets a null.
    if (rowSub != (sub != nullptr)) continue;
    if (sub && strcasecmp(r->sub, sub) != 0) continue;
    if (QWidget *w = binder->lookupWidget(r->tag)) tevq_setWidgetState(w, state);
  }
}

// Imported means a non-empty kunde_quellmark_dorvin_pnr; each pointer is tested before use.
bool dorvinIsImported(const pers_userdata *pu) {
  return pu && pu->type == SPOOL_FT_PERSONAL && pu->p && pu->p->kunde_quellmark_dorvin_pnr &&
         *pu->p->kunde_quellmark_dorvin_pnr;
}

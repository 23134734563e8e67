/*
 * Holds the process-wide choice of re-entry dialog and number suggestion as two function pointers
 * that other code can replace at run time. The factory is looked up on every create(), so an
 * install() takes effect from the next dialog on.
 */
#include "tevqKesaPersCpPersonal.h"

#include <QDialog>

#include <memory>

#include "tevq_execDialog.h"
#include "tevqKesaPersCpPersonalStandIn.h"
#include "tevqKesaPnrVorschlag.h"

namespace {
// "Pers.Nr. Vorschlag" over the current company's periods.
int cpPersonalPnrVorschlag(tevqKesaIf *kesa, QWidget *) {
  auto dlg = std::make_unique<tevqKesaPnrVorschlag>(kesa);
  return tevq_execDialog(dlg.get()) == QDialog::Accepted ? dlg->getSelected() : 0;
}

tevqKesaPersCpPersonal::Factory g_cpPersonalFactory = nullptr;
// Preset to the built-in dialog, so pnrSuggestion() is null only after
// installPnrSuggestion(nullptr).
tevqKesaPersCpPersonal::PnrSuggestion g_cpPersonalSuggestion = cpPersonalPnrVorschlag;
}  // namespace

void tevqKesaPersCpPersonal::install(Factory factory) { g_cpPersonalFactory = factory; }

void tevqKesaPersCpPersonal::installPnrSuggestion(PnrSuggestion suggestion) {
  g_cpPersonalSuggestion = suggestion;
}

tevqKesaPersCpPersonal::PnrSuggestion tevqKesaPersCpPersonal::pnrSuggestion() {
  return g_cpPersonalSuggestion;
}

tevqKesaPersCpPersonalIf *tevqKesaPersCpPersonal::create(tevqKesaIf *kesa, int pnr,
                                                         const char *name, bool reuseAllowed,
                                                         QWidget *parent) {
  // A null factory is the normal state before install(), and install(nullptr) leads back to it.
  Factory f = g_cpPersonalFactory ? g_cpPersonalFactory : tevqKesaPersCpPersonalStandIn::create;
  return f(kesa, pnr, name, reuseAllowed, parent);
}

#include "tevqKesaPersCpPersonal.h"

#include "tevqKesaPersCpPersonalStandIn.h"

namespace {
tevqKesaPersCpPersonal::Factory g_cpPersonalFactory = nullptr;
tevqKesaPersCpPersonal::PnrSuggestion g_cpPersonalSuggestion = nullptr;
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
  Factory f = g_cpPersonalFactory ? g_cpPersonalFactory : tevqKesaPersCpPersonalStandIn::create;
  return f(kesa, pnr, name, reuseAllowed, parent);
}

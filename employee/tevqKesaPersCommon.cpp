#include "tevqKesaPersCommon.h"

#include "tevq_std.h"

tevqKesaPersCommon::tevqKesaPersCommon(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:common", "Allgemein"), flag_(flag) {}

void tevqKesaPersCommon::datWizard() {
  tevq_stdInfo("%s",
               "Der Ein-/Austrittsdatums-Assistent ist in dieser Version noch nicht "
               "verfügbar.");
}

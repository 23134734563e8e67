#include "tevqKesaPersStammExtra3.h"

#include "tevqKesaModuleFieldGroup.h"

tevqKesaPersStammExtra3::tevqKesaPersStammExtra3(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:extra3", "Extras 3") {
  for (const char *m : {"sonder", "azm", "umlage_besonderheiten"})
    new tevqKesaModuleFieldGroup(m, this);
}

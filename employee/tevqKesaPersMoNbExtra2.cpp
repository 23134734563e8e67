#include "tevqKesaPersMoNbExtra2.h"

#include "tevqKesaModuleFieldGroup.h"

tevqKesaPersMoNbExtra2::tevqKesaPersMoNbExtra2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:nb:extra2", "Extras 2") {
  for (const char *m : {"atz", "vk", "foesj", "lkk", "stunden", "ak", "umlage_besonderheiten"})
    new tevqKesaModuleFieldGroup(m, this);
}

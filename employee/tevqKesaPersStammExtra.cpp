#include "tevqKesaPersStammExtra.h"

#include "tevqKesaModuleFieldGroup.h"

tevqKesaPersStammExtra::tevqKesaPersStammExtra(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:extra", "Extras") {
  for (const char *m : {"bs", "kost", "url", "pf", "atz", "vk", "abschlag", "rdat"})
    new tevqKesaModuleFieldGroup(m, this);
}

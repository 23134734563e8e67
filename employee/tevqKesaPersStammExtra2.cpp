#include "tevqKesaPersStammExtra2.h"

#include "tevqKesaModuleFieldGroup.h"

tevqKesaPersStammExtra2::tevqKesaPersStammExtra2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:extra2", "Extras 2") {
  for (const char *m : {"bula", "vw", "foesj", "lkk", "kunde_quellmark", "vbez", "redat", "stunden",
                        "saison", "ak"})
    new tevqKesaModuleFieldGroup(m, this);
}

#include "tevqKesaPersFix.h"

tevqKesaPersFix::tevqKesaPersFix(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:fix", "Lohnarten") {}

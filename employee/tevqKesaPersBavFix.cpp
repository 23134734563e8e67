#include "tevqKesaPersBavFix.h"

tevqKesaPersBavFix::tevqKesaPersBavFix(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:bav", "BAV") {}

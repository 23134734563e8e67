#include "tevqKesaPersSv.h"

tevqKesaPersSv::tevqKesaPersSv(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:sv", "Sozialversicherung") {}

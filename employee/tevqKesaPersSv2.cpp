#include "tevqKesaPersSv2.h"

tevqKesaPersSv2::tevqKesaPersSv2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:sv2", "SV 2"), flag_(flag) {}

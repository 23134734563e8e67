#include "tevqKesaPersMoExtra.h"

tevqKesaPersMoExtra::tevqKesaPersMoExtra(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag)
    : tevqKesaPersPage(sub, kesa, "pers:mo:extra", "Extras"), flag_(flag) {}

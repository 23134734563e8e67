#include "tevqKesaPersLg.h"

tevqKesaPersLg::tevqKesaPersLg(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:mo:lg", "Lohn und Gehalt") {}

#include "tevqKesaPersUfz.h"

tevqKesaPersUfz::tevqKesaPersUfz(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:mo:ufz", "Urlaubs- und Fehlzeiten") {}

#include "tevqKesaPersText.h"

tevqKesaPersText::tevqKesaPersText(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, bool stamm)
    : tevqKesaPersPage(sub, kesa, stamm ? "pers:stamm:text" : "pers:mo:text", "Text") {}

/*
 * Only gives the base page its key and its title.
 */
#include "tevqKesaA1Antrag.h"

tevqKesaA1Antrag::tevqKesaA1Antrag(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:a1", "A1-Anträge") {}

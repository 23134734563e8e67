/*
 * Only gives the base page its key and its title.
 */
#include "tevqKesaEAUAbfrage.h"

tevqKesaEAUAbfrage::tevqKesaEAUAbfrage(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:eau", "eAU") {}

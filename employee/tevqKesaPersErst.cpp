/*
 * Passes key and title to tevqKesaPersPage and keeps ufz.
 */
#include "tevqKesaPersErst.h"

tevqKesaPersErst::tevqKesaPersErst(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, tevqKesaPersUfz *ufz)
    : tevqKesaPersPage(sub, kesa, "pers:mo:erst", "Erstattung AAG"), ufz_(ufz) {}

#include "tevqKesaPersSteuer.h"

tevqKesaPersSteuer::tevqKesaPersSteuer(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersPage(sub, kesa, "pers:stamm:steuer", "Steuer") {}

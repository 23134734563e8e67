/*
 * The page is built with this sub tab as parent, then passed to addPage.
 */
#include "tevqKesaPersTab2SubEAU.h"

#include "tevqKesaEAUAbfrage.h"

tevqKesaPersTab2SubEAU::tevqKesaPersTab2SubEAU(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa)
    : tevqKesaPersTab2Sub(parent, kesa) {
  page_ = new tevqKesaEAUAbfrage(this, kesa);
  addPage(page_, "eAU");
}

/*
 * Builds a sub tab around a single page, which gets its tab unconditionally.
 */
#include "tevqKesaPersTab2SubA1.h"

#include "tevqKesaA1Antrag.h"

tevqKesaPersTab2SubA1::tevqKesaPersTab2SubA1(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa)
    : tevqKesaPersTab2Sub(parent, kesa) {
  page_ = new tevqKesaA1Antrag(this, kesa);
  addPage(page_, "A1-Anträge");
}

#include "tevqKesaIf.h"

tevqKesaIf::tevqKesaIf(QObject *parent) : QObject(parent) {}

tevqKesaIf::~tevqKesaIf() = default;

void tevqKesaIf::emitNavChangedAw(int aw, int pnr, int mo) {
  tevqKesaEventNav e;
  e.setAw(aw);
  e.pnr = pnr;
  e.mo = mo;
  emit navChanged(e);
}

void tevqKesaIf::emitNotesChanged(int pnr) { emit notesChanged(pnr); }

void tevqKesaIf::emitModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data) {
  emit modInfo(info, w, data);
}

void tevqKesaIf::emitModInfo(int code) {
  emitModInfo(static_cast<tevq_kesa_mod_info>(code), nullptr, nullptr);
}

void tevqKesaIf::emitShowPage(tevqKesaDialog *page) { emit showPage(page); }

void tevqKesaIf::emitPersChanged() { emit persChanged(); }

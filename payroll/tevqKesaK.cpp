#include "tevqKesaK.h"

#include "ke_k_text.h"
#include "ke_xml_k.h"
#include "tevqKesaIf.h"

tevqKesaK::tevqKesaK(QWidget *parent, tevqKesaIf *kesa, bool embedded)
    : tevqKesaDialog(parent, kesa, "k", embedded), embedded_(embedded) {}

tevqKesaK::~tevqKesaK() {}

void tevqKesaK::setMode(int, int, int) {}

void tevqKesaK::cnt(int *hints, int *errors, int *preAllowed) const {
  *hints = *errors = *preAllowed = 0;
}

QString tevqKesaK::statusText() const {
  int h = 0, e = 0, p = 0;
  cnt(&h, &e, &p);
  return QString::fromLatin1(keKStatusText(h, e, p).c_str());
}

QString tevqKesaK::fmtText() { return QString(); }

int tevqKesaK::kNav(const QString &, QWidget **target) {
  if (target) *target = nullptr;
  return 0;
}

void tevqKesaK::start() {}

void tevqKesaK::doPrint() {}

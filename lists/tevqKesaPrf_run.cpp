// How the windows run the re-entry check, and the hooks through which the
// company and employee windows reach it.

#include <QApplication>
#include <QPointer>

#include <memory>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevqKesaFirma.h"
#include "tevqKesaIf.h"
#include "tevqKesaPers.h"
#include "tevqKesaPrf.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_widgets.h"

int tevqKesaPrf::run(tevqKesaIf *kesa, int mode, unsigned char *result, int pnr, int mo,
                     int year, QWidget *parent) {
  // QPointer turns null if the widget is destroyed while the check is open, so the focus is given
  // back just to a widget that still exists.
  QPointer<QWidget> focus = QApplication::focusWidget();
  auto dlg = std::make_unique<tevqKesaPrf>(kesa, mode, result, pnr, mo, year, parent);
  if (!dlg->isValid()) {
    tevq_err("%s: tevqKesaPrf constructor fails", TEV_LOC);
    return 1;
  }
  // Having nothing to show counts as success: the caller gets 0 as after a finished dialog, and 1
  // stands for a failed construction alone.
  if (dlg->noDifference()) return 0;
  const ke_xml_config *c = kesa->config();
  if (!c || !ke_xml_same_text(c->fl_in_no_beep, "1")) tevq_beep();
  tevq_execDialog(dlg.get());
  dlg->close();
  if (focus) focus->setFocus();
  return 0;
}

void tevqKesaPrfInstall() {
  tevqKesaPers::setPrfHook([](tevqKesaPers *w, int mode, void *reply, int pnr, int mo, int year) {
    if (tevqKesaPrf::run(w->kesaIf(), mode, static_cast<unsigned char *>(reply), pnr, mo, year,
                         w) != 0)
      tevq_internalError(TEV_LOC);
  });
  tevqKesaFirma::setPrfHook([](tevqKesaFirma *w, int mode, void *reply) {
    // The company window has no employee or month to give, so pnr, mo and year go in as 0.
    if (tevqKesaPrf::run(w->kesaIf(), mode, static_cast<unsigned char *>(reply), 0, 0, 0, w) != 0)
      tevq_internalError(TEV_LOC);
  });
}

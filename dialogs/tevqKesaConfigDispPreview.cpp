/*
 * Builds the mock-up from a table: the constructor walks the rows, creates one widget for each,
 * places it at the row's coordinates and gives it the font passed in. The coordinates follow the
 * page tevqKesaConfigDta, so a font too wide for a real field shows it here as well. No signal is
 * connected and no widget pointer is kept; the widgets belong to the dialog as their Qt parent.
 */
#include "tevqKesaConfigDispPreview.h"

#include <cstring>

#include <QFont>

#include "tevQDialog.h"
#include "tevQLabel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaTitleLine.h"

namespace {

enum Kind { Combo, Label, Check, Edit, Button };

// Buddy and help do not serve each kind: Label rows use neither, Check and Button rows have no
// buddy. A Combo passes its buddy on unchecked, so a row of that kind needs one.
struct Row {
  Kind kind;
  int x, y, w, h;
  const char *buddy;  // buddy label or null
  const char *text;
  const char *help;  // help key or null
};

// The order of the rows is the order of creation, which Qt takes as the default tab order.
const Row kRows[] = {
    {Combo, 10, 25, 400, 20, "<< Vorschau -- Vorschau -- Vorschau -- Vorschau >>",
     "<Vorschau -- Vorschau -- Vorschau -- Vorschau>", ":cbx_dta"},
    {Combo, 420, 25, 85, 20, "<< Vorschau >>", "<Vorschau>", ":cbx_dta_timeout"},
    {Label, 10, 55, 320, 15, nullptr, "<< Vorschau >>", nullptr},
    {Check, 10, 75, 80, 15, nullptr, "<< Vors. >>", nullptr},
    {Edit, 95, 70, 410, 20, nullptr, "<Vorschau -- Vorschau -- Vorschau -- Vorschau>", nullptr},
    {Button, 510, 70, 70, 20, nullptr, "<< Vors. >>", nullptr},
    {Edit, 10, 160, 495, 20, "<< Vorschau -- Vorschau -- Vorschau -- Vorschau >>",
     "<Vorschau -- Vorschau -- Vorschau -- Vorschau>", ":le_tev_mail_reply"},
    {Label, 10, 100, 320, 15, nullptr, "<< Vorschau >>", nullptr},
    {Check, 10, 120, 80, 15, nullptr, "<< Vors. >>", ":cb_dir_expimp_default"},
    {Edit, 95, 115, 410, 20, nullptr, "<Vorschau -- Vorschau -- Vorschau>", ":le_dir_expimp"},
    {Button, 510, 115, 70, 20, nullptr, "<< Vors. >>", ":pb_dir_expimp"},
    {Check, 10, 190, 445, 20, nullptr, "<< Vorschau >>", ":cb_backup_notes"},
    {Check, 10, 210, 420, 25, nullptr, "<< Vorschau >>", ":cb_def_final"},
    {Check, 20, 242, 260, 20, nullptr, "<< Vorschau - Vors. - Vorschau >>", ":cb_proxy"},
    {Edit, 10, 280, 200, 20, "<< Vorschau - Vorschau >>", "<Vorschau - Vorschau>",
     ":le_proxy_server"},
    {Edit, 220, 280, 60, 20, "<< Vors. >>", "<Vors.>", ":le_proxy_port"},
    {Edit, 290, 280, 110, 20, "<< Vorschau >>", "<Vorschau>", ":le_proxy_username"},
    {Edit, 410, 280, 95, 20, "<< Vorschau >>", "<Vorschau>", ":le_proxy_userpwd"},
};

}  // namespace

tevqKesaConfigDispPreview::tevqKesaConfigDispPreview(QWidget *parent, tevqKesaIf *kesa,
                                                     const QFont *font)
    : tevqKesaDialog(parent, kesa) {
  // Without a font the dialog keeps the one it inherits.
  if (font) setFont(*font);
  tevq_setCaptionf(this, "Schrift-Einstellungen Vorschau");
  setGeometry(0, 0, 600, 400);
  initOnlineHelp("einstdaus", nullptr, false);
  for (const Row &r : kRows) {
    // Each case must set this pointer, as it is used unchecked below the switch; a new Kind
    // therefore needs its own case.
    QWidget *w = nullptr;
    switch (r.kind) {
      case Combo: {
        auto *c = new tevqKesaComboBox(false, this);
        c->insertItem(r.text);
        c->setLabel(r.buddy);
        if (r.help) c->setHelp(r.help);
        w = c;
        break;
      }
      case Label:
        w = new tevQLabel(r.text, this);
        break;
      case Check: {
        auto *c = new tevqKesaCheckBox(r.text, this);
        if (r.help) c->setHelp(r.help);
        w = c;
        break;
      }
      case Edit: {
        auto *e = new tevqKesaLineEdit(this, nullptr, 4);
        e->setVal(r.text);
        if (r.buddy) e->setLabel(r.buddy);
        if (r.help) e->setHelp(r.help);
        w = e;
        break;
      }
      case Button: {
        auto *b = new tevqKesaPushButton(r.text, this);
        if (r.help) b->setHelp(r.help);
        w = b;
        break;
      }
    }
    w->setGeometry(r.x, r.y, r.w, r.h);
    // A font set on the widget itself takes precedence over one inherited from the dialog or set
    // by the application for its class.
    if (font) w->setFont(*font);
    // The line that the proxy check box heads, broken where the box stands.
    if (r.help && std::strcmp(r.help, ":cb_proxy") == 0) tevqKesaTitleLine(w, 10, 580);
  }
}

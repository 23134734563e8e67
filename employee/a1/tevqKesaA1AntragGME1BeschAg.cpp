/*
 * Lays out a page whose inputs are all tied to the application record through the inherited
 * binder. It needs no sync or validate code of its own, as the base class slots move the values
 * between widgets and record.
 */
#include "tevqKesaA1AntragGME1BeschAg.h"

#include <cstring>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

tevqKesaA1AntragGME1BeschAg::tevqKesaA1AntragGME1BeschAg(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_gme1_beschag") {
  build();
}

tevqKesaA1AntragGME1BeschAg::tevqKesaA1AntragGME1BeschAg(tevqKesaA1AntragEdit *dialog,
                                                         tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_gme1_beschag") {
  // The base constructor has already connected the dialog's signals; this is enough because they
  // fire only later, when the widgets exist.
  build();
}

void tevqKesaA1AntragGME1BeschAg::build() {
  resize(800, 600);
  initOnlineHelp("a1_wizard", nullptr, false);
  const a1PageBuilder b{this, new tevqKesaDialogNav(-1, this), binder_};
  b.separator("Angaben zur Beschäftigung", 8);
  // The box has no text of its own, because its sentence runs over the two labels beside it.
  b.check("", ":cb_weitere_besch", "GME1_FL_WEITERE_BESCH", QRect(10, 30, 20, 20));
  b.label("Während des Antragszeitraumes wird eine weitere Beschäftigung bei einem anderen",
          QRect(30, 30, 760, 15));
  b.label("Arbeitgeber oder eine selbstständige Tätigkeit ausgeübt.", QRect(30, 45, 760, 15));
  b.separator("Angaben zum Arbeitgeber", 68);
  b.label("Rechtsform des Unternehmens in Deutschland:", QRect(10, 88, 370, 15));
  tevqKesaComboBox *form =
      b.keyCombo(":cbx_ag_rechtsform", "AVAG_AG_RECHTSFORM", 1, QRect(10, 105, 370, 20));
  // The empty entry comes first and has no key, so the legal form can stay unchosen. The other
  // entries carry the keys 1 to 3.
  form->insertItem("");
  form->insertKeyItem(1,
                      QStringLiteral("Personen oder Kapitalgesellschaft (z.B. OHG, KG, GmbH, AG)"));
  form->insertKeyItem(2, QStringLiteral("öffentlicher Arbeitgeber"));
  form->insertKeyItem(3, QStringLiteral("sonstige (z.B. eingetragener Verein)"));
  b.separator("Angaben des Arbeitgebers im Rahmen der Entsendung", 138);
  b.check("Die Angaben entsprechen den tatsächlichen Verhältnissen", ":cb_age_tv", "FL_AGE_TV",
          QRect(10, 160, 400, 20));
}

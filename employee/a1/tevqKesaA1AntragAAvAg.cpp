/*
 * Lays out one page of an A1 application and does nothing else: loading, storing and validating
 * are left to the base class. All fields are created through one builder on the inherited binder_,
 * so they belong to the application record itself and no address records are involved. The
 * vertical position y starts from what the employer block returns, and the blocks below are placed
 * relative to it.
 */
#include "tevqKesaA1AntragAAvAg.h"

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

// Both constructors hand the page key to the base and run the same build(); they differ in the
// base constructor that the parent's type selects.
tevqKesaA1AntragAAvAg::tevqKesaA1AntragAAvAg(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_avag") {
  build();
}

tevqKesaA1AntragAAvAg::tevqKesaA1AntragAAvAg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_avag") {
  build();
}

void tevqKesaA1AntragAAvAg::build() {
  resize(800, 600);
  initOnlineHelp("a1_avag", nullptr, false);
  const a1PageBuilder b{this, new tevqKesaDialogNav(-1, this), binder_};
  // kesa may be null here; the end date field of the contract then gets 0 as its year.
  const int year = kesa ? kesa->currentYear() : 0;
  // The returned y is the top of the next block. The rows below are offsets from it, so they move
  // together if the employer block changes its height.
  int y = a1PageEmployerBlock(b, kesa, 5);
  b.separator("Angaben zur Beschäftigung in Deutschland", y);
  b.noteCheck(":cb_bes_2mod", "A_FL_BES_2MOD", y + 20,
              {"Für die im Ausland eingesetzte Person gelten unmittelbar vor der aktuellen "
               "Auslandsbeschäftigung",
               "für mindestens zwei Monate die deutschen Rechtsvorschriften über die soziale "
               "Sicherheit"});
  // The note above starts at y + 20 and has two text lines; at 15 pixels each they end at y + 50,
  // so this label at y + 57 clears them.
  b.label("Besteht der Arbeitsvertrag ausschließlich mit dem AG in Deutschland:",
          QRect(10, y + 57, 780, 15));
  tevqKesaComboBox *av = b.keyCombo(":cbx_bes_av", "A_KZ_BES_AV", 1, QRect(10, y + 74, 780, 20));
  // The empty entry has no key, so a missing choice can be shown and stays distinct from the keys
  // 1 to 5.
  av->insertItem("");
  // The key, not the text, is what identifies an answer in A_KZ_BES_AV. Rewording a text is
  // harmless to stored applications, while renumbering the entries would change what they say.
  av->insertKeyItem(1, QStringLiteral("Ja, der AV besteht unverändert weiter. Entgeltanspruch "
                                      "gegenüber dem AG in Deutschland."));
  av->insertKeyItem(2, QStringLiteral("Ja, der AV besteht weiter und wurde um eine "
                                      "Entsendevereinbarung ergänzt. Entgeltanspruch gegenüber "
                                      "dem AG in Deutschland."));
  av->insertKeyItem(3, QStringLiteral("Nein, der Arbeitsvertrag mit dem AG in Deutschland ruht. "
                                      "Vereinbarung/Vertrag mit dem AG im Ausland."));
  av->insertKeyItem(4, QStringLiteral("Nein, es bestehen aktive Arbeitsverträge mit dem AG in "
                                      "Deutschland und im Ausland. Entgeltanspruch gegenüber dem "
                                      "AG im Ausland."));
  av->insertKeyItem(5, QStringLiteral("Kein Arbeitsvertrag mit dem Arbeitgeber in Deutschland."));
  b.check(
      "Es bestehen weiterhin Berichtspflichten gegenüber dem in Deutschland ansässigen "
      "Arbeitgeber",
      ":cb_bes_bpflicht", "A_FL_BES_BPFLICHT", QRect(10, y + 100, 780, 20));
  b.check("Der in Deutschland ansässige Arbeitgeber führt die betriebliche Altersvorsorge fort",
          ":cb_bes_bav", "A_FL_BES_BAV", QRect(10, y + 120, 780, 20));
  b.check(
      "Der in Deutschland ansässige Arbeitgeber wertet die Einsatzzeiten im Ausland als "
      "Beschäftigungszeiten",
      ":cb_bes_ezeit", "A_FL_BES_EZEIT", QRect(10, y + 140, 780, 20));
  b.label("Der Arbeitsvertrag mit dem in Deutschland ansässigen Arbeitgeber endet(e) zum:",
          QRect(10, y + 165, 520, 15));
  b.date(":le_bes_av_adat", "A_BES_AV_ADAT", year, true, QRect(540, y + 163, 90, 20));
  // The date field ends at y + 183 (163 plus a height of 20), so the next separator follows 12
  // pixels below it.
  y += 195;
  b.separator("Erklärung des Arbeitgebers im Rahmen der Entsendung", y);
  b.check("Die Angaben entsprechen den tatsächlichen Verhältnissen", ":cb_age_tv", "FL_AGE_TV",
          QRect(10, y + 20, 780, 20));
  b.check(
      "Während der Beschäftigung im Ausland werden weiterhin die Melde- und Beitragspflichten "
      "zur deutschen Sozialversicherung erfüllt",
      ":cb_age_mbpflicht", "A_FL_AGE_MBPFLICHT", QRect(10, y + 40, 780, 20));
  b.check("Änderungen gegenüber den tatsächlichen Verhältnissen werden umgehend bekannt gegeben",
          ":cb_age_aend", "A_FL_AGE_AEND", QRect(10, y + 60, 780, 20));
  b.check(
      "Informationen über weitere Beschäftigungen im Beschäftigungsstaat werden bekannt "
      "gegeben",
      ":cb_age_wb", "A_FL_AGE_WB", QRect(10, y + 80, 780, 20));
}

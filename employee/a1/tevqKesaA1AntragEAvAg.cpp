/*
 * Builds a page of check boxes around an employer block, with each field tied by its tag to the
 * application record. The class itself only builds: filling, writing and checking are left to the
 * base page, which shares binder_ with the builder. The upper part stands at fixed positions,
 * while the lower part hangs on the height that the employer block returns.
 */
#include "tevqKesaA1AntragEAvAg.h"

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

tevqKesaA1AntragEAvAg::tevqKesaA1AntragEAvAg(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_avag") {
  build();
}

tevqKesaA1AntragEAvAg::tevqKesaA1AntragEAvAg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_avag") {
  build();
}

void tevqKesaA1AntragEAvAg::build() {
  resize(800, 600);
  initOnlineHelp("a1_avag", nullptr, false);
  const a1PageBuilder b{this, new tevqKesaDialogNav(-1, this), binder_};
  b.separator("Angaben zum Arbeitsverhältnis", 5);
  b.noteCheck(":cb_sozsich", "E_FL_AVAG_SOZSICH", 25,
              {"Für die entsandte Person galten unmittelbar vor Beginn der Entsendung für "
               "mindestens",
               "einen Monat die deutschen Rechtsvorschriften über soziale Sicherheit"});
  b.noteCheck(":cb_eganspruch", "E_FL_AVAG_EGANSPRUCH", 60,
              {"Der arbeitsrechtliche Entgeltanspruch der entsendeten Person richtet sich auch "
               "während",
               "der Entsendung ausschließlich gegen den in Deutschland ansässigen Arbeitgeber"});
  b.separator("Angaben zur Verantwortlichkeit Arbeitgeber", 100);
  b.label("Ausschließlich der entsendende Arbeitgeber entscheidet über:", QRect(10, 120, 600, 15));
  // The four boxes are 20 high and follow in steps of 20 from 138, so the last one ends at 218,
  // just above the employer block at 225. A further box here means moving that start value too.
  b.check("die Anwerbung der Person", ":cb_agv_anwerbung", "E_FL_AVAG_AGV_ANWERBUNG",
          QRect(30, 138, 700, 20));
  b.check("den Arbeitsvertrag mit der entsandten Person", ":cb_agv_av", "E_FL_AVAG_AGV_AV",
          QRect(30, 158, 700, 20));
  b.check("die Entlassung der entsandten Person", ":cb_agv_entlassung", "E_FL_AVAG_AGV_ENTLASSUNG",
          QRect(30, 178, 700, 20));
  b.check("die wesentlichen Aufgaben die im Beschäftigungsstaat ausgeübt werden",
          ":cb_agv_aufgaben", "E_FL_AVAG_AGV_AUFGABEN", QRect(30, 198, 700, 20));
  // The employer block starts at 225 and returns where the next part may begin, and all that
  // follows is placed relative to y. With y = 400 the separator stands at 400, the first box at
  // 420 and the last one from 523 to 543. The page is sized to a height of 600, so y may grow to
  // 457 before the last box leaves it.
  const int y = a1PageEmployerBlock(b, kesa, 225);
  b.separator("Erklärung des Arbeitgebers im Rahmen der Entsendung", y);
  b.check("Die Angaben entsprechen den tatsächlichen Verhältnissen", ":cb_age_tv", "FL_AGE_TV",
          QRect(10, y + 20, 700, 20));
  b.label("Die Informationspflichten sind bekannt,", QRect(10, y + 45, 600, 15));
  b.check("bei Unterbrechnung von 2 Monaten / vorzeitiger Beendigung", ":cb_age_i_unt2",
          "E_FL_AVAG_AGE_I_UNT2", QRect(30, y + 63, 700, 20));
  b.check("bei nicht erfolgter oder geänderter Entsendung", ":cb_age_i_aend",
          "E_FL_AVAG_AGE_I_AEND", QRect(30, y + 83, 700, 20));
  b.check("bei Einsatz bei einem anderem Arbeitgeber oder Versetzung", ":cb_age_i_andag",
          "E_FL_AVAG_AGE_I_ANDAG", QRect(30, y + 103, 700, 20));
  b.check("bei weiterer Beschäftigung im Beschäftigungsstaat", ":cb_age_i_weiterb",
          "E_FL_AVAG_AGE_I_WEITERB", QRect(30, y + 123, 700, 20));
}

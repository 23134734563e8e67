// Information and question boxes that the user may switch off for good (the
// switched-off numbers are kept in CINFO_LIST of the configuration), and the
// fixed notices built on them.

#include <cstdio>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tevQCheckBox.h"
#include "tev_estack.h"
#include "tevqKesaAskDialog.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaState.h"
#include "tevqKesaStdDialog.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// The position is the box number that callers pass and that CINFO_LIST stores, so new names go at
// the end: one inserted in the middle would shift the names of the numbers after it. Number 0 is
// unused and therefore null.
constexpr const char *kCinfoNames[] = {
    nullptr,
    "Abrechnung erstellt",
    "Abrechnung wieder geöffnet",
    "Berechnung des Eilzuschlages",
    "Anlage Abrechnungszeitraum",
    "Löschen Abrechnungszeitraum",
    "Wechsel Abrechnungszeitraum",
    "Wechsel Firma",
    "Datensicherung erstellt",
    "Nachfrage bei Erstellung einer unverschlüsselten Datensicherung",
    "Datensicherung eingelesen",
    "Erfolgreicher Listenimport",
    "Änderung des Abrechnungszeitraumes",
    "Änderung der Firmenkennnummer",
    "Zahlungsart 'Abbucher' ausgewählt.",
    "Assistent 'Privatnutzung von Firmen-PKW'",
    "keine Änderungen im Abrechnungszeitraum möglich",
    "Neuanlage Firma",
    "Kopieren Personaldaten aus anderer Firma",
    "Exportieren einer Liste/Datei",
    "Exportieren der Nutzerliste (CSV)",
    "Exportieren der Nutzerliste (CSV) als Nicht-Hauptnutzer",
    "Assistent 'Kontierung Buchungsbeleg'",
    "Neuer Abrechnungszeitraum ohne Import Abrechnungsdaten",
};

// The answer of the right-hand button, the one that goes on.
constexpr int kAnswerGoOn = 12;

}  // namespace

// The bound follows the table's size. With its 24 entries, 23 gives the last name, while 0, 24 and
// negative numbers give "?".
const char *tevqKesaState::cinfoName(int id) const {
  if (id < 1 || id >= static_cast<int>(sizeof kCinfoNames / sizeof *kCinfoNames)) return "?";
  return kCinfoNames[id];
}

// Without a loaded configuration nothing counts as switched off, so the boxes appear.
bool tevqKesaState::isCinfoOff(int id) const {
  return config_ && ke_xml_config_cinfo_find(config_->cinfo_list, id);
}

// A number already in the list is not added again, so a repeated call neither duplicates it nor
// writes the file. The entry joins the list in memory before wrConfig() runs, so after a failed
// write the box still stays off for as long as this configuration is loaded.
void tevqKesaState::storeCinfo(int id) {
  if (!config_ || isCinfoOff(id)) return;
  auto *e = static_cast<ke_xml_config_cinfo *>(ke_xml_config_cinfo_new(nullptr, nullptr));
  ke_xml_set_text(&e->id, std::to_string(id).c_str());
  tev_xml2_el_list_append(&config_->cinfo_list, e);
  if (wrConfig(false) != 0) {
    tevq_err("%s: wrConfig() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// A switched-off box returns before the beep, so it is silent as well as invisible.
void tevqKesaState::showConditionalInfo(int id, bool flag, const char *text) {
  if (isCinfoOff(id)) return;
  tevQApplication *app = tevQApplication::instance();
  if (app && app->beep()) QApplication::beep();
  auto *box = new tevqKesaStdDialog(nullptr, flag ? 4 : 2, text ? text : "", true);
  tevq_execDialog(box);
  // The tick has to be read before the box is deleted. A box without a check box counts as not
  // ticked.
  bool off = box->checkBox() && box->checkBox()->isChecked();
  delete box;
  if (off) storeCinfo(id);
}

// Returns the dialog's result, or answerIfOff without asking once the number is switched off. With
// answerIfOff 12, a ticked box closed with 11 returns 11 and stores nothing, so the question comes
// again next time.
int tevqKesaState::AskDialogConditional(int id, const char *button1, const char *button2,
                                        const char *button3, int defaultButton, int answerIfOff,
                                        const char *text) {
  if (isCinfoOff(id)) return answerIfOff;
  auto *box = new tevqKesaAskDialog(nullptr, button1, button2, button3, defaultButton,
                                    text ? text : "", true);
  int answer = tevq_execDialog(box);
  bool off = box->checkBox() && box->checkBox()->isChecked();
  delete box;
  // Switched off together with the answer that goes on only: a later
  // question answers that way without asking, which must never turn a "No"
  // into a "Yes".
  if (off && answer == answerIfOff) storeCinfo(id);
  return answer;
}

// Reacts to the item's text, not its position. An index outside the list, such as -1, gives an
// empty text and ends here. Without text2, text1 serves for both places in the notice.
void tevqKesaState::showAbbucherInfo(QComboBox *box, int index, const char *text1,
                                     const char *text2) {
  if (!box || !box->itemText(index).contains(QStringLiteral("Abbucher"))) return;
  char text[2048];
  snprintf(text, sizeof text,
           "<qt>Bitte beachten Sie, daß Sie %s eine schriftliche Einzugsermächtigung erteilen "
           "müssen.<br/>Das Formular hierzu erhalten Sie bei %s.</qt>",
           text1 ? text1 : "", text2 ? text2 : (text1 ? text1 : ""));
  showConditionalInfo(TEVQ_KESA_CINFO_ABBUCHER, false, text);
}

void tevqKesaState::showReadOnlyInfo() {
  if (!isReadOnly()) return;
  char text[2048];
  snprintf(text, sizeof text,
           "<qt>Im ausgewählten Abrechnungsmonat (%02d/%02d) können keine Änderungen vorgenommen "
           "werden.<br/><p>Dies kann u.a. folgende Ursachen haben:</p><ul><li>Sie haben t.e.v. "
           "eine <b>vorläufige</b> Abrechnung geschickt. Öffnen Sie die Abrechnung über "
           "<i>\"Datei>Abrechnung wieder öffnen\"</i>.<li>Sie haben t.e.v. eine "
           "<b>endgültige</b> Abrechnung geschickt. Legen Sie über <i>\"Datei>Neu "
           "Abrechnungszeitraum\"</i> einen neuen Abrechnungsmonat an.</li></ul></qt>",
           currentMonth_, currentYear_);
  showConditionalInfo(TEVQ_KESA_CINFO_READ_ONLY, false, text);
}

// The caller passes the addresses of the configuration's own text fields, which are changed in
// place and then saved. flagField may be null; dirField is required once the user agrees.
void tevqKesaState::askConfigDirPermanent(const char *what, char **flagField, char **dirField,
                                          const char *dir) {
  TEVQ_ASSERT(config_);
  int r = tevq_ask(nullptr, "&Ja, ändern", "Nein", 2,
                   "Das Standardverzeichnis für %s zukünftig auf das Verzeichnis '%s' ändern?",
                   what ? what : "", dir ? dir : "");
  // The first button is left out, so "Ja" is the second one and answers 11. Every other result
  // leaves the configuration untouched.
  if (r != 11) return;
  if (flagField) ke_xml_set_text(flagField, nullptr);
  TEVQ_ASSERT(dirField);
  ke_xml_set_text(dirField, dir);
  if (wrConfig(true) != 0) {
    tevq_err("%s: wrConfig() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

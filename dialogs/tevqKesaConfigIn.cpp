/*
 * Builds a page of check boxes from one static table that gives each box its label, help key,
 * position and configuration flag. The constructor turns the rows into widgets and flag pairs, and
 * sync and save hand those pairs to the shared flag helpers. The navigation box also controls
 * whether the box below it is enabled, whether it changes by mouse, by accelerator or by sync.
 */
#include "tevqKesaConfigIn.h"

#include "ke_xml_config.h"
#include "tevqKesaAccel.h"
#include "tevqKesaCheckBox.h"
#include "tevq_err.h"

namespace {

struct RowConfigIn {
  const char *label;
  const char *help;
  int x, y, w, h;
  char *ke_xml_config::*key;
};

// Rows 0 and 1 are addressed by index through kNav and kNavLeave, so new rows belong after them.
// Row 1 is indented by 25 and 25 narrower, so its right edge stays at 575 like the others (40 +
// 535 = 15 + 560).
const RowConfigIn kRowsConfigIn[tevqKesaConfigIn::kBoxes] = {
    {"Navigationsfenster einblenden (Alt + N)", ":cb_nav", 15, 10, 560, 20,
     &ke_xml_config::fl_in_nav},
    {"beim Verlassen einer Auswahl zum Navigationsfenster springen", ":cb_nav_leave_aw", 40, 30,
     535, 20, &ke_xml_config::fl_in_nav_leave_aw},
    {"keine Sicherheitsnachfrage beim Löschen", ":cb_ask_del", 15, 55, 560, 20,
     &ke_xml_config::fl_in_no_ask_del},
    {"akustisches Signal bei Nachfragen/Hinweisen unterdrücken", ":cb_no_beep", 15, 85, 560, 20,
     &ke_xml_config::fl_in_no_beep},
    {"automatisches Setzen von Dezimalstellen (z.B. Eingabe Währungsfelder in Cent)",
     ":cb_auto_dec", 15, 115, 560, 20, &ke_xml_config::fl_in_auto_dec},
    {"intelligente Eingabe abschalten", ":cb_no_adv_input", 15, 145, 560, 20,
     &ke_xml_config::fl_in_dis_adv_input},
    {"kein automatisches Springen zum nächstem Feld, Enter-Taste erforderlich",
     ":cb_no_autoskip", 15, 175, 560, 20, &ke_xml_config::fl_in_no_autoskip},
    {"bei mehreren Orten für eine Postleitzahl keine Abfrage des Ortes, Ort leer",
     ":cb_no_multi_plz", 15, 205, 560, 20, &ke_xml_config::fl_in_no_multi_plz},
    {"Anlage-Nachfrage bei nicht im Firmenstamm angelegten Kostenstellen unterdrücken",
     ":cb_no_ask_kost", 15, 240, 560, 20, &ke_xml_config::fl_in_no_ask_kost},
    {"keine automatische Erstellung des Umlage-Erstattungsantrages (bis Ende 2010)",
     ":cb_no_auto_uerst", 15, 270, 560, 20, &ke_xml_config::fl_in_dis_auto_uerst},
    {"Schnellauswahlfeld in Listendarstellungen", ":cb_ausw_edit", 15, 300, 560, 20,
     &ke_xml_config::fl_in_ausw_edit},
};

constexpr int kNav = 0, kNavLeave = 1;
constexpr int kAccelNav = 1;

}  // namespace

tevqKesaConfigIn::tevqKesaConfigIn(QObject *settings, QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa), settings_(settings) {
  setGeometry(0, 0, 600, 400);
  initOnlineHelp("einsteing", nullptr, false);
  for (int i = 0; i < kBoxes; ++i) {
    const RowConfigIn &r = kRowsConfigIn[i];
    boxes_[i] = new tevqKesaCheckBox(r.label, this);
    boxes_[i]->setGeometry(r.x, r.y, r.w, r.h);
    boxes_[i]->setHelp(r.help);
    flags_[i] = {boxes_[i], r.key};
  }
  connect(boxes_[kNav], &QAbstractButton::toggled, this, &tevqKesaConfigIn::cbNavToggled);
  tevqKesaConfigConnectPage(settings_, this);
  accel_ = new tevqKesaAccel(this, [this](int id) { hdlAccel(id); });
  accel_->insert((Qt::ALT | Qt::Key_N).toCombined(), kAccelNav);
}

void tevqKesaConfigIn::sync(ke_xml_config *config, bool) {
  tevqKesaConfigFlagsSync(flags_, kBoxes, config);
  // toggled is silent when the state does not change: a fresh, unchecked box synced with "0" sends
  // nothing, and the dependent box would stay enabled without this call.
  cbNavToggled(boxes_[kNav]->isChecked());
}

void tevqKesaConfigIn::save(ke_xml_config *config) {
  TEVQ_ASSERT(config);
  // A disabled dependent box is written with its check mark as well, so the choice survives
  // switching the navigation box off.
  tevqKesaConfigFlagsSave(flags_, kBoxes, config);
}

void tevqKesaConfigIn::hdlAccel(int id) {
  // setChecked emits toggled, which brings the dependent box up to date.
  if (id == kAccelNav) boxes_[kNav]->setChecked(!boxes_[kNav]->isChecked());
}

void tevqKesaConfigIn::cbNavToggled(bool on) { boxes_[kNavLeave]->setEnabled(on); }

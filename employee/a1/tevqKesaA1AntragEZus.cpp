/*
 * Edits two statements of a posting, the hiring-out and the replacement of an earlier posted
 * person, with a block of fields that is enabled only while the replacement is checked. build()
 * ties the fields to binder_, so filling and writing are one binder call each. syncControls()
 * follows a fill and a click on the check box. on_validate() compares the two date ranges once the
 * base page's check has passed.
 */
#include "tevqKesaA1AntragEZus.h"

#include <cstring>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "mx_const.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

tevqKesaA1AntragEZus::tevqKesaA1AntragEZus(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_ezus") {
  build();
}

tevqKesaA1AntragEZus::tevqKesaA1AntragEZus(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_ezus") {
  build();
  connect(dialog, &tevqKesaA1AntragEdit::validate, this, &tevqKesaA1AntragEZus::on_validate);
}

// Finds the line edit by its object name, with the help key serving as the name. The result is
// null when no child line edit bears that name, so callers must pass the key exactly as build()
// uses it.
tevqKesaLineEdit *tevqKesaA1AntragEZus::field(const char *help) const {
  return findChild<tevqKesaLineEdit *>(tevq_l1(help));
}

tevqKesaComboBox *tevqKesaA1AntragEZus::combo(const char *help) const {
  return findChild<tevqKesaComboBox *>(tevq_l1(help));
}

void tevqKesaA1AntragEZus::build() {
  resize(800, 600);
  initOnlineHelp("a1_ezus", nullptr, false);
  // Without a kesa the page can still be built: the date fields then get the year 0, and the lists
  // from the payroll constants get a single empty item.
  const int year = kesa ? kesa->currentYear() : 0;
  const a1PageBuilder b{this, new tevqKesaDialogNav(-1, this), binder_};

  cbUeberl_ =
      b.noteCheck(":cb_ueberl", "E_FL_UEBERL", 10,
                  {"Die entsandte Person wird von dem Unternehmen, zu dem sie entsandt wird, einem",
                   "anderen Unternehmen überlassen."});
  cbAbloese_ = b.noteCheck(
      ":cb_abloese", "E_FL_ABLOESE", 50,
      {"Die entsandte Person löst eine zuvor von dem in Deutschland ansässigen Arbeitgeber "
       "oder einem",
       "anderen Arbeitgeber aus Deutschland oder einem anderen Mitgliedsstaat entsandte "
       "Person ab"});

  abloeseBlock_ << b.separator("Angaben zur abgelösten Person", 95);
  abloeseBlock_ << b.label("Anrede:", QRect(30, 122, 200, 15));
  tevqKesaComboBox *anrede =
      b.keyCombo(":cbx_abloese_anrede", "E_ABLOESE_ANREDE", 0, QRect(240, 120, 100, 20));
  anrede->setKeyMode(0);
  for (const char *t : {"", "Herr", "Frau"}) anrede->insertItem(t);
  abloeseBlock_ << anrede;
  abloeseBlock_ << b.label("Name, Vorname:", QRect(30, 147, 200, 15))
                << b.line(":le_abloese_name", tevQLineEdit::Text, 30, "E_ABLOESE_NAME",
                          QRect(240, 145, 250, 20))
                << b.line(":le_abloese_vname", tevQLineEdit::Text, 30, "E_ABLOESE_VNAME",
                          QRect(495, 145, 250, 20));
  abloeseBlock_ << b.label("Titel, Vorsatz, Zusatz:", QRect(30, 172, 200, 15))
                << b.line(":le_abloese_titel", tevQLineEdit::Text, 30, "E_ABLOESE_TITEL",
                          QRect(240, 170, 160, 20));
  // Prefixes and suffixes from the payroll constants; a stored value that
  // the list lacks is kept as an added item.
  const mx_const *c = kesa ? kesa->currentConst() : nullptr;
  for (auto [help, tag, x] : {std::tuple{":cbx_abloese_vsatz", "E_ABLOESE_VSATZ", 405},
                              std::tuple{":cbx_abloese_zsatz", "E_ABLOESE_ZSATZ", 575}}) {
    // Both lists share the row of the title field, which ends at 400: the first runs from 405 to
    // 570, the second from 575 to 740.
    tevqKesaComboBox *cbx = b.keyCombo(help, tag, 0, QRect(x, 170, 165, 20));
    cbx->setKeyMode(0);
    cbx->setInsertUnknown(true);
    // Position 13 is the first letter after ":cbx_abloese_", so it is 'v' for the prefix list and
    // 'z' for the suffix list. Renaming the help keys can therefore fill a list with the wrong
    // values.
    const bool vsatz = help[13] == 'v';
    if (kesa && c)
      kesa->initCbxXMLMxValList(cbx, vsatz ? c->ke_name_vsatz_list : c->ke_name_zsatz_list, true,
                                false);
    else
      cbx->insertItem("");
    abloeseBlock_ << cbx;
  }
  abloeseBlock_ << b.label("Geburtsdatum:", QRect(30, 197, 200, 15))
                << b.date(":le_abloese_gdat", "E_ABLOESE_GDAT", year, false,
                          QRect(240, 195, 90, 20));
  abloeseBlock_ << b.label("Ablösegrund:", QRect(30, 222, 200, 15));
  tevqKesaComboBox *gd = b.keyCombo(":tx_abloese_gd", "E_ABLOESE_GD", 1, QRect(240, 220, 400, 20));
  // The empty first item lets the reason stay open; the keys 1 to 3 are what ties a stored value
  // to its text, so the texts may be reworded but the keys must stay.
  gd->insertItem("");
  gd->insertKeyItem(1, QStringLiteral("Erkrankung der zuvor entsandten Person"));
  gd->insertKeyItem(2, QStringLiteral("Kündigung der zuvor entsandten Person"));
  gd->insertKeyItem(3, QStringLiteral("betriebsbedingter Personalwechsel"));
  abloeseBlock_ << gd;
  // These four fields are kept as members because on_validate() compares them in pairs: the
  // planned range in the row at 245, the actual one at 270, with the beginning on the left and the
  // end on the right.
  leUvon_ = b.date(":le_abloese_uvon", "E_ABLOESE_UVON", year, true, QRect(340, 245, 90, 20));
  leUbis_ = b.date(":le_abloese_ubis", "E_ABLOESE_UBIS", year, true, QRect(440, 245, 90, 20));
  leTvon_ = b.date(":le_abloese_tvon", "E_ABLOESE_TVON", year, true, QRect(340, 270, 90, 20));
  leTbis_ = b.date(":le_abloese_tbis", "E_ABLOESE_TBIS", year, true, QRect(440, 270, 90, 20));
  abloeseBlock_ << b.label("Ursprünglich geplanter Entsendezeitraum von/bis:",
                           QRect(30, 247, 300, 15))
                << leUvon_ << leUbis_
                << b.label("Tatsächlicher Entsendezeitraum:", QRect(30, 272, 300, 15)) << leTvon_
                << leTbis_;

  connect(cbAbloese_, &QAbstractButton::clicked, this, &tevqKesaA1AntragEZus::on_cb_abloese);
}

void tevqKesaA1AntragEZus::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  // After a failed fill the method still goes on, so that the enabled states match the check box
  // as it now stands.
  if (binder_->syncXML2Widgets(a1) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  applySentState(a1);
  syncControls();
}

void tevqKesaA1AntragEZus::syncControls() {
  // A read-only page keeps its enabled states; the loop could otherwise open the block for input
  // when the replacement is checked.
  if (readOnly()) return;
  for (QWidget *w : abloeseBlock_) w->setEnabled(cbAbloese_->isChecked());
}

// Unchecking only disables the block and clears nothing, so checking the box again brings back
// what was typed.
void tevqKesaA1AntragEZus::on_cb_abloese() { syncControls(); }

void tevqKesaA1AntragEZus::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  // Disabled fields are written too: the replaced person's data stay.
  if (binder_->syncWidgets2XML(a1) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
  }
}

void tevqKesaA1AntragEZus::on_validate(bool &fail) {
  tevqKesaA1AntragPage::on_validate(fail);
  if (fail) return;
  // The planned range is checked before the actual one, and the first wrong pair ends the check,
  // so the user gets one message at a time. If both ranges end before they begin, only the planned
  // one is reported, at its beginning field. The page is shown before the message, so that the
  // field it refers to can be seen.
  for (auto [von, bis] : {std::pair{leUvon_, leUbis_}, std::pair{leTvon_, leTbis_}}) {
    if (tevqKesaA1AntragAnLand::checkVonBis(von, bis)) continue;
    show();
    tevq_validate_err(von, "%s", "Das Enddatum muss größer/gleich dem Beginndatum sein");
    fail = true;
    return;
  }
}

/*
 * Shows and stores whether updates are checked at program start and which server address is used.
 * The address field has two roles: under "Standard" it displays the address supplied by kesa,
 * otherwise it holds the user's own. Loading a record, editing the address and clicking "Standard"
 * all end in syncControls, which derives the state of the button and the field from what is shown.
 */
#include "tevqKesaConfigKeUpdate.h"

#include <string>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevQLabel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaConfigFlag.h"
#include "tevqKesaConnectionTestIf.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevq_err.h"
#include "tevqReadOnlyInput.h"

tevqKesaConfigKeUpdate::tevqKesaConfigKeUpdate(QObject *settings, QWidget *parent,
                                               tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa) {
  initOnlineHelp("einstloupd", nullptr, false);
  cbKeUpdate_ = new tevqKesaCheckBox("beim Programmstart automatisch auf Aktualisierungen prüfen", this);
  cbKeUpdate_->setGeometry(10, 5, 570, 25);
  cbKeUpdate_->setHelp(":cb_ke_update");
  (new tevQLabel("Aktualisierungsserver (URL):", this))->setGeometry(10, 30, 320, 20);
  cbUrlDefault_ = new tevqKesaCheckBox("Standard", this);
  cbUrlDefault_->setGeometry(10, 50, 80, 20);
  cbUrlDefault_->setHelp(":cb_ke_update_url_default");
  // clicked answers the user but not setChecked, so sync can set the box and then choose the
  // field's text itself.
  connect(cbUrlDefault_, &QAbstractButton::clicked, this,
          &tevqKesaConfigKeUpdate::on_cb_ke_update_url_default);
  leUrl_ = new tevqKesaLineEdit(this, nullptr, 4);
  leUrl_->setGeometry(95, 50, 410, 20);
  leUrl_->setHelp(":le_ke_update_url");
  connect(leUrl_, &QLineEdit::textChanged, this, &tevqKesaConfigKeUpdate::on_le_update_url);
  pbTest_ = new tevqKesaPushButton("Test", this);
  pbTest_->setGeometry(510, 50, 70, 20);
  connect(pbTest_, &QAbstractButton::clicked, this, &tevqKesaConfigKeUpdate::on_ke_update_url_test);
  tevqKesaConfigConnectPage(settings, this);
}

void tevqKesaConfigKeUpdate::sync(ke_xml_config *c, bool) {
  cbKeUpdate_->setChecked(c && tevqKesaConfigIsOn(c->fl_dta_live_update));
  cbUrlDefault_->setChecked(c && tevqKesaConfigIsOn(c->fl_ke_update_url_default));
  if (cbUrlDefault_->isChecked())
    leUrl_->setVal(kesa ? kesa->defKeUpdateUrl().c_str() : "");
  else
    leUrl_->setVal(c && c->ke_update_url ? c->ke_update_url : "");
  // Needed even though textChanged leads here too: that signal stays silent when the text is the
  // same and only the "Standard" box has changed.
  syncControls();
}

void tevqKesaConfigKeUpdate::syncControls() {
  pbTest_->setEnabled(!leUrl_->val().isEmpty());
  // The address in force under "Standard" is shown as a read-only value; an
  // installation that names no update server says so instead of an empty
  // field.
  tevqReadOnlyInput::set(leUrl_, cbUrlDefault_->isChecked());
  // The placeholder is visible only while the field is empty, so a user who clears an address of
  // their own sees the default as a hint.
  const std::string def = kesa ? kesa->defKeUpdateUrl() : std::string();
  leUrl_->setPlaceholderText(
      !def.empty() ? QString::fromLatin1(def.c_str())
                   : QString::fromLatin1("kein Server eingerichtet (etc/kesa.ini, [services])"));
}

void tevqKesaConfigKeUpdate::save(ke_xml_config *config) {
  TEVQ_ASSERT(config);
  ke_xml_set_text(&config->fl_dta_live_update, cbKeUpdate_->isChecked() ? "1" : "0");
  ke_xml_set_text(&config->fl_ke_update_url_default, cbUrlDefault_->isChecked() ? "1" : "0");
  // Under "Standard" null is passed instead of the displayed address, so that the default is not
  // recorded as an address of the user's own.
  ke_xml_set_text(&config->ke_update_url,
                  cbUrlDefault_->isChecked() ? nullptr : leUrl_->valLatin1().c_str());
}

void tevqKesaConfigKeUpdate::on_ke_update_url_test() {
  tevqKesaConnectionTestIf *tests = tevqKesaConnectionTestIf::installed();
  if (!tests) {
    tevq_err("%s: no connection test in this build", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // The address of any length; the test appends "/.index.xml" itself.
  const std::string url = leUrl_->valLatin1();
  // Tests the address now in the field, whether or not it has been saved.
  tests->testUpdateServer(this, kesa, url.c_str());
}

void tevqKesaConfigKeUpdate::on_le_update_url(const QString &) { syncControls(); }

void tevqKesaConfigKeUpdate::on_cb_ke_update_url_default() {
  // Only checking the box replaces the text. Unchecking leaves the default address in the field,
  // now editable, as a starting point.
  if (cbUrlDefault_->isChecked()) leUrl_->setVal(kesa ? kesa->defKeUpdateUrl().c_str() : "");
  syncControls();
}

/*
 * Moves the settings for data transfer, folders, proxy and portal between a ke_xml_config and the
 * controls of one page. sync() fills the controls and ends in syncControls(), which derives
 * captions, read-only states and buttons from them; save() reads the controls back. The user's
 * clicks go through small slots that change a value and then bring the dependent controls in line
 * again. Route and times are recognised by the text of their combo entry, so labels are keys as
 * well as captions. The portal's built-in address and its ping function are shared by all pages of
 * the process.
 */
#include "tevqKesaConfigDta.h"

#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QFileDialog>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQLabel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaConfigFlag.h"
#include "tevqKesaConnectionTestIf.h"
#include "tevqKesaIf.h"
#include "tevqKesaInfoDialog.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaTitleLine.h"
#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevqReadOnlyInput.h"

namespace {

// Holds the one ping function of the process, created on first use and empty until setPortalPing()
// stores one.
tevqKesaConfigDta::PortalPing &dtaPortalPing() {
  static tevqKesaConfigDta::PortalPing ping;
  return ping;
}

// A time as stored in the configuration (milliseconds as text) with the label shown for it. The
// two flags say which combo offers it: poll for the portal's query interval, transfer for the
// timeout.
struct DtaTimeRow {
  const char *value;
  const char *label;
  bool poll;
  bool transfer;
};

// Searches take the first match, so the order counts: "60000" is shown as "1 Minute (Standard)",
// while both one-minute labels are saved as "60000". The first row must stay in both lists, since
// dtaComboSetText() gives entry 0 its label. The row of nulls ends the loops.
const DtaTimeRow dtaTimeTable[] = {
    // The default a value not set (or not in the table) stands for, named.
    {"60000", "1 Minute (Standard)", true, true}, {"60000", "1 Minute", true, true},
    {"120000", "2 Minuten", false, true}, {"300000", "5 Minuten", true, true},
    {"600000", "10 Minuten", true, true}, {"1200000", "20 Minuten", false, true},
    {"1800000", "30 Minuten", true, true}, {"-1", "manuell", true, false},
    {nullptr, nullptr, false, false},
};

// These texts are both the entries of the route combo and the keys by which sync(), save() and the
// buttons tell the routes apart.
constexpr const char *kDtaRouteHttp = "Internet (Direktübertragung)";
constexpr const char *kDtaRouteWww = "WebBrowser (z.B. Internet Explorer, Firefox, usw.)";
constexpr const char *kDtaRouteMail = "E-Mail";

// A function-local static, so the address exists at the first call, whichever code asks first.
std::string &dtaPortalUrl() {
  static std::string url = "https://portal.kontorix.de/api";
  return url;
}

// The counterpart of the fromLatin1() calls here: text from a combo becomes bytes that can be
// compared with the literals above.
std::string dtaText(const QString &s) { return s.toLatin1().toStdString(); }

// Sets a combo to a text: the first entry with it, else the current entry
// takes it; no text (a value not set or not in the table): the first entry,
// the default, as it is named. The first entry gets its own name back
// first: an earlier value the list does not offer may have taken it.
void dtaComboSetText(tevqKesaComboBox *c, const char *text) {
  c->setItemText(0, QString::fromLatin1(dtaTimeTable[0].label));
  c->setCurrentItem(0);
  if (!text) return;
  const QString t = QString::fromLatin1(text);
  // The match is exact, so "1 Minute" does not find "1 Minute (Standard)". Entry 0 is current at
  // this point and is the one renamed on a miss: a stored timeout of "-1" has the label "manuell",
  // which the timeout list lacks; entry 0 then reads "manuell" and save() turns it back into "-1".
  const int i = c->findText(t);
  if (i >= 0)
    c->setCurrentItem(i);
  else
    c->setItemText(c->currentIndex(), t);
}

void dtaSetField(tevqKesaLineEdit *f, const char *v) { f->setVal(v ? v : ""); }

// The field's text, null when empty.
void dtaSetIfNotEmpty(char **key, const tevqKesaLineEdit *f) {
  // Null and not "" goes to the key, so an emptied field counts as not set; sync() shows both as
  // an empty field.
  const std::string v = f->valLatin1();
  ke_xml_set_text(key, v.empty() ? nullptr : v.c_str());
}

}  // namespace

// Open pages are not told: they compare with the new address the next time syncControls() runs.
void tevqKesaConfigDta::setBuiltInPortalUrl(const std::string &url) { dtaPortalUrl() = url; }
std::string tevqKesaConfigDta::builtInPortalUrl() { return dtaPortalUrl(); }

// Null for a null or unknown value, which dtaComboSetText() takes as the default entry. The result
// points into the static table and must not be freed.
const char *tevqKesaConfigDta::dtaTimeLabel(const char *value) {
  if (!value) return nullptr;
  for (const DtaTimeRow *r = dtaTimeTable; r->value; ++r)
    if (std::strcmp(r->value, value) == 0) return r->label;
  return nullptr;
}

// The way back from label to value, used by save() and the connection test: "5 Minuten" gives
// "300000". An unknown label gives null.
const char *tevqKesaConfigDta::dtaTimeValue(const char *label) {
  if (!label) return nullptr;
  for (const DtaTimeRow *r = dtaTimeTable; r->value; ++r)
    if (std::strcmp(r->label, label) == 0) return r->value;
  return nullptr;
}

// Builds and connects the controls only; their values arrive with the first sync().
tevqKesaConfigDta::tevqKesaConfigDta(QObject *settings, QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa), settings_(settings) {
  setGeometry(0, 0, 600, 400);
  initOnlineHelp("einstdaus", nullptr, false);

  cbxDta_ = new tevqKesaComboBox(false, this, nullptr, true, false, 512);
  for (const char *r : {kDtaRouteHttp, kDtaRouteWww, kDtaRouteMail}) cbxDta_->insertItem(r);
  cbxDta_->setGeometry(10, 25, 400, 20);
  cbxDta_->setLabel("Datenübertragung zum Kontorix:");
  cbxDta_->setHelp(":cbx_dta");
  // activated is emitted for a choice by the user only. currentIndexChanged would also fire when
  // sync() selects the stored route, and on_cbx_dta() would then tick the default over a stored
  // address.
  connect(cbxDta_, qOverload<int>(&QComboBox::activated), this, &tevqKesaConfigDta::on_cbx_dta);

  cbxTimeout_ = new tevqKesaComboBox(false, this, nullptr, true, false, 512);
  cbxPoll_ = nullptr;
  for (const DtaTimeRow *r = dtaTimeTable; r->value; ++r)
    if (r->transfer) cbxTimeout_->insertItem(r->label);
  cbxTimeout_->setGeometry(420, 25, 85, 20);
  cbxTimeout_->setLabel("Timeout:");
  cbxTimeout_->setHelp(":cbx_dta_timeout");

  lbAddress_ = new tevQLabel(this);
  lbAddress_->setGeometry(10, 55, 320, 15);
  cbAddressDefault_ = new tevqKesaCheckBox("Standard", this);
  cbAddressDefault_->setGeometry(10, 75, 80, 15);
  // clicked, unlike toggled, is not emitted by setChecked(), so sync() and syncControls() can set
  // the box without starting this slot.
  connect(cbAddressDefault_, &QAbstractButton::clicked, this, &tevqKesaConfigDta::on_cb_misc_default);
  leAddress_ = new tevqKesaLineEdit(this, nullptr, 4);
  leAddress_->setGeometry(95, 70, 410, 20);
  pbDta_ = new tevqKesaPushButton("", this);
  pbDta_->setGeometry(510, 70, 70, 20);
  connect(pbDta_, &QAbstractButton::clicked, this, &tevqKesaConfigDta::on_pb_dta);
  // textChanged also fires when code sets the text. syncTestButtons() uses the portal controls,
  // which are created further down, so the constructor must not put text into this field before
  // they exist.
  connect(leAddress_, &QLineEdit::textChanged, this, &tevqKesaConfigDta::syncTestButtons);

  leMailReply_ = new tevqKesaLineEdit(this, nullptr, 4);
  leMailReply_->setGeometry(10, 160, 495, 20);
  leMailReply_->setLabel("E-Mail Empfangsadresse von t.e.v. Antwortdateien:");
  leMailReply_->setInvalidChars(" ");
  leMailReply_->setHelp(":le_tev_mail_reply");

  (new tevQLabel("Verzeichnis für Import/Exportdateien:", this))->setGeometry(10, 100, 320, 15);
  cbDirDefault_ = new tevqKesaCheckBox("Standard", this);
  cbDirDefault_->setGeometry(10, 120, 80, 15);
  cbDirDefault_->setHelp(":cb_dir_expimp_default");
  connect(cbDirDefault_, &QAbstractButton::clicked, this, &tevqKesaConfigDta::on_cb_misc_default);
  leDir_ = new tevqKesaLineEdit(this, nullptr, 4);
  leDir_->setGeometry(95, 115, 410, 20);
  leDir_->setHelp(":le_dir_expimp");
  pbDir_ = new tevqKesaPushButton("Auswählen", this);
  pbDir_->setGeometry(510, 115, 70, 20);
  pbDir_->setHelp(":pb_dir_expimp");
  connect(pbDir_, &QAbstractButton::clicked, this, &tevqKesaConfigDta::on_browse_dir_expimp);

  cbBackupNotes_ = new tevqKesaCheckBox("\"Notiz\"-Daten zur Datensicherung an t.e.v. übertragen", this);
  cbBackupNotes_->setGeometry(10, 190, 445, 20);
  cbBackupNotes_->setHelp(":cb_backup_notes");
  cbDefFinal_ = new tevqKesaCheckBox("vorläufige Abrechnung nur nach Auswahl", this);
  cbDefFinal_->setGeometry(10, 210, 420, 25);
  cbDefFinal_->setHelp(":cb_def_final");

  cbProxy_ = new tevqKesaCheckBox("Proxyserver für Internetverbindung", this);
  cbProxy_->setGeometry(20, 242, 260, 20);
  tevqKesaTitleLine(cbProxy_, 10, 580);
  cbProxy_->setHelp(":cb_proxy");
  connect(cbProxy_, &QAbstractButton::clicked, this, &tevqKesaConfigDta::on_cb_proxy);
  leProxyHost_ = new tevqKesaLineEdit(this, nullptr, 4);
  leProxyHost_->setGeometry(10, 280, 200, 20);
  leProxyHost_->setLabel("Servername/IP-Adresse:");
  leProxyHost_->setHelp(":le_proxy_server");
  leProxyPort_ = new tevqKesaLineEdit(this, nullptr, 0);
  leProxyPort_->setGeometry(220, 280, 60, 20);
  leProxyPort_->setLabel("TCP-Port:");
  leProxyPort_->setMaxLength(6);
  leProxyPort_->setHelp(":le_proxy_port");
  leProxyUser_ = new tevqKesaLineEdit(this, nullptr, 4);
  leProxyUser_->setGeometry(290, 280, 110, 20);
  leProxyUser_->setLabel("Benutzername:");
  leProxyUser_->setHelp(":le_proxy_username");
  leProxyPwd_ = new tevqKesaLineEdit(this, nullptr, 4);
  leProxyPwd_->setGeometry(410, 280, 95, 20);
  leProxyPwd_->setLabel("Passwort:");
  // Affects the display only; the field still holds the text as typed.
  leProxyPwd_->setEchoMode(QLineEdit::Password);
  leProxyPwd_->setHelp(":le_proxy_userpwd");

  cbPortal_ = new tevqKesaCheckBox("TevPortal verwenden", this);
  cbPortal_->setGeometry(20, 302, 190, 20);
  tevqKesaTitleLine(cbPortal_, 10, 580);
  cbPortal_->setHelp(":cb_portal");
  connect(cbPortal_, &QAbstractButton::clicked, this, &tevqKesaConfigDta::on_cb_portal);
  cbPortalDefault_ = new tevqKesaCheckBox("Standard", this);
  cbPortalDefault_->setGeometry(10, 345, 80, 15);
  connect(cbPortalDefault_, &QAbstractButton::clicked, this,
          &tevqKesaConfigDta::on_cb_portal_default);
  lePortalUrl_ = new tevqKesaLineEdit(this, nullptr, 4);
  lePortalUrl_->setGeometry(95, 340, 305, 20);
  lePortalUrl_->setLabel("Portalserver (URL):");
  cbxPoll_ = new tevqKesaComboBox(false, this, nullptr, true, false, 512);
  for (const DtaTimeRow *r = dtaTimeTable; r->value; ++r)
    if (r->poll) cbxPoll_->insertItem(r->label);
  cbxPoll_->setGeometry(410, 340, 100, 20);
  cbxPoll_->setLabel("Abfrageintervall:");
  cbxPoll_->setHelp(":cbx_portal_poll_interval");
  pbPortalTest_ = new tevqKesaPushButton("Test", this);
  pbPortalTest_->setGeometry(515, 340, 65, 20);
  connect(pbPortalTest_, &QAbstractButton::clicked, this, &tevqKesaConfigDta::on_pb_portal_test);
  connect(lePortalUrl_, &QLineEdit::textChanged, this, &tevqKesaConfigDta::syncTestButtons);

  // Comes last, so that a sync() or save() reaching the page through the settings object finds all
  // controls built.
  tevqKesaConfigConnectPage(settings_, this);
}

// The text must be one of the three route labels; anything else is a programming error and trips
// the assertion.
void tevqKesaConfigDta::cbxDtaSelect(const char *text) {
  const int i = cbxDta_->findText(QString::fromLatin1(text));
  TEVQ_ASSERT(i >= 0);
  cbxDta_->setCurrentItem(i);
}

// A null configuration gives the direct route, empty fields and unticked boxes. The browser route
// is tested first, then mail, and direct transfer is what remains, so fl_dta_send_http is not
// read. If both other keys are on, the browser route wins.
void tevqKesaConfigDta::sync(ke_xml_config *c, bool) {
  const char *def = nullptr, *url = nullptr;
  if (c && tevqKesaConfigIsOn(c->fl_dta_send_www)) {
    cbxDtaSelect(kDtaRouteWww);
    def = c->fl_dta_send_www_url_default;
    url = c->fl_dta_send_www_url;
  } else if (c && tevqKesaConfigIsOn(c->fl_dta_send_mail)) {
    cbxDtaSelect(kDtaRouteMail);
    // The mail route uses the address field for a folder, so its keys are those of a directory and
    // not of a URL.
    def = c->fl_dta_def_dir_default;
    url = c->fl_dta_def_dir;
  } else {
    cbxDtaSelect(kDtaRouteHttp);
    if (c) {
      def = c->fl_dta_send_http_url_default;
      url = c->fl_dta_send_http_url;
    }
  }
  cbAddressDefault_->setChecked(tevqKesaConfigIsOn(def));
  dtaSetField(leAddress_, url);
  dtaComboSetText(cbxTimeout_, c ? dtaTimeLabel(c->dta_timeout) : nullptr);
  cbDirDefault_->setChecked(c && tevqKesaConfigIsOn(c->fl_dta_dir_expimp_default));
  dtaSetField(leDir_, c ? c->fl_dta_dir : nullptr);
  cbBackupNotes_->setChecked(c && tevqKesaConfigIsOn(c->fl_dta_backup_notes));
  cbDefFinal_->setChecked(c && tevqKesaConfigIsOn(c->fl_dta_def_final));
  dtaSetField(leMailReply_, c ? c->fl_dta_tev_mail_reply : nullptr);
  cbProxy_->setChecked(c && tevqKesaConfigIsOn(c->fl_dta_proxy));
  dtaSetField(leProxyHost_, c ? c->fl_dta_proxy_addresse : nullptr);
  dtaSetField(leProxyPort_, c ? c->fl_dta_proxy_port : nullptr);
  dtaSetField(leProxyUser_, c ? c->fl_dta_proxy_username : nullptr);
  dtaSetField(leProxyPwd_, c ? c->fl_dta_proxy_userpwd : nullptr);
  cbPortal_->setChecked(c && tevqKesaConfigIsOn(c->fl_dta_portal));
  dtaSetField(lePortalUrl_, c ? c->dta_portal_url : nullptr);
  dtaComboSetText(cbxPoll_, c ? dtaTimeLabel(c->dta_portal_poll_interval) : nullptr);
  // Has to follow all assignments above, since it reads the controls and puts the default address
  // or folder into a field whose default box is ticked.
  syncControls();
}

// Derives the dependent state from the controls alone, never from the configuration, so slots can
// call it after any change and repeated calls give the same result.
void tevqKesaConfigDta::syncControls() {
  const std::string route = dtaText(cbxDta_->currentText());
  std::string def;
  const char *label = nullptr, *button = nullptr;
  if (route == kDtaRouteHttp) {
    // Without a kesa object there is no default address, and the placeholder below speaks instead.
    def = kesa ? kesa->defTransferUrl() : std::string();
    label = "Übertragungsserver (URL)";
    button = "Test";
  } else if (route == kDtaRouteWww) {
    def = kesa ? kesa->defTransferUrlHttp() : std::string();
    // No button text for this route: button stays null and the button is hidden.
    label = "Übertragungsserver (URL)";
  } else {
    TEVQ_ASSERT(route == kDtaRouteMail);
    // The null test is needed because a std::string must not be assigned a null pointer.
    def = kesa && kesa->mailDir() ? kesa->mailDir() : "";
    label = "Verzeichnis zur Ablage der Abrechnungsdateien";
    button = "Auswählen";
  }
  lbAddress_->setText(QString::fromLatin1(label));
  if (button) {
    pbDta_->setText(button);
    pbDta_->show();
  } else {
    pbDta_->hide();
  }
  // A default in force is shown as a read-only value; an empty address
  // shows the default it stands for.
  const bool addrDefault = cbAddressDefault_->isChecked();
  // Replaces what was typed. After the box is unticked the default's text stays in the field as a
  // start for editing.
  if (addrDefault) leAddress_->setVal(def.c_str());
  tevqReadOnlyInput::set(leAddress_, addrDefault);
  // An installation without the service's address has no default to show:
  // the field says so instead of standing empty.
  leAddress_->setPlaceholderText(
      !def.empty() || route == kDtaRouteMail
          ? QString::fromLatin1(def.c_str())
          : QString::fromLatin1("kein Server eingerichtet (etc/kesa.ini, [services])"));

  const bool dirDefault = cbDirDefault_->isChecked();
  if (dirDefault) leDir_->setVal(kesa && kesa->mailDir() ? kesa->mailDir() : "");
  tevqReadOnlyInput::set(leDir_, dirDefault);
  pbDir_->setEnabled(!dirDefault);

  // What another choice switches off is a setting that does not apply.
  const bool proxy = cbProxy_->isChecked();
  // Only the usability changes; the proxy data stay in the fields, and save() writes them even
  // while the proxy is off.
  for (tevqKesaLineEdit *f : {leProxyHost_, leProxyPort_, leProxyUser_, leProxyPwd_})
    tevqReadOnlyInput::setNotApplicable(f, !proxy);
  // The timeout is handed to the direct transfer's test only, so it is open for input on that
  // route alone.
  tevqReadOnlyInput::setNotApplicable(cbxTimeout_, route != kDtaRouteHttp);

  const bool portal = cbPortal_->isChecked();
  tevqReadOnlyInput::setNotApplicable(cbPortalDefault_, !portal);
  tevqReadOnlyInput::setNotApplicable(cbxPoll_, !portal);
  const std::string purl = lePortalUrl_->valLatin1();
  // This tick has no key of its own: it is on exactly when the address equals the built-in one and
  // is not empty. It must be set before syncPortalUrl(), which makes the field read-only by it.
  cbPortalDefault_->setChecked(!purl.empty() && purl == dtaPortalUrl());
  syncPortalUrl();
  syncTestButtons();
}

// Runs on each change of text in the two address fields, so it must not write to them itself.
void tevqKesaConfigDta::syncTestButtons() {
  // A test needs an address: without a server (none set up, none typed)
  // "Test" has nothing to try. The folder choice is off only while the
  // default folder is in force.
  const std::string route = dtaText(cbxDta_->currentText());
  if (route == kDtaRouteMail)
    pbDta_->setEnabled(!cbAddressDefault_->isChecked());
  else
    pbDta_->setEnabled(!leAddress_->valLatin1().empty());
  pbPortalTest_->setEnabled(cbPortal_->isChecked() && !lePortalUrl_->valLatin1().empty());
}

// Kept apart from syncControls() so that on_cb_portal_default() can update the field without the
// tick being derived anew.
void tevqKesaConfigDta::syncPortalUrl() {
  // The default server in force is shown as a read-only value.
  tevqReadOnlyInput::setNotApplicable(lePortalUrl_, !cbPortal_->isChecked());
  tevqReadOnlyInput::set(lePortalUrl_, cbPortalDefault_->isChecked());
}

// Unlike sync() it needs a configuration. All three route keys are cleared before one is set, so
// exactly one is on afterwards. Only the address keys of the chosen route are written; those of
// the other routes keep their stored values, and a change of route loses none of them.
void tevqKesaConfigDta::save(ke_xml_config *config) {
  TEVQ_ASSERT(config);
  const std::string route = dtaText(cbxDta_->currentText());
  // Point at the chosen route's two keys inside config. Each branch must set both, as they are
  // used unconditionally below.
  char **defKey, **urlKey;
  ke_xml_set_text(&config->fl_dta_send_http, nullptr);
  ke_xml_set_text(&config->fl_dta_send_www, nullptr);
  ke_xml_set_text(&config->fl_dta_send_mail, nullptr);
  if (route == kDtaRouteHttp) {
    ke_xml_set_text(&config->fl_dta_send_http, "1");
    defKey = &config->fl_dta_send_http_url_default;
    urlKey = &config->fl_dta_send_http_url;
  } else if (route == kDtaRouteWww) {
    ke_xml_set_text(&config->fl_dta_send_www, "1");
    defKey = &config->fl_dta_send_www_url_default;
    urlKey = &config->fl_dta_send_www_url;
  } else {
    TEVQ_ASSERT(route == kDtaRouteMail);
    ke_xml_set_text(&config->fl_dta_send_mail, "1");
    defKey = &config->fl_dta_def_dir_default;
    urlKey = &config->fl_dta_def_dir;
  }
  // With the default ticked, "1" and a null address are stored, though the field shows the
  // default's text. Unticked, "0" goes with the typed address, or with null if the field is empty.
  ke_xml_set_text(defKey, cbAddressDefault_->isChecked() ? "1" : "0");
  if (cbAddressDefault_->isChecked())
    ke_xml_set_text(urlKey, nullptr);
  else
    dtaSetIfNotEmpty(urlKey, leAddress_);

  // A timeout that was not set is shown as "1 Minute (Standard)", so saving the page unchanged
  // writes "60000" explicitly.
  ke_xml_set_text(&config->dta_timeout, dtaTimeValue(dtaText(cbxTimeout_->currentText()).c_str()));
  ke_xml_set_text(&config->fl_dta_dir_expimp_default, cbDirDefault_->isChecked() ? "1" : "0");
  if (cbDirDefault_->isChecked())
    ke_xml_set_text(&config->fl_dta_dir, nullptr);
  else
    dtaSetIfNotEmpty(&config->fl_dta_dir, leDir_);
  ke_xml_set_text(&config->fl_dta_backup_notes, cbBackupNotes_->isChecked() ? "1" : "0");
  ke_xml_set_text(&config->fl_dta_def_final, cbDefFinal_->isChecked() ? "1" : "0");
  // Blanks at both ends are dropped first, so a field of blanks alone counts as empty and gives
  // null.
  const std::string reply = leMailReply_->val().trimmed().toLatin1().toStdString();
  ke_xml_set_text(&config->fl_dta_tev_mail_reply, reply.empty() ? nullptr : reply.c_str());

  ke_xml_set_text(&config->fl_dta_proxy, cbProxy_->isChecked() ? "1" : "0");
  dtaSetIfNotEmpty(&config->fl_dta_proxy_addresse, leProxyHost_);
  dtaSetIfNotEmpty(&config->fl_dta_proxy_port, leProxyPort_);
  dtaSetIfNotEmpty(&config->fl_dta_proxy_username, leProxyUser_);
  dtaSetIfNotEmpty(&config->fl_dta_proxy_userpwd, leProxyPwd_);

  ke_xml_set_text(&config->fl_dta_portal, cbPortal_->isChecked() ? "1" : "0");
  // Stored even when it is the built-in address, because the default is recognised by comparing
  // the text. If the built-in address changes later, the stored one counts as typed by the user.
  ke_xml_set_text(&config->dta_portal_url, lePortalUrl_->valLatin1().c_str());
  ke_xml_set_text(&config->dta_portal_poll_interval,
                  dtaTimeValue(dtaText(cbxPoll_->currentText()).c_str()));
}

void tevqKesaConfigDta::on_browse_dir_expimp() { browseDir(leDir_); }

void tevqKesaConfigDta::on_cb_misc_default() { syncControls(); }

// The address in the field belongs to the route just left, perhaps a URL where a folder is now
// expected. Ticking the default first makes syncControls() replace it with the new route's own.
void tevqKesaConfigDta::on_cbx_dta(int) {
  cbAddressDefault_->setChecked(true);
  syncControls();
}

// A result other than 0 means that the test could not be started, hence the internal error; it
// says nothing about the connection.
void tevqKesaConfigDta::on_pb_dta() {
  const std::string route = dtaText(cbxDta_->currentText());
  if (route == kDtaRouteHttp) {
    if (testTransferHttp() != 0) {
      tevq_err("%s: testTransferHttp() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  } else if (route == kDtaRouteWww) {
    if (testTransferHttpBrowser() != 0) {
      tevq_err("%s: testTransferHttpBrowser() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  } else {
    TEVQ_ASSERT(route == kDtaRouteMail);
    browseDir(leAddress_);
  }
}

// Tests what the page shows now, saved or not. 0 says only that the test was handed its settings;
// 1 that no test is installed.
int tevqKesaConfigDta::testTransferHttp() {
  tevqKesaConnectionTestIf *tests = tevqKesaConnectionTestIf::installed();
  if (!tests) {
    tevq_err("%s: no connection test in this build", TEV_LOC);
    return 1;
  }
  tevqKesaConnectionTestSettings s;
  s.url = leAddress_->valLatin1();
  s.proxy = cbProxy_->isChecked();
  if (s.proxy) {
    s.proxyHost = leProxyHost_->valLatin1();
    // toInt() gives 0 for an empty field or text that is not a number.
    s.proxyPort = leProxyPort_->val().toInt();
    s.proxyUser = leProxyUser_->valLatin1();
    s.proxyPassword = leProxyPwd_->valLatin1();
  }
  const char *t = dtaTimeValue(dtaText(cbxTimeout_->currentText()).c_str());
  // "2 Minuten" becomes "120000" and then 120000. A label outside the table falls back to one
  // minute, the same time as the table's default row.
  s.timeoutMs = t ? std::atoi(t) : 60000;
  tests->testTransfer(this, kesa, s);
  return 0;
}

int tevqKesaConfigDta::testTransferHttpBrowser() {
  tevq_stdInfo("%s: not yet implemented", TEV_LOC);
  return 0;
}

// Used for the exchange folder and for the mail route's folder. Cancelling leaves the field as it
// was; a chosen folder stands in the field only, until save() stores it.
void tevqKesaConfigDta::browseDir(tevqKesaLineEdit *field) {
  QString start = field->val();
  // The test for empty comes first because QDir takes an empty path as the current directory,
  // which exists; the dialog would then open there and not in the home directory.
  if (start.isEmpty() || !QDir(start).exists()) start = QDir::homePath();
  QFileDialog chooser(this, QStringLiteral("t.e.v. KesaOnline - Verzeichnis wählen"), start);
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly, true);
  if (tevq_execDialog(&chooser) != QDialog::Accepted) return;
  const QStringList chosen = chooser.selectedFiles();
  if (!chosen.isEmpty()) field->setVal(chosen.first().toLatin1().constData());
}

void tevqKesaConfigDta::on_cb_proxy() { syncControls(); }

// Switching the portal on with no address fills in the built-in one before syncControls() runs,
// which then finds the two equal and ticks "Standard". Switching it off keeps the address.
void tevqKesaConfigDta::on_cb_portal() {
  if (cbPortal_->isChecked() && lePortalUrl_->val().isEmpty())
    lePortalUrl_->setVal(dtaPortalUrl().c_str());
  syncControls();
}

// Calls syncPortalUrl() and not syncControls(): the latter would compare the unchanged address
// with the built-in one and restore a tick the user has just removed. The test button follows
// through textChanged.
void tevqKesaConfigDta::on_cb_portal_default() {
  if (cbPortalDefault_->isChecked()) lePortalUrl_->setVal(dtaPortalUrl().c_str());
  syncPortalUrl();
}

// Applies to all pages at once; an empty function makes the test button report that the test is
// not included.
void tevqKesaConfigDta::setPortalPing(PortalPing ping) { dtaPortalPing() = std::move(ping); }

void tevqKesaConfigDta::on_pb_portal_test() {
  if (lePortalUrl_->val().isEmpty()) {
    tevq_stdError("Die Adresse des Portalservers (URL) muss angegeben werden.");
    lePortalUrl_->setFocus();
    return;
  }
  const PortalPing &ping = dtaPortalPing();
  if (!ping) {
    tevq_stdInfo("Der Verbindungstest des Portals ist in dieser Version nicht enthalten.");
    return;
  }
  // The call returns with the finished result, so the page waits for it.
  const PortalPingResult r = ping(kesa, lePortalUrl_->val().toLatin1().toStdString());
  QString title, text;
  // Three outcomes are told apart: no connection at all, a portal that answered properly, and a
  // server that was reached but did not, where the URL is the likely cause.
  if (!r.reachable) {
    title = QStringLiteral("Verbindung nicht möglich");
    text = QStringLiteral(
        "Sie konnten sich nicht mit unserem Portal verbinden.\n\nBitte überprüfen Sie, ob Ihre "
        "Internetverbindung funktioniert.Sollte dies der Fall sein, probieren Sie es bitte später "
        "erneut oder wenden Sie sich an uns.");
  } else if (r.ok) {
    title = QStringLiteral("Portal konnte aufgerufen werden");
    text = QStringLiteral("Das Portal konnte aufgerufen werden.");
  } else {
    title = QStringLiteral("Portal konnte nicht aufgerufen werden");
    text = QStringLiteral(
        "Das Portal konnte nicht aufgerufen werden.\n\nBitte überprüfen Sie die eingegebene URL.");
  }
  (new tevqKesaInfoDialog(this, kesa, title, text, !r.ok))->show();
  // The exchange's log stays on the application's error stack for a report.
  if (!r.log.empty()) {
    tevq_err("%s: portalPingTest() fails (see portal error messages)",
             tev_err_location("tevqKesaConfigDta::on_pb_portal_test()", __LINE__, __FILE_NAME__));
    // Each line keeps its own level. The text is passed as an argument to "%s", so a percent sign
    // in it is not read as a format.
    for (const PortalPingResult::LogLine &l : r.log) tevq_errCode(l.level, "%s", l.text.c_str());
  }
}

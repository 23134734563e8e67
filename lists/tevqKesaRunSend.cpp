/*
 * Hands the data file of a payroll run on by a route that is fixed when the dialog is built. The
 * installed transmission object builds a dialog for each send and turns its result into true or
 * false. The start button leads to doit(), which checks the server address, hides the dialog, runs
 * the process method of the route and ends with accept() or reject(). Both server routes embed the
 * file through writeDataBlock(); addresses and the mail folder come from pick(), which weighs the
 * configuration against built-in values.
 */
#include "tevqKesaRunSend.h"

#include <QFileInfo>
#include <QFrame>
#include <QProcess>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "http_transfer.h"
#include "http_transfer_binary.h"
#include "keRunSend.h"
#include "ke_run_settings.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tev_base64.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_kesa_log.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaTransfer.h"
#include "tev_file_nofollow.h"

namespace {

// The launcher is a local static, built empty on first use; setLauncher() assigns to it through
// the reference and processWWW() reads the same object.
tevqKesaRunSend::Launcher &runSendLauncher() {
  static tevqKesaRunSend::Launcher launcher;
  return launcher;
}

bool runSendStartDetached(const QString &program, const QStringList &arguments) {
  return QProcess::startDetached(program, arguments);
}

tev_el_estack *runSendStack() {
  tevQApplication *app = tevQApplication::instance();
  return app && app->estack() ? app->estack() : wd_err_anchor();
}

// Closes f when it is open; a failing close pushes its error and sets *rc.
void runSendClose(FILE *&f, int *rc) {
  if (!f) return;
  // fclose() releases the stream even when it fails, so f becomes null in both cases and a second
  // call for the same variable does nothing.
  if (fclose(f) != 0) {
    tevq_err("%s: %s", TEV_LOC, tev_err_errno_text("fclose()"));
    *rc = 1;
  }
  f = nullptr;
}

constexpr const char *kRunSendStart = "Übertragung starten";

// The transmission the program installs: runs the dialog modally.
class runSendByDialog : public keRunSend {
 public:
  bool send(QWidget *parent, tevqKesaIf *kesa, int year, int mo, const char *package,
            const char *returnMail) override {
    if (!package) {
      tevq_err("%s: no run package", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return false;
    }
    tevqKesaRunSend dialog(parent, kesa, year, mo, package, returnMail);
    const bool sent = tevq_execDialog(&dialog) == QDialog::Accepted;
    tevqKesaLogInfo(kesa, "run %02d.%04d %s", mo, year,
                    sent ? "handed to the run transmission" : "not sent");
    return sent;
  }
};

}  // namespace

void tevqKesaRunSend::setLauncher(Launcher launcher) { runSendLauncher() = std::move(launcher); }

void tevqKesaRunSendInstall() {
  // The object is static because keRunSendInstall() is handed its address, which must stay valid
  // after this function returns. An implementation installed earlier is left in place.
  static runSendByDialog transmission;
  if (!keRunSendInstalled()) keRunSendInstall(&transmission);
}

// Pads the numbers with zeros: fkn 123, month 3 and year 2025 give 000123_032025.ke2.
std::string tevqKesaRunSend::transferFileName(int fkn, int month, int year) {
  char name[64];
  snprintf(name, sizeof name, "%06d_%02d%04d%s", fkn, month, year, ".ke2");
  return name;
}

std::string tevqKesaRunSend::htmlEscape(const char *text) {
  std::string out;
  // A null text counts as empty. Each input character is looked at once, so the ampersand of a
  // reference just written is not escaped a second time.
  for (const char *p = text ? text : ""; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += *p;
    }
  }
  return out;
}

int tevqKesaRunSend::writeDataBlock(FILE *in, FILE *out, long *datalen) {
  std::unique_ptr<tev_base64_stream, void (*)(tev_base64_stream *)> coder(
      tev_base64_stream_new(TEV_BASE64_ENCODE), tev_base64_stream_free);
  long count = 0;
  bool failed = false;
  std::string pending;  // coded text waiting to be written
  // Line feeds are counted too, which makes the lines uneven: the first holds 72 characters, its
  // line feed brings count to 73, and the next one follows when count reaches 144, after 71 more
  // characters. Later lines also hold 71.
  auto put = [&](const char *block, int len) {
    for (int i = 0; i < len; ++i) {
      pending += block[i];
      if (++count % 72 == 0) {
        pending += '\n';
        ++count;
      }
    }
    if (pending.size() >= 65536) {
      if (fwrite(pending.data(), 1, pending.size(), out) != pending.size()) failed = true;
      pending.clear();
    }
  };
  std::string chunk(65536, '\0');
  int len = 0;
  size_t n;
  while (!failed && (n = fread(chunk.data(), 1, chunk.size(), in)) > 0)
    for (size_t i = 0; i < n; ++i)
      if (const char *block = tev_base64_stream_push(
              coder.get(), static_cast<unsigned char>(chunk[i]), &len))
        put(block, len);
  // fread() gives 0 both at the end of the file and on an error, so ferror() has to tell them
  // apart; otherwise a half-read file would pass as complete.
  if (ferror(in)) failed = true;
  // Base64 codes three bytes as four characters, so one or two bytes may still wait in the coder;
  // they have to be flushed before the last write.
  if (const char *block = tev_base64_stream_flush(coder.get(), &len)) put(block, len);
  if (!pending.empty() && fwrite(pending.data(), 1, pending.size(), out) != pending.size())
    failed = true;
  *datalen = count;
  return failed ? 1 : 0;
}

tevqKesaRunSend::tevqKesaRunSend(QWidget *parent, tevqKesaIf *kesa_, int year, int month,
                                 const char *dataFile, const char *email)
    : tevqKesaDialog(parent, kesa_, "run_send", true),
      year_(year),
      month_(month),
      email_(email ? email : ""),
      hasEmail_(email != nullptr) {
  TEVQ_ASSERT(dataFile);
  dataFile_ = dataFile;
  // With both flags on, the web route wins; with neither, e-mail is left. A missing configuration
  // reads as both off.
  if (flagOn(cfg() ? cfg()->fl_dta_send_www : nullptr))
    route_ = RouteWWW;
  else if (flagOn(cfg() ? cfg()->fl_dta_send_http : nullptr))
    route_ = RouteHttp;
  else
    route_ = RouteEmail;
  // The e-mail route needs room for the file name field. Without it the lower part moves up 50
  // pixels: the window is 190 high instead of 240, the line sits at 140 and the buttons at 155.
  const int d = route_ == RouteEmail ? 0 : -50;
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Datenübertragung"));
  setFixedSize(400, 240 + d);

  text_ = new tevQLabel(this);
  text_->setGeometry(10, 10, 380, 120);
  text_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  text_->setWordWrap(true);
  std::string html;
  switch (route_) {
    case RouteWWW:
      html = std::string("<qt><h2>Übertragung der Daten via WebBrowser</h2><p>Bitte öffnen Sie ggf. "
                         "eine Internet Verbindung und starten Sie Ihren WebBrowser durch die "
                         "Taste <i>'") +
             kRunSendStart +
             "'</i>.</p><p>Im Fenster des Webbrowsers starten Sie dann das eigentliche Senden "
             "mit der Taste <i>'Datenübertragung starten'.</i></p></qt>";
      break;
    case RouteHttp:
      html = std::string("<qt><h2>Übertragung der Daten via Internet</h2><p>Bitte starten Sie "
                         "die Datenübertragung mit der Taste <i>'") +
             kRunSendStart + "'</i>.</p></qt>";
      break;
    case RouteEmail:
      html = std::string("<qt><h2>Übertragung der Daten via E-Mail</h2><p>Bitte geben Sie einen "
                         "Dateinamen an, unter dem die Abrechnungsdaten gespeichert werden "
                         "sollen.</p><p>Die erstellte Datei senden Sie bitte mit Ihrem E-Mail "
                         "Programm als Dateianhang an <i>") +
             runMailbox() + "</i>.</p></qt>";
      break;
  }
  text_->setText(tevq_l1(html));

  if (route_ == RouteEmail) {
    leFname_ = new tevqKesaLineEdit(this, ":le_fname", tevqKesaLineEdit::KeyReturn);
    leFname_->setGeometry(10, 160, 355, 20);
    leFname_->setHelp("run_send:le_fname");
    auto *buddy = new tevQLabel(leFname_, "Dateiname für E-Mail Datenübertragung:", this);
    tevq_placeLabelAbove(buddy, leFname_);
    char proposal[1024];
    snprintf(proposal, sizeof proposal, "%s/%06d%02d%02d%s", mailFolder().c_str(),
             kesa ? kesa->currentFkn() : 0, year_ % 1000, month_, ".ke2");
    // The text is set before textChanged is connected, because on_le_fname() uses pbStart_, which
    // is created further down; the constructor calls the slot itself once the button exists.
    leFname_->setText(tevq_l1(proposal));
    connect(leFname_, &QLineEdit::textChanged, this, &tevqKesaRunSend::on_le_fname);
    auto *browse = new tevqKesaPushButton("...", this);
    browse->setObjectName(QStringLiteral(":pb_browse"));
    browse->setGeometry(370, 160, 20, 20);
    connect(browse, &QPushButton::clicked, this, &tevqKesaRunSend::browseFname);
  }
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, 190 + d, 396, 4);

  auto *cancel = new tevqKesaPushButton("&Abbrechen", this);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  cancel->setGeometry(140, 205 + d, 70, 25);
  cancel->setAccel(Qt::Key_F12);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaDialog::reject);

  pbStart_ = new tevqKesaPushButton(
      route_ == RouteEmail ? "Abrechnungsdatei erstellen" : kRunSendStart, this);
  pbStart_->setObjectName(QStringLiteral(":pb_start"));
  pbStart_->setGeometry(220, 205 + d, 170, 25);
  pbStart_->setAccel(Qt::Key_F4);
  connect(pbStart_, &QPushButton::clicked, this, &tevqKesaRunSend::doit);
  if (route_ == RouteEmail) {
    pbStart_->setDefault(true);
    on_le_fname(leFname_->text());
    leFname_->setFocus();
  } else {
    pbStart_->setFocus();
  }
}

tevqKesaRunSend::~tevqKesaRunSend() = default;

std::string tevqKesaRunSend::runMailbox() const {
  const std::string configured =
      kesa ? keServiceSetting(kesa->keHome(), KE_SETTING_RUN_MAIL) : std::string();
  return configured.empty() ? kRunMailbox : configured;
}

const ke_xml_config *tevqKesaRunSend::cfg() const { return kesa ? kesa->config() : nullptr; }

// Just the exact text 1 counts as on; null, an empty text or a value such as yes is off.
bool tevqKesaRunSend::flagOn(const char *value) const { return value && strcmp(value, "1") == 0; }

bool tevqKesaRunSend::documentRoute() const {
  return kesa && (kesa->isModuleActivate("online_documents") || kesa->isModuleActivate("https"));
}

std::string tevqKesaRunSend::pick(const char *defaultFlag, const char *value,
                                  const std::string &builtIn) const {
  // The configured value is used if its default flag is off and it is neither null nor empty. With
  // the flag at 1 even a filled value is passed over and builtIn is returned, which may itself be
  // empty.
  if (!flagOn(defaultFlag) && value && *value) return value;
  return builtIn;
}

std::string tevqKesaRunSend::formTarget() const {
  const ke_xml_config *c = cfg();
  return pick(c ? c->fl_dta_send_www_url_default : nullptr, c ? c->fl_dta_send_www_url : nullptr,
              kesa ? kesa->defTransferUrlHttp() : std::string());
}

std::string tevqKesaRunSend::uploadTarget() const {
  const ke_xml_config *c = cfg();
  return pick(c ? c->fl_dta_send_http_url_default : nullptr,
              c ? c->fl_dta_send_http_url : nullptr,
              kesa ? kesa->defTransferUrl() : std::string());
}

std::string tevqKesaRunSend::mailFolder() const {
  const ke_xml_config *c = cfg();
  return pick(c ? c->fl_dta_def_dir_default : nullptr, c ? c->fl_dta_def_dir : nullptr,
              kesa && kesa->mailDir() ? kesa->mailDir() : std::string());
}

// kesa must not be null here, unlike in the getters above. An empty result means that no name was
// available; processWWW() and processHttp() stop on it before they open their output.
std::string tevqKesaRunSend::tmpName(const char *suffix) const {
  if (kesa->isModuleActivate("dat_home_tmp")) {
    const char *name = kesa->spool() ? kesa->spool()->datHomeTmpFname(suffix) : nullptr;
    return name ? name : std::string();
  }
  return kesa->newTmpFile(suffix, nullptr);
}

bool tevqKesaRunSend::reportMissingTarget() {
  // E-mail needs no server. For the other routes the message names the matching installation
  // entry: TRANSFER_SERVER for a direct upload with the https module, otherwise
  // TRANSFER_SERVER_HTTP.
  if (route_ == RouteEmail) return false;
  const bool www = route_ == RouteWWW;
  if (!(www ? formTarget() : uploadTarget()).empty()) return false;
  const bool https = !www && kesa && kesa->isModuleActivate("https");
  tevq_stdError(
      "<qt><p>Die Abrechnung %02d.%04d kann nicht übertragen werden: es ist keine Adresse des "
      "Übertragungsservers eingerichtet.</p><p>Bitte tragen Sie die Adresse in den Einstellungen "
      "auf der Seite <i>Datenaustausch</i> unter <i>Übertragungsserver (URL)</i> für die "
      "Übertragung <i>%s</i> ein, oder lassen Sie in der Installationsdatei "
      "<i>etc/kesa.ini</i> des Programmverzeichnisses den Eintrag <i>%s</i> im Abschnitt "
      "<i>[services]</i> setzen.</p><p>Die Abrechnung wurde nicht übertragen.</p></qt>",
      month_, year_, www ? "WebBrowser" : "Internet (Direktübertragung)",
      https ? "TRANSFER_SERVER" : "TRANSFER_SERVER_HTTP");
  return true;
}

// An empty name disables the start button; processEmail() relies on this when it asserts a filled
// field.
void tevqKesaRunSend::on_le_fname(const QString &text) { pbStart_->setEnabled(!text.isEmpty()); }

void tevqKesaRunSend::browseFname() {
  const QString chosen =
      tevq_getSaveFileName(parentWidget(), QStringLiteral("t.e.v. KesaOnline - Dateinamen wählen"),
                           leFname_->text(), QString());
  if (chosen.isEmpty()) return;
  const QString folder = QFileInfo(chosen).path();
  const std::string folderL1 = tevq_std(folder);
  // The question about keeping the folder comes up if the folder differs from the current mail
  // folder, exists, and there is a configuration to hold the answer. The default flag is passed
  // along with the folder, since pick() ignores a folder while that flag is on.
  if (tev_str_coll(folderL1.c_str(), mailFolder().c_str()) != 0 && QFileInfo(folder).isDir() &&
      kesa && kesa->config())
    kesa->askConfigDirPermanent("die E-Mail Datei", &kesa->config()->fl_dta_def_dir_default,
                                &kesa->config()->fl_dta_def_dir, folderL1.c_str());
  leFname_->setText(chosen);
}

void tevqKesaRunSend::doit() {
  if (reportMissingTarget()) {
    reject();
    return;
  }
  hide();
  bool cancelled = false;
  int rc = 0;
  const char *what = nullptr;
  switch (route_) {
    case RouteWWW:
      rc = processWWW();
      what = "processWWW";
      break;
    case RouteHttp:
      rc = processHttp(&cancelled);
      what = "processHttp";
      break;
    case RouteEmail:
      rc = processEmail();
      what = "processEmail";
      break;
  }
  // An error outranks cancelling: the route has already pushed its details, this adds the name of
  // the failed method, and the dialog ends as Rejected.
  if (rc != 0) {
    tevq_err("%s: %s() fails", TEV_LOC, what);
    tevq_internalError(TEV_LOC);
    reject();
    return;
  }
  if (cancelled) {
    reject();
    return;
  }
  accept();
}

int tevqKesaRunSend::processWWW() {
  // The name is kept in page_ because the browser reads the page after this method has returned;
  // for the same reason the page is not deleted here.
  page_ = tmpName(".html");
  if (page_.empty()) {
    tevq_err("%s: no temporary file for the form page", TEV_LOC);
    return 1;
  }
  FILE *out = tev_nofollow_fopen(page_.c_str(), "wb", nullptr);
  if (!out) {
    tevq_err("%s: %s; %s", TEV_LOC, page_.c_str(), tev_err_errno_text("fopen()"));
    return 1;
  }
  FILE *in = tev_nofollow_fopen_read(dataFile_.c_str(), wd_err_anchor());
  if (!in) {
    tevq_err("%s: %s; %s", TEV_LOC, dataFile_.c_str(), tev_err_errno_text("fopen()"));
    fclose(out);
    return 1;
  }
  const int fkn = kesa->currentFkn();
  const char *firma = kesa->spool() ? kesa->spool()->firmaName(fkn) : nullptr;
  const std::string mail = hasEmail_ && !email_.empty() ? email_ : kControlAddress;
  int rc = 0;
  fprintf(out, "<html>\n");
  fprintf(out, "<body bgcolor=\"#ffffff\">\n");
  // Address, company name, path and mail go through htmlEscape(), since a quotation mark in one of
  // them would end its attribute early.
  fprintf(out, "<form action=\"%s?type=abr\" METHOD=POST>\n", htmlEscape(formTarget().c_str()).c_str());
  fprintf(out,
          "<p><p><font face='Arial, Helvetica, sans-serif' size='5' color='#cd1486'>KesaOnline "
          "Daten&uuml;bertragung</font></p></p><p>Die Daten der Abrechnung %02d.%04d werden nach "
          "dem Dr&uuml;cken der Start-Taste &uuml;bertragen\n</p>",
          month_, year_);
  fprintf(out,
          "<INPUT TYPE=SUBMIT VALUE=\"Daten&uuml;bertragung starten\">\n<INPUT TYPE=HIDDEN "
          "NAME=zraum VALUE=\"%02d.%04d\">\n",
          month_, year_);
  fprintf(out, "<INPUT TYPE=HIDDEN NAME=fkn VALUE=\"%06d\">\n", fkn);
  fprintf(out, "<INPUT TYPE=HIDDEN NAME=firma VALUE=\"%s\">\n", htmlEscape(firma).c_str());
  fprintf(out, "<INPUT TYPE=HIDDEN NAME=back_url VALUE=\"file://%s\">\n",
          htmlEscape(page_.c_str()).c_str());
  fprintf(out, "<INPUT TYPE=HIDDEN NAME=fname VALUE=\"%s\">\n",
          transferFileName(fkn, month_, year_).c_str());
  fprintf(out, "<INPUT TYPE=HIDDEN NAME=ke_release VALUE=\"%s\">\n", kRelease);
  fprintf(out, "<INPUT TYPE=HIDDEN NAME=EMAIL VALUE=\"%s\">\n", htmlEscape(mail.c_str()).c_str());
  // The attribute is opened here and closed after writeDataBlock(), so nothing else may be printed
  // in between. The datalen field follows the data because its value is known only once the block
  // is written.
  fprintf(out, "<INPUT TYPE=HIDDEN NAME=data VALUE=\"");
  long datalen = 0;
  if (writeDataBlock(in, out, &datalen) != 0) {
    tevq_err("%s: %s; cannot write the data of %s", TEV_LOC, page_.c_str(), dataFile_.c_str());
    rc = 1;
  }
  fprintf(out, "\">\n");
  fprintf(out, "<INPUT TYPE=HIDDEN NAME=datalen VALUE=\"%ld\">\n", datalen);
  fprintf(out, "</form>\n");
  fprintf(out, "</body>\n");
  fprintf(out, "</html>\n");
  fclose(in);
  // The fprintf() calls above are not checked one by one; the error flag of the stream collects
  // their failures and has to be read before fclose() ends the stream.
  if (ferror(out)) {
    tevq_err("%s: %s; %s", TEV_LOC, page_.c_str(), tev_err_errno_text("fprintf()"));
    rc = 1;
  }
  // Buffered text may reach the disk only here, so a full disk can show up as a failing close. The
  // page has to be complete before the browser is started.
  if (fclose(out) != 0) {
    tevq_err("%s: %s", TEV_LOC, tev_err_errno_text("fclose()"));
    return 1;
  }
  if (rc != 0) return rc;
  const QString program = QStringLiteral("xdg-open");
  const QStringList arguments{QString::fromLocal8Bit(page_.c_str())};
  const Launcher &launcher = runSendLauncher();
  const bool started =
      launcher ? launcher(program, arguments) : runSendStartDetached(program, arguments);
  if (!started) {
    tevq_err("%s: %s; cannot start xdg-open", TEV_LOC, page_.c_str());
    return 1;
  }
  tevqKesaLogInfo(kesa, "run %02d.%04d: form page %s handed to the web browser", month_, year_,
                  page_.c_str());
  // 0 says that the browser was started with the page; whether the user then sends the form is not
  // known here.
  return 0;
}

// Writes the descriptor, uploads it and removes it. Three endings are possible: 0 with *cancelled
// false is a completed upload, 0 with *cancelled true is an abort by the user, and 1 is a failure.
int tevqKesaRunSend::processHttp(bool *cancelled) {
  const std::string url = uploadTarget();
  const ke_xml_config *c = cfg();
  const std::string uuid = c && c->uuid ? c->uuid : "";
  *cancelled = false;
  const std::string descriptor = tmpName(nullptr);
  if (descriptor.empty()) {
    tevq_err("%s: no temporary file for the run descriptor", TEV_LOC);
    return 1;
  }
  int rc = 0;
  long datalen = 0;
  // From here on errors set rc instead of returning, so that the closing and unlinking at the end
  // are reached.
  FILE *out = tev_nofollow_fopen(descriptor.c_str(), "wb", nullptr);
  FILE *in = nullptr;
  if (!out) {
    tevq_errCode(-1, "%s: %s; %s", TEV_LOC, descriptor.c_str(), tev_err_errno_text("fopen()"));
    rc = 1;
  } else if (!(in = tev_nofollow_fopen_read(dataFile_.c_str(), wd_err_anchor()))) {
    tevq_errCode(-1, "%s: %s; %s", TEV_LOC, dataFile_.c_str(), tev_err_errno_text("fopen()"));
    rc = 1;
  }
  const int fkn = kesa->currentFkn();
  if (rc == 0) {
    const char *firma = kesa->spool() ? kesa->spool()->firmaName(fkn) : nullptr;
    // Six lines of text come before the data and are told apart by position, beginning for example
    // with 03.2025 and 000123. A missing company name is written as an empty line to keep the
    // order.
    fprintf(out, "%02d.%04d\n", month_, year_);
    fprintf(out, "%06d\n", fkn);
    fprintf(out, "%s\n", firma ? firma : "");
    fprintf(out, "%s\n", transferFileName(fkn, month_, year_).c_str());
    fprintf(out, "%s\n", kRelease);
    fprintf(out, "%s\n", hasEmail_ && !email_.empty() ? email_.c_str() : kPlaceholderAddress);
    if (writeDataBlock(in, out, &datalen) != 0 || ferror(out)) {
      tevq_err("%s: %s; cannot write the run descriptor", TEV_LOC, descriptor.c_str());
      rc = 1;
    }
    // The file is closed before the upload so that the whole descriptor is on disk. out is cleared
    // first, which keeps runSendClose() below from closing it twice.
    FILE *f = out;
    out = nullptr;
    if (fclose(f) != 0) {
      tevq_err("%s: fclose() fails", TEV_LOC);
      rc = 1;
    }
  }
  if (rc == 0 && documentRoute()) {
    // Exceptions of both kinds become rc = 1 here; one that escaped would skip the closing and
    // removal below.
    try {
      tevDocuments::HttpTransfer *transfer = kesa->httpTransfer();
      if (!transfer) throw std::string("no transfer object");
      transfer->setUrl(url.c_str());
      tevDocuments::HttpTransferBinary upload(this, transfer, tevq_err, fkn, nullptr,
                                              uuid.c_str(), email_.c_str(), 1, year_, month_,
                                              descriptor.c_str());
      // A dialog that is not accepted can mean two things, and aborted() decides: an abort by the
      // user is no error, anything else is.
      if (tevq_execDialog(&upload) == QDialog::Accepted) {
        tevqKesaLogInfo(kesa, "run %02d.%04d uploaded to %s", month_, year_, url.c_str());
      } else if (transfer->aborted()) {
        tevq_stdInfo("Sie haben die Übertragung abgebrochen.");
        *cancelled = true;
      } else {
        rc = 1;
      }
    } catch (const std::string &text) {
      tevq_err("%s: tevqKesa::httpTransfer() fails: %s", TEV_LOC, text.c_str());
      rc = 1;
    } catch (const std::exception &e) {
      tevq_err("%s: tevqKesa::httpTransfer() fails: %s", TEV_LOC, e.what());
      rc = 1;
    }
  } else if (rc == 0) {
    const std::string answer = tmpName(nullptr);
    const bool proxyOn = c && flagOn(c->fl_dta_proxy);
    // The timeout is in milliseconds, as the message below shows; an unset or empty value gives
    // 60000, one minute.
    const int timeout = c && c->dta_timeout && *c->dta_timeout ? atoi(c->dta_timeout) : 60000;
    // With the proxy switched off its address, port and login go in as null or 0 even if they are
    // configured. A missing return address is passed as null and so stays different from an empty
    // one.
    tevqKesaTransfer upload(this, url.c_str(), descriptor.c_str(), "abr_raw", uuid.c_str(),
                            hasEmail_ ? email_.c_str() : nullptr, fkn, answer.c_str(), datalen,
                            proxyOn ? c->fl_dta_proxy_addresse : nullptr,
                            proxyOn && c->fl_dta_proxy_port ? atoi(c->fl_dta_proxy_port) : 0,
                            proxyOn ? c->fl_dta_proxy_username : nullptr,
                            proxyOn ? c->fl_dta_proxy_userpwd : nullptr, timeout);
    // A transfer that could not start is not executed, and one that closes without Accepted was
    // cancelled. Accepted means just that the transfer ended, so success, timeout and other errors
    // are told apart afterwards.
    if (!upload.isValid()) {
      tevq_err("%s: tevqKesaTransfer fails: the upload could not be started", TEV_LOC);
      rc = 1;
    } else if (tevq_execDialog(&upload) != QDialog::Accepted) {
      tevq_stdInfo("Sie haben die Übertragung abgebrochen.");
      *cancelled = true;
    } else if (upload.succeeded()) {
      tevqKesaLogInfo(kesa, "run %02d.%04d uploaded to %s", month_, year_, url.c_str());
    } else if (upload.timedOut()) {
      tevq_stdInfo("Die Übertragung wurde durch eine überschrittene Zeitbegrenzung (%d ms) "
                   "abgebrochen.",
                   upload.timeout());
      rc = 1;
    } else {
      const std::string text = upload.errorText() ? tevq_std(*upload.errorText()) : "";
      tevq_err("%s: tevqKesaTransfer fails: %s", TEV_LOC, text.c_str());
      rc = 1;
    }
  }
  // in is still open if it was opened at all; out is open here only when the data file could not
  // be opened, since the normal path closed it above.
  runSendClose(in, &rc);
  runSendClose(out, &rc);
  // The descriptor goes whatever happened. After a successful upload a
  // descriptor that stays behind is only worth a warning: the run is with
  // the service and must not be sent twice.
  if (tev_nofollow_unlink(descriptor.c_str()) != 0 && errno != ENOENT && errno != EPERM &&
      errno != EACCES) {
    // In the other cases a failed removal is an error, so a cancelled upload then ends as 1
    // instead of 0. A file already gone or a denied permission does not get this far.
    if (rc == 0 && !*cancelled) {
      if (kesa->log())
        kesa->log()->warning("%s: %s; %s", TEV_LOC, descriptor.c_str(),
                             tev_err_errno_text("tev_unlink()"));
    } else {
      tevq_err("%s: %s; %s", TEV_LOC, descriptor.c_str(), tev_err_errno_text("tev_unlink()"));
      rc = 1;
    }
  }
  return rc;
}

int tevqKesaRunSend::processEmail() {
  TEVQ_ASSERT(leFname_ && !leFname_->text().isEmpty());
  QString name = leFname_->text();
  // A file name may hold line breaks on this platform, so they are taken out before the name is
  // used for the copy and the log.
  name.remove(QLatin1Char('\n'));
  name.remove(QLatin1Char('\r'));
  const std::string target = tevq_std(name);
  if (tev_cp(dataFile_.c_str(), target.c_str(), runSendStack()) != 0) {
    tevq_err("%s: tev_cp() fails", TEV_LOC);
    return 1;
  }
  tevqKesaLogInfo(kesa, "run %02d.%04d copied to %s for e-mail", month_, year_, target.c_str());
  return 0;
}

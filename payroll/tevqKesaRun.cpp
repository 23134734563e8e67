/*
 * Shows the outcome of the control check and, when that permits, builds the payroll package and
 * sends it. The check starts from the event loop and leaves its counts in hints_, errors_ and
 * allowed_; updateState() derives from them and the ticked options which widgets are usable, and
 * must run after each change of either. run() first validates and asks, then writes the package,
 * transmits it and records the run. Up to the transmission it can stop with nothing recorded;
 * after it, failures are reported but no longer stop the sequence.
 */
#include "tevqKesaRun.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

#include "globals.h"
#include "ke_prepare_run.h"
#include "ke_prepare_run_adjust.h"
#include "ke_run_env.h"
#include "ke_run_settings.h"
#include "ke_xml_config.h"
#include "ke_xml_info.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "keRunSend.h"
#include "tev_estack.h"
#include "tev_xml2_diff_prot.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQTextBrowser.h"
#include "tevq_err.h"
#include "tevq_format.h"
#include "tevq_kesa_log.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_latin1_field.h"

namespace {

// Flags in the configuration are texts, and just "1" counts as set.
bool isOne(const char *v) { return ke_xml_same_text(v, "1"); }

// The parent owns the frame, so callers may drop the result. A null title gives a plain line.
tevQFrame *titledLine(QWidget *parent, const char *title, int x, int y, int w, int h) {
  auto *f = new tevQFrame(parent);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(x, y, w, h);
  if (title) f->setLabel(tevq_l1(title));
  return f;
}

// Frees the change protocol of a run on every way out.
struct ProtGuard {
  struct tev_xml2_diff_prot *p =
      static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  ~ProtGuard() { tev_xml2_diff_prot_free(p); }
};

}  // namespace

tevqKesaRun::tevqKesaRun(QWidget *parent, tevqKesaIf *kesa_)
    : tevqKesaDialog(parent, kesa_, "run", true) {
  setFixedSize(750, 480);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Abrechnung erstellen"));

  leKResult_ = new tevqKesaLineEdit(this, ":le_k_result", tevQLineEdit::Text);
  leKResult_->setGeometry(10, 25, 325, 20);
  leKResult_->setLabel("Kontrolle:");
  leKResult_->setReadOnly(true);

  pbRepeat_ = new tevqKesaPushButton("Wiederholen", this);
  pbRepeat_->setGeometry(340, 25, 80, 20);
  connect(pbRepeat_, &QPushButton::clicked, this, &tevqKesaRun::do_k);

  cbIgnK_ = new QCheckBox(QStringLiteral("Hinweise ignorieren"), this);
  cbIgnK_->setObjectName(QStringLiteral(":cb_ign_k"));
  cbIgnK_->setGeometry(10, 50, 135, 15);
  // toggled is harmless here although updateState() is the receiver's work: that method enables or
  // disables this box but does not change its tick, so it cannot call itself.
  connect(cbIgnK_, &QCheckBox::toggled, this, &tevqKesaRun::on_cb_k_ignore);

  tbK_ = new tevQTextBrowser(this);
  tbK_->setGeometry(10, 70, 410, 345);
  connect(tbK_, &tevQTextBrowser::activated, this, &tevqKesaRun::tbActivated);

  titledLine(this, "Abrechnungsoptionen", 430, 15, 310, 4);
  bgRun_ = new QButtonGroup(this);
  rbRunTest_ = new QRadioButton(QStringLiteral("&vorläufige Abrechnung (mehrmals möglich)"), this);
  rbRunTest_->setObjectName(QStringLiteral(":rb_run_test"));
  rbRunTest_->setGeometry(430, 25, 270, 20);
  rbRunComplete_ =
      new QRadioButton(QStringLiteral("endgültige Abrechnung für diesen Monat (einmalig)"), this);
  rbRunComplete_->setObjectName(QStringLiteral(":rb_run_complete"));
  rbRunComplete_->setGeometry(430, 70, 310, 20);
  bgRun_->addButton(rbRunTest_, RunProvisional);
  bgRun_->addButton(rbRunComplete_, RunFinal);
  // idClicked reports user clicks, not setChecked(). updateState() ticks these buttons itself and
  // would be entered again through a toggled signal.
  connect(bgRun_, &QButtonGroup::idClicked, this, &tevqKesaRun::on_rb_run);

  cbPreBa_ = new QCheckBox(QStringLiteral("für Kassenvorlauf (Beitragsschätzung) nutzen"), this);
  cbPreBa_->setObjectName(QStringLiteral(":cb_pre_ba"));
  cbPreBa_->setGeometry(450, 45, 290, 20);

  leReturnMail_ = new tevqKesaLineEdit(this, ":le_return_mail", tevQLineEdit::Text);
  leReturnMail_->setGeometry(430, 115, 290, 20);
  leReturnMail_->setLabel("Abrechnungsdatei zurück an E-Mail Adresse:");
  leReturnMail_->setInvalidChars(" ");

  cbEil_ = new QCheckBox(QStringLiteral("Eil-Auftrag"), this);
  cbEil_->setGeometry(430, 140, 100, 20);
  connect(cbEil_, &QCheckBox::clicked, this, &tevqKesaRun::on_cb_eil);

  titledLine(this, "Mitteilung an t.e.v.", 430, 175, 310, 4);
  gbMsg_ = new QGroupBox(this);
  gbMsg_->setFlat(true);
  gbMsg_->setStyleSheet(QStringLiteral("QGroupBox { border: 0; }"));
  gbMsg_->setGeometry(430, 190, 310, 225);
  teMsg_ = new QPlainTextEdit(gbMsg_);
  // Named as its frame line is, for the messages about it.
  teMsg_->setAccessibleName(QStringLiteral("Mitteilung an t.e.v."));
  auto *lay = new QVBoxLayout(gbMsg_);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(teMsg_);

  titledLine(this, nullptr, 2, 430, 746, 4);
  pbPrint_ = new tevqKesaPushButton("Drucken", this);
  pbPrint_->setObjectName(QStringLiteral(":pb_print"));
  pbPrint_->setGeometry(10, 445, 80, 25);
  connect(pbPrint_, &QPushButton::clicked, this, &tevqKesaRun::doPrint);
  pbCancel_ = new tevqKesaPushButton("Abbrechen", this);
  pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel_->setGeometry(570, 445, 80, 25);
  pbCancel_->setAccel(Qt::Key_F12);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaDialog::reject);
  pbRun_ = new tevqKesaPushButton("Aus&werten", this);
  pbRun_->setObjectName(QStringLiteral(":pb_run"));
  pbRun_->setGeometry(660, 445, 80, 25);
  pbRun_->setAccel(Qt::Key_F4);
  connect(pbRun_, &QPushButton::clicked, this, &tevqKesaRun::on_pb_run);

  // Preselection.
  const ke_xml_info *info = kesa ? kesa->currentInfo() : nullptr;
  const ke_xml_config *config = kesa ? kesa->config() : nullptr;
  // A run already recorded for the period, or the configured default, preselects the final run. As
  // recordRun() fills complete after a provisional run too, the dialog proposes the final one when
  // next opened for that period. The estimate box starts with the opposite tick.
  const bool final = (info && info->complete) || (config && isOne(config->fl_dta_def_final));
  (final ? rbRunComplete_ : rbRunTest_)->setChecked(true);
  cbPreBa_->setChecked(!final);
  const Globals *g = kesa ? kesa->globals() : nullptr;
  // The user's own address goes before the configured one. run() compares with both again before
  // it offers to save an address.
  if (g && g->user && g->user->email && *g->user->email)
    leReturnMail_->setVal(g->user->email);
  else if (config && config->fl_dta_tev_mail_reply)
    leReturnMail_->setVal(config->fl_dta_tev_mail_reply);

  initAccel();
  initOnlineHelp("auswert", nullptr, false);
  updateState();
  // Deferred so that construction finishes and the event loop can show the window before the check
  // begins. Bound to this, the call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this, &tevqKesaRun::init);
}

tevqKesaRun::~tevqKesaRun() = default;

void tevqKesaRun::init() { do_k(); }

// Serves the first check and the repeat button alike; the state is derived afresh afterwards
// because the new counts may lock or free the options.
void tevqKesaRun::do_k() {
  runCheck();
  updateState();
}

// Takes over the three counts together before updateState(), so that the buttons are not derived
// from a mix of old and new counts.
void tevqKesaRun::setCheckResult(int hints, int errors, int allowed, const QString &status,
                                 const QString &text) {
  hints_ = hints;
  errors_ = errors;
  allowed_ = allowed;
  leKResult_->setText(status);
  tbK_->setHtml(text);
  updateState();
}

// Reads the counts and ticks into a plain struct, lets keRunStateOf() decide and then applies the
// answer. The rules belong there; this method just moves values, and so can be called at any time
// once the widgets exist.
void tevqKesaRun::updateState() {
  keRunStateIn in;
  in.hints = hints_;
  in.errors = errors_;
  in.allowed = allowed_;
  in.ignoreHints = cbIgnK_->isChecked();
  in.finalTicked = rbRunComplete_->isChecked();
  const keRunState s = keRunStateOf(in);
  cbIgnK_->setEnabled(s.ignoreEnabled);
  // These share one switch: while the options are locked, neither the run button nor the message
  // to the service can be used. The final run has its own switch below, so it can be locked while
  // a provisional run is possible.
  for (QWidget *w : std::initializer_list<QWidget *>{pbRun_, cbEil_, rbRunTest_, leReturnMail_,
                                                     gbMsg_, teMsg_})
    w->setEnabled(s.optionsEnabled);
  rbRunComplete_->setEnabled(s.finalEnabled);
  (s.provisionalTicked ? rbRunTest_ : rbRunComplete_)->setChecked(true);
  // The tick follows the computed state, and the input struct does not carry the box's own tick:
  // what the user sets by hand lasts until the next updateState().
  cbPreBa_->setChecked(s.estimateTicked);
  cbPreBa_->setEnabled(s.estimateEnabled);
  pbRun_->setDefault(s.optionsEnabled);
  pbRepeat_->setEnabled(s.repeatEnabled);
  pbPrint_->setEnabled(s.printEnabled);
}

void tevqKesaRun::on_cb_k_ignore(bool) { updateState(); }

void tevqKesaRun::on_rb_run(int) { updateState(); }

void tevqKesaRun::on_cb_eil() {
  // Informs when the box is ticked, not when the tick is taken away.
  if (!cbEil_->isChecked() || !kesa) return;
  kesa->showConditionalInfo(
      3, false,
      "Bei der Auswertung als Eil-Auftrag fällt ein einmaliger Zuschlag lt. gültiger Preisliste "
      "an. Alle Auswertungen, die Sie uns für diesen Monat schicken, werden hierdurch vorrangig "
      "behandelt.");
}

void tevqKesaRun::doPrint() {
  printCheck();
  updateState();
}

void tevqKesaRun::tbActivated(const QString &href) {
  QWidget *target = nullptr;
  if (checkNav(href, &target) != 0) {
    tevq_err("%s: kNav() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // When the link led to a dialog, that one comes to the front and this window closes, so the user
  // can correct the field there. A null target or another kind of window fails the cast, and this
  // dialog comes forward again.
  if (auto *dlg = qobject_cast<QDialog *>(target)) {
    dlg->raise();
    dlg->activateWindow();
    reject();
  } else {
    raise();
    activateWindow();
  }
}

// Return and Enter arrive here when the focused widget did not use them. QDialog would then press
// the default button, which updateState() makes the run button, so Return in the address field
// would start a run.
void tevqKesaRun::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  tevqKesaDialog::keyPressEvent(event);
}

void tevqKesaRun::on_pb_run() { run(); }

void tevqKesaRun::run() {
  TEVQ_ASSERT(kesa && kesa->currentInfo());
  // Errors are tolerated if each of them is allowed in a provisional run: 2 errors with 2 allowed
  // pass, 2 with 1 must have kept the run button disabled.
  TEVQ_ASSERT(errors_ == allowed_);
  ke_xml_info *info = kesa->currentInfo();
  const int fkn = kesa->currentFkn(), year = kesa->currentYear(), mo = kesa->currentMo();

  // The message goes to the service in ISO-8859-1: a character it lacks is
  // refused at the field, not sent as "?".
  if (!tevq_latin1_field_ok(teMsg_, teMsg_->toPlainText())) return;
  const std::string mail = leReturnMail_->valLatin1();
  const std::string fault = keRunMailFault(mail.c_str());
  if (!fault.empty()) {
    tevq_validate_err(leReturnMail_, "%s", fault.c_str());
    return;
  }
  // An empty address is accepted just when the results can come back through the online documents
  // module.
  if (mail.empty() && !kesa->isModuleActivate("online_documents")) {
    tevq_validate_err(leReturnMail_,
                      "Bitte tragen Sie eine E-Mail Adresse für die Rücksendung der "
                      "Abrechnungsdatei ein.");
    return;
  }
  ke_xml_config *config = kesa->config();
  const Globals *g = kesa->globals();
  // Asks whether to save when the address is neither the user's own nor the stored default. An
  // untouched preselected address therefore brings no question, a newly typed one does.
  if (!mail.empty() && config && !(g && g->user && ke_xml_same_text(g->user->email, mail.c_str())) &&
      !ke_xml_same_text(config->fl_dta_tev_mail_reply, mail.c_str())) {
    const int answer = tevq_ask("&Ja", "&Nein", "&Abbrechen", 1,
                                "<qt>Soll die E-Mail Adresse <i>'%s'</i> als "
                                "Standard-Rücksendeadresse für t.e.v. E-Mails gespeichert "
                                "werden?</qt>",
                                mail.c_str());
    // 10 saves the address, 11 goes on without saving, and any other answer gives up the run while
    // nothing has been written yet.
    if (answer == 10) {
      ke_xml_set_text(&config->fl_dta_tev_mail_reply, mail.c_str());
      // A failed write is reported, but the run goes on: it uses the address held in mail, not the
      // stored one.
      if (kesa->wrConfig(false) != 0) {
        tevq_err("%s: tevqKesa::wrConfig() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      }
    } else if (answer != 11) {
      return;
    }
  }

  tevqKesaSpool *spool = kesa->spool();
  TEVQ_ASSERT(spool);
  // The sequence number of the period is part of the archive path, and the directory must exist
  // before kePrepareRun() is given a file in it.
  const std::string dir = spool->archiveDir(fkn, year, mo, ke_xml_dec_value(info->seqnr), false);
  if (spool->mkdir(dir.c_str(), wd_err_anchor()) != 0) {
    tevq_err("%s: %s; tevqKesaSpool::mkdir() fails", TEV_LOC, dir.c_str());
    tevq_internalError(TEV_LOC);
    reject();
    return;
  }
  const std::string path = dir + "/data.ke2";

  const std::string message = tevq_std(teMsg_->toPlainText());
  // A message takes the order out of automatic processing, so it needs consent. Anything but 10
  // leaves the dialog open with the text still in the field; at this point the directory exists
  // but the package has not been prepared.
  if (!message.empty()) {
    const int answer = tevq_ask(
        "Ja, manuell bearbeiten", "Nein, Abbrechen", nullptr, 2,
        "Da Sie einen Abrechungshinweis eingegeben haben, wird Ihr Auftrag aus der Verarbeitung "
        "herausgenommen und an einen Mitarbeiter weitergeleitet. Hierbei kann es zu "
        "Verzögerungen und evtl. Mehrkosten durch die manuelle Bearbeitung kommen.<p>Soll der "
        "Auftrag manuell bearbeitet werden?");
    if (answer != 10) return;
  }

  const bool isFinal = rbRunComplete_->isChecked();
  const bool estimate = cbPreBa_->isChecked();
  const char *returnMail = mail.empty() ? nullptr : mail.c_str();
  ProtGuard prot;
  int rc;
  {
    // The inner block ends the busy state before an error box or the transmission can appear.
    // message.empty() is passed beside the text, which is null when there is no message.
    tevqBusy busy;
    rc = kePrepareRun(kesa, path.c_str(), prot.p, 7, 0, isFinal, estimate, message.empty(),
                      message.empty() ? nullptr : message.c_str(), true, returnMail,
                      cbEil_->isChecked(), false);
  }
  if (rc != 0) {
    tevq_err("%s: kePrepareRun() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    reject();
    return;
  }

  keRunSend *sender = keRunSendInstalled();
  // Without a sender the package stays on disk, the run is not recorded and the dialog stays open.
  if (!sender) {
    tevq_err("%s: no run transmission is installed; the package stays in '%s'", TEV_LOC,
             path.c_str());
    tevq_internalError(TEV_LOC);
    return;
  }
  // An unsuccessful transmission returns before recordRun(), so the period is not marked as run
  // and the user can press the button again.
  if (!sender->send(this, kesa, year, mo, path.c_str(), returnMail)) return;

  // Recorded straight after the transmission, ahead of the follow-up steps: these may fail, and
  // the period must by then carry the run that the service has received.
  recordRun(isFinal, estimate, returnMail);
  // The files take the eAU status the package carried: only runs from 2023 on
  // send the queries.
  if (keEauMarkedByRun(year, mo) && kePrepareRunSetEauStat(kesa) != 0) {
    tevq_err("%s: kePrepareRunSetEauStat() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  // Failures here and in the step above are reported without a return, since the package has gone
  // out and the dialog must still end with accept().
  if (kesa->isModuleActivate("a1") && markA1Send() != 0) {
    tevq_err("%s: markA1Send() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  showRunInfo(isFinal);
  tevqKesaLogInfo(kesa, "%s data sent for %02d.%04d (FKN %d)", isFinal ? "final" : "non final",
                  mo, year, fkn);
  accept();
}

// Fills the period info in memory first and then writes it. Options that were not chosen are
// passed as null rather than "0", so that marks of an earlier provisional run do not remain.
void tevqKesaRun::recordRun(bool isFinal, bool estimate, const char *returnMail) {
  ke_xml_info *info = kesa->currentInfo();
  const std::string now =
      tevq_std(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
  ke_xml_set_text(&info->complete, now.c_str());
  ke_xml_set_text(&info->is_final, isFinal ? "1" : nullptr);
  ke_xml_set_text(&info->fl_pre_ba, estimate ? "1" : nullptr);
  // The re-send of the run takes its return address from here.
  ke_xml_set_text(&info->return_mail, returnMail);
  const int fkn = kesa->currentFkn(), year = kesa->currentYear(), mo = kesa->currentMo();
  const char *action = isFinal ? "final_complete" : "complete";
  // The package is with the service now: a period info that cannot be written
  // must not end the program. The user may try again; the record in memory
  // keeps the run either way and the program log names it.
  for (bool first = true;; first = false) {
    // The first try names the action, repeats pass null for it. For a provisional run that is
    // "complete" and then null on each further try.
    if (kesa->spool()->wrInfo(fkn, year, mo, info, first ? action : nullptr, wd_err_anchor()) == 0)
      return;
    tevq_err("%s: tevqKesaSpool::wrInfo() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    const int answer = tevq_ask(
        "&Wiederholen", "&Abbrechen", nullptr, 1,
        "<qt>Die Abrechnung %02d.%04d wurde übertragen, sie konnte aber nicht im "
        "Abrechnungszeitraum vermerkt werden.<p>Vermerk erneut schreiben?</qt>",
        mo, year);
    // Giving up still returns normally, so run() carries on with its follow-up steps and closes
    // the dialog as after a written record.
    if (answer != 10) {
      tevqKesaLogInfo(kesa, "%s data sent for %02d.%04d (FKN %d); info.xml not written",
                      isFinal ? "final" : "non final", mo, year, fkn);
      return;
    }
  }
}

int tevqKesaRun::markA1Send() {
  return keRunMarkA1Send(keRunEnvOf(kesa), wd_err_anchor());
}

// Puts the notice together from the configured ways of sending. With the mail flag the first
// sentence ends at "erstellt" and the user is asked to mail the file; without it the sentence goes
// on with "und übertragen". The web flag is tested separately, so its warning can follow either
// form. The paragraph opened at the start is closed in both branches, which must stay so when the
// wording changes.
void tevqKesaRun::showRunInfo(bool isFinal) {
  const ke_xml_config *config = kesa->config();
  std::string text = "<qt><p>Die Datei für die ";
  text += isFinal ? "endgültige" : "vorläufige";
  text += " Abrechnung im Kontorix wurde erstellt";
  if (config && isOne(config->fl_dta_send_mail)) {
    text += "</p><p>Bitte übertragen Sie uns diese Datei per E-Mail an <i>";
    text += keServiceSetting(kesa->keHome(), KE_SETTING_RUN_MAIL);
    text += "</i>.</p>";
  } else {
    text += " und übertragen.</p>";
  }
  if (config && isOne(config->fl_dta_send_www))
    text +=
        "<p><b>Achtung:</b> Die Datei wurde nur korrekt übertragen, wenn Sie nach dem Drücken "
        "der Taste <i>Datenübertragung starten</i> eine Meldung <i>Datenübertragung "
        "erfolgreich</i> erhalten haben.</p>";
  text += "<p>Sobald die Datei verarbeitet ist, erhalten Sie eine E-Mail mit den "
          "Abrechnungslisten.</p></qt>";
  kesa->showConditionalInfo(1, true, text.c_str());
}

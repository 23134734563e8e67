/*
 * Runs the period's run builder without a real run and shows the resulting change protocol as
 * HTML, with printing and CSV export. compute() replaces the protocol held in prot_, and init()
 * and print_csv() both go through it, while print() and csv_export() use what the last computation
 * left. The check box for attendances affects the text on the screen and the CSV, not the
 * computation itself. A failed computation closes the dialog, so callers of compute() stop at once
 * on a nonzero result.
 */
#include "tevqKesaDiffProt.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <cstdio>
#include <string>

#include "keFmtDiffProt.h"
#include "kePrintDiffProt.h"
#include "keSaveCSVDiffProt.h"
#include "ke_prepare_run.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tevQCheckBox.h"
#include "tevQFrame.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaIf.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"

namespace {

// The information box after an export (switched off for good by the user).
constexpr int kDiffProtCinfoCsv = 20;
// Protocol flags of the run builder for the screen: all sections, and an
// absent field equals "off".
constexpr int kDiffProtRunFlags = 71;

// Does nothing when there is no application object.
void diffProtBusy(bool on) {
  if (tevQApplication *app = tevQApplication::instance()) app->setBusy(on);
}

}  // namespace

tevqKesaDiffProt::tevqKesaDiffProt(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "diff_prot", true) {
  setWindowTitle(QString::fromLatin1("t.e.v. KesaOnline - Änderungsprotokoll"));
  setFixedSize(650, 470);

  text_ = new tevQTextBrowser(this);
  text_->setGeometry(10, 10, 630, 400);
  text_->setReadOnly(true);

  auto *line = new tevQFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(2, 420, 646, 4);

  cbAttendance_ = new tevQCheckBox("&Anwesenheiten einblenden", this);
  cbAttendance_->setGeometry(10, 435, 200, 25);
  cbAttendance_->setChecked(false);
  // clicked comes only from the user, not from setChecked(). Each click computes the protocol
  // anew, not just its display.
  connect(cbAttendance_, &QCheckBox::clicked, this, &tevqKesaDiffProt::init);

  pbCsv_ = new tevQPushButton("&Export CSV", this);
  pbCsv_->setGeometry(410, 435, 70, 25);
  pbCsv_->setEnabled(false);
  // The button stays hidden without a main window object or the module; the null check has to come
  // first.
  pbCsv_->setVisible(kesa && kesa->isModuleActivate("develop", -1));
  connect(pbCsv_, &QPushButton::clicked, this, &tevqKesaDiffProt::print_csv);

  pbPrint_ = new tevQPushButton("&Drucken", this);
  pbPrint_->setGeometry(490, 435, 70, 25);
  // Print, export and close stay disabled until init() has a protocol to show.
  pbPrint_->setEnabled(false);
  connect(pbPrint_, &QPushButton::clicked, this, &tevqKesaDiffProt::print);

  pbClose_ = new tevQPushButton("&Schließen", this);
  pbClose_->setGeometry(570, 435, 70, 25);
  pbClose_->setAccel(Qt::Key_F12);
  pbClose_->setAccel(Qt::Key_F4);
  pbClose_->setEnabled(false);
  pbClose_->setDefault(true);
  connect(pbClose_, &QPushButton::clicked, this, &tevqKesaDiffProt::reject);

  // Runs when the event loop is next reached, so the window can appear before the computation.
  // With this as context, the call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this, &tevqKesaDiffProt::init);
}

tevqKesaDiffProt::~tevqKesaDiffProt() { tev_xml2_diff_prot_free(prot_); }

int tevqKesaDiffProt::compute() {
  tev_xml2_diff_prot_free(prot_);
  // The old protocol is already freed, so the new one is assigned before anything else can use
  // prot_.
  prot_ = static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  diffProtBusy(true);
  const int rc = kePrepareRun(kesa, nullptr, prot_, kDiffProtRunFlags, 0, false, false, false,
                              nullptr, false, nullptr, false, true);
  // Reset before the result is checked, so the error box does not appear in the busy state.
  diffProtBusy(false);
  if (rc == 0) return 0;
  tevq_err("%s: kePrepareRun() fails", TEV_LOC);
  tevq_internalError(TEV_LOC);
  reject();
  return 1;
}

void tevqKesaDiffProt::init() {
  if (compute() != 0) return;
  // The last argument means leaving attendances out, hence the negation of the box.
  const std::string html = keFmtDiffProt(kesa, prot_, !cbAttendance_->isChecked());
  text_->setHtml(QString::fromLatin1(html.c_str()));
  pbPrint_->setEnabled(true);
  pbCsv_->setEnabled(true);
  pbClose_->setEnabled(true);
}

void tevqKesaDiffProt::print() {
  // There is no protocol before the first computation.
  if (!prot_) return;
  QPrinter printer(QPrinter::ScreenResolution);
  QPrintDialog setup(&printer, this);
  if (tevq_execDialog(&setup) != QDialog::Accepted) return;
  char title[128];
  // The company number is padded to six digits: company 7 in April 2025 gives "FKN 000007
  // 04/2025".
  snprintf(title, sizeof title, "Änderungsprotokoll FKN %06d %02d/%04d", kesa->currentFkn(),
           kesa->currentMo(), kesa->currentYear());
  diffProtBusy(true);
  const int rc = kePrintDiffProt(kesa, &printer, prot_, title);
  diffProtBusy(false);
  // Only the result 1 is reported as an error; other values end without a message.
  if (rc == 1) {
    tevq_err("%s: kePrintDiffProt() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaDiffProt::print_csv() {
  if (compute() != 0) return;
  const ke_xml_config *c = kesa->config();
  std::string dir;
  // The configured folder counts only if the default is not switched on and the folder is not
  // empty; otherwise the mail folder is proposed.
  if (c && !ke_xml_same_text(c->fl_dta_dir_expimp_default, "1") && c->fl_dta_dir && *c->fl_dta_dir)
    dir = c->fl_dta_dir;
  else
    dir = kesa->mailDir();
  const QString proposal =
      QDir::toNativeSeparators(QFile::decodeName((dir + "/aenderungsprotokoll.csv").c_str()));
  const QString chosen =
      tevq_getSaveFileName(this, QStringLiteral("t.e.v. KesaOnline - CSV Export speichern unter"),
                           proposal, QStringLiteral(".csv"));
  // An empty name means the user cancelled, which is no error.
  if (chosen.isEmpty()) return;
  const QByteArray path = QFile::encodeName(chosen);
  if (csv_export(path.constData()) != 0) {
    tevq_errCode(-1, "%s: csv_export() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // The name goes into a text with markup, so it is escaped. The conversion to Latin-1 affects
  // only this display; the file was written under the encoded path.
  const std::string shown = keHtmlEscape(chosen.toLatin1().toStdString());
  std::string text = "Das Änderungsprotokoll wurden in die Datei '" + shown + "' exportiert.";
  kesa->showConditionalInfo(kDiffProtCinfoCsv, false, text.c_str());
}

int tevqKesaDiffProt::csv_export(const char *path) {
  // Takes the protocol as it is, so compute() must have run before; the attendance box filters as
  // on the screen.
  const std::string csv = keSaveCSVDiffProt(kesa, prot_, !cbAttendance_->isChecked());
  if (keWriteCSVDiffProt(path, csv, wd_err_anchor()) != 0) {
    tevq_err("%s: keWriteCSVDiffProt(%s) fails", TEV_LOC, path);
    return 1;
  }
  return 0;
}

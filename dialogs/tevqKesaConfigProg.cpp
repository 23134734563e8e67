/*
 * Builds a settings page with one row per outside program and moves the values between its fields
 * and the configuration record. The constructor creates the fields and choosers, sync() fills the
 * fields from a record, and save() writes them back as Latin-1 text. The three chooser slots share
 * searchProgram(), which changes a field only; the record stays as it is until save() runs.
 */
#include "tevqKesaConfigProg.h"

#include <QDir>
#include <QFileDialog>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQLabel.h"
#include "tevqKesaConfigFlag.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"

namespace {

tevqKesaLineEdit *progField(QWidget *page, int y, const char *label, const char *help) {
  auto *f = new tevqKesaLineEdit(page, nullptr, 4);
  f->setGeometry(10, y, 440, 20);
  f->setLabel(label);
  f->setHelp(help);
  return f;
}

tevqKesaPushButton *progChooser(QWidget *page, int y, const char *help) {
  auto *b = new tevqKesaPushButton("", page);
  b->setGeometry(460, y, 20, 20);
  b->setText("...");
  b->setHelp(help);
  return b;
}

// A null value becomes empty text, so an unset entry clears what the field showed before.
void progSetField(tevqKesaLineEdit *f, const char *v) { f->setVal(v ? v : ""); }

}  // namespace

tevqKesaConfigProg::tevqKesaConfigProg(QObject *settings, QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa), settings_(settings) {
  setGeometry(0, 0, 600, 400);
  initOnlineHelp("einstprog", nullptr, false);
  auto *intro = new tevQLabel(
      "<qt>KesaOnline verwendet einige externe Programme für spezielle Funktionen. Die Programme "
      "werden im Normallfall automatisch erkannt. Hier haben Sie die Möglichkeit alternative "
      "Programme und Aufrufoptionen einzutragen.</qt>",
      this);
  intro->setGeometry(10, 10, 440, 45);
  intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  intro->setWordWrap(true);

  // The browser row is built although it is hidden: sync() and save() use leBrowser_ like the
  // other fields, so a stored browser entry is carried through a save instead of being lost.
  leBrowser_ = progField(this, 85, "Internet/WWW-Browser:", ":le_browser");
  leBrowser_->hide();
  if (leBrowser_->label()) leBrowser_->label()->hide();
  pbBrowser_ = progChooser(this, 85, ":pb_browser");
  pbBrowser_->hide();
  connect(pbBrowser_, &QAbstractButton::clicked, this, &tevqKesaConfigProg::searchBrowser);
  lePdfViewer_ = progField(this, 130, "PDF Betrachter:", ":le_pdf_viewer");
  pbPdfViewer_ = progChooser(this, 130, ":pb_pdf_viewer");
  connect(pbPdfViewer_, &QAbstractButton::clicked, this, &tevqKesaConfigProg::searchPDFViewer);
  lePdfViewerParams_ = progField(this, 175, "PDF Betrachter Parameter:", ":le_pdf_viewer_params");
  leTeamViewer_ = progField(this, 220, "TeamViewer:", ":le_team_viewer");
  pbTeamViewer_ = progChooser(this, 220, ":pb_team_viewer");
  connect(pbTeamViewer_, &QAbstractButton::clicked, this, &tevqKesaConfigProg::searchTeamViewer);

  // Comes last, once the fields that sync() and save() use exist.
  tevqKesaConfigConnectPage(settings_, this);
}

void tevqKesaConfigProg::searchBrowser() { searchProgram('b'); }
void tevqKesaConfigProg::searchPDFViewer() { searchProgram('p'); }
void tevqKesaConfigProg::searchTeamViewer() { searchProgram('t'); }

// A letter other than 'b', 'p' and 't' gives a null field; the chooser still opens, but its result
// is dropped.
void tevqKesaConfigProg::searchProgram(char which) {
  tevqKesaLineEdit *field = which == 'b'   ? leBrowser_
                            : which == 'p' ? lePdfViewer_
                            : which == 't' ? leTeamViewer_
                                           : nullptr;
  // Programs here have no fixed file ending: any file, from the home folder.
  QFileDialog chooser(this, QString(), QDir::homePath());
  chooser.setFileMode(QFileDialog::ExistingFile);
  const int r = tevq_execDialog(&chooser);
  // Runs before the result is checked, so the window is brought back on cancel too.
  raise();
  activateWindow();
  if (r != QDialog::Accepted || !field) return;
  const QStringList chosen = chooser.selectedFiles();
  if (!chosen.isEmpty() && !chosen.first().isEmpty())
    field->setVal(chosen.first().toLatin1().constData());
}

// Without a record the four fields are emptied. The second argument is not used.
void tevqKesaConfigProg::sync(ke_xml_config *c, bool) {
  progSetField(leBrowser_, c ? c->fl_prog_browser : nullptr);
  progSetField(lePdfViewer_, c ? c->fl_prog_pdf_viewer : nullptr);
  progSetField(lePdfViewerParams_, c ? c->fl_prog_pdf_viewer_params : nullptr);
  progSetField(leTeamViewer_, c ? c->fl_prog_team_viewer : nullptr);
}

// Needs a record, unlike sync(). An emptied field is passed on as empty text, not as null.
void tevqKesaConfigProg::save(ke_xml_config *config) {
  TEVQ_ASSERT(config);
  ke_xml_set_text(&config->fl_prog_browser, leBrowser_->valLatin1().c_str());
  ke_xml_set_text(&config->fl_prog_pdf_viewer, lePdfViewer_->valLatin1().c_str());
  ke_xml_set_text(&config->fl_prog_pdf_viewer_params, lePdfViewerParams_->valLatin1().c_str());
  ke_xml_set_text(&config->fl_prog_team_viewer, leTeamViewer_->valLatin1().c_str());
}

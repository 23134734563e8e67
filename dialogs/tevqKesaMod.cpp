/*
 * Builds a page with a read-only text browser and a print button, and keeps at most one change
 * protocol behind it. showDiff gets the protocol filled by the installed services, showProtocol
 * takes over a finished one, and both call clear first, which frees the old one. The button's
 * state follows the browser's textChanged signal, so protocol_ has to be in place before setText
 * is called.
 */
#include "tevqKesaMod.h"

#include <memory>

#include <QPrintDialog>
#include <QPrinter>

#include "ke_xml_info.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaDiffProtIf.h"
#include "tevqKesaIf.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"

tevqKesaMod::tevqKesaMod(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, nullptr, false) {
  label_ = new tevQLabel(this);
  label_->setGeometry(10, 5, 220, 25);
  browser_ = new tevQTextBrowser(this);
  browser_->setGeometry(10, 30, 480, 300);
  browser_->setReadOnly(true);
  printButton_ = new tevQPushButton("Drucken", this);
  printButton_->setGeometry(420, 340, 70, 25);
  connect(browser_, &QTextEdit::textChanged, this, &tevqKesaMod::tbTextChanged);
  connect(printButton_, &QPushButton::clicked, this, &tevqKesaMod::print);
  printButton_->setEnabled(false);
}

tevqKesaMod::~tevqKesaMod() {
  if (protocol_) tev_xml2_diff_prot_free(protocol_);
}

void tevqKesaMod::clear() {
  if (protocol_) tev_xml2_diff_prot_free(protocol_);
  // Nulled before the browser is cleared, because the textChanged signal can run tbTextChanged,
  // which reads protocol_.
  protocol_ = nullptr;
  browser_->clear();
}

int tevqKesaMod::showDiff(const QString &previousFile, const QString &currentFile) {
  clear();
  const ke_xml_info *info = kesa->currentInfo();
  // Such a period gets a notice and no protocol: the result is 0, yet the print button stays
  // disabled.
  if (info && info->ke_export) {
    browser_->setText(QStringLiteral("<qt>Daten von t.e.v. importiert (Stand: ") +
                      QString::fromLatin1(info->ke_export).toHtmlEscaped() +
                      QStringLiteral(")</qt>"));
    return 0;
  }
  tevqKesaDiffProtIf *services = tevqKesaDiffProtIf::installed();
  if (!services) {
    tevq_err("%s: no change-protocol services installed", TEV_LOC);
    return 1;
  }
  protocol_ = static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  QByteArray prev = previousFile.toLocal8Bit();
  QByteArray cur = currentFile.toLocal8Bit();
  // A null previousFile is passed on as a null pointer, an empty one as an empty string. prev and
  // cur are named variables so that their bytes outlive the call.
  if (services->cmpFile(kesa, protocol_, diffFlags(), previousFile.isNull() ? nullptr : prev.constData(),
                        cur.constData()) != 0) {
    tevq_err("%s: cmpFile() fails", TEV_LOC);
    tev_xml2_diff_prot_free(protocol_);
    protocol_ = nullptr;
    return 1;
  }
  std::string text = services->fmt(kesa, protocol_, false);
  browser_->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  return 0;
}

void tevqKesaMod::showProtocol(struct tev_xml2_diff_prot *protocol, const QString &text) {
  clear();
  // clear() has just freed the protocol held so far, so the caller must pass a different one.
  protocol_ = protocol;
  browser_->setText(text);
}

void tevqKesaMod::tbTextChanged() {
  printButton_->setEnabled(protocol_ && tev_xml2_el_list_count(protocol_->el_list) > 0);
}

void tevqKesaMod::print() {
  tevqKesaDiffProtIf *services = tevqKesaDiffProtIf::installed();
  if (!protocol_ || !services) return;
  auto printer = std::make_unique<QPrinter>();
  {
    // The inner block destroys the dialog before printing starts; the printer lives on outside it.
    QPrintDialog dialog(printer.get(), this);
    if (tevq_execDialog(&dialog) != QDialog::Accepted) return;
  }
  tevQApplication *app = tevQApplication::instance();
  if (app) app->setBusy(true);
  int rc = services->print(kesa, printer.get(), protocol_, title());
  if (app) app->setBusy(false);
  if (rc == 1) {
    tevq_err("%s: kePrintDiffProt() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

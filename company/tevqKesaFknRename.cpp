/*
 * Asks for a new company number and closes with OK once the number passes the checks. accept()
 * reads the field through newFkn() and either shows the reason for a refusal and keeps the dialog
 * open, or closes it. Nothing is renamed here; the accepted number is there to be read from
 * newFkn().
 */
#include "tevqKesaFknRename.h"

#include <cstdlib>
#include <string>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ke_firma_create.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevq_std.h"

tevqKesaFknRename::tevqKesaFknRename(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "fkn_rename", true) {
  setWindowTitle(QStringLiteral("Firmennummer ändern"));
  auto *outer = new QVBoxLayout(this);
  auto *form = new QFormLayout();
  // The present number is padded to six digits: 100 shows as 000100.
  form->addRow(
      QStringLiteral("bisherige Firmennummer:"),
      new QLabel(QStringLiteral("%1").arg(kesa ? kesa->currentFkn() : 0, 6, 10, QLatin1Char('0')),
                 this));
  le_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::UInt);
  le_->setObjectName(QStringLiteral(":le_fkn_new"));
  le_->setMaxLength(6);
  form->addRow(QStringLiteral("&neue Firmennummer:"), le_);
  outer->addLayout(form);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  ok_ = new QPushButton(QStringLiteral("&OK"), this);
  ok_->setObjectName(QStringLiteral(":pb_ok"));
  auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &tevqKesaFknRename::accept);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaFknRename::reject);
}

// Gives -1 for an empty field and 0 for text with a character other than a digit or with more than
// six; "000100" gives 100. The length limit also keeps atoi() within the range of int.
int tevqKesaFknRename::newFkn() const {
  const std::string t = le_->valLatin1();
  if (t.empty()) return -1;
  for (char c : t)
    if (c < '0' || c > '9') return 0;
  return t.size() > 6 ? 0 : atoi(t.c_str());
}

void tevqKesaFknRename::accept() {
  const int fkn = newFkn();
  // Stays empty when the number may be taken. The unchanged number is caught before
  // keFirmaNumberRefused() is asked, so it gets a message of its own.
  std::string refused;
  if (fkn < 0)
    refused = "Bitte geben Sie die neue Firmennummer an.";
  else if (kesa && fkn == kesa->currentFkn())
    refused = "Die neue Firmennummer ist die bisherige.";
  else
    refused = keFirmaNumberRefused(kesa, fkn);
  if (!refused.empty()) {
    // A number in use would put two companies into one folder.
    tevq_stdError("<qt><p>%s</p></qt>", refused.c_str());
    le_->setFocus();
    return;
  }
  tevqKesaDialog::accept();
}

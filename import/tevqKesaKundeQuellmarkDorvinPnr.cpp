/*
 * Modal dialog that asks for a personnel number of up to six digits and hands it back as a long.
 * The static run builds the dialog, executes it and reads number only after acceptance, while the
 * dialog and its field still exist. The take-over button goes through complete, the cancel button
 * straight to reject.
 */
#include "tevqKesaKundeQuellmarkDorvinPnr.h"

#include <QFrame>
#include <QPushButton>
#include <QTextBrowser>

#include "tevQLabel.h"
#include "tevqKesaLineEdit.h"
#include "tevq_execDialog.h"

tevqKesaKundeQuellmarkDorvinPnr::tevqKesaKundeQuellmarkDorvinPnr(QWidget *parent, tevqKesaIf *kesa,
                                                                 long current)
    : tevqKesaDialog(parent, kesa, "kunde_quellmark_dorvin_pnr", true) {
  setFixedSize(360, 180);
  setWindowTitle(QStringLiteral("Personalnummer Dor-vin"));
  auto *tb = new QTextBrowser(this);
  tb->setGeometry(10, 15, 340, 75);
  tb->setText(QStringLiteral(
      "Bitte geben Sie die in Dor-vin verwendete Personalnummer ein. Bitte beachten Sie, dass "
      "eine falsche Nummer zu einem inkorrektem Import und fehlerhaften Abrechnungen führen "
      "kann."));
  le_ = new tevqKesaLineEdit(this, "le_pnr", tevQLineEdit::UInt);
  le_->setGeometry(250, 100, 100, 20);
  le_->setMaxLength(6);
  le_->setPadChar('0');
  le_->setPadLeft();
  le_->setBlankIfZero(true);
  le_->setMinVal(1);
  le_->setKeyReturnEnabled(true);
  // A known number is shown padded, 1234 as 001234; 0 stands for no number and leaves the field
  // empty.
  if (current != 0) le_->setText(QString::asprintf("%06ld", current));
  auto *caption = new tevQLabel(le_, "Dor-vin Personalnummer:", this);
  caption->setGeometry(10, 100, 235, 20);
  caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto *line = new QFrame(this);
  line->setGeometry(2, 130, 356, 4);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto *cancel = new QPushButton(QStringLiteral("Abbruch"), this);
  cancel->setGeometry(180, 145, 80, 25);
  auto *ok = new QPushButton(QStringLiteral("Übernehmen"), this);
  ok->setGeometry(270, 145, 80, 25);
  ok->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &tevqKesaKundeQuellmarkDorvinPnr::complete);
  le_->setFocus();
}

// Base 10 is passed explicitly, so the padding zeros carry no meaning: 001234 gives 1234. Text
// that is not a number also gives 0, since toLong returns 0 on failure.
long tevqKesaKundeQuellmarkDorvinPnr::number() const {
  const QString t = le_->text().trimmed();
  return t.isEmpty() ? 0 : t.toLong(nullptr, 10);
}

void tevqKesaKundeQuellmarkDorvinPnr::complete() { accept(); }

// out may be null when only the answer counts; after a cancel *out keeps its old value.
int tevqKesaKundeQuellmarkDorvinPnr::run(QWidget *parent, long current, long *out) {
  tevqKesaKundeQuellmarkDorvinPnr dlg(parent, nullptr, current);
  if (tevq_execDialog(&dlg) != QDialog::Accepted) return 0;
  if (out) *out = dlg.number();
  return 1;
}

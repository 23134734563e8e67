/*
 * Asks for a new month and year and accepts them only after a chain of checks. The fields start
 * with the current period, newZr reads them back as numbers, and accept tests the range, then the
 * difference from the current period, then whether the spool already has that period. A failed
 * check shows a message and leaves the dialog open; nothing is renamed here, the caller fetches
 * the period with newZr afterwards.
 */
#include "tevqKesaZrRename.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tevqFormGrid.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaSpool.h"
#include "tevq_std.h"

namespace {

// Takes one to four plain digits, so "07" gives 7, while an empty field, a sign or a blank gives
// -1. The length limit also keeps atoi within the range of int.
int number_ZrRename(const tevqKesaLineEdit *le) {
  const std::string t = le->valLatin1();
  if (t.empty() || t.size() > 4) return -1;
  for (char c : t)
    if (c < '0' || c > '9') return -1;
  return atoi(t.c_str());
}

// Anything found at the path counts, a file as well as a folder; a null or empty path counts as
// not there.
bool pathExists_ZrRename(const char *p) {
  struct stat st {};
  return p && *p && stat(p, &st) == 0;
}

}  // namespace

tevqKesaZrRename::tevqKesaZrRename(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "zr_rename", true) {
  setWindowTitle(QStringLiteral("Abrechnungszeitraum ändern"));
  auto *outer = new QVBoxLayout(this);
  auto *form = new QFormLayout();
  // Without kesa the fields start at 00 and 0000, which accept refuses until they are changed.
  const int mo = kesa ? kesa->currentMo() : 0, year = kesa ? kesa->currentYear() : 0;
  form->addRow(QStringLiteral("bisheriger Zeitraum:"),
               new QLabel(QStringLiteral("%1.%2")
                              .arg(mo, 2, 10, QLatin1Char('0'))
                              .arg(year, 4, 10, QLatin1Char('0')),
                          this));
  leMo_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::UInt);
  leMo_->setObjectName(QStringLiteral(":le_mo"));
  leMo_->setMaxLength(2);
  leYear_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::UInt);
  leYear_->setObjectName(QStringLiteral(":le_year"));
  leYear_->setMaxLength(4);
  leMo_->setValf("%02d", mo);
  leYear_->setValf("%04d", year);
  form->addRow(QStringLiteral("neuer &Monat:"), leMo_);
  form->addRow(QStringLiteral("neues &Jahr:"), leYear_);
  // Month and year keep the room of their digits.
  tevqFormGrid::keepShort(leMo_, QStringLiteral("00"));
  tevqFormGrid::keepShort(leYear_, QStringLiteral("0000"));
  outer->addLayout(form);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  auto *ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral(":pb_ok"));
  auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &tevqKesaZrRename::accept);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaZrRename::reject);
}

// Both pointers are written without a test and must not be null. The values are not range-checked
// here; that is done in accept.
void tevqKesaZrRename::newZr(int *year, int *month) const {
  *year = number_ZrRename(leYear_);
  *month = number_ZrRename(leMo_);
}

void tevqKesaZrRename::accept() {
  int year = 0, mo = 0;
  // An unreadable field arrives as -1 and so fails the range checks below, without a case of its
  // own.
  newZr(&year, &mo);
  // Months 13 to 30 are the further periods after December.
  if (mo < 1 || mo > 30) {
    tevq_stdError("<qt><p>Der Monat muss zwischen 1 und 30 liegen.</p></qt>");
    leMo_->setFocus();
    return;
  }
  if (year < 2005 || year > 2099) {
    tevq_stdError("<qt><p>Bitte geben Sie ein Jahr zwischen 2005 und 2099 an.</p></qt>");
    leYear_->setFocus();
    return;
  }
  // Tested before the spool, so that an unchanged period gets its own message.
  if (kesa && year == kesa->currentYear() && mo == kesa->currentMo()) {
    tevq_stdError("<qt><p>Der neue Zeitraum ist der bisherige.</p></qt>");
    return;
  }
  // The spool is asked for the period and the disk for its folder, because either one alone is
  // enough to refuse. Without kesa or a spool this check is skipped.
  tevqKesaSpool *spool = kesa ? kesa->spool() : nullptr;
  if (spool && (spool->exists(kesa->currentFkn(), year, mo) ||
                pathExists_ZrRename(spool->dirName(kesa->currentFkn(), year, mo)))) {
    // The folder of that period would be overwritten.
    tevq_stdError("<qt><p>Der Abrechnungszeitraum %02d.%04d ist bereits vorhanden.</p></qt>", mo,
                  year);
    leMo_->setFocus();
    return;
  }
  // Reached only when every check has passed; the base class then closes the dialog as accepted.
  tevqKesaDialog::accept();
}

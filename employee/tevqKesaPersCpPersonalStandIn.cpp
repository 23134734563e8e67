/*
 * Builds a small form that asks for a new personnel number, checks it on confirmation and later
 * produces a copy of the employee's record under it. The check box and the suggestion button exist
 * only when the constructor finds them applicable, so their pointers may stay null. accept() does
 * the checking and cp() the copying, so cp() belongs after an accepted dialog. cp() only builds
 * the row in memory.
 */
#include "tevqKesaPersCpPersonalStandIn.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersListTabList.h"
#include "tevqKesaSpool.h"
#include "tevQApplication.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_validate_err.h"

tevqKesaPersCpPersonalStandIn::tevqKesaPersCpPersonalStandIn(tevqKesaIf *kesa, int pnr,
                                                             const char *name, bool reuseAllowed,
                                                             QWidget *parent)
    : tevqKesaDialog(parent, kesa, "pers_cp_personal", true), pnr_(pnr) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Wiedereintritt"));
  auto *form = new QFormLayout(this);
  form->addRow(new QLabel(QStringLiteral("Mitarbeiter %1 (%2)")
                              .arg(pnr, 6, 10, QLatin1Char('0'))
                              .arg(QString::fromLatin1(name ? name : "").toHtmlEscaped()),
                          this));
  lePnr_ = new tevqKesaLineEdit(this, ":le_pnr", tevQLineEdit::UInt);
  // Six digits match the upper limit of 999999 that accept() checks.
  lePnr_->setMaxLength(6);
  auto *row = new QHBoxLayout;
  row->addWidget(lePnr_);
  // Asked once, while the form is built: a suggestion installed later does not add the button to
  // an open dialog.
  if (tevqKesaPersCpPersonal::pnrSuggestion()) {
    pbSuggest_ = new QPushButton(QStringLiteral("Vorschlag..."), this);
    connect(pbSuggest_, &QPushButton::clicked, this, &tevqKesaPersCpPersonalStandIn::on_pb_suggest);
    row->addWidget(pbSuggest_);
  }
  form->addRow(QStringLiteral("Neue Personalnummer:"), row);
  if (reuseAllowed) {
    cbReuse_ = new QCheckBox(QStringLiteral("Personalnummer beibehalten"), this);
    connect(cbReuse_, &QCheckBox::toggled, this, &tevqKesaPersCpPersonalStandIn::on_cb_reuse);
    form->addRow(cbReuse_);
  }
  auto *buttons = new QHBoxLayout;
  auto *ok = new QPushButton(QStringLiteral("Übernehmen"), this);
  auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  connect(ok, &QPushButton::clicked, this, &tevqKesaPersCpPersonalStandIn::accept);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaPersCpPersonalStandIn::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  form->addRow(buttons);
  // Both accept() and cp() go through kesa for the period folder, so a dialog without it, or
  // without a positive number, reports itself as not valid.
  valid_ = kesa != nullptr && pnr > 0;
}

tevqKesaPersCpPersonalIf *tevqKesaPersCpPersonalStandIn::create(tevqKesaIf *kesa, int pnr,
                                                                const char *name,
                                                                bool reuseAllowed,
                                                                QWidget *parent) {
  return new tevqKesaPersCpPersonalStandIn(kesa, pnr, name, reuseAllowed, parent);
}

bool tevqKesaPersCpPersonalStandIn::reusePnr() const { return cbReuse_ && cbReuse_->isChecked(); }

// An empty field gives 0, which both callers treat as no number.
int tevqKesaPersCpPersonalStandIn::newPnr() const {
  const std::string t = lePnr_->valLatin1();
  return t.empty() ? 0 : std::atoi(t.c_str());
}

void tevqKesaPersCpPersonalStandIn::on_pb_suggest() {
  // The suggestion is fetched again at the click because it may have been replaced since the
  // button was made. A result of 0 means nothing was chosen and leaves the typed number alone.
  if (auto fn = tevqKesaPersCpPersonal::pnrSuggestion())
    if (const int n = fn(kesa, this); n > 0) lePnr_->setValf("%d", n);
}

void tevqKesaPersCpPersonalStandIn::on_cb_reuse(bool on) { lePnr_->setEnabled(!on); }

void tevqKesaPersCpPersonalStandIn::accept() {
  // With the number kept, the field is disabled and its content does not matter, so the range and
  // duplicate checks are skipped. Each failed check returns before the base class accept(), which
  // keeps the dialog open for a correction.
  if (!reusePnr()) {
    const int n = newPnr();
    if (n < 1 || n > 999999) {
      tevq_validate_err(lePnr_, "Bitte geben Sie eine Personalnummer zwischen 1 und 999999 an.");
      return;
    }
    // The copy is written under this number: it must not be an employee's.
    const std::string path =
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, n, 0, 0, kesa->currentZrDir());
    // The overload with an error_code is used so that a file system error does not throw out of
    // this slot.
    std::error_code ec;
    // The employee's own old number is refused here even if no file of it exists; keeping it is
    // possible only through the check box.
    if (n == pnr_ || std::filesystem::exists(path, ec)) {
      tevq_validate_err(lePnr_, "Die Personalnummer %06d ist bereits vergeben.", n);
      return;
    }
  }
  tevqKesaDialog::accept();
}

// Reads the number field alone and ignores the check box, so it serves the case of a new number;
// an empty field ends in null.
pers_userdata *tevqKesaPersCpPersonalStandIn::cp() {
  const int n = newPnr();
  if (n < 1) {
    tevq_err("%s: no personnel number", TEV_LOC);
    return nullptr;
  }
  const std::string src =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr_, 0, 0, kesa->currentZrDir());
  tevQApplication *app = tevQApplication::instance();
  tev_el_estack *st = app ? app->estack() : wd_err_anchor();
  l_xml2_el_personal *p = tevqKesaPersListTabList::readRecord(kesa, src, st);
  if (!p) {
    tevq_err("%s: personalParse() fails", TEV_LOC);
    return nullptr;
  }
  char num[16];
  std::snprintf(num, sizeof num, "%d", n);
  ke_xml_set_text(&p->pnr, num);
  // The dates and the deletion mark belong to the employment that ended, so the copy starts
  // without them.
  ke_xml_set_text(&p->edat, nullptr);
  ke_xml_set_text(&p->adat, nullptr);
  ke_xml_set_text(&p->is_del, nullptr);
  // The record read above is handed on inside the row, so it must not be freed here.
  pers_userdata *pu = pers_userdata_new();
  pu->pnr = n;
  pu->type = SPOOL_FT_PERSONAL;
  pu->month = kesa->currentMo();
  pu->permitted = true;
  pu->p = p;
  return pu;
}

/*
 * Lets the user pick a month and year and accepts the pair only when check() passes. The
 * constructor builds the fields and defers init() to the event loop; init() then fills in a
 * proposal from the spool's last period or, without one, from today's date. on_ok() runs check()
 * and copies the fields into month_ and year_ before it closes the dialog. The static functions
 * build message texts and the first proposal without needing a dialog.
 */
#include "tevqKesaZR.h"

#include <QFrame>
#include <QTimer>

#include <algorithm>

#include "ke_run_settings.h"
#include "mx_const.h"
#include "tevQLabel.h"
#include "tev_time.h"
#include "tevq_format.h"
#include "tevq_validate_err.h"
#include "tevq_version.h"
#include "tevq_widgets.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

tevqKesaZR::tevqKesaZR(QWidget *parent, tevqKesaIf *kesa_, int fkn)
    : tevqKesaDialog(parent, kesa_, "zr", true), fkn_(fkn) {
  setWindowTitle(QStringLiteral("Neu Abrechnungszeitraum - t.e.v. KesaOnline"));
  // As wide as its title needs (300 px would cut it): what stands on the
  // right moves with the right edge.
  const int w = std::max(300, tevq_titleBarWidth(this));
  // Extra width beyond the 300 px layout. With a title needing 340 px, dx is 40 and the cancel
  // button moves from x 140 to 180.
  const int dx = w - 300;
  setFixedSize(w, 130);

  auto *title = new tevQLabel(this);
  title->setText(QStringLiteral("Abrechnungszeitraum"));
  title->setGeometry(10, 5, 260, 25);

  auto *nav = new tevqKesaDialogNav(1, this);
  leMm_ = new tevqKesaLineEdit(this, ":le_mm", tevQLineEdit::UInt);
  leMm_->setGeometry(10, 45, 25, 20);
  leMm_->setLabel("Monat:");
  leMm_->setMaxLength(2, true);
  leMm_->setAutoSkip(true, true);
  leMm_->setRange(1, 30);
  leMm_->setAllowEmpty(false);
  leMm_->setNav(nav, 0);

  leYy_ = new tevqKesaLineEdit(this, ":le_yy", tevQLineEdit::UInt);
  leYy_->setGeometry(75, 45, 45, 20);
  leYy_->setLabel("Jahr:");
  leYy_->setMaxLength(4);
  // Years after KE_ZR_LAST_YEAR up to 2030 pass this range and are refused in check(), whose
  // message explains the version limit.
  leYy_->setRange(2000, 2030);
  leYy_->setAllowEmpty(false);
  leYy_->setNav(nav, 0);

  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, 80, 296 + dx, 4);

  pbCancel_ = new tevqKesaPushButton("&Abbrechen", this);
  pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel_->setGeometry(140 + dx, 95, 70, 25);
  pbCancel_->setAccel(Qt::Key_F12);
  pbCancel_->setNav(nav, 0);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaDialog::reject);

  pbOk_ = new tevqKesaPushButton("A&nlegen", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  pbOk_->setGeometry(220 + dx, 95, 70, 25);
  pbOk_->setAccel(Qt::Key_F4);
  pbOk_->setNav(nav, 0);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaZR::on_ok);

  initAccel();
  initOnlineHelp("zr");
  leMm_->setFocus();
  // Runs once control is back in the event loop, so after the constructor is finished. With this
  // as context object, the call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this, &tevqKesaZR::init);
}

tevqKesaZR::~tevqKesaZR() = default;

void tevqKesaZR::init() {
  tevqKesaSpool *spool = kesa ? kesa->spool() : nullptr;
  int year = 0, mo = 0;
  // Zeros for year and month ask about the company itself, not a period. A company that is absent
  // or has no last period gets the first-period proposal below.
  if (spool && spool->exists(fkn_, 0, 0) && spool->getLastZr(fkn_, &year, &mo) && year > 0) {
    // 12.2024 leads to 01.2025, and 03.2025 to 04.2025. The result is not capped here: after
    // 12.2025 the proposal is 01.2026, which check() refuses.
    if (mo >= 12) {
      mo = 1;
      ++year;
    } else {
      ++mo;
    }
    leMm_->setValf("%02d", mo);
    leYy_->setValf("%02d", year);
  } else {
    firstPeriodProposal(&year, &mo);
    leMm_->setValf("%02d", mo);
    leYy_->setValf("%04d", year);
  }
}

void tevqKesaZR::firstPeriodProposal(int *year, int *mo) {
  tev_today(year, mo, nullptr);
  // A date in February 2026 becomes 12.2025, the latest period check() lets through.
  if (*year > KE_ZR_LAST_YEAR) {
    *year = KE_ZR_LAST_YEAR;
    *mo = 12;
  }
}

std::string tevqKesaZR::noConstantsText(int mo, int year) {
  int first = 0, last = 0;
  // The table ends at the entry with year 0. Its order does not matter, because the smallest and
  // largest year are both tracked; first == 0 means none seen yet.
  for (const mx_const_xml_entry *e = mx_const_xml_tab; e->year; ++e) {
    if (!first || e->year < first) first = e->year;
    if (e->year > last) last = e->year;
  }
  return tevq_format(1024,
                     "<qt>Für das Jahr %04d enthält diese Programmversion (%s) keine "
                     "Abrechnungskonstanten; sie unterstützt nur Abrechnungen von %d bis Ende %d."
                     "<br/><br/>Der Abrechnungszeitraum %02d.%04d kann mit ihr weder geprüft noch "
                     "abgerechnet werden.</qt>",
                     year, ke_version(), first, last, mo, year);
}

std::string tevqKesaZR::beyondVersionText(tevqKesaIf *kesa, int mo, int year, bool known) {
  // The last supported year itself is still allowed, so 12.2025 gives an empty text and 01.2026 a
  // refusal.
  if (year <= KE_ZR_LAST_YEAR) return std::string();
  const std::string hint =
      known ? std::string()
            : tevq_format(512,
                          "Für eine Probeabrechnung bzw. die vorläufige Eingabe der Daten, "
                          "wählen Sie ggf. den Zeitraum %02d.%04d.<br/><br/>",
                          12, KE_ZR_LAST_YEAR);
  // Where the new version comes from: a new package for a package
  // installation, else the program's update or the download page; without a
  // page the clerk is told whom to ask instead of being shown an empty address.
  const std::string advice = keNewVersionAdvice(kesa ? kesa->keHome() : nullptr, year - 2000);
  // hint and advice are appended after formatting, so a percent sign in them stays plain text. The
  // qt tag opened here is closed at the very end.
  return tevq_format(512,
                     "<qt>Die Abrechnung %02d.%04d kann mit dieser Programmversion (%s) nicht "
                     "angelegt werden. Die Version unterstützt nur Abrechnungen bis Ende "
                     "%d.<br/><br/>",
                     mo, year, ke_version(), KE_ZR_LAST_YEAR) +
         hint + advice + "</qt>";
}

bool tevqKesaZR::check() {
  // Has to come first: toInt() gives 0 for text that is no number, and exists() with 0, 0 would
  // answer for the company instead of a period.
  if (validateFails()) return false;
  const int mo = leMm_->val().toInt();
  const int year = leYy_->val().toInt();
  tevqKesaSpool *spool = kesa ? kesa->spool() : nullptr;
  const bool known = spool && spool->exists(fkn_, 0, 0);
  // A company not yet known skips this test and the next one, so its first period may be any month
  // up to the version's limit.
  if (known && spool->exists(fkn_, year, mo)) {
    tevq_validate_err(leMm_, "Dieser Zeitraum ist bereits angelegt!");
    return false;
  }
  int py = 0, pm = 0;
  // The message prints pm and py after a false return, so it relies on getPrevZr() filling them in
  // even then.
  if (known && !spool->getPrevZr(fkn_, year, mo, &py, &pm)) {
    tevq_validate_err(leMm_, "Vormonat (%02d.%04d) ist nicht angelegt!", pm, py);
    return false;
  }
  if (year > KE_ZR_LAST_YEAR) {
    // Passed as an argument to "%s" so that percent signs in the text are not read as format
    // directives.
    tevq_validate_err(leMm_, "%s", beyondVersionText(kesa, mo, year, known).c_str());
    return false;
  }
  return true;
}

void tevqKesaZR::on_ok() {
  // A refusal leaves the dialog open and month_ and year_ unchanged.
  if (!check()) return;
  month_ = leMm_->val().toInt();
  year_ = leYy_->val().toInt();
  accept();
}

#include "tevqKesaFirmaNew.h"

#include <cstdlib>
#include <string>

#include <QFormLayout>
#include <QPushButton>

#include "keNumberForm.h"
#include "ke_firma_create.h"
#include "mx_deuv_val.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tevqFormGrid.h"
#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaSpool.h"
#include "tevqKesaZR.h"
#include "tevq_err.h"
#include "tevq_field_caption.h"
#include "tevq_std.h"

namespace {

// A field of a page; Return walks through the fields of the page (nav) and
// past the last one on to the next page, or saves on the last page.
tevqKesaLineEdit *addField(tevqKesaDialog *page, tevqKesaDialogNav *nav, QFormLayout *form,
                           const char *name, const char *label, int type, int maxLen) {
  auto *le = new tevqKesaLineEdit(page, nullptr, type);
  le->setObjectName(QString::fromLatin1(name));
  if (maxLen > 0) le->setMaxLength(maxLen);
  // A number, a postal code, a month or a year: the width of its digits.
  if (maxLen > 0 && maxLen <= 10)
    tevqFormGrid::keepShort(le, QString(maxLen, QLatin1Char('0')));
  le->setNav(nav, 0);
  form->addRow(QString::fromLatin1(label), le);
  return le;
}

int number(const tevqKesaLineEdit *le) {
  const std::string t = le->valLatin1();
  if (t.empty() || t.size() > 9) return -1;
  for (char c : t)
    if (c < '0' || c > '9') return -1;
  return atoi(t.c_str());
}

}  // namespace

int tevqKesaFirmaNew::proposeFkn(tevqKesaIf *kesa) {
  int max = 0;
  if (kesa && kesa->spool())
    for (const tevqKesaSpoolFkn &c : kesa->spool()->fknList()) max = std::max(max, c.fkn);
  for (int fkn = max + 1; fkn <= 999999; ++fkn)
    if (keFirmaNumberRefused(kesa, fkn).empty()) return fkn;
  return 0;
}

tevqKesaFirmaNew::tevqKesaFirmaNew(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "firma_new", true) {
  setWindowTitle(QStringLiteral("Neue Firma anlegen"));
  pageFirma_ = new tevqKesaDialog(this, kesa, "firma_new_firma");
  auto *f1 = new QFormLayout(pageFirma_);
  auto *nav1 = new tevqKesaDialogNav(-1, pageFirma_);
  addField(pageFirma_, nav1, f1, ":le_fkn", "&Firmennummer:", tevQLineEdit::UInt, 6);
  addField(pageFirma_, nav1, f1, ":le_firma", "&Name der Firma:", tevQLineEdit::Text, 0);
  // The employment agency's company number, on the company's papers: a
  // number of the wrong length or check digit is marked when it is left.
  tevqKesaLineEdit *btnr = addField(pageFirma_, nav1, f1, ":le_btnr",
                                    "Be&triebsnummer (Arbeitsamt):", tevQLineEdit::Text, 8);
  btnr->setValidChars("0123456789");
  keBtnrForm(btnr);
  addField(pageFirma_, nav1, f1, ":le_str", "&Straße:", tevQLineEdit::Text, 0);
  addField(pageFirma_, nav1, f1, ":le_plz", "&PLZ:", tevQLineEdit::Text, 5);
  addField(pageFirma_, nav1, f1, ":le_ort", "&Ort:", tevQLineEdit::Text, 0);
  addField(pageFirma_, nav1, f1, ":le_bula", "&Bundesland:", tevQLineEdit::Text, 0);
  addPage(pageFirma_, QStringLiteral("Schritt 1: Firma"));

  pagePeriod_ = new tevqKesaDialog(this, kesa, "firma_new_zr");
  auto *f2 = new QFormLayout(pagePeriod_);
  auto *nav2 = new tevqKesaDialogNav(-1, pagePeriod_);
  addField(pagePeriod_, nav2, f2, ":le_mo", "&Monat:", tevQLineEdit::UInt, 2);
  addField(pagePeriod_, nav2, f2, ":le_year", "&Jahr:", tevQLineEdit::UInt, 4);
  addPage(pagePeriod_, QStringLiteral("Schritt 2: erster Abrechnungszeitraum"));
  // "Speichern" on the last page (the wizard base keeps finishing off on
  // every page a wizard does not enable).
  setFinishEnabled(pagePeriod_, true);

  // Both steps show one label column.
  tevqFormGrid::attach(this);
  connect(this, &tevqKesaWizard::validatePage, this, &tevqKesaFirmaNew::onValidatePage);
  resize(520, 380);
  if (!kesa || !kesa->spool()) {
    tevq_err("%s: no data directory", TEV_LOC);
    return;
  }
  const int fkn = proposeFkn(kesa);
  if (fkn > 0) field(":le_fkn")->setValf("%06d", fkn);
  // The period worked in so far, else the calendar's; never one after the
  // last year this version pays.
  int year = kesa->currentYear(), mo = kesa->currentMo();
  if (year <= 0 || mo < 1 || mo > 12 || year > KE_ZR_LAST_YEAR)
    tevqKesaZR::firstPeriodProposal(&year, &mo);
  field(":le_mo")->setValf("%02d", mo);
  field(":le_year")->setValf("%04d", year);
  field(":le_fkn")->setFocus();
  ok_ = true;
}

void tevqKesaFirmaNew::showPage(QWidget *page) {
  tevqKesaWizard::showPage(page);
  tevqKesaLineEdit *first = nullptr;
  if (page && page == pageFirma_)
    first = field(":le_fkn");
  else if (page && page == pagePeriod_)
    first = field(":le_mo");
  if (first) first->setFocus();
}

tevqKesaLineEdit *tevqKesaFirmaNew::field(const char *name) const {
  return findChild<tevqKesaLineEdit *>(QString::fromLatin1(name));
}

void tevqKesaFirmaNew::refuse(tevqKesaLineEdit *le) {
  refused_ = le;
  le->setFocus();
}

bool tevqKesaFirmaNew::checkFirmaPage() {
  const int fkn = number(field(":le_fkn"));
  const std::string refused = fkn < 0 ? std::string("Bitte geben Sie eine Firmennummer an.")
                                      : keFirmaNumberRefused(kesa, fkn);
  if (!refused.empty()) {
    tevq_stdError("<qt><p>%s</p></qt>", refused.c_str());
    refuse(field(":le_fkn"));
    return false;
  }
  // What the check asks of every company: name, company number, address
  // and state, in the order of the page.
  for (const char *name : {":le_firma", ":le_btnr", ":le_str", ":le_plz", ":le_ort", ":le_bula"}) {
    if (field(name)->valLatin1().empty()) {
      tevq_stdError("<qt><p>%s</p></qt>", tevq_empty_field_message(field(name)).c_str());
      refuse(field(name));
      return false;
    }
  }
  const std::string btnr = field(":le_btnr")->valLatin1();
  mx_deuv_val_res res = {};
  if (mx_deuv_val_btrnr(btnr.c_str(), &res)) {
    tevq_stdError("<qt><p>Die Betriebsnummer %s ist ungültig (%s).</p></qt>", btnr.c_str(),
                  res.text);
    refuse(field(":le_btnr"));
    return false;
  }
  return true;
}

bool tevqKesaFirmaNew::checkPeriodPage() {
  const int mo = number(field(":le_mo"));
  const int year = number(field(":le_year"));
  if (mo < 1 || mo > 12) {
    tevq_stdError("<qt><p>Der Monat muss zwischen 1 und 12 liegen.</p></qt>");
    refuse(field(":le_mo"));
    return false;
  }
  if (year < 2005 || year > 2099) {
    tevq_stdError("<qt><p>Bitte geben Sie ein Jahr zwischen 2005 und %d an.</p></qt>",
                  KE_ZR_LAST_YEAR);
    refuse(field(":le_year"));
    return false;
  }
  // A year this version holds no payroll constants for: the new-period
  // dialog's refusal, and nothing is created.
  const std::string beyond = tevqKesaZR::beyondVersionText(kesa, mo, year, false);
  if (!beyond.empty()) {
    tevq_stdError("%s", beyond.c_str());
    refuse(field(":le_year"));
    return false;
  }
  return true;
}

void tevqKesaFirmaNew::onValidatePage(QWidget *page, bool &error) {
  if (error) return;
  if (page == pageFirma_ && !checkFirmaPage()) error = true;
  if (page == pagePeriod_ && !checkPeriodPage()) error = true;
}

void tevqKesaFirmaNew::accept() {
  refused_ = nullptr;
  if (!ok_ || !checkFirmaPage()) {
    showPage(pageFirma_);
    if (refused_) refused_->setFocus();
    return;
  }
  if (!checkPeriodPage()) {
    showPage(pagePeriod_);
    if (refused_) refused_->setFocus();
    return;
  }
  keFirmaNewArgs a;
  a.fkn = number(field(":le_fkn"));
  a.mo = number(field(":le_mo"));
  a.year = number(field(":le_year"));
  a.name = field(":le_firma")->valLatin1();
  a.str = field(":le_str")->valLatin1();
  a.plz = field(":le_plz")->valLatin1();
  a.ort = field(":le_ort")->valLatin1();
  a.bula = field(":le_bula")->valLatin1();
  a.btnr = field(":le_btnr")->valLatin1();
  if (keFirmaCreate(kesa, a, wd_err_anchor()) != 0) {
    // Another program made a company of this number meanwhile: it stays as
    // it is, and the clerk keeps the input for another number.
    const std::string told = tev_file_stamp_changed_line(wd_err_anchor());
    if (!told.empty()) {
      tev_err_clear(wd_err_anchor());
      tevq_stdError("<qt><p>%s.</p><p>Bitte geben Sie eine andere Firmennummer an.</p></qt>",
                    QString::fromLatin1(told.c_str()).toHtmlEscaped().toLatin1().constData());
      showPage(pageFirma_);
      refuse(field(":le_fkn"));
      return;
    }
    tevq_err("%s: keFirmaCreate() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  fkn_ = a.fkn;
  mo_ = a.mo;
  year_ = a.year;
  tevqKesaWizard::accept();
}

/*
 * Carries the common work of the data pages: it makes and wires the input fields, decides when
 * "Weiter" is enabled, and moves data between fields, answers and application. Edits end in
 * checkFields, which asks the derived page's ready and then copies the period and, through
 * takeFields, the page's own fields. Loading and saving use two binders in turn, one for the
 * application and one for the sub-record that the derived page locates. Derived constructors must
 * create the two date fields before they call presetPeriodFromDays.
 */
#include "tevqKesaPersErstWizardPage.h"

#include "ke_pers_dialog_steps.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_erst_days.h"
#include "tevQLabel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersErstWizard.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"

// A null days differs from an empty string: hasDays_ keeps the difference, and with null no period
// is proposed.
tevqKesaPersErstWizardPage::tevqKesaPersErstWizardPage(tevqKesaPersErstWizard *wizard, int kind,
                                                       int type, int month, const char *days,
                                                       const tev_xml2_el_desc *subDesc,
                                                       tev_xml2_fp_new subNew,
                                                       tev_xml2_fp_free subFree)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "erst_wizard_page", false),
      wizard_(wizard),
      erstBinder_(new tevqKesaXml(l_xml2_el_personal_erst_desc)),
      subBinder_(new tevqKesaXml(subDesc)),
      subDesc_(subDesc),
      subNew_(subNew),
      subFree_(subFree),
      kind_(kind),
      type_(type),
      month_(month),
      days_(days ? days : ""),
      hasDays_(days != nullptr) {
  resize(400, 300);
  initOnlineHelp("erst_wizard", nullptr, false);
  connect(wizard, &tevqKesaWizard::validatePage, this, &tevqKesaPersErstWizardPage::onValidatePage);
}

tevqKesaPersErstWizardPage::~tevqKesaPersErstWizardPage() {
  delete erstBinder_;
  delete subBinder_;
}

QLabel *tevqKesaPersErstWizardPage::label(const char *text, int x, int y, int w) {
  auto *l = new tevQLabel(text, this);
  l->setGeometry(x, y, w, 15);
  return l;
}

tevqKesaLineEdit *tevqKesaPersErstWizardPage::dateEdit(const char *help, int x, int y,
                                                       bool inMonth) {
  auto *le = new tevqKesaLineEdit(this, help, tevQLineEdit::Date);
  le->setObjectName(tevq_l1(help));
  le->setGeometry(x, y, 65, 20);
  le->setMaxLength(10);
  le->setDateFormat("%d.%m.%Y");
  le->setValidChars("0123456789.");
  if (kesa) {
    const int year = kesa->currentYear();
    // Puts the pivot for two-digit years 80 years back: for 2024 it is 1944 % 100 = 44.
    le->setYearPivot((year - 80) % 100);
    le->setDefaultYear(year);
    // Lets a bare day be completed within the processed month; dates that may lie elsewhere pass
    // inMonth as false.
    if (inMonth) le->setDefaultMonth(month_);
  }
  le->setHelp(help);
  connect(le, &QLineEdit::textChanged, this, &tevqKesaPersErstWizardPage::field_changed);
  return le;
}

tevqKesaLineEdit *tevqKesaPersErstWizardPage::amountEdit(const char *help, int x, int y, int len) {
  auto *le = new tevqKesaLineEdit(this, help, tevQLineEdit::Amount);
  le->setObjectName(tevq_l1(help));
  le->setGeometry(x, y, 65, 20);
  le->setMaxLength(len);
  le->setBlankIfZero(true);
  le->setAutoDec(kePersAutoDec(kesa));
  le->setHelp(help);
  connect(le, &QLineEdit::textChanged, this, &tevqKesaPersErstWizardPage::field_changed);
  return le;
}

std::string tevqKesaPersErstWizardPage::textOf(const tevqKesaLineEdit *le) {
  return le ? le->valLatin1() : std::string();
}

QWidget *tevqKesaPersErstWizardPage::firstField() const { return leVon_; }

void tevqKesaPersErstWizardPage::on_von() { wizard_->data().from = textOf(leVon_); }
void tevqKesaPersErstWizardPage::on_bis() { wizard_->data().to = textOf(leBis_); }
void tevqKesaPersErstWizardPage::field_changed(const QString &) { checkFields(); }
void tevqKesaPersErstWizardPage::cbx_activated(int) { checkFields(); }

void tevqKesaPersErstWizardPage::onValidatePage(QWidget *page, bool &error) {
  // A null page addresses every page. An error already reported by another receiver is kept and
  // not overwritten.
  if (error || (page && page != this)) return;
  error = validateFails();
  // Validation may have reformatted the fields, so the answers are taken again from the final
  // text.
  if (!error) checkFields();
}

// If the page is read-only or incomplete, the answers keep their earlier values and just "Weiter"
// is disabled.
bool tevqKesaPersErstWizardPage::checkFields() {
  const bool ok = !readOnly() && ready();
  if (ok) {
    on_von();
    on_bis();
    takeFields();
  }
  wizard_->setNextEnabled(this, ok);
  return ok;
}

// erst must not be null, since subRecord reads it. The cast is needed because the binder takes a
// non-const pointer.
int tevqKesaPersErstWizardPage::fill(const l_xml2_el_personal_erst *erst) {
  if (erstBinder_->syncXML2Widgets(const_cast<l_xml2_el_personal_erst *>(erst)) != 0) return 1;
  // An application without its sub-record shows empty fields.
  void *sub = subRecord(erst);
  // A temporary blank record clears fields left from an earlier fill; it is freed right after the
  // sync and never attached to erst.
  void *empty = sub ? nullptr : subNew_(nullptr, nullptr);
  const int rc = subBinder_->syncXML2Widgets(sub ? sub : empty);
  if (empty) subFree_(empty);
  return rc;
}

int tevqKesaPersErstWizardPage::syncWidgets2XML(l_xml2_el_personal_erst *erst) {
  if (erstBinder_->syncWidgets2XML(erst) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  // The binder gets the slot together with the matching new and free functions, so it can manage
  // the sub-record itself. If this second step fails, FROM and TO have already been written to
  // erst.
  void **slot = subSlot(erst);
  if (subBinder_->syncWidgets2XML(slot, subNew_, subFree_, subDesc_) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

void tevqKesaPersErstWizardPage::presetPeriodFromDays() {
  // A single filled date is enough to stop the proposal, so input or an earlier default is not
  // overwritten.
  if (!hasDays_ || !leVon_->text().isEmpty() || !leBis_->text().isEmpty()) return;
  const mx_const *c = kesa ? kesa->currentConst() : nullptr;
  if (!c) return;
  std::string from, to;
  if (!pers_erst_preset_period_from_days(c, days_.c_str(), type_, month_, kesa->currentYear(),
                                         from, to))
    return;
  leVon_->setText(tevq_l1(from));
  leBis_->setText(tevq_l1(to));
}

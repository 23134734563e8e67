// Input aids of the pages: bank name by bank code or BIC, the bank directory,
// the IBAN check before the IBAN assistant, the town of a postal code.

#include <cstring>
#include <string>
#include <strings.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "dc2_iban.h"
#include "globals.h"
#include "ke_ref_lookup.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tevQLineEdit.h"
#include "tev_xml2_cel.h"
#include "tevqKesaBanken.h"
#include "tevqKesaPlzSelect.h"
#include "tevqKesaState.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// The field's text without line ends, as record text.
std::string field_text(const QLineEdit *le) {
  QString t = le ? le->text() : QString();
  t.remove(QLatin1Char('\r'));
  t.remove(QLatin1Char('\n'));
  return t.toLatin1().toStdString();
}

// A field of ours keeps a name longer than it may show whole and says that
// it is cut; a plain field would cut it without a word.
void set_field(QLineEdit *le, const char *text) {
  if (auto *field = qobject_cast<tevQLineEdit *>(le))
    field->setVal(text ? text : "");
  else if (le)
    le->setText(QString::fromLatin1(text ? text : ""));
}

void activate(QWidget *page) {
  if (!page) return;
  page->raise();
  page->activateWindow();
}

}  // namespace

bool tevqKesaState::isSepa() const {
  return !firma_ || ke_xml_same_text(firma_->fl_sepa, "on");
}

void tevqKesaState::lookupBankName(QLineEdit *code, QLineEdit *name) {
  std::string text = field_text(code);
  if (text.empty()) {
    if (name) name->clear();
    return;
  }
  const tev_xml2_cel_bank *bank =
      glob_ && glob_->banken ? tev_xml2_cel_banken_lookup(glob_->banken, text.c_str(), isSepa())
                             : nullptr;
  if (bank) {
    if (auto *field = qobject_cast<tevQLineEdit *>(name))
      field->setLookedUpVal(bank->bank ? bank->bank : "", "dem Bankverzeichnis");
    else
      set_field(name, bank->bank);
  } else if (name) {
    name->clear();
  }
}

void tevqKesaState::selectBank(QWidget *page, QLineEdit *code, QLineEdit *name,
                               const std::string &bankCode) {
  auto *dlg = new tevqKesaBanken(this, true);
  const std::string text = field_text(code);
  const bool sepa = isSepa();
  // The account's bank code chooses the bank; a BIC is shared by many codes.
  if (!bankCode.empty()) dlg->setBlzSearch(bankCode.c_str());
  if (!text.empty()) {
    if (sepa)
      dlg->setBicSearch(text.c_str());
    else if (bankCode.empty())
      dlg->setBlzSearch(text.c_str());
  }
  if (tevq_execDialog(dlg) != 0) {
    if (const tev_xml2_cel_bank *bank = dlg->currentBank()) {
      // A branch's row carries no BIC: its bank code's main row has it.
      const char *bic = bank->bic && *bank->bic ? bank->bic : nullptr;
      if (!bic && bank->blz && *bank->blz && dc2_banken_list()) bic = dc2_bank_bic(bank->blz);
      set_field(code, sepa ? bic : bank->blz);
      set_field(name, bank->bank);
    }
  }
  delete dlg;
  activate(page);
}

void tevqKesaState::on_edit_banken() {
  auto *dlg = new tevqKesaBanken(this, false);
  tevq_execDialog(dlg);
  delete dlg;
}

bool tevqKesaState::ibanWizard(QWidget *page, QLineEdit *iban, QLineEdit *bic, QLineEdit *bank,
                               QLineEdit *warning) {
  std::string text = field_text(iban);
  bool german = text.size() >= 2 && strncasecmp(text.c_str(), "DE", 2) == 0;
  if (!text.empty() && !(german && dc2_iban_check(text.c_str()))) {
    tevq_stdError("<qt><p>%sIBAN '%s'.</p><p>Der IBAN Assistent kann nur mit einer "
                  "<b>gültigen deutschen</b> IBAN (DE*) bzw. ohne IBAN zur Ermittlung aus "
                  "Konto/BLZ aufgerufen werden.</p></qt>",
                  german ? "Ungültige " : "", text.c_str());
    return false;
  }
  char blz[9] = "", account[11] = "";
  if (!text.empty()) dc2_iban_split(text.c_str(), blz, account);
  ibanAssistant_result r;
  bool accepted = ibanAssistant_ ? ibanAssistant_(blz, account, &r) : ibanFromBankDirectory(text, blz, &r);
  if (accepted) {
    set_field(warning, r.warning.c_str());
    set_field(iban, r.iban.c_str());
    set_field(bic, r.bic.c_str());
    set_field(bank, r.bank.c_str());
  }
  activate(page);
  return true;
}

bool tevqKesaState::ibanFromBankDirectory(const std::string &iban, const char *blz,
                                          ibanAssistant_result *r) const {
  // Without the assistant: a valid German IBAN gets the BIC and bank name of
  // its bank code from the bank directory.
  if (iban.empty() || !glob_ || !glob_->banken) return false;
  // Of the bank code's rows the one with the BIC, else its main row.
  const tev_xml2_cel_bank *b = dc2_banken_list()
                                   ? dc2_bank_row(blz)
                                   : tev_xml2_cel_banken_lookup(glob_->banken, blz, 0);
  if (!b) return false;
  r->iban = iban;
  r->bic = b->bic ? b->bic : "";
  r->bank = b->bank ? b->bank : "";
  r->warning.clear();
  return true;
}

void tevqKesaState::lookupPlz(QWidget *page, QLineEdit *plz, QLineEdit *ort) {
  std::string code = field_text(plz);
  if (code.size() != 5) {
    if (ort) ort->clear();
    return;
  }
  bool several = false;
  const char *town = glob_ ? plz_ort(glob_->plz, code.c_str(), &several) : nullptr;
  if (!town) {
    if (ort) ort->clear();
    return;
  }
  if (!several) {
    set_field(ort, town);
    return;
  }
  if (config_ && ke_xml_same_text(config_->fl_in_no_multi_plz, "1")) {
    if (ort) ort->clear();
    return;
  }
  if (tevQApplication *app = tevQApplication::instance(); app && app->beep()) QApplication::beep();
  auto *dlg = new tevqKesaPlzSelect(this, code.c_str());
  if (tevq_execDialog(dlg) != 0)
    set_field(ort, dlg->getOrt().c_str());
  else if (ort)
    ort->clear();
  delete dlg;
  activate(page);
}

/*
 * Builds the tab window over a company record and moves data between record and pages by two
 * signals: reload() emits syncXML2Widgets to fill the pages, workingRecord() emits syncWidgets2XML
 * to collect them into a copy. save() compares this copy with the record the main window holds,
 * writes the file and only then replaces that record. validateAll() has to run before save(),
 * because it leaves in missing_ the fields that save() names afterwards. Closing goes through
 * closeEvent(), which asks closeOk() unless accept() has just saved. When the file has changed
 * meanwhile, resolveConflict() lets the clerk reload it or go on editing.
 */
#include "tevqKesaFirma.h"

#include <cstring>
#include <string>
#include <vector>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "firma_files.h"
#include "globals.h"
#include "ke_firma_code_text.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_xml2_diff.h"
#include "dc2_iban.h"
#include "keBankCode.h"
#include "keBankFromIban.h"
#include "keClosedPeriodLine.h"
#include "keFirmaNumberForms.h"
#include "tev_xml2_cel.h"
#include "tevqFormGrid.h"
#include "tevqKesaBanken.h"
#include "tevqKesaFamt.h"
#include "tevqKesaFirmaAzm.h"
#include "tevqKesaFirmaExtra.h"
#include "tevqKesaFirmaFieldGroup.h"
#include "tevqKesaFirmaListPage.h"
#include "tevqKesaFirmaNote.h"
#include "tevqKesaFirmaPage.h"
#include "tevqKesaFirmaText.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqMandatoryField.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// Both hooks are shared by all company windows and stay empty until their setter runs, so prf()
// and on_wizard() test them before the call.
tevqKesaFirma::PrfHook g_prfHook;
tevqKesaFirma::WizardListHook g_wizardListHook;

// The tag lists end in a null pointer. on_famt() stops its loop over kFamtAdr there, so a new tag
// goes before it.
const char *const kAdr[] = {"STR", "LKZ", "PLZ", "ORT", "TEL", "FAX", "EMAIL", nullptr};
const char *const kBank[] = {"IBAN", "BIC", "BANK", "EMPF", "KONTO", "BLZ", nullptr};
// The tax office's address, as the tax-office search gives it.
const char *const kFamtAdr[] = {"STR", "PLZ", "ORT", nullptr};
using Field = tevqKesaFirmaFieldGroup::Field;
using FieldKind = tevqKesaFirmaFieldGroup::Kind;

// The legal form is one of the period's constants (filled in when the page
// is built); its long texts ("im Handelsregister eingetragenes
// Einzelunternehmen (e.K., e.Kfm., e.Kfr.) (170-01)") are cut at the
// field's end beside its caption, whole in its tool tip.
const Field kFirma[] = {
    {"FKN"},  {"FIRMA", FieldKind::Text, nullptr, nullptr, false, true}, {"FIRMA2"}, {"FIRMA3"}, {"RF", FieldKind::Choice},
    {"BULA"}, {"BTNR"},  {"BBNRLB"}, {nullptr},
};

// The legal forms of the constants: the code stored, the long text shown
// with the code after it ("Kommanditgesellschaft (171-01)").
std::vector<tevqKesaFirmaChoiceField::Item> legalForms(const mx_const *pc) {
  std::vector<tevqKesaFirmaChoiceField::Item> items;
  // Without constants the list stays empty.
  for (xml2_list *l = pc ? pc->dsbd_rf_list : nullptr; l; l = l->next) {
    const auto *rf = static_cast<const mx_const_dsbd_rf *>(l->v);
    // A legal form without a code is left out, since the code is what the record stores.
    if (!rf || !rf->rf || !*rf->rf) continue;
    const std::string code = rf->rf;
    items.emplace_back(code, rf->auswahl_lang && *rf->auswahl_lang
                                 ? std::string(rf->auswahl_lang) + " (" + code + ")"
                                 : code);
  }
  return items;
}

const char *const kSkr[][2] = {{"SKR03", "SKR03"}, {"SKR04", "SKR04"}, {nullptr, nullptr}};

// The company's own health insurers as the reimbursement fund: number and name.
std::vector<tevqKesaFirmaChoiceField::Item> companyInsurers(const void *record) {
  std::vector<tevqKesaFirmaChoiceField::Item> items;
  // The record comes untyped and must be a company record; null gives an empty list.
  const auto *f = static_cast<const l_xml2_el_firma *>(record);
  for (xml2_list *l = f ? f->kk_list : nullptr; l; l = l->next) {
    const auto *kk = static_cast<const l_xml2_el_firma_kk *>(l->v);
    // The number is the stored value, so an insurer without one cannot be chosen. Number 123 with
    // the name "Kasse A" is shown as "123 Kasse A", without a name as "123".
    if (!kk || !kk->nr || !*kk->nr) continue;
    std::string text = kk->nr;
    if (kk->name && *kk->name) text += std::string(" ") + kk->name;
    items.emplace_back(kk->nr, text);
  }
  return items;
}

const Field kAbrechnung[] = {
    {"TABZ", FieldKind::Amount},
    {"WERKTAGE", FieldKind::Weekdays},
    {"SKR", FieldKind::Choice, kSkr},
    {"FL_KNK", FieldKind::Flag},
    {"ABSCHL_TEXT"},
    {"ABSCHL_BETRAG", FieldKind::Amount},
    {"TEXT_UMS"},
    {"EAU_NACHWEIS_AB", FieldKind::Number},
    {"FL_EAU_ARCHIVIEREN", FieldKind::Flag},
    {"FL_PORTAL", FieldKind::Flag},
    {nullptr},
};
// KK_UML has no fixed table: its choices come from companyInsurers(), because they depend on the
// insurers of the record shown.
const Field kUmlagen[] = {
    {"KZ_UML", FieldKind::Choice, ke_firma_kz_uml},
    {"KK_UML", FieldKind::Choice, nullptr, companyInsurers},
    {"FL_UML_ERST_V", FieldKind::Flag},
    {"FL_UML_INSOLVENZ", FieldKind::Flag},
    {"FL_SONSTIGES_MINIJOB_AGP_UN", FieldKind::Flag},
    {"KUG_STAMMNUMMER"},
    {"KUG_ABLEITUNGSNUMMER"},
    {"KUG_BEWILLIGUNG_VON", FieldKind::Month},
    {"KUG_BEWILLIGUNG_BIS", FieldKind::Month},
    {"KUG_AUFSTOCKUNG_NETTO", FieldKind::Amount},
    {"FL_KUG_AUFSTOCKUNG_STSV_AN", FieldKind::Flag},
    {"FL_KUG_KV_FREIW_PFL", FieldKind::Flag},
    {"FL_KUG_IGNORE_BM", FieldKind::Flag},
    {nullptr},
};

// The company lists with a page of their own, by tab.
struct ListTab {
  // Handed unchanged to the list page. buildPages() also compares it to pick out the person
  // groups, so that text must agree in both places.
  const char *list;
  const char *title;
};
// The order here is the order of the tabs. The working-time models are not in the table, because
// their page is a class of its own that buildPages() adds after these.
const ListTab kLists[] = {
    {"KK_LIST:KK", "&Krankenkassen"},     {"LA_LIST:LA", "&Lohnarten"},
    {"KOST_LIST:KOST", "K&ostenstellen"}, {"BG2_LIST:BG2", "Berufs&genossenschaften"},
    {"BV_LIST:BV", "&Versorgungswerke"},  {"PSGRP_LIST:PSGRP", "&Personalgruppen"},
    {"BS_LIST:BS", "Betriebs&stätten"},
};

void freeFirma(l_xml2_el_firma *f) { l_xml2_el_firma_free(f); }

// The fields the check counts as the company's incomplete data (state,
// company number, street, postcode and town; the name is marked in its
// row): a save with one of them empty is refused by the field's caption.
struct Mandatory {
  const char *sub;  // the sub-record's group, null for the record's own
  const char *tag;
};
// Each group named here must exist on the "firma_allg" page: buildPages() uses the result of
// group() directly. A null group stands for the record's own fields, as BULA and BTNR in kFirma.
const Mandatory kMandatory[] = {
    {nullptr, "BULA"}, {nullptr, "BTNR"}, {"ADR", "STR"}, {"ADR", "PLZ"}, {"ADR", "ORT"},
};

}  // namespace

// The hook set last counts for all windows; with an empty one prf() ends after its save.
void tevqKesaFirma::setPrfHook(PrfHook hook) { g_prfHook = std::move(hook); }

void tevqKesaFirma::setWizardListHook(WizardListHook hook) { g_wizardListHook = std::move(hook); }

// A constructor cannot return a failure, so it leaves ok_ false instead; such a window is deleted
// here before the error is shown.
QWidget *tevqKesaFirma::create(QWidget *parent, tevqKesaIf *kesa) {
  auto *w = new tevqKesaFirma(parent, kesa);
  if (w->isOk()) return w;
  delete w;
  tevq_err("%s: tevqKesaFirma constructor fails", TEV_LOC);
  tevq_internalError(TEV_LOC);
  return nullptr;
}

tevqKesaFirma::tevqKesaFirma(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaTabDialog(parent, kesa, "firma", false) {
  setOkButton(QStringLiteral("&OK"));
  setCancelButton(QStringLiteral("&Schließen"));
  // The pages must exist before reload() below, which fills them through the signal and looks up
  // the tax page by its name.
  buildPages();
  // The field pages show one label column: their fields start on one line.
  tevqFormGrid::attach(this);
  auto *corner = new QWidget(this);
  auto *cornerRow = new QHBoxLayout(corner);
  cornerRow->setContentsMargins(0, 0, 0, 0);
  wizardButton_ = new tevqKesaPushButton("Assistenten...", corner);
  wizardButton_->setObjectName(QStringLiteral(":pb_wizard"));
  connect(wizardButton_, &QPushButton::clicked, this, &tevqKesaFirma::on_wizard);
  cornerRow->addWidget(wizardButton_);
  if (kesa && kesa->runMode() == TEVQ_KESA_RUN_P) {
    checkButton_ = new tevqKesaPushButton("&Prüfen", corner);
    checkButton_->setObjectName(QStringLiteral(":pb_prf"));
    connect(checkButton_, &QPushButton::clicked, this, [this] { prf(nullptr); });
    cornerRow->addWidget(checkButton_);
  }
  tabWidget()->setCornerWidget(corner);
  showClosedLine();
  initAccel();
  resize(760, 620);
  // ok_ is still false on this return, so create() discards the window, and save() and closeOk()
  // would do nothing on it.
  if (!kesa || !kesa->currentFirma()) {
    tevq_err("%s: no company record is loaded", TEV_LOC);
    return;
  }
  // A page that cannot show its part of the record also leaves ok_ false.
  ok_ = reload() == 0;
  setCaption();
}

tevqKesaFirma::~tevqKesaFirma() = default;

// The names given to the field pages, such as "firma_steuer", are the ones fieldPage() searches
// for; renaming one here means changing its callers too.
void tevqKesaFirma::buildPages() {
  auto *firma =
      new tevqKesaFirmaPage(this, kesa, "firma_allg", {{nullptr, nullptr, kFirma}, {"ADR", kAdr}});
  // kFirma gives RF no choices, since they depend on the period's constants. They are set here,
  // before reload() gives the field its value.
  if (tevqKesaFirmaChoiceField *rf = firma->choice("RF"))
    rf->setItems(legalForms(kesa ? kesa->currentConst() : nullptr), nullptr);
  addTab(firma, QStringLiteral("&Firma"));

  auto *steuer = new tevqKesaFirmaPage(this, kesa, "firma_steuer",
                                       {{"FAMT", nullptr}, {"FAMT>ADR", kFamtAdr}});
  auto *pbFamt = new tevqKesaPushButton("&Finanzamt suchen...", steuer);
  pbFamt->setObjectName(QStringLiteral(":pb_famt"));
  steuer->column()->addWidget(pbFamt, 0, Qt::AlignLeft);
  connect(pbFamt, &QPushButton::clicked, this, &tevqKesaFirma::on_famt);
  addTab(steuer, QStringLiteral("S&teuer"));
  // Takes the company page and the tax page together, so it can only run once both are made.
  keFirmaNumberForms(firma, steuer, kesa);

  auto *bank = new tevqKesaFirmaPage(this, kesa, "firma_bank", {{"BANK", kBank}});
  auto *pbBank = new tevqKesaPushButton("&Bank suchen...", bank);
  pbBank->setObjectName(QStringLiteral(":pb_bank"));
  bank->column()->addWidget(pbBank, 0, Qt::AlignLeft);
  connect(pbBank, &QPushButton::clicked, this, &tevqKesaFirma::on_bank);
  // A typed IBAN brings BIC and bank, as on the employee pages.
  if (tevqKesaLineEdit *iban = bank->field("IBAN", "BANK"))
    connect(iban, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaFirma::on_bank_iban);
  addTab(bank, QStringLiteral("&Bank"));

  addTab(new tevqKesaFirmaPage(this, kesa, "firma_abrechnung", {{nullptr, nullptr, kAbrechnung}}),
         QStringLiteral("&Abrechnung"));
  addTab(new tevqKesaFirmaPage(this, kesa, "firma_umlagen", {{nullptr, nullptr, kUmlagen}}),
         QStringLiteral("&Umlagen/KUG"));
  for (const ListTab &t : kLists) {
    // The person groups go through the person-group dialog.
    if (!strcmp(t.list, "PSGRP_LIST:PSGRP"))
      addTab(new tevqKesaFirmaExtra(this, kesa), QString::fromLatin1(t.title));
    else
      addTab(new tevqKesaFirmaListPage(this, kesa, t.list), QString::fromLatin1(t.title));
  }
  addTab(new tevqKesaFirmaAzm(this, kesa), QStringLiteral("Arbeits&zeitmodelle"));
  text_ = new tevqKesaFirmaText(this, kesa);
  addTab(text_, QStringLiteral("Te&xte"));
  note_ = new tevqKesaFirmaNote(kesa, this);
  addTab(note_, QStringLiteral("&Notizen"));
  for (const Mandatory &m : kMandatory) firma->group(m.sub)->setMandatory(m.tag);
}

// keClosedPeriodLine() decides whether there is a line; when it gives null, closedLine_ stays null
// and the layout is left alone.
void tevqKesaFirma::showClosedLine() {
  auto *box = qobject_cast<QVBoxLayout *>(layout());
  closedLine_ = box ? keClosedPeriodLine(this, kesa) : nullptr;
  // Position 0 puts the line above everything the layout already holds, the tabs included.
  if (closedLine_) box->insertWidget(0, closedLine_);
}

// The number is padded to six digits: company 1234 named "Beispiel" gives "Firmenstammdaten 001234
// Beispiel". The name is put in last, so a percent sign in it is not taken for a place marker.
void tevqKesaFirma::setCaption() {
  const l_xml2_el_firma *f = kesa ? kesa->currentFirma() : nullptr;
  const std::string name = f && f->firma ? f->firma : "";
  setWindowTitle(QStringLiteral("Firmenstammdaten %1 %2")
                     .arg(kesa ? kesa->currentFkn() : 0, 6, 10, QLatin1Char('0'))
                     .arg(QString::fromLatin1(name.c_str())));
}

// findChildren() searches the whole tree below the window, so a page is found however deep the tab
// widget holds it. Null when no page has the name.
tevqKesaFirmaPage *tevqKesaFirma::fieldPage(const char *name) const {
  for (tevqKesaFirmaPage *p : findChildren<tevqKesaFirmaPage *>())
    if (p->objectName() == QLatin1String(name)) return p;
  return nullptr;
}

// Finds pages of derived classes as well, so the working-time page takes part in the search. The
// names are compared as text; a page without a list row is passed over.
tevqKesaFirmaListPage *tevqKesaFirma::listPage(const char *list) const {
  for (tevqKesaFirmaListPage *p : findChildren<tevqKesaFirmaListPage *>())
    if (p->listRow() && QLatin1String(p->listRow()->name) == QLatin1String(list)) return p;
  return nullptr;
}

// Called by save() once the write was refused. It returns 0 whether the clerk reloads or goes back
// to the form; save() turns both into kSaveConflict, so the window stays open either way.
int tevqKesaFirma::resolveConflict(const std::string &path) {
  tev_el_estack *estack = wd_err_anchor();
  tev_err_clear(estack);  // the box says what the lines say
  tev_file_stamp now;
  if (tev_file_stamp_take(path.c_str(), false, &now, estack) != 0) {
    tevq_err("%s: tev_file_stamp_take() fails", TEV_LOC);
    return 1;
  }
  // A deleted file cannot be read again, so its reload button is left out by a null label. The
  // button in second place answers 11, as "Nein, verwerfen" does in closeOk().
  const int choice =
      tevq_ask(nullptr, now.exists ? "Verwerfen und neu laden" : nullptr, "Zurück zum Formular", 2,
               "<qt>Die Firmenstammdaten wurden nicht gespeichert: sie wurden inzwischen in "
               "einem anderen Programm %s, %s.<br>Die Daten des anderen Programms bleiben "
               "gespeichert; Ihre Eingaben stehen weiter im Formular, bis Sie die Daten neu "
               "laden.</qt>",
               now.exists ? "geändert" : "gelöscht", tev_file_stamp_change_text(now).c_str());
  // Going back to the form changes neither the record nor its stamp, so the entries stay and a
  // later save meets the same check.
  if (choice != 11) return 0;
  tev_file_stamp stamp;
  // The file is read into a document of its own first: if that fails, the main window's record and
  // the entries are still as they were.
  ke_xml_firma *doc = parseFirmaStamped(path.c_str(), kesa->currentFkn(), &stamp, estack);
  if (!doc || !doc->firma) {
    ke_xml_firma_free(doc);
    tevq_err("%s: parseFirma() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
  // The main window's record becomes the version read, in its place.
  l_xml2_el_firma *stored = kesa->currentFirma();
  // The content is replaced, not the object, because the pointer from currentFirma() is in use
  // elsewhere, for example as stored in save().
  tev_xml2_el_desc_el_free(stored, l_xml2_el_firma_desc);
  tev_xml2_el_desc_el_init(stored, l_xml2_el_firma_desc);
  tev_xml2_el_desc_el_copy(stored, doc->firma, l_xml2_el_firma_desc, 0);
  ke_xml_firma_free(doc);
  // The stamp has to move along with the record: the next save hands it to saveFirmaXMLChecked()
  // to tell whether the file is still the version read.
  if (tev_file_stamp *kept = kesa->currentFirmaStamp()) *kept = stamp;
  setCaption();
  emit kesa->firmaChanged(kesa->currentFkn());
  // Only this step drops the clerk's entries, by filling the pages from the new record.
  if (reload() != 0) {
    tevq_internalError(TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaFirma::reload() {
  l_xml2_el_firma *stored = kesa ? kesa->currentFirma() : nullptr;
  bool error = false;
  // The pages report failure through the reference, so they must run within the emit, before the
  // flag is read.
  emit syncXML2Widgets(stored, error);
  if (error) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return 1;
  }
  keFirmaNumberFormsMark(fieldPage("firma_steuer"));
  // What the stored record lacks is not asked of a clerk who only looks.
  tevqMandatoryField::noteStored(this);
  // The fields noted by an earlier check belong to entries that are no longer shown.
  missing_.clear();
  return 0;
}

// A company that may only be read takes no input: nothing is asked of it.
// What the stored record lacked already is let through and named once the
// clerk's changes are stored.
bool tevqKesaFirma::validateAll() {
  if (readOnly()) return false;
  // Made before validateFails() and read after it, so that it can gather the empty fields this
  // check lets through.
  tevqMandatoryField::Missing missing;
  const bool refused = validateFails();
  missing_ = missing.fields();
  return refused;
}

bool tevqKesaFirma::readOnly() const { return kesa && kesa->isReadOnly(); }

// The pages write only into the copy. The stored record stays untouched, which is what lets
// pendingChanges() and save() compare the two.
l_xml2_el_firma *tevqKesaFirma::workingRecord() {
  l_xml2_el_firma *stored = kesa ? kesa->currentFirma() : nullptr;
  if (!stored) {
    tevq_err("%s: no company record is loaded", TEV_LOC);
    return nullptr;
  }
  // The fresh record starts from the stored one, so that whatever no page
  // shows (ignored notices, texts, carry-forward values, account
  // assignments) is written back as it was.
  auto *fresh = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(fresh, stored, l_xml2_el_firma_desc, 0);
  bool error = false;
  emit syncWidgets2XML(fresh, error);
  // A page may have written part of its fields by then, so the copy is dropped rather than handed
  // on.
  if (error) {
    freeFirma(fresh);
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return nullptr;
  }
  return fresh;
}

// Runs the comparison of save() without writing anything. Both must pass the same pattern and
// flag, otherwise closeOk() could ask about changes that save() does not see. On failure *changed
// stays false.
int tevqKesaFirma::pendingChanges(bool *changed) {
  *changed = false;
  l_xml2_el_firma *fresh = workingRecord();
  if (!fresh) return 1;
  // The comparison needs a record for its result; only the count c is used here.
  auto *diff = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  int c = 0;
  const int rc = tev_xml2_diff2(diff, &c, kesa->currentFirma(), fresh, l_xml2_el_firma_desc, "*",
                                TEV_XML2_DIFF_FL_EMPTY, wd_err_anchor());
  freeFirma(diff);
  freeFirma(fresh);
  if (rc != 0) {
    tevq_err("%s: tev_xml2_diff2() fails", TEV_LOC);
    return 1;
  }
  *changed = c != 0;
  return 0;
}

int tevqKesaFirma::save(bool force, void *record) {
  // Counts as success although nothing is written; record is not filled either.
  if (!ok_ || readOnly()) return 0;
  l_xml2_el_firma *stored = kesa->currentFirma();
  l_xml2_el_firma *fresh = workingRecord();
  if (!fresh) {
    tevq_err("%s: workingRecord() fails", TEV_LOC);
    return 1;
  }
  tev_el_estack *estack = wd_err_anchor();
  auto *diff = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  int changed = 0;
  // Stays 1 until the end is reached, so each break reports a failure unless it sets another
  // value. The loop runs once and serves to bring all paths to the two frees below.
  int rc = 1;
  do {
    if (tev_xml2_diff2(diff, &changed, stored, fresh, l_xml2_el_firma_desc, "*",
                       TEV_XML2_DIFF_FL_EMPTY, estack) != 0) {
      tevq_err("%s: tev_xml2_diff2() fails", TEV_LOC);
      break;
    }
    // With force an unchanged record is written too, but the stored record, the caption and the
    // other windows are then left alone, as they already match.
    if (changed || force) {
      const std::string path =
          tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, kesa->currentZrDir());
      if (saveFirmaXMLChecked(fresh, path.c_str(), kesa->currentFkn(), kesa->currentFirmaStamp(),
                              estack) != 0) {
        // A changed file is not an internal error: the result is kSaveConflict (2), or 1 if
        // resolving failed. The break matters in both cases, since the stored record may have been
        // reloaded and must not be overwritten with the fresh one.
        if (tev_err_has_code(estack, TEV_ERR_FILE_CHANGED))
          rc = resolveConflict(path) != 0 ? 1 : kSaveConflict;
        else
          tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
        break;
      }
      if (tevqKesaLog *log = kesa->log()) log->fileSaved(path.c_str());
    }
    // Comes after the write, so a failed save leaves the stored record as it was and the changes
    // still count as pending.
    if (changed) {
      // The main window's record becomes the one written.
      tev_xml2_el_desc_el_free(stored, l_xml2_el_firma_desc);
      tev_xml2_el_desc_el_init(stored, l_xml2_el_firma_desc);
      tev_xml2_el_desc_el_copy(stored, fresh, l_xml2_el_firma_desc, 0);
      setCaption();
      emit kesa->firmaChanged(kesa->currentFkn());
      tevqMandatoryField::noteStored(this);
      tevqMandatoryField::tellStillMissing("Die Firmenstammdaten wurden gespeichert.", missing_);
    }
    // Filled also when nothing changed. The record is freed first, so the caller must pass one
    // that is already initialised.
    if (record) {
      tev_xml2_el_desc_el_free(record, l_xml2_el_firma_desc);
      tev_xml2_el_desc_el_init(record, l_xml2_el_firma_desc);
      tev_xml2_el_desc_el_copy(record, fresh, l_xml2_el_firma_desc, 0);
    }
    rc = 0;
  } while (false);
  freeFirma(diff);
  freeFirma(fresh);
  return rc;
}

void tevqKesaFirma::fireKNavigateTo(tevqKesaKNav *path) {
  tevqKesaTabDialog::fireKNavigateTo(path);
}

bool tevqKesaFirma::closeOk() {
  // A window that never got its record, or one that only shows it, has nothing to save and closes
  // at once.
  if (!ok_ || readOnly()) return true;
  // Only what is to be stored is checked: an unchanged company closes as it
  // is, and changes the clerk discards are not asked for.
  bool changed = false;
  if (pendingChanges(&changed) != 0) {
    tevq_internalError(TEV_LOC);
    return false;
  }
  if (!changed) return true;
  // The answer is 10 for the first button and 11 for the second; anything else keeps the window
  // open.
  switch (tevq_ask("&Ja, speichern", "&Nein, verwerfen", "Abbrechen", 1,
                   "<qt><p>Die Firmenstammdaten wurden geändert.</p>"
                   "<p>Sollen die Änderungen gespeichert werden?</p></qt>")) {
    case 10:
      if (validateAll()) return false;
      if (const int saved = save(false, nullptr); saved != 0) {
        // On a conflict the clerk has already been told by resolveConflict(), so no second message
        // follows.
        if (saved != kSaveConflict) {
          tevq_err("%s: save() fails", TEV_LOC);
          tevq_internalError(TEV_LOC);
        }
        return false;
      }
      return true;
    case 11:
      // The pages show the stored record again: the close that follows
      // (and any other) finds nothing to ask.
      if (reload() != 0) {
        tevq_internalError(TEV_LOC);
        return false;
      }
      return true;
    default:
      return false;
  }
}

// OK saves without asking. The window stays open when a page refuses its input, the save fails or
// another program changed the file.
void tevqKesaFirma::accept() {
  if (validateAll()) return;
  if (const int saved = save(false, nullptr); saved != 0) {
    if (saved != kSaveConflict) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  // Tells closeEvent() that the save has been done, so closeOk() does not compare and ask again.
  // It is reset in case the window is shown once more.
  closing_ = true;
  close();
  closing_ = false;
}

// The close button takes the way through closeEvent(), where unsaved changes are asked about.
void tevqKesaFirma::reject() { close(); }

// An ignored event keeps the window open; closed() is sent only after the close was allowed.
void tevqKesaFirma::closeEvent(QCloseEvent *event) {
  if (!closing_ && !closeOk()) {
    event->ignore();
    return;
  }
  tevqKesaTabDialog::closeEvent(event);
  emit closed();
}

// Saves without the question closeOk() asks. The main window gets the accelerator only when the
// save returned 0, so refused input keeps the clerk here.
void tevqKesaFirma::hdlNavLeave() {
  if (validateAll()) return;
  if (save(false, nullptr) != 0) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (kesa) kesa->hdlAccel(TEVQ_KESA_ACCEL_NAV_SHOW);
}

void tevqKesaFirma::hdlNavJump() { hdlNavLeave(); }

void tevqKesaFirma::prf(void *reply) {
  // Outside this run mode the call has no effect, not even a save.
  if (!kesa || kesa->runMode() != TEVQ_KESA_RUN_P) return;
  if (validateAll()) return;
  if (save(false, nullptr) != 0) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Saving comes first, so that the check works on what the pages show.
  if (g_prfHook) g_prfHook(this, 1, reply);
}

void tevqKesaFirma::on_famt() {
  tevqKesaFirmaPage *page = fieldPage("firma_steuer");
  TEVQ_ASSERT(page);
  tevqKesaLineEdit *nr = page->field("NR", "FAMT");
  tevqKesaLineEdit *name = page->field("NAME", "FAMT");
  TEVQ_ASSERT(nr && name);
  // The directory of tax offices must be loaded before the dialog is made.
  if (!kesa->ldFinanzamt()) {
    tevq_err("%s: ldFinanzamt() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Declared before the dialog, so the text passed by pointer outlives it.
  const std::string preset = nr->valLatin1();
  tevqKesaFamt dlg(kesa, preset.empty() ? nullptr : preset.c_str());
  if (!dlg.isOk()) {
    tevq_err("%s: tevqKesaFamt constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (tevq_execDialog(&dlg) != QDialog::Accepted) return;
  const ke_xml_famt_el *f = dlg.currentFamt();
  if (!f) return;
  nr->setVal(f->nr ? f->nr : "");
  name->setVal(f->adr && f->adr->name ? f->adr->name : "");
  // The office's address comes with it (the check asks for it).
  for (const char *tag : kFamtAdr) {
    if (!tag) break;
    tevqKesaLineEdit *le = page->field(tag, "FAMT>ADR");
    const tev_xml2_cel_adr *adr = f->adr;
    // Any tag other than STR and PLZ gets the town, so a new entry in kFamtAdr needs a branch of
    // its own here.
    const char *v = !adr                      ? nullptr
                    : !strcmp(tag, "STR")     ? adr->str
                    : !strcmp(tag, "PLZ")     ? adr->plz
                                              : adr->ort;
    // A missing value empties the field, so no part of the previous office's address remains
    // beside the new number.
    if (le) le->setVal(v ? v : "");
  }
  // The number may have changed, so the marks reload() set are renewed.
  keFirmaNumberFormsMark(page);
  name->setFocus();
}

void tevqKesaFirma::on_wizard() {
  // The opener saves the open windows before the list starts a wizard.
  if (g_wizardListHook) {
    g_wizardListHook(this, kesa);
    raise();
    activateWindow();
    return;
  }
  tevq_stdInfo("Die Assistenten sind in dieser Version nicht verfügbar.");
}

void tevqKesaFirma::on_bank() {
  tevqKesaFirmaPage *page = fieldPage("firma_bank");
  TEVQ_ASSERT(page);
  tevqKesaLineEdit *bic = page->field("BIC", "BANK");
  tevqKesaLineEdit *blz = page->field("BLZ", "BANK");
  tevqKesaLineEdit *name = page->field("BANK", "BANK");
  TEVQ_ASSERT(bic && blz && name);
  // The company's account names its bank by code and BIC both: the chooser
  // opens on the bank of the code (of the field, else of the IBAN), since a
  // BIC is shared by many codes; the chosen bank gives all three fields.
  tevqKesaBanken dlg(kesa, true);
  // The fields are read before the dialog opens and used only to position it; they change only
  // after a bank was chosen.
  const std::string bicText = bic->valLatin1();
  const std::string blzText = keBankCode(blz, page->field("IBAN", "BANK"));
  if (!blzText.empty()) dlg.setBlzSearch(blzText.c_str());
  if (!bicText.empty()) dlg.setBicSearch(bicText.c_str());
  if (tevq_execDialog(&dlg) == 0) return;
  const tev_xml2_cel_bank *bank = dlg.currentBank();
  if (!bank) return;
  // A branch's row carries no BIC: its bank code's main row has it.
  const char *code = bank->bic && *bank->bic ? bank->bic : nullptr;
  // The directory is asked for before the lookup, which is skipped when there is none.
  if (!code && bank->blz && *bank->blz && dc2_banken_list()) code = dc2_bank_bic(bank->blz);
  if (code && *code) bic->setVal(code);
  if (bank->blz && *bank->blz) blz->setVal(bank->blz);
  name->setVal(bank->bank ? bank->bank : "");
  raise();
  activateWindow();
  name->setFocus();
}

// The four fields have the same type, so a swapped order would still compile: IBAN, BIC, bank
// name, bank code.
void tevqKesaFirma::on_bank_iban() {
  tevqKesaFirmaPage *page = fieldPage("firma_bank");
  TEVQ_ASSERT(page);
  keBankFromIban(page->field("IBAN", "BANK"), page->field("BIC", "BANK"),
                 page->field("BANK", "BANK"), page->field("BLZ", "BANK"));
}

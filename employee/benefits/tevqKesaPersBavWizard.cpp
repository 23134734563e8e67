#include "tevqKesaPersBavWizard.h"

#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ke_xml_bav.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_bav_wizard_data.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_xml2_desc.h"
#include "tevqKesaBenefitFiles.h"
#include "tevqKesaIf.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersBavWizardSeite1.h"
#include "tevqKesaPersBavWizardSeite2.h"
#include "tevqKesaPersBavWizardSeite3.h"
#include "tevqKesaPersBavWizardSeite4.h"
#include "tevqKesaPersBavWizardSeite5.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

constexpr const char *kBavWizardSaveLoc = "tevqKesaPersBavWizard::save()";

// Moves the lines of a local error stack onto the application's one.
void bavWizardTakeTrail(tev_el_estack *st) {
  if (char *text = tev_err_join(st, "\n")) {
    if (*text) tevq_err("%s", text);
    free(text);
  }
}

}  // namespace

tevqKesaPersBavWizard::tevqKesaPersBavWizard(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "bav_wizard", true), data_(new_pers_bav_wizard_data()) {
  finishButton()->setText(QStringLiteral("Weiter"));
  resize(610, 580);
  setStep(1);
  seite1_ = new tevqKesaPersBavWizardSeite1(this);
  seite2_ = new tevqKesaPersBavWizardSeite2(this);
  seite3_ = new tevqKesaPersBavWizardSeite3(this);
  seite4_ = new tevqKesaPersBavWizardSeite4(this);
  seite5_ = new tevqKesaPersBavWizardSeite5(this);
  tevqKesaDialog *pages[] = {seite1_, seite2_, seite3_, seite4_, seite5_};
  for (tevqKesaDialog *p : pages) {
    addPage(p, QString());
    p->initOnlineHelp("bav_wizard", nullptr, false);
  }
  for (tevqKesaDialog *p : pages) setFinishEnabled(p, p == seite5_);
  constructed_ = true;
}

tevqKesaPersBavWizard::~tevqKesaPersBavWizard() {
  // The pages go before the shared record they write into.
  delete seite1_;
  delete seite2_;
  delete seite3_;
  delete seite4_;
  delete seite5_;
  free_pers_bav_wizard_data(data_);
}

bool tevqKesaPersBavWizard::mayOpen(tevqKesaIf *kesa) {
  if (!kesa) return false;
  if (kesa->currentPnr() < 1) {
    tevq_stdInfo("Bitte wählen Sie zuerst einen Mitarbeiter aus.");
    return false;
  }
  if (kesa->isReadOnly()) {
    kesa->showReadOnlyInfo();
    return false;
  }
  // As for the other wizards that write the employee's files: not for an
  // employee marked deleted, of a person group the user may not edit, or
  // whose master file cannot be read.
  return tevqKesaBenefitGuard(kesa);
}

void tevqKesaPersBavWizard::setStep(int step) {
  setWindowTitle(QStringLiteral("BAV / Schritt %1 von 5").arg(step));
}

void tevqKesaPersBavWizard::next() {
  const int index = indexOf(currentPage());
  bool err = false;
  switch (index) {
    case 0: seite1_->on_validate(err); break;
    case 1: seite2_->on_validate(err); break;
    case 2: seite3_->on_validate(err); break;
    case 3: seite4_->on_validate(err); break;
    default: break;
  }
  if (err) return;
  tevqKesaWizard::next();
}

void tevqKesaPersBavWizard::showPage(QWidget *asked) {
  // The base shows the first page while it is added: that is the first show.
  // A page whose check refuses a field brings itself forward: it stays.
  bool again = false;
  const bool first = !shown_;
  tevqKesaBenefitLeavingPage(this, asked, &shown_, &again);
  if (again) return;
  const int index = first ? -1 : indexOf(currentPage());
  if (!seite1_ || !seite5_) {
    tevqKesaWizard::showPage(page(0));
    return;
  }
  switch (index) {
    case -1:
      backButton()->hide();
      setStep(1);
      tevqKesaWizard::showPage(seite1_);
      break;
    case 0:
    case 1:
    case 2:
      backButton()->show();
      finishButton()->setText(QStringLiteral("Weiter"));
      setStep(index + 2);
      tevqKesaWizard::showPage(page(index + 1));
      break;
    case 3:
      setStep(5);
      if (seite5_->erstelle_zusammenfassung() != 0) {
        // The summary cannot be built: stay on step 4 with the trail.
        setStep(4);
        tevq_internalError("tevqKesaPersBavWizardSeite5::erstelle_zusammenfassung()");
        return;
      }
      backButton()->show();
      finishButton()->setText(QStringLiteral("Speichern"));
      tevqKesaWizard::showPage(seite5_);
      break;
    default:
      setStep(1);
      tevqKesaWizard::showPage(seite1_);
      break;
  }
}

void tevqKesaPersBavWizard::back() {
  const int index = indexOf(currentPage());
  if (index >= 1 && index <= 4) {
    setStep(index);
    tevqKesaWizard::showPage(page(index - 1));
  } else {
    setStep(1);
    tevqKesaWizard::showPage(seite1_);
  }
}

void tevqKesaPersBavWizard::accept() {
  if (save() == 0) {
    tevqKesaWizard::accept();
    return;
  }
  // Nothing or not all was stored: the wizard stays on the summary.
  if (tevqKesaIf::saveToldClerk()) return;
  tevq_err("%s: save() fails", "tevqKesaPersBavWizard::accept()");
  tevq_internalError("tevqKesaPersBavWizard::accept()");
}

int tevqKesaPersBavWizard::save() {
  if (kesa->save(true, true, nullptr) != 0) {
    tevq_err("%s: tevqKesa::save() fails", kBavWizardSaveLoc);
    return 1;
  }
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, kesa->currentPnr(), 0, 0,
                                                   kesa->currentZrDir());
  tev_el_estack *st = tev_err_new();
  tev_file_stamp stamp;
  ke_xml_personal *doc = personalParseStamped(path.c_str(), kesa->currentFkn(), &stamp, st);
  if (!doc || !doc->personal) {
    bavWizardTakeTrail(st);
    tev_err_free(st);
    if (doc) ke_xml_personal_free(doc);
    tevq_err("%s: personalParse() fails", kBavWizardSaveLoc);
    return 1;
  }
  l_xml2_el_personal *p = doc->personal;
  // One above the highest number in use: counting would repeat a number
  // once a contract in the middle was deleted.
  int highest = 0;
  for (xml2_list *l = p->bav_list; l; l = l->next) {
    auto *b = static_cast<l_xml2_el_personal_bav *>(l->v);
    if (b && b->seqnr) highest = std::max(highest, atoi(b->seqnr));
  }
  auto *bav = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
  ke_xml_set_text(&bav->seqnr, std::to_string(highest + 1).c_str());
  bool err = false;
  emit syncWidgets2XML(bav, err);
  if (err) {
    tevq_err("%s: syncWidgets2XML() fails", kBavWizardSaveLoc);
    l_xml2_el_personal_bav_free(bav);
    ke_xml_personal_free(doc);
    tev_err_free(st);
    return 1;
  }
  tev_xml2_el_list_prepend(&p->bav_list, bav);
  int rc = 0;
  if (savePersonalXMLChecked(p, path.c_str(), kesa->currentFkn(), KE_PERSONAL_TYPE, &stamp, st) !=
      0) {
    if (tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) {
      // The wizard stays on its summary with what was entered.
      tevqKesaPers::tellChangedElsewhere(path, kesa->currentPnr(), p);
      tevq_errCode(TEV_ERR_FILE_CHANGED, "%s: changed by another program", kBavWizardSaveLoc);
    }
    bavWizardTakeTrail(st);
    tevq_err("%s: savePersonalXML() fails", kBavWizardSaveLoc);
    rc = 1;
  }
  ke_xml_personal_free(doc);
  tev_err_free(st);
  // The open employee window reads the file again, as after the other
  // benefit wizards: its record would otherwise store the employee without
  // the new contract at its next save.
  if (rc == 0) kesa->emitPersChanged();
  return rc;
}

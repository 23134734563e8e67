/*
 * Leads the user through a new A1 application, whose kind decides which pages take part. All pages
 * are built at the start; when the first content page is about to be shown, the record is created
 * with its defaults, every page is filled from it and the pages of the other kinds are deleted.
 * Their pointers become null, and the later code relies on that. On finishing, the remaining pages
 * write their input back into the same record, which the wizard owns.
 */
#include "tevqKesaA1AntragWizard.h"

#include <QPushButton>

#include <cstdio>
#include <memory>
#include <string>

#include "a1_default.h"
#include "ke_xml_a1.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevqKesaA1AntragAAspErg.h"
#include "tevqKesaA1AntragAAvAg.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaA1AntragBesch.h"
#include "tevqKesaA1AntragEAsp.h"
#include "tevqKesaA1AntragEAvAg.h"
#include "tevqKesaA1AntragEKvBv.h"
#include "tevqKesaA1AntragEZus.h"
#include "tevqKesaA1AntragGME1Ae.h"
#include "tevqKesaA1AntragGME1BeschAg.h"
#include "tevqKesaA1AntragWizardDone.h"
#include "tevqKesaA1AntragWizardType.h"
#include "tevqKesaIf.h"
#include "tevq_err.h"
#include "tevq_text.h"

tevqKesaA1AntragWizard::tevqKesaA1AntragWizard(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "a1_wizard", true) {
  resize(810, 680);
  setWindowTitle(QStringLiteral("A1 Assistent"));
  // The kind is still unknown here, so the pages of all kinds are created; firstContentPage()
  // sorts them out later.
  type_ = new tevqKesaA1AntragWizardType(this, kesa);
  anLand_ = new tevqKesaA1AntragAnLand(this, kesa);
  gme1Ae_ = new tevqKesaA1AntragGME1Ae(this, kesa);
  eKvBv_ = new tevqKesaA1AntragEKvBv(this, kesa);
  gme1BeschAg_ = new tevqKesaA1AntragGME1BeschAg(this, kesa);
  besch_ = new tevqKesaA1AntragBesch(this, kesa);
  eZus_ = new tevqKesaA1AntragEZus(this, kesa);
  eAvAg_ = new tevqKesaA1AntragEAvAg(this, kesa);
  aAvAg_ = new tevqKesaA1AntragAAvAg(this, kesa);
  eAsp_ = new tevqKesaA1AntragEAsp(this, kesa);
  aAspErg_ = new tevqKesaA1AntragAAspErg(this, kesa);
  done_ = new tevqKesaA1AntragWizardDone(this, kesa);

  // The content pages fill from and write into the record through the
  // wizard's two signals (their slots are the page protocol's own).
  for (QWidget *page : std::initializer_list<QWidget *>{
           anLand_, gme1Ae_, eKvBv_, gme1BeschAg_, besch_, eZus_, eAvAg_, aAvAg_, eAsp_,
           aAspErg_}) {
    // The string form finds the slots by name at run time. That matters here because they are not
    // public, in the GME1 posting page even private, so a member pointer to them could not be
    // formed. A misspelt signature would show up only when the program runs.
    connect(this, SIGNAL(syncXML2Widgets(l_xml2_el_a1_antrag *, bool &)), page,
            SLOT(syncXML2Widgets(l_xml2_el_a1_antrag *, bool &)));
    connect(this, SIGNAL(syncWidgets2XML(l_xml2_el_a1_antrag *, bool &)), page,
            SLOT(syncWidgets2XML(l_xml2_el_a1_antrag *, bool &)));
  }

  // The order of these calls is the order of the steps for every kind. After the unused pages are
  // dropped, the rest must still match the step numbers in setCaption().
  addPage(type_, QStringLiteral("Welcher A1-Antrag soll gestellt werden?"));
  addPage(anLand_, QStringLiteral("Arbeitnehmerangaben und Entsendeland"));
  addPage(gme1Ae_, QStringLiteral("Angaben zur Entsendung und Einsatzstellen"));
  addPage(eKvBv_, QStringLiteral("Arbeitnehmerangaben zur Krankenversicherung/BV"));
  addPage(gme1BeschAg_, QStringLiteral("Angaben zur Beschäftigung und zum Arbeitgeber"));
  addPage(besch_, QStringLiteral("Angaben zur Entsendung und früheren Beschäftigungen"));
  addPage(eZus_, QStringLiteral("Arbeitnehmerüberlassung / Ablöse"));
  addPage(eAvAg_, QStringLiteral("Arbeitgeber / Arbeitsverhältnis"));
  addPage(aAvAg_, QStringLiteral("Arbeitgeber / Arbeitsverhältnis"));
  addPage(eAsp_, QStringLiteral("Ansprechpartner"));
  addPage(aAspErg_, QStringLiteral("Ansprechpartner / Ergänzende Angaben"));
  addPage(done_, QStringLiteral("Assistent abschliessen"));
  setFinishEnabled(done_, true);
  ok_ = true;
}

tevqKesaA1AntragWizard::~tevqKesaA1AntragWizard() {
  // Still null when the wizard is closed before a content page was reached.
  if (a1_) l_xml2_el_a1_antrag_free(a1_);
}

// Takes the pointer by reference so that the member itself becomes null. That makes a second call
// harmless and lets later comparisons with the member fail instead of meeting a deleted page.
template <class Page>
void tevqKesaA1AntragWizard::dropPage(Page *&page) {
  if (!page) return;
  // Out of the wizard first, so that no state of it outlives the page.
  removePage(page);
  delete page;
  page = nullptr;
}

void tevqKesaA1AntragWizard::firstContentPage() {
  // The record is created once; a later visit keeps it together with the input. The signal goes
  // out before pages are dropped, so at this point all ten content pages are filled.
  if (!a1_) {
    a1_ = defaultA1();
    bool fail = false;
    emit syncXML2Widgets(a1_, fail);
    if (fail) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  }
  // Four content pages remain for "gme1", six for "e" and four for any other kind, which are the
  // totals shown in the window title. The two pages shared with GME1 are switched to its mode.
  if (ke_xml_same_text(a1_->type, "gme1")) {
    dropPage(anLand_);
    dropPage(aAvAg_);
    dropPage(eZus_);
    dropPage(eAvAg_);
    dropPage(eAsp_);
    dropPage(besch_);
    if (aAspErg_) aAspErg_->setGme1Mode(true);
    if (eKvBv_) eKvBv_->setGme1Mode(true);
  } else {
    dropPage(gme1Ae_);
    dropPage(gme1BeschAg_);
    if (ke_xml_same_text(a1_->type, "e")) {
      dropPage(aAvAg_);
      dropPage(aAspErg_);
    } else {
      dropPage(eKvBv_);
      dropPage(eZus_);
      dropPage(eAvAg_);
      dropPage(eAsp_);
    }
  }
}

// The type page is always followed by anLand_, so its first appearance is the moment when the kind
// is settled and the record made. This has to happen before the base class shows anything.
void tevqKesaA1AntragWizard::showPage(QWidget *page) {
  backButton()->show();
  if (page && page == anLand_) {
    backButton()->hide();
    firstContentPage();
    // For GME1 the page passed in has just been deleted, so page must be replaced before the code
    // below uses it.
    if (!anLand_) {
      // GME1: its posting page instead.
      page = gme1Ae_;
      if (gme1Ae_) gme1Ae_->setFocusVon();
    } else {
      anLand_->setFocusVon();
    }
  } else if (page && page == gme1Ae_) {
    backButton()->hide();
  }
  // Hidden is not enough: keyboard navigation goes by the enabled state.
  if (page && (page == anLand_ || page == gme1Ae_)) setBackEnabled(page, false);
  if (page && page == done_) finishButton()->setText(QStringLiteral("Speichern"));
  // Comes after firstContentPage(), because the title depends on the type in the record.
  setCaption(page);
  tevqKesaWizard::showPage(page);
}

void tevqKesaA1AntragWizard::setCaption(QWidget *page) {
  std::string caption = "A1 Assistent";
  const char *type = a1_ ? a1_->type : nullptr;
  const bool e = ke_xml_same_text(type, "e"), a = ke_xml_same_text(type, "a"),
             gme1 = ke_xml_same_text(type, "gme1");
  if (gme1)
    caption += " Entsendung mehrere Mitgliedsstaaten (GME1)";
  else if (e)
    caption += " Entsendung";
  else if (a)
    caption += " Ausnahmevereinbarung";
  caption += " - ";
  int step = 0;
  if (!page || page == type_) {
    caption += "Auswahl Antragsart";
  } else if (page == done_) {
    caption += "Abschluss";
  } else {
    // Members of dropped pages are null and page is not, so only pages still in use can match.
    // besch_ is step 2 for "a", where it follows anLand_ directly, and step 3 for "e", where
    // eKvBv_ lies between them.
    if (page == anLand_ || page == gme1Ae_)
      step = 1;
    else if (page == eKvBv_)
      step = 2;
    else if (page == gme1BeschAg_)
      step = 3;
    else if (page == besch_)
      step = a ? 2 : 3;
    else if (page == eZus_)
      step = 4;
    else if (page == eAvAg_)
      step = 5;
    else if (page == aAvAg_)
      step = 3;
    else if (page == eAsp_)
      step = 6;
    else if (page == aAspErg_)
      step = 4;
    char buf[40];
    // An "e" application on its Ansprechpartner page gives "Schritt 6 von 6", a GME1 application
    // on its employer page "Schritt 3 von 4".
    std::snprintf(buf, sizeof buf, "Schritt %d von %d", step, e ? 6 : 4);
    caption += buf;
  }
  setWindowTitle(tevq_l1(caption));
}

void tevqKesaA1AntragWizard::back() {
  // The kind is fixed once a content page is shown: no way back to the
  // type page from the first content page (either kind's).
  QWidget *cur = currentPage();
  if (cur && (cur == anLand_ || cur == gme1Ae_)) return;
  tevqKesaWizard::back();
}

// Only the four pages named here are checked before the wizard moves on. The check is called
// directly, since the wizard connects its pages to the sync signals alone. On a refusal the
// current page stays.
void tevqKesaA1AntragWizard::next() {
  QWidget *cur = currentPage();
  tevqKesaA1AntragPage *checked = nullptr;
  if (cur && (cur == anLand_ || cur == besch_ || cur == eZus_ || cur == gme1Ae_))
    checked = static_cast<tevqKesaA1AntragPage *>(cur);
  if (checked) {
    bool fail = false;
    checked->on_validate(fail);
    if (fail) return;
  }
  tevqKesaWizard::next();
}

void tevqKesaA1AntragWizard::accept() {
  // Holds because finishing is enabled on the last page only, and the way there leads through a
  // content page.
  TEVQ_ASSERT(a1_);
  bool fail = false;
  emit syncWidgets2XML(a1_, fail);
  if (fail) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    // Returning without the base call keeps the wizard open, so the input is not lost.
    return;
  }
  tevqKesaWizard::accept();
}

// Returns a new record that the caller has to free; firstContentPage() stores it in a1_. Failures
// along the way are reported but do not stop it, so the result is never dropped, only less
// complete. Without a kesa nothing but the type is set.
l_xml2_el_a1_antrag *tevqKesaA1AntragWizard::defaultA1() {
  auto *a1 = static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr));
  ke_xml_set_text(&a1->type, type_ ? type_->getType() : "e");
  if (!kesa) return a1;

  // The employee as saved: the open windows are saved first.
  std::unique_ptr<l_xml2_el_personal, void (*)(void *)> copy(
      static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr)),
      l_xml2_el_personal_free);
  // The saved employee arrives in copy, which is read only after a result of 0.
  if (kesa->save(true, true, copy.get()) != 0) {
    // Told already (another program's change): the request starts without
    // the employee's values.
    if (!tevqKesaIf::saveToldClerk()) {
      tevq_err("%s: tevqKesa::save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  } else {
    a1DefaultsFromEmployee(copy.get(), a1);
  }
  copy.reset();

  const char *dir = kesa->currentZrDir();
  // Without a period directory the employee's values are all the defaults there are.
  if (!dir) return a1;
  tev_el_estack *st = tev_err_new();
  // The callback uses the error stack st for each file it reports, so st has to live until this
  // call has returned.
  const int read = a1DefaultsFromPeriod(
      dir, kesa->currentFkn(), a1,
      [st](const char *path) {
        // Reported and skipped: one damaged file does not stop the defaults.
        tev_err_clear(st);
        tevq_err("%s: '%s'", TEV_LOC, path);
        tevq_err("%s: personalParse() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      },
      st);
  // A negative result is only reported; values already put into the record are kept.
  if (read < 0) {
    tevq_err("%s: a1DefaultsFromPeriod() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  tev_err_free(st);
  return a1;
}

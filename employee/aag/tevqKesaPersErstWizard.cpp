/*
 * Steers a three-step dialog that creates or changes one reimbursement application. The type page
 * puts a kind number into the shared answers in data_, that number selects one of three data
 * pages, and the result page checks the answers. Page switches run through showPage and back,
 * which pick the target from the current page and the mode. In change mode the type step is
 * skipped and the answers are first loaded from the existing application. After construction isOk
 * tells whether the wizard can be used.
 */
#include "tevqKesaPersErstWizard.h"

#include <QPushButton>
#include <string>

#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"
#include "tevqKesaPersErstWizardArt.h"
#include "tevqKesaPersErstWizardAusw.h"
#include "tevqKesaPersErstWizardBv.h"
#include "tevqKesaPersErstWizardKrank.h"
#include "tevqKesaPersErstWizardMs.h"
#include "tevq_err.h"

namespace {

// Compares the text with "1", "2" and "3" and returns the number that matches, so "2" gives 2. The
// result 0 has no data page, and the constructor refuses an application on it.
int erstWizardKindOf(const char *art) {
  for (int k = 1; k <= 3; ++k)
    if (ke_xml_same_text(art, std::to_string(k).c_str())) return k;
  return 0;
}

std::string erstWizardText(const char *s) { return s ? s : ""; }

}  // namespace

tevqKesaPersErstWizard::tevqKesaPersErstWizard(QWidget *parent, tevqKesaIf *kesa,
                                               const l_xml2_el_personal_erst *erst,
                                               const l_xml2_el_personal *rec, int seqnr,
                                               int month, const char *days)
    : tevqKesaWizard(parent, kesa, "erst_wizard", true), erst_(erst), seqnr_(seqnr),
      month_(month) {
  resize(410, 380);
  setWindowTitle(caption(1));
  art_ = new tevqKesaPersErstWizardArt(this);
  krank_ = new tevqKesaPersErstWizardKrank(this, month, days);
  ms_ = new tevqKesaPersErstWizardMs(this, month, days, rec);
  bv_ = new tevqKesaPersErstWizardBv(this, month, days);
  ausw_ = new tevqKesaPersErstWizardAusw(this, month);
  addPage(art_, QStringLiteral("Welchen Erstattungsantrag möchten Sie anlegen?"));
  addPage(krank_, QStringLiteral("Erfassung Krankheitsfall/Lohnfortzahlung"));
  addPage(ms_, QStringLiteral("Erfassung Mutterschaft"));
  addPage(bv_, QStringLiteral("Erfassung Beschäftigungsverbot"));
  addPage(ausw_, QStringLiteral("Erstellung des Erstattungsantrages"));
  for (QWidget *p : {static_cast<QWidget *>(art_), static_cast<QWidget *>(krank_),
                     static_cast<QWidget *>(ms_), static_cast<QWidget *>(bv_)})
    setFinishEnabled(p, false);
  setFinishEnabled(ausw_, true);
  setNextEnabled(art_, true);
  // While building_ is true showPage returns at once, so a call arriving during addPage has no
  // effect on a half-built wizard. The flag must fall before the first showPage below.
  building_ = false;
  // An application whose kind this program does not know cannot be changed
  // here: the wizard refuses to be built for it.
  if (erst && !erstWizardKindOf(erst->art)) return;
  showPage(nullptr);
  ok_ = true;
}

tevqKesaPersErstWizard::~tevqKesaPersErstWizard() = default;

QString tevqKesaPersErstWizard::caption(int step) {
  return QStringLiteral("Erstattungs-Assistent / Schritt %1 von 3").arg(step);
}

// The numbers follow the stored kind code, not the order of the addPage calls: 2 is the employment
// ban, although its page is added after maternity.
tevqKesaPersErstWizardPage *tevqKesaPersErstWizard::dataPage(int kind) const {
  return kind == 1 ? krank_ : kind == 2 ? bv_ : kind == 3 ? ms_ : nullptr;
}

void tevqKesaPersErstWizard::showDataPage(bool first) {
  tevqKesaPersErstWizardPage *page = dataPage(data_.kind);
  TEVQ_ASSERT(page);
  // In change mode the kind is fixed, so there is no type page to go back to.
  if (changeMode()) {
    backButton()->hide();
  } else {
    backButton()->show();
  }
  setWindowTitle(caption(2));
  tevqKesaWizard::showPage(page);
  // Inputs are locked only when an existing application has just been loaded; a return from the
  // result page passes false and leaves them as they are.
  if (first && page->readOnly()) page->setInputsEnabled(false);
  page->checkFields();
  if (QWidget *w = page->firstField()) w->setFocus();
}

void tevqKesaPersErstWizard::showResultPage() {
  finishButton()->setText(QStringLiteral("&Speichern"));
  setWindowTitle(caption(3));
  backButton()->show();
  tevqKesaWizard::showPage(ausw_);
  setNextEnabled(ausw_, false);
  // Comes last so that its decision about the finish button stands.
  ausw_->setErst();
}

// Example: a new application of kind 2 goes art_, bv_, ausw_; a change of the same kind starts at
// bv_ and then goes to ausw_.
void tevqKesaPersErstWizard::showPage(QWidget *asked) {
  if (building_) return;
  QWidget *cur = currentPage();
  // A page whose field check refuses brings itself forward: it stays, as
  // the clerk left it.
  if (asked && asked == cur) return;
  if (changeMode()) {
    // A negative shown_kind means the application is not loaded yet. Loading sets it, so the next
    // call falls through to the result page. The kind preselected by the type page's constructor
    // is overwritten here.
    if (data_.shown_kind < 0) {
      data_.kind = erstWizardKindOf(erst_->art);
      data_.shown_kind = data_.kind;
      tevqKesaPersErstWizardPage *page = dataPage(data_.kind);
      TEVQ_ASSERT(page);
      TEVQ_ASSERT(page->fill(erst_) == 0);
      data_.from = erstWizardText(erst_->from);
      data_.to = erstWizardText(erst_->to);
      if (erst_->krank) {
        data_.tag_eins = ke_xml_same_text(erst_->krank->tag_eins, "on");
        data_.std_n = erstWizardText(erst_->krank->std_n);
        data_.ursache = erstWizardText(erst_->krank->ursache);
      }
      if (erst_->bv) {
        data_.art_bv = erstWizardText(erst_->bv->art_bv);
        data_.plan_term = erstWizardText(erst_->bv->plan_term);
      }
      // Runs after the employment ban block, so this plan_term wins if an application carries both
      // parts.
      if (erst_->ms) {
        data_.plan_term = erstWizardText(erst_->ms->plan_term);
        data_.frist_beg = erstWizardText(erst_->ms->frist_beg);
        data_.frist_end = erstWizardText(erst_->ms->frist_end);
        data_.brutto = erstWizardText(erst_->ms->brutto);
        data_.netto = erstWizardText(erst_->ms->netto);
        data_.t_satz = erstWizardText(erst_->ms->t_satz);
      }
      showDataPage(true);
      return;
    }
    showResultPage();
    backButton()->show();
    return;
  }
  if (!shownAny_ || !cur || cur == ausw_) {
    shownAny_ = true;
    backButton()->hide();
    setWindowTitle(caption(1));
    tevqKesaWizard::showPage(art_);
    return;
  }
  if (cur == art_) {
    // Without a data page for the kind the clerk stays on the type page, which keeps the assertion
    // in showDataPage from firing.
    if (!dataPage(data_.kind)) {
      backButton()->hide();
      setWindowTitle(caption(1));
      tevqKesaWizard::showPage(art_);
      return;
    }
    showDataPage(false);
    return;
  }
  showResultPage();
}

// From the result page this returns to the data page in both modes; from a data page it goes to
// the type page only for a new application.
void tevqKesaPersErstWizard::back() {
  QWidget *cur = currentPage();
  if (cur == ausw_) {
    showDataPage(false);
    return;
  }
  if (cur != art_ && !changeMode()) {
    backButton()->hide();
    setWindowTitle(caption(1));
    tevqKesaWizard::showPage(art_);
  }
}

void tevqKesaPersErstWizard::accept() {
  if (currentPage() != ausw_ || ausw_->hasProblems()) return;  // nothing to save yet
  if (ausw_->saveErst() != 0) {
    tevq_err("%s: saveErst() fails", TEV_LOC);
    TEVQ_ASSERT(0);
  }
  tevqKesaWizard::accept();
}

// With null a new application is made and handed to the caller; otherwise the given one is written
// and returned.
l_xml2_el_personal_erst *tevqKesaPersErstWizard::syncWidgets2XML(l_xml2_el_personal_erst *erst) {
  l_xml2_el_personal_erst *made = nullptr;
  if (!erst)
    erst = made = static_cast<l_xml2_el_personal_erst *>(l_xml2_el_personal_erst_new(nullptr, nullptr));
  tevqKesaPersErstWizardPage *page = dataPage(data_.kind);
  TEVQ_ASSERT(page);
  if (page->syncWidgets2XML(erst) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    // Only an application made here is released; made is still null when the caller passed its
    // own.
    l_xml2_el_personal_erst_free(made);
    return nullptr;
  }
  // Number and kind are filled in only where empty, so a changed application keeps the ones it
  // has.
  if (!erst->seqnr || !*erst->seqnr) ke_xml_set_text(&erst->seqnr, std::to_string(seqnr_).c_str());
  if (!erst->art || !*erst->art) ke_xml_set_text(&erst->art, std::to_string(data_.kind).c_str());
  return erst;
}

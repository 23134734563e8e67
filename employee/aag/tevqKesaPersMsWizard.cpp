/*
 * Runs the supplement wizard as a path through question pages that ends at a result page. The
 * constructor reads the master file to choose between a new case and a correction, adds the pages
 * and enters the first one. showPage picks the next page from the current one and the answers, and
 * enterPage records it on a stack together with the steps it adds to the path. back pops that
 * stack and undoes the counts, while accept saves from the result page alone. The pages share
 * their answers through the one record the wizard owns.
 */
#include "tevqKesaPersMsWizard.h"

#include <QPushButton>

#include <string>

#include "ke_xml_personal.h"
#include "tevqKesaBenefitFiles.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersMsWizardAusw.h"
#include "tevqKesaPersMsWizardPages.h"
#include "tevq_err.h"
#include "tevq_kesa_ms_calc.h"

tevqKesaPersMsWizard::tevqKesaPersMsWizard(tevqKesaIf *kesa)
    : tevqKesaWizard(nullptr, kesa, "ms_wizard", true), d_(pers_ms_data_new()) {
  // Must run before the first showPage, which picks the starting page by mode.
  chooseMode();
  resize(410, 380);
  setWindowTitle(QStringLiteral("Mutterschaftsgeld-Assistent /"));
  const auto add = [this](tevqKesaDialog *page, const char *title) {
    addPage(page, QString::fromLatin1(title));
    page->initOnlineHelp("ms_wizard", nullptr, false);
  };
  add(term_ = new tevqKesaPersMsWizardTerm(this), "geplanter Termin");
  add(mehrl_ = new tevqKesaPersMsWizardMehrl(this), "Mehrlinge");
  add(ez_ = new tevqKesaPersMsWizardEz(this), "Elternzeit");
  add(endez_ = new tevqKesaPersMsWizardEndez(this), "Ende Elternzeit");
  add(tzb_ = new tevqKesaPersMsWizardTzb(this), "Teilzeitbeschäftigung");
  add(lene_ = new tevqKesaPersMsWizardLene(this), "Letzte Bezüge");
  add(termsp_ = new tevqKesaPersMsWizardTermsp(this), "Geburtstermin später");
  add(termfr_ = new tevqKesaPersMsWizardTermfr(this), "Geburtstermin früher");
  add(fgeb_ = new tevqKesaPersMsWizardFgeb(this), "Frühgeburt");
  add(korrTerm_ = new tevqKesaPersMsWizardKorr_term(this), "eingetretener Termin");
  add(ausw_ = new tevqKesaPersMsWizardAusw(this), "Mutterschaftsgeld");
  // Until this is set showPage returns at once, so adding pages cannot move the path. The call
  // below then enters the first page.
  built_ = true;
  showPage(nullptr);
}

tevqKesaPersMsWizard::~tevqKesaPersMsWizard() { pers_ms_data_free(d_); }

void tevqKesaPersMsWizard::chooseMode() {
  // A new case is the default and stays in force if no employee is selected or the file cannot be
  // read.
  d_->mode = 1;
  const int pnr = kesa ? kesa->currentPnr() : 0;
  if (pnr < 1) return;  // the wizard list opens the wizard only for a selected employee
  std::string path;
  ke_xml_personal *doc =
      tevqKesaBenefitReadMaster(kesa, pnr, &path, tevqKesaBenefitErrStack());
  if (!doc) return;  // the result page reports the unreadable file
  const l_xml2_el_personal *p = doc->personal;
  d_->mode = tevq_kesa_ms_mode(p->fl_msgz, p->msgz_plan_term, kesa->currentYear(),
                               kesa->currentMo());
  // The stored figures are copied into the answers because doc, which owns the originals, is freed
  // below.
  if (d_->mode == 2) {
    setText(&d_->term, p->msgz_plan_term);
    setText(&d_->t_satz, p->msgz_t_satz);
    setText(&d_->brutto, p->msgz_brutto);
    setText(&d_->netto, p->msgz_netto);
  }
  ke_xml_personal_free(doc);
}

// The numbers are not contiguous (the result page is 33), so they cannot serve as an index. An
// unknown number, such as the starting value -1, gives null.
QWidget *tevqKesaPersMsWizard::pageOf(int number) const {
  switch (number) {
    case PageTerm: return term_;
    case PageMehrl: return mehrl_;
    case PageEz: return ez_;
    case PageEndez: return endez_;
    case PageTzb: return tzb_;
    case PageLene: return lene_;
    case PageTermsp: return termsp_;
    case PageTermfr: return termfr_;
    case PageFgeb: return fgeb_;
    case PageKorrTerm: return korrTerm_;
    case PageAusw: return ausw_;
    default: return nullptr;
  }
}

// Step 2 of 5 reads "Mutterschaftsgeld-Assistent / 2 von 5".
void tevqKesaPersMsWizard::setCaption() {
  setWindowTitle(QStringLiteral("Mutterschaftsgeld-Assistent /") +
                 QStringLiteral(" %1 von %2").arg(d_->step).arg(d_->steps));
}

// added is the number of extra steps this branch puts into the path; it is kept on the stack so
// that back can subtract the same amount.
void tevqKesaPersMsWizard::enterPage(int number, int added) {
  // The longest path, a correction through early birth and parental leave, enters 9 pages, and
  // back pops its entry, so 20 is ample. A new loop between pages would change that.
  TEVQ_ASSERT(depth_ < kStackMax);
  stack_[depth_++] = {number, added};
  d_->page = number;
  d_->step += 1;
  d_->steps += added;
  setCaption();
  // Calls the base version on purpose: this class's showPage would choose a further page instead
  // of showing this one.
  tevqKesaWizard::showPage(pageOf(number));
  nextButton()->show();
  switch (number) {
    case PageTerm:
    case PageTermsp:
      backButton()->hide();
      break;
    default:
      backButton()->show();
  }
  switch (number) {
    case PageTerm:
      term_->termField()->setFocus();
      // Disabled first, so that checkInput starts from a known state.
      setNextEnabled(term_, false);
      term_->checkInput();
      break;
    case PageEndez:
      endez_->checkInput();
      endez_->dateField()->setFocus();
      break;
    case PageKorrTerm:
      korrTerm_->checkInput();
      korrTerm_->dateField()->setFocus();
      break;
    case PageLene:
      lene_->checkInput();
      lene_->grossField(0)->setFocus();
      break;
    case PageAusw:
      finishButton()->setText(QStringLiteral("Speichern"));
      setNextEnabled(ausw_, false);
      nextButton()->hide();
      // Runs on every entry, so answers changed after going back reach the result.
      ausw_->setMS();
      break;
    default:
      break;
  }
}

void tevqKesaPersMsWizard::showPage(QWidget *asked) {
  // The pages are added first; the first page is chosen when all exist.
  if (!built_) return;
  // A page whose field check refuses brings itself forward: it stays.
  if (asked && asked == currentPage()) return;
  const bool newCase = d_->mode == 1;
  switch (d_->page) {
    case -1:
      enterPage(newCase ? PageTerm : PageTermsp, 0);
      break;
    case PageTerm:
      enterPage(PageMehrl, 0);
      break;
    case PageMehrl:
      enterPage(PageEz, 0);
      break;
    case PageEz:
      // Parental leave inserts two pages, PageEndez and PageTzb, before the path rejoins, hence 2
      // here and 0 on the step between them.
      if (d_->kz_ez == 1)
        enterPage(PageEndez, 2);
      else
        enterPage(newCase ? PageLene : PageAusw, 0);
      break;
    case PageEndez:
      enterPage(PageTzb, 0);
      break;
    case PageTzb:
      enterPage(newCase ? PageLene : PageAusw, 0);
      break;
    case PageLene:
      // The pay is computed from what the fields take as typed: a figure a
      // field refuses keeps the page, with the field named.
      if (lene_->validateFails()) return;
      lene_->checkInput();
      enterPage(PageAusw, 0);
      break;
    case PageTermsp:
      // Both branches cost one page before PageMehrl, so the total stays the same.
      enterPage(d_->kz_tsp == 1 ? PageKorrTerm : PageTermfr, 0);
      break;
    case PageTermfr:
      // PageFgeb is an extra page in front of PageMehrl; a yes there inserts PageKorrTerm as one
      // more, so each adds 1.
      if (d_->kz_tfr == 1)
        enterPage(PageFgeb, 1);
      else
        enterPage(PageMehrl, 0);
      break;
    case PageFgeb:
      if (d_->kz_fgeb == 1)
        enterPage(PageKorrTerm, 1);
      else
        enterPage(PageMehrl, 0);
      break;
    case PageKorrTerm:
      enterPage(PageMehrl, 0);
      break;
    default:
      break;  // the result page has no page after it
  }
}

// Does not go through enterPage, which would push and count again. The answers given on the page
// being left stay in the record.
void tevqKesaPersMsWizard::back() {
  // The first page of a mode has nothing before it on the path.
  if (depth_ < 2) return;
  const StackEntry left = stack_[--depth_];
  d_->step -= 1;
  // Leaving PageEndez backwards, for example, takes off the 2 steps it had added.
  d_->steps -= left.added;
  d_->page = stack_[depth_ - 1].page;
  setCaption();
  tevqKesaWizard::showPage(pageOf(d_->page));
  // The result page hides this button, so it has to be shown again on the way back.
  nextButton()->show();
  if (d_->page == PageTerm || d_->page == PageTermsp)
    backButton()->hide();
  else
    backButton()->show();
}

void tevqKesaPersMsWizard::accept() {
  const char *where = "tevqKesaPersMsWizard::accept()";
  if (currentPage() != ausw_ || !ausw_->ok()) return;
  // A failed save leaves the wizard open with its answers, so the user can try again.
  if (ausw_->saveMS() != 0) {
    tevqKesaBenefitSaveFailed("saveMS", where);
    return;
  }
  // The supplement is already saved at this point, so a failure here is reported but the wizard
  // still closes.
  if (kesa && kesa->setMsWizardUmKa(kesa->currentPnr()) != 0) {
    tevq_err("%s: setMsWizardUmKa() fails", where);
    tevq_internalError(where);
  }
  tevqKesaWizard::accept();
}

/*
 * Evaluates the wizard's answers together with the employee's master file, renders the outcome as
 * HTML and, on saving, writes it into that file. setMS() must run first: it leaves the verdict in
 * ok_, the period dates in members and the texts in the wizard's answer record, and saveMS() takes
 * its values from there. Both methods read the master file anew, so no document is held while the
 * page is on screen.
 */
#include "tevqKesaPersMsWizardAusw.h"

#include <QPushButton>

#include <memory>

#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tevQLabel.h"
#include "tevQTextBrowser.h"
#include "tevqKesaBenefitFiles.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersMsWizard.h"
#include "tevq_err.h"
#include "tevq_kesa_ms_check.h"
#include "tevq_text.h"

namespace {

// Lets the early returns in saveMS() free the parsed document without a call of their own.
struct MsAuswDocFree {
  void operator()(ke_xml_personal *d) const { ke_xml_personal_free(d); }
};
using MsAuswDoc = std::unique_ptr<ke_xml_personal, MsAuswDocFree>;

}  // namespace

tevqKesaPersMsWizardAusw::tevqKesaPersMsWizardAusw(tevqKesaPersMsWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "ms_wizard_ausw"), wizard_(wizard) {
  resize(400, 300);
  initOnlineHelp("ms_wizard", nullptr, false);
  auto *label = new tevQLabel(
      "<qt>Die folgenden Angaben werden eingerichtet, sie können später manuell geändert werden. "
      "Durch drücken auf \"Speichern\" werden die Mutterschaftsgeldangaben angelegt und der "
      "Dialog ist abgeschlossen.</qt>",
      this);
  label->setGeometry(10, 10, 360, 60);
  label->setWordWrap(true);
  browser_ = new tevQTextBrowser(this);
  browser_->setObjectName(QStringLiteral(":tb_ausw"));
  browser_->setGeometry(10, 70, 360, 220);
}

void tevqKesaPersMsWizardAusw::setMS() {
  pers_ms_data *d = wizard_->data();
  tevqKesaIf *k = wizard_->kesaIf();
  const int pnr = k ? k->currentPnr() : 0;
  std::string path;
  MsAuswDoc doc(pnr > 0 ? tevqKesaBenefitReadMaster(k, pnr, &path, tevqKesaBenefitErrStack())
                        : nullptr);
  const l_xml2_el_personal *p = doc ? doc->personal : nullptr;
  tevq_kesa_ms_result r;
  // Runs even when the file could not be read, so the user sees the problems of the answers
  // together with the file error.
  tevq_kesa_ms_evaluate(d, p ? p->msgz_plan_term : nullptr, k ? k->currentYear() : 0,
                        k ? k->currentMo() : 1, &r);
  // The entry goes to the front to be shown first, and it also makes the list non-empty, which
  // keeps ok_ false and blocks saving.
  if (!p)
    r.problems.insert(r.problems.begin(),
                      "Die Personaldatei des Mitarbeiters kann nicht gelesen werden.<br>");
  ok_ = r.problems.empty();
  s_frist_state = r.s_frist_state;
  s_frist_beg = r.s_frist_beg;
  s_frist_end = r.s_frist_end;
  // The formatted amounts go back into the answer record because saveMS() copies them from there,
  // not from r.
  if (ok_ && d->mode == 1) {
    wizard_->setText(&d->t_satz, tevq_kesa_ms_fmt_cents(r.t_satz).c_str());
    wizard_->setText(&d->brutto, tevq_kesa_ms_fmt_cents(r.brutto).c_str());
    wizard_->setText(&d->netto, tevq_kesa_ms_fmt_cents(r.netto).c_str());
  }
  // In mode 2 the planned date comes from the file, so saveMS() writes the stored date back
  // unchanged.
  if (ok_ && d->mode == 2 && p) wizard_->setText(&d->term, p->msgz_plan_term);
  const std::string text =
      tevq_kesa_ms_result_text(d, r, pnr, p ? p->name : "", p ? p->vname : "");
  wizard_->setFinishEnabled(this, ok_);
  wizard_->finishButton()->setVisible(ok_);
  browser_->setHtml(tevq_l1(text));
}

int tevqKesaPersMsWizardAusw::saveMS() {
  const char *where = "tevqKesaPersMsWizardAusw::saveMS()";
  if (!ok_) return 1;
  tevqKesaIf *k = wizard_->kesaIf();
  // Saving comes before the read below, so that the document and its stamp describe the file as
  // this save left it.
  if (k->save(true, true, nullptr) != 0) {
    tevq_err("%s: tevqKesa::save() fails", where);
    return 1;
  }
  const int pnr = k->currentPnr();
  std::string path;
  tev_file_stamp stamp;
  MsAuswDoc doc(pnr > 0 ? tevqKesaBenefitReadMaster(k, pnr, &path, tevqKesaBenefitErrStack(),
                                                    &stamp)
                        : nullptr);
  if (!doc) {
    tevq_err("%s: personalParse() fails", where);
    return 1;
  }
  // Only the master file carries the supplement: wage sums and recalculations
  // keep what they were written with.
  const pers_ms_data *d = wizard_->data();
  l_xml2_el_personal *p = doc->personal;
  ke_xml_set_text(&p->fl_msgz, "on");
  ke_xml_set_text(&p->msgz_plan_term, d->term ? d->term : "");
  ke_xml_set_text(&p->msgz_s_frist_beg, s_frist_beg.c_str());
  ke_xml_set_text(&p->msgz_s_frist_end, s_frist_end.c_str());
  ke_xml_set_text(&p->msgz_t_satz, d->t_satz ? d->t_satz : "");
  ke_xml_set_text(&p->msgz_brutto, d->brutto ? d->brutto : "");
  ke_xml_set_text(&p->msgz_netto, d->netto ? d->netto : "");
  // The stamp from the read lets the save report TEV_ERR_FILE_CHANGED. That case gets its own
  // message to the user; the other failures are just logged.
  if (savePersonalXMLChecked(p, path.c_str(), k->currentFkn(), KE_PERSONAL_TYPE, &stamp,
                             tevqKesaBenefitErrStack()) != 0) {
    // The wizard stays on its summary with what was entered.
    if (tev_err_has_code(tevqKesaBenefitErrStack(), TEV_ERR_FILE_CHANGED))
      tevqKesaPers::tellChangedElsewhere(path, pnr, p);
    tevq_err("%s: savePersonalXML() fails", where);
    return 1;
  }
  if (tevqKesaLog *log = k->log()) log->fileSaved(path.c_str());
  k->emitPersChanged();
  return 0;
}

/*
 * Asks for the personnel number of a returning employee, checks it and builds the copied record.
 * install() hands a factory to the base class, which is how the dialog is reached through its
 * interface. The OK button runs on_ok(), which calls validate() and keeps the dialog open while
 * the number is refused. cp() belongs after acceptance and reads the same number field again. The
 * reuse box changes both steps: validate() then passes without a check, and cp() must not be
 * called.
 */
#include "tevqKesaCpPersonal.h"

#include <sys/stat.h>

#include <QFrame>
#include <QLabel>
#include <string>

#include "ke_xml_a1.h"
#include "ke_xml_eau.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaPnrVorschlag.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

tevqKesaPersCpPersonalIf *cpPersonalCreate(tevqKesaIf *kesa, int pnr, const char *name,
                                           bool reuseAllowed, QWidget *parent) {
  return new tevqKesaCpPersonal(kesa, pnr, name, reuseAllowed, parent);
}

// Returns 0 both for a blank field and for text that is no number, so the lower bound in
// validate() refuses both. Leading zeros are plain decimal: "000042" gives 42.
long cpPersonalNumber(const tevqKesaLineEdit *le) {
  const QString t = le->text().trimmed();
  return t.isEmpty() ? 0 : t.toLong(nullptr, 10);
}

}  // namespace

void tevqKesaCpPersonal::install() { tevqKesaPersCpPersonal::install(cpPersonalCreate); }

tevqKesaCpPersonal::tevqKesaCpPersonal(tevqKesaIf *kesa, int oldPnr, const char *name,
                                       bool reuseAllowed, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "cp_personal", true), oldPnr_(oldPnr) {
  setFixedSize(400, 140);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Wiedereintritt"));
  auto *lbShow = new QLabel(QStringLiteral("Wiedereintritt Mitarbeiter:"), this);
  lbShow->setGeometry(10, 2, 380, 16);
  leShow_ = new tevqKesaLineEdit(this, "le_show", tevQLineEdit::Text);
  leShow_->setGeometry(10, 20, 380, 20);
  leShow_->setReadOnly(true);
  // The name is taken as Latin-1 bytes, and a null name shows the number alone.
  leShow_->setText(QString::asprintf("%06d ", oldPnr) + QString::fromLatin1(name ? name : ""));
  auto *lbPnr = new QLabel(QStringLiteral("neue Pers.Nr.:"), this);
  lbPnr->setGeometry(10, 55, 88, 15);
  le_pnr = new tevqKesaLineEdit(this, "le_pnr", tevQLineEdit::UInt);
  le_pnr->setGeometry(106, 50, 75, 20);
  le_pnr->setMaxLength(6);
  le_pnr->setMinVal(1);
  le_pnr->setBlankIfZero(true);
  le_pnr->setAllowEmpty(false);
  le_pnr->setPadChar('0');
  le_pnr->setPadLeft();
  pbWizard_ = new tevqKesaPushButtonWizard(this);
  pbWizard_->setGeometry(180, 50, 20, 20);
  cbReuse_ = new tevqKesaCheckBox("gleiche Pers.Nr. verwenden", this);
  cbReuse_->setGeometry(205, 50, 190, 20);
  // The box is created even when reuse is not allowed, because reusePnr() reads it
  // unconditionally. Hidden, it can't be ticked by the user, so the dialog stays on the path with
  // a new number.
  cbReuse_->setVisible(reuseAllowed);
  auto *line = new QFrame(this);
  line->setGeometry(2, 90, 396, 4);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto *cancel = new tevqKesaPushButton("Abbrechen", this);
  cancel->setGeometry(240, 105, 70, 25);
  cancel->setShortcut(QKeySequence(Qt::Key_F12));
  pbOk_ = new tevqKesaPushButton("Anlegen", this);
  pbOk_->setGeometry(320, 105, 70, 25);
  pbOk_->setShortcut(QKeySequence(Qt::Key_F4));
  // Return walks from the number to the OK button.
  auto *nav = new tevqKesaDialogNav(-1, this);
  le_pnr->setNav(nav, 0);
  pbOk_->setNav(nav, 0);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaCpPersonal::on_ok);
  connect(pbWizard_, &QPushButton::clicked, this, &tevqKesaCpPersonal::on_pb_pnr_wizard);
  connect(cbReuse_, &QCheckBox::toggled, this, &tevqKesaCpPersonal::on_cb_reuse_toggled);
  le_pnr->setFocus();
  // validate() and cp() dereference kesa without a check, so a dialog whose isValid() is false
  // must not get as far as either.
  valid_ = kesa != nullptr;
}

bool tevqKesaCpPersonal::reusePnr() const { return cbReuse_->isChecked(); }

void tevqKesaCpPersonal::on_ok() {
  // validate() returns true for a refusal, so this return leaves the dialog open with the input
  // intact.
  if (validate()) return;
  accept();
}

// Ticking shows the old number and locks both ways of changing it; unticking empties the field, so
// the old number can't slip through as a new one.
void tevqKesaCpPersonal::on_cb_reuse_toggled(bool on) {
  if (on)
    le_pnr->setText(QString::asprintf("%06d", oldPnr_));
  else
    le_pnr->clear();
  le_pnr->setEnabled(!on);
  pbWizard_->setEnabled(!on);
  pbOk_->setText(on ? "Speichern" : "Anlegen");
}

void tevqKesaCpPersonal::on_pb_pnr_wizard() {
  auto *dlg = new tevqKesaPnrVorschlag(kesa);
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    const int n = dlg->getSelected();
    // A selection of 0 or less leaves the typed number as it was. The proposal only fills the
    // field; on_ok() still checks it like typed input.
    if (n > 0) le_pnr->setText(QString::asprintf("%06d", n));
  }
  delete dlg;
  raise();
  activateWindow();
}

bool tevqKesaCpPersonal::validate() {
  // With reuse the old number is expected to have a file already, so the check for a taken number
  // below would refuse it.
  if (reusePnr()) return false;
  const long n = cpPersonalNumber(le_pnr);
  if (n < 1 || n > tevqKesaPnrVorschlag::kMaxPnr) {
    tevq_validate_err(le_pnr, "Bitte geben Sie eine Personalnummer zwischen 1 und 999999 an.");
    return true;
  }
  // A number counts as taken when a personnel file for it exists in the current month, year and
  // directory; other months are not looked at here.
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, static_cast<int>(n), kesa->currentMo(),
                              kesa->currentYear(), kesa->currentZrDir());
  struct stat sb;
  if (::stat(path.c_str(), &sb) != 0) return false;
  char name[64] = "", first[64] = "";
  // isDel only adds a note to the message: the number of a record marked as deleted is refused
  // like any other taken number.
  int pnr = 0, isDel = 0, reserved = 0, hasExit = 0;
  if (personalNameXML(path.c_str(), kesa->currentFkn(), name, sizeof name, first, sizeof first,
                      &pnr, &isDel, &reserved, &hasExit, wd_err_anchor()) != 0) {
    tevq_err("%s: personalNameXML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    // An unreadable file still occupies the number, so the refusal stands and the message shows
    // "?" in place of the name.
    std::snprintf(name, sizeof name, "%s", "?");
    first[0] = 0;
  } else if (kesa->log()) {
    kesa->log()->fileLoaded(path.c_str());
  }
  // The box shows rich text: the names as stored, markup characters included.
  const std::string shownName = tevq_html_latin1(tevq_l1(name).toHtmlEscaped());
  const std::string shownFirst = tevq_html_latin1(tevq_l1(first).toHtmlEscaped());
  tevq_validate_err(le_pnr, "Personalnummer ist bereits vergeben!\n(%s, %s%s)", shownName.c_str(),
                    shownFirst.c_str(), isDel ? " - gelöscht" : "");
  return true;
}

// Returns a new record that the caller owns, or nullptr when the old file can't be parsed. The
// number is not checked again, so validate() must have accepted it first.
pers_userdata *tevqKesaCpPersonal::cp() {
  TEVQ_ASSERT(!reusePnr());
  TEVQ_ASSERT(!le_pnr->text().isEmpty());
  const int n = static_cast<int>(cpPersonalNumber(le_pnr));
  // The source is the file of oldPnr_, not of the number in the field; the new number is only
  // written into the copy in memory.
  const std::string path = tevqKesaSpool::fileName(
      SPOOL_FT_PERSONAL, oldPnr_, kesa->currentMo(), kesa->currentYear(), kesa->currentZrDir());
  ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), wd_err_anchor());
  if (!doc || !doc->personal) {
    if (doc) ke_xml_personal_free(doc);
    tevq_err("%s: personalParse() fails", TEV_LOC);
    return nullptr;
  }
  pers_userdata *pu = pers_userdata_new();
  pu->pnr = n;
  pu->month = kesa->currentMo();
  pu->year = kesa->currentYear();
  pu->type = SPOOL_FT_PERSONAL;
  pu->permitted = true;
  pu->p = doc->personal;
  // The element now belongs to pu. Without clearing this pointer, freeing doc would take the
  // element with it and leave pu->p dangling.
  doc->personal = nullptr;
  ke_xml_personal_free(doc);
  l_xml2_el_personal *p = pu->p;
  char num[16];
  std::snprintf(num, sizeof num, "%06d", n);
  // The number is stored twice, in pu->pnr and as six-digit text in the element, and both must
  // agree: 42 becomes "000042".
  ke_xml_set_text(&p->pnr, num);
  ke_xml_set_text(&p->edat, nullptr);
  ke_xml_set_text(&p->adat, nullptr);
  tev_xml2_el_list_free(p->erst_list, l_xml2_el_personal_erst_free);
  // Each freed list or element is set to nullptr at once, since the record lives on and a later
  // free or write would otherwise follow a dead pointer.
  p->erst_list = nullptr;
  tev_xml2_el_list_free(p->a1_antrag_list, l_xml2_el_a1_antrag_free);
  p->a1_antrag_list = nullptr;
  tev_xml2_el_list_free(p->eau_abfrage_list, l_xml2_el_eau_abfrage_free);
  p->eau_abfrage_list = nullptr;
  l_xml2_el_personal_vw_free(p->vw);
  p->vw = nullptr;
  // The copy is the clerk's own record, not the import's: the clean-ups of
  // the import that made the former employee neither roll it back nor delete
  // it. The link to the customer's personnel number stays.
  ke_xml_set_text(&p->kunde_quellmark_dorvin_is_imp, nullptr);
  ke_xml_set_text(&p->kunde_quellmark_dorvin_is_cr, nullptr);
  return pu;
}

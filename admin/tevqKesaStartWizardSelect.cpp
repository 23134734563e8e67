/*
 * Shows the first page of the start wizard: four exclusive radio buttons and, below them, a text
 * that explains the current choice. Every click leads through rb_clicked() to showDesc(), which
 * asks getSelected() and picks the text by its number. The wizard reads the same number. Two of
 * the choices depend on the rights or data that kesa reports, so without a kesa they stay
 * disabled.
 */
#include "tevqKesaStartWizardSelect.h"

#include <QButtonGroup>
#include <QLabel>

#include "tevQButtonGroup.h"
#include "tevqKesaIf.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaSpool.h"
#include "tev_estack.h"
#include "tevq_err.h"

namespace {

tevqKesaRadioButton *start_select_button(QWidget *page, const char *text, int x, int y, int w,
                                         const char *help) {
  auto *rb = new tevqKesaRadioButton(text, page);
  rb->setGeometry(x, y, w, 20);
  rb->setHelp(help);
  return rb;
}

}  // namespace

tevqKesaStartWizardSelect::tevqKesaStartWizardSelect(QWidget *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, "start_wizard_select"), group_(new tevQButtonGroup(nullptr)) {
  resize(400, 250);
  initOnlineHelp("start_wizard_select", nullptr, false);
  auto *question = new QLabel(QString::fromLatin1("Was möchten Sie tun?"), this);
  question->setGeometry(10, 10, 380, 25);
  rb_create = start_select_button(this, "Neue Firma anlegen", 10, 40, 300, ":rb_create");
  rb_muster = start_select_button(this, "mit Musterdaten arbeiten", 10, 65, 350, ":rb_muster");
  rb_import = start_select_button(this, "Datei von t.e.v. importieren", 10, 90, 300, ":rb_import");
  rb_restore = start_select_button(this, "Datensicherung einlesen", 10, 115, 300, ":rb_restore");
  group_->group()->setExclusive(true);
  // These ids run 1 to 4 and are not the numbers of getSelected(): rb_muster has id 2 here but is
  // reported as 5.
  group_->insert(rb_create, 1);
  group_->insert(rb_muster, 2);
  group_->insert(rb_import, 3);
  group_->insert(rb_restore, 4);
  rb_create->setChecked(true);
  // The sample company to work with, or the administrator, for whom the
  // main window writes it into the data directory.
  rb_muster->setEnabled(kesa && kesa->spool() &&
                        (kesa->spool()->exists(299998, 0, 0) || kesa->userIsRoot()));
  rb_restore->setEnabled(kesa && kesa->userIsRoot());
  connect(group_.get(), &tevQButtonGroup::clicked, this, &tevqKesaStartWizardSelect::rb_clicked);
  lb_desc = new QLabel(this);
  lb_desc->setGeometry(10, 150, 380, 90);
  lb_desc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lb_desc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lb_desc->setWordWrap(true);
  // Checking a button from code emits no clicked signal, so the first text is set by hand. lb_desc
  // must exist by then.
  showDesc();
}

// Defined here because group_ needs the complete tevQButtonGroup to delete it, and the header only
// declares that class.
tevqKesaStartWizardSelect::~tevqKesaStartWizardSelect() = default;

// Reads the buttons themselves, not the group. The constructor checks one and the group is
// exclusive, so the end is reached only if that rule is broken.
int tevqKesaStartWizardSelect::getSelected() const {
  if (rb_create->isChecked()) return 1;
  if (rb_muster->isChecked()) return 5;
  if (rb_import->isChecked()) return 3;
  if (rb_restore->isChecked()) return 4;
  tevq_err("%s: unrecoverable Error - abort", TEV_LOC);
  TEVQ_ASSERT(!"a choice");
  return 0;
}

void tevqKesaStartWizardSelect::showDesc() {
  const char *text = "";
  switch (getSelected()) {
    case 1: text = "Neuanlage einer Firma zur Lohnabrechnung."; break;
    case 5: text = "Mit Musterdaten arbeiten um KesaOnline kennenzulernen."; break;
    case 3:
      text = "Wenn Sie vom t.e.v. Kontorix eine Datei zum Import erhalten haben, können Sie diese mit "
             "dieser Auswahl einlesen.";
      break;
    case 4:
      text = "Wenn Sie bereits eine Datensicherung mit KesaOnline erstellt haben, können Sie diese "
             "über diese Auswahl einlesen.";
      break;
  }
  lb_desc->setText(QString::fromLatin1(text));
}

// The id is ignored, since showDesc() works with the numbers of getSelected().
void tevqKesaStartWizardSelect::rb_clicked(int) { showDesc(); }

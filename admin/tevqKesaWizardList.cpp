/*
 * Offers the assistants that fit either the company or an employee and starts the chosen one.
 * fill() picks the rows from a static table by the firma mark and the active modules, and each
 * list item points back to its table row. Moving through the list shows that row's description.
 * Double click, Return and the Start button all end in on_pb_exec(), which hides the list, hands
 * the row to the runner and then closes the dialog. The runner is a replaceable function shared by
 * all instances.
 */
#include "tevqKesaWizardList.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>

#include <memory>

#include "tevQListViewItem.h"
#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaBenefitFiles.h"
#include "tevqKesaFirma.h"
#include "tevqKesaKrWizard.h"
#include "tevqKesaPersPkwWizard.h"
#include "tevqKesaPersRadWizard.h"
#include "tevqKesaPersBavWizard.h"
#include "tevqKesaPersMsWizard.h"
#include "tevqKesaPersSv23cWizard.h"
#include "tevqKesaPushButton.h"

// The columns are id, firma mark, required module or null, caption and description. The id selects
// the branch in wizardListRunDefault(). fill() stops at id 0, so the last row must stay last and
// no real row may use 0. List items keep pointers into this table.
const tevq_kesa_wizard_list_row tevq_kesa_wizard_list_tab[] = {
    {1, 0, nullptr, "Firmenwagen zur privaten Nutzung",
     "<qt><p>&Uuml;ber diesen Assistenten werden s&auml;mtliche notwendigen Lohnarten, die sich "
     "durch die Nutzung eines Firmenwagens durch den Mitarbeiter ergeben, von KesaOnline "
     "ermittelt und automatisch in die Registerkarten <i>\"Personal&gt;Stammdaten&gt;"
     "Lohnarten\"</i> eingetragen.</p><p>Der Assistent kann nur die Standardf&auml;lle abbilden "
     "und die Berechnungsergebnisse sind immer unverbindlich. Beachten Sie daher bitte, dass die "
     "durch den Assistenten ermittelten Werte in jedem Fall nochmals von Ihnen gepr&uuml;ft "
     "werden sollten.</p></qt>"},
    {10, 0, nullptr, "Jobfahrrad zur privaten Nutzung",
     "<qt><p>&Uuml;ber diesen Assistenten werden s&auml;mtliche notwendigen Lohnarten, die sich "
     "durch die Nutzung eines Jobrades durch den Mitarbeiter ergeben, von KesaOnline "
     "ermittelt und automatisch in die Registerkarten <i>\"Personal&gt;Stammdaten&gt;"
     "Lohnarten\"</i> eingetragen.</p><p>Der Assistent kann nur die Standardf&auml;lle abbilden "
     "und die Berechnungsergebnisse sind immer unverbindlich. Beachten Sie daher bitte, dass die "
     "durch den Assistenten ermittelten Werte in jedem Fall nochmals von Ihnen gepr&uuml;ft "
     "werden sollten.</p></qt>"},
    {3, 0, "ass_ms", "Mutterschaftsgeld",
     "Anlage und Ermittlung der H&ouml;he der Ausgleichszahlung des Mutterschaftsgeldes und "
     "Bestimmung der kalendarischen Dauer der Zahlung, "},
    {5, 0, "ass_23c", "SV-pflichtiges Einkommen nach Par.23C",
     "SV-pflichtige Einnahmen nach &sect; 23C. "},
    {9, 0, "bav", "BAV", "<qt><p>Assistent für BAV</p></qt>"},
    {7, 1, nullptr, "Kontierung",
     "Der Buchungsbeleg dient der Finanzbuchhaltung als Arbeitserleichterung und ermöglicht die "
     "korrekte Verbuchung aller Aufwendungen, Verbindlichkeiten und Verrechnungen."},
    {0, 0, nullptr, nullptr, nullptr}};

namespace {

// The wizards of the benefit and account-assignment layers that are not part
// of this build yet tell the user so.
void wizardListRunDefault(tevqKesaIf *kesa, const tevq_kesa_wizard_list_row &row) {
  if (row.id == 5) {
    auto wizard = std::make_unique<tevqKesaPersSv23cWizard>(kesa);
    tevq_execDialog(wizard.get());
    wizard->close();
    return;
  }
  // The benefit wizards write the employee's files: they open only for an
  // employee whose files may be changed.
  if (row.id == 1 || row.id == 10 || row.id == 3) {
    // The guard comes before the wizard is created, so a refusal leaves nothing to clean up.
    if (!tevqKesaBenefitGuard(kesa)) return;
    std::unique_ptr<tevqKesaWizard> wizard;
    if (row.id == 1)
      wizard = std::make_unique<tevqKesaPersPkwWizard>(kesa);
    else if (row.id == 3)
      wizard = std::make_unique<tevqKesaPersMsWizard>(kesa);
    else
      wizard = std::make_unique<tevqKesaPersRadWizard>(kesa);
    tevq_execDialog(wizard.get());
    wizard->close();
    return;
  }
  if (row.id == 9) {
    if (!tevqKesaPersBavWizard::mayOpen(kesa)) return;
    auto wizard = std::make_unique<tevqKesaPersBavWizard>(kesa);
    // mayOpen() is asked first, but the constructor can still fail. The wizard is then closed
    // without being run.
    if (wizard->isConstructed()) tevq_execDialog(wizard.get());
    wizard->close();
    return;
  }
  if (row.id == 7) {
    if (!tevqKesaKrWizard::mayOpen(kesa)) return;
    auto wizard = std::make_unique<tevqKesaKrWizard>(kesa);
    if (wizard->isOk()) tevq_execDialog(wizard.get());
    wizard->close();
    return;
  }
  // Reached by an id without a branch above. All ids now in the table have one, so this catches a
  // row that is added without its branch.
  tevq_stdInfo("Der Assistent \"%s\" ist in dieser Version noch nicht verfügbar.", row.caption);
}

// Null means wizardListRunDefault(). It is global, so a runner set once holds for every list until
// setRunner() is called again, and setRunner(nullptr) brings the default back.
tevqKesaWizardList::Runner g_wizardListRunner = nullptr;

constexpr const char *kWizardListPkwInfo =
    "<qt>Bitte beachten Sie, da&szlig; dieser Assistent nur die Standardf&auml;lle der "
    "Privatnutzung von Firmen-PKW unterst&uuml;tzt.<br/>F&uuml;r Sonderf&auml;lle wie z.B. "
    "Wochenendheimfahrten bei Pendlern, Zuzahlungen von Arbeitnehmern zum Anschaffungspreis "
    "etc., wenden Sie sich bitte an unsere Hotline.</qt>";

}  // namespace

void tevqKesaWizardList::setRunner(Runner runner) { g_wizardListRunner = runner; }

// Opens the list for the company. Nothing is shown unless saving succeeds, so no assistant starts
// from files older than the open windows.
void tevqKesaWizardList::showForFirma(QWidget *parent, tevqKesaIf *kesa) {
  if (!kesa) return;
  // The open windows are saved first: the wizards read and write the files.
  if (kesa->save(true, true, nullptr) != 0) {
    // In this case the method ends silently. Other failures are logged and reported as an internal
    // error.
    if (tevqKesaIf::saveToldClerk()) return;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  auto list = std::make_unique<tevqKesaWizardList>(parent, kesa, true);
  tevq_execDialog(list.get());
  list->close();
}

void tevqKesaWizardList::installFirmaOpener() {
  // Registers showForFirma() with tevqKesaFirma, which can then open the list through the hook.
  tevqKesaFirma::setWizardListHook(&tevqKesaWizardList::showForFirma);
}

tevqKesaWizardList::tevqKesaWizardList(QWidget *parent, tevqKesaIf *kesa, bool firma)
    : tevqKesaDialog(parent, kesa, "wizard_list", true), firma_(firma) {
  setWindowTitle(QStringLiteral("Assistenten"));
  setFixedSize(480, 370);
  auto *nav = new tevqKesaDialogNav(-1, this);
  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 10, 460, 120);
  lv_->setColumnCount(1);
  lv_->setHeaderLabels({QStringLiteral("Assistent")});
  lv_->setRootIsDecorated(false);
  lv_->header()->setStretchLastSection(true);
  lv_->setToolTip(QStringLiteral("Auswahl durch Doppelklick/Enter"));
  lbDesc_ = new QLabel(this);
  lbDesc_->setGeometry(10, 150, 460, 150);
  lbDesc_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lbDesc_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  lbDesc_->setWordWrap(true);
  // Some descriptions contain entities such as &sect; but no tags. Qt's automatic detection looks
  // for tags and would show such entities as plain text, so the format is fixed.
  lbDesc_->setTextFormat(Qt::RichText);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, 320, 476, 4);
  pbExec_ = new tevqKesaPushButton("Start", this);
  pbExec_->setObjectName(QStringLiteral(":pb_exec"));
  pbExec_->setGeometry(300, 335, 80, 25);
  pbExec_->setNav(nav, 0);
  pbCancel_ = new tevqKesaPushButton("Schließen", this);
  pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel_->setGeometry(390, 335, 80, 25);
  pbCancel_->setAccel(Qt::Key_F12);
  pbCancel_->setNav(nav, 0);
  initOnlineHelp("assi_list");

  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { lvCurrentChanged(it); });
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { lvSelected(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaWizardList::lvSelected);
  connect(pbExec_, &QPushButton::clicked, this, &tevqKesaWizardList::on_pb_exec);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaWizardList::reject);
  // Filling makes the first row current and writes its description, so the label and the
  // connections must exist before this.
  fill();
  // Runs once the event loop is active, so the list gets the focus after the constructor has
  // finished.
  QTimer::singleShot(0, this, &tevqKesaWizardList::init);
}

tevqKesaWizardList::~tevqKesaWizardList() = default;

void tevqKesaWizardList::init() { lv_->setFocus(); }

// Null for a null item or one of another class. The callers therefore need no check of their own
// on the item's type.
const tevq_kesa_wizard_list_row *tevqKesaWizardList::rowOf(QTreeWidgetItem *item) {
  auto *it = dynamic_cast<tevQListViewItem *>(item);
  return it ? static_cast<const tevq_kesa_wizard_list_row *>(it->userData()) : nullptr;
}

void tevqKesaWizardList::fill() {
  lv_->clear();
  lv_->setSortingEnabled(false);
  for (const tevq_kesa_wizard_list_row *r = tevq_kesa_wizard_list_tab; r->id; ++r) {
    // With the present table the company list can show only Kontierung, id 7. The employee list
    // shows ids 1 and 10, plus 3, 5 and 9 if their modules are active.
    if (r->firma != (firma_ ? 1 : 0)) continue;
    if (r->module && !(kesa && kesa->isModuleActivate(r->module, -1))) continue;
    auto *it = new tevQListViewItem(lv_, {QString::fromLatin1(r->caption)});
    // The cast only fits the setter's type. rowOf() makes the pointer const again, and the row is
    // never written to.
    it->setUserData(const_cast<tevq_kesa_wizard_list_row *>(r), nullptr);
  }
  lv_->sortItems(0, Qt::AscendingOrder);
  // If no row fits, there is no current item, the description stays empty and Start does nothing.
  if (QTreeWidgetItem *first = lv_->topLevelItem(0)) {
    lv_->setCurrentItem(first);
    lv_->scrollToItem(first);
    first->setSelected(true);
    lvCurrentChanged(first);
  }
}

void tevqKesaWizardList::lvCurrentChanged(QTreeWidgetItem *item) {
  const tevq_kesa_wizard_list_row *r = rowOf(item);
  lbDesc_->setText(r ? QString::fromLatin1(r->desc) : QString());
}

// The item is ignored, because on_pb_exec() works with the current row.
void tevqKesaWizardList::lvSelected(QTreeWidgetItem *) { on_pb_exec(); }

void tevqKesaWizardList::on_pb_exec() {
  QTreeWidgetItem *item = lv_->currentItem();
  if (!item) return;
  const tevq_kesa_wizard_list_row *r = rowOf(item);
  if (!r) return;
  // The same test as in fill(), repeated at the start. Without a kesa, a row that needs a module
  // does not run.
  if (r->module && !(kesa && kesa->isModuleActivate(r->module, -1))) return;
  if (r->id == 1 && kesa) kesa->showConditionalInfo(TEVQ_KESA_CINFO_CAR_WIZARD, false, kWizardListPkwInfo);
  // The list leaves the screen before the assistant opens. The runner returns no result, so the
  // dialog is accepted afterwards even if the assistant was cancelled or refused to open.
  hide();
  (g_wizardListRunner ? g_wizardListRunner : wizardListRunDefault)(kesa, *r);
  accept();
}

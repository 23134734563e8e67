/*
 * Lets the user choose a company and one of two access levels for it. Each entry in the box
 * carries the address of a key-ring entry owned by the caller, so that ring must stay alive and
 * unchanged while the dialog is in use. Übernehmen and F4 go through complete() and validate().
 * Once the dialog is accepted, getSelection() builds a separate copy from the chosen entry and the
 * radio buttons, and the original is not altered.
 */
#include "tevqKesaUserAccess.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "ke_xml_keyring.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaRadioButton.h"
#include "tevqReadOnlyInput.h"
#include "tevq_err.h"
#include "tevq_kesa_user_firma_text.h"
#include "tevq_validate_err.h"

namespace {

// The number is padded to six digits, so 42 with the name "Muster" gives "000042 Muster". Text
// beyond 511 characters is cut off.
QString userAccessItemText(const tevqKesaIf *kesa, const ke_xml_key_firma *entry) {
  char buf[512];
  snprintf(buf, sizeof buf, "%06d %s", userFirmaFkn(entry), userFirmaName(kesa, entry).c_str());
  return QString::fromLatin1(buf);
}

}  // namespace

tevqKesaUserAccess::tevqKesaUserAccess(QWidget *parent, tevqKesaIf *kesa, ke_xml_key_firma *entry,
                                       ke_xml_keyring *source, ke_xml_keyring *taken)
    : tevqKesaDialog(parent, kesa, "user_access", true) {
  setWindowTitle(entry ? QStringLiteral("Zugriffsberechtigung")
                       : QStringLiteral("Zugriffsberechtigung (Neu)"));
  setFixedSize(300, 140);
  (new QLabel(QStringLiteral("Firma:"), this))->setGeometry(10, 8, 280, 15);
  cbxFkn_ = new QComboBox(this);
  cbxFkn_->setObjectName(QStringLiteral(":cbx_fkn"));
  cbxFkn_->setGeometry(10, 25, 280, 20);
  (new QLabel(QStringLiteral("Zugriff:"), this))->setGeometry(10, 55, 52, 20);
  rbFull_ = new tevqKesaRadioButton("vollständig", this);
  rbFull_->setObjectName(QStringLiteral(":rb_access_full"));
  rbFull_->setGeometry(65, 55, 100, 20);
  rbRestricted_ = new tevqKesaRadioButton("eingeschränkt", this);
  rbRestricted_->setObjectName(QStringLiteral(":rb_access_restricted"));
  rbRestricted_->setGeometry(170, 55, 125, 20);
  auto *group = new QButtonGroup(this);
  group->setExclusive(true);
  group->addButton(rbFull_);
  group->addButton(rbRestricted_);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, 85, 296, 4);
  auto *pbCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  pbCancel->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel->setGeometry(125, 105, 80, 25);
  auto *pbOk = new QPushButton(QStringLiteral("Übernehmen"), this);
  pbOk->setObjectName(QStringLiteral(":pb_ok"));
  pbOk->setGeometry(210, 105, 80, 25);
  pbOk->setDefault(true);
  connect(pbCancel, &QPushButton::clicked, this, &tevqKesaUserAccess::reject);
  connect(pbOk, &QPushButton::clicked, this, &tevqKesaUserAccess::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
          &tevqKesaUserAccess::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          &tevqKesaUserAccess::reject);
  initOnlineHelp("user_access");

  if (entry) {
    // An entry being changed keeps its company, shown read-only.
    addItem(entry);
    tevqReadOnlyInput::set(cbxFkn_, true);
  } else {
    // An empty first line keeps any company from being preselected. It carries no entry, and
    // validate() refuses it by its empty text.
    cbxFkn_->addItem(QString());
    for (xml2_list *l = source ? source->firma_list : nullptr; l; l = l->next) {
      auto *fp = static_cast<ke_xml_key_firma *>(l->v);
      TEVQ_ASSERT(fp);
      // Leaves out companies the user already has, compared by number. Without taken, all
      // companies of source are offered.
      if (taken && ke_xml_keyring_find_firma(taken, userFirmaFkn(fp))) continue;
      addItem(fp);
    }
  }
  // Any flag that is present selects restricted access, whatever its text. A new entry starts with
  // full access.
  tevqKesaRadioButton *access = entry && entry->fl_restricted ? rbRestricted_ : rbFull_;
  access->setChecked(true);
  if (entry)
    access->setFocus();
  else
    cbxFkn_->setFocus();
  constructed_ = true;
}

tevqKesaUserAccess::~tevqKesaUserAccess() = default;

// Stores the address as a number in the item's data. The box does not own the entry. validate()
// and getSelection() must read it back as the same type.
void tevqKesaUserAccess::addItem(ke_xml_key_firma *entry) {
  cbxFkn_->addItem(userAccessItemText(kesaIf(), entry),
                   QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
}

bool tevqKesaUserAccess::validate() {
  if (cbxFkn_->currentText().isEmpty()) {
    tevq_validate_err(cbxFkn_, "Die Firma muss ausgewählt werden.");
    return true;
  }
  // The empty line was refused above, so the chosen item must carry an entry.
  auto *fp = reinterpret_cast<ke_xml_key_firma *>(cbxFkn_->currentData().value<quintptr>());
  TEVQ_ASSERT(fp);
  // Companies of the customer list take no access rights of their own.
  if (kesaIf() && kesaIf()->isPlenkFkn(userFirmaFkn(fp))) {
    tevq_validate_err(cbxFkn_,
                      "Für diese Firma können keine Zugriffsberechtigungen vergeben werden (KE-455).");
    return true;
  }
  return false;
}

void tevqKesaUserAccess::complete() {
  if (validate()) return;
  accept();
}

// Call it only after the dialog was accepted, since the empty line has no entry to copy. Each call
// makes a new copy, which the caller must free or pass on.
ke_xml_key_firma *tevqKesaUserAccess::getSelection() {
  auto *fp = reinterpret_cast<ke_xml_key_firma *>(cbxFkn_->currentData().value<quintptr>());
  TEVQ_ASSERT(fp);
  auto *sel = static_cast<ke_xml_key_firma *>(ke_xml_key_firma_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(sel, fp, ke_xml_key_firma_desc, 0);
  // The copy brings its own flag from the source entry. It is freed before the radio buttons
  // decide the new value.
  tev_free(sel->fl_restricted);
  sel->fl_restricted = rbRestricted_->isChecked() ? tev_strdup("1") : nullptr;
  return sel;
}

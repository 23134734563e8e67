#include "tevqKesaImportWizardKey.h"

#include <QLabel>

#include "tevqKesaLineEdit.h"

tevqKesaImportWizardKey::tevqKesaImportWizardKey(QWidget *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, "import_wizard_key") {
  resize(400, 210);
  initOnlineHelp("import_wizard_key", nullptr, false);
  le_key = new tevqKesaLineEdit(this, "le_key", tevQLineEdit::Text);
  le_key->setGeometry(10, 25, 380, 20);
  le_key->setLabel("Datenschlüssel:");
  le_key->setHelp(":le_key");
  le_key->setFocus();
  // The wizard gives the page the focus when it shows it: it goes to the field.
  setFocusProxy(le_key);
  auto *info = new QLabel(this);
  info->setGeometry(10, 70, 380, 130);
  info->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  info->setWordWrap(true);
  connect(le_key, &QLineEdit::textChanged, this, &tevqKesaImportWizardKey::on_le_key);
  // Return in the field comes here instead of going to the wizard.
  le_key->setKeyOptions(le_key->keyOptions() | tevqKesaLineEdit::KeyReturnOnly);
  connect(le_key, &tevqKesaLineEdit::keyReturn, this, &tevqKesaImportWizardKey::on_le_key_return);
}

const char *tevqKesaImportWizardKey::key() {
  value_ = le_key->valLatin1();
  return value_.empty() ? nullptr : value_.c_str();
}

void tevqKesaImportWizardKey::on_le_key(const QString &) { emit keyChanged(); }

void tevqKesaImportWizardKey::on_le_key_return() {
  if (key()) emit keyEntered();
}

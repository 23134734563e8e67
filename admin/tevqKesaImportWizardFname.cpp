/*
 * Lets the user type a file name or pick one in a chooser, and tells the wizard by two signals:
 * fnameChanged for an edit, fnameEntered for a name to go on with. The field holds the name, and
 * fname() reads it anew on each call. The chooser and the last folder are static, so they are
 * shared by all pages of this type and outlive each wizard.
 */
#include "tevqKesaImportWizardFname.h"

#include <QFileDialog>
#include <QLabel>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButtonPixmap.h"

namespace {

// The folder of the last file chosen, for the program's lifetime.
QString &import_fname_folder() {
  static QString folder;
  return folder;
}

tevqKesaImportWizardFname::Chooser &import_fname_chooser() {
  static tevqKesaImportWizardFname::Chooser chooser;
  return chooser;
}

}  // namespace

void tevqKesaImportWizardFname::setChooser(Chooser chooser) { import_fname_chooser() = std::move(chooser); }
QString tevqKesaImportWizardFname::rememberedFolder() { return import_fname_folder(); }

tevqKesaImportWizardFname::tevqKesaImportWizardFname(QWidget *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, "import_wizard_fname") {
  resize(400, 210);
  initOnlineHelp("import_wizard_fname", nullptr, false);
  le_fname = new tevqKesaLineEdit(this, "le_fname", tevQLineEdit::Text);
  le_fname->setGeometry(10, 25, 355, 20);
  le_fname->setLabel("Dateiname:");
  le_fname->setHelp(":le_fname");
  le_fname->setFocus();
  // The wizard gives the page the focus when it shows it: it goes to the field.
  setFocusProxy(le_fname);
  pb_fname = new tevqKesaPushButtonSearch(this);
  pb_fname->setGeometry(370, 25, 20, 20);
  pb_fname->setHelp(":pb_fname");
  auto *info = new QLabel(this);
  info->setGeometry(10, 70, 380, 130);
  info->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  info->setWordWrap(true);
  connect(pb_fname, &QPushButton::clicked, this, &tevqKesaImportWizardFname::on_pb_fname);
  connect(le_fname, &QLineEdit::textChanged, this, &tevqKesaImportWizardFname::on_le_fname);
  // Return in the field comes here instead of going to the wizard.
  le_fname->setKeyOptions(le_fname->keyOptions() | tevqKesaLineEdit::KeyReturnOnly);
  connect(le_fname, &tevqKesaLineEdit::keyReturn, this, &tevqKesaImportWizardFname::on_le_fname_return);
}

const char *tevqKesaImportWizardFname::fname() {
  // The copy in value_ keeps the returned pointer alive; the next call overwrites it, so a caller
  // that needs the name longer has to copy it.
  value_ = le_fname->valLatin1();
  return value_.empty() ? nullptr : value_.c_str();
}

void tevqKesaImportWizardFname::on_le_fname(const QString &) { emit fnameChanged(); }

void tevqKesaImportWizardFname::on_le_fname_return() {
  // Return in an empty field is ignored.
  if (fname()) emit fnameEntered();
}

void tevqKesaImportWizardFname::on_pb_fname() {
  // The first match gives the start folder: that of the last choice, then the configured one if
  // its default flag is not "1" and it is not empty, then the mail folder. With none of them start
  // stays empty.
  QString start = import_fname_folder();
  if (start.isEmpty()) {
    const ke_xml_config *cfg = kesa ? kesa->config() : nullptr;
    if (cfg && !ke_xml_same_text(cfg->fl_dta_dir_expimp_default, "1") && cfg->fl_dta_dir && *cfg->fl_dta_dir)
      start = QString::fromLatin1(cfg->fl_dta_dir);
    else if (kesa && kesa->mailDir())
      start = QFile::decodeName(kesa->mailDir());
  }
  const QString filter = QStringLiteral("*") + QStringLiteral(".ke2") + QStringLiteral(";;*.*");
  QWidget *parent = window() ? window()->parentWidget() : nullptr;
  const QString chosen = import_fname_chooser()
                             ? import_fname_chooser()(parent, start, filter)
                             : QFileDialog::getOpenFileName(parent, QString(), start, filter);
  raise();
  // Nothing chosen: the field and the remembered folder stay as they were, and no signal is sent.
  if (chosen.isEmpty()) return;
  le_fname->setVal(chosen.toLatin1().constData());
  // Cut at the last folder separator: the next search starts in that folder.
  const qsizetype cut = std::max(chosen.lastIndexOf(QLatin1Char('\\')), chosen.lastIndexOf(QLatin1Char('/')));
  // "/home/a/x.ke2" has its last slash at 7 and no backslash (-1), so cut is 7 and "/home/a" is
  // kept.
  import_fname_folder() = cut < 0 ? chosen : chosen.left(cut);
  emit fnameEntered();
}

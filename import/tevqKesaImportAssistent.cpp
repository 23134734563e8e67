// The import assistant wizard.

#include "tevqKesaImportAssistent.h"

#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "ke_xml_import.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tevqKesaIf.h"
#include "tevqKesaImportAssistentCatalog.h"
#include "tevqKesaImportAssistentData.h"
#include "tevqKesaImportAssistentDataSource.h"
#include "tevqKesaImportAssistentFields.h"
#include "tevqKesaImportAssistentFile.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"

// Leads through three pages to create employee records. The constructor loads the stored import
// definition before it builds the pages, next() checks the page being left before the wizard moves
// on, and accept() lets the data page do the import. The data page gets the settings of the first
// two pages through a callback, so it reads them when its table is filled, not when it is created.
// The definition is owned here and replaced by the one an import builds. The static deleteImport()
// needs no wizard and walks the files of the current period.
tevqKesaImportAssistent::tevqKesaImportAssistent(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "import_assistent", true) {
  setWindowTitle(QStringLiteral("Import Assistent - Stammdaten Mitarbeiter"));
  const QByteArray path = definitionPath(kesa).toLocal8Bit();
  int nodata = 0;
  tev_el_estack *es = wd_err_anchor();
  def_ = ke_xml_import_load(path.constData(), &nodata, es);
  // A null definition with nodata set is accepted, and the wizard starts without one. The early
  // return leaves constructed_ false and the page pointers null.
  if (!def_ && !nodata) {
    // A broken definition is shown and no empty wizard opens.
    tevq_err("%s: ke_xml_import_load() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  finishButton()->setText(QStringLiteral("Weiter"));
  resize(810, 580);

  file_ = new tevqKesaImportAssistentFile(this);
  addPage(file_, QStringLiteral("Importdatei"));
  fields_ = new tevqKesaImportAssistentFields(this);
  addPage(fields_, QStringLiteral("Felder zuordnen"));
  // The data page reads the other two pages through a source of texts.
  auto *dataPage = new tevqKesaImportAssistentData(this, kesa);
  dataPage->setSource([this] { return keImpAssDataSource(*file_, *fields_); });
  // The data page calls this with false after an accepted edit. Going back and forward again would
  // refill the table and lose what was typed.
  dataPage->setBackEnabledHook([this, dataPage](bool on) { setBackEnabled(dataPage, on); });
  data_ = dataPage;
  addPage(data_, QStringLiteral("Importdaten"));
  setFinishEnabled(data_, true);
  setBackEnabled(file_, false);
  showPage(file_);
  constructed_ = true;
}

tevqKesaImportAssistent::~tevqKesaImportAssistent() {
  if (def_) ke_xml_import_free(def_);
}

void tevqKesaImportAssistent::setImportDefinition(ke_xml_import *def) {
  // Handing in the definition already held must not free it, since def_ would then point to freed
  // memory. A null def just drops the old one.
  if (def_ && def_ != def) ke_xml_import_free(def_);
  def_ = def;
}

QString tevqKesaImportAssistent::definitionPath(tevqKesaIf *kesa) {
  const char *home = kesa ? kesa->datHome() : nullptr;
  return QString::fromLocal8Bit(home ? home : ".") + QStringLiteral("/etc/") +
         QStringLiteral(KE_IMPORT_FILE);
}

void tevqKesaImportAssistent::showPage(QWidget *page) {
  tevqKesaWizard::showPage(page);
  // Indexes start at 0, so with three pages only index 2 gives 2 + 1 = 3 and changes the caption.
  if (indexOf(page) + 1 == pageCount()) finishButton()->setText(QStringLiteral("Importieren"));
}

bool tevqKesaImportAssistent::requiredFieldsMapped() {
  const std::vector<keImpAssMapping> rows = fields_->mappings();
  // Walks the catalogue instead of the mappings, so the first missing required field in catalogue
  // order is the one reported. With PNR and NAME mapped but not VNAME, the message names
  // "Vorname".
  for (std::size_t i = 0; i < keImpFieldCount(); ++i) {
    const keImpField &f = keImpFieldAt(i);
    if (!f.required) continue;
    bool found = false;
    for (const keImpAssMapping &m : rows) found = found || m.field == QLatin1String(f.name);
    if (!found) {
      tevq_stdError("\"%s\" nicht definiert!\nBitte zuerst alle benötigten Felder zuordnen.",
                    f.label);
      return false;
    }
  }
  return true;
}

void tevqKesaImportAssistent::next() {
  QWidget *page = currentPage();
  if (page == file_) {
    if (file_->numRows() == 0) return;
    if (file_->headerChecked()) {
      bool ok = false;
      int h = file_->headerEdit()->text().trimmed().toInt(&ok);
      if (!ok) h = 0;
      // The header number counts from 1 and at least one row must follow it. In a file of 5 rows,
      // 4 is accepted and 5 is refused; text that is no number counts as 0.
      if (h >= file_->numRows()) {
        tevq_stdError("%s", "Keine Daten für Import vorhanden!");
        return;
      }
    }
    fields_->loadFields();
  } else if (page == fields_) {
    if (!requiredFieldsMapped()) return;
    // Runs at each forward step from the mapping page, so the table follows a changed mapping.
    fillDataPage();
  }
  tevqKesaWizard::next();
}

void tevqKesaImportAssistent::back() { tevqKesaWizard::back(); }

void tevqKesaImportAssistent::fillDataPage() {
  static_cast<tevqKesaImportAssistentData *>(data_)->fillTable();
}

void tevqKesaImportAssistent::accept() {
  // The page is null when the constructor stopped at a broken definition.
  if (!data_) return;
  ke_xml_import *def = nullptr;
  const bool done = static_cast<tevqKesaImportAssistentData *>(data_)->importTicked(&def);
  // The definition built by the import replaces the one read at the start,
  // also when it could not be written.
  if (def) setImportDefinition(def);
  // A failed import keeps the wizard open, so the user can correct the rows and try again.
  if (done) tevqKesaWizard::accept();
}

int tevqKesaImportAssistent::deleteImport(tevqKesaIf *kesa) {
  if (!kesa || !kesa->currentZrDir()) return -1;
  const std::string dir = kesa->currentZrDir();
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir.c_str(), &names) != 0) {
    tevq_err("%s: listFiles() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return -1;
  }
  int count = 0;
  for (const std::string &n : names) {
    if (tevqKesaSpool::fileType(QString::fromLocal8Bit(n.c_str())) != SPOOL_FT_PERSONAL) continue;
    const std::string path = dir + "/" + n;
    // The mark stands inside the file, so each employee file is parsed. One that can't be read
    // ends the run; files deleted before it stay deleted.
    ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), wd_err_anchor());
    if (!doc || !doc->personal) {
      if (doc) ke_xml_personal_free(doc);
      tevq_errCode(-1, "%s: personalParse() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return -1;
    }
    const char *mark = doc->personal->kunde_quellmark_dorvin_is_imp;
    // Worked out before the document is freed, because mark points into it.
    const bool mine = mark && std::string(mark) == "2";
    ke_xml_personal_free(doc);
    if (!mine) continue;
    if (tev_unlink(path.c_str(), wd_err_anchor()) != 0) {
      tevq_err("%s: tev_unlink() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return -1;
    }
    ++count;
  }
  tevq_stdInfo("%d importierten Personalstammdaten gelöscht.", count);
  return count;
}

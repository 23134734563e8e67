#pragma once
// The import assistant: a wizard that creates employee master records of the
// current company and period from a CSV file. Page 1 "Importdatei" (file,
// character set, separator, header, formats), page 2 "Felder zuordnen" (which
// program field each column fills), page 3 "Importdaten" (the records). The
// settings and mapping of the last import are kept in "import.xml" of the
// data directory's etc folder. deleteImport removes again the employee files
// of the current period that the assistant created.

#include "tevqKesaWizard.h"

class tevqKesaIf;
class tevqKesaImportAssistentFile;
class tevqKesaImportAssistentFields;
struct ke_xml_import;

class tevqKesaImportAssistent : public tevqKesaWizard {
  Q_OBJECT

 public:
  // parent: the main window.
  explicit tevqKesaImportAssistent(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaImportAssistent() override;

  // False when the import definition could not be read (its error was shown).
  bool constructed() const { return constructed_; }
  // The definition read at construction (or set by an accept); null when none.
  ke_xml_import *importDefinition() const { return def_; }
  // Takes ownership of def, freeing the one held before.
  void setImportDefinition(ke_xml_import *def);
  // "<data directory>/etc/import.xml".
  static QString definitionPath(tevqKesaIf *kesa);

  tevqKesaImportAssistentFile *filePage() const { return file_; }
  tevqKesaImportAssistentFields *fieldsPage() const { return fields_; }
  // The third page (a stand-in until the data page is built).
  QWidget *dataPage() const { return data_; }

  void showPage(QWidget *page) override;

  // Deletes every employee master file of the current period whose mark
  // KUNDE_QUELLMARK_DORVIN_IS_IMP is "2" and tells how many went. -1 when a
  // file could not be read or deleted (shown), else the count.
  static int deleteImport(tevqKesaIf *kesa);

 public slots:
  void next() override;
  void back() override;
  void accept() override;

 private:
  // Hooks of the data page: fill its table when the mapping page is left
  // forward, and the import when the wizard finishes.
  void fillDataPage();
  bool requiredFieldsMapped();

  bool constructed_ = false;
  ke_xml_import *def_ = nullptr;              // owned
  tevqKesaImportAssistentFile *file_ = nullptr;      // child page 1
  tevqKesaImportAssistentFields *fields_ = nullptr;  // child page 2
  QWidget *data_ = nullptr;                          // child page 3
};

#pragma once
// The import wizard: asks for a package file and its data key; the import
// itself is not part of this program yet, every attempt says so. Each page
// has one "Weiter": the next button on the file page, the finish button
// (which goes on, as the next button does) on the key page.

#include "tevqKesaWizard.h"

class tevqKesaImportWizardFname;
class tevqKesaImportWizardKey;

class tevqKesaImportWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  // parent: the main window.
  explicit tevqKesaImportWizard(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaImportWizard() override;

  bool constructed() const { return constructed_; }
  tevqKesaImportWizardFname *fnamePage() const { return fname_; }
  tevqKesaImportWizardKey *keyPage() const { return key_; }
  void showPage(QWidget *page) override;

 private slots:
  void on_fname_changed();
  void on_fname_entered();
  void on_key_changed();
  void on_key_entered();

 protected slots:
  void back() override;
  void next() override;

 private:
  void openFname();

  bool constructed_ = false;
  tevqKesaImportWizardFname *fname_ = nullptr;  // child
  tevqKesaImportWizardKey *key_ = nullptr;      // child
};

#pragma once
// The DLS import: takes the current company and chosen employees from a
// payroll export in the DLS layout. Reads the export's index and
// renumbering files, works out the wage types of the latest payroll period,
// runs the import dialog, then completes and saves the company record
// (name, address, tax office, insurers, wage types) and writes one new
// employee master file per chosen employee into the current period.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class tevqKesaIf;

class tevqKesaDLSImport {
 public:
  tevqKesaDLSImport(tevqKesaIf *kesa, QWidget *parent);

  // The directory chooser (default: the platform's existing-directory
  // dialog); an empty answer cancels.
  void setDirChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }

  // One run of the import, messages included. true when the company was
  // saved (the employees written so far stay).
  bool on_dls_import();

  // Employees that were chosen but not written ("%06d name, first name:
  // reason"), as the last run listed them.
  const QStringList &skipped() const { return skipped_; }

 private:
  tevqKesaIf *kesa_;
  QWidget *parent_;
  std::function<QString()> chooser_;
  QStringList skipped_;
};

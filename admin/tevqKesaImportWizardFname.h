#pragma once
// File page of the import wizard: the package file to read.

#include <QString>

#include <functional>
#include <string>

#include "tevqKesaDialog.h"

class tevqKesaLineEdit;
class tevqKesaPushButtonSearch;

class tevqKesaImportWizardFname : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaImportWizardFname(QWidget *wizard, tevqKesaIf *kesa);

  // The file name, or null when the field is empty (valid until the next call).
  const char *fname();
  tevqKesaLineEdit *le_fname;
  tevqKesaPushButtonSearch *pb_fname;

  // The file chooser (parent, start folder, filter) -> chosen name or empty;
  // the standard dialog for an existing file unless replaced.
  using Chooser = std::function<QString(QWidget *, const QString &, const QString &)>;
  static void setChooser(Chooser chooser);
  // The folder remembered from the last file chosen (empty: none yet).
  static QString rememberedFolder();

 signals:
  void fnameEntered();
  void fnameChanged();

 private slots:
  void on_pb_fname();
  void on_le_fname(const QString &text);
  void on_le_fname_return();

 private:
  std::string value_;
};

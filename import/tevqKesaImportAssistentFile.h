#pragma once
// First page of the import assistant ("Importdatei"): the CSV file, its
// character set, separator, header line and number and date formats, and the
// preview table that is the import table of the whole assistant.

#include <string>

#include <QString>
#include <QStringList>

#include "tevqKesaDialog.h"
#include "tevqKesaImportAssistentReader.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class tevqKesaImportAssistent;

class tevqKesaImportAssistentFile : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaImportAssistentFile(tevqKesaImportAssistent *assistant);
  ~tevqKesaImportAssistentFile() override;

  // Reads the loaded bytes again into the import table; 0, also when nothing
  // was loaded yet; -1 when a line has too many fields (the table is left
  // empty and the reason shown); 1 with lines pushed on failure.
  int load_file();
  // Loads the named file into memory (line ends repaired there) and reads it.
  // 0, or 1 with the reason shown.
  int loadPath(const QString &path);
  static QStringList splitLine(const QString &separator, const QString &line);
  void applyDefinition();

  // The import table.
  int numRows() const;
  int numCols() const;
  QString text(int row, int col) const;
  const keImpAssTable &importTable() const { return table_; }
  QTableWidget *previewTable() const { return preview_; }
  // The header line: 1-based number of ":le_header" when ticked and 1 or
  // more, else 0; the data rows start at this row index.
  int headerLine() const;
  bool headerChecked() const;
  QCheckBox *headerBox() const { return cbHeader_; }
  QLineEdit *headerEdit() const { return leHeader_; }
  QLineEdit *fileNameEdit() const { return leFname_; }
  QLineEdit *andereEdit() const { return leAndere_; }
  QComboBox *encodingList() const { return cbEnc_; }
  QComboBox *separatorList() const { return cbDiv_; }
  QComboBox *numberList() const { return cbNum_; }
  QComboBox *dateList() const { return cbDate_; }
  QPushButton *loadButton() const { return pbLoad_; }
  QString separator() const { return separator_; }
  // The texts the import definition stores.
  QString encodingText() const;
  QString separatorText() const;
  QString numberFormatText() const;
  int numberFormatIndex() const;
  QString dateFormatText() const;
  int dateFormatIndex() const;

  static QString lastImportDir();
  static void setLastImportDir(const QString &dir);

 private slots:
  void on_pb_fname();
  void on_pb_load();
  void on_enc_changed(int);
  void on_separator_changed(int index);
  void on_andere_changed(const QString &text);
  void on_fname_changed(const QString &text);
  void on_header_changed();
  void on_header_changed(const QString &text);

 private:
  void fillPreview();
  void numberRows(int hdRow);

  tevqKesaImportAssistent *assistant_;  // the owning wizard
  QLineEdit *leFname_;
  QPushButton *pbFname_;
  QPushButton *pbLoad_;
  QComboBox *cbEnc_;
  QComboBox *cbDiv_;
  QLineEdit *leAndere_;
  QCheckBox *cbHeader_;
  QLineEdit *leHeader_;
  QComboBox *cbNum_;
  QComboBox *cbDate_;
  QTableWidget *preview_;
  QString loadedName_;
  QString separator_ = QStringLiteral(";");
  std::string bytes_;  // the file as last loaded, line ends repaired
  bool loaded_ = false;
  keImpAssTable table_;
  int hdLabelRow_ = -1;  // the preview row labelled "HD", -1 for none
};

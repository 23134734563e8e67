#pragma once
// "DLS Datenimport": the company found in a DLS export, its employees in a
// check list with a preselection by exit date, the text encoding of the
// company and employee tables, and the assignment of the export's wage
// types (tevqKesaDLSLAMapping). The import procedure builds it, runs it and,
// when it was accepted, reads the ticked employees, the encoding and the
// wage types.

#include <QStringList>
#include <QTreeWidgetItem>

#include <vector>

#include "tevQDialog.h"
#include "tevqKesaDLSExport.h"
#include "tevqKesaDLSLa.h"

class QComboBox;
class tevQPushButton;
class tevQTextBrowser;
class tevqKesaIf;
class tevqKesaListView;

// A row of the employee list: check box in column 0; dates in columns 4 and
// 5 sort by year, month and day, undated rows after all dated ones.
class tevQDLSCheckListItem : public QTreeWidgetItem {
 public:
  explicit tevQDLSCheckListItem(QTreeWidget *list);
  // < 0, 0, > 0 as this row sorts before, with or after other in column.
  int compare(const QTreeWidgetItem *other, int column) const;
  bool operator<(const QTreeWidgetItem &other) const override;
};

class tevqKesaDLSImportDialog : public tevQDialog {
  Q_OBJECT

 public:
  // index: table paths and column positions (the caller keeps it alive);
  // latestLa: wage-type numbers of the export's latest period; pnrMap, laMap:
  // the lines of "pnr.map" and "la.map".
  tevqKesaDLSImportDialog(tevqKesaIf *kesa, const tevqKesaDLSIndex *index,
                          const QStringList &latestLa, const QStringList &pnrMap,
                          const QStringList &laMap);
  ~tevqKesaDLSImportDialog() override;

  bool isValid() const { return valid_; }
  tevqKesaListView *getPersonalTab() const { return list_; }
  std::vector<tevqKesaDLSLa> getLaList() const { return laList_; }
  tevqKesaIf *getKesa() const { return kesa_; }
  const QStringList &betriebsnummern() const { return btnrs_; }
  tevQTextBrowser *companyBrowser() const { return browser_; }
  QComboBox *encodingBox() const { return cbEnc_; }
  tevQPushButton *laButton() const { return pbLa_; }
  tevQPushButton *importButton() const { return pbImp_; }

  // 0, or 1 when the table cannot be opened (reported).
  int loadFirma();
  int loadPersonal();

  // Encoding of the company and employee tables.
  tevqKesaDLSCodec codec = tevqKesaDLSCodec::Latin1;

 public slots:
  void init();
  void on_enc_changed(int index);
  void checkValues();
  void la_mapping();

 private:
  void sortByHeader(int column);

  tevqKesaIf *kesa_;
  const tevqKesaDLSIndex *index_;
  QStringList latestLa_, pnrMap_, laMap_;
  QStringList btnrs_;
  std::vector<tevqKesaDLSLa> laList_;
  tevQTextBrowser *browser_;
  tevqKesaListView *list_;
  QComboBox *cbEnc_;
  tevQPushButton *pbLa_, *pbCancel_, *pbImp_;
  bool valid_ = false;
  bool initDone_ = false;
  int sortColumn_ = 1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

#pragma once
// The data-import dialog: the user names a file, the dialog offers it to
// its filters in their fixed order, shows the description of the first one
// that recognises it, and imports it into the open company and period.
// The static del removes everything imports put into the employee files
// of the current period.

#include "tevqKesaDialog.h"

class tevQLabel;
class tevQTextBrowser;
class tevqKesaDataImpFilter;
class tevqKesaLineEdit;
class tevqKesaPushButton;
struct tev_el_estack;

#define TEVQ_KESA_DATA_IMP_MAX_FILTERS 32

class tevqKesaDataImp : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaDataImp(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaDataImp() override;

  // Removes imported turnovers and restores imported absence months of the
  // current period; 0, or 1 when an employee file cannot be read or saved.
  static int del(tevqKesaIf *kesa);

  tevqKesaLineEdit *fnameField() const { return leFname_; }
  tevqKesaPushButton *openButton() const { return pbOpen_; }
  tevqKesaPushButton *impButton() const { return pbImp_; }
  tevqKesaPushButton *searchButton() const { return pbSearch_; }
  tevQTextBrowser *browser() const { return browser_; }
  int filterCount() const { return nFilters_; }
  tevqKesaDataImpFilter *filter(int i) const { return filters_[i]; }
  int currentFilter() const { return curFilter_; }

 public slots:
  void open() override;  // the "Öffnen" button: offers the file to the filters
  void imp();
  void on_fname_search();
  void leFnameTextChanged(const QString &text);
  void on_le_fname();

 private:
  void initFilters();
  void reset();

  tevQTextBrowser *browser_;
  tevQLabel *lbContent_;
  tevqKesaPushButton *pbOpen_;
  tevqKesaPushButton *pbImp_;
  tevqKesaPushButton *pbSearch_;
  tevqKesaLineEdit *leFname_;
  int nFilters_ = 0;
  int curFilter_ = -1;
  tevqKesaDataImpFilter *filters_[TEVQ_KESA_DATA_IMP_MAX_FILTERS] = {};
  tev_el_estack *estack_;
};

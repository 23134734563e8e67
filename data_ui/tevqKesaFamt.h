#pragma once
// "Finanzämter": the tax offices of the global tax-office table with name,
// office number and town, found by a filter text (a line below says what it
// found); a given office number is preselected. Return and "Übernehmen"
// take only the highlighted office.

#include <string>

#include "tevqKesaDialog.h"

class QLabel;
class QTreeWidgetItem;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPushButton;
class tevqKesaSearchHint;
struct ke_xml_famt_el;

class tevqKesaFamt : public tevqKesaDialog {
  Q_OBJECT

 public:
  // kesa: the main window (also the parent); preset: office number to
  // preselect (its beginning), or null.
  tevqKesaFamt(tevqKesaIf *kesa, const char *preset);

  // Whether the construction finished.
  bool isOk() const { return ok_; }
  // The office of the current row (a record of the global table), or null.
  ke_xml_famt_el *currentFamt() const;
  // Presets the filter field.
  void setSearch(const char *text);

  tevqKesaListView *list() const { return lv_; }
  tevqKesaLineEdit *filterField() const { return leFilter_; }

 public slots:
  void init();

 public:
  // The note that the table is a stand-in, null when it is not one.
  QLabel *standInLabel() const { return standIn_; }
  // The line that says what the search found.
  tevqKesaSearchHint *hintLabel() const { return hint_; }

 private slots:
  void on_text_changed(const QString &text);
  void on_select(QTreeWidgetItem *item);
  // Takes the highlighted office; nothing when no office is highlighted.
  void on_ueb();
  // "Übernehmen" enabled exactly when an office is highlighted.
  void updateUeb();

 private:
  bool ok_ = false;
  std::string preset_;
  bool hasPreset_ = false;
  tevqKesaLineEdit *leFilter_;  // children
  tevqKesaListView *lv_;
  QLabel *standIn_ = nullptr;  // child: shown when the table is a stand-in
  tevqKesaSearchHint *hint_;   // child: what the search found
  tevqKesaPushButton *ueb_;    // child
};

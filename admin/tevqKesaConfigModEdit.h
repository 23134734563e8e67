#pragma once
// The scope of one feature module: on for all companies, for none, or for
// the companies checked in the list. The module page of the settings dialog
// opens it and takes the new entry from syncWidgets2XML when it was
// accepted. "Übernehmen" needs one of the three options.

#include <string>

#include "tevqKesaDialog.h"

class QTreeWidgetItem;
class tevqKesaListView;
class tevqKesaRadioButton;
struct ke_xml_config_module;

class tevqKesaConfigModEdit : public tevqKesaDialog {
  Q_OBJECT

 public:
  // caption: the module's name (null: none); entry: the module's entry (the
  // caller's, required); noFkn: the company choice is not offered.
  tevqKesaConfigModEdit(QWidget *parent, tevqKesaIf *kesa, const char *caption,
                        const ke_xml_config_module *entry, bool noFkn);
  ~tevqKesaConfigModEdit() override;

  // Makes this dialog the module page's scope editor (the program does this at start).
  static void install();

  // True when the input is refused.
  bool validate();
  // A new entry (the caller's) with the chosen scope.
  ke_xml_config_module *syncWidgets2XML() const;

  tevqKesaRadioButton *enabledButton() const { return rbEnabled_; }
  tevqKesaRadioButton *disabledButton() const { return rbDisabled_; }
  tevqKesaRadioButton *fknButton() const { return rbFkn_; }
  tevqKesaListView *fknList() const { return lvFkn_; }

 public slots:
  void complete();
  void rb_clicked(int id);

 private:
  void initLvFkn(const ke_xml_config_module *entry);

  tevqKesaRadioButton *rbEnabled_ = nullptr;
  tevqKesaRadioButton *rbDisabled_ = nullptr;
  tevqKesaRadioButton *rbFkn_ = nullptr;
  tevqKesaListView *lvFkn_ = nullptr;
  std::string module_;
};

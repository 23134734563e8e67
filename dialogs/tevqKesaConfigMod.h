#pragma once
// The page "Module" of the settings dialog: the catalogue of the program's
// feature modules with the description of the selected one and the
// companies it is on for. A module's scope (all companies, none, or a list)
// is changed in the scope dialog, which a folder above this one provides
// (setScopeEditor). The changes reach the configuration when the settings
// dialog saves; entries of MODULE_LIST for modules outside the catalogue
// are kept.

#include <functional>

#include "tevqKesaDialog.h"

class QTextBrowser;
class QTreeWidgetItem;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPushButton;
struct ke_xml_config;
struct ke_xml_config_module;

// One row of the module catalogue.
struct tevqKesaModRow {
  const char *key;          // MODULE
  const char *name;         // shown in the list
  const char *description;  // rich text; null: a sentence naming the module
  bool allOrNothing;        // the scope dialog offers no company choice
};

class tevqKesaConfigMod : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaConfigMod(QObject *settings, QWidget *parent, tevqKesaIf *kesa);
  ~tevqKesaConfigMod() override;

  // The scope dialog: caption, the module's entry and the all-or-nothing
  // flag in; a new entry (the caller's) when accepted, null when cancelled.
  using ScopeEditor = std::function<ke_xml_config_module *(
      QWidget *parent, tevqKesaIf *kesa, const char *caption, const ke_xml_config_module *entry,
      bool allOrNothing)>;
  static void setScopeEditor(ScopeEditor editor);

  // The catalogue, ended by a row with a null key.
  static const tevqKesaModRow *catalogue();
  // Modules that switch off a protection (file integrity, the import's
  // authentication code, TLS): only the built-in administrator changes them.
  static bool isProtectionSwitch(const char *key);

  void fillModules();

  tevqKesaListView *moduleList() const { return lvMod_; }
  tevqKesaListView *scopeList() const { return lvScope_; }
  tevqKesaPushButton *editButton() const { return pbEdit_; }
  tevqKesaLineEdit *searchField() const { return leModName_; }
  QTextBrowser *description() const { return tbDesc_; }
  // The page's entry of a module (null before the first sync).
  const ke_xml_config_module *entry(const char *key) const;

 public slots:
  void sync(ke_xml_config *config, bool defaults);
  void save(ke_xml_config *config);
  void init();
  void lvCurrentChanged(QTreeWidgetItem *item);
  void lvSelected(QTreeWidgetItem *item);
  void on_pb_edit();

 private:
  // Every module name whole: the page as wide as the longest needs.
  void fitModuleNames();

  QObject *settings_;  // not owned
  QTextBrowser *tbDesc_ = nullptr;
  tevqKesaPushButton *pbEdit_ = nullptr;
  tevqKesaLineEdit *leModName_ = nullptr;
  tevqKesaListView *lvMod_ = nullptr;
  tevqKesaListView *lvScope_ = nullptr;
};

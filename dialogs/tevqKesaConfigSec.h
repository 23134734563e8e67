#pragma once
// The page "Datensicherheit" of the settings dialog: the companies of the
// user's key ring (number, name, portal user) with the entry dialog of one of
// them, the printout of all access keys (administrator only) for safekeeping
// on paper, and the backup directory with its "Standard" switch and the switch
// that turns off the safe writing of configuration files.
//
// The key ring is read from the global reference data whenever the list is
// filled; the entry dialog saves its changes itself. The keys appear only on
// the printout: never in a file of their own, on screen or in the log.

#include <functional>

#include "tevqKesaConfigFlag.h"
#include "tevqKesaDialog.h"
#include "tevqKesaXml.h"

class QPainter;
class QPrinter;
class QTreeWidgetItem;
class tevQGroupBox;
class tevQLabel;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPushButton;
struct ke_xml_config;
struct ke_xml_key_firma;
struct ke_xml_keyring;

class tevqKesaConfigSec : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Runs the key-ring entry dialog for entry (the company number cannot be
  // changed) over parent; returns 1 when it was accepted (the key ring was
  // changed and saved), 0 when not, -1 when the dialog could not be made.
  using EntryEditor = std::function<int(QWidget *parent, ke_xml_key_firma *entry, QObject *settings)>;
  // The entry dialog of the portal client installs itself (null: none).
  static void setEntryEditor(EntryEditor editor);

  tevqKesaConfigSec(QObject *settings, QWidget *parent, tevqKesaIf *kesa);

  // Paints the access keys of every company of keyring on the printer, page
  // after page; 0, or 1 when the printer cannot be painted on.
  static int printout(QPrinter *printer, const ke_xml_keyring *keyring);

  tevqKesaListView *keyringList() const { return lvKeyring_; }
  tevqKesaPushButton *printButton() const { return pbPrint_; }
  tevqKesaPushButton *editButton() const { return pbEdit_; }
  tevqKesaCheckBox *backupDirDefault() const { return cbBackupDefault_; }
  tevqKesaLineEdit *backupDir() const { return leBackupDir_; }
  tevqKesaPushButton *backupDirChoose() const { return pbBackupDir_; }
  tevqKesaCheckBox *disXmlSec() const { return cbDisXmlSec_; }

 public slots:
  void sync(ke_xml_config *config, bool defaults);
  void save(ke_xml_config *config);
  void on_keyring_print();
  void on_keyring_edit();
  void on_cb_backup_dir_default();
  void on_pb_backup_dir();
  void on_lv_keyring_select(QTreeWidgetItem *item);

 private:
  void initListView();
  ke_xml_keyring *keyring() const;

  QObject *settings_;  // not owned
  tevqKesaXml binder_;
  tevQGroupBox *gbFirmen_;              // children
  tevqKesaListView *lvKeyring_;
  tevqKesaPushButton *pbPrint_, *pbEdit_;
  tevQLabel *lbBackup_;
  tevqKesaCheckBox *cbBackupDefault_;
  tevqKesaLineEdit *leBackupDir_;
  tevqKesaPushButton *pbBackupDir_;
  tevqKesaCheckBox *cbDisXmlSec_;
  tevqKesaConfigFlag flags_[2];
};

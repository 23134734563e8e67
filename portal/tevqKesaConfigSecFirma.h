#pragma once
// "Datensicherheit Firma": one company entry of the key ring, with the
// company's portal login, which the main user edits (the data key is only
// shown). "Test" tries a portal login with the values typed in. In new-entry
// mode FKN and name are typed in and the entry is added to the key ring.
//
// The settings page "Datensicherheit" opens it through the entry editor that
// install() sets.

#include <QString>

#include "tevqKesaDialog.h"

class TevPortalConfig;
class tevqKesaLineEdit;
class tevqKesaPushButton;
struct ke_xml_config;
struct ke_xml_key_firma;

class tevqKesaConfigSecFirma : public tevqKesaDialog {
  Q_OBJECT

 public:
  // entry is required; in new-entry mode it is a new empty record that
  // complete hands to the key ring (the caller frees it otherwise).
  tevqKesaConfigSecFirma(QWidget *parent, tevqKesaIf *kesa, ke_xml_key_firma *entry,
                         QObject *settings, bool editMode);
  ~tevqKesaConfigSecFirma() override;

  // Makes this dialog the settings page's entry editor (edit mode, modal).
  static void install();

  // The portal configuration for a login with the given credentials (Latin-1),
  // with the proxy of the configuration as the portal thread uses it.
  static TevPortalConfig portalConfig(tevqKesaIf *kesa, const ke_xml_config *config,
                                      const std::string &user, const std::string &password);

  bool isComplete() const { return complete_; }
  bool editMode() const { return editMode_; }
  // The short result and text of the last portal test.
  const QString &testTitle() const { return testTitle_; }
  const QString &testText() const { return testText_; }
  tevqKesaLineEdit *fknEdit() const { return le_fkn; }
  tevqKesaLineEdit *nameEdit() const { return le_name; }
  tevqKesaLineEdit *keyEdit() const { return le_key; }
  tevqKesaLineEdit *portalUserEdit() const { return le_portal_user; }
  tevqKesaLineEdit *portalPassEdit() const { return le_portal_pass; }
  tevqKesaPushButton *testButton() const { return pbTest_; }
  tevqKesaPushButton *okButton() const { return pbOk_; }

 public slots:
  void complete();
  bool validate();
  void portalTest();

 private:
  // Saves a key ring; false with the line on the application's stack.
  bool saveRing(void *keyring, const char *key);

  bool editMode_;
  ke_xml_key_firma *entry;  // not owned (new-entry mode: until complete hands it over)
  QObject *settings_;       // not owned
  tevqKesaLineEdit *le_fkn, *le_name, *le_key, *le_portal_user, *le_portal_pass;
  tevqKesaPushButton *pbTest_, *pbOk_, *pbCancel_;
  bool complete_ = false;
  QString testTitle_, testText_;
};

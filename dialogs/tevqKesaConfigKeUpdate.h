#pragma once
// The page "Aktualisierung" of the settings dialog: the update check at every
// start and the update server (the built-in one, "Standard", or an address
// of the user's own). "Test" fetches the server's "/.index.xml" once through
// the installed connection test, with the proxy and time-out already stored.

#include "tevqKesaDialog.h"

class QString;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
struct ke_xml_config;

class tevqKesaConfigKeUpdate : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaConfigKeUpdate(QObject *settings, QWidget *parent, tevqKesaIf *kesa);

  tevqKesaCheckBox *startCheck() const { return cbKeUpdate_; }
  tevqKesaCheckBox *urlDefault() const { return cbUrlDefault_; }
  tevqKesaLineEdit *url() const { return leUrl_; }
  tevqKesaPushButton *testButton() const { return pbTest_; }

  void syncControls();

 public slots:
  void sync(ke_xml_config *config, bool defaults);
  void save(ke_xml_config *config);
  void on_ke_update_url_test();
  void on_le_update_url(const QString &text);
  void on_cb_ke_update_url_default();

 private:
  tevqKesaCheckBox *cbKeUpdate_, *cbUrlDefault_;
  tevqKesaLineEdit *leUrl_;
  tevqKesaPushButton *pbTest_;
};

#pragma once
// The page "Datenaustausch" of the settings dialog: how a payroll run reaches
// the computing service (direct upload, web browser or a file for e-mail)
// with the server address or run-file directory of that route, the transfer
// time-out, the export/import directory, the return address, two run
// options, the proxy and the web portal. The "Test" button of the direct
// route runs the installed connection test with what the page shows.
//
// The proxy password is only ever put into its field (shown as dots) and the
// record; it is never logged.

#include <functional>
#include <string>
#include <vector>

#include "tevqKesaDialog.h"

class tevQLabel;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
struct ke_xml_config;

class tevqKesaConfigDta : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaConfigDta(QObject *settings, QWidget *parent, tevqKesaIf *kesa);

  // The portal address offered as "Standard" (the program sets its service address).
  // The portal ping of "Test": the portal layer answers it (the program
  // installs it at start) with the address of the field and the proxy of the
  // stored configuration.
  struct PortalPingResult {
    bool ok = false;         // the portal answered the ping
    bool reachable = true;   // false: no connection (proxy or host unknown, refused)
    struct LogLine {
      int level;
      std::string text;  // the entry's text form, with the caller named in its detail
    };
    std::vector<LogLine> log;  // the protocol's log of the exchange
  };
  using PortalPing = std::function<PortalPingResult(tevqKesaIf *kesa, const std::string &url)>;
  static void setPortalPing(PortalPing ping);

  static void setBuiltInPortalUrl(const std::string &url);
  static std::string builtInPortalUrl();
  // The label of a time value, the value of a label (null: none).
  static const char *dtaTimeLabel(const char *value);
  static const char *dtaTimeValue(const char *label);

  tevqKesaComboBox *route() const { return cbxDta_; }
  tevqKesaComboBox *timeout() const { return cbxTimeout_; }
  tevqKesaComboBox *pollInterval() const { return cbxPoll_; }
  tevQLabel *addressLabel() const { return lbAddress_; }
  tevqKesaCheckBox *addressDefault() const { return cbAddressDefault_; }
  tevqKesaLineEdit *address() const { return leAddress_; }
  tevqKesaPushButton *addressButton() const { return pbDta_; }
  tevqKesaLineEdit *mailReply() const { return leMailReply_; }
  tevqKesaCheckBox *dirDefault() const { return cbDirDefault_; }
  tevqKesaLineEdit *dir() const { return leDir_; }
  tevqKesaPushButton *dirButton() const { return pbDir_; }
  tevqKesaCheckBox *backupNotes() const { return cbBackupNotes_; }
  tevqKesaCheckBox *defFinal() const { return cbDefFinal_; }
  tevqKesaCheckBox *proxy() const { return cbProxy_; }
  tevqKesaLineEdit *proxyHost() const { return leProxyHost_; }
  tevqKesaLineEdit *proxyPort() const { return leProxyPort_; }
  tevqKesaLineEdit *proxyUser() const { return leProxyUser_; }
  tevqKesaLineEdit *proxyPassword() const { return leProxyPwd_; }
  tevqKesaCheckBox *portal() const { return cbPortal_; }
  tevqKesaCheckBox *portalDefault() const { return cbPortalDefault_; }
  tevqKesaLineEdit *portalUrl() const { return lePortalUrl_; }
  tevqKesaPushButton *portalTest() const { return pbPortalTest_; }

  void syncControls();
  void cbxDtaSelect(const char *text);
  int testTransferHttp();
  int testTransferHttpBrowser();
  void browseDir(tevqKesaLineEdit *field);

 public slots:
  void sync(ke_xml_config *config, bool defaults);
  void save(ke_xml_config *config);
  void on_browse_dir_expimp();
  void on_cb_misc_default();
  void on_cbx_dta(int index);
  void on_pb_dta();
  void on_cb_proxy();
  void on_cb_portal();
  void on_cb_portal_default();
  void on_pb_portal_test();

 private:
  // The portal address: read-only while the default is in force.
  void syncPortalUrl();
  // "Test" (and the folder choice) usable only where they have something to work on.
  void syncTestButtons();

  QObject *settings_;  // not owned
  tevqKesaLineEdit *leMailReply_, *leDir_, *leAddress_, *leProxyHost_, *leProxyPort_,
      *leProxyUser_, *leProxyPwd_, *lePortalUrl_;
  tevqKesaCheckBox *cbBackupNotes_, *cbDefFinal_, *cbDirDefault_, *cbAddressDefault_, *cbProxy_,
      *cbPortal_, *cbPortalDefault_;
  tevqKesaPushButton *pbDir_, *pbDta_, *pbPortalTest_;
  tevqKesaComboBox *cbxDta_, *cbxTimeout_, *cbxPoll_;
  tevQLabel *lbAddress_;
};

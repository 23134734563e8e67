#pragma once
// The settings window of the main program: a tab dialog whose pages show the
// working configuration (doSync) and write their keys into the new one
// (doSave) when the window closes. Every way of closing saves ("Schließen",
// F4, F12, the window's close button); the new configuration starts as a
// copy of the working one, so keys that no page edits are kept, and then
// takes the working one's place. "Standardwerte..." shows the defaults in the
// pages without storing them.

#include "tevqKesaTabDialog.h"

class tevqKesaAccel;
class tevqKesaConfigDisp;
class tevqKesaConfigDta;
class tevqKesaConfigIn;
class tevqKesaConfigKeUpdate;
class tevqKesaConfigProg;
class tevqKesaConfigSec;
class tevqKesaPushButton;
class tevqKesaPushButtonHelp;
class tevQDialog;
struct ke_xml_config;

class tevqKesaConfig : public tevqKesaTabDialog {
  Q_OBJECT

 public:
  explicit tevqKesaConfig(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaConfig() override;

  tevqKesaConfigIn *inPage() const { return in_; }
  tevqKesaConfigDisp *dispPage() const { return disp_; }
  tevqKesaConfigSec *secPage() const { return sec_; }
  tevqKesaConfigDta *dtaPage() const { return dta_; }
  tevqKesaConfigKeUpdate *keUpdatePage() const { return keUpdate_; }
  tevqKesaConfigProg *progPage() const { return prog_; }
  tevqKesaPushButton *defaultsButton() const { return pbDefaults_; }
  tevqKesaPushButtonHelp *pbHelp() const { return pbHelp_; }

 public slots:
  void save();
  void defaults();
  void hdlAccel(int id);
  void on_pb_help();

 signals:
  void doSync(ke_xml_config *config, bool defaults);
  void doSave(ke_xml_config *config);

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  tevQDialog *pageParent_;  // owned, never shown
  tevqKesaConfigIn *in_;
  tevqKesaConfigDisp *disp_;
  tevqKesaConfigSec *sec_;
  tevqKesaConfigDta *dta_;
  tevqKesaConfigKeUpdate *keUpdate_;
  tevqKesaConfigProg *prog_;
  tevqKesaPushButtonHelp *pbHelp_ = nullptr;
  tevqKesaPushButton *pbDefaults_;
  tevqKesaAccel *accel_;
  bool saved_ = false;
};

#pragma once
// The settings window of the main program: a tab dialog whose pages show the
// working configuration (doSync) and write their keys into the new one
// (doSave) when the window closes. Every way of closing saves ("Schließen",
// F4, F12, the window's close button); the new configuration starts as a
// copy of the working one, so keys that no page edits are kept, and then
// takes the working one's place. "Standardwerte..." shows the defaults in the
// pages without storing them.

#include <functional>
#include <string>
#include <vector>

#include "tevqKesaTabDialog.h"

class tevqKesaDialog;

class tevqKesaAccel;
class tevqKesaConfigDisp;
class tevqKesaConfigDta;
class tevqKesaConfigIn;
class tevqKesaConfigKeUpdate;
class tevqKesaConfigMod;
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

  // Pages that folders above this one add (the users page "Benutzer"): the
  // program registers them at start; they come after "Module", in the order
  // of registration, and connect themselves to doSync/doSave. A second
  // registration under the same title replaces the first; a null factory
  // removes it.
  using PageFactory =
      std::function<tevqKesaDialog *(tevqKesaConfig *config, QWidget *parent, tevqKesaIf *kesa)>;
  static void registerPage(const char *title, PageFactory factory);
  // The registered page of that title in this dialog, null when none.
  tevqKesaDialog *registeredPage(const char *title) const;

  tevqKesaConfigIn *inPage() const { return in_; }
  tevqKesaConfigDisp *dispPage() const { return disp_; }
  tevqKesaConfigSec *secPage() const { return sec_; }
  tevqKesaConfigDta *dtaPage() const { return dta_; }
  tevqKesaConfigKeUpdate *keUpdatePage() const { return keUpdate_; }
  tevqKesaConfigProg *progPage() const { return prog_; }
  tevqKesaConfigMod *modPage() const { return mod_; }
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
  tevqKesaConfigMod *mod_;
  std::vector<std::pair<std::string, tevqKesaDialog *>> registered_;
  tevqKesaPushButtonHelp *pbHelp_ = nullptr;
  tevqKesaPushButton *pbDefaults_;
  tevqKesaAccel *accel_;
  bool saved_ = false;
};

#pragma once
// The page "Eingabe" of the settings dialog: eleven input options of the
// configuration as check boxes, written back as "1" or "0". The box below the
// navigation box is enabled exactly while the navigation box is checked;
// Alt+N on the page toggles the navigation box.

#include "tevqKesaConfigFlag.h"
#include "tevqKesaDialog.h"

class tevqKesaAccel;
class tevqKesaCheckBox;
struct ke_xml_config;

class tevqKesaConfigIn : public tevqKesaDialog {
  Q_OBJECT

 public:
  static constexpr int kBoxes = 11;

  // settings: the settings dialog whose doSync/doSave the page follows (may be null).
  tevqKesaConfigIn(QObject *settings, QWidget *parent, tevqKesaIf *kesa);

  // The boxes in the order of the page.
  tevqKesaCheckBox *box(int i) const { return boxes_[i]; }

 public slots:
  void sync(ke_xml_config *config, bool defaults);
  void save(ke_xml_config *config);
  void hdlAccel(int id);
  void cbNavToggled(bool on);

 private:
  QObject *settings_;                   // not owned
  tevqKesaCheckBox *boxes_[kBoxes];     // children
  tevqKesaConfigFlag flags_[kBoxes];
  tevqKesaAccel *accel_;                // child
};

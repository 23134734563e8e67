#pragma once
// The sub tab "Stammdaten": general data, tax, social insurance, fixed wage
// types and the optional pages (texts, company pension, extras, notes). The
// optional tabs follow the configuration while the window is open; after the
// pages it refreshes the notes page of the shown employee.

#include "tevqKesaPersTab2Sub.h"

class tevqKesaPersBavFix;
class tevqKesaPersCommon;
class tevqKesaPersFix;
class tevqKesaPersLg;
class tevqKesaPersNote;
class tevqKesaPersStammExtra;
class tevqKesaPersStammExtra2;
class tevqKesaPersStammExtra3;
class tevqKesaPersSteuer;
class tevqKesaPersSv;
class tevqKesaPersSv2;
class tevqKesaPersText;

class tevqKesaPersTab2SubStamm : public tevqKesaPersTab2Sub {
  Q_OBJECT

 public:
  tevqKesaPersTab2SubStamm(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa);

  // The entry/exit date wizard of the general page.
  void datWizard();
  // Gives the wage page lg the fixed wage types page of this sub tab.
  void linkFixPage(tevqKesaPersLg *lg);

  tevqKesaPersSv *svPage() const { return sv_; }
  tevqKesaPersNote *notePage() const { return note_; }
  tevqKesaPersCommon *commonPage() const { return common_; }

 private slots:
  void on_config_changed();
  void syncXML2Widgets(pers_userdata *pu, bool &fail);

 private:
  bool notesOn() const;

  tevqKesaPersCommon *common_;       // child
  tevqKesaPersSteuer *steuer_;       // child
  tevqKesaPersSv *sv_;               // child
  tevqKesaPersSv2 *sv2_;             // child
  tevqKesaPersFix *fix_;             // child
  tevqKesaPersText *text_;           // child
  tevqKesaPersBavFix *bav_;          // child
  tevqKesaPersStammExtra *extra_;    // child
  tevqKesaPersStammExtra2 *extra2_;  // child
  tevqKesaPersStammExtra3 *extra3_;  // child
  tevqKesaPersNote *note_;           // child
};

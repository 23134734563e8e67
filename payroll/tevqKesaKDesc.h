#pragma once
// The description of one message of the control check: the message with its
// link to the field, whether it is an error or a hint, and for a hint that
// may be suppressed a check box to suppress it from now on (for this employee
// or the whole company). After exec: the link the user clicked, or the
// suppression chosen; the dialog itself writes nothing.

#include <string>

#include "tevqKesaDialog.h"

class QTextBrowser;
class tevqKesaCheckBox;
class tevqKesaRadioButton;
struct ke_xml_k_msg;
struct l_xml2_el_firma;
struct l_xml2_el_personal;

class tevqKesaKDesc : public tevqKesaDialog {
  Q_OBJECT

 public:
  // A company message.
  tevqKesaKDesc(QWidget *parent, tevqKesaIf *kesa, const ke_xml_k_msg *msg,
                const l_xml2_el_firma *pf, bool maySuppress, bool preAllowed);
  // An employee message (kind 0 none, 1 new calculation, else back calculation).
  tevqKesaKDesc(QWidget *parent, tevqKesaIf *kesa, const ke_xml_k_msg *msg,
                const l_xml2_el_personal *pp, int kind, int mo, bool maySuppress,
                bool preAllowed);

  bool isValid() const { return valid_; }
  // The link clicked in the message (null when none).
  const char *link() const { return link_.empty() ? nullptr : link_.c_str(); }
  bool isDisabledFirma() const;
  bool isDisabledPersonal() const;

  QTextBrowser *messageBrowser() const { return tbMsg_; }
  QTextBrowser *explanationBrowser() const { return tbDesc_; }
  tevqKesaCheckBox *suppressBox() const { return cbDisabled_; }
  tevqKesaRadioButton *firmaButton() const { return rbFirma_; }
  tevqKesaRadioButton *personalButton() const { return rbPersonal_; }

 public slots:
  void on_cb_disabled();
  void on_tb_msg_activated(const QString &link);

 private:
  int initWidgets(const ke_xml_k_msg *msg, bool preAllowed);

  bool valid_ = false;
  bool maySuppress_;
  const l_xml2_el_firma *pf_ = nullptr;
  const l_xml2_el_personal *pp_ = nullptr;
  int kind_ = 0;
  int mo_ = 0;
  std::string link_;
  QTextBrowser *tbMsg_ = nullptr;
  QTextBrowser *tbDesc_ = nullptr;
  tevqKesaCheckBox *cbDisabled_ = nullptr;
  tevqKesaRadioButton *rbFirma_ = nullptr;
  tevqKesaRadioButton *rbPersonal_ = nullptr;
};

#include "tevqKesaA1AntragAdr.h"

#include <QFrame>
#include <QLabel>

#include "ke_xml_a1.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"

tevqKesaA1AntragAdr::tevqKesaA1AntragAdr(tevqKesaIf *kesa, int type,
                                         const l_xml2_el_a1_antrag_adr *adr, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "a1_adr", true),
      type_(type),
      binder_(new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc)) {
  auto *nav = new tevqKesaDialogNav(-1, this);
  initOnlineHelp("a1_adr");
  setFixedSize(550, 200);

  auto label = [this](const char *text, int y) {
    auto *l = new QLabel(tevq_l1(text), this);
    l->setGeometry(10, y, 150, 15);
  };
  auto line = [&](const char *help, const char *tag, int maxLen, QRect g) {
    auto *le = new tevqKesaLineEdit(this, help, tevQLineEdit::Text);
    le->setObjectName(tevq_l1(help));
    le->setGeometry(g);
    le->setMaxLength(maxLen);
    le->setHelp(help);
    le->setNav(nav, 0);
    le->bindXml(binder_, tag);
    return le;
  };
  label("Name:", 15);
  tevqKesaLineEdit *name = line(":le_name", "NAME", 30, QRect(160, 10, 380, 20));
  label("Straße, Hausnummer:", 40);
  line(":le_strasse", "STR", 30, QRect(160, 35, 380, 20));
  label("PLZ, Ort:", 65);
  line(":le_plz", "PLZ", 7, QRect(160, 60, 70, 20));
  tevqKesaLineEdit *ort = line(":le_ort", "ORT", 30, QRect(235, 60, 305, 20));
  label("Adresszusatz:", 90);
  line(":le_zus", "ZUS", 30, QRect(160, 85, 380, 20));
  label("Land:", 115);
  cbxLand_ = new tevqKesaComboBox(false, this, ":cbx_land");
  cbxLand_->setObjectName(QStringLiteral(":cbx_land"));
  cbxLand_->setGeometry(160, 110, 380, 20);
  cbxLand_->setKeyLen(3);
  cbxLand_->setKeyMode(1);
  cbxLand_->setTypeAhead(true, false);
  cbxLand_->setHelp(":cbx_land");
  cbxLand_->setNav(nav, 0);
  cbxLand_->bindXml(binder_, "LAND");
  tevqKesaA1AntragAnLand::initCbxLand(kesa, cbxLand_, false);

  auto *sep = new QFrame(this);
  sep->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  sep->setGeometry(2, 140, 546, 4);
  auto *cancel = new tevqKesaPushButton("Abbrechen", this);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  cancel->setGeometry(340, 160, 95, 28);
  cancel->setAccel(Qt::Key_F12);
  cancel->setNav(nav, 0);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto *ok = new tevqKesaPushButton("Übernehmen", this);
  ok->setObjectName(QStringLiteral(":pb_ok"));
  ok->setGeometry(445, 160, 95, 28);
  ok->setAccel(Qt::Key_F4);
  ok->setDefault(true);
  ok->setNav(nav, 0);
  connect(ok, &QPushButton::clicked, this, &tevqKesaA1AntragAdr::on_ok);

  if (type_ == 0) {
    setWindowTitle(adr ? QStringLiteral("Beschäftigungsstelle")
                       : QStringLiteral("Beschäftigungsstelle (Neu)"));
    name->setAllowEmpty(false);
    ort->setAllowEmpty(false);
    name->setFocus();
  } else {
    tevq_errCode(-1, "%s: undefined type %d", TEV_LOC, type_);
  }
  if (adr && binder_->syncXML2Widgets(const_cast<l_xml2_el_a1_antrag_adr *>(adr)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  ok_ = true;
}

tevqKesaA1AntragAdr::~tevqKesaA1AntragAdr() { delete binder_; }

tevqKesaLineEdit *tevqKesaA1AntragAdr::field(const char *help) const {
  return findChild<tevqKesaLineEdit *>(tevq_l1(help));
}

bool tevqKesaA1AntragAdr::validateInput() {
  if (validateFails()) return true;
  if (type_ == 0 && cbxLand_->currentText().isEmpty()) {
    tevq_validate_err(cbxLand_, "%s", "Bitte Länderauswahl vornehmen.");
    return true;
  }
  return false;
}

void tevqKesaA1AntragAdr::on_ok() {
  if (validateInput()) return;
  done(1);
}

int tevqKesaA1AntragAdr::getAdr(l_xml2_el_a1_antrag_adr *adr) {
  TEVQ_ASSERT(adr);
  if (binder_->syncWidgets2XML(adr) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

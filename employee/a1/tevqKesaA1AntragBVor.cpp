#include "tevqKesaA1AntragBVor.h"

#include <QFrame>
#include <QLabel>

#include "ke_xml_a1.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"

namespace {

// A sunken line with its caption at the left.
void a1BVorCaptionLine(QWidget *dlg, const char *caption, int y) {
  auto *line = new QFrame(dlg);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(2, y + 7, 396, 4);
  auto *l = new QLabel(tevq_l1(caption), dlg);
  l->adjustSize();
  l->move(10, y);
  l->setAutoFillBackground(true);
}

}  // namespace

tevqKesaA1AntragBVor::tevqKesaA1AntragBVor(tevqKesaIf *kesa, int type,
                                           const l_xml2_el_a1_antrag_bvor *bvor, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "a1_bvor", true),
      type_(type),
      binder_(new tevqKesaXml(l_xml2_el_a1_antrag_bvor_desc)) {
  auto *nav = new tevqKesaDialogNav(-1, this);
  initOnlineHelp("a1_bvor");
  setFixedSize(400, 230);
  const int year = kesa ? kesa->currentYear() : 2025;

  auto label = [this](const char *text, int y) {
    auto *l = new QLabel(tevq_l1(text), this);
    l->setGeometry(10, y, 100, 15);
  };
  auto line = [&](const char *help, const char *tag, int type, int maxLen, QRect g) {
    auto *le = new tevqKesaLineEdit(this, help, type);
    le->setObjectName(tevq_l1(help));
    le->setGeometry(g);
    le->setMaxLength(maxLen);
    le->setHelp(help);
    le->setNav(nav, 0);
    le->bindXml(binder_, tag);
    if (type == tevQLineEdit::Date) {
      le->setDateFormat("%d.%m.%Y");
      le->setDefaultYear(year);
      le->setYearPivot((year - 80) % 100);
      le->setAllowEmpty(false);
    }
    return le;
  };
  a1BVorCaptionLine(this, "Vorherige Entsendung des Arbeitnehmers", 5);
  label("Beginn/Ende:", 30);
  tevqKesaLineEdit *von = line(":le_von", "VON", tevQLineEdit::Date, 10, QRect(120, 25, 80, 20));
  line(":le_bis", "BIS", tevQLineEdit::Date, 10, QRect(210, 25, 80, 20));
  a1BVorCaptionLine(this, "Beschäftigungsstelle", 55);
  label("Name:", 80);
  tevqKesaLineEdit *name = line(":le_name", "NAME", tevQLineEdit::Text, 30,
                                QRect(120, 75, 270, 20));
  label("Ort:", 105);
  tevqKesaLineEdit *ort = line(":le_ort", "ORT", tevQLineEdit::Text, 30,
                               QRect(120, 100, 270, 20));
  label("Land:", 130);
  cbxLand_ = new tevqKesaComboBox(false, this, ":cbx_land");
  cbxLand_->setObjectName(QStringLiteral(":cbx_land"));
  cbxLand_->setGeometry(120, 125, 270, 20);
  cbxLand_->setKeyLen(3);
  cbxLand_->setKeyMode(1);
  cbxLand_->setTypeAhead(true, false);
  cbxLand_->setHelp(":cbx_land");
  cbxLand_->setNav(nav, 0);
  cbxLand_->bindXml(binder_, "LAND");
  tevqKesaA1AntragAnLand::initCbxLand(kesa, cbxLand_, false);

  auto *sep = new QFrame(this);
  sep->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  sep->setGeometry(2, 160, 396, 4);
  auto *cancel = new tevqKesaPushButton("Abbruch", this);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  cancel->setGeometry(190, 185, 95, 28);
  cancel->setAccel(Qt::Key_F12);
  cancel->setNav(nav, 0);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto *ok = new tevqKesaPushButton("Übernehmen", this);
  ok->setObjectName(QStringLiteral(":pb_ok"));
  ok->setGeometry(295, 185, 95, 28);
  ok->setAccel(Qt::Key_F4);
  ok->setDefault(true);
  ok->setNav(nav, 0);
  connect(ok, &QPushButton::clicked, this, &tevqKesaA1AntragBVor::on_ok);

  const char *suffix = bvor ? "" : " (Neu)";
  if (type_ == 0) {
    setWindowTitle(QStringLiteral("Vorherige Entsendung") + tevq_l1(suffix));
  } else if (type_ == 1) {
    setWindowTitle(QStringLiteral("Vorherige Auslandsbeschäftigung") + tevq_l1(suffix));
    name->setAllowEmpty(false);
    ort->setAllowEmpty(false);
  } else {
    tevq_errCode(-1, "%s: undefined type %d", TEV_LOC, type_);
  }
  if (bvor && binder_->syncXML2Widgets(const_cast<l_xml2_el_a1_antrag_bvor *>(bvor)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  von->setFocus();
  ok_ = true;
}

tevqKesaA1AntragBVor::~tevqKesaA1AntragBVor() { delete binder_; }

tevqKesaLineEdit *tevqKesaA1AntragBVor::field(const char *help) const {
  return findChild<tevqKesaLineEdit *>(tevq_l1(help));
}

bool tevqKesaA1AntragBVor::validateInput() {
  if (validateFails()) return true;
  if (type_ == 1 && cbxLand_->currentText().isEmpty()) {
    tevq_validate_err(cbxLand_, "%s", "Bitte Länderauswahl vornehmen.");
    return true;
  }
  tevqKesaLineEdit *von = field(":le_von");
  if (!tevqKesaA1AntragAnLand::checkVonBis(von, field(":le_bis"))) {
    tevq_validate_err(von, "%s", "Das Enddatum muss größer/gleich dem Beginndatum sein");
    return true;
  }
  return false;
}

void tevqKesaA1AntragBVor::on_ok() {
  if (validateInput()) return;
  done(1);
}

int tevqKesaA1AntragBVor::getBVor(l_xml2_el_a1_antrag_bvor *bvor) {
  TEVQ_ASSERT(bvor);
  if (binder_->syncWidgets2XML(bvor) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

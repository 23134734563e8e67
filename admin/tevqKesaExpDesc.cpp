#include "tevqKesaExpDesc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <string>

#include "tev_mem.h"
#include "tevqDesignLayout.h"
#include "tevqHeading.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevq_err.h"
#include "tevq_kesa_exp_desc.h"
#include "tevq_validate_err.h"

tevqKesaExpDesc::tevqKesaExpDesc(QWidget *parent, tevqKesaIf *kesa, const tevq_kesa_exp_desc *desc)
    : tevqKesaDialog(parent, kesa, "data_exp_desc", true) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Datenexport"));
  setFixedSize(500, 300);
  auto *lName = new QLabel(QStringLiteral("Bezeichnung des Exports:"), this);
  lName->setGeometry(10, 8, 170, 15);
  leName_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
  leName_->setObjectName(QStringLiteral(":le_name"));
  leName_->setGeometry(10, 25, 170, 20);
  leName_->setMaxLength(30);
  // A name of its thirty characters, capitals among them, shows whole.
  tevqDesignLayout::setRoomFor(leName_, QString(leName_->maxLength(), QLatin1Char('D')));
  // The heading of the format settings, drawn as every heading is.
  auto *lFormat = new QLabel(QStringLiteral("Ausgabeformat"), this);
  lFormat->setGeometry(10, 50, 170, 15);
  tevqMakeHeading(lFormat);
  cbApostroph_ = new QCheckBox(QStringLiteral("Feldinhalte in Hochkomma"), this);
  cbApostroph_->setObjectName(QStringLiteral(":cb_apostroph"));
  cbApostroph_->setGeometry(10, 70, 170, 15);
  auto *lSep = new QLabel(QStringLiteral("Feldtrenner:"), this);
  lSep->setGeometry(10, 88, 170, 15);
  cbxSeparator_ = new QComboBox(this);
  cbxSeparator_->setObjectName(QStringLiteral(":cbx_separator"));
  cbxSeparator_->setGeometry(10, 105, 170, 20);
  cbxSeparator_->addItems({QStringLiteral("Semikolon"), QStringLiteral("Komma"), QStringLiteral("Doppelpunkt")});
  auto *lFields = new QLabel(QStringLiteral("Felder:"), this);
  lFields->setGeometry(190, 10, 100, 15);
  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(190, 25, 300, 215);
  lv_->setColumnCount(1);
  lv_->setHeaderLabels({QStringLiteral("Felder")});
  lv_->setHeaderHidden(true);
  lv_->setSortingEnabled(false);
  lv_->setRootIsDecorated(false);
  lv_->setAutoResizeColumn(0);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(2, 250, 496, 4);
  auto *pbCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  pbCancel->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel->setGeometry(340, 265, 70, 25);
  pbOk_ = new QPushButton(QStringLiteral("Speichern"), this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  pbOk_->setGeometry(420, 265, 70, 25);
  connect(pbCancel, &QPushButton::clicked, this, &tevqKesaExpDesc::reject);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaExpDesc::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
          &tevqKesaExpDesc::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          &tevqKesaExpDesc::reject);
  initOnlineHelp("exp_desc");

  if (!desc) {
    cbApostroph_->setChecked(true);
    cbxSeparator_->setCurrentIndex(0);
  } else {
    leName_->setText(QString::fromLatin1(desc->name ? desc->name : ""));
    cbApostroph_->setChecked(desc->fl_apostroph && std::string(desc->fl_apostroph) == "on");
    const int i = cbxSeparator_->findText(QString::fromLatin1(desc->separator ? desc->separator : ""));
    cbxSeparator_->setCurrentIndex(i < 0 ? 0 : i);
  }
  if (initLv(desc) != 0) {
    tevq_err("%s: initLv() fails", TEV_LOC);
    return;
  }
  leName_->setFocus();
  ok_ = true;
}

tevqKesaExpDesc::~tevqKesaExpDesc() = default;

int tevqKesaExpDesc::initLv(const tevq_kesa_exp_desc *desc) {
  lv_->clear();
  // Each new row goes to the top: the table is walked from its end.
  int n = 0;
  while (tevq_kesa_exp_field_tab[n].caption) ++n;
  for (int i = n - 1; i >= 0; --i) {
    const tevq_kesa_exp_field *row = &tevq_kesa_exp_field_tab[i];
    auto *it = new tevqKesaCheckListItem(lv_, QString::fromLatin1(row->caption),
                                         tevqKesaCheckListItem::CheckBox,
                                         const_cast<tevq_kesa_exp_field *>(row));
    it->setFlags(it->flags() & ~Qt::ItemIsSelectable);
    it->setOn(desc && tevq_kesa_exp_desc_field_find(desc->field_list, row->lv1_tag, row->lv2_tag));
  }
  return 0;
}

void tevqKesaExpDesc::complete() {
  if (leName_->text().trimmed().isEmpty()) {
    tevq_validate_err(leName_, "Die Bezeichnung des Exports muss angegeben werden.");
    return;
  }
  bool any = false;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i)
    any = any || static_cast<tevqKesaCheckListItem *>(lv_->topLevelItem(i))->isOn();
  if (!any) {
    tevq_validate_err(lv_, "Es muss mindestens ein Datenfeld für den Export ausgewählt werden.");
    return;
  }
  accept();
}

tevq_kesa_exp_desc *tevqKesaExpDesc::syncWidgets2XML() const {
  auto *d = static_cast<tevq_kesa_exp_desc *>(tevq_kesa_exp_desc_new(nullptr, nullptr));
  d->name = tev_strdup(leName_->text().toLatin1().constData());
  d->fl_apostroph = tev_strdup(cbApostroph_->isChecked() ? "on" : "off");
  d->separator = tev_strdup(cbxSeparator_->currentText().toLatin1().constData());
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    auto *it = static_cast<tevqKesaCheckListItem *>(lv_->topLevelItem(i));
    if (!it->isOn()) continue;
    auto *row = static_cast<const tevq_kesa_exp_field *>(it->data());
    TEVQ_ASSERT(row != nullptr);
    auto *f = static_cast<tevq_kesa_exp_desc_field *>(tevq_kesa_exp_desc_field_new(nullptr, nullptr));
    f->lv1_tag = tev_strdup(row->lv1_tag);
    f->lv2_tag = row->lv2_tag ? tev_strdup(row->lv2_tag) : nullptr;
    tev_xml2_el_list_append(&d->field_list, f);
  }
  return d;
}

#include "tevqKesaA1Antrag.h"

#include <QHeaderView>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "ke_embed_ke_employee.h"
#include "ke_k_nav.h"
#include "ke_xml_a1.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "tevQListViewItem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaA1AntragWizard.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

bool a1ListIsOn(const char *v) { return ke_xml_same_text(v, "on"); }

// "dd.mm.yy" of a "dd.mm.yyyy" date; empty when absent.
std::string a1ListShortDate(const char *date) {
  if (!date || !*date) return {};
  int d = 0, m = 0, y = 0;
  mx_common_date_split(date, &d, &m, &y);
  char buf[32];
  // The year modulo 100 keeps two digits for any year.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d, m, ((y % 100) + 100) % 100);
  return buf;
}

QPixmap a1ListNewPicture() {
  QPixmap pm;
  pm.loadFromData(ke_embed_a1_new_png, static_cast<uint>(ke_embed_a1_new_png_len), "PNG");
  return pm;
}

}  // namespace

tevqKesaA1Antrag::tevqKesaA1Antrag(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, "pers_a1", false) {
  resize(565, 425);
  lv_ = new tevqKesaListView(this, "lv_a1");
  lv_->setGeometry(10, 10, 545, 370);
  lv_->setColumnCount(6);
  lv_->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Art"), QStringLiteral("Zeitraum"),
                        QStringLiteral("Entsendungsland"), QStringLiteral("Storno"),
                        QStringLiteral("Gesendet")});
  lv_->setRootIsDecorated(false);
  lv_->setSelectionMode(QAbstractItemView::SingleSelection);
  lv_->setAllColumnsShowFocus(true);
  lv_->setColumnWidth(0, 25);
  lv_->setColumnWidth(1, 140);
  lv_->setColumnWidth(2, 110);
  lv_->setColumnWidth(4, 45);
  lv_->setColumnWidth(5, 60);
  lv_->setAutoResizeColumn(3);
  lv_->header()->setSectionsMovable(false);
  lv_->header()->setSectionResizeMode(QHeaderView::Fixed);
  lv_->header()->setStretchLastSection(false);
  lv_->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  lv_->setSortingEnabled(true);
  lv_->sortByColumn(0, Qt::AscendingOrder);

  pbNew_ = new tevqKesaPushButtonPixmap("Neu", a1ListNewPicture(), this);
  pbNew_->setObjectName(QStringLiteral(":pb_new"));
  pbNew_->setGeometry(10, 390, 90, 25);
  pbNew_->setHelp(":pb_new");
  pbEdit_ = new tevqKesaPushButton("Bearbeiten", this);
  pbEdit_->setObjectName(QStringLiteral(":pb_edit"));
  pbEdit_->setGeometry(110, 390, 90, 25);
  pbEdit_->setHelp(":pb_edit");
  pbDel_ = new tevqKesaPushButton("Löschen", this);
  pbDel_->setObjectName(QStringLiteral(":pb_del"));
  pbDel_->setGeometry(210, 390, 90, 25);
  pbDel_->setHelp(":pb_del");

  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaA1Antrag::on_pb_new);
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaA1Antrag::on_pb_edit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaA1Antrag::on_pb_del);
  connect(lv_, &tevqKesaListView::keyNew, pbNew_, &tevqKesaPushButton::fire);
  connect(lv_, &tevqKesaListView::keyDel, pbDel_, &tevqKesaPushButton::fire);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_lv_select(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaA1Antrag::on_lv_select);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { on_lv_changed(it); });
  if (sub) {
    connect(sub, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncXML2Widgets), this,
            &tevqKesaA1Antrag::syncXML2Widgets);
    connect(sub, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncWidgets2XML), this,
            &tevqKesaA1Antrag::syncWidgets2XML);
    connect(sub, &tevqKesaPersTab2Sub::kNavigateTo, this, &tevqKesaA1Antrag::hdlKNavigateTo);
  }
  initOnlineHelp("a1");
  syncControls();
  ok_ = true;
}

// --- rows -------------------------------------------------------------------

l_xml2_el_a1_antrag *tevqKesaA1Antrag::a1Of(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  return row ? static_cast<l_xml2_el_a1_antrag *>(row->userData()) : nullptr;
}

QStringList tevqKesaA1Antrag::fmtLvItem(const l_xml2_el_a1_antrag *a1) const {
  TEVQ_ASSERT(a1);
  QStringList out;
  out << tevq_l1(a1->seqnr ? a1->seqnr : "");
  const char *kind = "?";
  if (ke_xml_same_text(a1->type, "e"))
    kind = "Entsendung";
  else if (ke_xml_same_text(a1->type, "a"))
    kind = "Ausnahmevereinbarung";
  else if (ke_xml_same_text(a1->type, "gme1"))
    kind = "GME1";
  out << tevq_l1(kind);
  const std::string von = a1ListShortDate(a1->von), bis = a1ListShortDate(a1->bis);
  out << tevq_l1(von + (bis.empty() ? "" : "-") + bis);
  std::string land;
  if (a1->land) {
    const mx_const *c = kesa ? kesa->currentConst() : nullptr;
    const mx_const_a1_land *l =
        c && c->a1_desc ? mx_const_a1_land_lookup(c->a1_desc->land_list, ke_xml_dec_value(a1->land))
                        : nullptr;
    land = std::string(a1->land) + " " + (l ? (l->name ? l->name : "") : "?");
  }
  out << tevq_l1(land);
  out << (a1ListIsOn(a1->fl_storno) ? QStringLiteral("Ja") : QString());
  out << (a1ListIsOn(a1->fl_send) ? QStringLiteral("Ja") : QString());
  return out;
}

void tevqKesaA1Antrag::setTexts(QTreeWidgetItem *item, int from) {
  const QStringList t = fmtLvItem(a1Of(item));
  for (int i = from; i < t.size(); ++i) item->setText(i, t[i]);
}

tevQListViewItem *tevqKesaA1Antrag::addLvItem(const l_xml2_el_a1_antrag *a1) {
  TEVQ_ASSERT(a1);
  l_xml2_el_a1_antrag *copy = l_xml2_el_a1_antrag_dup(a1);
  if (!copy->seqnr) {
    int high = 0;
    for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
      const l_xml2_el_a1_antrag *p = a1Of(lv_->topLevelItem(i));
      TEVQ_ASSERT(p);
      TEVQ_ASSERT(p->seqnr);
      high = std::max(high, ke_xml_dec_value(p->seqnr));
    }
    ke_xml_set_text(&copy->seqnr, std::to_string(high + 1).c_str());
  }
  auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
  item->setUserData(copy, l_xml2_el_a1_antrag_free);
  item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  setTexts(item, 0);
  lv_->addTopLevelItem(item);
  return item;
}

// --- the page protocol -------------------------------------------------------

void tevqKesaA1Antrag::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  lv_->clear();
  if (!pu || !pu->p) return;
  for (const xml2_list *l = pu->p->a1_antrag_list; l; l = l->next) {
    const auto *ap = static_cast<const l_xml2_el_a1_antrag *>(l->v);
    TEVQ_ASSERT(ap);
    addLvItem(ap);
  }
  setInputsEnabled(!readOnly());
  syncControls();
}

void tevqKesaA1Antrag::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (tevqKesaXml::syncLvWidget2XML(lv_, &pu->p->a1_antrag_list, l_xml2_el_a1_antrag_new,
                                    l_xml2_el_a1_antrag_free, l_xml2_el_a1_antrag_desc) != 0) {
    tevq_err("%s: syncLvWidget2XML() fails", TEV_LOC);
    fail = true;
  }
}

void tevqKesaA1Antrag::hdlKNavigateTo(tevqKesaKNav *nav) {
  if (!nav || nav->taker) return;
  tevqKesaKNavEl *step = tevqKesaKNavShift(nav);
  if (!step) return;
  if (step->tag && ke_xml_same_text(step->tag, "A1_ANTRAG_LIST:A1_ANTRAG")) {
    lv_->setFocus();
    nav->taker = this;
    tevqKesaKNavElFree(step);
    return;
  }
  tevqKesaKNavPush(nav, step);
}

void tevqKesaA1Antrag::on_ok() { accept(); }

// --- actions -----------------------------------------------------------------

void tevqKesaA1Antrag::on_pb_new() {
  if (readOnly()) return;
  auto wizard = std::make_unique<tevqKesaA1AntragWizard>(kesa, this);
  if (!wizard->isOk()) {
    tevq_err("%s: tevqKesaA1AntragWizard constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (tevq_execDialog(wizard.get()) == QDialog::Accepted && wizard->a1()) {
    tevQListViewItem *it = addLvItem(wizard->a1());
    lv_->setCurrentItem(it);
    lv_->scrollToItem(it);
    syncControls();
  }
}

void tevqKesaA1Antrag::on_pb_edit() {
  if (QTreeWidgetItem *cur = lv_->currentItem()) on_lv_select(cur);
}

void tevqKesaA1Antrag::on_lv_select(QTreeWidgetItem *item) {
  TEVQ_ASSERT(item);
  l_xml2_el_a1_antrag *a1p = a1Of(item);
  TEVQ_ASSERT(a1p);
  auto dlg = std::make_unique<tevqKesaA1AntragEdit>(kesa, a1p, this);
  if (!dlg->isOk()) {
    tevq_err("%s: tevqKesaA1AntragEdit constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (tevq_execDialog(dlg.get()) == QDialog::Accepted) {
    if (dlg->syncWidgets2XML(a1p) != 0) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      TEVQ_ASSERT(0);
    }
    setTexts(item, 1);
  }
  dlg->close();
  dlg.reset();
  syncControls();
}

void tevqKesaA1Antrag::on_pb_del() {
  if (readOnly()) return;
  QTreeWidgetItem *cur = lv_->currentItem();
  if (!cur) return;
  l_xml2_el_a1_antrag *p = a1Of(cur);
  TEVQ_ASSERT(p);
  const bool sent = a1ListIsOn(p->fl_send), cancelled = a1ListIsOn(p->fl_storno);
  if (sent && cancelled) {
    tevq_stdWarning("Das Storno wurde bereits übertragen und kann nicht rückgängig gemacht werden");
    return;
  }
  enum { kDelete, kCancel, kWithdraw } action;
  const char *confirm = nullptr;
  const char *question = nullptr;
  if (cancelled) {
    action = kWithdraw;
    confirm = "Ja, Storno widerrufen";
    question = "Storno Antrag%s%s widerrufen - Sicher?";
  } else if (sent) {
    action = kCancel;
    confirm = "Ja, stornieren";
    question = "Antrag%s%s stornieren - Sicher?";
  } else {
    action = kDelete;
    confirm = "Ja, löschen";
    question = "Antrag%s%s löschen - Sicher?";
  }
  const bool noAsk =
      kesa && kesa->config() && ke_xml_same_text(kesa->config()->fl_in_no_ask_del, "1");
  if (!noAsk) {
    char text[200];
    std::snprintf(text, sizeof text, question, p->seqnr ? " #" : "", p->seqnr ? p->seqnr : "");
    if (tevq_ask(nullptr, confirm, "&Nein, Abbruch", 3, "%s", text) != 11) return;
  }
  switch (action) {
    case kDelete:
      delete cur;
      cur = nullptr;
      break;
    case kCancel:
      ke_xml_set_text(&p->fl_storno, "on");
      ke_xml_set_text(&p->fl_send, "off");
      break;
    case kWithdraw:
      ke_xml_set_text(&p->fl_storno, "off");
      ke_xml_set_text(&p->fl_send, "on");
      break;
  }
  if (cur) setTexts(cur, 4);
  syncControls();
}

void tevqKesaA1Antrag::on_lv_changed(QTreeWidgetItem *) { syncControls(); }

void tevqKesaA1Antrag::syncControls() {
  QTreeWidgetItem *cur = lv_->currentItem();
  const bool on = cur && !readOnly();
  pbEdit_->setEnabled(on);
  pbDel_->setEnabled(on);
  if (on) {
    const l_xml2_el_a1_antrag *p = a1Of(cur);
    TEVQ_ASSERT(p);
    pbDel_->setText(a1ListIsOn(p->fl_send) ? "Stornieren" : "Löschen");
  }
}

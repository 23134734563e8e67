#include "tevqKesaFirmaListPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "ke_k_nav.h"
#include "ke_xml_firma.h"
#include "tevQListViewItem.h"
#include "tev_mem.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaFieldGroup.h"
#include "tevqKesaFirmaListEntry.h"
#include "tevqKesaKkBgBvNew.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

const tev_xml2_el_desc *listRowOf(const char *name) {
  for (const tev_xml2_el_desc *r = l_xml2_el_firma_desc; r->name; ++r)
    if (r->type == TEV_XML2_EL_LIST && strcmp(r->name, name) == 0) return r;
  return nullptr;
}

xml2_list **listOf(l_xml2_el_firma *firma, const tev_xml2_el_desc *row) {
  return reinterpret_cast<xml2_list **>(reinterpret_cast<char *>(firma) + row->offset);
}

const char *textOf(const void *rec, const tev_xml2_el_desc *col) {
  const char *v = *reinterpret_cast<char *const *>(static_cast<const char *>(rec) + col->offset);
  return v ? v : "";
}

bool allDigits(const char *s) {
  if (!s || !*s) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

// Keys compare as numbers when both are numbers ("037" names entry 37).
bool sameKey(const char *a, const char *b) {
  if (allDigits(a) && allDigits(b)) return atol(a) == atol(b);
  return strcmp(a, b) == 0;
}

int insurerKind(const char *list) {
  if (!strcmp(list, "KK_LIST:KK")) return tevqKesaKkBgBvNew::KK;
  if (!strcmp(list, "BG2_LIST:BG2")) return tevqKesaKkBgBvNew::BG;
  if (!strcmp(list, "BV_LIST:BV")) return tevqKesaKkBgBvNew::BV;
  return 0;
}

// "Krankenkassen:Kasse" -> "Kasse".
QString memberCaption(const tev_xml2_el_desc *row) {
  const QString c = QString::fromLatin1(row->caption ? row->caption : row->name);
  const int colon = c.indexOf(QLatin1Char(':'));
  return colon < 0 ? c : c.mid(colon + 1);
}

}  // namespace

tevqKesaFirmaListPage::tevqKesaFirmaListPage(tevqKesaFirma *window, tevqKesaIf *kesa,
                                             const char *list, const char *const *columns)
    : tevqKesaDialog(window, kesa, list), window_(window), row_(listRowOf(list)) {
  TEVQ_ASSERT(row_ && row_->sub_table);
  const tev_xml2_el_desc *table = row_->sub_table;
  if (columns) {
    for (const char *const *c = columns; *c; ++c) {
      const tev_xml2_el_desc *col = tevqKesaFirmaFieldGroup::textRow(table, *c);
      TEVQ_ASSERT(col);
      columns_.push_back(col);
    }
  } else {
    columns_.push_back(tevqKesaFirmaListEntry::keyRow(table));
    for (const tev_xml2_el_desc *r = table; r->name; ++r)
      if (r->type == TEV_XML2_EL_STRING && (r->flags & TEV_XML2_FL_HEADLINE) && r != columns_[0])
        columns_.push_back(r);
    if (columns_.size() == 1)
      for (const tev_xml2_el_desc *r = table; r->name; ++r)
        if (r->type == TEV_XML2_EL_STRING && r != columns_[0]) {
          columns_.push_back(r);
          break;
        }
  }
  auto *outer = new QVBoxLayout(this);
  lv_ = new tevqKesaListView(this, "lv_list");
  QStringList headers;
  for (const tev_xml2_el_desc *c : columns_)
    headers << QString::fromLatin1(tevqKesaFirmaFieldGroup::label(c));
  lv_->setColumnCount(headers.size());
  lv_->setHeaderLabels(headers);
  lv_->setRootIsDecorated(false);
  lv_->setAutoResizeColumn(static_cast<int>(columns_.size()) - 1);
  outer->addWidget(lv_);
  auto *buttons = new QHBoxLayout();
  pbNew_ = new tevqKesaPushButton("&Neu", this);
  pbNew_->setObjectName(QStringLiteral(":pb_new"));
  pbEdit_ = new tevqKesaPushButton("Ä&ndern", this);
  pbEdit_->setObjectName(QStringLiteral(":pb_edit"));
  pbDel_ = new tevqKesaPushButton("&Löschen", this);
  pbDel_->setObjectName(QStringLiteral(":pb_del"));
  buttons->addWidget(pbNew_);
  buttons->addWidget(pbEdit_);
  buttons->addWidget(pbDel_);
  buttons->addStretch();
  outer->addLayout(buttons);

  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaFirmaListPage::on_new);
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaFirmaListPage::on_edit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaFirmaListPage::on_delete);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this, [this] { on_edit(); });
  connect(lv_, &tevqKesaListView::returnPressed, this, [this] { on_edit(); });
  connect(lv_, &tevqKesaListView::keyNew, this, &tevqKesaFirmaListPage::on_new);
  connect(lv_, &tevqKesaListView::keyDel, this, &tevqKesaFirmaListPage::on_delete);
  connect(window, &tevqKesaFirma::syncXML2Widgets, this, &tevqKesaFirmaListPage::syncXML2Widgets);
  connect(window, &tevqKesaFirma::syncWidgets2XML, this, &tevqKesaFirmaListPage::syncWidgets2XML);
  connect(window, &tevqKesaTabDialog::kNavigateTo, this, &tevqKesaFirmaListPage::hdlKNavigateTo);
  const bool ro = readOnly();
  pbNew_->setEnabled(!ro);
  pbDel_->setEnabled(!ro);
}

tevqKesaFirmaListPage::~tevqKesaFirmaListPage() = default;

QString tevqKesaFirmaListPage::keyText(const tev_xml2_el_desc *row, QTreeWidgetItem *item) {
  auto *it = dynamic_cast<tevQListViewItem *>(item);
  if (!it || !it->userData()) return QString();
  const tev_xml2_el_desc *key = tevqKesaFirmaListEntry::keyRow(row->sub_table);
  return QString::fromLatin1(textOf(it->userData(), key));
}

void tevqKesaFirmaListPage::setRowTexts(QTreeWidgetItem *item) {
  auto *it = static_cast<tevQListViewItem *>(item);
  for (size_t i = 0; i < columns_.size(); ++i)
    it->setText(static_cast<int>(i), QString::fromLatin1(textOf(it->userData(), columns_[i])));
}

QTreeWidgetItem *tevqKesaFirmaListPage::addRow(void *rec) {
  int index = lv_->topLevelItemCount();
  if (row_->flags & TEV_XML2_FL_SORTED) {
    // A sorted list stays in the order of its numbers.
    const tev_xml2_el_desc *key = tevqKesaFirmaListEntry::keyRow(row_->sub_table);
    const long n = atol(textOf(rec, key));
    for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
      auto *it = static_cast<tevQListViewItem *>(lv_->topLevelItem(i));
      if (atol(textOf(it->userData(), key)) > n) {
        index = i;
        break;
      }
    }
  }
  auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
  lv_->insertTopLevelItem(index, item);
  item->setUserData(rec, row_->fp_free);
  setRowTexts(item);
  return item;
}

QTreeWidgetItem *tevqKesaFirmaListPage::findKey(const char *key) const {
  if (!key) return nullptr;
  const std::string k = key;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    if (sameKey(keyText(row_, it).toLatin1().constData(), k.c_str())) return it;
  }
  return nullptr;
}

int tevqKesaFirmaListPage::newNumber() {
  if (const int kind = insurerKind(row_->name)) {
    // The insurer ranges are shared by three lists: ask the window for
    // all of them as they stand now.
    l_xml2_el_firma *working = window_->workingRecord();
    const int nr = tevqKesaKkBgBvNew::genNr(working, kind);
    l_xml2_el_firma_free(working);
    return nr;
  }
  long max = 0;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i)
    max = std::max(max, atol(keyText(row_, lv_->topLevelItem(i)).toLatin1().constData()));
  return static_cast<int>(max + 1);
}

bool tevqKesaFirmaListPage::editEntry(void *rec, QTreeWidgetItem *self) {
  auto taken = [this, self](const char *key) {
    QTreeWidgetItem *other = findKey(key);
    return other && other != self;
  };
  tevqKesaFirmaListEntry dlg(this, kesa, row_, rec, taken);
  if (self) dlg.setKeyFixed();
  return tevq_execDialog(&dlg) == QDialog::Accepted;
}

void tevqKesaFirmaListPage::on_new() {
  if (readOnly()) return;
  const int nr = newNumber();
  if (nr < 0) {
    tevq_stdError("<qt><p>Es ist keine freie Nummer für %s mehr vorhanden.</p></qt>",
                  memberCaption(row_).toLatin1().constData());
    return;
  }
  void *rec = row_->fp_new(nullptr, nullptr);
  const tev_xml2_el_desc *key = tevqKesaFirmaListEntry::keyRow(row_->sub_table);
  char **keyField = reinterpret_cast<char **>(static_cast<char *>(rec) + key->offset);
  *keyField = tev_strdup(std::to_string(nr).c_str());
  if (!editEntry(rec, nullptr)) {
    row_->fp_free(rec);
    return;
  }
  lv_->selectItem(addRow(rec));
}

void tevqKesaFirmaListPage::on_edit() {
  auto *item = dynamic_cast<tevQListViewItem *>(lv_->currentItem());
  if (!item || !item->userData()) return;
  // The editor works on a copy: a cancelled edit leaves the entry alone.
  void *copy = row_->fp_new(nullptr, nullptr);
  tev_xml2_el_desc_el_copy(copy, item->userData(), row_->sub_table, 0);
  if (!editEntry(copy, item)) {
    row_->fp_free(copy);
    return;
  }
  void *old = item->userData();
  item->setUserData(copy, row_->fp_free);
  row_->fp_free(old);
  setRowTexts(item);
}

void tevqKesaFirmaListPage::on_delete() {
  if (readOnly()) return;
  QTreeWidgetItem *item = lv_->currentItem();
  if (!item) return;
  const QString what = memberCaption(row_) + QLatin1Char(' ') + keyText(row_, item) +
                       QLatin1Char(' ') + item->text(columns_.size() > 1 ? 1 : 0);
  if (tevq_ask("&Ja, löschen", "&Nein", nullptr, 2, "<qt><p>%s löschen?</p></qt>",
               what.toHtmlEscaped().toLatin1().constData()) != 10)
    return;
  delete item;
}

void tevqKesaFirmaListPage::syncXML2Widgets(l_xml2_el_firma *firma, bool &error) {
  if (error) return;
  lv_->clear();
  if (!firma) return;
  for (xml2_list *l = *listOf(firma, row_); l; l = l->next) {
    if (!l->v) continue;
    void *rec = row_->fp_new(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(rec, l->v, row_->sub_table, 0);
    // Rows in the stored order: the record is written back as it was.
    auto *item = new tevQListViewItem(lv_);
    item->setUserData(rec, row_->fp_free);
    setRowTexts(item);
  }
  if (lv_->topLevelItemCount()) lv_->setCurrentItem(lv_->topLevelItem(0));
}

void tevqKesaFirmaListPage::syncWidgets2XML(l_xml2_el_firma *firma, bool &error) {
  if (error) return;
  if (tevqKesaXml::syncLvWidget2XML(lv_, listOf(firma, row_), row_->fp_new, row_->fp_free,
                                    row_->sub_table) != 0) {
    tevq_err("%s: syncLvWidget2XML() fails", TEV_LOC);
    error = true;
  }
}

void tevqKesaFirmaListPage::hdlKNavigateTo(tevqKesaKNav *path) {
  if (!path || path->taker || !path->first || !path->first->tag) return;
  const char *tag = path->first->tag;
  // The step names the list ("KK_LIST:KK"), its list part or its member part.
  const std::string name = row_->name;
  const size_t colon = name.find(':');
  if (name != tag && name.substr(0, colon) != tag && name.substr(colon + 1) != tag) return;
  tevqKesaKNavEl *el = tevqKesaKNavShift(path);
  path->taker = this;
  if (QTreeWidgetItem *item = findKey(el->key)) {
    lv_->selectItem(item);
    lv_->scrollToItem(item);
  }
  lv_->setFocus();
  tevqKesaKNavElFree(el);
}

#include "tevqKesaFirmaListEntry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "keBankFromIban.h"
#include "keClosedPeriodLine.h"
#include "ke_xml_firma_lists.h"
#include "laAttrHtmlFirmaLa.h"
#include "tevqFormGrid.h"
#include "tevqKesaFirmaFieldGroup.h"
#include "tevqKesaFirmaSubTable.h"
#include "tevqKesaLineEdit.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevqReadOnlyInput.h"

struct tevqKesaFirmaListEntry::Group {
  const tev_xml2_el_desc *sub;  // the sub-record row, null for the entry itself
  std::unique_ptr<tevqKesaFirmaFieldGroup> fields;
};

namespace {

void **slotOf(void *record, const tev_xml2_el_desc *row) {
  return reinterpret_cast<void **>(static_cast<char *>(record) + row->offset);
}

std::string listTitle(const tev_xml2_el_desc *row) {
  // "Krankenkassen:Kasse": the member's caption names one entry.
  std::string c = row->caption ? row->caption : row->name;
  const size_t colon = c.find(':');
  return colon == std::string::npos ? c : c.substr(colon + 1);
}

// Elements without a caption that the control check asks for: shown under
// their element name.
struct UncaptionedField {
  const char *list;
  const char *tag;
};
const UncaptionedField kAskedFor[] = {
    {"BG2_LIST:BG2", "PIN"},
};

// Elements the program keeps for others but does not use: their captions
// are notes of the file format, not words for the clerk.
const UncaptionedField kNotShown[] = {
    {"BG2_LIST:BG2", "FL_AUTOFIX"},
};

// The entry's own fields: every text element with a caption, and those the
// check asks for, in the table's order.
std::vector<const char *> entryFields(const tev_xml2_el_desc *listRow) {
  std::vector<const char *> names;
  for (const tev_xml2_el_desc *r = listRow->sub_table; r->name; ++r) {
    if (r->type != TEV_XML2_EL_STRING) continue;
    bool asked = false, hidden = false;
    for (const UncaptionedField &a : kAskedFor)
      asked = asked || (!strcmp(a.list, listRow->name) && !strcmp(a.tag, r->name));
    for (const UncaptionedField &n : kNotShown)
      hidden = hidden || (!strcmp(n.list, listRow->name) && !strcmp(n.tag, r->name));
    if (!hidden && (asked || (r->caption && *r->caption))) names.push_back(r->name);
  }
  names.push_back(nullptr);
  return names;
}

}  // namespace

const tev_xml2_el_desc *tevqKesaFirmaListEntry::keyRow(const tev_xml2_el_desc *table) {
  for (const tev_xml2_el_desc *r = table; r->name; ++r)
    if (r->type == TEV_XML2_EL_STRING && (r->flags & TEV_XML2_FL_KEY)) return r;
  for (const tev_xml2_el_desc *r = table; r->name; ++r)
    if (r->type == TEV_XML2_EL_STRING) return r;
  return nullptr;
}

tevqKesaFirmaListEntry::tevqKesaFirmaListEntry(QWidget *parent, tevqKesaIf *kesa,
                                               const tev_xml2_el_desc *listRow, void *record,
                                               std::function<bool(const char *)> keyTaken)
    : tevqKesaDialog(parent, kesa, "firma_list_entry", true),
      row_(listRow),
      record_(record),
      keyTaken_(std::move(keyTaken)) {
  TEVQ_ASSERT(row_ && row_->sub_table && record_);
  setWindowTitle(QString::fromLatin1(listTitle(row_).c_str()));
  auto *outer = new QVBoxLayout(this);
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto *inner = new QWidget(scroll);
  // One column: every field gets the width of the window, and the entry
  // scrolls only up and down.
  auto *column = new QVBoxLayout(inner);
  const std::vector<const char *> own = entryFields(row_);
  auto place = [&](const tev_xml2_el_desc *sub, const tev_xml2_el_desc *table, const char *title) {
    auto g = std::make_unique<Group>();
    g->sub = sub;
    g->fields = std::make_unique<tevqKesaFirmaFieldGroup>(inner, table, title,
                                                          sub ? nullptr : own.data());
    column->addWidget(g->fields->box());
    groups_.push_back(std::move(g));
  };
  place(nullptr, row_->sub_table, listTitle(row_).c_str());
  // A wage type's attribute number reads with the properties it stands for,
  // as the wage-type list names them, right below its field.
  const bool wageType = !strcmp(row_->name, "LA_LIST:LA");
  if (wageType) {
    attr_ = new QLabel(inner);
    attr_->setObjectName(QStringLiteral(":lb_attr"));
    attr_->setTextFormat(Qt::RichText);
    attr_->setWordWrap(true);
    auto *form = qobject_cast<QFormLayout *>(groups_.front()->fields->box()->layout());
    int at = -1;
    QFormLayout::ItemRole role;
    if (tevqKesaLineEdit *number = field("ATTR_VAL"); form && number)
      form->getWidgetPosition(number, &at, &role);
    if (at >= 0)
      form->insertRow(at + 1, QString(), attr_);
    else
      column->addWidget(attr_);
  }
  for (const tev_xml2_el_desc *r = row_->sub_table; r->name; ++r)
    if (r->type == TEV_XML2_EL_RECORD && r->sub_table)
      place(r, r->sub_table, tevqKesaFirmaFieldGroup::label(r));
  for (const tev_xml2_el_desc *r = row_->sub_table; r->name; ++r)
    if (r->type == TEV_XML2_EL_LIST && r->sub_table) {
      auto table = std::make_unique<tevqKesaFirmaSubTable>(inner, r);
      column->addWidget(table->box());
      table->load(record_);
      tables_.push_back(std::move(table));
    }
  column->addStretch();
  // The entry's groups show one label column.
  tevqFormGrid::attach(this);
  scroll->setWidget(inner);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Wide enough for the longest caption with its field next to it.
  scroll->setMinimumWidth(inner->minimumSizeHint().width() + 2 * scroll->frameWidth() +
                          scroll->verticalScrollBar()->sizeHint().width());
  // A closed period's entry is shown only; the line says why.
  if (QLabel *closed = readOnly() ? keClosedPeriodLine(this, kesa) : nullptr)
    outer->addWidget(closed);
  outer->addWidget(scroll);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  ok_ = new QPushButton(QStringLiteral("&Übernehmen"), this);
  ok_->setObjectName(QStringLiteral(":pb_ok"));
  auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &tevqKesaFirmaListEntry::accept);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaFirmaListEntry::reject);
  // As tall as its fields ask, as far as the screen has room: it scrolls
  // only beyond that.
  const int fields = minimumSizeHint().height() - scroll->minimumSizeHint().height() +
                     inner->sizeHint().height() + 2 * scroll->frameWidth();
  const int room = screen() ? screen()->availableGeometry().height() : fields;
  resize(QSize(720, std::min(fields, room)).expandedTo(minimumSizeHint()));

  // A typed IBAN brings bank code, BIC and bank (an insurer's account), as
  // on the company's bank page.
  if (tevqKesaLineEdit *iban = field("IBAN", "BANK"))
    connect(iban, qOverload<>(&tevQLineEdit::leaveChanged), this, [this, iban] {
      keBankFromIban(iban, field("BIC", "BANK"), field("BANK", "BANK"), field("BLZ", "BANK"));
    });

  for (auto &g : groups_) {
    void *rec = g->sub ? *slotOf(record_, g->sub) : record_;
    if (g->fields->syncXML2Widgets(rec) != 0) tevq_internalError(TEV_LOC);
  }
  if (attr_) {
    showAttr();
    for (const char *tag : {"ATTR_VAL", "BASE_LA"})
      if (tevqKesaLineEdit *le = field(tag))
        connect(le, &QLineEdit::textChanged, this, &tevqKesaFirmaListEntry::showAttr);
  }
  if (readOnly()) {
    // The entry's values shown as text, in fields that take nothing.
    for (auto &g : groups_) g->fields->setReadOnly(true);
    for (auto &tb : tables_) tb->setEnabled(false);
    ok_->setEnabled(false);
  }
}

tevqKesaFirmaListEntry::~tevqKesaFirmaListEntry() {
  // The IBAN field left while the dialog base goes has nothing more to tell.
  if (tevqKesaLineEdit *iban = field("IBAN", "BANK"))
    QObject::disconnect(iban, nullptr, this, nullptr);
}

void tevqKesaFirmaListEntry::showAttr() {
  // The entry as stored, with the number and attributes as the fields hold
  // them now (read only: the copy owns nothing).
  l_xml2_el_firma_la shown = *static_cast<const l_xml2_el_firma_la *>(record_);
  tevqKesaLineEdit *la = field("LA"), *attr = field("ATTR_VAL"), *base = field("BASE_LA");
  std::string laText = la ? la->valLatin1() : std::string(shown.la ? shown.la : "");
  std::string attrText = attr ? attr->valLatin1() : std::string(shown.attr_val ? shown.attr_val : "");
  std::string baseText = base ? base->valLatin1() : std::string(shown.base_la ? shown.base_la : "");
  shown.la = laText.data();
  shown.attr_val = attrText.data();
  shown.base_la = baseText.data();
  // What the fields hold, not the default wage type of the number: the
  // properties read beside the number they stand for.
  const std::string html =
      laAttrHtmlFirmaLa(nullptr, &shown, kesa && kesa->isModuleActivate("atz"));
  attr_->setText(html.empty() ? QStringLiteral("Eigenschaften: keine")
                              : QString::fromLatin1(html.c_str()));
}

tevqKesaLineEdit *tevqKesaFirmaListEntry::field(const char *tag, const char *sub) const {
  for (const auto &g : groups_) {
    const bool same = sub ? (g->sub && strcmp(g->sub->name, sub) == 0) : !g->sub;
    if (same) return g->fields->field(tag);
  }
  return nullptr;
}

void tevqKesaFirmaListEntry::accept() {
  // The fields' own checks first: a rate or an amount that is no number
  // the field takes is refused at its field, by name, and nothing is kept.
  if (validateFails()) return;
  const tev_xml2_el_desc *key = keyRow(row_->sub_table);
  if (key) {
    tevqKesaLineEdit *le = field(key->name);
    const std::string text = le ? le->valLatin1() : std::string();
    if (text.empty()) {
      tevq_stdError("<qt><p>Bitte geben Sie %s an.</p></qt>", tevqKesaFirmaFieldGroup::label(key));
      if (le) le->setFocus();
      return;
    }
    if (keyTaken_ && keyTaken_(text.c_str())) {
      tevq_stdError("<qt><p>%s %s ist bereits vergeben.</p></qt>",
                    tevqKesaFirmaFieldGroup::label(key), text.c_str());
      if (le) le->setFocus();
      return;
    }
  }
  for (auto &g : groups_) {
    int rc = g->sub ? g->fields->syncWidgets2XML(slotOf(record_, g->sub), g->sub->fp_new,
                                                 g->sub->fp_free)
                    : g->fields->syncWidgets2XML(record_);
    if (rc != 0) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return;
    }
  }
  for (auto &tb : tables_) tb->store(record_);
  tevqKesaDialog::accept();
}

void tevqKesaFirmaListEntry::setKeyFixed() {
  const tev_xml2_el_desc *key = keyRow(row_->sub_table);
  if (tevqKesaLineEdit *le = key ? field(key->name) : nullptr) tevqReadOnlyInput::set(le, true);
}

tevqKesaFirmaSubTable *tevqKesaFirmaListEntry::subTable(const char *list) const {
  for (const auto &tb : tables_)
    if (strcmp(tb->row()->name, list) == 0) return tb.get();
  return nullptr;
}

#include "tevqKesaFirmaFieldGroup.h"

#include <cstring>
#include <string>

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevqFormGrid.h"
#include "tevQDialog.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevqReadOnlyInput.h"

const char *tevqKesaFirmaFieldGroup::label(const tev_xml2_el_desc *row) {
  const char *caption = row->caption && *row->caption ? row->caption : row->name;
  // The record's caption of an accident insurer's registration number has a
  // letter too many (the files keep it): the window writes the word right.
  if (caption && strcmp(caption, "Unternehmensnummmer") == 0) return "Unternehmensnummer";
  return caption;
}

namespace {

// The characters a selection beside its caption asks room for: about as
// many as the name fields of the pages show.
constexpr int kChoiceRoom = 32;

// The numbers with decimals of the company's records that are kept as text,
// and the decimals each takes: a health insurer's rates in per cent (levies,
// contribution rates) and the refund share of levy 1, a wage type's amount,
// hourly rate and surcharge in per cent; 0 for any other element.
int decimalsOfElement(const tev_xml2_el_desc *table, const tev_xml2_el_desc *row) {
  const struct {
    const char *record, *tag;
    int decimals;
  } kDecimals[] = {{"l_xml2_el_firma_kk", "U1", 3},          {"l_xml2_el_firma_kk", "U2", 3},
                   {"l_xml2_el_firma_kk", "KV_ALLG", 3},     {"l_xml2_el_firma_kk", "KV_ERH", 3},
                   {"l_xml2_el_firma_kk", "KV_ERM", 3},      {"l_xml2_el_firma_kk", "U1_ERST", 2},
                   {"l_xml2_el_firma_la", "DEFAULT_VAL", 2}, {"l_xml2_el_firma_la", "STD_SATZ", 2},
                   {"l_xml2_el_firma_la", "PROZ_ZUSCHLAG", 2}};
  const tev_xml2_el_desc *end = tev_xml2_el_desc_end(table);
  if (!end || !end->name || !row->name) return 0;
  for (const auto &d : kDecimals)
    if (strcmp(end->name, d.record) == 0 && strcmp(row->name, d.tag) == 0) return d.decimals;
  return 0;
}

// Elements of the company's tables for a few characters, whatever their
// kind, and the longest value each takes.
struct ShortElement {
  const char *tag;
  const char *room;
};
const ShortElement kShortElements[] = {
    {"PLZ", "0000 WW"},  // the longest form the postcode check knows ("1234 AB")
    {"LKZ", "WWW"},      // a country code
    {"FKN", "000000"},
    {"BTNR", "00000000"},
    {"BN", "00000000"},        // an insurer's company number
    {"U1_ERST", "000,00"},     // the refund share of levy 1, in per cent
    {"BBNRLB", "00000000"},
    {"BLZ", "00000000"},
    {"KONTO", "0000000000"},
    {"LA", "000"},                     // a wage type's number
    {"BASE_LA", "000"},                // a wage type's base wage type
    {"CR_MO", "00"},                   // the month a wage type was made in
    {"KZ_PF", "00"},                   // a wage type's attachment code
    {"DEFAULT_VAL", "0000000,00"},     // a wage type's amount
    {"STD_SATZ", "0000000,00"},        // its hourly rate
    {"PROZ_ZUSCHLAG", "000,00"},       // its surcharge, in per cent
};

// The numbers of a company's insurers and groups (three digits, "001"), by
// their records.
const char *const kNumberedRecords[] = {"l_xml2_el_firma_kk", "l_xml2_el_firma_bv",
                                        "l_xml2_el_psgrp"};

// How an insurer's or tax office's contributions are paid: the stored word
// (the check asks for a bank account with "Überweisung").
const char *const kPaymentMethods[][2] = {
    {"Überweisung", "Überweisung"}, {"Abbucher", "Abbucher"}, {nullptr, nullptr}};

}  // namespace

QString tevqKesaFirmaFieldGroup::shortRoom(const tev_xml2_el_desc *row, Kind kind,
                                           const tev_xml2_el_desc *table) {
  auto listed = [row, table]() -> QString {
    for (const ShortElement &s : kShortElements)
      if (row && row->name && strcmp(row->name, s.tag) == 0) return QString::fromLatin1(s.room);
    const tev_xml2_el_desc *end = table ? tev_xml2_el_desc_end(table) : nullptr;
    if (row && row->name && strcmp(row->name, "NR") == 0 && end && end->name)
      for (const char *r : kNumberedRecords)
        if (strcmp(end->name, r) == 0) return QStringLiteral("000");
    return {};
  };
  switch (kind) {
    case Month:
      return QStringLiteral("00.0000");
    case Number:
      return QStringLiteral("00000");
    case Amount:
      return QStringLiteral("0000000.00");
    case Rate: {
      // A wage type's amount takes more room than a rate.
      const QString room = listed();
      return room.isEmpty() ? QStringLiteral("00,000") : room;
    }
    default:
      break;
  }
  return listed();
}

const tev_xml2_el_desc *tevqKesaFirmaFieldGroup::textRow(const tev_xml2_el_desc *table,
                                                         const char *tag) {
  if (!table || !tag) return nullptr;
  for (const tev_xml2_el_desc *r = table; r->name; ++r)
    if (r->type == TEV_XML2_EL_STRING && strcmp(r->name, tag) == 0) return r;
  return nullptr;
}

tevqKesaFirmaFieldGroup::tevqKesaFirmaFieldGroup(QWidget *parent, const tev_xml2_el_desc *table,
                                                 const char *title, const char *const *names)
    : table_(table),
      box_(new QGroupBox(QString::fromLatin1(title ? title : ""), parent)),
      binder_(std::make_unique<tevqKesaXml>(table)) {
  auto *form = new QFormLayout(box_);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // The records name their flags "FL_...": they hold "on" or "off"; the
  // way of payment is one of a few words.
  auto fieldFor = [table](const tev_xml2_el_desc *row) {
    if (strcmp(row->name, "ZA") == 0) return Field{row->name, Choice, kPaymentMethods};
    const Kind kind = strncmp(row->name, "FL_", 3) == 0   ? Flag
                      : decimalsOfElement(table, row) > 0 ? Rate
                                                          : Text;
    return Field{row->name, kind};
  };
  if (names) {
    for (const char *const *n = names; *n; ++n) {
      const tev_xml2_el_desc *row = textRow(table, *n);
      TEVQ_ASSERT(row);  // the page lists are fixed in the code
      add(row, fieldFor(row));
    }
  } else {
    for (const tev_xml2_el_desc *r = table; r->name; ++r)
      if (r->type == TEV_XML2_EL_STRING && r->caption && *r->caption) add(r, fieldFor(r));
  }
}

tevqKesaFirmaFieldGroup::tevqKesaFirmaFieldGroup(QWidget *parent, const tev_xml2_el_desc *table,
                                                 const char *title, const Field *fields)
    : table_(table),
      box_(new QGroupBox(QString::fromLatin1(title ? title : ""), parent)),
      binder_(std::make_unique<tevqKesaXml>(table)) {
  auto *form = new QFormLayout(box_);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  for (const Field *f = fields; f && f->tag; ++f) {
    const tev_xml2_el_desc *row = textRow(table, f->tag);
    TEVQ_ASSERT(row);  // the page lists are fixed in the code
    add(row, *f);
  }
}

void tevqKesaFirmaFieldGroup::add(const tev_xml2_el_desc *row, const Field &want) {
  auto *form = static_cast<QFormLayout *>(box_->layout());
  const QString name = QString::fromLatin1(row->name).toLower();
  const QString caption = QString::fromLatin1(label(row));
  switch (want.kind) {
    case Flag:
    case Choice:
    case Weekdays: {
      const auto kind = want.kind == Flag     ? tevqKesaFirmaChoiceField::Flag
                        : want.kind == Choice ? tevqKesaFirmaChoiceField::Choice
                                              : tevqKesaFirmaChoiceField::Weekdays;
      auto field = std::make_unique<tevqKesaFirmaChoiceField>(kind, label(row), box_);
      QWidget *w = field->widget();
      if (want.kind == Flag) {
        w->setObjectName(QStringLiteral(":cb_") + name);
        // The check box carries its caption: it takes the whole row.
        form->addRow(w);
      } else {
        w->setObjectName((want.kind == Choice ? QStringLiteral(":cbx_") : QStringLiteral(":w_")) +
                         name);
        if (want.kind == Choice) {
          std::vector<tevqKesaFirmaChoiceField::Item> items;
          for (const char *const(*i)[2] = want.items; i && (*i)[0]; ++i)
            items.emplace_back((*i)[0], (*i)[1] ? (*i)[1] : (*i)[0]);
          field->setItems(std::move(items), want.recordItems);
        }
        auto *l = new QLabel(caption + QLatin1Char(':'), box_);
        l->setBuddy(field->focusWidget());
        if (want.ownRow) {
          form->addRow(l);
          form->addRow(w);
        } else {
          // Beside its caption a selection of long entries (a legal form's
          // name and code) asks for the room of the fields beside it only.
          if (want.kind == Choice) field->limitRoom(kChoiceRoom);
          form->addRow(l, w);
        }
      }
      chosen_.push_back(Chosen{row, std::move(field)});
      return;
    }
    default:
      break;
  }
  int type = tevQLineEdit::Text;
  if (want.kind == Amount) type = tevQLineEdit::Amount;
  // A rate is a decimal field: shown in German, read whole, kept with a point.
  if (want.kind == Rate) type = tevQLineEdit::Dec;
  if (want.kind == Number) type = tevQLineEdit::UInt;
  if (want.kind == Month) type = tevQLineEdit::Date;
  auto *le = new tevqKesaLineEdit(box_, nullptr, type);
  le->setObjectName(QStringLiteral(":le_") + name);
  if (want.kind == Month) {
    le->setDateFormat("%m.%Y");
    le->setMaxLength(7);
  }
  if (want.kind == Rate) {
    const int decimals = decimalsOfElement(table_, row);
    le->setMaxDecimals(static_cast<short>(decimals > 0 ? decimals : 3));
  }
  if (want.kind == Amount || want.kind == Number || want.kind == Rate)
    le->setAlignment(Qt::AlignRight);
  le->bindXml(binder_.get(), row->name);
  if (want.mandatory) setMandatory(row->name);
  // A field for a few characters keeps their width; a name fills the row.
  tevqFormGrid::keepShort(le, shortRoom(row, want.kind, table_));
  form->addRow(caption + QLatin1Char(':'), le);
}

tevqKesaFirmaFieldGroup::~tevqKesaFirmaFieldGroup() = default;

void tevqKesaFirmaFieldGroup::setMandatory(const char *tag) {
  tevqKesaLineEdit *le = field(tag);
  TEVQ_ASSERT(le);  // the mandatory fields are fixed in the code
  // The page's check before a save reaches the field in its box (once).
  le->setAllowEmpty(false);
  for (QWidget *w = box_->parentWidget(); w; w = w->parentWidget()) {
    if (auto *page = qobject_cast<tevQDialog *>(w)) {
      QObject::connect(page, &tevQDialog::validate, le, &tevQLineEdit::validateValue,
                       Qt::UniqueConnection);
      break;
    }
  }
}

tevqKesaLineEdit *tevqKesaFirmaFieldGroup::field(const char *tag) const {
  return qobject_cast<tevqKesaLineEdit *>(binder_->lookupWidget(tag));
}

tevqKesaFirmaChoiceField *tevqKesaFirmaFieldGroup::choice(const char *tag) const {
  for (const Chosen &c : chosen_)
    if (tag && strcmp(c.row->name, tag) == 0) return c.field.get();
  return nullptr;
}

QWidget *tevqKesaFirmaFieldGroup::focusWidget(const char *tag) const {
  if (tevqKesaLineEdit *le = field(tag)) return le;
  tevqKesaFirmaChoiceField *c = choice(tag);
  return c ? c->focusWidget() : nullptr;
}

namespace {

char **textOf_FieldGroup(void *record, const tev_xml2_el_desc *row) {
  return reinterpret_cast<char **>(static_cast<char *>(record) + row->offset);
}

}  // namespace

int tevqKesaFirmaFieldGroup::syncXML2Widgets(void *record) {
  for (Chosen &c : chosen_) c.field->fill(record ? *textOf_FieldGroup(record, c.row) : nullptr, record);
  if (record) {
    return binder_->syncXML2Widgets(record) != 0 ? 1 : 0;
  }
  // An absent sub-record shows as empty fields.
  for (QLineEdit *le : box_->findChildren<QLineEdit *>()) le->clear();
  return 0;
}

void tevqKesaFirmaFieldGroup::refillChoices(void *record) {
  for (Chosen &c : chosen_)
    c.field->refill(record ? *textOf_FieldGroup(record, c.row) : nullptr, record);
}

int tevqKesaFirmaFieldGroup::readChosen(void *record) const {
  for (const Chosen &c : chosen_) {
    char **target = textOf_FieldGroup(record, c.row);
    const std::optional<std::string> v = c.field->value();
    tev_free(*target);
    *target = v ? tev_strdup(v->c_str()) : nullptr;
  }
  return 0;
}

int tevqKesaFirmaFieldGroup::syncWidgets2XML(void *record) {
  if (binder_->syncWidgets2XML(record) != 0) return 1;
  return readChosen(record);
}

int tevqKesaFirmaFieldGroup::syncWidgets2XML(void **slot, tev_xml2_fp_new fpNew,
                                             tev_xml2_fp_free fpFree) {
  if (!*slot) *slot = fpNew(nullptr, nullptr);
  if (syncWidgets2XML(*slot) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  if (!tev_xml2_wr_has_data(*slot, table_, 0)) {
    fpFree(*slot);
    *slot = nullptr;
  }
  return 0;
}

void tevqKesaFirmaFieldGroup::setEnabled(bool on) {
  for (QLineEdit *le : box_->findChildren<QLineEdit *>()) le->setEnabled(on);
  for (Chosen &c : chosen_) c.field->setEnabled(on);
}

void tevqKesaFirmaFieldGroup::setReadOnly(bool on) { tevqReadOnlyInput::setAll(box_, on); }

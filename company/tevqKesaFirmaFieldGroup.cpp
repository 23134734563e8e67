#include "tevqKesaFirmaFieldGroup.h"

#include <cstring>

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include "tev_xml2_wr.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

const char *tevqKesaFirmaFieldGroup::label(const tev_xml2_el_desc *row) {
  return row->caption && *row->caption ? row->caption : row->name;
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
  auto add = [&](const tev_xml2_el_desc *row) {
    auto *le = new tevqKesaLineEdit(box_, nullptr, tevQLineEdit::Text);
    le->setObjectName(QStringLiteral(":le_") + QString::fromLatin1(row->name).toLower());
    le->bindXml(binder_.get(), row->name);
    form->addRow(QString::fromLatin1(label(row)) + QLatin1Char(':'), le);
  };
  if (names) {
    for (const char *const *n = names; *n; ++n) {
      const tev_xml2_el_desc *row = textRow(table, *n);
      TEVQ_ASSERT(row);  // the page lists are fixed in the code
      add(row);
    }
  } else {
    for (const tev_xml2_el_desc *r = table; r->name; ++r)
      if (r->type == TEV_XML2_EL_STRING && r->caption && *r->caption) add(r);
  }
}

tevqKesaFirmaFieldGroup::~tevqKesaFirmaFieldGroup() = default;

tevqKesaLineEdit *tevqKesaFirmaFieldGroup::field(const char *tag) const {
  return qobject_cast<tevqKesaLineEdit *>(binder_->lookupWidget(tag));
}

int tevqKesaFirmaFieldGroup::syncXML2Widgets(void *record) {
  if (record) return binder_->syncXML2Widgets(record);
  // An absent sub-record shows as empty fields.
  for (QLineEdit *le : box_->findChildren<QLineEdit *>()) le->clear();
  return 0;
}

int tevqKesaFirmaFieldGroup::syncWidgets2XML(void *record) {
  return binder_->syncWidgets2XML(record);
}

int tevqKesaFirmaFieldGroup::syncWidgets2XML(void **slot, tev_xml2_fp_new fpNew,
                                             tev_xml2_fp_free fpFree) {
  if (!*slot) *slot = fpNew(nullptr, nullptr);
  if (binder_->syncWidgets2XML(*slot) != 0) {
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
}

#include "tevqKesaFirmaPage.h"

#include <cstring>

#include <QAbstractButton>
#include <QGroupBox>
#include <QVBoxLayout>

#include "ke_k_nav.h"
#include "ke_xml_firma.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaFieldGroup.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevq_err.h"

struct tevqKesaFirmaPage::Group {
  const tev_xml2_el_desc *sub;  // the sub-record's row of the company table, or null
  std::unique_ptr<tevqKesaFirmaFieldGroup> fields;
};

namespace {

const tev_xml2_el_desc *recordRow(const char *name) {
  for (const tev_xml2_el_desc *r = l_xml2_el_firma_desc; r->name; ++r)
    if (r->type == TEV_XML2_EL_RECORD && strcmp(r->name, name) == 0) return r;
  return nullptr;
}

void **slotOf_FirmaPage(l_xml2_el_firma *firma, const tev_xml2_el_desc *row) {
  return reinterpret_cast<void **>(reinterpret_cast<char *>(firma) + row->offset);
}

}  // namespace

tevqKesaFirmaPage::tevqKesaFirmaPage(tevqKesaFirma *window, tevqKesaIf *kesa, const char *name,
                                     std::initializer_list<GroupSpec> groups)
    : tevqKesaDialog(window, kesa, name) {
  auto *outer = new QVBoxLayout(this);
  column_ = new QVBoxLayout();
  outer->addLayout(column_);
  outer->addStretch();
  for (const GroupSpec &spec : groups) {
    auto g = std::make_unique<Group>();
    g->sub = spec.sub ? recordRow(spec.sub) : nullptr;
    TEVQ_ASSERT(!spec.sub || (g->sub && g->sub->sub_table));
    const tev_xml2_el_desc *table = g->sub ? g->sub->sub_table : l_xml2_el_firma_desc;
    const char *title = g->sub ? tevqKesaFirmaFieldGroup::label(g->sub) : nullptr;
    g->fields = spec.fields
                    ? std::make_unique<tevqKesaFirmaFieldGroup>(this, table, title, spec.fields)
                    : std::make_unique<tevqKesaFirmaFieldGroup>(this, table, title, spec.names);
    column_->addWidget(g->fields->box());
    if (readOnly()) g->fields->setEnabled(false);
    groups_.push_back(std::move(g));
  }
  // The company number is the key of every file of the company: it changes
  // only through the rename command.
  if (tevqKesaLineEdit *fkn = field("FKN")) fkn->setEnabled(false);
  // The employee pages show their fixed wage types reduced by calendar days
  // or not as soon as the flag changes, before the record is saved.
  if (tevqKesaFirmaChoiceField *knk = choice("FL_KNK"); knk && kesa && knk->checkBox()) {
    connect(knk->checkBox(), &QAbstractButton::clicked, this,
            [this](bool on) { emit this->kesa->knkChanged(on ? 1 : 0); });
  }
  // A written record is what the check boxes and selections start from
  // again: a flag changed back after a save is stored as changed, a choice
  // not saved yet stays, and the insurers offered are those the record
  // holds now.
  if (kesa)
    connect(kesa, &tevqKesaIf::firmaChanged, this, [this] {
      l_xml2_el_firma *firma = this->kesa->currentFirma();
      for (auto &g : groups_)
        g->fields->refillChoices(firma && g->sub ? *slotOf_FirmaPage(firma, g->sub) : firma);
    });
  connect(window, &tevqKesaFirma::syncXML2Widgets, this, &tevqKesaFirmaPage::syncXML2Widgets);
  connect(window, &tevqKesaFirma::syncWidgets2XML, this, &tevqKesaFirmaPage::syncWidgets2XML);
  connect(window, &tevqKesaTabDialog::kNavigateTo, this, &tevqKesaFirmaPage::hdlKNavigateTo);
}

tevqKesaFirmaPage::~tevqKesaFirmaPage() = default;

tevqKesaFirmaFieldGroup *tevqKesaFirmaPage::group(const char *sub) const {
  for (const auto &g : groups_) {
    const bool same = sub ? (g->sub && strcmp(g->sub->name, sub) == 0) : !g->sub;
    if (same) return g->fields.get();
  }
  return nullptr;
}

tevqKesaLineEdit *tevqKesaFirmaPage::field(const char *tag, const char *sub) const {
  tevqKesaFirmaFieldGroup *g = group(sub);
  return g ? g->field(tag) : nullptr;
}

tevqKesaFirmaChoiceField *tevqKesaFirmaPage::choice(const char *tag, const char *sub) const {
  tevqKesaFirmaFieldGroup *g = group(sub);
  return g ? g->choice(tag) : nullptr;
}

void tevqKesaFirmaPage::syncXML2Widgets(l_xml2_el_firma *firma, bool &error) {
  if (error) return;
  for (auto &g : groups_) {
    void *rec = firma;
    if (firma && g->sub) rec = *slotOf_FirmaPage(firma, g->sub);
    if (g->fields->syncXML2Widgets(rec) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      error = true;
      return;
    }
  }
}

void tevqKesaFirmaPage::syncWidgets2XML(l_xml2_el_firma *firma, bool &error) {
  if (error) return;
  for (auto &g : groups_) {
    const int rc =
        g->sub ? g->fields->syncWidgets2XML(slotOf_FirmaPage(firma, g->sub), g->sub->fp_new, g->sub->fp_free)
               : g->fields->syncWidgets2XML(firma);
    if (rc != 0) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      error = true;
      return;
    }
  }
}

void tevqKesaFirmaPage::hdlKNavigateTo(tevqKesaKNav *path) {
  if (!path || path->taker || !path->first || !path->first->tag) return;
  const tevqKesaKNavEl *el = path->first;
  QWidget *target = nullptr;
  int steps = 1;
  if (el->next && el->next->tag && group(el->tag)) {
    // "ADR>PLZ": a sub-record and its field.
    target = group(el->tag)->focusWidget(el->next->tag);
    steps = 2;
  }
  if (!target) {
    tevqKesaFirmaFieldGroup *own = group(nullptr);
    target = own ? own->focusWidget(el->tag) : nullptr;
    steps = 1;
  }
  if (!target && group(el->tag)) {
    // Only the sub-record named: its first field.
    for (QLineEdit *le : group(el->tag)->box()->findChildren<QLineEdit *>()) {
      target = qobject_cast<tevqKesaLineEdit *>(le);
      if (target) break;
    }
  }
  if (!target) return;
  for (int i = 0; i < steps; ++i) tevqKesaKNavElFree(tevqKesaKNavShift(path));
  path->taker = this;
  target->setFocus(Qt::OtherFocusReason);
  if (auto *le = qobject_cast<QLineEdit *>(target)) le->selectAll();
}

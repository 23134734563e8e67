#include "tevqKesaFirmaPage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QAbstractButton>
#include <QGroupBox>
#include <QVBoxLayout>

#include "ke_k_nav.h"
#include "ke_number_shown.h"
#include "ke_xml_text_value.h"
#include "ke_xml_firma.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaFieldGroup.h"
#include "tevqKesaIf.h"
#include "tev_xml2_wr.h"
#include "tevqKesaLineEdit.h"
#include "tevq_err.h"
#include "tevqHeading.h"
#include "tevqReadOnlyInput.h"

struct tevqKesaFirmaPage::Group {
  std::string path;               // "ADR", "FAMT>ADR"; empty for the record itself
  const tev_xml2_el_desc *outer;  // "FAMT>ADR": the row of FAMT in the company table, else null
  const tev_xml2_el_desc *sub;    // the sub-record's row (in outer's table), or null
  std::unique_ptr<tevqKesaFirmaFieldGroup> fields;

  // The sub-record shown (the record itself without sub), null when absent.
  void *record(l_xml2_el_firma *firma) const;
  // Writes the fields into a fresh record.
  int write(l_xml2_el_firma *firma) const;
};

namespace {

const tev_xml2_el_desc *recordRow(const tev_xml2_el_desc *table, const std::string &name) {
  for (const tev_xml2_el_desc *r = table; r && r->name; ++r)
    if (r->type == TEV_XML2_EL_RECORD && name == r->name) return r;
  return nullptr;
}

void **slotOf_FirmaPage(void *record, const tev_xml2_el_desc *row) {
  return reinterpret_cast<void **>(static_cast<char *>(record) + row->offset);
}

}  // namespace

void *tevqKesaFirmaPage::Group::record(l_xml2_el_firma *firma) const {
  if (!firma || !sub) return firma;
  void *rec = outer ? *slotOf_FirmaPage(firma, outer) : firma;
  return rec ? *slotOf_FirmaPage(rec, sub) : nullptr;
}

int tevqKesaFirmaPage::Group::write(l_xml2_el_firma *firma) const {
  if (!sub) return fields->syncWidgets2XML(firma);
  if (!outer) return fields->syncWidgets2XML(slotOf_FirmaPage(firma, sub), sub->fp_new, sub->fp_free);
  // A sub-record of a sub-record: its holder is made when missing and
  // dropped again when it ends up holding nothing.
  void **holder = slotOf_FirmaPage(firma, outer);
  if (!*holder) *holder = outer->fp_new(nullptr, nullptr);
  if (fields->syncWidgets2XML(slotOf_FirmaPage(*holder, sub), sub->fp_new, sub->fp_free) != 0)
    return 1;
  if (!tev_xml2_wr_has_data(*holder, outer->sub_table, 0)) {
    outer->fp_free(*holder);
    *holder = nullptr;
  }
  return 0;
}

tevqKesaFirmaPage::tevqKesaFirmaPage(tevqKesaFirma *window, tevqKesaIf *kesa, const char *name,
                                     std::initializer_list<GroupSpec> groups)
    : tevqKesaDialog(window, kesa, name) {
  auto *outer = new QVBoxLayout(this);
  column_ = new QVBoxLayout();
  outer->addLayout(column_);
  outer->addStretch();
  for (const GroupSpec &spec : groups) {
    auto g = std::make_unique<Group>();
    g->path = spec.sub ? spec.sub : "";
    g->outer = nullptr;
    g->sub = nullptr;
    if (spec.sub) {
      const size_t cut = g->path.find('>');
      if (cut == std::string::npos) {
        g->sub = recordRow(l_xml2_el_firma_desc, g->path);
      } else {
        g->outer = recordRow(l_xml2_el_firma_desc, g->path.substr(0, cut));
        TEVQ_ASSERT(g->outer && g->outer->sub_table);
        g->sub = recordRow(g->outer->sub_table, g->path.substr(cut + 1));
      }
    }
    TEVQ_ASSERT(!spec.sub || (g->sub && g->sub->sub_table));
    const tev_xml2_el_desc *table = g->sub ? g->sub->sub_table : l_xml2_el_firma_desc;
    const char *title = g->sub ? tevqKesaFirmaFieldGroup::label(g->sub) : nullptr;
    g->fields = spec.fields
                    ? std::make_unique<tevqKesaFirmaFieldGroup>(this, table, title, spec.fields)
                    : std::make_unique<tevqKesaFirmaFieldGroup>(this, table, title, spec.names);
    // A group without title stands without frame, as the titled ones do.
    if (!title) tevqMakeFramelessBox(g->fields->box());
    column_->addWidget(g->fields->box());
    if (readOnly()) g->fields->setReadOnly(true);
    groups_.push_back(std::move(g));
  }
  // The company number is the key of every file of the company: it changes
  // only through the rename command.
  if (tevqKesaLineEdit *fkn = field("FKN")) tevqReadOnlyInput::set(fkn, true);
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
      for (auto &g : groups_) g->fields->refillChoices(g->record(firma));
    });
  connect(window, &tevqKesaFirma::syncXML2Widgets, this, &tevqKesaFirmaPage::syncXML2Widgets);
  connect(window, &tevqKesaFirma::syncWidgets2XML, this, &tevqKesaFirmaPage::syncWidgets2XML);
  connect(window, &tevqKesaTabDialog::kNavigateTo, this, &tevqKesaFirmaPage::hdlKNavigateTo);
}

tevqKesaFirmaPage::~tevqKesaFirmaPage() = default;

tevqKesaFirmaFieldGroup *tevqKesaFirmaPage::group(const char *sub) const {
  for (const auto &g : groups_) {
    const bool same = sub ? g->path == sub : g->path.empty();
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
    if (g->fields->syncXML2Widgets(g->record(firma)) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      error = true;
      return;
    }
  }
  if (tevqKesaLineEdit *fkn = field("FKN")) {
    fknStored_ = firma && firma->fkn ? firma->fkn : "";
    fkn->setText(QString::fromLatin1(ke_number_shown(firma ? firma->fkn : nullptr).c_str()));
  }
}

void tevqKesaFirmaPage::syncWidgets2XML(l_xml2_el_firma *firma, bool &error) {
  if (error) return;
  for (auto &g : groups_) {
    if (g->write(firma) != 0) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      error = true;
      return;
    }
  }
  // The number shown in six digits is the one the record holds.
  if (field("FKN") && firma && firma->fkn && !fknStored_.empty() &&
      ke_number_shown(fknStored_.c_str()) == firma->fkn)
    ke_xml_set_text(&firma->fkn, fknStored_.c_str());
}

void tevqKesaFirmaPage::hdlKNavigateTo(tevqKesaKNav *path) {
  if (!path || path->taker || !path->first || !path->first->tag) return;
  // The first steps of the path as group names: "FAMT", "FAMT>ADR".
  std::vector<std::string> prefixes;
  std::vector<const char *> tags;
  std::string joined;
  for (const tevqKesaKNavEl *el = path->first; el && el->tag && tags.size() < 3; el = el->next) {
    tags.push_back(el->tag);
    joined += (joined.empty() ? "" : ">") + std::string(el->tag);
    prefixes.push_back(joined);
  }
  QWidget *target = nullptr;
  size_t steps = 0;
  // "ADR>PLZ", "FAMT>ADR>STR": a sub-record and its field, the deepest first.
  for (size_t n = std::min<size_t>(tags.size() - 1, 2); n >= 1 && !target; --n) {
    if (tevqKesaFirmaFieldGroup *g = group(prefixes[n - 1].c_str())) {
      target = g->focusWidget(tags[n]);
      steps = n + 1;
    }
  }
  if (!target) {
    tevqKesaFirmaFieldGroup *own = group(nullptr);
    target = own ? own->focusWidget(tags[0]) : nullptr;
    steps = 1;
  }
  // Only the sub-record named: its first field.
  for (size_t n = std::min<size_t>(tags.size(), 2); n >= 1 && !target; --n) {
    tevqKesaFirmaFieldGroup *g = group(prefixes[n - 1].c_str());
    for (QLineEdit *le : g ? g->box()->findChildren<QLineEdit *>() : QList<QLineEdit *>()) {
      target = qobject_cast<tevqKesaLineEdit *>(le);
      steps = n;
      if (target) break;
    }
  }
  if (!target) return;
  for (size_t i = 0; i < steps; ++i) tevqKesaKNavElFree(tevqKesaKNavShift(path));
  path->taker = this;
  target->setFocus(Qt::OtherFocusReason);
  if (auto *le = qobject_cast<QLineEdit *>(target)) le->selectAll();
}

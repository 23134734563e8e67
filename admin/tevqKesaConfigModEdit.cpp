#include "tevqKesaConfigModEdit.h"

#include <cstdlib>

#include <QButtonGroup>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidgetItem>

#include "ke_xml_config.h"
#include "tev_coll.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaConfigMod.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_validate_err.h"

namespace {
constexpr int kModEditEnabled = 0, kModEditDisabled = 1, kModEditFkn = 2;
}  // namespace

void tevqKesaConfigModEdit::install() {
  tevqKesaConfigMod::setScopeEditor([](QWidget *parent, tevqKesaIf *kesa, const char *caption,
                                       const ke_xml_config_module *entry,
                                       bool noFkn) -> ke_xml_config_module * {
    tevqKesaConfigModEdit dlg(parent, kesa, caption, entry, noFkn);
    if (tevq_execDialog(&dlg) != QDialog::Accepted) return nullptr;
    return dlg.syncWidgets2XML();
  });
}

tevqKesaConfigModEdit::tevqKesaConfigModEdit(QWidget *parent, tevqKesaIf *kesa,
                                             const char *caption,
                                             const ke_xml_config_module *entry, bool noFkn)
    : tevqKesaDialog(parent, kesa, "config_mod_edit", true) {
  TEVQ_ASSERT(entry);
  module_ = entry->module ? entry->module : "";
  setWindowTitle(QStringLiteral("Einstellungen Modul bearbeiten"));
  setFixedSize(300, 295);
  (new QLabel(QStringLiteral("Modul \"%1\"").arg(QString::fromLatin1(caption ? caption : "")), this))
      ->setGeometry(10, 10, 280, 15);
  rbEnabled_ = new tevqKesaRadioButton("für alle Firmen aktivieren", this);
  rbEnabled_->setObjectName(QStringLiteral(":rb_enabled"));
  rbEnabled_->setGeometry(10, 30, 280, 15);
  rbDisabled_ = new tevqKesaRadioButton("für keine Firma aktivieren", this);
  rbDisabled_->setObjectName(QStringLiteral(":rb_disabled"));
  rbDisabled_->setGeometry(10, 50, 280, 15);
  rbFkn_ = new tevqKesaRadioButton("für die ausgewählten Firmen aktivieren:", this);
  rbFkn_->setObjectName(QStringLiteral(":rb_fkn"));
  rbFkn_->setGeometry(10, 70, 280, 15);
  rbFkn_->setEnabled(!noFkn);
  auto *group = new QButtonGroup(this);
  group->addButton(rbEnabled_, kModEditEnabled);
  group->addButton(rbDisabled_, kModEditDisabled);
  group->addButton(rbFkn_, kModEditFkn);
  lvFkn_ = new tevqKesaListView(this);
  lvFkn_->setGeometry(25, 90, 265, 150);
  lvFkn_->setColumnCount(1);
  lvFkn_->setHeaderLabels({QStringLiteral("Firma")});
  lvFkn_->setRootIsDecorated(false);
  lvFkn_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvFkn_->setSortingEnabled(true);
  lvFkn_->sortByColumn(0, Qt::AscendingOrder);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, 250, 296, 4);
  auto *pbCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  pbCancel->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel->setGeometry(130, 260, 75, 25);
  auto *pbOk = new QPushButton(QStringLiteral("Übernehmen"), this);
  pbOk->setObjectName(QStringLiteral(":pb_ok"));
  pbOk->setGeometry(215, 260, 75, 25);
  pbOk->setDefault(true);
  connect(group, &QButtonGroup::idClicked, this, &tevqKesaConfigModEdit::rb_clicked);
  connect(pbCancel, &QPushButton::clicked, this, &tevqKesaConfigModEdit::reject);
  connect(pbOk, &QPushButton::clicked, this, &tevqKesaConfigModEdit::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
          &tevqKesaConfigModEdit::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          &tevqKesaConfigModEdit::reject);
  initOnlineHelp("einstmod_edit");

  if (tev_str_coll(entry->val, "enb") == 0)
    rbEnabled_->setChecked(true);
  else if (tev_str_coll(entry->val, "dis") == 0)
    rbDisabled_->setChecked(true);
  else if (tev_str_coll(entry->val, "fkn") == 0)
    rbFkn_->setChecked(true);
  initLvFkn(entry);
  rb_clicked(group->checkedId());
}

tevqKesaConfigModEdit::~tevqKesaConfigModEdit() = default;

void tevqKesaConfigModEdit::initLvFkn(const ke_xml_config_module *entry) {
  lvFkn_->clear();
  const tevqKesaSpool *spool = kesaIf() ? kesaIf()->spool() : nullptr;
  char **fkns = spool ? spool->fknListStrings() : nullptr;
  for (char **p = fkns; p && *p; ++p) {
    const char *name = spool->firmaName(atoi(*p));
    const std::string text = std::string(*p) + " " + (name ? name : "");
    auto *it = new QTreeWidgetItem(lvFkn_, {QString::fromLatin1(text.c_str())});
    bool on = false;
    // An element without a text (a hand-edited file) names no company: passed over.
    for (const xml2_list *l = entry->fkn_list; l && !on; l = l->next)
      on = l->v && tev_str_coll(static_cast<const char *>(l->v), *p) == 0;
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    tev_free(*p);
  }
  tev_free(fkns);
}

void tevqKesaConfigModEdit::rb_clicked(int) { lvFkn_->setEnabled(rbFkn_->isChecked()); }

bool tevqKesaConfigModEdit::validate() {
  // Without a chosen option there is nothing to store.
  if (!rbEnabled_->isChecked() && !rbDisabled_->isChecked() && !rbFkn_->isChecked()) {
    tevq_validate_err(rbEnabled_, "Bitte wählen Sie aus, für welche Firmen dieses Modul aktiviert "
                                  "werden soll!");
    return true;
  }
  if (!rbFkn_->isChecked()) return false;
  for (int i = 0; i < lvFkn_->topLevelItemCount(); ++i)
    if (lvFkn_->topLevelItem(i)->checkState(0) == Qt::Checked) return false;
  tevq_validate_err(lvFkn_, "Bitte wählen Sie mindestens eine Firma aus, für die dieses Modul "
                            "aktiviert werden soll!");
  return true;
}

void tevqKesaConfigModEdit::complete() {
  if (validate()) return;
  accept();
}

ke_xml_config_module *tevqKesaConfigModEdit::syncWidgets2XML() const {
  auto *m = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
  m->module = tev_strdup(module_.c_str());
  const char *val = rbEnabled_->isChecked()    ? "enb"
                    : rbDisabled_->isChecked() ? "dis"
                    : rbFkn_->isChecked()      ? "fkn"
                                               : nullptr;
  TEVQ_ASSERT(val);
  m->val = tev_strdup(val);
  if (rbFkn_->isChecked()) {
    for (int i = 0; i < lvFkn_->topLevelItemCount(); ++i) {
      QTreeWidgetItem *it = lvFkn_->topLevelItem(i);
      if (it->checkState(0) != Qt::Checked) continue;
      const QByteArray nr = it->text(0).left(6).toLatin1();
      tev_xml2_el_list_append(&m->fkn_list, tev_strdup(nr.constData()));
    }
  }
  return m;
}

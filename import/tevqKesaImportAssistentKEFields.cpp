// The field chooser of the import assistant.

#include "tevqKesaImportAssistentKEFields.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidgetItem>

#include "tev_mem.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaImportAssistentCatalog.h"
#include "tevqKesaImportAssistentFields.h"
#include "tevqKesaListView.h"

namespace {

// Matches the free callback that setUserdata() takes, so each name copied with tev_strdup() is
// released by tev_free(), its counterpart.
void kefImpAssFree(void *p) { tev_free(p); }

// Groups are the top-level items and so have no parent; an item with a parent is a field entry.
// Null counts as no field.
bool kefImpAssIsField(const QTreeWidgetItem *item) { return item && item->parent(); }

}  // namespace

tevqKesaImportAssistentKEFields::tevqKesaImportAssistentKEFields(
    tevqKesaImportAssistentFields *page, QWidget *parent)
    : tevqKesaDialog(parent, page ? page->kesaIf() : nullptr, "import_assistent_kefields", true),
      page_(page) {
  resize(500, 500);
  setWindowTitle(QStringLiteral("Import Assistent - KesaOnline Felder"));
  auto *l = new QLabel(QStringLiteral("Importfeld :"), this);
  l->setGeometry(10, 10, 100, 20);
  l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  lbImport_ = new QLabel(this);
  lbImport_->setGeometry(110, 10, 300, 20);
  lbImport_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  lbImport_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lv_ = new tevqKesaListView(this, "lv_kefields");
  lv_->setGeometry(10, 35, 480, 420);
  lv_->setColumnCount(2);
  lv_->header()->hide();
  lv_->setSortingEnabled(false);
  lv_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  lv_->setColumnWidth(1, 0);
  auto *sep = new QFrame(this);
  sep->setGeometry(5, 460, 490, 4);
  sep->setFrameShape(QFrame::HLine);
  sep->setFrameShadow(QFrame::Sunken);
  pbDelete_ = new QPushButton(QStringLiteral("Löschen"), this);
  pbDelete_->setGeometry(10, 470, 100, 22);
  pbCancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  pbCancel_->setGeometry(280, 470, 100, 22);
  pbSave_ = new QPushButton(QStringLiteral("Übernehmen"), this);
  pbSave_->setGeometry(390, 470, 100, 22);
  // Stays off until a field is ticked; buildTree() and on_lv_item_changed() switch it on.
  pbSave_->setEnabled(false);

  connect(lv_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem *item, int) { on_lv_item_changed(item); });
  // A tick set or taken by the keyboard (Space) or on the check box goes the
  // way of a click: the entry is the one field ticked.
  connect(lv_, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem *item, int column) {
            // Only column 0 carries the tick, so changes to the other column are ignored.
            if (column == 0) on_lv_item_changed(item);
          });
  connect(lv_, &tevqKesaListView::returnPressed, this,
          &tevqKesaImportAssistentKEFields::on_lv_item_changed);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item, int) { on_lv_item_changed_dc(item); });
  connect(pbDelete_, &QPushButton::clicked, this, &tevqKesaImportAssistentKEFields::on_delete);
  connect(pbCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(pbSave_, &QPushButton::clicked, this, &tevqKesaImportAssistentKEFields::on_save);
  // Must come after the widgets are created: buildTree() fills the list, sets the label and
  // switches two of the buttons.
  buildTree();
  constructed_ = true;
}

tevqKesaImportAssistentKEFields::~tevqKesaImportAssistentKEFields() = default;

// Builds the groups with their fields, ticks the one the current mapping row uses, then greys
// those used by other rows. The greying needs the finished tree, because itemOfLabel() searches
// it. Without a page or a current row nothing is ticked.
void tevqKesaImportAssistentKEFields::buildTree() {
  // Keeps the ticks set while building from running on_lv_item_changed() through itemChanged.
  QSignalBlocker block(lv_);
  QTreeWidgetItem *cur = page_ ? page_->mappingList()->currentItem() : nullptr;
  const QString curLabel = cur ? cur->text(2) : QString();
  tevqKesaCheckListItem *ticked = nullptr;
  for (int g = 0; g < keImpGroupCount; ++g) {
    auto *group = new QTreeWidgetItem(lv_, {QString::fromLatin1(keImpGroupTitle(g))});
    std::size_t n = 0;
    const keImpField *rows = keImpGroupFields(g, &n);
    // Check-list entries go in as the first child: insert from the last row.
    for (std::size_t i = n; i-- > 0;) {
      // Fields not available here get no entry, so itemOfLabel() returns null for their labels.
      if (!keImpFieldAvailable(rows[i], kesaIf())) continue;
      auto *e = new tevqKesaCheckListItem(group, QString::fromLatin1(rows[i].label),
                                          tevqKesaCheckListItem::CheckBox);
      // The entry gets its own copy of the name together with the function that frees it.
      e->setUserdata(tev_strdup(rows[i].name), kefImpAssFree);
      if (cur && curLabel == e->text(0)) {
        e->setOn(true);
        ticked = e;
      }
    }
    group->setExpanded(true);
  }
  if (ticked) {
    lv_->setCurrentItem(ticked);
    lv_->scrollToItem(ticked);
    pbSave_->setEnabled(true);
  }
  if (page_) {
    QTreeWidget *ml = page_->mappingList();
    for (int i = 0; i < ml->topLevelItemCount(); ++i) {
      QTreeWidgetItem *row = ml->topLevelItem(i);
      // The current row is left out so that its own field stays selectable; rows without a label
      // use no field.
      if (row == cur || row->text(2).isEmpty()) continue;
      if (tevqKesaCheckListItem *e = itemOfLabel(row->text(2))) e->setDisabled(true);
    }
  }
  if (cur) {
    lbImport_->setText(cur->text(0));
    // A row whose column 1 is empty has no mapping to remove.
    if (cur->text(1).isEmpty()) pbDelete_->setEnabled(false);
  }
}

// Compares the whole label, case included, and returns the first match. The cast holds because
// buildTree() puts only tevqKesaCheckListItem entries below a group.
tevqKesaCheckListItem *tevqKesaImportAssistentKEFields::itemOfLabel(const QString &label) const {
  for (int g = 0; g < lv_->topLevelItemCount(); ++g) {
    QTreeWidgetItem *group = lv_->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i)
      if (group->child(i)->text(0) == label)
        return static_cast<tevqKesaCheckListItem *>(group->child(i));
  }
  return nullptr;
}

// Returns the first ticked entry in tree order; on_lv_item_changed() keeps it the only one.
tevqKesaCheckListItem *tevqKesaImportAssistentKEFields::selectedItem() const {
  for (int g = 0; g < lv_->topLevelItemCount(); ++g) {
    QTreeWidgetItem *group = lv_->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) {
      auto *e = static_cast<tevqKesaCheckListItem *>(group->child(i));
      if (e->isOn()) return e;
    }
  }
  return nullptr;
}

// Makes the check boxes act like radio buttons: the given field is ticked and every other one is
// cleared, so clicking a ticked field leaves it ticked. Groups and greyed fields change no tick.
void tevqKesaImportAssistentKEFields::on_lv_item_changed(QTreeWidgetItem *item) {
  if (kefImpAssIsField(item) && !item->isDisabled()) {
    // Without this each setOn() that changes a tick could re-enter this slot through itemChanged,
    // with the wrong entry as the chosen one.
    QSignalBlocker block(lv_);
    for (int g = 0; g < lv_->topLevelItemCount(); ++g) {
      QTreeWidgetItem *group = lv_->topLevelItem(g);
      for (int i = 0; i < group->childCount(); ++i)
        static_cast<tevqKesaCheckListItem *>(group->child(i))->setOn(group->child(i) == item);
    }
  }
  pbSave_->setEnabled(selectedItem() != nullptr);
}

// The tick is settled first, because the dialog then ends with 1, the same result as on_save().
void tevqKesaImportAssistentKEFields::on_lv_item_changed_dc(QTreeWidgetItem *item) {
  on_lv_item_changed(item);
  done(1);
}

// Clears columns 1 and 2 of the current mapping row directly and keeps column 0, the import field.
// It ends with 0, the same result as cancelling, so the result code does not tell the two apart.
void tevqKesaImportAssistentKEFields::on_delete() {
  if (page_) {
    if (QTreeWidgetItem *cur = page_->mappingList()->currentItem()) {
      cur->setText(1, QString());
      cur->setText(2, QString());
    }
  }
  done(0);
}

// Does not write to the mapping row itself; the choice is available through selectedItem().
void tevqKesaImportAssistentKEFields::on_save() { done(1); }

/*
 * Passes a click on one of the grouped buttons through the bound column before reporting it. Each
 * click first emits clicked, then takes the row's lock if the binding asks for it, writes the new
 * value if the binding is immediate, and ends with tevq_clicked. A failed or refused step stops
 * the chain, so only tevq_clicked tells that the click went through.
 */
#include "tevQButtonGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "tevQApplication.h"
#include "tevQCheckBox.h"
#include "tevQRadioButton.h"
#include "tev_estack.h"
#include "tevqDBrowTab.h"
#include "tevqDBrowWidgetButtonGroup.h"
#include "tevq_err.h"
#include "tevq_text.h"

tevQButtonGroup::tevQButtonGroup(QWidget *parent, const char *name)
    : QGroupBox(parent), group_(new QButtonGroup(this)) {
  if (name) setObjectName(tevq_l1(name));
  connect(group_, &QButtonGroup::idClicked, this, &tevQButtonGroup::clickedHook);
}

tevQButtonGroup::tevQButtonGroup(const char *title, QWidget *parent, const char *name)
    : QGroupBox(tevq_l1(title), parent), group_(new QButtonGroup(this)) {
  if (name) setObjectName(tevq_l1(name));
  connect(group_, &QButtonGroup::idClicked, this, &tevQButtonGroup::clickedHook);
}

// Runs while the buttons still exist, since Qt deletes the children later, in the base destructor.
tevQButtonGroup::~tevQButtonGroup() { delete binding_; }

// With ids 0, 1 and 3 in use, -1 gives 2. An id passed explicitly is not checked against those in
// use.
int tevQButtonGroup::insert(QAbstractButton *button, int id) {
  if (id == -1) {
    id = 0;
    while (group_->button(id)) ++id;
  }
  group_->addButton(button, id);
  return id;
}

QAbstractButton *tevQButtonGroup::find(int id) const { return group_->button(id); }

// Gives -1 when no button is checked.
int tevQButtonGroup::selectedId() const { return group_->checkedId(); }

// Reaches nested widgets too, but of these only the two button types with a display-only mode.
void tevQButtonGroup::setButtonsInputEnabled(bool on) {
  for (QWidget *w : findChildren<QWidget *>()) {
    if (auto *rb = qobject_cast<tevQRadioButton *>(w))
      rb->setInputEnabled(on);
    else if (auto *cb = qobject_cast<tevQCheckBox *>(w))
      cb->setInputEnabled(on);
  }
}

// Sets the state on each descendant itself, so enabling the box also enables a button that was
// disabled on its own. QWidget::setEnabled is not virtual: a call through a QWidget pointer
// bypasses this method.
void tevQButtonGroup::setEnabled(bool on) {
  QGroupBox::setEnabled(on);
  for (QWidget *w : findChildren<QWidget *>()) w->setEnabled(on);
}

void tevQButtonGroup::setDBrowCol(tevqDBrowTab *tab, const char *column, int flags) {
  TEVQ_ASSERT(tab);
  tevqDBrowWidget::replaceBinding(binding_, new tevqDBrowWidgetButtonGroup(this), tab, column,
                                  flags, TEVQ_DBROW_HERE);
}

void tevQButtonGroup::clickedHook(int id) {
  emit clicked(id);
  if (binding_ && binding_->autoLocks()) {
    bool refused = false;
    if (binding_->cacheLock(&refused)) {
      tevqDBrowWidget::widgetFailed("tevqDBrowWidgetButtonGroup::cacheLock()", TEVQ_DBROW_HERE);
      return;
    }
    if (refused) {
      bool fail = false;
      // Qt has already moved the check mark when the click arrives, so the column's value is put
      // back on display.
      binding_->syncTab2Display(&fail);
      if (fail) {
        tevqDBrowWidget::widgetFailed("tevqDBrowWidgetButtonGroup::syncTab2Display()",
                                      TEVQ_DBROW_HERE);
      }
      return;
    }
  }
  if (binding_ && binding_->isImmediate()) {
    bool fail = false;
    binding_->syncDisplay2Tab(&fail);
    if (fail) {
      tevqDBrowWidget::widgetFailed("tevqDBrowWidgetButtonGroup::syncDisplay2Tab()",
                                    TEVQ_DBROW_HERE);
      return;
    }
  }
  emit tevq_clicked(id);
}

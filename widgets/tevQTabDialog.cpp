#include "tevQTabDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "tevqButtonRow.h"
#include "tevq_text.h"
#include "tevqSideTabStyle.h"

tevQTabDialog::tevQTabDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f) {
  if (name) setObjectName(tevq_l1(name));
  setModal(modal);
  auto *layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch(1);
  box_ = new QDialogButtonBox(this);
  buttons_->addWidget(box_);
  layout->addLayout(buttons_);
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int i) { emit currentChanged(tabs_->widget(i)); });
  setOkButton();
}

tevQTabDialog::~tevQTabDialog() = default;

// The widest window the tabs may ask for: a small laptop's screen.
constexpr int kTabDialogMostWidth = 1280;

void tevQTabDialog::fitTabs() {
  // The tab widget is as wide as its tabs side by side (and the widgets in
  // its corners) need, so that no title scrolls out of view, where the
  // window stays within the screen so; more tabs than that become a list of
  // pages at the left, one title a line.
  if (tabs_->tabPosition() == QTabWidget::West) return;  // a list of pages already
  int corners = 0;
  for (Qt::Corner c : {Qt::TopLeftCorner, Qt::TopRightCorner})
    if (QWidget *w = tabs_->cornerWidget(c); w && !w->isHidden()) corners += w->sizeHint().width();
  const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
  QTabBar *bar = tabs_->tabBar();
  const int want = bar->sizeHint().width() + corners + 4;
  if (want <= kTabDialogMostWidth - m.left() - m.right()) {
    tabs_->setMinimumWidth(std::max(want, tabs_->minimumSizeHint().width()));
    return;
  }
  if (!sideStyle_) {
    sideStyle_ = new tevqSideTabStyle;
    sideStyle_->setParent(this);
  }
  bar->setStyle(sideStyle_);
  // A tab widget at the side has no corners (Qt places none there): the
  // widgets of the corners join the button row at its left.
  for (Qt::Corner c : {Qt::TopRightCorner, Qt::TopLeftCorner})
    if (QWidget *w = tabs_->cornerWidget(c)) {
      tabs_->setCornerWidget(nullptr, c);
      // After "Hilfe", which starts the row.
      buttons_->insertWidget(help_ && buttons_->indexOf(help_) == 0 ? 1 : 0, w);
      w->show();
    }
  tabs_->setTabPosition(QTabWidget::West);
  // The width asked for the tabs side by side (at a smaller font before)
  // no longer holds: the pages and the list set it now.
  tabs_->setMinimumWidth(0);
  // The list as high as its titles one below the other: a tab bar that
  // does not scroll asks for all its tabs as its least size, and the tab
  // widget for the higher of the list and its pages.
  bar->setUsesScrollButtons(false);
}

bool tevQTabDialog::event(QEvent *event) {
  if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange) fitTabs();
  if (event->type() == QEvent::Polish) {
    std::vector<QPushButton *> placed;
    for (QObject *o : children()) {
      auto *b = qobject_cast<QPushButton *>(o);
      if (b && !b->isWindow() && buttons_->indexOf(b) < 0 && !box_->buttons().contains(b))
        placed.push_back(b);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
    // Those of the left half go before the stretch, the others after it,
    // before the row's own buttons.
    int left = 0, right = 1;
    for (QPushButton *b : placed) {
      if (b->x() + b->width() / 2 < width() / 2) {
        buttons_->insertWidget(left++, b);
        ++right;
      } else {
        buttons_->insertWidget(right++, b);
      }
    }
    tevqPlaceHelpAtRowStart(box_);
  }
  return QDialog::event(event);
}

void tevQTabDialog::addTab(QWidget *page, const QString &label) { insertTab(page, label, -1); }

void tevQTabDialog::insertTab(QWidget *page, const QString &label, int index) {
  // A page keeps its window flags off: it is a child of the tab widget.
  page->setWindowFlags(Qt::Widget);
  tabs_->insertTab(index, page, label);
}

void tevQTabDialog::removePage(QWidget *page) {
  int i = tabs_->indexOf(page);
  if (i >= 0) tabs_->removeTab(i);
}

void tevQTabDialog::showPage(QWidget *page) {
  if (tabs_->indexOf(page) >= 0) tabs_->setCurrentWidget(page);
}

QWidget *tevQTabDialog::currentPage() const { return tabs_->currentWidget(); }

void tevQTabDialog::setTabEnabled(QWidget *page, bool on) {
  int i = tabs_->indexOf(page);
  if (i >= 0) tabs_->setTabEnabled(i, on);
}

bool tevQTabDialog::isTabEnabled(QWidget *page) const {
  int i = tabs_->indexOf(page);
  return i >= 0 && tabs_->isTabEnabled(i);
}

QPushButton *tevQTabDialog::makeButton(QPushButton *&slot, const QString &text,
                                       QDialogButtonBox::ButtonRole role) {
  if (text.isEmpty()) {
    delete slot;
    slot = nullptr;
    return nullptr;
  }
  if (!slot) {
    slot = new QPushButton(this);
    slot->setAutoDefault(false);
    box_->addButton(slot, role);
  }
  slot->setText(text);
  return slot;
}

void tevQTabDialog::setOkButton(const QString &text) {
  bool fresh = !ok_;
  if (makeButton(ok_, text, QDialogButtonBox::AcceptRole) && fresh) {
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
      emit applyButtonPressed();
      accept();
    });
  }
}

void tevQTabDialog::setApplyButton(const QString &text) {
  bool fresh = !apply_;
  if (makeButton(apply_, text, QDialogButtonBox::ApplyRole) && fresh)
    connect(apply_, &QPushButton::clicked, this, &tevQTabDialog::applyButtonPressed);
}

void tevQTabDialog::setCancelButton(const QString &text) {
  bool fresh = !cancel_;
  if (makeButton(cancel_, text, QDialogButtonBox::RejectRole) && fresh)
    connect(cancel_, &QPushButton::clicked, this, [this] {
      emit cancelButtonPressed();
      reject();
    });
}

void tevQTabDialog::setHelpButton(const QString &text) {
  bool fresh = !help_;
  if (makeButton(help_, text, QDialogButtonBox::HelpRole) && fresh)
    connect(help_, &QPushButton::clicked, this, &tevQTabDialog::helpButtonPressed);
}

bool tevQTabDialog::validateFails() {
  bool fail = false;
  emit validate(&fail);
  return fail;
}

void tevQTabDialog::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

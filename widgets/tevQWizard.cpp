#include "tevQWizard.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

#include "tevqButtonRow.h"
#include "tevq_text.h"

tevQWizard::tevQWizard(QWidget *parent, const char *name, bool modal)
    : QDialog(parent, Qt::WindowFlags()) {
  if (name) setObjectName(tevq_l1(name));
  setModal(modal);
  auto *layout = new QVBoxLayout(this);
  title_ = new QLabel(this);
  QFont f = title_->font();
  f.setBold(true);
  title_->setFont(f);
  layout->addWidget(title_);
  stack_ = new QStackedWidget(this);
  layout->addWidget(stack_, 1);
  // Back and next stand together at the right, before the box of the
  // standard buttons, which orders finish and cancel as the desktop's
  // dialogs do; the box takes no more room than its buttons, so that they
  // stay one row. "Hilfe" leaves the box for the row's left end, as in
  // every row of the program.
  auto *row = new QHBoxLayout;
  back_ = new QPushButton(QStringLiteral("< &Zurück"), this);
  next_ = new QPushButton(QStringLiteral("&Weiter >"), this);
  box_ = new QDialogButtonBox(this);
  box_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  help_ = box_->addButton(QStringLiteral("&Hilfe"), QDialogButtonBox::HelpRole);
  finish_ = box_->addButton(QStringLiteral("&Fertigstellen"), QDialogButtonBox::AcceptRole);
  cancel_ = box_->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
  row->addStretch(1);
  for (QWidget *w : std::initializer_list<QWidget *>{back_, next_, box_}) row->addWidget(w);
  for (QPushButton *b : {help_, back_, next_, finish_, cancel_}) b->setAutoDefault(false);
  // The finish button shown on the last steps only keeps its room on the
  // others: the wizard has one size on every page.
  QSizePolicy keep = finish_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  finish_->setSizePolicy(keep);
  layout->addLayout(row);
  connect(back_, &QPushButton::clicked, this, &tevQWizard::back);
  connect(next_, &QPushButton::clicked, this, &tevQWizard::next);
  connect(help_, &QPushButton::clicked, this, &tevQWizard::help);
  connect(finish_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  tevqPlaceHelpAtRowStart(box_);
  updateButtons();
}

bool tevQWizard::event(QEvent *event) {
  // A help button a wizard gave the box since stands there before it is
  // first drawn.
  if (event->type() == QEvent::Polish) tevqPlaceHelpAtRowStart(box_);
  return QDialog::event(event);
}

tevQWizard::~tevQWizard() {
  // The pages die with the dialog after this body: their state must not be
  // touched then.
  for (const PageState &s : std::as_const(state_)) disconnect(s.gone);
}

void tevQWizard::addPage(QWidget *page, const QString &title) { insertPage(page, title, -1); }

void tevQWizard::insertPage(QWidget *page, const QString &title, int index) {
  page->setWindowFlags(Qt::Widget);
  stack_->insertWidget(index < 0 ? stack_->count() : index, page);
  PageState &s = state_[page];
  s.title = title;
  // A page deleted by its wizard (pages of another kind, say) leaves the
  // stack by itself; its state goes with it, so that a later page at the
  // same address starts clean and the buttons never count a dead page.
  if (!s.gone)
    s.gone = connect(page, &QObject::destroyed, this, [this, page] {
      state_.remove(page);
      updateButtons();
    });
  if (stack_->count() == 1) showPage(page);
  updateButtons();
}

void tevQWizard::removePage(QWidget *page) {
  stack_->removeWidget(page);
  if (auto it = state_.find(page); it != state_.end()) {
    disconnect(it->gone);
    state_.erase(it);
  }
  updateButtons();
}

void tevQWizard::showPage(QWidget *page) {
  if (stack_->indexOf(page) < 0) return;
  stack_->setCurrentWidget(page);
  title_->setText(state_.value(page).title);
  updateButtons();
  emit selected(state_.value(page).title);
}

QWidget *tevQWizard::currentPage() const { return stack_->currentWidget(); }
QWidget *tevQWizard::page(int index) const { return stack_->widget(index); }
int tevQWizard::pageCount() const { return stack_->count(); }
int tevQWizard::indexOf(QWidget *page) const { return stack_->indexOf(page); }
QString tevQWizard::title(QWidget *page) const { return state_.value(page).title; }

void tevQWizard::setTitle(QWidget *page, const QString &title) {
  if (!state_.contains(page)) return;
  state_[page].title = title;
  if (page == currentPage()) title_->setText(title);
}

bool tevQWizard::appropriate(QWidget *page) const {
  return state_.contains(page) && state_.value(page).appropriate;
}

void tevQWizard::setAppropriate(QWidget *page, bool on) {
  if (state_.contains(page)) state_[page].appropriate = on;
  updateButtons();
}

void tevQWizard::setBackEnabled(QWidget *page, bool on) {
  if (state_.contains(page)) state_[page].back = on;
  updateButtons();
}
void tevQWizard::setNextEnabled(QWidget *page, bool on) {
  if (state_.contains(page)) state_[page].next = on;
  updateButtons();
}
void tevQWizard::setFinishEnabled(QWidget *page, bool on) {
  if (state_.contains(page)) state_[page].finish = on;
  updateButtons();
}
void tevQWizard::setHelpEnabled(QWidget *page, bool on) {
  if (state_.contains(page)) state_[page].help = on;
  updateButtons();
}

void tevQWizard::next() {
  for (int i = stack_->currentIndex() + 1; i < stack_->count(); ++i) {
    if (appropriate(stack_->widget(i))) {
      showPage(stack_->widget(i));
      return;
    }
  }
}

void tevQWizard::back() {
  for (int i = stack_->currentIndex() - 1; i >= 0; --i) {
    if (appropriate(stack_->widget(i))) {
      showPage(stack_->widget(i));
      return;
    }
  }
}

void tevQWizard::help() { emit helpClicked(); }

bool tevQWizard::validateFails() {
  bool fail = false;
  emit validate(&fail);
  return fail;
}

void tevQWizard::updateButtons() {
  QWidget *cur = currentPage();
  int idx = stack_->currentIndex();
  bool hasNext = false, hasBack = false;
  for (int i = idx + 1; i < stack_->count(); ++i) hasNext = hasNext || appropriate(page(i));
  for (int i = idx - 1; i >= 0; --i) hasBack = hasBack || appropriate(page(i));
  PageState s = cur ? state_.value(cur) : PageState();
  back_->setEnabled(cur && s.back && hasBack);
  next_->setEnabled(cur && s.next && hasNext);
  // The last step shows the finish button, but only a page whose finish
  // setting allows it can be finished (a result page that lists problems
  // keeps it disabled: the user can only go back or cancel).
  finish_->setVisible(cur && (s.finish || !hasNext));
  finish_->setEnabled(cur && s.finish);
  next_->setDefault(next_->isEnabled());
  help_->setEnabled(cur && s.help);
}

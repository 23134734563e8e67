/*
 * Keeps a group's selection numbers, its chain of fields and the picture that shows its first
 * number. Constructing a group with a number also enters it in the dialog's list, whereas the
 * sentinel's constructor stores only the end mark and links nothing. The two searches walk the
 * chain from opposite ends and leave the decision on each field to tevqKesaDialog::isNavigable.
 */
#include "tevqKesaDialogNav.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "tevQLabel.h"
#include "tevq_err.h"
#include "tevqKesaDialog.h"

tevqKesaDialogNav::tevqKesaDialogNav(tevqKesaDialog *dialog) : dialog_(dialog) {
  aw_[0] = -1;
}

tevqKesaDialogNav::tevqKesaDialogNav(int aw, tevqKesaDialog *dialog) : dialog_(dialog) {
  TEVQ_ASSERT(dialog);
  aw_[0] = aw;
  aw_[1] = -1;
  dialog->appendNavGroup(this);
}

tevqKesaDialogNav::~tevqKesaDialogNav() {
  while (first_) {
    tevqKesaDialogNavWidget *n = first_->next;
    delete first_;
    first_ = n;
  }
}

tevqKesaDialogNavWidget *tevqKesaDialogNav::add(QWidget *w, int value) {
  auto *e = new tevqKesaDialogNavWidget{w, last_, nullptr, this, value};
  if (last_)
    last_->next = e;
  else
    first_ = e;
  last_ = e;
  return e;
}

void tevqKesaDialogNav::setPos(int x, int y) {
  hintX_ = x;
  hintY_ = y;
  if (hint_) hint_->move(x, y);
}

bool tevqKesaDialogNav::hasAw(int aw) const {
  for (int i = 0; aw_[i] != -1; ++i)
    if (aw_[i] == aw) return true;
  return false;
}

void tevqKesaDialogNav::addAlternateAw(int aw) {
  int i = 0;
  for (; aw_[i] != -1; ++i)
    if (aw_[i] == aw) return;
  // The array has one slot beyond the limit for the closing -1. With 5 and 7 stored, i stops at 2,
  // so 9 goes into slot 2 and -1 into slot 3.
  TEVQ_ASSERT(i < TEVQ_KESA_DIALOG_NAV_MAX_AW);
  aw_[i] = aw;
  aw_[i + 1] = -1;
}

void tevqKesaDialogNav::showHint() {
  if (!hint_) {
    // The picture is made on first show and needs a position by then; a later setPos moves the
    // existing label.
    if (hintX_ == -1 || hintY_ == -1) return;
    QPixmap pm(18, 18);
    const QPalette &pal = dialog_->palette();
    pm.fill(pal.color(QPalette::Window));
    {
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::white);
      p.setBrush(Qt::white);
      // Qt counts angles in sixteenths of a degree, so a span of 5760 is the full circle.
      p.drawPie(0, 0, 18, 18, 5760, 5760);
      QFont f = QApplication::font();
      f.setPointSize(6);
      p.setFont(f);
      p.setPen(pal.color(QPalette::WindowText));
      p.drawText(3, 13, QString::number(aw_[0]));
    }
    hint_ = new tevQLabel(dialog_, nullptr);
    hint_->setGeometry(hintX_, hintY_, 18, 18);
    hint_->setPixmap(pm);
  }
  hint_->show();
}

void tevqKesaDialogNav::hideHint() {
  if (hint_) hint_->hide();
}

QWidget *tevqKesaDialogNav::firstNavigable(bool needVisible) const {
  for (tevqKesaDialogNavWidget *e = first_; e; e = e->next)
    if (tevqKesaDialog::isNavigable(e->w, needVisible)) return e->w;
  return nullptr;
}

QWidget *tevqKesaDialogNav::lastNavigable(bool needVisible) const {
  for (tevqKesaDialogNavWidget *e = last_; e; e = e->previous)
    if (tevqKesaDialog::isNavigable(e->w, needVisible)) return e->w;
  return nullptr;
}

/*
 * Creates and places the widgets of the carry-forward pages so that their fields are set up alike.
 * The helper holds just the page, binder and navigation pointers, and the widgets become children
 * of the page, so it can be a local variable of a page's constructor. Pages create a field first
 * and its label second, because the label takes the field as its buddy.
 */
#include "tevqKesaPersVwForm.h"

#include <QLabel>

#include "ke_pers_section_title.h"
#include "tevQFrame.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialog.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_text.h"

tevqKesaPersVwForm::tevqKesaPersVwForm(tevqKesaDialog *page, tevqKesaXml *binder,
                                       tevqKesaDialogNav *nav)
    : page_(page), binder_(binder), nav_(nav) {}

QWidget *tevqKesaPersVwForm::group(const char *title, int y, int x, int w) {
  if (title) {
    // The title with its line beside it, in the row above the group's fields.
    auto *t = new kePersSectionTitle(tevq_l1(title), page_);
    t->setGeometry(x, y + 1, w, 22);
    return t;
  }
  // Without a title a bare line is drawn, 8 pixels below y, so it sits in the middle of the row
  // rather than at its top edge.
  auto *f = new tevQFrame(page_);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(x, y + 8, w, 4);
  return f;
}

QLabel *tevqKesaPersVwForm::label(const char *text, int x, int y, int w, QWidget *buddy) {
  auto *l = new QLabel(tevq_l1(text), page_);
  l->setGeometry(x, y, w, 22);
  // The buddy gets the focus when the label's shortcut is used.
  if (buddy) l->setBuddy(buddy);
  return l;
}

tevqKesaLineEdit *tevqKesaPersVwForm::number(const char *help, const char *tag, int maxLen,
                                             long maxVal, int x, int y, int w) {
  auto *le = new tevqKesaLineEdit(page_, help, tevQLineEdit::UInt);
  le->setObjectName(QString::fromLatin1(help));
  le->setGeometry(x, y, w, 22);
  le->setMaxLength(maxLen);
  // Length and range work together: days() allows 3 characters, which could be 999, and the range
  // narrows that to 360.
  le->setRange(0, maxVal);
  le->setAlignment(Qt::AlignRight);
  le->setHelp(help);
  le->setNav(nav_, 0);
  le->bindXml(binder_, tag);
  return le;
}

tevqKesaLineEdit *tevqKesaPersVwForm::days(const char *help, const char *tag, int x, int y) {
  return number(help, tag, 3, 360, x, y);
}

tevqKesaLineEdit *tevqKesaPersVwForm::amount(const char *help, const char *tag, int x, int y,
                                             int maxLen, int w) {
  // The amount kind of line edit takes the place of number()'s explicit range; the caller chooses
  // just length and width.
  auto *le = new tevqKesaLineEdit(page_, help, tevQLineEdit::Amount);
  le->setObjectName(QString::fromLatin1(help));
  le->setGeometry(x, y, w, 22);
  le->setMaxLength(maxLen);
  le->setAlignment(Qt::AlignRight);
  le->setHelp(help);
  le->setNav(nav_, 0);
  le->bindXml(binder_, tag);
  return le;
}

tevqKesaComboBox *tevqKesaPersVwForm::combo(const char *help, const char *tag, int keyMode,
                                            int keyLen, int x, int y, int w) {
  auto *c = new tevqKesaComboBox(false, page_, help);
  c->setObjectName(QString::fromLatin1(help));
  c->setGeometry(x, y, w, 22);
  // The box is returned without items. Key mode and key length are set here, before the caller
  // inserts any, and the keys it inserts have to suit them.
  c->setKeyMode(keyMode);
  c->setKeyLen(keyLen);
  c->setTypeAhead(true, false);
  c->setHelp(help);
  c->setNav(nav_, 0);
  c->bindXml(binder_, tag);
  return c;
}

// A button holds no value, so it is not bound to the record; help serves merely as its object
// name.
tevqKesaPushButton *tevqKesaPersVwForm::button(const char *text, const char *help, int x, int y,
                                               int w, int h) {
  auto *b = new tevqKesaPushButton(text, page_);
  b->setObjectName(QString::fromLatin1(help));
  b->setGeometry(x, y, w, h);
  b->setNav(nav_, 0);
  return b;
}

/*
 * Builds the input fields of a record page at fixed positions and connects each one as it is made.
 * startGroup sets the current group and navigation, which the later calls only read, so it has to
 * run before the fields that are to join them. A field method sets name, place and help first,
 * then adds the widget to the navigation, the binder and the group as far as these apply. The free
 * functions at the end use none of this state.
 */
#include "ke_pers_page_fields.h"

#include <QLabel>

#include <cstdlib>
#include <cstring>

#include "ke_pers_section_title.h"

#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevq_text.h"

void kePersPageFields::startGroup(const char *module, bool withNav, int navValue) {
  // The pointer to the group before is overwritten, not deleted: a caller that still needs that
  // group copies the pointer first.
  group = new tevqKesaModuleFieldGroup(module, page);
  // Null without navigation, so that the fields of this group do not join the navigation of the
  // group before.
  nav = withNav ? new tevqKesaDialogNav(navValue, page) : nullptr;
  if (nav) group->add(nav);
}

void kePersPageFields::frame(int x, int y, const char *title) const {
  auto *t = new kePersSectionTitle(title ? tevq_l1(title) : QString(), page);
  t->setGeometry(x, y + 2, 540, 22);
  if (group) group->add(t);
}

QLabel *kePersPageFields::label(const char *text, int x, int y, int w, QWidget *buddy) const {
  auto *l = new QLabel(tevq_l1(text), page);
  l->setGeometry(x, y, w, 22);
  if (buddy) l->setBuddy(buddy);
  if (group) group->add(l);
  return l;
}

tevqKesaLineEdit *kePersPageFields::line(const char *help, const char *tag, int type, int maxLen,
                                         int x, int y, int w, bool navigable) const {
  auto *le = new tevqKesaLineEdit(page, help, type);
  le->setObjectName(QString::fromLatin1(help));
  le->setGeometry(x, y, w, 22);
  le->setMaxLength(maxLen);
  le->setHelp(help);
  if (navigable && nav) le->setNav(nav, 0);
  if (tag) le->bindXml(binder, tag);
  if (group) group->add(le);
  return le;
}

tevqKesaComboBox *kePersPageFields::combo(const char *help, const char *tag, int keyLen, int x,
                                          int y, int w, bool navigable) const {
  auto *c = new tevqKesaComboBox(false, page, help);
  c->setObjectName(QString::fromLatin1(help));
  c->setGeometry(x, y, w, 22);
  c->setKeyLen(keyLen);
  c->setKeyMode(keyLen > 0 ? 1 : 0);
  c->setHelp(help);
  if (navigable && nav) c->setNav(nav, 0);
  if (tag) c->bindXml(binder, tag);
  if (group) group->add(c);
  return c;
}

tevqKesaCheckBox *kePersPageFields::check(tevqKesaCheckBox *cb, const char *help, const char *tag,
                                          int x, int y, int w, bool navigable) const {
  cb->setObjectName(QString::fromLatin1(help ? help : tag));
  cb->setGeometry(x, y, w, 22);
  if (help) cb->setHelp(help);
  if (navigable && nav) cb->setNav(nav, 0);
  if (tag) {
    cb->bindXml(binder, tag);
    if (absent) absent->add(cb, tag);
  }
  if (group) group->add(cb);
  return cb;
}

// With fieldX 150, y 100 and rowHeight 26 the hour fields start at x 150, 220 and 290, 5 pixels
// apart, the days field sits at y 126, and 152 is returned.
int kePersPageFields::hoursRows(int labelX, int fieldX, int labelWidth, int y,
                                int rowHeight) const {
  const struct {
    const char *help, *tag;
    double max;
    int x;
  } hours[] = {{":le_stunden_tag", "STUNDEN_TAG", 24, fieldX},
               {":le_stunden_woche", "STUNDEN_WOCHE", 168, fieldX + 70},
               {":le_stunden_monat", "STUNDEN_MONAT", 744, fieldX + 140}};
  // The upper limits are the hours of 1, 7 and 31 days: 24, 168 and 744.
  for (const auto &h : hours) {
    tevqKesaLineEdit *le = line(h.help, h.tag, tevQLineEdit::Amount, 8, h.x, y, 65);
    le->setAlignment(Qt::AlignRight);
    le->setMinValF(0);
    le->setMaxValF(h.max);
    // The limit 24 picks out the day field, so the label for the whole row is made once and has
    // the first field as its buddy.
    if (h.max == 24) label("Tag, Woche, Monat:", labelX, y, labelWidth, le);
  }
  y += rowHeight;
  tevqKesaLineEdit *le = line(":le_tage_monat", "TAGE_MONAT", tevQLineEdit::Amount, 8, fieldX, y, 65);
  le->setAlignment(Qt::AlignRight);
  le->setMinValF(0);
  le->setMaxValF(30);
  label("Tage/Monat:", labelX, y, labelWidth, le);
  return y + rowHeight;
}

tevqKesaLineEdit *kePersLineEdit(QWidget *page, const char *help, int type, int maxLen) {
  auto *le = new tevqKesaLineEdit(page, help, type);
  le->setObjectName(QString::fromLatin1(help));
  le->setMaxLength(maxLen);
  le->setHelp(help);
  return le;
}

tevqKesaComboBox *kePersComboBox(QWidget *page, const char *help) {
  auto *c = new tevqKesaComboBox(false, page, help);
  c->setObjectName(QString::fromLatin1(help));
  c->setHelp(help);
  return c;
}

void kePersFillCodeItems(tevqKesaComboBox *box, const char *const table[][2], const char *skip) {
  // The table has to end with a row whose code is null, or the loop runs past it. The code is
  // compared with skip as text but stored as a number: skip "7" does not leave out "07", though
  // both give the key 7.
  for (int i = 0; table[i][0]; ++i)
    if (!skip || std::strcmp(skip, table[i][0]) != 0)
      box->insertKeyItem(std::atoi(table[i][0]), QString::fromLatin1(table[i][1]));
}

/*
 * Creates page widgets at fixed coordinates and connects each input to its help key, the keyboard
 * navigation and the XML binder as it is made. The builder methods make single widgets, and the
 * block functions combine them into groups. A block takes its top y and returns the y where the
 * next one can start, so blocks are stacked by passing the result on. The functions at the end
 * report failed syncs and empty a block through its binder.
 */
#include "a1_page_widgets.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFrame>
#include <QLabel>

#include "mx_const.h"
#include "mx_val_xgen.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"

QLabel *a1PageBuilder::label(const char *text, QRect g) const {
  auto *l = new QLabel(tevq_l1(text), page);
  l->setGeometry(g);
  return l;
}

// Returns the widgets it made, so a caller can show or hide line and caption together; a null
// caption gives the line alone.
QList<QWidget *> a1PageBuilder::separator(const char *caption, int y) const {
  auto *line = new QFrame(page);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(2, y + 7, width - 4, 4);
  if (!caption) return {line};
  auto *cap = new QLabel(tevq_l1(caption), page);
  cap->move(10, y);
  cap->adjustSize();
  // The caption is created after the line and so lies above it; its filled background hides the
  // line behind the text.
  cap->setAutoFillBackground(true);
  cap->setBuddy(line);
  return {line, cap};
}

tevqKesaCheckBox *a1PageBuilder::check(const char *text, const char *help, const char *tag,
                                       QRect g) const {
  auto *cb = new tevqKesaCheckBox(text, page);
  cb->setObjectName(tevq_l1(help));
  cb->setGeometry(g);
  cb->setHelp(help);
  cb->setNav(nav, 0);
  // Without a tag the box stays unbound, and no sync moves its value.
  if (tag) cb->bindXml(binder, tag);
  return cb;
}

tevqKesaLineEdit *a1PageBuilder::line(const char *help, int type, int maxLen, const char *tag,
                                      QRect g) const {
  auto *le = new tevqKesaLineEdit(page, help, type);
  le->setObjectName(tevq_l1(help));
  le->setGeometry(g);
  le->setMaxLength(maxLen);
  le->setHelp(help);
  le->setNav(nav, 0);
  le->bindXml(binder, tag);
  return le;
}

tevqKesaLineEdit *a1PageBuilder::date(const char *help, const char *tag, int payrollYear,
                                      bool defaultYear, QRect g) const {
  // Ten characters are just enough for a full date such as 31.12.2024.
  tevqKesaLineEdit *le = line(help, tevQLineEdit::Date, 10, tag, g);
  le->setDateFormat("%d.%m.%Y");
  if (defaultYear) le->setDefaultYear(payrollYear);
  // For 2024 this is 1944 % 100, so 44. Adding 100 and taking the remainder again keeps the result
  // within 0 to 99 for small years too, where % turns negative: 50 gives -30, then 70.
  le->setYearPivot(((payrollYear - 80) % 100 + 100) % 100);
  return le;
}

// The combo comes back without items, which the caller adds. In key mode 1 the record holds the
// item's key, and the binder's matching needs a key length above 0.
tevqKesaComboBox *a1PageBuilder::keyCombo(const char *help, const char *tag, int keyLen,
                                          QRect g) const {
  auto *c = new tevqKesaComboBox(false, page, help);
  c->setObjectName(tevq_l1(help));
  c->setGeometry(g);
  c->setKeyLen(keyLen);
  c->setKeyMode(1);
  c->setTypeAhead(true, false);
  c->setHelp(help);
  c->setNav(nav, 0);
  c->bindXml(binder, tag);
  return c;
}

// When the binder fills the combo, an absent value selects the first item, so texts should begin
// with "" where the field may be empty.
tevqKesaComboBox *a1PageBuilder::textCombo(const char *help, const char *tag,
                                           std::initializer_list<const char *> texts,
                                           QRect g) const {
  auto *c = new tevqKesaComboBox(false, page, help);
  c->setObjectName(tevq_l1(help));
  c->setGeometry(g);
  c->setHelp(help);
  c->setNav(nav, 0);
  for (const char *t : texts) c->insertItem(t);
  c->bindXml(binder, tag);
  return c;
}

// Stands in for a box with a text of several lines: the box has no caption, and each line is a
// label 15 pixels below the last, so y = 100 puts two lines at 100 and 115. Clicking a label does
// not toggle the box. shown, if given, collects box and labels so that they can be treated as one.
tevqKesaCheckBox *a1PageBuilder::noteCheck(const char *help, const char *tag, int y,
                                           std::initializer_list<const char *> lines,
                                           QList<QWidget *> *shown, int textWidth) const {
  tevqKesaCheckBox *cb = check("", help, tag, QRect(10, y + 2, 20, 20));
  if (shown) *shown << cb;
  for (const char *text : lines) {
    QWidget *l = label(text, QRect(35, y, textWidth, 15));
    if (shown) *shown << l;
    y += 15;
  }
  return cb;
}

// No action is connected here; the caller connects clicked itself.
tevqKesaPushButton *a1PageBuilder::button(const char *text, const char *help, QRect g) const {
  auto *pb = new tevqKesaPushButton(text, page);
  pb->setObjectName(tevq_l1(help));
  pb->setGeometry(g);
  pb->setHelp(help);
  pb->setNav(nav, 0);
  return pb;
}

int a1PageEmployerBlock(const a1PageBuilder &b, tevqKesaIf *kesa, int y) {
  b.separator("Angaben zum Arbeitgeber", y);
  b.check("das Unternehmen erwirtschaftet mehr als 25% seines Umsatzes in Deutschland",
          ":cb_ag_umsatz_25", "FL_AVAG_AG_UMSATZ_25", QRect(10, y + 20, 700, 20));
  b.check("mehr als 25% der Mitarbeiter sind in Deutschland tätig", ":cb_ag_anzan_25",
          "FL_AVAG_AG_ANZAN_25", QRect(10, y + 42, 700, 20));
  b.label("Rechtsform des Unternehmens in Deutschland:", QRect(10, y + 69, 320, 15));
  tevqKesaComboBox *form =
      b.keyCombo(":cbx_ag_rechtsform", "AVAG_AG_RECHTSFORM", 1, QRect(330, y + 67, 460, 20));
  // The blank entry is what an absent value selects, and reading it back stores null.
  form->insertItem("");
  form->insertKeyItem(1,
                      QStringLiteral("Personen oder Kapitalgesellschaft (z.B. OHG, KG, GmbH, AG)"));
  form->insertKeyItem(2, QStringLiteral("öffentlicher Arbeitgeber"));
  form->insertKeyItem(3, QStringLiteral("sonstige (z.B. eingetragener Verein)"));
  b.label("Wirtschaftssektor des entsendenden Unternehmens:", QRect(10, y + 94, 320, 15));
  // The sectors of the payroll constants; a stored key the list lacks is
  // kept as an added item.
  tevqKesaComboBox *sector =
      b.keyCombo(":cbx_ag_sektor", "AVAG_AG_SEKTOR", 2, QRect(330, y + 92, 460, 20));
  sector->setInsertUnknown(true);
  sector->insertItem("");
  // Without a main window or constants the list holds just the blank entry; a stored sector is
  // still shown, because unknown keys are added.
  if (const mx_const *c = kesa ? kesa->currentConst() : nullptr) {
    for (const xml2_list *l = c->a1_sektor_list; l; l = l->next) {
      auto *v = static_cast<const mx_val *>(l->v);
      if (v) sector->insertKeyItem(v->id, QString::fromLatin1(v->val ? v->val : ""));
    }
  }
  // The last row ends at y + 112, which leaves 8 pixels before the next block.
  return y + 120;
}

// The tags used here must exist in the table of b.binder, or a sync with a record fails on the
// unknown one.
int a1PageContactBlock(const a1PageBuilder &b, int y) {
  b.separator("Ansprechpartner", y);
  b.label("Anrede:", QRect(10, y + 25, 170, 15));
  b.textCombo(":cbx_asp_anrede", "ANREDE", {"", "Herr", "Frau"}, QRect(190, y + 20, 100, 20));
  b.label("Name, Vorname:", QRect(10, y + 50, 170, 15));
  b.line(":le_asp_name", tevQLineEdit::Text, 30, "NAME", QRect(190, y + 45, 190, 20));
  b.line(":le_asp_vname", tevQLineEdit::Text, 30, "VNAME", QRect(390, y + 45, 190, 20));
  b.label("Telefon, Fax:", QRect(10, y + 75, 170, 15));
  b.line(":le_asp_tel", tevQLineEdit::Text, 30, "TEL", QRect(190, y + 70, 190, 20));
  b.line(":le_asp_fax", tevQLineEdit::Text, 30, "FAX", QRect(390, y + 70, 190, 20));
  b.label("E-Mail:", QRect(10, y + 100, 170, 15));
  b.line(":le_asp_email", tevQLineEdit::Text, 90, "EMAIL", QRect(190, y + 95, 390, 20));
  return y + 125;
}

// Cancel is already connected to reject(), but the returned button does nothing until the caller
// connects it, which leaves room for checks before the dialog closes.
tevqKesaPushButton *a1PageDialogButtons(const a1PageBuilder &b, QDialog *dialog,
                                        const char *cancelText, int y) {
  b.separator(nullptr, y);
  auto *cancel = new tevqKesaPushButton(cancelText, b.page);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  // With a width of 800, cancel covers 590 to 685 and the other button 695 to 790, so the gap and
  // the right margin are 10 each.
  cancel->setGeometry(b.width - 210, y + 20, 95, 28);
  cancel->setAccel(Qt::Key_F12);
  cancel->setNav(b.nav, 0);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto *ok = new tevqKesaPushButton("Übernehmen", b.page);
  ok->setObjectName(QStringLiteral(":pb_ok"));
  ok->setGeometry(b.width - 105, y + 20, 95, 28);
  ok->setAccel(Qt::Key_F4);
  ok->setDefault(true);
  ok->setNav(b.nav, 0);
  return ok;
}

// fail is only ever set here, never cleared, so several steps can report into one flag.
void a1PageSyncFailed(int rc, const char *step, const char *where, bool &fail) {
  if (rc == 0) return;
  tevq_err("%s: %s() fails", where, step);
  fail = true;
}

// With neither record nor value, the binder gives every bound widget its empty state. Each of its
// widget kinds accepts that, so a failure is treated as an internal error.
void a1PageClearBlock(tevqKesaXml *binder, const char *where) {
  if (binder->syncXML2Widgets(nullptr) == 0) return;
  tevq_err("%s: syncXML2Widgets() fails", where);
  tevq_internalError(where);
}

// Unchecking empties everything bound to binder, so it must hold the widgets of this block and no
// others.
void a1PageBlockToggled(const QAbstractButton *box, QWidget *first, tevqKesaXml *binder,
                        const char *where) {
  if (box->isChecked())
    first->setFocus();
  else
    a1PageClearBlock(binder, where);
}

/*
 * Refills combo boxes from linked lists of the payroll constants. Each filler clears the box, adds
 * the optional or fixed empty item and walks its list, skipping entries without a value. Without
 * constants the box is left with at most that empty item.
 */
#include "tevqKesaCbxFill.h"

#include <QComboBox>

#include "mx_const.h"
#include "mx_const_bula_xgen.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "tevqKesaComboBox.h"

namespace {

QString text_CbxFill(const char *v) { return QString::fromLatin1(v ? v : ""); }

void addKeyed(QComboBox *box, int key, const QString &t) {
  // A plain QComboBox has no keyed items, so the key goes into the text, padded to three digits: 7
  // gives "007 " and the text.
  if (auto *k = qobject_cast<tevqKesaComboBox *>(box))
    k->insertKeyItem(key, t);
  else
    box->addItem(QString::asprintf("%03d ", key) + t);
}

void clearBox(QComboBox *box) {
  // QComboBox::clear is not virtual; the cast makes sure that a clear of the subclass is the one
  // called.
  if (auto *k = qobject_cast<tevqKesaComboBox *>(box))
    k->clear();
  else
    box->clear();
}

}  // namespace

void tevqKesaCbxFillValList(QComboBox *box, const xml2_list *values, bool empty, bool keyed) {
  clearBox(box);
  if (empty) box->addItem(QString());
  for (const xml2_list *l = values; l; l = l->next) {
    auto *v = static_cast<const mx_val *>(l->v);
    if (!v) continue;
    if (keyed)
      addKeyed(box, v->id, text_CbxFill(v->val));
    else
      box->addItem(text_CbxFill(v->val));
  }
}

void tevqKesaCbxFillBula(QComboBox *box, const mx_const *c, bool empty) {
  clearBox(box);
  if (empty) box->addItem(QString());
  if (!c) return;
  for (const xml2_list *l = c->bula_list; l; l = l->next) {
    auto *b = static_cast<const mx_const_bula *>(l->v);
    if (b) box->addItem(text_CbxFill(b->name));
  }
}

void tevqKesaCbxFillPgrp(QComboBox *box, const mx_const *c, bool itsg, bool plain) {
  clearBox(box);
  box->addItem(QString());
  if (!c || !c->deuv_svm_desc) return;
  for (const xml2_list *l = c->deuv_svm_desc->pgrp_list; l; l = l->next) {
    auto *v = static_cast<const mx_val *>(l->v);
    if (!v) continue;
    // The filter works on the id, so it holds for plain numbers and keyed items alike.
    if (itsg && (v->id == 107 || v->id == 111 || v->id == 116 || v->id == 118)) continue;
    if (plain)
      box->addItem(QString::number(v->id));
    else
      addKeyed(box, v->id, text_CbxFill(v->val).replace(QStringLiteral("\\n"), QStringLiteral(" ")));
  }
}

/*
 * Keeps one entry per registered field and finds its element in the record through the description
 * table. Fields are added first, filled() then notes the empty ones, and restore() runs after the
 * page's own write-back, because it removes what that has just stored.
 */
#include "tevqKesaPersAbsentFields.h"

#include <QAbstractButton>

#include "ke_xml_personal.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaXml.h"

char **tevqKesaPersAbsentFields::field(l_xml2_el_personal *p, const char *tag) {
  if (!p || !tag) return nullptr;
  const tev_xml2_el_desc *row = I_tev_xml2_el_desc_lookup(tag, l_xml2_el_personal_desc, 0);
  if (!row || row->type != TEV_XML2_EL_STRING) return nullptr;
  return reinterpret_cast<char **>(reinterpret_cast<char *>(p) + row->offset);
}

void tevqKesaPersAbsentFields::chosen(size_t index) {
  // Signals sent while the binder fills the page are not choices.
  if (!binder_ || !binder_->isSyncing()) entries_[index].absent = false;
}

void tevqKesaPersAbsentFields::add(tevqKesaComboBox *cbx, const char *tag) {
  const size_t index = entries_.size();
  entries_.push_back(Entry{cbx, tag, false});
  // The index is captured, not a pointer, because entries_ may move its elements when it grows.
  QObject::connect(cbx, &tevqKesaComboBox::item_activated, cbx,
                   [this, index](const QString &) { chosen(index); });
}

void tevqKesaPersAbsentFields::add(QAbstractButton *cb, const char *tag) {
  const size_t index = entries_.size();
  entries_.push_back(Entry{cb, tag, false});
  QObject::connect(cb, &QAbstractButton::toggled, cb, [this, index](bool) { chosen(index); });
}

void tevqKesaPersAbsentFields::filled(const l_xml2_el_personal *p) {
  for (Entry &e : entries_) {
    char **f = field(const_cast<l_xml2_el_personal *>(p), e.tag.c_str());
    // An empty text counts as absent too.
    e.absent = !p || !f || !*f || !**f;
  }
}

void tevqKesaPersAbsentFields::restore(l_xml2_el_personal *p) const {
  for (const Entry &e : entries_) {
    if (!e.absent) continue;
    if (char **f = field(p, e.tag.c_str())) {
      // Freed and set to null, so the element is gone and not merely empty.
      tev_free(*f);
      *f = nullptr;
    }
  }
}

bool tevqKesaPersAbsentFields::isAbsent(const QWidget *w) const {
  for (const Entry &e : entries_)
    if (e.w == w) return e.absent;
  return false;
}

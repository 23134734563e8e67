/*
 * Moves text between widgets and the char * fields of a record. append() keeps the bindings in a
 * list in call order, and both directions walk it from the front. For each entry, field() turns
 * the tag into the address of the record's member, and fillWidget() or readWidget() converts by
 * widget kind. Without a record, the caller's value pointer takes the member's place. The first
 * failure ends a walk, so entries before it have already been moved and later ones are untouched.
 */
#include "tevqKesaXml.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QTreeWidget>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"
#include "tevQButtonGroup.h"
#include "tevQItem.h"
#include "tevQLineEdit.h"
#include "tevQListViewItem.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevqKesaComboBox.h"
#include "tevqReadOnlyInput.h"

namespace {

bool isEmptyValue(const char *v) { return !v || !*v; }

// A whole decimal int, or false.
bool parseId(const char *v, int *out) {
  // strtol() reports overflow only through errno and never resets it, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char *end = nullptr;
  long n = std::strtol(v, &end, 10);
  // Refuses "", "12x" and 3000000000; leading white space passes because strtol() skips it. *out
  // is left alone on failure.
  if (errno || end == v || *end || n < INT_MIN || n > INT_MAX) return false;
  *out = static_cast<int>(n);
  return true;
}

// Gives exactly len bytes, filled with blanks or cut: with len 3, "7" becomes "7" and two blanks,
// and "1234" becomes "123". Null counts as empty.
std::string padKey(const char *v, int len) {
  std::string s = v ? v : "";
  if (static_cast<int>(s.size()) < len) s.append(len - s.size(), ' ');
  s.resize(len);
  return s;
}

std::string trimmed(const std::string &s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The item of a fixed combo box that a record value selects by the key
// mode; -1 when none.
int matchComboItem(tevqKesaComboBox *cbx, const char *v) {
  const int mode = cbx->keyMode();
  const int keyLen = cbx->keyLen();
  const QString value = tevq_l1(v);
  std::string key;
  if (mode == 1) {
    // With length 0 the key would be empty, and since every text starts with an empty text, the
    // first item with a shown key would match.
    TEVQ_ASSERT(cbx->keyLen() > 0);
    // The padding keeps short keys apart from longer ones: with length 2, "1" becomes "1 ", which
    // an item starting with "12" does not match.
    key = padKey(v, keyLen);
  }
  for (int i = 0; i < cbx->count(); ++i) {
    const QString text = cbx->itemText(i);
    switch (mode) {
      case 0:
        if (text == value) return i;
        break;
      case 1:
        // A hidden key is not part of the item's text, so it is fetched from the item found by
        // that text and compared with the padded key.
        if (cbx->hideKey()) {
          const char *k = tevqKesaComboBox::itemKey(cbx->findItem(tevq_latin1(text).constData()));
          if (k && tev_str_coll(k, key.c_str()) == 0) return i;
        } else if (tevq_latin1(text).startsWith(QByteArray(key.data(), key.size()))) {
          return i;
        }
        break;
      case 2:
        // A shown key takes keyLen characters and one separator: with keyLen 2, "12 Text" is
        // compared from position 3, as "Text".
        if (cbx->hideKey() ? text == value : text.mid(keyLen + 1) == value) return i;
        break;
      default:
        return -1;
    }
  }
  return -1;
}

}  // namespace

tevqKesaXml::tevqKesaXml(const tev_xml2_el_desc *table) : table_(table) {}

// Deletes only the list entries; the widgets they point to are not owned here.
tevqKesaXml::~tevqKesaXml() {
  while (first_) {
    Entry *n = first_->next;
    delete first_;
    first_ = n;
  }
}

// Nothing is checked for duplicates: when two widgets share a tag, both are filled from the field,
// the later one wins when writing, and lookupWidget() gives the earlier one. A null tag is kept as
// "", and such an entry can only be filled without a record, since the asserts in the sync methods
// demand a tag otherwise.
void tevqKesaXml::append(QWidget *w, int kind, const char *tag) {
  // An attribute holds a limited text: the field takes no more, and says
  // so with its name, before the writer would refuse the record.
  if (auto *le = kind == LineEdit ? qobject_cast<tevQLineEdit *>(w) : nullptr; le && tag)
    for (const tev_xml2_el_desc *row = table_; row && row->name; ++row)
      if (row->type == TEV_XML2_EL_ATTR_STRING && tev_str_coll(row->name, tag) == 0)
        le->setRecordLimit(static_cast<int>(TEV_XML2_ATTR_MAX));
  auto *e = new Entry{w, kind, tag ? tag : "", nullptr};
  if (last_)
    last_->next = e;
  else
    first_ = e;
  last_ = e;
}

// Returns the address of the member, not its text, so that one caller can read it and the other
// can free and replace the string.
char **tevqKesaXml::field(void *record, const char *tag) const {
  for (const tev_xml2_el_desc *row = table_; row && row->name; ++row) {
    // An end row is passed over even when its name fits, so the search goes on to a row that
    // describes data.
    if (row->type == TEV_XML2_EL_END || tev_str_coll(row->name, tag) != 0) continue;
    if (row->type != TEV_XML2_EL_STRING && row->type != TEV_XML2_EL_ATTR_STRING) {
      tevq_err("%s: only XML types STRING, ATTR_STRING are supported yet", TEV_LOC);
      return nullptr;
    }
    // The offset counts bytes from the start of the record, so the record must be of the type
    // table_ describes; the cast cannot tell.
    return reinterpret_cast<char **>(static_cast<char *>(record) + row->offset);
  }
  tevq_err("%s: unknown xml_tag '%s'", TEV_LOC, tag);
  return nullptr;
}

// --- record -> widgets -----------------------------------------------------------------

int tevqKesaXml::fillWidget(Entry *e, const char *v) {
  // Null and "" both mean no value, and each widget kind has its own neutral state for it.
  const bool empty = isEmptyValue(v);
  switch (e->kind) {
    case LineEdit: {
      auto *le = qobject_cast<tevQLineEdit *>(e->w);
      TEVQ_ASSERT(le);
      if (empty)
        le->clear();
      else
        le->setVal(v);
      return 0;
    }
    case ComboBox: {
      auto *cbx = qobject_cast<tevqKesaComboBox *>(e->w);
      TEVQ_ASSERT(cbx);
      if (cbx->isEditable()) {
        cbx->setEditText(empty ? QString() : tevq_l1(v));
        return 0;
      }
      if (empty) {
        // No value selects the first item. A combo whose field may be absent needs a blank item
        // there, or the next write would store the first item's value.
        cbx->setCurrentItem(0);
        return 0;
      }
      int i = matchComboItem(cbx, v);
      if (i < 0) {
        if (!cbx->insertUnknown()) {
          tevq_err("%s: unknown combo selection '%s'", TEV_LOC, v);
          return 1;
        }
        TEVQ_ASSERT(!cbx->hideKey());
        std::string text = v;
        // Mode 2 reads the text from behind key and separator, so blanks stand in for both: with
        // keyLen 2, "Abc" gets three blanks in front, and readWidget() cuts the same three off.
        if (cbx->keyMode() == 2 && cbx->keyLen() >= 1)
          text = std::string(cbx->keyLen() + 1, ' ') + text;
        cbx->insertItem(text.c_str());
        i = cbx->indexOf(text.c_str());
        const bool found = i >= 0;
        TEVQ_ASSERT(found);
      }
      cbx->setCurrentItem(i);
      return 0;
    }
    case CheckBox: {
      auto *cb = qobject_cast<QAbstractButton *>(e->w);
      TEVQ_ASSERT(cb);
      // The comparison is exact: "ON" or "1" is an error, not a guess.
      if (empty || std::strcmp(v, "off") == 0) {
        cb->setChecked(false);
      } else if (std::strcmp(v, "on") == 0) {
        cb->setChecked(true);
      } else {
        tevq_err("%s: unknown checkbox value '%s'", TEV_LOC, v);
        return 1;
      }
      return 0;
    }
    case ButtonGroup: {
      auto *bg = qobject_cast<tevQButtonGroup *>(e->w);
      TEVQ_ASSERT(bg);
      QButtonGroup *g = bg->group();
      int id = -1;
      // Empty and "-1" leave id at -1, which unchecks all buttons; "3" looks for button 3; "x"
      // becomes INT_MIN, so that it ends in the error below and is not taken for none.
      if (!empty && !parseId(v, &id)) id = INT_MIN;
      QAbstractButton *b = id == -1 ? nullptr : g->button(id);
      if (id != -1 && !b) {
        tevq_err("%s: unknown button id '%s' in BUTTONGROUP (XML '%s')", TEV_LOC, v,
                 e->tag.c_str());
        return 1;
      }
      if (b) {
        b->setChecked(true);
      } else {
        // None checked: an exclusive group only lets go of its button when
        // it is not exclusive for a moment.
        const bool exclusive = g->exclusive();
        g->setExclusive(false);
        for (QAbstractButton *x : g->buttons()) x->setChecked(false);
        g->setExclusive(exclusive);
      }
      return 0;
    }
    default:
      tevq_err("%s: type %d unsupported (XML '%s')", TEV_LOC, e->kind, e->tag.c_str());
      TEVQ_ASSERT(0);
  }
}

int tevqKesaXml::syncXML2Widgets(void *record, QWidget *only, char **value) {
  // Slots that run on the widgets' change signals can ask isSyncing() to tell a fill from user
  // input. Errors therefore leave the loop through rc or break, not by return, so that the flag is
  // cleared.
  syncing_ = true;
  int rc = 0;
  for (Entry *e = first_; e && rc == 0; e = e->next) {
    QWidget *w = e->w;
    TEVQ_ASSERT(w);
    // If only is not bound here, no entry matches, and the call changes nothing and returns 0.
    if (only && w != only) continue;
    const char *v;
    if (record) {
      TEVQ_ASSERT(!e->tag.empty());
      char **f = field(record, e->tag.c_str());
      if (!f) {
        rc = 1;
        break;
      }
      v = *f;
    } else {
      v = value ? *value : nullptr;
    }
    rc = fillWidget(e, v);
  }
  syncing_ = false;
  return rc;
}

// --- widgets -> record -----------------------------------------------------------------

// The value of the widget; *isNull when nothing is to be stored.
int tevqKesaXml::readWidget(Entry *e, std::string *out, bool *isNull) {
  *isNull = true;
  // *isNull starts as true, so a branch that returns 0 early leaves the field null.
  switch (e->kind) {
    case LineEdit: {
      auto *le = qobject_cast<tevQLineEdit *>(e->w);
      TEVQ_ASSERT(le);
      *out = le->valLatin1();
      *isNull = out->empty();
      return 0;
    }
    case ComboBox: {
      auto *cbx = qobject_cast<tevqKesaComboBox *>(e->w);
      TEVQ_ASSERT(cbx);
      const std::string text = tevq_std(cbx->currentText());
      if (cbx->isEditable()) {
        *out = text;
        *isNull = false;
        return 0;
      }
      // An item that stands for no value stores nothing, whatever it reads.
      if (text.empty() || cbx->currentData(tevqKesaComboBox::NoValueRole).toBool()) return 0;
      const int keyLen = cbx->keyLen();
      switch (cbx->keyMode()) {
        case 0:
          *out = text;
          break;
        case 1:
          if (cbx->hideKey()) {
            tevQItem *item = cbx->findItem(text.c_str());
            if (!item) {
              tevq_err("%s: getItem('%s') NULL", TEV_LOC, text.c_str());
              return 1;
            }
            const char *pu = tevqKesaComboBox::itemKey(item);
            TEVQ_ASSERT(pu);
            // Without the blanks the combo padded the key with, as for a
            // shown key: an unchanged record stays equal to the stored one.
            *out = trimmed(pu);
          } else {
            *out = trimmed(text.substr(0, keyLen));
          }
          break;
        // With keyLen 2, "12 Text" gives "Text". The length check is needed because substr()
        // throws when it starts past the end; a shorter item text gives "" and so null.
        case 2:
          *out = cbx->hideKey() ? text
                                : (text.size() > static_cast<size_t>(keyLen) + 1
                                       ? text.substr(keyLen + 1)
                                       : std::string());
          break;
        default:
          return 0;
      }
      // An item without key (or text part), such as a blank first entry,
      // shows nothing: nothing is stored.
      *isNull = out->empty();
      return 0;
    }
    case CheckBox: {
      auto *cb = qobject_cast<QAbstractButton *>(e->w);
      TEVQ_ASSERT(cb);
      *out = cb->isChecked() ? "on" : "off";
      *isNull = false;
      return 0;
    }
    case ButtonGroup: {
      auto *bg = qobject_cast<tevQButtonGroup *>(e->w);
      TEVQ_ASSERT(bg);
      int id = bg->group()->checkedId();
      // An unchecked group is reported, yet the read goes on and stores "-1", which fillWidget()
      // takes as none.
      if (!bg->group()->checkedButton()) {
        tevq_err("%s: unselected button in BUTTONGROUP (XML '%s')", TEV_LOC, e->tag.c_str());
        tevq_internalError(TEV_LOC);
        id = -1;
      }
      *out = std::to_string(id);
      *isNull = false;
      return 0;
    }
    default:
      tevq_err("%s: type %d unsupported (XML '%s')", TEV_LOC, e->kind, e->tag.c_str());
      TEVQ_ASSERT(0);
  }
}

// Without a record, every entry that passes the filter writes to the same *value, so only should
// then name one widget.
int tevqKesaXml::syncWidgets2XML(void *record, QWidget *only, char **value) {
  for (Entry *e = first_; e; e = e->next) {
    QWidget *w = e->w;
    TEVQ_ASSERT(w);
    TEVQ_ASSERT(!e->tag.empty());
    if (only && w != only) continue;
    char **target;
    if (record) {
      target = field(record, e->tag.c_str());
      if (!target) return 1;
    } else {
      char **w_val = value;
      TEVQ_ASSERT(w_val);
      target = w_val;
    }
    // The field owns its string, which must suit tev_free(). Clearing the pointer at once means
    // that a failing readWidget() leaves null and not a freed address.
    tev_free(*target);
    *target = nullptr;
    std::string out;
    bool isNull = true;
    if (readWidget(e, &out, &isNull)) return 1;
    if (!isNull) *target = tev_strdup(out.c_str());
  }
  return 0;
}

// The old record is gone before the widgets are read, so a failure cannot bring it back; the slot
// then holds the new, partly filled record.
int tevqKesaXml::syncWidgets2XML(void **slot, tev_xml2_fp_new fpNew, tev_xml2_fp_free fpFree,
                                 const tev_xml2_el_desc *table) {
  if (*slot && fpFree) fpFree(*slot);
  *slot = fpNew(nullptr, nullptr);
  if (syncWidgets2XML(*slot)) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  if (!tev_xml2_wr_has_data(*slot, table, 0)) {
    fpFree(*slot);
    *slot = nullptr;
  }
  return 0;
}

// The list receives new records filled from the rows' user data, so the rows keep their own. A
// failing row ends the call with the rows before it already in the list.
int tevqKesaXml::syncLvWidget2XML(QTreeWidget *lv, xml2_list **head, tev_xml2_fp_new fpNew,
                                  tev_xml2_fp_free fpFree, const tev_xml2_el_desc *table) {
  if (*head) {
    TEVQ_ASSERT(fpFree);
    tev_xml2_el_list_free(*head, fpFree);
    *head = nullptr;
  }
  for (int i = 0; i < lv->topLevelItemCount(); ++i) {
    // A plain tree item fails the cast and is treated like a row without user data.
    auto *item = dynamic_cast<tevQListViewItem *>(lv->topLevelItem(i));
    void *data = item ? item->userData() : nullptr;
    if (!data) {
      tevq_err("%s: no userdata linked to item", TEV_LOC);
      return 1;
    }
    void *rec = fpNew(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(rec, data, table, 0);
    tev_xml2_el_list_append(head, rec);
  }
  return 0;
}

// --- lookups ---------------------------------------------------------------------------

QWidget *tevqKesaXml::lookupWidget(const char *tag) const {
  if (!tag) return nullptr;
  for (Entry *e = first_; e; e = e->next)
    if (tev_str_coll(e->tag.c_str(), tag) == 0) return e->w;
  return nullptr;
}

// The order of binding decides, not the position on the page.
QWidget *tevqKesaXml::firstFocusable() const {
  for (Entry *e = first_; e; e = e->next) {
    QWidget *w = e->w;
    if (tevqReadOnlyInput::takesInput(w)) return w;
  }
  return nullptr;
}

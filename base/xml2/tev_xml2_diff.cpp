/*
 * Computes the difference of two records by walking their description table row by row, and
 * applies such a difference to a record in the same way. Texts are compared directly, sub-records
 * recurse into tev_xml2_diff2, and lists go through tev_xml2_diff_list, which pairs entries by key
 * and hands the pairs back to tev_xml2_diff2. The hint stored in a diff record links the two
 * halves: the patch functions read it to choose between adding, removing and descending. On
 * failure a message is pushed and 1 returned, and callers push their own on top, so the error
 * stack shows the path to the failing element.
 */
#include "tev_xml2_diff.h"

#include <cstring>

#include "tev_xml2_cel.h"
#include "tev_xml2_util.h"

namespace {

const char *or_empty(const char *s) { return s ? s : ""; }

// The end row names the structure and holds no field, so a key flag on it doesn't count.
bool has_key_row(const tev_xml2_el_desc *table) {
  for (const tev_xml2_el_desc *row = table; row->name; ++row)
    if ((row->flags & TEV_XML2_FL_KEY) && row->type != TEV_XML2_EL_END) return true;
  return false;
}

void set_text(void *record, const tev_xml2_el_desc *row, const char *value) {
  // The old text is freed before the new one is copied, so value must not point to the text
  // already in this field. tev_xml2_patch passes null to clear a field.
  char *&f = x2::str(record, row);
  tev_free(f);
  f = tev_strdup(value);
}

// Walks to the last node, so entries keep the order in which they were found. On an empty list the
// head itself is the slot that receives the new node.
void append(xml2_list **head, void *value) {
  xml2_list **tail = head;
  while (*tail) tail = &(*tail)->next;
  *tail = tev_xml2_el_list_new();
  (*tail)->v = value;
}

// A copy of src in "ins" mode: every DML hint inside reads "ins".
void *ins_copy(const tev_xml2_el_desc *row, const void *src) {
  void *r = row->fp_new(nullptr, nullptr);
  tev_xml2_el_desc_el_copy(r, src, row->sub_table, 1);
  return r;
}

// An empty entry standing for a deleted one: hint "del", keys and attributes.
void *del_entry(const tev_xml2_el_desc *row, const void *old, int flags, tev_el_estack *estack,
                const tev_xml2_el_desc *table, bool *ok) {
  void *r = row ? row->fp_new(nullptr, nullptr) : nullptr;
  *ok = true;
  // A failure is reported through *ok and the entry is still returned, so the caller can hang it
  // into the diff, where it has an owner, before it gives up.
  if (!(flags & TEV_XML2_DIFF_FL_NO_DML_HINT) &&
      tev_xml2_diff_set_dml_hint(r, TEV_XML2_DML_HINT_DEL, table, estack)) {
    *ok = false;
  }
  tev_xml2_diff_copy_keys(r, old, table);
  return r;
}

}  // namespace

int tev_xml2_diff_set_dml_hint(void *record, const char *hint, const tev_xml2_el_desc *table,
                               tev_el_estack *estack) {
  bool found = false;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (!(row->flags & TEV_XML2_FL_DML_HINT) || !x2::is_string_type(row->type)) continue;
    set_text(record, row, hint);
    found = true;
  }
  // Only "del" insists on a hint field, because a deletion entry carries no changed values that
  // would show what happened. "ins" and "upd" on a table without such a field store nothing and
  // return 0.
  if (!found && hint && strcmp(hint, TEV_XML2_DML_HINT_DEL) == 0) {
    tev_err_push(estack, -1, "%s: no _FL_DML_HINT element found for _DML_HINT_DEL", TEV_LOC);
    return 1;
  }
  return 0;
}

void tev_xml2_diff_copy_keys(void *pdiff, const void *src, const tev_xml2_el_desc *table) {
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type == TEV_XML2_EL_STRING && (row->flags & TEV_XML2_FL_KEY)) {
      // A key that the comparison has already written into pdiff is kept; only an empty one is
      // filled from src.
      if (!x2::str(pdiff, row)) set_text(pdiff, row, x2::str(src, row));
    } else if (row->type == TEV_XML2_EL_ATTR_STRING && !(row->flags & TEV_XML2_FL_DML_HINT)) {
      set_text(pdiff, row, x2::str(src, row));
    }
  }
}

int tev_xml2_diff2(void *pdiff, int *changed, const void *pa, const void *pb,
                   const tev_xml2_el_desc *table, const char *deleted_marker, int flags,
                   tev_el_estack *estack) {
  // Both records must exist here. A sub-record or entry present on one side only is turned into an
  // "ins" or "del" record by the caller and never reaches this function.
  TEV_ASSERT(estack);
  TEV_ASSERT(pdiff);
  TEV_ASSERT(pa);
  TEV_ASSERT(pb);
  int ch = 0;
  if (changed) *changed = 0;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    // Leaving the loop early still runs the code after it, so a diff cut short by
    // TEV_XML2_DIFF_FL_FIRST also gets its hint and keys.
    if ((flags & TEV_XML2_DIFF_FL_FIRST) && ch) break;
    if (row->flags & TEV_XML2_FL_NO_DIFF) continue;
    if (row->type > TEV_XML2_EL_ATTR_LONG) continue;
    switch (row->type) {
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING: {
        const char *a = x2::str(pa, row);
        const char *b = x2::str(pb, row);
        // Two records can only be compared if they are the same one, so differing keys are an
        // error and not a change. Both keys may be missing if the row isn't mandatory. Keys that
        // x2::coll takes as equal but that differ in their bytes pass this test and count as a
        // change in the strcmp below.
        if (row->flags & TEV_XML2_FL_KEY) {
          if (!a && !b && !(row->flags & TEV_XML2_FL_MANDATORY)) break;
          if (!a || !b || x2::coll(a, b) != 0) {
            tev_err_push(estack, -1, "%s: primary key '%s' failure ('%s'/'%s')", TEV_LOC, row->name,
                         or_empty(a), or_empty(b));
            return 1;
          }
        }
        if (!a && !b) break;
        // With old missing and new "off", or the other way round, nothing is recorded. Old "on"
        // and new missing is still a change.
        if ((row->flags & TEV_XML2_FL_MISSING_OFF) || (flags & TEV_XML2_DIFF_FL_OFF)) {
          if ((!a && x2::coll(b, "off") == 0) || (!b && x2::coll(a, "off") == 0)) break;
        }
        if ((flags & TEV_XML2_DIFF_FL_EMPTY) && (!a || !*a) && (!b || !*b)) break;
        if (b && (!a || strcmp(a, b) != 0)) {
          set_text(pdiff, row, b);
          ch = 1;
        } else if (a && !b) {
          // A removed text needs a visible value in the diff, because a null field there means
          // "unchanged". With marker "-", old "x" and new missing give "-", which tev_xml2_patch
          // turns back into null when it gets the same marker.
          set_text(pdiff, row, deleted_marker ? deleted_marker : "");
          ch = 1;
        }
        break;
      }
      case TEV_XML2_EL_RECORD: {
        if (strcmp(row->name, TEV_XML2_MAIN) == 0) break;
        const void *a = x2::ptr(pa, row);
        const void *b = x2::ptr(pb, row);
        if (!a && !b) break;
        TEV_ASSERT(row->fp_new && row->fp_free);
        void *&d = x2::ptr(pdiff, row);
        // The slot is overwritten below, so a sub-record that pdiff already holds has to be freed
        // first.
        if (d) row->fp_free(d);
        d = nullptr;
        if (a && b) {
          void *sub = row->fp_new(nullptr, nullptr);
          // Hung into pdiff before the recursion, so that on a failure the half-filled sub-record
          // belongs to pdiff and is freed with it.
          d = sub;
          int sub_changed = 0;
          if (tev_xml2_diff2(sub, &sub_changed, a, b, row->sub_table, deleted_marker, flags,
                             estack)) {
            tev_err_push(estack, -1, "%s: tev_xml2_diff2() fails", TEV_LOC);
            return 1;
          }
          if (sub_changed) {
            ch = 1;
          } else {
            // An unchanged sub-record must not stay in the diff: without a hint it would make
            // tev_xml2_patch fail.
            row->fp_free(sub);
            d = nullptr;
          }
        } else if (b) {
          d = ins_copy(row, b);
          ch = 1;
        } else {
          bool ok;
          // Stored before ok is tested, so the entry is owned by pdiff on the error path too.
          d = del_entry(row, a, flags, estack, row->sub_table, &ok);
          if (!ok) {
            tev_err_push(estack, -1, "%s: tev_xml2_diff_set_dml_hint() fails; element '%s'",
                         TEV_LOC, row->name);
            return 1;
          }
          ch = 1;
        }
        break;
      }
      case TEV_XML2_EL_LIST: {
        TEV_ASSERT(row->fp_new);
        const xml2_list *la = x2::list(pa, row);
        const xml2_list *lb = x2::list(pb, row);
        if (!la && !lb) break;
        xml2_list **d = &x2::list(pdiff, row);
        if (la && lb) {
          int list_changed = 0;
          if (tev_xml2_diff_list(d, &list_changed, row->fp_new, row->fp_free, la, lb,
                                 row->sub_table, deleted_marker, flags, estack)) {
            tev_err_push(estack, -1, "%s: tev_xml2_diff_list() fails ('%s')", TEV_LOC, row->name);
            return 1;
          }
          if (list_changed) ch = 1;
        } else if (lb) {
          // No old list means that each new entry is an insertion, so no key lookup is needed.
          // With TEV_XML2_DIFF_FL_FIRST one entry is enough.
          for (const xml2_list *n = lb; n; n = n->next) {
            append(d, ins_copy(row, n->v));
            ch = 1;
            if (flags & TEV_XML2_DIFF_FL_FIRST) break;
          }
        } else {
          for (const xml2_list *n = la; n; n = n->next) {
            bool ok;
            append(d, del_entry(row, n->v, flags, estack, row->sub_table, &ok));
            if (!ok) {
              tev_err_push(estack, -1, "%s: tev_xml2_diff_set_dml_hint() fails; element '%s'",
                           TEV_LOC, row->name);
              return 1;
            }
            ch = 1;
            if (flags & TEV_XML2_DIFF_FL_FIRST) break;
          }
        }
        break;
      }
      // Reaching such a row fails the whole diff, even if both lists are empty. A table with one
      // needs TEV_XML2_FL_NO_DIFF on that row; the same holds for the numeric types that end in
      // the default branch.
      case TEV_XML2_EL_STRLIST:
        tev_err_push(estack, -1, "%s: _TYPE_LIST_STRING isn't supported ('%s')", TEV_LOC, row->name);
        return 1;
      default:
        tev_err_push(estack, -1, "%s: not yet implemented for this type", TEV_LOC);
        return 1;
    }
  }
  // Without a change pdiff gets neither hint nor keys from here, and *changed stays 0, which tells
  // the caller to drop the record.
  if (!ch) return 0;
  if (changed) *changed = 1;
  if (!(flags & TEV_XML2_DIFF_FL_NO_DML_HINT) &&
      tev_xml2_diff_set_dml_hint(pdiff, TEV_XML2_DML_HINT_UPD, table, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_diff_set_dml_hint() fails", TEV_LOC);
    return 1;
  }
  // Done last, so that the loop has written its differences before the missing keys are filled in.
  // They let a patch find the record again.
  tev_xml2_diff_copy_keys(pdiff, pb, table);
  return 0;
}

int tev_xml2_diff_list(xml2_list **diff_head, int *changed, tev_xml2_fp_new fp_new,
                       tev_xml2_fp_free fp_free, const xml2_list *old_list,
                       const xml2_list *new_list, const tev_xml2_el_desc *table,
                       const char *deleted_marker, int flags, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(fp_new);
  TEV_ASSERT(fp_free);
  int ch = 0;
  if (changed) *changed = 0;
  // Entries are paired by key alone, so a table without a key row can't be compared. The order of
  // entries plays no part: the same entries in another order are no change.
  if (!has_key_row(table)) {
    tev_err_push(estack, -1, "%s: at least on _FL_PRIMARY_KEY field must be defined", TEV_LOC);
    return 1;
  }
  // A stand-alone row that carries just what del_entry and ins_copy read from one: constructor,
  // destructor and member table.
  tev_xml2_el_desc row{};
  row.fp_new = fp_new;
  row.fp_free = fp_free;
  row.sub_table = table;
  // The first pass finds deleted and changed entries, the second one new entries. Old keys A, B
  // and new keys B, C give "del" for A, then "upd" for B if it differs, then "ins" for C.
  for (const xml2_list *n = old_list; n; n = n->next) {
    if ((flags & TEV_XML2_DIFF_FL_FIRST) && ch) break;
    xml2_list *found = tev_xml2_el_list_lookup(const_cast<xml2_list *>(new_list), n->v, table);
    if (!found) {
      bool ok;
      append(diff_head, del_entry(&row, n->v, flags, estack, table, &ok));
      if (!ok) {
        tev_err_push(estack, -1, "%s: tev_xml2_diff_set_dml_hint() fails", TEV_LOC);
        return 1;
      }
      ch = 1;
      continue;
    }
    // The entry is built before it is known whether anything differs. It goes to the diff list
    // only when changed; otherwise, or on failure, it is freed here.
    void *entry = fp_new(nullptr, nullptr);
    int entry_changed = 0;
    if (tev_xml2_diff2(entry, &entry_changed, n->v, found->v, table, deleted_marker, flags,
                       estack)) {
      fp_free(entry);
      tev_err_push(estack, -1, "%s: tev_xml2_diff2() fails", TEV_LOC);
      return 1;
    }
    if (entry_changed) {
      append(diff_head, entry);
      ch = 1;
    } else {
      fp_free(entry);
    }
  }
  for (const xml2_list *n = new_list; n; n = n->next) {
    if ((flags & TEV_XML2_DIFF_FL_FIRST) && ch) break;
    if (tev_xml2_el_list_lookup(const_cast<xml2_list *>(old_list), n->v, table)) continue;
    append(diff_head, ins_copy(&row, n->v));
    ch = 1;
  }
  // Set only on success. After a failure *changed is 0, although entries may already have been
  // appended to the diff list.
  if (changed) *changed = ch;
  return 0;
}

const char *tev_xml2_patch_get_dml_hint(const void *record, const tev_xml2_el_desc *table,
                                        tev_el_estack *estack) {
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (!(row->flags & TEV_XML2_FL_DML_HINT) || !x2::is_string_type(row->type)) continue;
    const char *v = x2::str(record, row);
    // The first text row flagged as hint decides. An empty hint counts as none and returns null
    // without a message; callers push their own. The text still belongs to the record.
    return v && *v ? v : nullptr;
  }
  tev_err_push(estack, -1, "%s: no DML_HINT field defined", TEV_LOC);
  return nullptr;
}

int tev_xml2_patch(void *pdest, const void *ppatch, const tev_xml2_el_desc *table,
                   const char *deleted_marker, int flags, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(pdest);
  TEV_ASSERT(ppatch);
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type == TEV_XML2_EL_END) continue;
    if (row->type > TEV_XML2_EL_END) {
      tev_err_push(estack, -1, "%s: '%s' unsupported type '%d'", TEV_LOC, row->name, row->type);
      return 1;
    }
    // An absent field means "unchanged", so the destination keeps its value. An absent key is an
    // error, since it could not be checked that the patch belongs to this record.
    if (!x2::present(ppatch, row)) {
      if (row->flags & TEV_XML2_FL_KEY) {
        tev_err_push(estack, -1, "%s: patch primary key '%s' empty", TEV_LOC, row->name);
        return 1;
      }
      continue;
    }
    // The hint steers the patch and is not data, so it isn't written to the destination.
    if (row->flags & TEV_XML2_FL_DML_HINT) continue;
    switch (row->type) {
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING: {
        const char *p = x2::str(ppatch, row);
        const char *d = x2::str(pdest, row);
        // Keys are compared and never written: the destination keeps its own spelling even if
        // x2::coll accepts a different one.
        if (row->flags & TEV_XML2_FL_KEY) {
          if (x2::coll(d, p) != 0) {
            tev_err_push(estack, -1, "%s: primary key '%s' doesn't match ('%s'/'%s')", TEV_LOC,
                         row->name, or_empty(d), p);
            return 1;
          }
          break;
        }
        // The marker has to be a text that no real value uses, because a value equal to it clears
        // the field.
        set_text(pdest, row,
                 deleted_marker && strcmp(p, deleted_marker) == 0 ? nullptr : p);
        break;
      }
      case TEV_XML2_EL_RECORD: {
        const void *p = x2::ptr(ppatch, row);
        void *&d = x2::ptr(pdest, row);
        // A sub-record in the patch says itself what is to be done with it, so one without a hint
        // can't be applied. The destination must agree: "ins" needs an empty slot, "del" and "upd"
        // a filled one.
        const char *hint = tev_xml2_patch_get_dml_hint(p, row->sub_table, estack);
        if (!hint) {
          tev_err_push(estack, -1, "%s: no dml_hint set or defined in '%s'", TEV_LOC, row->name);
          return 1;
        }
        if (strcmp(hint, TEV_XML2_DML_HINT_INS) == 0) {
          if (d) {
            tev_err_push(estack, -1, "%s: DML_HINT ins set but element ('%s') already in dest",
                         TEV_LOC, row->name);
            return 1;
          }
          d = row->fp_new(nullptr, nullptr);
          tev_xml2_el_desc_el_copy(d, p, row->sub_table, 2);
        } else if (strcmp(hint, TEV_XML2_DML_HINT_DEL) == 0) {
          if (!d) {
            tev_err_push(estack, -1, "%s: DML_HINT del set but element ('%s') not in dest",
                         TEV_LOC, row->name);
            return 1;
          }
          row->fp_free(d);
          d = nullptr;
        } else if (strcmp(hint, TEV_XML2_DML_HINT_UPD) == 0) {
          if (!d) {
            tev_err_push(estack, -1, "%s: DML_HINT upd set but element ('%s') not in dest",
                         TEV_LOC, row->name);
            return 1;
          }
          if (tev_xml2_patch(d, p, row->sub_table, deleted_marker, 0, estack)) {
            tev_err_push(estack, -1, "%s: tev_xml2_patch() fails", TEV_LOC);
            return 1;
          }
        } else {
          tev_err_push(estack, -1, "%s: unknown DML_HINT value '%.32s'", TEV_LOC, hint);
          return 1;
        }
        break;
      }
      case TEV_XML2_EL_LIST:
        // The head is passed by address, because an insertion into an empty list or a deletion of
        // the first entry changes it.
        if (tev_xml2_patch_list_el(&x2::list(pdest, row), x2::list(ppatch, row), row,
                                   deleted_marker, flags, estack)) {
          tev_err_push(estack, -1, "%s: tev_xml2_patch_list_el() '%s' fails", TEV_LOC, row->name);
          return 1;
        }
        break;
      case TEV_XML2_EL_STRLIST:
        tev_err_push(estack, -1, "%s: '%s' unsupported type '%d'", TEV_LOC, row->name, row->type);
        return 1;
      default:
        tev_err_push(estack, -1, "%s: not implemented for type ('%s')", TEV_LOC, row->name);
        return 1;
    }
  }
  return 0;
}

int tev_xml2_patch_list_el(xml2_list **dest_head, const xml2_list *patch_list,
                           const tev_xml2_el_desc *row, const char *deleted_marker, int flags,
                           tev_el_estack *estack) {
  TEV_ASSERT(dest_head && row);
  const tev_xml2_el_desc *table = row->sub_table;
  for (const xml2_list *n = patch_list; n; n = n->next) {
    if (!n->v) {
      tev_err_push(estack, -1, "%s: empty entry in patch list '%s'", TEV_LOC, row->name);
      return 1;
    }
    const char *hint = tev_xml2_patch_get_dml_hint(n->v, table, estack);
    if (!hint) {
      tev_err_push(estack, -1, "%s: no dml_hint set or defined in '%s' element", TEV_LOC, row->name);
      return 1;
    }
    if (strcmp(hint, TEV_XML2_DML_HINT_INS) == 0) {
      // Keys must stay unique in the destination, as later lookups and deletions by key rely on
      // it.
      if (tev_xml2_el_list_lookup(*dest_head, n->v, table)) {
        tev_err_push(estack, -1,
                     "%s: DML_HINT ins set but el_list already contains an element with this "
                     "primary key",
                     TEV_LOC);
        return 1;
      }
      void *r = row->fp_new(nullptr, nullptr);
      tev_xml2_el_desc_el_copy(r, n->v, table, 2);
      // New entries go to the end, so the result can differ in order from the list the diff was
      // made from. Old A, B and new C, B give "del" A and "ins" C; the patched list is B, C.
      append(dest_head, r);
    } else if (strcmp(hint, TEV_XML2_DML_HINT_DEL) == 0) {
      int count = tev_xml2_el_list_del(dest_head, n->v, table, row->fp_free);
      // 0 means that the key isn't there, more than 1 that it was there several times. The entries
      // counted are gone by the time the error is pushed.
      if (count != 1) {
        tev_err_push(estack, -1, "%s: unexpected number of deleted elements (%d; 1 expected)",
                     TEV_LOC, count);
        return 1;
      }
    } else if (strcmp(hint, TEV_XML2_DML_HINT_UPD) == 0) {
      xml2_list *d = tev_xml2_el_list_lookup(*dest_head, n->v, table);
      if (!d) {
        tev_err_push(estack, -1,
                     "%s: DML_HINT upd set but el_list doesn't contain element with this "
                     "primary key",
                     TEV_LOC);
        return 1;
      }
      // Patches the entry in place, so its node keeps its position in the list.
      if (tev_xml2_patch(d->v, n->v, table, deleted_marker, flags, estack)) {
        tev_err_push(estack, -1, "%s: tev_xml2_patch() fails", TEV_LOC);
        return 1;
      }
    } else {
      tev_err_push(estack, -1, "%s: unknown DML_HINT value '%.32s'", TEV_LOC, hint);
      return 1;
    }
  }
  return 0;
}

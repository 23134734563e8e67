/*
 * Turns a diff record and the original record it was made from into a flat list of text lines,
 * each with a level that gives its depth. add_record does the work for one record: headline, keys
 * and identifying fields first, then changed texts, then sub-records and lists, for which it calls
 * itself one step deeper in the outline. The diff supplies new values and the hint, the original
 * supplies old values. A deleted record has little in the diff, so below it the walk follows the
 * original instead, switched by an internal flag. tev_xml2_diff_prot wraps this and
 * tev_xml2_diff_prot_main prints the lines.
 */
#include "tev_xml2_diff_prot.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "tev_str.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_util.h"

// For the optional text fields: no flags, and the element name doubles as caption. LEVEL and NAME
// are written out in the table because they are mandatory.
#define PROT_EL(NAME, FIELD)                                                                     \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, tev_xml2_diff_prot_el, FIELD, nullptr, nullptr, nullptr, \
               0, NAME, nullptr)

const tev_xml2_el_desc tev_xml2_diff_prot_el_desc[] = {
    TEV_XML2_ROW("LEVEL", TEV_XML2_EL_STRING, tev_xml2_diff_prot_el, level, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY, "LEVEL", nullptr),
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, tev_xml2_diff_prot_el, name, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY, "NAME", nullptr),
    PROT_EL("FL_KEY", fl_key),
    PROT_EL("FL_HD", fl_hd),
    PROT_EL("VAL_NEW", val_new),
    PROT_EL("VAL_OLD", val_old),
    TEV_XML2_END_ROW("tev_xml2_diff_prot_el", "($Id$)"),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_diff_prot_el, tev_xml2_diff_prot_el_desc)

const tev_xml2_el_desc tev_xml2_diff_prot_desc[] = {
    TEV_XML2_ROW("EL_LIST:EL", TEV_XML2_EL_LIST, struct tev_xml2_diff_prot, el_list,
                 tev_xml2_diff_prot_el_new, tev_xml2_diff_prot_el_free, tev_xml2_diff_prot_el_desc,
                 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, struct tev_xml2_diff_prot, main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0, nullptr,
                 nullptr),
    TEV_XML2_END_ROW("tev_xml2_diff_prot", "($Id$)"),
    TEV_XML2_NULL_ROW,
};

// Written by hand because a function has the same name as this structure and hides it: the type
// must be spelled with "struct", which the bare T in TEV_XML2_DEFINE_RECORD doesn't do.
void *tev_xml2_diff_prot_new(const char **, tev_el_estack *) {
  static_assert(std::is_standard_layout_v<struct tev_xml2_diff_prot>);
  void *r = tev_calloc(1, sizeof(struct tev_xml2_diff_prot));
  tev_xml2_el_desc_el_init(r, tev_xml2_diff_prot_desc);
  return r;
}

void tev_xml2_diff_prot_free(void *record) {
  if (!record) return;
  tev_xml2_el_desc_el_free(record, tev_xml2_diff_prot_desc);
  tev_free(record);
}

// The line gets its own copies of the texts, so callers may pass local buffers. Lines are
// appended, so the order of calls is the order of the protocol.
void tev_xml2_diff_prot_add(struct tev_xml2_diff_prot *prot, int level, const char *name,
                            const char *fl_key, const char *fl_hd, const char *val_new,
                            const char *val_old) {
  TEV_ASSERT(prot);
  auto *el = static_cast<tev_xml2_diff_prot_el *>(tev_xml2_diff_prot_el_new(nullptr, nullptr));
  el->level = tev_strdup(tev_itoa(level));
  el->name = tev_strdup(name);
  el->fl_key = tev_strdup(fl_key);
  el->fl_hd = tev_strdup(fl_hd);
  el->val_new = tev_strdup(val_new);
  el->val_old = tev_strdup(val_old);
  tev_xml2_el_list_append(&prot->el_list, el);
}

namespace {

const char *caption(const tev_xml2_el_desc *row) {
  return row->caption && *row->caption ? row->caption : row->name;
}

// Text of a key field (strings, or an int key).
std::string key_text(const void *rec, const tev_xml2_el_desc *row, bool *present) {
  *present = false;
  if (!rec) return "";
  // An int key has no "missing" state: with a record at hand it counts as present, 0 included.
  if (row->type == TEV_XML2_EL_INT) {
    *present = true;
    return tev_itoa(x2::i32(rec, row));
  }
  if (!x2::is_string_type(row->type)) return "";
  const char *s = x2::str(rec, row);
  *present = s != nullptr;
  return s ? s : "";
}

const char *text_of(const void *rec, const tev_xml2_el_desc *row) {
  return rec && x2::is_string_type(row->type) ? x2::str(rec, row) : nullptr;
}

// The line of a secret value: new value n (null: none, the record is gone),
// old value v.
const char *secret_change(const char *n, const char *v) {
  // A missing new value gets here only for a deleted record that had an old one; add_record skips
  // the other cases.
  if (!n) return "(gelöscht)";
  // An empty old value counts as none: old "" and new "x" read as entered, old "x" and new "y" as
  // changed.
  return v && *v ? "(geändert)" : "(eingetragen)";
}

int add_record(struct tev_xml2_diff_prot *prot, const void *pnew, const void *porig,
               const char *headline, const tev_xml2_el_desc *table, int flags, int level,
               tev_el_estack *estack) {
  // Happens below a deleted record whose original doesn't have this sub-record either; there is
  // nothing to report.
  if (!pnew && !porig) {
    TEV_ASSERT(flags & I_TEV_XML2_DIFF_PROT_FL_DUMP_DEL_VAL);
    return 0;
  }
  bool has_key = false;
  for (const tev_xml2_el_desc *row = table; row->name; ++row)
    if ((row->flags & TEV_XML2_FL_KEY) && row->type != TEV_XML2_EL_END) has_key = true;
  const char *hint = nullptr;
  // Records below a deleted one have no diff record that could carry a hint, so the flag stands in
  // for it.
  if (flags & I_TEV_XML2_DIFF_PROT_FL_DUMP_DEL_VAL) {
    hint = "del";
  } else {
    TEV_ASSERT(pnew);
    bool present = false;
    for (const tev_xml2_el_desc *row = table; row->name; ++row) {
      if (row->type >= TEV_XML2_EL_END) continue;
      if (!x2::present(pnew, row) || row->flags == TEV_XML2_FL_NO_PROT) continue;
      present = true;
      if ((row->flags & TEV_XML2_FL_DML_HINT) && x2::is_string_type(row->type)) {
        hint = x2::str(pnew, row);
        break;
      }
    }
    // A diff record with no field set produces no lines, not even a headline.
    if (!present) return 0;
  }
  int l = level;
  // The TEV_XML2_DIFF_PROT_FL_NO_... flags act only while l is 0. A headline written at level 0
  // raises l to 1, so the keys then appear even with TEV_XML2_DIFF_PROT_FL_NO_KEYS.
  if (headline && (l > 0 || !(flags & TEV_XML2_DIFF_PROT_FL_NO_HEADLINE))) {
    tev_xml2_diff_prot_add(prot, l, headline, nullptr, "1", has_key ? hint : nullptr, nullptr);
    ++l;
  }
  if (has_key && (l > 0 || !(flags & TEV_XML2_DIFF_PROT_FL_NO_KEYS))) {
    for (const tev_xml2_el_desc *row = table; row->name; ++row) {
      if (!(row->flags & TEV_XML2_FL_KEY) || row->type == TEV_XML2_EL_END) continue;
      bool present;
      std::string v = key_text(pnew ? pnew : porig, row, &present);
      // A key missing in the diff record is taken from the original.
      if (!present && pnew && porig) v = key_text(porig, row, &present);
      tev_xml2_diff_prot_add(prot, l, caption(row), "1", nullptr, v.c_str(), nullptr);
    }
  }
  // A diff holds changed fields only. Headline fields that did not change are taken from the
  // original here, so that a reader can tell which record is meant; changed ones come with the
  // values below.
  if (porig && (l > 0 || !(flags & TEV_XML2_DIFF_PROT_FL_NO_HD_FIELDS))) {
    for (const tev_xml2_el_desc *row = table; row->name; ++row) {
      if (!(row->flags & TEV_XML2_FL_HEADLINE) || (row->flags & TEV_XML2_FL_KEY)) continue;
      if (!x2::is_string_type(row->type)) continue;
      if (text_of(pnew, row) || !text_of(porig, row)) continue;
      tev_xml2_diff_prot_add(prot, l, caption(row), "1", nullptr, text_of(porig, row), nullptr);
    }
  }
  // Without a hint the record ends after its head lines. The same goes for deleted and inserted
  // records unless the flags ask for their values; their sub-records and lists are then left out
  // too.
  if (!hint) return 0;
  const bool del = strcmp(hint, "del") == 0;
  if (del && !(flags & TEV_XML2_DIFF_PROT_FL_DEL_VAL)) return 0;
  if (strcmp(hint, "ins") == 0 && !(flags & TEV_XML2_DIFF_PROT_FL_INS_VAL)) return 0;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type != TEV_XML2_EL_STRING) continue;
    if (row->flags & (TEV_XML2_FL_KEY | TEV_XML2_FL_DML_HINT)) continue;
    if (row->flags == TEV_XML2_FL_NO_PROT) continue;
    const char *n = text_of(pnew, row);
    const char *v = text_of(porig, row);
    // No new value means "unchanged" in an update, so there is no line. In a deleted record an
    // original "80" gives a line with old value "80" and no new one.
    if (!n && !(v && del)) continue;
    if (row->flags & TEV_XML2_FL_PROT_MASKED) {
      // What happened to it, never the value: the protocol is shown, printed
      // and exported.
      tev_xml2_diff_prot_add(prot, l, caption(row), nullptr, nullptr, secret_change(n, v), nullptr);
      continue;
    }
    tev_xml2_diff_prot_add(prot, l, caption(row), nullptr, nullptr, n, v);
  }
  int f = flags;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type != TEV_XML2_EL_RECORD || strcmp(row->name, TEV_XML2_MAIN) == 0) continue;
    if (del) {
      // Set in the copy f and handed down, so that everything below a deleted record is treated as
      // deleted as well.
      f |= I_TEV_XML2_DIFF_PROT_FL_DUMP_DEL_VAL;
    } else if (!pnew || !x2::ptr(pnew, row)) {
      continue;
    }
    if (add_record(prot, pnew ? x2::ptr(pnew, row) : nullptr, porig ? x2::ptr(porig, row) : nullptr,
                   caption(row), row->sub_table, f, l, estack)) {
      tev_err_push(estack, -1, "%s: tev_xml2_diff_prot() fails", TEV_LOC);
      return 1;
    }
  }
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type != TEV_XML2_EL_LIST) continue;
    const xml2_list *entries;
    if (del) {
      f |= I_TEV_XML2_DIFF_PROT_FL_DUMP_DEL_VAL;
      // The "del" entry in the diff doesn't list the lost entries, so they are read from the
      // original.
      entries = porig ? x2::list(porig, row) : nullptr;
    } else {
      TEV_ASSERT(pnew);
      entries = x2::list(pnew, row);
    }
    if (!entries) continue;
    char buf[512];
    // The caption is copied because it is cut at the colon: "EL_LIST:EL" gives the list line
    // "EL_LIST" and the name "EL" for its entries. At most 500 characters are taken, which fits
    // the buffer. Without a colon the entries are called "?".
    tev_sprintf(buf, sizeof buf, "%.500s", caption(row));
    char *colon = strchr(buf, ':');
    const char *entry_name = "?";
    if (colon) {
      *colon = '\0';
      entry_name = colon + 1;
    }
    tev_xml2_diff_prot_add(prot, l, buf, nullptr, "1", nullptr, nullptr);
    xml2_list *old_list = porig ? x2::list(porig, row) : nullptr;
    for (const xml2_list *e = entries; e; e = e->next) {
      // Finds the old state by key. An inserted entry has none, so its lines show no old values.
      const xml2_list *old = old_list ? tev_xml2_el_list_lookup(old_list, e->v, row->sub_table) : nullptr;
      // The list line is at l, so its entries start at l + 1 and their fields at l + 2.
      if (add_record(prot, del ? nullptr : e->v, old ? old->v : nullptr, entry_name, row->sub_table,
                     f, l + 1, estack)) {
        tev_err_push(estack, -1, "%s: tev_xml2_diff_prot() fails", TEV_LOC);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

struct tev_xml2_diff_prot *tev_xml2_diff_prot(struct tev_xml2_diff_prot *prot, const void *pnew,
                                              const void *porig, const char *headline,
                                              const tev_xml2_el_desc *table, int flags, int level,
                                              tev_el_estack *estack) {
  TEV_ASSERT(estack);
  bool made = false;
  if (!prot) {
    prot = static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
    made = true;
  }
  // Lines are added to a protocol passed in, so several records can share one. If prot was null,
  // the new one belongs to the caller; on failure only a protocol made here is freed, while one
  // passed in keeps the lines added so far.
  if (add_record(prot, pnew, porig, headline, table, flags, level, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_diff_prot() fails", TEV_LOC);
    if (made) tev_xml2_diff_prot_free(prot);
    return nullptr;
  }
  return prot;
}

void tev_xml2_diff_prot_main(FILE *out, xml2_list **el_list) {
  TEV_ASSERT(out && el_list);
  fprintf(out, "tev_xml2_diff_prot_main: (#el_list: %d)\n", tev_xml2_el_list_count(*el_list));
  for (const xml2_list *n = *el_list; n; n = n->next) {
    auto *p_el = static_cast<const tev_xml2_diff_prot_el *>(n->v);
    TEV_ASSERT(p_el);
    // The level comes from the file: indent by at most kMaxIndent tabs.
    constexpr long kMaxIndent = 32;
    // A missing level or one without digits reads as 0, and a negative one gives no indent.
    long level = p_el->level ? strtol(p_el->level, nullptr, 10) : 0;
    if (level > kMaxIndent) level = kMaxIndent;
    for (long i = 0; i < level; ++i) fputc('\t', out);
    auto s = [](const char *t) { return t ? t : ""; };
    // Prints the level as stored, not the capped one: level "100" is indented by 32 tabs plus the
    // one in the format, and still shown as '100'.
    fprintf(out, "\t{level: '%s', name: '%s', fl_key: '%s', fl_hd: '%s', val_new: '%s', val_old: '%s'}\n",
            s(p_el->level), s(p_el->name), s(p_el->fl_key), s(p_el->fl_hd), s(p_el->val_new),
            s(p_el->val_old));
  }
}

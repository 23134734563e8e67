#include "tev_xml2_desc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tev_secret_mem.h"
#include "tev_str.h"
#include "tev_xml2_util.h"

namespace {

const char kIns[] = "ins";

void warn_missing_free(const tev_xml2_el_desc *row) {
  fprintf(stderr, "%s: warning; missing free function for '%s'\n", TEV_LOC, row->name);
}

}  // namespace

void tev_xml2_el_desc_el_init(void *record, const tev_xml2_el_desc *table) {
  TEV_ASSERT(record && table);
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    TEV_ASSERT(row->type >= 0 && row->type <= TEV_XML2_EL_END);
    switch (row->type) {
      case TEV_XML2_EL_END:
        break;
      case TEV_XML2_EL_DOUBLE:
      case TEV_XML2_EL_ATTR_DOUBLE:
        x2::dbl(record, row) = 0.0;
        break;
      case TEV_XML2_EL_INT64:
        x2::i64(record, row) = 0;
        break;
      case TEV_XML2_EL_INT:
      case TEV_XML2_EL_ATTR_LONG:
        x2::i32(record, row) = 0;
        break;
      default:
        x2::ptr(record, row) = nullptr;
        break;
    }
  }
}

void tev_xml2_el_desc_el_free(void *record, const tev_xml2_el_desc *table) {
  if (!record) return;
  TEV_ASSERT(table);
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->flags & TEV_XML2_FL_REF) continue;
    if (x2::is_number_type(row->type) || row->type == TEV_XML2_EL_END) continue;
    TEV_ASSERT(row->type >= 0 && row->type <= TEV_XML2_EL_END);
    void *&value = x2::ptr(record, row);
    if (!value) continue;
    switch (row->type) {
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING:
        if (row->flags & TEV_XML2_FL_SECRET)
          tev_secret_free(value);
        else
          tev_free(value);
        break;
      case TEV_XML2_EL_RECORD:
        if (row->fp_free) {
          row->fp_free(value);
        } else {
          warn_missing_free(row);
        }
        break;
      case TEV_XML2_EL_LIST:
        if (!row->fp_free) warn_missing_free(row);
        tev_xml2_el_list_free(static_cast<xml2_list *>(value), row->fp_free);
        break;
      case TEV_XML2_EL_STRLIST:
        tev_xml2_el_list_free(static_cast<xml2_list *>(value), tev_free);
        break;
    }
    value = nullptr;
  }
}

void tev_xml2_el_desc_el_copy(void *dst, const void *src, const tev_xml2_el_desc *table,
                              int mode) {
  TEV_ASSERT(dst && table);
  if (!src) return;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    const bool dml = (row->flags & TEV_XML2_FL_DML_HINT) != 0;
    const bool ref = (row->flags & TEV_XML2_FL_REF) != 0;
    switch (row->type) {
      case TEV_XML2_EL_END:
        break;
      case TEV_XML2_EL_DOUBLE:
      case TEV_XML2_EL_ATTR_DOUBLE:
        x2::dbl(dst, row) = x2::dbl(src, row);
        break;
      case TEV_XML2_EL_INT64:
        x2::i64(dst, row) = x2::i64(src, row);
        break;
      case TEV_XML2_EL_INT:
      case TEV_XML2_EL_ATTR_LONG:
        x2::i32(dst, row) = x2::i32(src, row);
        break;
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING: {
        const char *s = x2::str(src, row);
        char *&d = x2::str(dst, row);
        if (dml && mode != 0) {
          if (mode == 1) {
            if (!ref) tev_free(d);
            d = tev_strdup(kIns);
          }
          break;
        }
        if (!s && row->type == TEV_XML2_EL_STRING) break;
        if (ref) {
          d = const_cast<char *>(s);
        } else if (row->flags & TEV_XML2_FL_SECRET) {
          tev_secret_free(d);
          d = tev_secret_strdup(s);
        } else {
          tev_free(d);
          d = tev_strdup(s);
        }
        break;
      }
      case TEV_XML2_EL_RECORD: {
        void *s = x2::ptr(src, row);
        if (!s) break;
        void *&d = x2::ptr(dst, row);
        if (ref) {
          d = s;
          break;
        }
        TEV_ASSERT(row->fp_new);
        if (d && row->fp_free) row->fp_free(d);
        d = row->fp_new(nullptr, nullptr);
        tev_xml2_el_desc_el_copy(d, s, row->sub_table, mode);
        break;
      }
      case TEV_XML2_EL_LIST:
      case TEV_XML2_EL_STRLIST: {
        xml2_list *s = x2::list(src, row);
        if (!s) break;
        xml2_list *&d = x2::list(dst, row);
        if (ref) {
          d = s;
          break;
        }
        if (row->type == TEV_XML2_EL_LIST) TEV_ASSERT(row->fp_new);
        // Append after the nodes dst already holds, without walking the list each time.
        xml2_list **tail = &d;
        while (*tail) tail = &(*tail)->next;
        for (const xml2_list *n = s; n; n = n->next) {
          xml2_list *node = tev_xml2_el_list_new();
          if (row->type == TEV_XML2_EL_STRLIST) {
            node->v = tev_strdup(static_cast<const char *>(n->v));
          } else if (n->v) {
            node->v = row->fp_new(nullptr, nullptr);
            tev_xml2_el_desc_el_copy(node->v, n->v, row->sub_table, mode);
          }
          *tail = node;
          tail = &node->next;
        }
        break;
      }
      default:
        TEV_ASSERT(row->type <= TEV_XML2_EL_END);
        break;
    }
  }
}

int tev_xml2_el_desc_el_size(const void *record, const tev_xml2_el_desc *table,
                             int skip_absences) {
  if (!record) return 0;
  TEV_ASSERT(table);
  int size = 0;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->flags & TEV_XML2_FL_DML_HINT) continue;
    if (!x2::is_pointer_type(row->type)) continue;
    if (!x2::ptr(record, row)) continue;
    switch (row->type) {
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING:
        size += static_cast<int>(strlen(x2::str(record, row)));
        break;
      case TEV_XML2_EL_RECORD:
        size += tev_xml2_el_desc_el_size(x2::ptr(record, row), row->sub_table, skip_absences);
        break;
      case TEV_XML2_EL_LIST:
        if (skip_absences && strcmp(row->name, "UFZ_LIST:UFZ") == 0) break;
        for (const xml2_list *n = x2::list(record, row); n; n = n->next)
          size += tev_xml2_el_desc_el_size(n->v, row->sub_table, skip_absences);
        break;
      case TEV_XML2_EL_STRLIST:
        for (const xml2_list *n = x2::list(record, row); n; n = n->next)
          if (n->v) size += static_cast<int>(strlen(static_cast<const char *>(n->v)));
        break;
    }
  }
  return size;
}

const tev_xml2_el_desc *I_tev_xml2_el_desc_lookup(const char *name,
                                                  const tev_xml2_el_desc *table,
                                                  int attribute) {
  if (!name || !table) return nullptr;
  // Names whose first characters differ ignoring case cannot be equal: most
  // rows are passed over without the full comparison.
  const int first = tev_char_lower_de(static_cast<unsigned char>(name[0]));
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type == TEV_XML2_EL_END || row->type == TEV_XML2_EL_NEW) continue;
    const bool is_attr = row->type == TEV_XML2_EL_ATTR_STRING;
    if ((attribute != 0) != is_attr) continue;
    if (tev_char_lower_de(static_cast<unsigned char>(row->name[0])) != first) continue;
    if (x2::cmp_nocase(row->name, name) == 0) return row;
  }
  if (attribute) return nullptr;
  const size_t len = strlen(name);
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type != TEV_XML2_EL_LIST && row->type != TEV_XML2_EL_STRLIST) continue;
    if (strlen(row->name) > len && row->name[len] == ':' &&
        x2::ncmp_nocase(row->name, name, len) == 0)
      return row;
  }
  return nullptr;
}

const tev_xml2_el_desc *tev_xml2_el_desc_end(const tev_xml2_el_desc *table) {
  if (!table) return nullptr;
  for (const tev_xml2_el_desc *row = table; row->name; ++row)
    if (row->type == TEV_XML2_EL_END) return row;
  return nullptr;
}

tev_xml2_el_desc *tev_xml2_el_desc_new() {
  auto *row = static_cast<tev_xml2_el_desc *>(tev_calloc(1, sizeof(tev_xml2_el_desc)));
  row->type = TEV_XML2_EL_NEW;
  return row;
}

void tev_xml2_el_desc_free(tev_xml2_el_desc *row) {
  if (!row) return;
  tev_free(const_cast<char *>(row->name));
  tev_free(const_cast<char *>(row->caption));
  tev_free(const_cast<char *>(row->description));
  tev_free(row);
}

// --- lists ----------------------------------------------------------------

xml2_list *tev_xml2_el_list_new() {
  return static_cast<xml2_list *>(tev_calloc(1, sizeof(xml2_list)));
}

void tev_xml2_el_list_el_free(xml2_list *node, tev_xml2_fp_free destructor) {
  if (!node) return;
  if (node->v && destructor) destructor(node->v);
  tev_free(node);
}

void tev_xml2_el_list_free(xml2_list *first, tev_xml2_fp_free destructor) {
  while (first) {
    xml2_list *next = first->next;
    tev_xml2_el_list_el_free(first, destructor);
    first = next;
  }
}

void tev_xml2_el_list_append(xml2_list **head, void *value) {
  TEV_ASSERT(head);
  xml2_list **tail = head;
  while (*tail) tail = &(*tail)->next;
  *tail = tev_xml2_el_list_new();
  (*tail)->v = value;
}

xml2_list *tev_xml2_el_list_prepend(xml2_list **head, void *value) {
  TEV_ASSERT(head);
  xml2_list *node = tev_xml2_el_list_new();
  node->v = value;
  node->next = *head;
  *head = node;
  return node;
}

int tev_xml2_el_list_count(const xml2_list *first) {
  int n = 0;
  for (; first; first = first->next) ++n;
  return n;
}

namespace {

bool same_key(const void *a, const void *b, const tev_xml2_el_desc *table) {
  if (!a || !b) return a == b;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (!(row->flags & TEV_XML2_FL_KEY) || row->type == TEV_XML2_EL_END) continue;
    if (row->type == TEV_XML2_EL_INT) {
      if (x2::i32(a, row) != x2::i32(b, row)) return false;
    } else {
      TEV_ASSERT(x2::is_string_type(row->type));
      if (x2::coll(x2::str(a, row), x2::str(b, row)) != 0) return false;
    }
  }
  return true;
}

}  // namespace

xml2_list *tev_xml2_el_list_lookup(xml2_list *first, const void *key_record,
                                   const tev_xml2_el_desc *member_table) {
  TEV_ASSERT(member_table);
  for (xml2_list *n = first; n; n = n->next)
    if (same_key(n->v, key_record, member_table)) return n;
  return nullptr;
}

int tev_xml2_el_list_del(xml2_list **head, const void *key_record,
                         const tev_xml2_el_desc *member_table, tev_xml2_fp_free destructor) {
  TEV_ASSERT(head && member_table);
  int count = 0;
  for (xml2_list **link = head; *link;) {
    xml2_list *n = *link;
    if (same_key(n->v, key_record, member_table)) {
      *link = n->next;
      tev_xml2_el_list_el_free(n, destructor);
      ++count;
    } else {
      link = &n->next;
    }
  }
  return count;
}

void tev_xml2_el_list_dup(xml2_list **dst_head, const xml2_list *src_first,
                          const tev_xml2_el_desc *member_table, tev_xml2_fp_new constructor,
                          tev_xml2_fp_free destructor) {
  TEV_ASSERT(dst_head && member_table && constructor);
  tev_xml2_el_list_free(*dst_head, destructor);
  *dst_head = nullptr;
  xml2_list **tail = dst_head;
  for (const xml2_list *n = src_first; n; n = n->next) {
    void *v = constructor(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(v, n->v, member_table, 0);
    *tail = tev_xml2_el_list_new();
    (*tail)->v = v;
    tail = &(*tail)->next;
  }
}

// --- sorting --------------------------------------------------------------

struct tev_xml2_el_sort_item {
  const tev_xml2_el_desc *v_el;  // member table, null for a caller's compare function
  void *v_base;                  // the node's value
  int (*fn)(const void *, const void *);
};

using tev_xml2_item_cmp = int (*)(const tev_xml2_el_sort_item *, const tev_xml2_el_sort_item *);

namespace {

double key_number(const char *text) { return text && *text ? atof(text) : 0.0; }

}  // namespace

int tev_xml2_el_list_cmp(const tev_xml2_el_sort_item *a, const tev_xml2_el_sort_item *b,
                         int numeric) {
  TEV_ASSERT(a->v_base && b->v_base);
  if (!a->v_el)
    return x2::coll(static_cast<const char *>(a->v_base), static_cast<const char *>(b->v_base));
  for (const tev_xml2_el_desc *row = a->v_el; row->name; ++row) {
    const bool num_key =
        (row->flags & TEV_XML2_FL_SORT_BOTH) || (numeric && (row->flags & TEV_XML2_FL_SORT_NUM));
    const bool alnum_key = !numeric && (row->flags & TEV_XML2_FL_SORT_ALNUM);
    if (!num_key && !alnum_key) continue;
    TEV_ASSERT(x2::is_string_type(row->type));
    const char *ta = x2::str(a->v_base, row);
    const char *tb = x2::str(b->v_base, row);
    if (num_key) {
      double da = key_number(ta), db = key_number(tb);
      if (x2::dbl_equal(da, db)) continue;
      return da < db ? -1 : 1;
    }
    int r = x2::coll(ta, tb);
    if (r) return r;
  }
  return 0;
}

int tev_xml2_el_list_cmp_num(const tev_xml2_el_sort_item *a, const tev_xml2_el_sort_item *b) {
  return tev_xml2_el_list_cmp(a, b, 1);
}

int tev_xml2_el_list_cmp_alnum(const tev_xml2_el_sort_item *a, const tev_xml2_el_sort_item *b) {
  return tev_xml2_el_list_cmp(a, b, 0);
}

int tev_xml2_el_list_cmp_fn(const tev_xml2_el_sort_item *a, const tev_xml2_el_sort_item *b) {
  TEV_ASSERT(a->fn);
  return a->fn(a->v_base, b->v_base);
}

// Sorts the values of the list (stable); the nodes stay where they are.
void tev_xml2_el_list_sort_core(xml2_list *first, tev_xml2_item_cmp compare,
                                const tev_xml2_el_desc *member_table, int verbosity,
                                int (*fn)(const void *, const void *)) {
  (void)verbosity;
  if (tev_xml2_el_list_count(first) < 2) return;
  std::vector<tev_xml2_el_sort_item> items;
  for (xml2_list *n = first; n; n = n->next) items.push_back({member_table, n->v, fn});
  std::stable_sort(items.begin(), items.end(),
                   [compare](const tev_xml2_el_sort_item &a, const tev_xml2_el_sort_item &b) {
                     return compare(&a, &b) < 0;
                   });
  size_t i = 0;
  for (xml2_list *n = first; n; n = n->next) n->v = items[i++].v_base;
}

void tev_xml2_el_list_sort(xml2_list *first, int numeric, const tev_xml2_el_desc *member_table,
                           int verbosity) {
  tev_xml2_el_list_sort_core(first, numeric ? tev_xml2_el_list_cmp_num : tev_xml2_el_list_cmp_alnum,
                             member_table, verbosity, nullptr);
}

void tev_xml2_el_list_sort_fn(xml2_list *first, int (*compare)(const void *v1, const void *v2),
                              int verbosity) {
  TEV_ASSERT(compare);
  tev_xml2_el_list_sort_core(first, tev_xml2_el_list_cmp_fn, nullptr, verbosity, compare);
}

/*
 * Walks tables of row descriptors to fill, compare and inspect records whose C types are not named
 * here. Each row supplies a byte offset and a type; the field templates turn the offset into a
 * typed reference, and a switch over the type picks the handling. Sub-records and record lists
 * recurse with the row's sub_table, and a table ends at the row without a name. A type missing
 * from a switch falls to its default and is silently passed over, so a new element type has to be
 * added to both fill and the comparison to be tested.
 */
#include "ke_xml_record_fill.h"

#include <cstdint>
#include <cstring>

namespace {

// F has to be the exact C type of the member at row->offset; nothing checks it, and a wrong one
// reads or overwrites neighbouring bytes.
template <typename F>
F &field(void *record, const tev_xml2_el_desc *row) {
  return *reinterpret_cast<F *>(static_cast<char *>(record) + row->offset);
}
template <typename F>
const F &field(const void *record, const tev_xml2_el_desc *row) {
  return *reinterpret_cast<const F *>(static_cast<const char *>(record) + row->offset);
}

bool is_header(const tev_xml2_el_desc *row) { return std::strcmp(row->name, "TEV_XML2_MAIN") == 0; }

const unsigned kSortFlags = TEV_XML2_FL_SORT_ALNUM | TEV_XML2_FL_SORT_NUM | TEV_XML2_FL_SORT_BOTH;

// The hint wins over the sort flags, and both win over the descriptive text. Positions 0 and 1
// give the sort keys "10" and "11"; the keys keep two digits up to position 89, so alphabetic and
// numeric order agree until then.
std::string text_for(const tev_xml2_el_desc *row, const std::string &seed, int position) {
  if (row->flags & TEV_XML2_FL_DML_HINT) return "upd";
  if (row->flags & kSortFlags) return std::to_string(10 + position);
  return std::string(row->name) + "/" + seed + " \xe4\xf6\xfc\xdf <&>";
}

// The seed grows with the depth: below seed "s", member 1 of a list row R is filled with seed
// "s.R1", so equal fields in different places hold different texts.
void fill(void *record, const tev_xml2_el_desc *table, const std::string &seed, int entries,
          int position) {
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    switch (row->type) {
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING: {
        char *&p = field<char *>(record, row);
        // The old text is released first, so a record that already holds texts can be filled
        // again.
        tev_free(p);
        p = tev_strdup(text_for(row, seed, position).c_str());
        break;
      }
      case TEV_XML2_EL_DOUBLE:
      case TEV_XML2_EL_ATTR_DOUBLE:
        // 1.5, 2.5 and so on are exact in binary, which lets the comparison use != without a
        // tolerance.
        field<double>(record, row) = 1.5 + position;
        break;
      case TEV_XML2_EL_INT:
      case TEV_XML2_EL_ATTR_LONG:
        field<int32_t>(record, row) = 10 + position;
        break;
      case TEV_XML2_EL_INT64:
        field<int64_t>(record, row) = 10 + position;
        break;
      case TEV_XML2_EL_RECORD: {
        if (is_header(row)) break;
        void *&p = field<void *>(record, row);
        // An existing sub-record is kept and filled in place.
        if (!p) p = row->fp_new(nullptr, nullptr);
        // The position starts again at 0, so sort keys inside a sub-record do not depend on the
        // list member around it.
        fill(p, row->sub_table, seed + "." + row->name, entries, 0);
        break;
      }
      case TEV_XML2_EL_LIST:
        for (int i = 0; i < entries; ++i) {
          void *member = row->fp_new(nullptr, nullptr);
          fill(member, row->sub_table, seed + "." + row->name + std::to_string(i), entries, i);
          tev_xml2_el_list_append(&field<xml2_list *>(record, row), member);
        }
        break;
      case TEV_XML2_EL_STRLIST:
        for (int i = 0; i < entries; ++i) {
          // These members are "100", "101" and so on, without seed or special characters.
          std::string t = std::to_string(100 + i);
          tev_xml2_el_list_append(&field<xml2_list *>(record, row), tev_strdup(t.c_str()));
        }
        break;
      default:
        break;
    }
  }
}

// Null and the empty text count as different, so a field that comes back empty instead of absent
// is reported.
std::string text_diff(const char *a, const char *b, const std::string &at) {
  if (!a && !b) return "";
  if (!a || !b || std::strcmp(a, b) != 0)
    return at + ": '" + (a ? a : "<null>") + "' != '" + (b ? b : "<null>") + "'";
  return "";
}

}  // namespace

void ke_test_fill_record(void *record, const tev_xml2_el_desc *table, const std::string &seed,
                         int entries) {
  fill(record, table, seed, entries, 0);
}

std::string ke_test_record_diff(const void *a, const void *b, const tev_xml2_el_desc *table,
                                bool written_only, const std::string &path) {
  // With at least one pointer null, a == b holds only when both are, which counts as equal.
  if (!a || !b) return a == b ? "" : path + ": one record missing";
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (written_only && ((row->flags & TEV_XML2_FL_NO_WRITE) || is_header(row))) continue;
    const std::string at = path + "/" + row->name;
    std::string d;
    switch (row->type) {
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING:
        d = text_diff(field<char *>(a, row), field<char *>(b, row), at);
        break;
      case TEV_XML2_EL_DOUBLE:
      case TEV_XML2_EL_ATTR_DOUBLE:
        if (field<double>(a, row) != field<double>(b, row)) d = at + ": numbers differ";
        break;
      case TEV_XML2_EL_INT:
      case TEV_XML2_EL_ATTR_LONG:
        if (field<int32_t>(a, row) != field<int32_t>(b, row)) d = at + ": numbers differ";
        break;
      case TEV_XML2_EL_INT64:
        if (field<int64_t>(a, row) != field<int64_t>(b, row)) d = at + ": numbers differ";
        break;
      case TEV_XML2_EL_RECORD:
        d = ke_test_record_diff(field<void *>(a, row), field<void *>(b, row), row->sub_table,
                                written_only, at);
        break;
      case TEV_XML2_EL_LIST:
      case TEV_XML2_EL_STRLIST: {
        const xml2_list *la = field<xml2_list *>(a, row);
        const xml2_list *lb = field<xml2_list *>(b, row);
        int i = 0;
        // Stops at the first differing pair, so the index in the message is that of the first
        // difference.
        for (; la && lb && d.empty(); la = la->next, lb = lb->next, ++i) {
          const std::string ati = at + "[" + std::to_string(i) + "]";
          d = row->type == TEV_XML2_EL_LIST
                  ? ke_test_record_diff(la->v, lb->v, row->sub_table, written_only, ati)
                  : text_diff(static_cast<const char *>(la->v), static_cast<const char *>(lb->v),
                              ati);
        }
        // Reached with d empty only when all pairs agree; a pointer left over then means one list
        // is longer, as with two members against three.
        if (d.empty() && (la || lb)) d = at + ": lists differ in length";
        break;
      }
      default:
        break;
    }
    if (!d.empty()) return d;
  }
  return "";
}

std::string ke_test_unset_fields(const void *record, const tev_xml2_el_desc *table,
                                 const std::string &path) {
  std::string out;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (is_header(row)) continue;
    const std::string at = path + "/" + row->name;
    switch (row->type) {
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING:
      case TEV_XML2_EL_STRLIST:
        // Only a null pointer counts as unset, an empty text does not. Numbers have no unset state
        // and fall to the default.
        if (!field<void *>(record, row)) out += at + " ";
        break;
      case TEV_XML2_EL_RECORD: {
        const void *sub = field<void *>(record, row);
        out += sub ? ke_test_unset_fields(sub, row->sub_table, at) : at + " ";
        break;
      }
      case TEV_XML2_EL_LIST: {
        const xml2_list *l = field<xml2_list *>(record, row);
        if (!l) out += at + " ";
        // Unlike the comparison this collects every path, each followed by a blank, for example
        // "/A /L[1]/B ".
        for (int i = 0; l; l = l->next, ++i)
          out += ke_test_unset_fields(l->v, row->sub_table, at + "[" + std::to_string(i) + "]");
        break;
      }
      default:
        break;
    }
  }
  return out;
}

int ke_test_count_rows(const tev_xml2_el_desc *table) {
  int n = 0;
  for (const tev_xml2_el_desc *row = table; row->name; ++row)
    if (row->type != TEV_XML2_EL_END) ++n;
  return n;
}

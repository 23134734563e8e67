#include "xml2_test_records.h"


const tev_xml2_el_desc t_sub_desc[] = {
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, t_sub, name, nullptr, nullptr, nullptr, 0, "Name", nullptr),
    TEV_XML2_ROW("CITY", TEV_XML2_EL_STRING, t_sub, city, nullptr, nullptr, nullptr, 0, "Ort", nullptr),
    TEV_XML2_END_ROW("t_sub", "test address"),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, t_sub, i_dml_hint, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(t_sub, t_sub_desc)

const tev_xml2_el_desc t_item_desc[] = {
    TEV_XML2_ROW("ID", TEV_XML2_EL_ATTR_STRING, t_item, id, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_KEY, "Nummer", nullptr),
    TEV_XML2_ROW("TEXT", TEV_XML2_EL_STRING, t_item, text, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_HEADLINE, "Text", nullptr),
    TEV_XML2_ROW("AMOUNT", TEV_XML2_EL_STRING, t_item, amount, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_SORT_NUM, "Betrag", nullptr),
    TEV_XML2_ROW("LABEL", TEV_XML2_EL_STRING, t_item, label, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_SORT_ALNUM, "Bezeichnung", nullptr),
    TEV_XML2_ROW("SUB", TEV_XML2_EL_RECORD, t_item, sub, t_sub_new, t_sub_free, t_sub_desc, 0,
                 "Adresse", nullptr),
    TEV_XML2_ROW("WEIGHT", TEV_XML2_EL_ATTR_DOUBLE, t_item, weight, nullptr, nullptr, nullptr, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("COUNT", TEV_XML2_EL_ATTR_LONG, t_item, count, nullptr, nullptr, nullptr, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, t_item, i_dml_hint, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("t_item", nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(t_item, t_item_desc)

const tev_xml2_el_desc t_keyed_desc[] = {
    TEV_XML2_ROW("TEXT", TEV_XML2_EL_STRING, t_keyed, text, nullptr, nullptr, nullptr, 0, "Text",
                 nullptr),
    TEV_XML2_END_ROW("t_keyed", nullptr),
    TEV_XML2_ROW("KEY", TEV_XML2_EL_ATTR_STRING, t_keyed, key, nullptr, nullptr, nullptr, 0,
                 "Schlüssel", nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(t_keyed, t_keyed_desc)

const tev_xml2_el_desc t_doc_desc[] = {
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, t_doc, main, tev_xml2_cel_main_new,
                 tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, t_doc, name, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_HEADLINE, "Name", nullptr),
    TEV_XML2_ROW("EMPTY", TEV_XML2_EL_STRING, t_doc, empty, nullptr, nullptr, nullptr, 0, "Leer", nullptr),
    TEV_XML2_ROW("ABSENT", TEV_XML2_EL_STRING, t_doc, absent, nullptr, nullptr, nullptr, 0, "Fehlt", nullptr),
    TEV_XML2_ROW("ESC", TEV_XML2_EL_STRING, t_doc, esc, nullptr, nullptr, nullptr, 0, "Zeichen", nullptr),
    TEV_XML2_ROW("D", TEV_XML2_EL_DOUBLE, t_doc, d, nullptr, nullptr, nullptr, TEV_XML2_FL_NO_DIFF, nullptr, nullptr),
    TEV_XML2_ROW("I", TEV_XML2_EL_INT, t_doc, i, nullptr, nullptr, nullptr, TEV_XML2_FL_NO_DIFF, nullptr, nullptr),
    TEV_XML2_ROW("L", TEV_XML2_EL_INT64, t_doc, l, nullptr, nullptr, nullptr, TEV_XML2_FL_NO_DIFF, nullptr, nullptr),
    TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, t_doc, adr, t_sub_new, t_sub_free, t_sub_desc, 0,
                 "Adresse", nullptr),
    TEV_XML2_ROW("ITEMS:ITEM", TEV_XML2_EL_LIST, t_doc, items, t_item_new, t_item_free,
                 t_item_desc, TEV_XML2_FL_SORTED, "Posten:Posten", nullptr),
    TEV_XML2_ROW("TAGS:TAG", TEV_XML2_EL_STRLIST, t_doc, tags, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_NO_DIFF, nullptr, nullptr),
    TEV_XML2_ROW("KEYED", TEV_XML2_EL_RECORD, t_doc, keyed, t_keyed_new, t_keyed_free,
                 t_keyed_desc, 0, "Schlüssel", nullptr),
    TEV_XML2_ROW("KEYS:KEY", TEV_XML2_EL_LIST, t_doc, keys, t_keyed_new, t_keyed_free,
                 t_keyed_desc, 0, "Schlüssel:Schlüssel", nullptr),
    TEV_XML2_ROW("NOTE", TEV_XML2_EL_STRING, t_doc, note, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_NO_WRITE, nullptr, nullptr),
    TEV_XML2_END_ROW("t_doc", "test document"),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(t_doc, t_doc_desc)

const tev_xml2_el_desc t_doc_crypt_desc[] = {
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, t_doc, main, tev_xml2_cel_main_new,
                 tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, t_doc, name, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_HEADLINE, "Name", nullptr),
    TEV_XML2_ROW("EMPTY", TEV_XML2_EL_STRING, t_doc, empty, nullptr, nullptr, nullptr, 0, "Leer", nullptr),
    TEV_XML2_ROW("ABSENT", TEV_XML2_EL_STRING, t_doc, absent, nullptr, nullptr, nullptr, 0, "Fehlt", nullptr),
    TEV_XML2_ROW("ESC", TEV_XML2_EL_STRING, t_doc, esc, nullptr, nullptr, nullptr, 0, "Zeichen", nullptr),
    TEV_XML2_ROW("D", TEV_XML2_EL_DOUBLE, t_doc, d, nullptr, nullptr, nullptr, TEV_XML2_FL_NO_DIFF, nullptr, nullptr),
    TEV_XML2_ROW("I", TEV_XML2_EL_INT, t_doc, i, nullptr, nullptr, nullptr, TEV_XML2_FL_NO_DIFF, nullptr, nullptr),
    TEV_XML2_ROW("L", TEV_XML2_EL_INT64, t_doc, l, nullptr, nullptr, nullptr, TEV_XML2_FL_NO_DIFF, nullptr, nullptr),
    TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, t_doc, adr, t_sub_new, t_sub_free, t_sub_desc, TEV_XML2_FL_CRYPT,
                 "Adresse", nullptr),
    TEV_XML2_ROW("ITEMS:ITEM", TEV_XML2_EL_LIST, t_doc, items, t_item_new, t_item_free,
                 t_item_desc, TEV_XML2_FL_CRYPT, "Posten:Posten", nullptr),
    TEV_XML2_ROW("TAGS:TAG", TEV_XML2_EL_STRLIST, t_doc, tags, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_NO_DIFF, nullptr, nullptr),
    TEV_XML2_ROW("KEYED", TEV_XML2_EL_RECORD, t_doc, keyed, t_keyed_new, t_keyed_free,
                 t_keyed_desc, 0, "Schlüssel", nullptr),
    TEV_XML2_ROW("KEYS:KEY", TEV_XML2_EL_LIST, t_doc, keys, t_keyed_new, t_keyed_free,
                 t_keyed_desc, 0, "Schlüssel:Schlüssel", nullptr),
    TEV_XML2_ROW("NOTE", TEV_XML2_EL_STRING, t_doc, note, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_NO_WRITE, nullptr, nullptr),
    TEV_XML2_END_ROW("t_doc", "test document"),
    TEV_XML2_NULL_ROW,
};


t_item *t_add_item(t_doc *doc, const char *id, const char *text, const char *amount,
                   const char *label) {
  auto *it = static_cast<t_item *>(t_item_new(nullptr, nullptr));
  it->id = tev_strdup(id);
  it->text = tev_strdup(text);
  it->amount = tev_strdup(amount);
  it->label = tev_strdup(label);
  tev_xml2_el_list_append(&doc->items, it);
  return it;
}

t_doc *t_make_doc() {
  auto *d = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
  d->main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  d->main->type = tev_strdup("KE_TEST");
  d->main->module = tev_strdup("ke");
  d->main->release = tev_strdup("25.0.4");
  d->main->userdata = tev_strdup("a\"b&c");
  d->name = tev_strdup("Müller");
  d->empty = tev_strdup("");
  d->esc = tev_strdup("a<b & \"c\" 'd' >");
  d->d = 1.5;
  d->i = 0;
  d->l = -1;
  d->adr = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  d->adr->city = tev_strdup("Köln");
  t_item *a = t_add_item(d, "2", "zwei", "10", "Bär");
  a->weight = 0.25;
  a->count = 7;
  a->sub = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  a->sub->name = tev_strdup("Ärger & Co");
  a->i_dml_hint = tev_strdup("upd");
  t_item *b = t_add_item(d, "1", "eins", "9", "Affe");
  b->count = -3;
  t_add_item(d, "3", nullptr, "", "Zebra");
  tev_xml2_el_list_append(&d->tags, tev_strdup("A"));
  tev_xml2_el_list_append(&d->tags, tev_strdup(""));
  tev_xml2_el_list_append(&d->tags, tev_strdup("B<"));
  d->note = tev_strdup("never written");
  return d;
}

const char *t_place_name(int place) {
  static const char *const names[T_PLACES] = {"text", "text in a block", "attribute in a block",
                                              "member attribute", "root attribute",
                                              "string-list member",
                                              "lone attribute of a sub-record",
                                              "lone attribute of a list member"};
  return place >= 0 && place < T_PLACES ? names[place] : "?";
}

t_doc *t_doc_with(int place, const char *value) {
  auto *d = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
  d->main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  d->main->type = tev_strdup("KE_TEST");
  d->main->userdata = tev_strdup("u");
  d->name = tev_strdup("n");
  d->adr = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  d->adr->city = tev_strdup("c");
  t_item *it = t_add_item(d, "1", "t", "2", "l");
  it->sub = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  it->sub->name = tev_strdup("s");
  it->sub->i_dml_hint = tev_strdup("h");
  tev_xml2_el_list_append(&d->tags, tev_strdup("g"));
  d->keyed = static_cast<t_keyed *>(t_keyed_new(nullptr, nullptr));
  d->keyed->key = tev_strdup("k");
  auto *lone = static_cast<t_keyed *>(t_keyed_new(nullptr, nullptr));
  lone->key = tev_strdup("m");
  tev_xml2_el_list_append(&d->keys, lone);
  t_doc_set_value(d, place, value);
  return d;
}

void t_doc_set_value(t_doc *doc, int place, const char *value) {
  auto *it = static_cast<t_item *>(doc->items->v);
  char **field = nullptr;
  switch (place) {
    case T_PLACE_TEXT: field = &doc->name; break;
    case T_PLACE_BLOCK_TEXT: field = &doc->adr->city; break;
    case T_PLACE_BLOCK_ATTR: field = &it->sub->i_dml_hint; break;
    case T_PLACE_MEMBER_ATTR: field = &it->id; break;
    case T_PLACE_ROOT_ATTR: field = &doc->main->userdata; break;
    case T_PLACE_LIST_TEXT: field = reinterpret_cast<char **>(&doc->tags->v); break;
    case T_PLACE_LONE_ATTR: field = &doc->keyed->key; break;
    case T_PLACE_LONE_MEMBER_ATTR: field = &static_cast<t_keyed *>(doc->keys->v)->key; break;
    default: return;
  }
  tev_free(*field);
  *field = tev_strdup(value);
}

const char *t_doc_value(const t_doc *doc, int place) {
  const auto *it = doc->items ? static_cast<const t_item *>(doc->items->v) : nullptr;
  switch (place) {
    case T_PLACE_TEXT: return doc->name;
    case T_PLACE_BLOCK_TEXT: return doc->adr ? doc->adr->city : nullptr;
    case T_PLACE_BLOCK_ATTR: return it && it->sub ? it->sub->i_dml_hint : nullptr;
    case T_PLACE_MEMBER_ATTR: return it ? it->id : nullptr;
    case T_PLACE_ROOT_ATTR: return doc->main ? doc->main->userdata : nullptr;
    case T_PLACE_LIST_TEXT: return doc->tags ? static_cast<const char *>(doc->tags->v) : nullptr;
    case T_PLACE_LONE_ATTR: return doc->keyed ? doc->keyed->key : nullptr;
    case T_PLACE_LONE_MEMBER_ATTR:
      return doc->keys ? static_cast<const t_keyed *>(doc->keys->v)->key : nullptr;
    default: return nullptr;
  }
}

std::string t_fix_created(std::string text) {
  const std::string key = "CREATED=\"";
  size_t p = text.find(key);
  if (p == std::string::npos) return text;
  size_t e = text.find('"', p + key.size());
  if (e == std::string::npos) return text;
  return text.replace(p, e + 1 - p, "CREATED=\"01.01.2026 00:00:00\"");
}

#include <cstring>
#include <vector>

namespace {
bool empty_text(const char *s) { return !s || !*s; }
}  // namespace

std::string t_diff(const void *a, const void *b, const tev_xml2_el_desc *table, bool ignore_dml) {
  if (!a || !b) return (a == b) ? "" : "record presence";
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->flags & TEV_XML2_FL_NO_WRITE) continue;
    if (ignore_dml && (row->flags & TEV_XML2_FL_DML_HINT)) continue;
    const char *pa = static_cast<const char *>(a) + row->offset;
    const char *pb = static_cast<const char *>(b) + row->offset;
    std::string name = row->name;
    switch (row->type) {
      case TEV_XML2_EL_STRING:
      case TEV_XML2_EL_ATTR_STRING: {
        const char *sa = *reinterpret_cast<char *const *>(pa);
        const char *sb = *reinterpret_cast<char *const *>(pb);
        if (empty_text(sa) && empty_text(sb)) break;
        if (empty_text(sa) || empty_text(sb) || strcmp(sa, sb) != 0)
          return name + " ('" + (sa ? sa : "<null>") + "'/'" + (sb ? sb : "<null>") + "')";
        break;
      }
      case TEV_XML2_EL_DOUBLE:
      case TEV_XML2_EL_ATTR_DOUBLE:
        if (*reinterpret_cast<const double *>(pa) != *reinterpret_cast<const double *>(pb)) return name;
        break;
      case TEV_XML2_EL_INT:
      case TEV_XML2_EL_ATTR_LONG:
        if (*reinterpret_cast<const int *>(pa) != *reinterpret_cast<const int *>(pb)) return name;
        break;
      case TEV_XML2_EL_INT64:
        if (*reinterpret_cast<const long long *>(pa) != *reinterpret_cast<const long long *>(pb))
          return name;
        break;
      case TEV_XML2_EL_RECORD: {
        const void *ra = *reinterpret_cast<void *const *>(pa);
        const void *rb = *reinterpret_cast<void *const *>(pb);
        if (!ra || !rb) {
          // A record without data and no record are the same in a file.
          const void *r = ra ? ra : rb;
          if (r && tev_xml2_el_desc_el_size(r, row->sub_table, 0) > 0) return name + " presence";
          break;
        }
        std::string d = t_diff(ra, rb, row->sub_table, ignore_dml);
        if (!d.empty()) return name + ">" + d;
        break;
      }
      case TEV_XML2_EL_LIST: {
        const xml2_list *la = *reinterpret_cast<xml2_list *const *>(pa);
        const xml2_list *lb = *reinterpret_cast<xml2_list *const *>(pb);
        for (int i = 0; la || lb; la = la ? la->next : nullptr, lb = lb ? lb->next : nullptr, ++i) {
          if (!la || !lb) return name + " length";
          std::string d = t_diff(la->v, lb->v, row->sub_table, ignore_dml);
          if (!d.empty()) return name + "[" + std::to_string(i) + "]>" + d;
        }
        break;
      }
      case TEV_XML2_EL_STRLIST: {
        std::vector<std::string> va, vb;
        for (const xml2_list *l = *reinterpret_cast<xml2_list *const *>(pa); l; l = l->next)
          if (!empty_text(static_cast<const char *>(l->v))) va.push_back(static_cast<const char *>(l->v));
        for (const xml2_list *l = *reinterpret_cast<xml2_list *const *>(pb); l; l = l->next)
          if (!empty_text(static_cast<const char *>(l->v))) vb.push_back(static_cast<const char *>(l->v));
        if (va != vb) return name;
        break;
      }
    }
  }
  return "";
}

#pragma once
// Small described records used by the engine's tests: a document with a header,
// strings, numbers, a sub-record, a list of records and a list of strings.

#include <string>

#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"

struct t_sub {
  char *name;
  char *city;
  char *i_dml_hint;
};

struct t_item {
  char *id;
  char *text;
  char *amount;
  char *label;
  t_sub *sub;
  double weight;
  int count;
  char *i_dml_hint;
};

// A record whose only value may be its string attribute.
struct t_keyed {
  char *key;
  char *text;
};

struct t_doc {
  tev_xml2_cel_main *main;
  char *name;
  char *empty;
  char *absent;
  char *esc;
  double d;
  int i;
  long long l;
  t_sub *adr;
  xml2_list *items;
  xml2_list *tags;
  char *note;
  t_keyed *keyed;
  xml2_list *keys;
};

extern const tev_xml2_el_desc t_sub_desc[];
extern const tev_xml2_el_desc t_item_desc[];
extern const tev_xml2_el_desc t_keyed_desc[];
extern const tev_xml2_el_desc t_doc_desc[];
// The same document with ADR and the members of ITEMS written as enciphered blocks.
extern const tev_xml2_el_desc t_doc_crypt_desc[];
TEV_XML2_DECLARE_RECORD(t_sub);
TEV_XML2_DECLARE_RECORD(t_item);
TEV_XML2_DECLARE_RECORD(t_keyed);
TEV_XML2_DECLARE_RECORD(t_doc);

// Adds a list member with the given texts (null: absent).
t_item *t_add_item(t_doc *doc, const char *id, const char *text, const char *amount,
                   const char *label);
// The reference record of the golden files.
t_doc *t_make_doc();

// The places of a document where a value can stand; in t_doc_crypt_desc the
// address and the members' content are enciphered blocks.
enum t_place {
  T_PLACE_TEXT,         // NAME, below the root
  T_PLACE_BLOCK_TEXT,   // ADR>CITY, in a block
  T_PLACE_BLOCK_ATTR,   // ITEM>SUB's I_DML_HINT, an attribute in a block
  T_PLACE_MEMBER_ATTR,  // ITEM's ID, an attribute outside the blocks
  T_PLACE_ROOT_ATTR,    // the root's USERDATA
  T_PLACE_LIST_TEXT,    // a member of TAGS
  T_PLACE_LONE_ATTR,    // KEYED's KEY, a sub-record that holds nothing else
  T_PLACE_LONE_MEMBER_ATTR,  // KEYS>KEY's KEY, a list member that holds nothing else
  T_PLACES
};
const char *t_place_name(int place);
// A small document (a name, an address, one list member with a sub-record,
// one string-list member, a sub-record and a list member that hold only a
// string attribute) that holds value at place.
t_doc *t_doc_with(int place, const char *value);
// Replaces the value at place of a document made by t_doc_with.
void t_doc_set_value(t_doc *doc, int place, const char *value);
// The value at place, or null.
const char *t_doc_value(const t_doc *doc, int place);

// RAII error stack.
struct TStack {
  tev_el_estack *s = tev_err_new();
  ~TStack() { tev_err_free(s); }
  std::string text() const {
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
  operator tev_el_estack *() const { return s; }
};

// Replaces the creation time of a written file by a fixed one.
std::string t_fix_created(std::string text);

// Deep comparison of two records by their table. Empty and absent strings count
// as equal, empty members of string lists are ignored, rows that are never
// written and the header's writer-made attributes are passed over; with
// ignore_dml the DML hints are passed over too. Returns "" when equal, else the
// path of the first difference.
std::string t_diff(const void *a, const void *b, const tev_xml2_el_desc *table, bool ignore_dml = false);

#pragma once
// Element-description tables: every record kept in a data file is a plain
// structure plus a static table that says, row by row, which XML element or
// attribute each field stands for, where it lies and how it is treated.
// Reader, writer, diff, patch and change protocol walk these tables.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "tev_estack.h"
#include "tev_mem.h"

// Element types and the field each occupies in the record.
enum tev_xml2_el_type : int {
  TEV_XML2_EL_STRING = 0,       // char *, element with text
  TEV_XML2_EL_DOUBLE = 1,       // double, "%f"
  TEV_XML2_EL_INT = 2,          // int32_t, "%d"
  TEV_XML2_EL_INT64 = 3,        // int64_t, "%lld"
  TEV_XML2_EL_RECORD = 4,       // pointer to a sub-record described by sub_table
  TEV_XML2_EL_LIST = 5,         // xml2_list * of records described by sub_table
  TEV_XML2_EL_STRLIST = 6,      // xml2_list * of heap texts
  TEV_XML2_EL_ATTR_STRING = 7,  // char *, attribute
  TEV_XML2_EL_ATTR_DOUBLE = 8,  // double, attribute "%f"
  TEV_XML2_EL_ATTR_LONG = 9,    // int32_t (a 32-bit "long"), attribute "%ld"
  TEV_XML2_EL_END = 10,         // end row naming the structure
  TEV_XML2_EL_NEW = 11,         // fresh heap row not yet filled in by the reader
};

// Element flags.
enum tev_xml2_el_flags : unsigned {
  TEV_XML2_FL_MANDATORY = 0x1,
  TEV_XML2_FL_NO_WRITE = 0x2,
  TEV_XML2_FL_KEY = 0x4,
  TEV_XML2_FL_DML_HINT = 0x8,
  TEV_XML2_FL_AMOUNT = 0x10,
  TEV_XML2_FL_SORT_ALNUM = 0x20,
  TEV_XML2_FL_SORT_NUM = 0x40,
  TEV_XML2_FL_SORT_BOTH = 0x80,
  TEV_XML2_FL_SORTED = 0x100,
  TEV_XML2_FL_CRYPT = 0x200,
  TEV_XML2_FL_HEADLINE = 0x400,
  TEV_XML2_FL_REF = 0x800,
  TEV_XML2_FL_NO_DIFF = 0x1000,
  TEV_XML2_FL_MISSING_OFF = 0x2000,
  // A value the change protocol names, never shows (a PIN): it says that the
  // value was entered, changed or removed, not what it is or was. (0x8000
  // is the flag of key material.)
  TEV_XML2_FL_PROT_MASKED = 0x10000,
  TEV_XML2_FL_NO_PROT = 0x4000,
  // Key material (a key, a password): the text lies in the memory kept out
  // of core dumps (tev_secret_mem), where the reader and the copy put it,
  // and is wiped when the record is freed.
  TEV_XML2_FL_SECRET = 0x8000,
};

struct tev_el_estack;

// Constructor of a record: (attribute list as the XML parser delivers it, or
// null; error stack, or null) -> new zeroed and initialised record.
using tev_xml2_fp_new = void *(*)(const char **attrs, tev_el_estack *estack);
// Destructor: frees the record with everything it owns; null is ignored.
using tev_xml2_fp_free = void (*)(void *record);

struct tev_xml2_el_desc {
  const char *name;  // element/attribute name; "LIST:MEMBER" for lists; null ends the table
  int type;          // tev_xml2_el_type
  int offset;        // offset of the field in the record
  tev_xml2_fp_new fp_new;
  tev_xml2_fp_free fp_free;
  const tev_xml2_el_desc *sub_table;
  unsigned flags;           // tev_xml2_el_flags
  const char *caption;      // display label; namespace URI on the end row
  const char *description;  // free description
};

// Node of the singly linked lists that hold the repeated elements of a record.
struct xml2_list {
  void *v;
  xml2_list *next;
};

// Table rows. offsetof needs a standard-layout record structure.
#define TEV_XML2_ROW(NAME, TYPE, STRUCT, FIELD, NEW, FREE, SUB, FLAGS, CAPTION, DESC) \
  {NAME, TYPE, static_cast<int>(offsetof(STRUCT, FIELD)), NEW, FREE, SUB, FLAGS,     \
   CAPTION, DESC}
#define TEV_XML2_END_ROW(STRUCT_NAME, DESC) \
  {STRUCT_NAME, TEV_XML2_EL_END, 0, nullptr, nullptr, nullptr, 0, "", DESC}
#define TEV_XML2_NULL_ROW \
  {nullptr, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, nullptr}

// The generated constructor T_new and destructor T_free of a record type T
// described by TABLE.
#define TEV_XML2_DECLARE_RECORD(T)                         \
  void *T##_new(const char **attrs, tev_el_estack *estack); \
  void T##_free(void *record)

#define TEV_XML2_DEFINE_RECORD(T, TABLE)                                   \
  void *T##_new(const char **, tev_el_estack *) {                          \
    static_assert(std::is_standard_layout_v<T>, #T " must be standard-layout"); \
    void *r = tev_calloc(1, sizeof(T));                                    \
    tev_xml2_el_desc_el_init(r, TABLE);                                    \
    return r;                                                              \
  }                                                                        \
  void T##_free(void *record) {                                            \
    if (!record) return;                                                   \
    tev_xml2_el_desc_el_free(record, TABLE);                               \
    tev_free(record);                                                      \
  }

// Row and table operations.
void tev_xml2_el_desc_el_init(void *record, const tev_xml2_el_desc *table);
void tev_xml2_el_desc_el_free(void *record, const tev_xml2_el_desc *table);
void tev_xml2_el_desc_el_copy(void *dst, const void *src, const tev_xml2_el_desc *table,
                              int mode);
int tev_xml2_el_desc_el_size(const void *record, const tev_xml2_el_desc *table,
                             int skip_absences);
const tev_xml2_el_desc *I_tev_xml2_el_desc_lookup(const char *name,
                                                  const tev_xml2_el_desc *table,
                                                  int attribute);
const tev_xml2_el_desc *tev_xml2_el_desc_end(const tev_xml2_el_desc *table);
tev_xml2_el_desc *tev_xml2_el_desc_new();
void tev_xml2_el_desc_free(tev_xml2_el_desc *row);

// List operations.
xml2_list *tev_xml2_el_list_new();
void tev_xml2_el_list_el_free(xml2_list *node, tev_xml2_fp_free destructor);
void tev_xml2_el_list_free(xml2_list *first, tev_xml2_fp_free destructor);
void tev_xml2_el_list_append(xml2_list **head, void *value);
xml2_list *tev_xml2_el_list_prepend(xml2_list **head, void *value);
int tev_xml2_el_list_count(const xml2_list *first);
xml2_list *tev_xml2_el_list_lookup(xml2_list *first, const void *key_record,
                                   const tev_xml2_el_desc *member_table);
int tev_xml2_el_list_del(xml2_list **head, const void *key_record,
                         const tev_xml2_el_desc *member_table, tev_xml2_fp_free destructor);
void tev_xml2_el_list_dup(xml2_list **dst_head, const xml2_list *src_first,
                          const tev_xml2_el_desc *member_table, tev_xml2_fp_new constructor,
                          tev_xml2_fp_free destructor);
void tev_xml2_el_list_sort(xml2_list *first, int numeric,
                           const tev_xml2_el_desc *member_table, int verbosity);
void tev_xml2_el_list_sort_fn(xml2_list *first, int (*compare)(const void *v1, const void *v2),
                              int verbosity);

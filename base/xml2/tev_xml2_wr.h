#pragma once
// The writer of XML data files: turns a record described by an element table
// into the data-file format (declaration, root element TEV_XML2_MAIN with the
// header attributes, elements in table order, enciphered blocks, MAC).

#include <cstddef>
#include <cstdio>

#include "tev_xml2_desc.h"

struct tev_crypt_stream;
struct tev_sha256;

// Writer flags.
enum : unsigned {
  TEV_XML2_WR_FL_EMPTY_STRINGS = 0x1,
  TEV_XML2_WR_FL_ENCRYPT_ALL = 0x2,
  TEV_XML2_WR_FL_NO_INDENT = 0x4,
  TEV_XML2_WR_FL_NS = 0x8,
  TEV_XML2_WR_FL_DTD = 0x10,
  TEV_XML2_WR_FL_NS_REQUIRED = 0x20,
  TEV_XML2_WR_FL_EXTERNAL_DTD = 0x40,
  TEV_XML2_WR_FL_IN_BLOCK = 0x100,
  TEV_XML2_WR_FL_BLOCK = 0x200,
  TEV_XML2_WR_FL_MAC = 0x800,
  TEV_XML2_WR_FL_MAC_ALL = 0x1000,
  TEV_XML2_WR_FL_TMPFILE = 0x2000,
  TEV_XML2_WR_FL_NO_DML_HINT = 0x4000,
  TEV_XML2_WR_FL_UTF8 = 0x8000,
  // The document holds key material (a key ring, a user file): every work
  // buffer of the writer that held a text of it is wiped before it is freed.
  TEV_XML2_WR_FL_SECRET = 0x10000,
};

// Longest string attribute value the format carries (characters).
constexpr unsigned TEV_XML2_ATTR_MAX = 127;
// Characters of Base64 per line inside an enciphered block.
constexpr int TEV_XML2_B64_LINE = 76;
// Default namespace URI for tables without one of their own.
#define TEV_XML2_DEFAULT_NS_URI "http://www.kesa-online.de/xml2"

// Entry points: 0 success, 1 failure (pushed on the error stack, which is mandatory).
// Writing to a path always goes through a temporary file in the same folder
// (created exclusively, flushed with fsync, renamed over the path): a failed
// write leaves the old file as it was and no temporary file behind.
int tev_xml2_wr(const char *path, const void *record, const tev_xml2_el_desc *table,
                unsigned flags, tev_el_estack *estack);
int tev_xml2_wr_f(FILE *f, const void *record, const tev_xml2_el_desc *table, int depth,
                  unsigned flags, tev_el_estack *estack);
int tev_xml2_wr_crypt(const char *path, const char *rsa_public_key_path, const void *record,
                      const tev_xml2_el_desc *table, unsigned flags, tev_crypt_stream *cs,
                      tev_el_estack *estack);
int tev_xml2_wr_crypt_nons(const char *path, const void *record, const tev_xml2_el_desc *table,
                           unsigned flags, tev_crypt_stream *cs, tev_el_estack *estack);
int tev_xml2_wr_crypt_f(FILE *f, const void *record, const tev_xml2_el_desc *table, int depth,
                        unsigned flags, tev_crypt_stream *cs, tev_el_estack *estack);
int tev_xml2_wr_crypt_f2(FILE *f, const void *record, const tev_xml2_el_desc *table, int depth,
                         unsigned flags, tev_crypt_stream *cs, tev_sha256 *mac,
                         const char *ns_uri, tev_el_estack *estack);
int tev_xml2_wr_f3(FILE *f, const char *rsa_public_key_path, const void *record,
                   const tev_xml2_el_desc *table, int depth, unsigned flags,
                   tev_crypt_stream *cs, tev_sha256 *mac, const char *ns_uri,
                   tev_el_estack *estack);

// 1 when the record holds anything the writer would write as element content.
int tev_xml2_wr_has_data(const void *record, const tev_xml2_el_desc *table, unsigned flags);

// Formats, escapes (" & ' < >) and optionally wraps the text in tags, indented
// by depth tabs, into buffer; a text that does not fit is a broken invariant.
const char *tev_xml2_el_sprintf_esc(char *buffer, unsigned size, int depth, const char *tag,
                                    const char *format, ...)
    __attribute__((format(printf, 5, 6)));
// Appends text with the five XML characters escaped.
void tev_xml2_esc_append(char **out, size_t *len, size_t *cap, const char *text);

// "prefix:name" with the end row's name as prefix (thread-local buffer), or the name.
const char *tev_xml2_el_ns_name(const char *name, const tev_xml2_el_desc *namespace_end_row);

// XML declarations.
const char *tev_xml2_xml_decl(int standalone);
const char *tev_xml2_xml_decl_plain();
char *tev_xml2_wr_xml_decl_enc(int standalone, unsigned flags);

// Character conversions shared with the reader. ISO-8859-1 -> UTF-8 never fails
// (out == null: a new heap buffer of 2 * len + 1 bytes; else out_size must hold
// the result, a smaller buffer is a broken invariant). UTF-8 -> ISO-8859-1 gives
// null for characters above U+00FF (out == null: a new heap buffer).
char *I_tev_xml2_iso8859_2_utf8(const unsigned char *text, unsigned len, char *out,
                                unsigned out_size);
char *I_tev_xml2_utf8_2_iso8859(const unsigned char *text, unsigned len, char *out);

// Value of an attribute of an element as the parser delivers them (name/value
// pairs, null-terminated), compared ignoring case and namespace prefix,
// converted to ISO-8859-1 into a thread-local buffer. Null when absent
// (*failed = 0) or not convertible (*failed = 1).
const char *tev_xml2_attr_get(const char *name, const char **attributes, tev_el_estack *estack,
                              int *failed);

// Test hook: replaces the low-level write of every document (fwrite shape);
// null restores fwrite. Lets tests simulate a full disk.
using tev_xml2_wr_write_fn = size_t (*)(const void *data, size_t size, size_t count, FILE *f);
void tev_xml2_wr_set_write_hook(tev_xml2_wr_write_fn hook);

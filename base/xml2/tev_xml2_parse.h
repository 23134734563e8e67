#pragma once
// The reader of XML data files: fills a record described by an element table
// from a file, a stream or a memory buffer (Expat underneath), deciphering
// enciphered blocks and checking the authentication code on the way.
//
// Outside data never ends the program: every fault of the input (broken XML,
// unknown or repeated elements, numbers without text, characters above U+00FF,
// over-long names, nesting deeper than TEV_XML2_PARSE_MAX_DEPTH) is an error
// result with the line and path of the element. Parameter entities and
// external entities are never processed.

#include <cstdio>

#include "tev_xml2_desc.h"

struct tev_crypt_stream;

enum : unsigned {
  TEV_XML2_PARSE_FL_IGN_UNKNOWN = 0x1,
  TEV_XML2_PARSE_FL_THOUSANDS = 0x2,
  TEV_XML2_PARSE_FL_LIST_SORT = 0x4,
  TEV_XML2_PARSE_FL_NO_CRYPT = 0x8,
  TEV_XML2_PARSE_FL_RTRIM = 0x10,
  TEV_XML2_PARSE_FL_NO_MANDATORY = 0x20,
  TEV_XML2_PARSE_FL_SUB = 0x40,
  TEV_XML2_PARSE_FL_MAC = 0x80,
  TEV_XML2_PARSE_FL_MAC_ALL = 0x100,
  TEV_XML2_PARSE_FL_IGN_MISSING_MAC = 0x200,
  TEV_XML2_PARSE_FL_FINAL = 0x400,
  // The document holds secrets (a key ring: passwords, company keys; a user
  // file: the key ring's key): the memory its parsers used is wiped when
  // they are done with it, and they are not kept for the next document.
  TEV_XML2_PARSE_FL_SECRET = 0x800,
};

// Limits of names and nesting accepted from a file.
constexpr int TEV_XML2_PARSE_MAX_NAME = 256;
constexpr int TEV_XML2_PARSE_MAX_DEPTH = 256;

// All return 0 on success and 1 on failure (pushed on the error stack). The record is
// the caller's, made by its constructor; after a failure it holds what was read and is
// freed by the caller as usual.
int tev_xml2_parse(const char *path, void *record, const tev_xml2_el_desc *table, unsigned flags,
                   int verbosity, tev_el_estack *estack);
int tev_xml2_parse_f(FILE *f, void *record, const tev_xml2_el_desc *table, unsigned flags,
                     int verbosity, tev_el_estack *estack);
int tev_xml2_parse_crypt(const char *path, void *record, const tev_xml2_el_desc *table,
                         unsigned flags, tev_crypt_stream *cs, int verbosity,
                         tev_el_estack *estack);
int tev_xml2_parse_crypt_f(FILE *f, void *record, const tev_xml2_el_desc *table, unsigned flags,
                           tev_crypt_stream *cs, int verbosity, tev_el_estack *estack);
int tev_xml2_parse_buf(const char *text, int len, void *record, const tev_xml2_el_desc *table,
                       unsigned flags, int verbosity, tev_el_estack *estack);
// A memory buffer with a cipher stream.
int tev_xml2_parse_buf_crypt(const char *text, int len, void *record,
                             const tev_xml2_el_desc *table, unsigned flags, tev_crypt_stream *cs,
                             int verbosity, tev_el_estack *estack);
// The core: exactly one of f and buffer is given.
int I_tev_xml2_parse_f(FILE *f, const char *buffer, int len, void *record,
                       const tev_xml2_el_desc *table, unsigned flags, tev_crypt_stream *cs,
                       int verbosity, tev_el_estack *estack);
// The core over a buffer fed in pieces of chunk bytes (tests of stream boundaries).
int I_tev_xml2_parse_chunked(const char *buffer, int len, int chunk, void *record,
                             const tev_xml2_el_desc *table, unsigned flags, tev_crypt_stream *cs,
                             int verbosity, tev_el_estack *estack);

// Frees the parsers and Expat blocks the calling thread keeps for its next
// documents. Reading goes on as before; the next document makes new ones.
// The fuzz targets call it after each input, so that memory an input
// leaves behind is a leak the leak checker reports with that input.
void tev_xml2_parse_release_cache();

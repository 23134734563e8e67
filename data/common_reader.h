/*
 * Gives the data-file code the XML parser's interface, from the parser's own header where the
 * include path has it, otherwise from the declarations below.
 */
#pragma once
// The XML reader as the data-file access uses it.

#if __has_include("tev_xml2_parse.h")
#include "tev_xml2_parse.h"
#else
#include <cstdio>

#include "tev_xml2_desc.h"

struct tev_crypt_stream;

// Single bits to be combined with |, so 0x1 | 0x8 passes 0x9. The values must match those the
// linked parser was built with.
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
};

int tev_xml2_parse(const char *path, void *record, const tev_xml2_el_desc *table, unsigned flags,
                   int verbosity, tev_el_estack *estack);
int tev_xml2_parse_crypt(const char *path, void *record, const tev_xml2_el_desc *table,
                         unsigned flags, tev_crypt_stream *cs, int verbosity,
                         tev_el_estack *estack);
#endif

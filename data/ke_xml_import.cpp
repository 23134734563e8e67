/*
 * Moves import definitions between an XML file and ke_xml_import, with the same descriptor table
 * driving the parser and the writer. Loading allocates a record, lets the parser fill it and hands
 * it to the caller, who releases it with ke_xml_import_free. Writing sets the document type in the
 * header before the table is written out. Errors are pushed on estack, which must be given.
 */
#include "ke_xml_import.h"

#include <cerrno>
#include <cstdio>

#include "tev_file_nofollow.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

// Row for a plain text member: no new, free or sub-table entries and flags 0, unlike the list and
// header rows.
#define IMPORT_TEXT(STRUCT, NAME, FIELD, CAPTION)                                          \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, STRUCT, FIELD, nullptr, nullptr, nullptr, 0, CAPTION, \
               nullptr)

const tev_xml2_el_desc ke_xml_import_field_desc[] = {
    IMPORT_TEXT(ke_xml_import_field, "IMP", imp, "IMP"),
    IMPORT_TEXT(ke_xml_import_field, "KE", ke, "KE"),
    TEV_XML2_END_ROW("ke_xml_import_field", "mapped import column"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_import_field) == 2 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_import_field, ke_xml_import_field_desc)

const tev_xml2_el_desc ke_xml_import_desc[] = {
    IMPORT_TEXT(ke_xml_import, "ENC", enc, nullptr),
    IMPORT_TEXT(ke_xml_import, "DIV", div, nullptr),
    IMPORT_TEXT(ke_xml_import, "HDR", hdr, nullptr),
    IMPORT_TEXT(ke_xml_import, "NUM", num, nullptr),
    IMPORT_TEXT(ke_xml_import, "DATE", date, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_import, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("FIELD_LIST:FIELD", TEV_XML2_EL_LIST, ke_xml_import, field_list,
                 ke_xml_import_field_new, ke_xml_import_field_free, ke_xml_import_field_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_import", "import definitions"),
    TEV_XML2_NULL_ROW,
};
// Stops the build when the number of members changes, so the table above is not forgotten. The 7
// pointers are five texts, the list and the header.
static_assert(sizeof(ke_xml_import) == 7 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_import, ke_xml_import_desc)

ke_xml_import *ke_xml_import_load(const char *path, int *nodatafound, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(nodatafound);
  *nodatafound = 0;
  FILE *f = path ? tev_nofollow_fopen_read(path, estack) : nullptr;
  if (!f) {
    // errno must still be the one left by the open, so no other call may come between. The path is
    // tested first because without an open errno would be stale.
    if (!path || errno == ENOENT) {
      *nodatafound = 1;
      return nullptr;
    }
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return nullptr;
  }
  auto *imp = static_cast<ke_xml_import *>(ke_xml_import_new(nullptr, estack));
  bool failed = false;
  // A failed parse does not return at once: the file still has to be closed, and a failing
  // fclose() adds its own line before the record is dropped.
  if (tev_xml2_parse_f(f, imp, ke_xml_import_desc, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_f() fails", TEV_LOC);
    failed = true;
  }
  if (fclose(f) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fclose()"));
    failed = true;
  }
  if (failed) {
    ke_xml_import_free(imp);
    return nullptr;
  }
  return imp;
}

int ke_xml_import_wr(const char *path, ke_xml_import *imp, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(imp);
  if (!imp->tev_xml2_main)
    imp->tev_xml2_main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, estack));
  // The type is replaced by a heap copy because the record owns this text: the next write frees it
  // here again.
  tev_free(imp->tev_xml2_main->type);
  imp->tev_xml2_main->type = tev_strdup(KE_IMPORT_TYPE);
  if (tev_xml2_wr(path, imp, ke_xml_import_desc, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Reading the header (TYPE, USERDATA) of any data file without its key.
#include <cstring>

#include "tev_str.h"
#include "tev_file_nofollow.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"

// Parses a data file into a header record and copies out its type and userdata. The parse runs
// without deciphering and ignores unknown elements, so no key is needed. Control passes from the
// path variant, which opens and closes the file, to the stream variant, which owns the result
// buffer, and on to the parsing function; each adds its own line to the error stack on failure.
int tev_xml2_cel_main_get_info_f(FILE *f, int verbosity, char *type_out, int type_size,
                                 char *userdata_out, int userdata_size, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  auto *doc = static_cast<tev_xml2_cel_main_doc_rec *>(tev_xml2_cel_main_doc_rec_new(nullptr, nullptr));
  int rc = 0;
  if (tev_xml2_parse_f(f, doc, tev_xml2_cel_main_doc,
                       TEV_XML2_PARSE_FL_IGN_UNKNOWN | TEV_XML2_PARSE_FL_NO_CRYPT, verbosity,
                       estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_f() fails", TEV_LOC);
    rc = 1;
  } else {
    const tev_xml2_cel_main *m = doc->main;
    auto copy = [](char *out, int size, const char *v) {
      if (!out || size <= 0) return;
      out[0] = '\0';
      if (v) {
        // strncpy sets no end mark when it fills the room, hence the explicit one below: size 4
        // turns "ABCDE" into "ABC".
        strncpy(out, v, static_cast<size_t>(size) - 1);
        out[size - 1] = '\0';
      }
    };
    copy(type_out, type_size, m ? m->type : nullptr);
    copy(userdata_out, userdata_size, m ? m->userdata : nullptr);
  }
  tev_xml2_cel_main_doc_rec_free(doc);
  return rc;
}

const char *tev_xml2_cel_main_get_type_f(FILE *f, int verbosity, tev_el_estack *estack) {
  // One buffer per thread: the next call overwrites it. A missing type yields "", not null.
  thread_local char type[512];
  if (tev_xml2_cel_main_get_info_f(f, verbosity, type, sizeof type, nullptr, 0, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_cel_main_get_info_f() fails", TEV_LOC);
    return nullptr;
  }
  return type;
}

const char *tev_xml2_cel_main_get_type(const char *path, int verbosity, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  FILE *f = tev_nofollow_fopen_read(path, estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return nullptr;
  }
  const char *type = tev_xml2_cel_main_get_type_f(f, verbosity, estack);
  if (!type) tev_err_push(estack, -1, "%s: tev_xml2_cel_main_get_type_f() fails", TEV_LOC);
  if (fclose(f) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fclose()"));
    return nullptr;
  }
  return type;
}

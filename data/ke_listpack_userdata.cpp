/*
 * Reads the header of a stored list, takes its USERDATA text and hands that to the decoder, which
 * fills the requested outputs. The file is closed before decoding, since the decoder works on the
 * stack copy alone.
 */
#include "ke_listpack_userdata.h"

#include <cstdio>

#include "ke_xml_listpack.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"

int ke_listpack_file_userdata(const char *path, char **type, char **text, char **text2,
                              tev_el_estack *estack) {
  TEV_ASSERT(path && estack);
  // Cleared before the file is opened, so the early failures leave null in each requested output.
  if (type) *type = nullptr;
  if (text) *text = nullptr;
  if (text2) *text2 = nullptr;
  FILE *f = tev_nofollow_fopen_read(path, estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return 1;
  }
  char htype[1024] = {}, userdata[1024] = {};
  int rc = tev_xml2_cel_main_get_info_f(f, 0, htype, sizeof htype, userdata, sizeof userdata,
                                        estack);
  // A close error counts only after a successful read; otherwise the read failure is reported
  // below.
  if (fclose(f) != 0 && rc == 0) {
    tev_err_push(estack, -1, "%s: fclose(%s) fails", TEV_LOC, path);
    return 1;
  }
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: %s; tev_xml2_cel_main_get_info_f() fails", TEV_LOC, path);
    return 1;
  }
  if (!*userdata) {
    tev_err_push(estack, -1, "%s: %s; missing USERDATA", TEV_LOC, path);
    return 1;
  }
  if (ke_xml_listpack_decode_userdata3(userdata, type, nullptr, nullptr, nullptr, nullptr, text,
                                       text2, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; ke_xml_listpack_decode_userdata3() fails", TEV_LOC, path);
    return 1;
  }
  return 0;
}

// Feeds arbitrary documents to the reader with the element tables of the data
// layer (company, employee, configuration, key ring, user file, reference
// tables), as files of a data directory or of an import reach it. A document
// that was read is written again and must read back. Nothing may end the
// program.
//
// Input: byte 0 chooses the table; the rest is the document.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "globals.h"
#include "globals_company.h"
#include "ke_fuzz_util.h"
#include "ke_xml_a1.h"
#include "ke_xml_config.h"
#include "ke_xml_eau.h"
#include "ke_xml_firma.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_user.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace {

struct Table {
  const tev_xml2_el_desc *desc;
  tev_xml2_fp_new fp_new;
  tev_xml2_fp_free fp_free;
};
#define KE_FUZZ_TABLE(T) {T##_desc, T##_new, T##_free}
const Table kTables[] = {
    KE_FUZZ_TABLE(ke_xml_firma),   KE_FUZZ_TABLE(ke_xml_personal),
    KE_FUZZ_TABLE(ke_xml_config),  KE_FUZZ_TABLE(ke_xml_winlist),
    KE_FUZZ_TABLE(ke_xml_keyring), KE_FUZZ_TABLE(ke_xml_user),
    KE_FUZZ_TABLE(ke_xml_famt),    KE_FUZZ_TABLE(ke_xml_plz),
    KE_FUZZ_TABLE(ke_xml_def_la),  KE_FUZZ_TABLE(l_xml2_el_eau_abfrage),
    KE_FUZZ_TABLE(l_xml2_el_a1_antrag),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const size_t which = data[0] % (sizeof kTables / sizeof kTables[0]);
  const Table &t = kTables[which];
  const unsigned flags = (data[0] & 0x80) ? TEV_XML2_PARSE_FL_IGN_UNKNOWN | TEV_XML2_PARSE_FL_LIST_SORT
                                          : TEV_XML2_PARSE_FL_IGN_UNKNOWN;
  ke_fuzz::Stack st;
  void *rec = t.fp_new(nullptr, st);
  if (tev_xml2_parse_buf(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1), rec,
                         t.desc, flags, 0, st) == 0) {
    if (t.desc == ke_xml_keyring_desc) {
      auto *kr = static_cast<ke_xml_keyring *>(rec);
      for (int fkn : {0, 1, 42, -1}) keyringGetFirma(kr, fkn);
      ke_xml_keyring_user_lookup(kr, "admin");
    }
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    if (!f) abort();
    ke_fuzz::Stack wst;
    int wrc = tev_xml2_wr_f(f, rec, t.desc, 0, 0, wst);
    fclose(f);
    if (wrc == 0) {
      void *back = t.fp_new(nullptr, st);
      ke_fuzz::Stack st2;
      if (tev_xml2_parse_buf(buf, static_cast<int>(len), back, t.desc, 0, 0, st2) != 0) {
        char *why = tev_err_join(st2, "\n");
        fprintf(stderr, "written document does not read back:\n%s\n--- document:\n%.*s\n",
                why ? why : "", static_cast<int>(len), buf);
        tev_free(why);
        abort();
      }
      t.fp_free(back);
    }
    free(buf);
  }
  t.fp_free(rec);
  return 0;
}

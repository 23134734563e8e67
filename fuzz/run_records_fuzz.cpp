// Feeds arbitrary files to the readers of the smaller documents that come
// from outside: the run results the computing service returns, the import
// definitions of the import assistant and the activity-key table. Nothing may
// end the program; what was read is written again and must read back.
//
// Input: byte 0 chooses the document; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ke_fuzz_util.h"
#include "ke_xml_angtt.h"
#include "ke_xml_import.h"
#include "ke_xml_ret.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace {

// Written again, the record must read back with the same table.
void expect_round_trip(void *rec, const tev_xml2_el_desc *desc, tev_xml2_fp_new fp_new,
                       tev_xml2_fp_free fp_free) {
  std::string again = ke_fuzz::scratch_dir() + "/again.xml";
  ke_fuzz::Stack wst;
  if (tev_xml2_wr(again.c_str(), rec, desc, 0, wst) == 0) {
    ke_fuzz::Stack rst;
    void *back = fp_new(nullptr, rst);
    if (tev_xml2_parse(again.c_str(), back, desc, 0, 0, rst) != 0) {
      char *why = tev_err_join(rst, "\n");
      fprintf(stderr, "written document does not read back:\n%s\n", why ? why : "");
      abort();
    }
    fp_free(back);
  }
  remove(again.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  std::string in = ke_fuzz::write_input("in.xml", data + 1, size - 1);
  ke_fuzz::Stack st;
  switch (data[0] % 3) {
    case 0: {
      void *ret = ke_xml_ret_new(nullptr, st);
      if (tev_xml2_parse(in.c_str(), ret, ke_xml_ret_desc, 0, 0, st) == 0)
        expect_round_trip(ret, ke_xml_ret_desc, ke_xml_ret_new, ke_xml_ret_free);
      ke_xml_ret_free(ret);
      break;
    }
    case 1: {
      int nodata = 0;
      if (ke_xml_import *imp = ke_xml_import_load(in.c_str(), &nodata, st)) {
        std::string again = ke_fuzz::scratch_dir() + "/import.xml";
        ke_fuzz::Stack wst;
        if (ke_xml_import_wr(again.c_str(), imp, wst) == 0) {
          ke_fuzz::Stack rst;
          ke_xml_import *back = ke_xml_import_load(again.c_str(), &nodata, rst);
          if (!back) abort();
          ke_xml_import_free(back);
        }
        remove(again.c_str());
        ke_xml_import_free(imp);
      }
      break;
    }
    default:
      if (ke_xml_angtt *t = ke_xml_angtt_load(in.c_str(), st)) {
        expect_round_trip(t, ke_xml_angtt_desc, ke_xml_angtt_new, ke_xml_angtt_free);
        ke_xml_angtt_free(t);
      }
      break;
  }
  return 0;
}

// Feeds arbitrary files to the data-file reader commonParseXML2 as the data
// directory and the package import reach it: the period info (period-info
// passphrase, a file of an older release read with the older cipher and
// written back), the notes of a company and the data package with its change
// protocol (the company's key). Nothing may end the program.
//
// Input: byte 0 chooses the document (low bits) and whether the older cipher
// is refused as for a file from outside (bit 0x80); the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common_xml.h"
#include "ke_fuzz_company.h"
#include "ke_fuzz_util.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "tev_xml2_diff_prot.h"

namespace {

struct Doc {
  const tev_xml2_el_desc *desc;
  tev_xml2_fp_new fp_new;
  tev_xml2_fp_free fp_free;
  int fkn;
};
const Doc kDocs[] = {
    {ke_xml_info_desc, ke_xml_info_new, ke_xml_info_free, KE_COMMON_READWRITE_PARSE_FKN_INFO},
    {ke_xml_note_box_desc, ke_xml_note_box_new, ke_xml_note_box_free, ke_fuzz::kCompany},
    {ke_xml_pack_desc, ke_xml_pack_new, ke_xml_pack_free, ke_fuzz::kCompany},
};

void quiet_legacy_notify(const char *, int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  ke_fuzz::company_globals();
  commonSetLegacyNotify(quiet_legacy_notify);
  const Doc &d = kDocs[(data[0] & 0x7f) % (sizeof kDocs / sizeof kDocs[0])];
  const unsigned flags = (data[0] & 0x80) ? KE_COMMON_PARSE_FL_NO_LEGACY : 0u;
  std::string in = ke_fuzz::write_input("in.xml", data + 1, size - 1);
  ke_fuzz::Stack st;
  void *rec = d.fp_new(nullptr, st);
  if (commonParseXML2(in.c_str(), rec, d.desc, d.fkn, flags, st) == 0 &&
      d.desc == ke_xml_pack_desc) {
    // The change protocol of a package is shown line by line.
    auto *pack = static_cast<ke_xml_pack *>(rec);
    if (pack->diff_prot) {
      FILE *out = fopen("/dev/null", "w");
      if (!out) abort();
      tev_xml2_diff_prot_main(out, &pack->diff_prot->el_list);
      fclose(out);
    }
  }
  d.fp_free(rec);
  return 0;
}

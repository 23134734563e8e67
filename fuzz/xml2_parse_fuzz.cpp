// Feeds arbitrary documents to the XML reader over a memory buffer, into a small
// described record (strings, numbers, attributes, a sub-record, a list of
// records, a list of texts), in pieces of varying size. A document that was read
// is written again and the writer's output must read back. Nothing may end the
// program.
//
// Input: byte 0 chooses the piece size and byte 1 the reader flags; the rest is
// the document.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ke_fuzz_util.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "xml2_test_records.h"

namespace {

const int kChunks[] = {0, 1, 2, 3, 7, 64, 1000, 4096};

const unsigned kFlagSets[] = {
    0,
    TEV_XML2_PARSE_FL_IGN_UNKNOWN,
    TEV_XML2_PARSE_FL_THOUSANDS | TEV_XML2_PARSE_FL_RTRIM,
    TEV_XML2_PARSE_FL_LIST_SORT | TEV_XML2_PARSE_FL_IGN_UNKNOWN,
    TEV_XML2_PARSE_FL_NO_MANDATORY,
    TEV_XML2_PARSE_FL_NO_CRYPT | TEV_XML2_PARSE_FL_IGN_UNKNOWN,
    TEV_XML2_PARSE_FL_MAC | TEV_XML2_PARSE_FL_IGN_MISSING_MAC,
    TEV_XML2_PARSE_FL_IGN_UNKNOWN | TEV_XML2_PARSE_FL_LIST_SORT | TEV_XML2_PARSE_FL_RTRIM |
        TEV_XML2_PARSE_FL_THOUSANDS,
};

// Writes the record to memory; empty when the writer refuses it.
std::string write_back(t_doc *d, unsigned wflags) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  if (!f) abort();
  ke_fuzz::Stack st;
  int rc = tev_xml2_wr_f(f, d, t_doc_desc, 0, wflags, st);
  fclose(f);
  std::string out = rc == 0 ? std::string(buf, len) : std::string();
  free(buf);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  const int chunk = kChunks[data[0] % (sizeof kChunks / sizeof kChunks[0])];
  const unsigned flags = kFlagSets[data[1] % (sizeof kFlagSets / sizeof kFlagSets[0])];
  const char *text = reinterpret_cast<const char *>(data + 2);
  const int len = static_cast<int>(size - 2);

  auto *d = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
  ke_fuzz::Stack st;
  int rc = I_tev_xml2_parse_chunked(text, len, chunk, d, t_doc_desc, flags, nullptr, 0, st);
  if (rc == 0) {
    // What was read is written again; the writer's own output must read back.
    const unsigned wflags = (data[0] & 0x80) ? TEV_XML2_WR_FL_UTF8 : 0;
    std::string again = write_back(d, wflags);
    if (!again.empty()) {
      auto *back = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
      ke_fuzz::Stack st2;
      if (tev_xml2_parse_buf(again.data(), static_cast<int>(again.size()), back, t_doc_desc,
                             flags & TEV_XML2_PARSE_FL_NO_MANDATORY, 0, st2) != 0) {
        char *why = tev_err_join(st2, "\n");
        fprintf(stderr, "written document does not read back:\n%s\n--- document:\n%s\n",
                why ? why : "", again.c_str());
        tev_free(why);
        abort();
      }
      t_doc_free(back);
    }
  }
  t_doc_free(d);
  return 0;
}

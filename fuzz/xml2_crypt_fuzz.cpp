// Feeds arbitrary documents to the reader of enciphered data files (CRYPTINFO,
// enciphered blocks, authentication code) with a fixed key, in pieces of
// varying size. A document that was read is written again enciphered under
// the same key and must read back. Nothing may end the program.
//
// Input: byte 0 chooses the piece size and the cipher, byte 1 the reader
// flags; the rest is the document.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ke_fuzz_util.h"
#include "tev_crypt_stream.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "xml2_test_records.h"

namespace {

const char kKey[] = "00112233445566778899aabbccddeeff";
const int kChunks[] = {0, 1, 3, 7, 64, 4096};
const int kCiphers[] = {TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_RC4,
                        TEV_CRYPT_STREAM_NONE};
const unsigned kFlagSets[] = {
    0,
    TEV_XML2_PARSE_FL_MAC,
    TEV_XML2_PARSE_FL_MAC_ALL,
    TEV_XML2_PARSE_FL_MAC_ALL | TEV_XML2_PARSE_FL_IGN_MISSING_MAC,
    TEV_XML2_PARSE_FL_IGN_UNKNOWN | TEV_XML2_PARSE_FL_MAC,
    TEV_XML2_PARSE_FL_NO_MANDATORY | TEV_XML2_PARSE_FL_LIST_SORT,
};

struct Stream {
  ke_fuzz::Stack st;
  tev_crypt_stream *cs;
  Stream(int cipher, bool encrypt) {
    cs = tev_crypt_stream_new(cipher, TEV_CRYPT_STREAM_FL_KEYGEN |
                                          (encrypt ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u), st);
    const char *k = tev_crypt_stream_keygen_ascii2key(kKey, st);
    if (!cs || !k || tev_crypt_stream_init(cs, k, 16) != 0) abort();
  }
  ~Stream() { tev_crypt_stream_free(cs); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  const int chunk = kChunks[(data[0] & 0x0f) % (sizeof kChunks / sizeof kChunks[0])];
  const int cipher = kCiphers[(data[0] >> 4) % (sizeof kCiphers / sizeof kCiphers[0])];
  const unsigned flags = kFlagSets[data[1] % (sizeof kFlagSets / sizeof kFlagSets[0])];
  const char *text = reinterpret_cast<const char *>(data + 2);
  const int len = static_cast<int>(size - 2);

  auto *d = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
  ke_fuzz::Stack st;
  int rc;
  {
    Stream rd(cipher, false);
    rc = I_tev_xml2_parse_chunked(text, len, chunk, d, t_doc_crypt_desc, flags, rd.cs, 0, st);
  }
  if (rc == 0) {
    // Written again enciphered under the same key, it must read back.
    char *buf = nullptr;
    size_t blen = 0;
    FILE *f = open_memstream(&buf, &blen);
    if (!f) abort();
    ke_fuzz::Stack wst;
    int wrc;
    {
      Stream wr(cipher, true);
      wrc = tev_xml2_wr_crypt_f(f, d, t_doc_crypt_desc, 0, TEV_XML2_WR_FL_MAC_ALL, wr.cs, wst);
    }
    fclose(f);
    if (wrc == 0) {
      auto *back = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
      ke_fuzz::Stack st2;
      Stream rd(cipher, false);
      unsigned rflags = (flags & TEV_XML2_PARSE_FL_NO_MANDATORY) |
                        (cipher == TEV_CRYPT_STREAM_AES ? TEV_XML2_PARSE_FL_MAC_ALL : 0u);
      if (tev_xml2_parse_buf_crypt(buf, static_cast<int>(blen), back, t_doc_crypt_desc, rflags,
                                   rd.cs, 0, st2) != 0) {
        char *why = tev_err_join(st2, "\n");
        fprintf(stderr, "written document does not read back:\n%s\n", why ? why : "");
        tev_free(why);
        abort();
      }
      t_doc_free(back);
    }
    free(buf);
  }
  t_doc_free(d);
  return 0;
}

// Generates values, writes them with the program's own writer into every
// place of a document (text, text in an enciphered block, an attribute in a
// block, a list member's attribute, the root's attribute, a string-list
// member, the only value of a sub-record and of a list member: a string
// attribute), plain or enciphered, with and without the authentication code
// and namespace prefixes, reads the document back in pieces and compares:
// every value the writer
// takes must come back byte for byte. A value the writer refuses must be one
// that no data file can hold (a control character other than tab, line feed
// and carriage return, or an attribute longer than the limit), refused with
// a message.
//
// Input: byte 0 chooses the form, byte 1 the piece size of the read; the
// rest, split at NUL bytes, are the values of the places in turn (missing
// ones keep the document's own).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_fuzz_util.h"
#include "tev_crypt_stream.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "xml2_test_records.h"

namespace {

const char kKey[] = "00112233445566778899aabbccddeeff";
const int kChunks[] = {0, 1, 2, 3, 7, 64};

struct Form {
  int cipher;  // -1: no cipher stream
  unsigned wflags, rflags;
};

const Form kForms[] = {
    {-1, 0, 0},
    {-1, TEV_XML2_WR_FL_UTF8, 0},
    {-1, TEV_XML2_WR_FL_NO_INDENT | TEV_XML2_WR_FL_EMPTY_STRINGS, 0},
    {TEV_CRYPT_STREAM_AES, 0, 0},
    {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC, TEV_XML2_PARSE_FL_MAC},
    {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL, TEV_XML2_PARSE_FL_MAC_ALL},
    {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL | TEV_XML2_WR_FL_UTF8,
     TEV_XML2_PARSE_FL_MAC_ALL},
    {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_MAC_ALL,
     TEV_XML2_PARSE_FL_MAC_ALL},
    {TEV_CRYPT_STREAM_RC4, TEV_XML2_WR_FL_NO_INDENT, 0},
    {-1, TEV_XML2_WR_FL_NS, 0},
    {-1, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_NO_INDENT, 0},
    {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_MAC, TEV_XML2_PARSE_FL_MAC},
    {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_MAC_ALL, TEV_XML2_PARSE_FL_MAC_ALL},
    {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_MAC_ALL,
     TEV_XML2_PARSE_FL_MAC_ALL},
};

struct Stream {
  ke_fuzz::Stack st;
  tev_crypt_stream *cs = nullptr;
  Stream(int cipher, bool encrypt) {
    if (cipher < 0) return;
    cs = tev_crypt_stream_new(cipher, TEV_CRYPT_STREAM_FL_KEYGEN |
                                          (encrypt ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u), st);
    const char *k = tev_crypt_stream_keygen_ascii2key(kKey, st);
    if (!cs || !k || tev_crypt_stream_init(cs, k, 16) != 0) abort();
  }
  ~Stream() { tev_crypt_stream_free(cs); }
};

bool is_attr(int place) {
  return place == T_PLACE_BLOCK_ATTR || place == T_PLACE_MEMBER_ATTR ||
         place == T_PLACE_ROOT_ATTR || place == T_PLACE_LONE_ATTR ||
         place == T_PLACE_LONE_MEMBER_ATTR;
}

// Whether the writer may refuse value at place.
bool refusable(const std::string &v, int place) {
  if (is_attr(place) && v.size() > TEV_XML2_ATTR_MAX) return true;
  for (unsigned char c : v)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
  return false;
}

[[noreturn]] void fail(const char *what, const std::string &detail, tev_el_estack *st) {
  char *why = tev_err_join(st, "\n");
  fprintf(stderr, "%s %s\n%s\n", what, detail.c_str(), why ? why : "");
  tev_free(why);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  const Form &form = kForms[data[0] % (sizeof kForms / sizeof kForms[0])];
  const int chunk = kChunks[data[1] % (sizeof kChunks / sizeof kChunks[0])];
  const tev_xml2_el_desc *table = form.cipher < 0 ? t_doc_desc : t_doc_crypt_desc;

  t_doc *d = t_doc_with(T_PLACES, nullptr);
  std::string values[T_PLACES];
  bool may_refuse = false;
  {
    const char *p = reinterpret_cast<const char *>(data + 2);
    const char *end = reinterpret_cast<const char *>(data + size);
    for (int place = 0; place < T_PLACES; ++place) {
      values[place] = t_doc_value(d, place);
      if (p > end) continue;
      const char *nul = static_cast<const char *>(memchr(p, 0, static_cast<size_t>(end - p)));
      const char *stop = nul ? nul : end;
      values[place].assign(p, static_cast<size_t>(stop - p));
      t_doc_set_value(d, place, values[place].c_str());
      may_refuse = may_refuse || refusable(values[place], place);
      p = stop + 1;
    }
  }

  char *buf = nullptr;
  size_t blen = 0;
  FILE *f = open_memstream(&buf, &blen);
  if (!f) abort();
  ke_fuzz::Stack wst;
  int wrc;
  {
    Stream wr(form.cipher, true);
    wrc = tev_xml2_wr_crypt_f(f, d, table, 0, form.wflags, wr.cs, wst);
  }
  if (fclose(f) != 0) abort();
  if (wrc != 0) {
    if (!may_refuse) fail("the writer refused values it takes:", "", wst);
    if (!tev_err_has_code(wst, -1)) fail("a refusal without a message", "", wst);
  } else {
    auto *back = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
    ke_fuzz::Stack rst;
    Stream rd(form.cipher, false);
    if (I_tev_xml2_parse_chunked(buf, static_cast<int>(blen), chunk, back, table, form.rflags,
                                 rd.cs, 0, rst) != 0)
      fail("a written document does not read back:", std::string(buf, blen), rst);
    for (int place = 0; place < T_PLACES; ++place) {
      const char *got = t_doc_value(back, place);
      // Empty texts are not written (a mandatory one reads back empty).
      if (values[place] != (got ? got : ""))
        fail("a value does not read back as written at", t_place_name(place), rst);
    }
    t_doc_free(back);
  }
  free(buf);
  t_doc_free(d);
  return 0;
}

#include "tev_xml2_parse.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/random.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include "tev_base64.h"
#include "tev_crypt_stream.h"
#include "tev_file_nofollow.h"
#include "tev_num.h"
#include "tev_secret_mem.h"
#include "tev_sha256.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_expat_mem.h"
#include "tev_xml2_parse_info.h"
#include "tev_xml2_util.h"
#include "tev_xml2_wr.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The name after its prefix (the part after the first ':'); element names
// are short, so a loop costs less than a library call.
const char *strip_prefix(const char *name) {
  for (const char *p = name; *p; ++p)
    if (*p == ':') return p + 1;
  return name;
}

// Names are nearly always written as the tables spell them: the exact
// comparison first.
inline __attribute__((always_inline)) bool same(const char *a, const char *b) {
  const char *p = a, *q = b;
  while (*p && *p == *q) ++p, ++q;
  if (*p == *q) return true;
  // ASCII characters that differ in more than case (or an end against a
  // character) decide without lowering.
  const unsigned char x = static_cast<unsigned char>(*p), y = static_cast<unsigned char>(*q);
  if (x < 0x80 && y < 0x80 && (x | 0x20) != (y | 0x20)) return false;
  return x2::cmp_nocase(a, b) == 0;
}

// The name of raw after its prefix in *n, found in the same pass that
// measures raw: false when raw is longer than max characters.
bool scan_name(const char *raw, int max, const char **n) {
  const char *colon = nullptr, *p = raw;
  for (; *p; ++p)
    if (*p == ':' && !colon) colon = p;
  *n = colon ? colon + 1 : raw;
  return p - raw <= max;
}

// Whether name is longer than max characters.
bool longer_than(const char *name, int max) {
  for (int i = 0; i <= max; ++i)
    if (!name[i]) return false;
  return true;
}

// Whether n may be one of the reserved TEV_XML2_* names (compared ignoring
// case): a cheap test before the full comparisons of every element.
bool maybe_reserved(const char *n) { return (n[0] | 0x20) == 't'; }

// Whether the element name n closes the element of the list row row: its
// element is its name up to the ':'.
bool closes_list(const char *n, const tev_xml2_el_desc *row) {
  const char *colon = strchr(row->name, ':');
  const size_t len = colon ? static_cast<size_t>(colon - row->name) : strlen(row->name);
  return strlen(n) == len && x2::ncmp_nocase(n, row->name, len) == 0;
}

int line_of(const tev_xml2_parse_info *pi) {
  return static_cast<int>(XML_GetCurrentLineNumber(pi->parser) - pi->line_offset);
}

void set_failed(tev_xml2_parse_info *pi) {
  for (tev_xml2_parse_info *p = pi; p; p = p->parent) p->failed = 1;
}

// Pushes a located line and marks the state (and the states around it) failed.
void fail_parse(tev_xml2_parse_info *pi, int code, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));
void fail_parse(tev_xml2_parse_info *pi, int code, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char buf[4096];
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  tev_err_push_text(pi->estack, code, buf);
  set_failed(pi);
}

bool mac_takes_values(const tev_xml2_parse_info *pi) {
  return pi->mac_hdl && (pi->flags & (TEV_XML2_PARSE_FL_SUB | TEV_XML2_PARSE_FL_MAC_ALL |
                                      TEV_XML2_PARSE_FL_FINAL));
}

// Names and values enter the authentication code in document order; they are
// gathered in the outermost state (which blocks share) and hashed in runs,
// which gives the same digest as hashing each piece at once.
int mac_update(tev_xml2_parse_info *pi, const char *name, const char *text, size_t len) {
  tev_xml2_parse_info *root = pi;
  while (root->parent) root = root->parent;
  const size_t name_len = strlen(name);
  if (root->mac_len + name_len + len > tev_xml2_parse_info::kMacBuf) {
    // A piece longer than the buffer is hashed as it stands, after what the
    // buffer holds.
    if (tev_xml2_parse_mac_flush(root) ||
        (name_len + len > tev_xml2_parse_info::kMacBuf &&
         (tev_sha256_update(root->mac_hdl, name, static_cast<int>(name_len)) ||
          tev_sha256_update(root->mac_hdl, text, static_cast<int>(len))))) {
      fail_parse(pi, -1, "%s: tev_sha256_update() fails", TEV_LOC);
      return 1;
    }
    if (name_len + len > tev_xml2_parse_info::kMacBuf) return 0;
  }
  char *buf = root->mac_buf.get();
  memcpy(buf + root->mac_len, name, name_len);
  memcpy(buf + root->mac_len + name_len, text, len);
  root->mac_len += name_len + len;
  return 0;
}

// Parsers of finished documents, kept for the next documents of the thread:
// resetting a parser costs less than making a new one.
struct parser_pool {
  XML_Parser spare[2] = {nullptr, nullptr};
  ~parser_pool() {
    for (XML_Parser p : spare)
      if (p) XML_ParserFree(p);
  }
};
thread_local parser_pool t_parsers;

XML_Parser take_parser() {
  // The parsers' memory lists of the thread are made before its parser pool,
  // so that they outlast the parsers that the pool frees at the thread's end.
  const XML_Memory_Handling_Suite *memory = tev_xml2_expat_memory();
  for (XML_Parser &p : t_parsers.spare) {
    if (!p) continue;
    XML_Parser got = p;
    p = nullptr;
    if (XML_ParserReset(got, nullptr)) return got;
    XML_ParserFree(got);
  }
  return XML_ParserCreate_MM(nullptr, memory, nullptr);
}

void give_parser(XML_Parser parser) {
  for (XML_Parser &p : t_parsers.spare) {
    if (!p) {
      p = parser;
      return;
    }
  }
  XML_ParserFree(parser);
}

// The parser of the blocks of a finished document, kept open for the blocks
// of the thread's next document in the same encoding: each block is an
// element of its own inside the wrapper, so the stream carries on where the
// last block ended. It is given up after some documents, so that what names
// the documents brought along does not pile up in it.
struct block_parser {
  XML_Parser parser = nullptr;
  std::string encoding;
  int documents = 0;
  ~block_parser() {
    if (parser) XML_ParserFree(parser);
  }
};
thread_local block_parser t_blocks;
constexpr int kBlockParserDocuments = 64;

XML_Parser take_block_parser(const std::string &encoding) {
  if (!t_blocks.parser || t_blocks.encoding != encoding) {
    t_blocks.documents = 0;  // a new parser is started
    return nullptr;
  }
  XML_Parser p = t_blocks.parser;
  t_blocks.parser = nullptr;
  return p;
}

// Keeps the parser of the blocks state sub when its document was read
// without a fault and its last block is closed; else the parser is given up.
void keep_block_parser(tev_xml2_parse_info *sub) {
  const tev_xml2_parse_info *doc = sub->parent;
  const bool clean = !sub->failed && !doc->failed && !doc->block_open && sub->block_wrapper &&
                     sub->depth == sub->block_depth;
  if (t_blocks.parser) {
    give_parser(t_blocks.parser);
    t_blocks.parser = nullptr;
  }
  if (!clean || t_blocks.documents >= kBlockParserDocuments) {
    t_blocks.documents = 0;
    give_parser(sub->parser);
  } else {
    XML_SetUserData(sub->parser, nullptr);
    t_blocks.parser = sub->parser;
    t_blocks.encoding = sub->encoding;
    ++t_blocks.documents;
  }
  sub->parser = nullptr;
}

void free_state(tev_xml2_parse_info *pi) {
  if (!pi) return;
  free_state(pi->sub_pi);
  pi->sub_pi = nullptr;
  if (pi->flags & TEV_XML2_PARSE_FL_SECRET) {
    // Freed while the thread's blocks are wiped (parse_core).
    if (pi->parser) XML_ParserFree(pi->parser);
    pi->parser = nullptr;
    OPENSSL_cleanse(pi->val.data(), pi->val.size());
    if (pi->mac_buf) OPENSSL_cleanse(pi->mac_buf.get(), tev_xml2_parse_info::kMacBuf);
  }
  if (pi->parser && pi->parent) keep_block_parser(pi);
  if (pi->parser) give_parser(pi->parser);
  for (tev_xml2_parse_rec &r : pi->stack) tev_xml2_el_desc_free(r.member_row);
  tev_base64_stream_free(pi->b64_hdl);
  if (pi->own_cs) tev_crypt_stream_free(pi->cs);
  if (!pi->parent) tev_sha256_free(pi->mac_hdl);
  delete pi;
}

// Whether text holds ASCII only.
bool ascii_text(const char *text) {
  for (const char *p = text; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return true;
}

// Reads a 16-byte IV from the attribute IV of an element.
bool read_iv(tev_xml2_parse_info *pi, const char **attrs, const char *element, std::string &iv) {
  int failed = 0;
  // The writer puts IV first, as it spells it: then it is the one to take.
  const char *v = attrs && attrs[0] && strcmp(attrs[0], "IV") == 0 && ascii_text(attrs[1])
                      ? attrs[1]
                      : tev_xml2_attr_get("IV", attrs, pi->estack, &failed);
  if (failed) {
    fail_parse(pi, -1, "%s: tev_xml2_attr_get() fails", TEV_LOC);
    return false;
  }
  if (!v) {
    fail_parse(pi, -1, "%s: '%s' attribute for '%s' element missing", TEV_LOC, "IV", element);
    return false;
  }
  int n = -1;
  const unsigned char *bytes = tev_base64_decode(v, static_cast<int>(strlen(v)), &n);
  if (!bytes || n != 16) {
    fail_parse(pi, -1, "%s: IV blocklen %d (%d expected)", TEV_LOC, bytes ? n : -1, 16);
    return false;
  }
  iv.assign(reinterpret_cast<const char *>(bytes), 16);
  return true;
}

// The collected UTF-8 text in ISO-8859-1: *out points into pi->val (converted
// in place, which never makes it longer) and *len is its length.
bool collected_text(tev_xml2_parse_info *pi, const char *element, const char **out, size_t *len) {
  std::string &v = pi->val;
  size_t i = 0;
  const size_t n = v.size();
  // Plain ASCII (the common case) is passed over eight bytes at a time.
  for (uint64_t w; i + 8 <= n; i += 8) {
    memcpy(&w, v.data() + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  while (i < n && static_cast<unsigned char>(v[i]) < 0x80) ++i;
  if (i < n) {
    // As I_tev_xml2_utf8_2_iso8859 converts, in place: two-byte sequences
    // up to U+00FF become one byte, anything beyond Latin-1 is refused.
    // ASCII between the sequences moves eight bytes at a time (the output
    // never runs ahead of the input).
    auto *t = reinterpret_cast<unsigned char *>(v.data());
    size_t o = i;
    for (size_t k = i; k < n;) {
      uint64_t w;
      if (k + 8 <= n) {
        memcpy(&w, t + k, 8);
        if (!(w & 0x8080808080808080ull)) {
          memcpy(t + o, &w, 8);
          o += 8;
          k += 8;
          continue;
        }
      }
      const unsigned char b = t[k];
      if (b >= 0xC4 || (b >= 0xC0 && k + 1 >= n)) {
        fail_parse(pi, -1, "%s: tev_xml_utf8_2_iso8859() fails; element '%s'; line #%d; path: %s",
             TEV_LOC, element, line_of(pi), tev_xml2_parse_path(pi));
        return false;
      }
      if (b >= 0xC0) {
        t[o++] = static_cast<unsigned char>(((b << 6) | (t[k + 1] & 0x3F)) & 0xFF);
        k += 2;
      } else {
        t[o++] = b;
        ++k;
      }
    }
    v.resize(o);
  }
  *out = v.c_str();
  *len = v.size();
  return true;
}

}  // namespace

int tev_xml2_parse_mac_flush(tev_xml2_parse_info *pi) {
  if (!pi->mac_len) return 0;
  int rc = tev_sha256_update(pi->mac_hdl, pi->mac_buf.get(), static_cast<int>(pi->mac_len));
  pi->mac_len = 0;
  return rc;
}

const char *tev_xml2_parse_path(tev_xml2_parse_info *pi) {
  thread_local std::string path;
  path = TEV_XML2_MAIN;
  for (size_t i = 1; i < pi->stack.size(); ++i) {
    path += ">";
    path += pi->stack[i].row ? pi->stack[i].row->name : "?";
  }
  if (path.size() > 1000) path = "..." + path.substr(path.size() - 997);
  return path.c_str();
}

// Sets the attributes of a record from the element's attributes, in table order.
static int tev_xml2_parse_type_el_set_attr(tev_xml2_parse_info *pi, void *record,
                                           const tev_xml2_el_desc *table, const char **attrs,
                                           tev_el_estack *estack) {
  if (!attrs || !attrs[0]) return 0;
  // The first letters of the attributes' names (after a prefix), ignoring
  // case: a row whose name starts otherwise has none of them. A name that
  // starts with anything but an ASCII letter lets every row look.
  uint32_t firsts = 0;
  for (int i = 0; attrs[i]; i += 2) {
    const char *an = strip_prefix(attrs[i]);
    const unsigned char c = static_cast<unsigned char>(an[0]) | 0x20;
    firsts |= c >= 'a' && c <= 'z' ? 1u << (c - 'a') : ~0u;
  }
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type != TEV_XML2_EL_ATTR_STRING && row->type != TEV_XML2_EL_ATTR_DOUBLE &&
        row->type != TEV_XML2_EL_ATTR_LONG)
      continue;
    const unsigned char rc = static_cast<unsigned char>(row->name[0]) | 0x20;
    if (rc >= 'a' && rc <= 'z' && !(firsts & (1u << (rc - 'a')))) continue;
    int failed = 0;
    const char *v = tev_xml2_attr_get(row->name, attrs, estack, &failed);
    if (failed) {
      tev_err_push(estack, -1, "%s: tev_xml2_attr_get() fails", TEV_LOC);
      return 1;
    }
    if (!v) continue;
    switch (row->type) {
      case TEV_XML2_EL_ATTR_STRING: {
        char *&f = x2::str(record, row);
        tev_free(f);
        f = tev_strdup(v);
        break;
      }
      case TEV_XML2_EL_ATTR_DOUBLE:
        x2::dbl(record, row) = atof(v);
        break;
      default:
        x2::i32(record, row) = static_cast<int32_t>(atol(v));
        break;
    }
    if (pi && mac_takes_values(pi) && mac_update(pi, row->name, v, strlen(v))) return 1;
  }
  return 0;
}

static int check_mandatory(tev_xml2_parse_info *pi, const void *record,
                           const tev_xml2_el_desc *table, const char *element) {
  if (pi->flags & TEV_XML2_PARSE_FL_NO_MANDATORY) return 0;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (!(row->flags & TEV_XML2_FL_MANDATORY) || !x2::is_pointer_type(row->type)) continue;
    if (!x2::ptr(record, row)) {
      fail_parse(pi, -1, "%s: missing mandatory element '%s' in '%s'; near line #%d; path: '%s'",
           TEV_LOC, row->name, element, line_of(pi), tev_xml2_parse_path(pi));
      return 1;
    }
  }
  return 0;
}

static void XMLCALL tev_xml2_parse_start_element(void *ud, const XML_Char *raw,
                                                 const XML_Char **attrs);
static void XMLCALL tev_xml2_parse_end_element(void *ud, const XML_Char *raw);
static void XMLCALL tev_xml2_parse_char(void *ud, const XML_Char *s, int len);
static void XMLCALL tev_xml2_parse_text(void *ud, const XML_Char *s, int len);

namespace {

// Text reaches the handler only where it is kept: a simple element's value,
// the authentication code, the CDATA of a block. Elsewhere (the line breaks
// and indentation between elements) Expat has no handler to convert and
// hand it to.
inline __attribute__((always_inline)) void want_text(tev_xml2_parse_info *pi) {
  XML_CharacterDataHandler h = nullptr;
  if (pi->in_crypt && pi->block_open)
    h = pi->cdata_taken ? nullptr : tev_xml2_parse_char;
  else if ((pi->collecting && !pi->text_taken) || pi->in_mac)
    h = tev_xml2_parse_text;  // only gathered
  if (h == pi->text_handler) return;
  XML_SetCharacterDataHandler(pi->parser, h);
  pi->text_handler = h;
}

// The character of a predefined entity reference at p (after its '&'), with
// its length in *n; 0 for any other reference.
char predefined_entity(const char *p, const char *end, int *n) {
  const size_t room = static_cast<size_t>(end - p);
  switch (*p) {
    case 'a':
      if (room >= 4 && memcmp(p, "amp;", 4) == 0) return *n = 4, '&';
      if (room >= 5 && memcmp(p, "apos;", 5) == 0) return *n = 5, '\'';
      return 0;
    case 'l':
      return room >= 3 && memcmp(p, "lt;", 3) == 0 ? (*n = 3, '<') : 0;
    case 'g':
      return room >= 3 && memcmp(p, "gt;", 3) == 0 ? (*n = 3, '>') : 0;
    case 'q':
      return room >= 5 && memcmp(p, "quot;", 5) == 0 ? (*n = 5, '"') : 0;
    default:
      return 0;
  }
}

// The first '&' or carriage return in [q, stop), eight bytes at a time;
// stop when there is none.
const char *next_amp_or_cr(const char *q, const char *stop) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  for (uint64_t w; q + 8 <= stop; q += 8) {
    memcpy(&w, q, 8);
    const uint64_t amp = w ^ ('&' * kOnes), cr = w ^ ('\r' * kOnes);
    if ((((amp - kOnes) & ~amp) | ((cr - kOnes) & ~cr)) & kHigh) break;
  }
  while (q < stop && *q != '&' && *q != '\r') ++q;
  return q;
}

// Whether no byte of [q, stop) is one that Expat would refuse or hand over
// changed in a CDATA section holding Base64 text: only printable ASCII,
// tabs and line ends (which Base64 drops, changed or not) pass.
bool plain_cdata(const char *q, const char *stop) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  while (q < stop) {
    const char *lim = q + 8 <= stop ? q + 8 : stop;
    if (lim - q == 8) {
      uint64_t w;
      memcpy(&w, q, 8);
      const uint64_t odd = ((w - 0x20 * kOnes) & ~w) | ((w + kOnes) | w);  // < 0x20, >= 0x7F
      if (!(odd & kHigh)) {
        q = lim;
        continue;
      }
    }
    for (; q < lim; ++q) {
      const unsigned char c = static_cast<unsigned char>(*q);
      if ((c < 0x20 || c >= 0x7F) && c != '\n' && c != '\r' && c != '\t') return false;
    }
  }
  return true;
}

// The first '<', '&' or carriage return in [q, end), sixteen bytes at a
// time; end when there is none.
const char *next_special(const char *q, const char *end) {
#if defined(__SSE2__)
  const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), cr = _mm_set1_epi8('\r');
  for (; q + 16 <= end; q += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
    const int m = _mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)), _mm_cmpeq_epi8(v, cr)));
    if (m) return q + __builtin_ctz(static_cast<unsigned>(m));
  }
#endif
  while (q < end && *q != '<' && *q != '&' && *q != '\r') ++q;
  return q;
}

// The current event's bytes in Expat's buffer and what follows them there:
// false when Expat cannot tell or the event is not in the buffer.
bool event_bytes(tev_xml2_parse_info *pi, const char **p, int *count, const char **end) {
  int off = 0, size = 0;
  const char *buf = XML_GetInputContext(pi->parser, &off, &size);
  if (!buf) return false;
  *count = XML_GetCurrentByteCount(pi->parser);
  if (off < 0 || *count < 3 || size - off < *count) return false;
  *p = buf + off;
  *end = buf + size;
  return true;
}

// The Base64 text of the CDATA section whose opening is the current event,
// as it stands in Expat's buffer, when all of it is there and Expat takes it
// unchanged. Blocks are read where the document is in ISO-8859-1 or UTF-8,
// which both write Base64 as it stands.
bool cdata_after_event(tev_xml2_parse_info *pi, const char **text, size_t *len) {
  const char *p, *end;
  int count;
  if (!event_bytes(pi, &p, &count, &end)) return false;
  if (count != 9 || memcmp(p, "<![CDATA[", 9) != 0) return false;
  const char *t = p + count;
  // Base64 holds no ']': the first one is the section's close.
  const char *stop = static_cast<const char *>(memchr(t, ']', static_cast<size_t>(end - t)));
  if (!stop || end - stop < 3 || stop[1] != ']' || stop[2] != '>' || !plain_cdata(t, stop))
    return false;
  *text = t;
  *len = static_cast<size_t>(stop - t);
  return true;
}

// The text of the element whose start tag is the current event, taken as it
// stands in Expat's buffer up to the next '<' when all of it is there, into
// pi->taken. The text of an ISO-8859-1 document is taken so instead of
// through a handler: Expat would convert it to UTF-8 only for the reader to
// convert it back. `raw` is the element's name: an event inside an entity's
// replacement text points at the reference instead.
//
// Predefined entity references are replaced; any other reference or a
// carriage return (which Expat hands over changed) leaves the text to the
// handler. Bytes that Expat refuses need no look: Expat fails the document
// before the element's end, where the text would be used.
bool text_after_event(tev_xml2_parse_info *pi, const char *raw) {
  const char *p, *end;
  int count;
  if (!event_bytes(pi, &p, &count, &end)) return false;
  // "<name" followed by a blank or '>', and not an empty-element tag.
  if (p[0] != '<' || p[count - 1] != '>' || p[count - 2] == '/') return false;
  const char *x = p + 1, *r = raw;
  while (*r && *x == *r) ++x, ++r;  // the tag ends with '>': x stays inside it
  const char c = *x;
  if (*r || (c != '>' && c != ' ' && c != '\t' && c != '\n' && c != '\r')) return false;
  const char *t = p + count;
  const char *q = next_special(t, end);  // the text up to q is taken as it stands
  const char *stop = q;
  if (q < end && *q != '<') stop = static_cast<const char *>(memchr(q, '<', static_cast<size_t>(end - q)));
  if (!stop || stop + 1 >= end || stop[1] != '/') return false;
  const size_t length = static_cast<size_t>(stop - t);
  if (pi->taken.size() <= length) pi->taken.resize(length + 64);
  char *const base = pi->taken.data();
  memcpy(base, t, static_cast<size_t>(q - t));
  char *o = base + (q - t);
  for (const char *in = q; in < stop;) {
    if (*in == '\r') return false;
    int k = 0;  // *in is '&'
    const char ch = predefined_entity(in + 1, stop, &k);
    if (!ch) return false;
    *o++ = ch;
    in += 1 + k;
    const char *next = next_amp_or_cr(in, stop);
    memcpy(o, in, static_cast<size_t>(next - in));
    o += next - in;
    in = next;
  }
  *o = 0;
  pi->taken_len = static_cast<size_t>(o - base);
  return true;
}

// Whether an encoding name is ISO-8859-1 as Expat reads it.
bool is_latin1(const char *encoding) {
  return encoding && strcasecmp(encoding, "ISO-8859-1") == 0;
}

void root_element(tev_xml2_parse_info *pi, const char *n, const char **attrs) {
  if (!same(n, TEV_XML2_MAIN)) {
    fail_parse(pi, -1, "%s: enclosing element must be %s (found '%.200s' at line #%d)", TEV_LOC,
         TEV_XML2_MAIN, n, line_of(pi));
    return;
  }
  tev_xml2_parse_rec &top = pi->stack.front();
  const tev_xml2_el_desc *row = I_tev_xml2_el_desc_lookup(TEV_XML2_MAIN, top.table, 0);
  if (row && row->type == TEV_XML2_EL_RECORD && row->fp_new) {
    void *&field = x2::ptr(top.record, row);
    if (field && row->fp_free) row->fp_free(field);
    field = row->fp_new(attrs, pi->estack);
    if (!field) {
      fail_parse(pi, -1, "%s: new function for element '%s' fails; line #%d; path: '%s'", TEV_LOC,
           TEV_XML2_MAIN, line_of(pi), tev_xml2_parse_path(pi));
      return;
    }
    if (tev_xml2_parse_type_el_set_attr(nullptr, field, row->sub_table, attrs, pi->estack)) {
      fail_parse(pi, -1, "%s: tev_xml2_parse_type_el_set_attr() element '%s' fails; line #%d; path: '%s'",
           TEV_LOC, TEV_XML2_MAIN, line_of(pi), tev_xml2_parse_path(pi));
      return;
    }
  }
  int failed = 0;
  if (pi->flags & TEV_XML2_PARSE_FL_LIST_SORT) {
    const char *ls = tev_xml2_attr_get("LIST_SORT", attrs, pi->estack, &failed);
    if (ls) {
      if (x2::coll(ls, "alnum") == 0) {
        pi->list_sort = 0;
      } else if (x2::coll(ls, "num") == 0) {
        pi->list_sort = 1;
      } else {
        fail_parse(pi, -1, "%s: unsupported value for 'list_sort'attribute '%.200s'", TEV_LOC, ls);
        return;
      }
    }
  }
  const char *ci = tev_xml2_attr_get("CRYPTINFO", attrs, pi->estack, &failed);
  if (failed) {
    fail_parse(pi, -1, "%s: tev_xml2_attr_get() fails", TEV_LOC);
    return;
  }
  if (ci && !(pi->flags & TEV_XML2_PARSE_FL_NO_CRYPT)) {
    std::string text = ci;
    if (tev_xml2_parse_cryptinfo(pi, text.c_str())) {
      fail_parse(pi, -1, "%s: tev_xml_parse_cryptinfo() fails", TEV_LOC);
    }
  }
}

void start_block(tev_xml2_parse_info *pi, const char **attrs) {
  if (pi->flags & (TEV_XML2_PARSE_FL_NO_CRYPT | TEV_XML2_PARSE_FL_SUB)) {
    // Lines of a block count from its own start, as if it were a document
    // of its own with the element on line 2.
    if ((pi->flags & TEV_XML2_PARSE_FL_SUB) && pi->depth == pi->block_depth + 1) {
      const unsigned long line = XML_GetCurrentLineNumber(pi->parser);
      pi->line_offset = line >= 2 ? line - 2 : 0;
    }
    pi->in_crypt = 1;
    return;
  }
  if (!pi->cs_main) {
    fail_parse(pi, -1, "%s: '%s' element found without crypt stream handler", TEV_LOC, TEV_XML2_CRYPT);
    return;
  }
  if (pi->in_crypt) {
    fail_parse(pi, -1, "%s: '%s' inside '%s'; line #%d", TEV_LOC, TEV_XML2_CRYPT, TEV_XML2_CRYPT,
         line_of(pi));
    return;
  }
  pi->iv.clear();
  if (tev_crypt_stream_get_cipher(pi->cs_main) == TEV_CRYPT_STREAM_AES &&
      !read_iv(pi, attrs, TEV_XML2_CRYPT, pi->iv))
    return;
  pi->in_crypt = 1;
}

// Feeds deciphered text of the block into its sub-parser.
void feed_block(tev_xml2_parse_info *pi, const char *data, int n, bool plain, bool final) {
  if (tev_xml2_xml_parse(pi->sub_pi, data, n, plain, final)) set_failed(pi);
}

// Base64 text of the open block: decoded, and each full piece deciphered
// into the block's parser.
void block_text(tev_xml2_parse_info *pi, const char *s, int len) {
  int off = 0;
  while (off < len && !pi->failed) {
    int used = 0, n = 0;
    const char *block = tev_base64_stream_push_text(pi->b64_hdl, s + off, len - off, &used, &n);
    off += used;
    if (block && n > 0) {
      // The block lies in a per-thread buffer that the sub-parser may
      // reuse: it is deciphered out of it before the parse.
      feed_block(pi, block, n, false, false);
    }
  }
}

// The state of the blocks of the document of pi, ready for the next block.
// All blocks of a document go through one parser, one after the other, each
// as an element of its own inside a wrapper element; setting up a parser per
// block cost more than reading the block.
tev_xml2_parse_info *reset_block_state(tev_xml2_parse_info *pi, tev_xml2_parse_info *sub);

tev_xml2_parse_info *block_state(tev_xml2_parse_info *pi) {
  tev_xml2_parse_info *sub = pi->sub_pi;
  if (!sub) {
    sub = new tev_xml2_parse_info;
    sub->parent = pi;
    // The blocks' text is in the encoding of the document around them.
    sub->encoding = pi->encoding.empty() ? std::string("ISO-8859-1") : pi->encoding;
    sub->latin1 = is_latin1(sub->encoding.c_str());
    sub->utf8 = strcasecmp(sub->encoding.c_str(), "UTF-8") == 0;
    sub->parser = take_block_parser(sub->encoding);
    const bool primed = sub->parser != nullptr;
    if (!primed) sub->parser = take_parser();
    if (!sub->parser) {
      delete sub;
      fail_parse(pi, -1, "%s: XML_ParserCreate() fails", TEV_LOC);
      return nullptr;
    }
    if (!primed && pi->hash_salt) XML_SetHashSalt(sub->parser, pi->hash_salt);
    sub->block_wrapper = primed;
    sub->estack = pi->estack;
    sub->cs_main = pi->cs_main;
    sub->cs = pi->cs;
    sub->mac_hdl = pi->mac_hdl;
    sub->flags = pi->flags | TEV_XML2_PARSE_FL_SUB;
    XML_SetUserData(sub->parser, sub);
    XML_SetElementHandler(sub->parser, tev_xml2_parse_start_element, tev_xml2_parse_end_element);
    XML_SetCharacterDataHandler(sub->parser, nullptr);
    pi->sub_pi = sub;
    if (primed) return reset_block_state(pi, sub);
    XML_SetParamEntityParsing(sub->parser, XML_PARAM_ENTITY_PARSING_NEVER);
    std::string prime = "<?xml version=\"1.0\" encoding=\"" + sub->encoding +
                        "\"?>\n<" TEV_XML2_CRYPT "_STREAM>";
    if (tev_xml2_xml_parse(sub, prime.data(), static_cast<int>(prime.size()), true, false)) {
      set_failed(pi);
      return nullptr;
    }
  }
  return reset_block_state(pi, sub);
}

// The state of the blocks sub of pi, made ready for the next block.
tev_xml2_parse_info *reset_block_state(tev_xml2_parse_info *pi, tev_xml2_parse_info *sub) {
  for (tev_xml2_parse_rec &r : sub->stack) tev_xml2_el_desc_free(r.member_row);
  sub->stack.clear();
  sub->el_stack.clear();
  sub->val.clear();
  sub->collecting = false;
  sub->text_taken = false;
  sub->cdata_taken = false;
  sub->in_mac = false;
  sub->in_crypt = 0;
  sub->closing_block = false;
  sub->depth = pi->depth;
  sub->block_depth = pi->depth;
  sub->verbosity = pi->verbosity;
  sub->list_sort = pi->list_sort;
  sub->cs = pi->cs;
  sub->flags = pi->flags | TEV_XML2_PARSE_FL_SUB;
  want_text(sub);
  tev_xml2_parse_rec top = pi->stack.back();
  top.member_row = nullptr;
  sub->stack.push_back(top);
  return sub;
}

// The block's own tags around its deciphered text.
constexpr char kBlockOpen[] = "<" TEV_XML2_CRYPT ">\n";
constexpr char kBlockClose[] = "</" TEV_XML2_CRYPT ">";

// Whether the block that pi's state of blocks has read is closed.
bool block_closed(tev_xml2_parse_info *pi) {
  if (pi->sub_pi->depth == pi->sub_pi->block_depth) return true;
  fail_parse(pi, -1, "%s: '%s' block not closed; line #%d", TEV_LOC, TEV_XML2_CRYPT, line_of(pi));
  return false;
}

// The block is over: the text after it is the document's again.
void block_done(tev_xml2_parse_info *pi) {
  pi->block_open = false;
  pi->cdata_taken = false;
  pi->block_read = false;
  want_text(pi);
}

// The whole Base64 text of the open block: decoded, deciphered straight
// into the block parser's buffer between the block's own tags, and parsed in
// one call.
void read_whole_block(tev_xml2_parse_info *pi, const char *text, size_t len) {
  tev_xml2_parse_info *sub = pi->sub_pi;
  thread_local std::string bytes;
  bytes.resize(len / 4 * 3 + 2);
  const int n = tev_base64_decode_text(text, len, reinterpret_cast<unsigned char *>(bytes.data()));
  if (n < 0) {
    fail_parse(pi, -1, "%s: broken Base64 in '%s'; line #%d", TEV_LOC, TEV_XML2_CRYPT, line_of(pi));
    return;
  }
  constexpr int kOpen = sizeof kBlockOpen - 1, kClose = sizeof kBlockClose - 1;
  const bool aes = tev_crypt_stream_get_cipher(pi->cs) == TEV_CRYPT_STREAM_AES;
  // Room for the text, what the cipher may hold back, and the final block.
  auto *buf = static_cast<char *>(XML_GetBuffer(sub->parser, kOpen + n + 32 + kClose));
  if (!buf) {
    fail_parse(pi, -1, "%s: XML_GetBuffer() fails", TEV_LOC);
    return;
  }
  memcpy(buf, kBlockOpen, kOpen);
  unsigned clear = static_cast<unsigned>(n) + 16;
  if (tev_crypt_stream_process(pi->cs, bytes.data(), n, buf + kOpen, &clear)) {
    fail_parse(pi, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
    return;
  }
  if (aes) {
    unsigned fin = 16;
    if (tev_crypt_stream_process(pi->cs, nullptr, 0, buf + kOpen + clear, &fin)) {
      fail_parse(pi, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
      return;
    }
    clear += fin;
    sub->flags |= TEV_XML2_PARSE_FL_FINAL;
  }
  char *close = buf + kOpen + clear;
  memcpy(close, kBlockClose, kClose);
  sub->block_close_at = close;
  const XML_Status status =
      XML_ParseBuffer(sub->parser, kOpen + static_cast<int>(clear) + kClose, XML_FALSE);
  sub->block_close_at = nullptr;
  if (status == XML_STATUS_ERROR) {
    if (!sub->failed)
      fail_parse(sub, -1, "%s: sub XML_Parse() fails; %s at line %d", TEV_LOC,
                 XML_ErrorString(XML_GetErrorCode(sub->parser)), line_of(sub));
    set_failed(pi);
    return;
  }
  if (sub->failed) {
    tev_err_push(pi->estack, -1, "%s: internal error in parser", TEV_LOC);
    set_failed(pi);
    return;
  }
  if (block_closed(pi)) pi->block_read = true;
}

void XMLCALL tev_xml2_parse_cdata_start(void *ud) {
  auto *pi = static_cast<tev_xml2_parse_info *>(ud);
  if (pi->failed || !pi->in_crypt) return;
  if (pi->flags & (TEV_XML2_PARSE_FL_NO_CRYPT | TEV_XML2_PARSE_FL_SUB)) return;
  if (pi->block_open) {
    fail_parse(pi, -1, "%s: second CDATA section in '%s'; line #%d", TEV_LOC, TEV_XML2_CRYPT, line_of(pi));
    return;
  }
  if (!pi->cs) {
    fail_parse(pi, -1, "%s: encypted data found but no crypt_stream handle passed", TEV_LOC);
    return;
  }
  if (!pi->cs_main) {
    fail_parse(pi, -1, "%s: missing cs_main", TEV_LOC);
    return;
  }
  if (pi->stack.back().member_row) {
    fail_parse(pi, -1, "%s: '%s' not allowed in a list; line #%d; path: '%s'", TEV_LOC, TEV_XML2_CRYPT,
         line_of(pi), tev_xml2_parse_path(pi));
    return;
  }
  if (tev_crypt_stream_get_cipher(pi->cs_main) == TEV_CRYPT_STREAM_AES) {
    if (pi->iv.size() != 16) {
      fail_parse(pi, -1, "%s: missing iv", TEV_LOC);
      return;
    }
    if (!tev_crypt_stream_init_iv(pi->cs, pi->iv.data(), 16)) {
      fail_parse(pi, -1, "%s: tev_crypt_stream_init_iv() fails", TEV_LOC);
      return;
    }
    if (!pi->cs_main->key ||
        tev_crypt_stream_init(pi->cs, reinterpret_cast<const char *>(pi->cs_main->key), 16)) {
      fail_parse(pi, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
      return;
    }
  }
  tev_xml2_parse_info *sub = block_state(pi);
  if (!sub) return;
  pi->block_open = true;
  // The block's Base64 text is taken from Expat's buffer when all of it is
  // there (ASCII, which every encoding read here writes as it stands), and
  // read at once.
  const char *text;
  size_t len;
  if ((pi->latin1 || pi->utf8) && cdata_after_event(pi, &text, &len)) {
    pi->cdata_taken = true;
    want_text(pi);
    read_whole_block(pi, text, len);
    return;
  }
  want_text(pi);
  // Else the text comes piece by piece through the handler. One decoder
  // serves the blocks of the document; each block leaves it empty.
  if (!pi->b64_hdl) pi->b64_hdl = tev_base64_stream_new(TEV_BASE64_DECODE);
  pi->b64_hdl->len = 0;
  feed_block(pi, kBlockOpen, static_cast<int>(sizeof kBlockOpen - 1), true, false);
}

void XMLCALL tev_xml2_parse_cdata_end(void *ud) {
  auto *pi = static_cast<tev_xml2_parse_info *>(ud);
  if (pi->failed || !pi->block_open) return;
  if (pi->block_read) {
    block_done(pi);
    return;
  }
  int n = 0;
  const char *rest = tev_base64_stream_flush(pi->b64_hdl, &n);
  if (n < 0) {
    fail_parse(pi, -1, "%s: broken Base64 in '%s'; line #%d", TEV_LOC, TEV_XML2_CRYPT, line_of(pi));
    return;
  }
  if (rest && n > 0) feed_block(pi, rest, n, false, false);
  if (pi->failed) return;
  if (tev_crypt_stream_get_cipher(pi->cs) == TEV_CRYPT_STREAM_AES) {
    char fin[32];
    unsigned flen = sizeof fin;
    if (tev_crypt_stream_process(pi->cs, nullptr, 0, fin, &flen)) {
      fail_parse(pi, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
      return;
    }
    pi->sub_pi->flags |= TEV_XML2_PARSE_FL_FINAL;
    feed_block(pi, fin, static_cast<int>(flen), true, false);
    if (pi->failed) return;
  }
  pi->sub_pi->closing_block = true;
  feed_block(pi, kBlockClose, static_cast<int>(sizeof kBlockClose - 1), true, false);
  pi->sub_pi->closing_block = false;
  if (pi->failed) return;
  if (!block_closed(pi)) return;
  block_done(pi);
}

void XMLCALL xml_decl(void *ud, const XML_Char *, const XML_Char *encoding, int) {
  auto *pi = static_cast<tev_xml2_parse_info *>(ud);
  pi->encoding.clear();
  pi->latin1 = is_latin1(encoding);
  pi->utf8 = !encoding || strcasecmp(encoding, "UTF-8") == 0;
  if (!encoding) return;
  for (const char *p = encoding; *p; ++p) {
    char c = *p;
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return;
  }
  pi->encoding = encoding;
}

}  // namespace

static void XMLCALL tev_xml2_parse_start_element(void *ud, const XML_Char *raw,
                                                 const XML_Char **attrs) {
  auto *pi = static_cast<tev_xml2_parse_info *>(ud);
  if (pi->failed) return;
  if (!pi->block_wrapper && (pi->flags & TEV_XML2_PARSE_FL_SUB)) {
    pi->block_wrapper = true;  // the element around the blocks of a document
    return;
  }
  pi->depth++;
  const char *n;
  if (!scan_name(raw, TEV_XML2_PARSE_MAX_NAME, &n)) {
    fail_parse(pi, -1, "%s: element name longer than %d characters; line #%d; path: '%s'", TEV_LOC,
         TEV_XML2_PARSE_MAX_NAME, line_of(pi), tev_xml2_parse_path(pi));
    return;
  }
  for (int i = 0; attrs && attrs[i]; i += 2) {
    if (longer_than(attrs[i], TEV_XML2_PARSE_MAX_NAME)) {
      fail_parse(pi, -1, "%s: attribute name longer than %d characters; element '%.200s'; line #%d",
           TEV_LOC, TEV_XML2_PARSE_MAX_NAME, n, line_of(pi));
      return;
    }
  }
  if (pi->depth > TEV_XML2_PARSE_MAX_DEPTH) {
    fail_parse(pi, -1, "%s: elements nested deeper than %d; line #%d; path: '%s'", TEV_LOC,
         TEV_XML2_PARSE_MAX_DEPTH, line_of(pi), tev_xml2_parse_path(pi));
    return;
  }
  if (pi->depth == 1 && !(pi->flags & TEV_XML2_PARSE_FL_SUB)) {
    root_element(pi, n, attrs);
    return;
  }
  // Everything inside a skipped element is skipped.
  if (!pi->el_stack.empty() && !pi->el_stack.back().row) {
    pi->el_stack.push_back({nullptr, n, nullptr});
    return;
  }
  // A text or number element holds text only: an element inside it would fill
  // the same field a second time.
  if (!pi->el_stack.empty() && pi->el_stack.back().row->type <= TEV_XML2_EL_INT64) {
    fail_parse(pi, -1, "%s: element '%.200s' inside the simple element '%s'; line #%d; path: '%s'",
         TEV_LOC, n, pi->el_stack.back().row->name, line_of(pi), tev_xml2_parse_path(pi));
    return;
  }
  const bool reserved = maybe_reserved(n);
  if (reserved && same(n, TEV_XML2_MAIN)) {
    fail_parse(pi, -1, "%s: '%s' only allowed as a wrapper (found at line #%d)", TEV_LOC, TEV_XML2_MAIN,
         line_of(pi));
    return;
  }
  if (reserved && same(n, TEV_XML2_CRYPT)) {
    start_block(pi, attrs);
    return;
  }
  if (reserved && same(n, TEV_XML2_CRYPT_MAC) && !(pi->flags & TEV_XML2_PARSE_FL_SUB)) {
    if (!pi->mac_hdl) {
      pi->el_stack.push_back({nullptr, n, nullptr});
      return;
    }
    if (!read_iv(pi, attrs, TEV_XML2_CRYPT_MAC, pi->mac_iv)) return;
    pi->in_mac = true;
    pi->val.clear();
    want_text(pi);
    return;
  }
  tev_xml2_parse_rec &top = pi->stack.back();
  const tev_xml2_el_desc *row;
  void *rec;
  if (top.member_row) {
    if (!same(n, top.member_row->name)) {
      fail_parse(pi, -1, "%s: invalid list member '%.200s' for list '%s'; line #%d; path: '%s'", TEV_LOC,
           n, top.row->name, line_of(pi), tev_xml2_parse_path(pi));
      return;
    }
    xml2_list *node = tev_xml2_el_list_new();
    top.last->next = node;
    top.last = node;
    row = top.member_row;
    rec = node;
  } else {
    // Elements come in table order: try the row after the last one found first.
    row = nullptr;
    if (top.next && top.next->name && top.next->type <= TEV_XML2_EL_STRLIST &&
        same(top.next->name, n))
      row = top.next;
    if (!row) row = I_tev_xml2_el_desc_lookup(n, top.table, 0);
    if (row) top.next = row + 1;
    if (!row) {
      if (pi->flags & TEV_XML2_PARSE_FL_IGN_UNKNOWN) {
        pi->el_stack.push_back({nullptr, n, nullptr});
        return;
      }
      fail_parse(pi, -1, "%s: undefined element tag '%.200s'; line #%d; path: '%s'", TEV_LOC, n,
           line_of(pi), tev_xml2_parse_path(pi));
      return;
    }
    rec = top.record;
  }
  if (row->type < TEV_XML2_EL_STRING || row->type > TEV_XML2_EL_STRLIST) {
    fail_parse(pi, -1, "%s: element '%s' described by a row of type %d; line #%d; path: '%s'", TEV_LOC,
         row->name, row->type, line_of(pi), tev_xml2_parse_path(pi));
    return;
  }
  {
    tev_xml2_parse_el &el = pi->el_stack.emplace_back();
    el.row = row;
    el.record = rec;
  }
  switch (row->type) {
    case TEV_XML2_EL_STRING:
      if (x2::str(rec, row)) {
        fail_parse(pi, -1, "%s: element '%s' already set; line #%d; path: '%s'", TEV_LOC, row->name,
             line_of(pi), tev_xml2_parse_path(pi));
        return;
      }
      [[fallthrough]];
    case TEV_XML2_EL_DOUBLE:
    case TEV_XML2_EL_INT:
    case TEV_XML2_EL_INT64: {
      pi->collecting = true;
      pi->val.clear();
      pi->text_taken = pi->latin1 && text_after_event(pi, raw);
      want_text(pi);
      break;
    }
    case TEV_XML2_EL_RECORD: {
      void *&field = x2::ptr(rec, row);
      if (field) {
        fail_parse(pi, -1, "%s: element '%s' already set; line #%d; path: '%s'", TEV_LOC, row->name,
             line_of(pi), tev_xml2_parse_path(pi));
        return;
      }
      void *sub = row->fp_new ? row->fp_new(attrs, pi->estack) : nullptr;
      if (!sub) {
        fail_parse(pi, -1, "%s: new function for element '%s' fails; line #%d; path: '%s'", TEV_LOC,
             row->name, line_of(pi), tev_xml2_parse_path(pi));
        return;
      }
      field = sub;
      if (tev_xml2_parse_type_el_set_attr(pi, sub, row->sub_table, attrs, pi->estack)) {
        fail_parse(pi, -1,
             "%s: tev_xml2_parse_type_el_set_attr() element '%s' fails; line #%d; path: '%s'",
             TEV_LOC, row->name, line_of(pi), tev_xml2_parse_path(pi));
        return;
      }
      tev_xml2_parse_rec entry;
      entry.row = row;
      entry.record = sub;
      entry.table = row->sub_table;
      pi->stack.push_back(entry);
      break;
    }
    case TEV_XML2_EL_LIST:
    case TEV_XML2_EL_STRLIST: {
      const char *colon = strchr(row->name, ':');
      if (!colon || (row->type == TEV_XML2_EL_LIST && (!row->fp_new || !row->sub_table))) {
        fail_parse(pi, -1, "%s: internal error missing ':' in list desc '%s'", TEV_LOC, row->name);
        return;
      }
      xml2_list *&field = x2::list(rec, row);
      if (field) {  // a repeated list replaces the list read so far
        tev_xml2_el_list_free(field, row->type == TEV_XML2_EL_LIST ? row->fp_free : tev_free);
        field = nullptr;
      }
      tev_xml2_el_desc *member = tev_xml2_el_desc_new();
      member->name = tev_strdup(colon + 1);
      member->type = row->type == TEV_XML2_EL_LIST ? TEV_XML2_EL_RECORD : TEV_XML2_EL_STRING;
      member->offset = 0;
      member->fp_new = row->fp_new;
      member->fp_free = row->fp_free;
      member->sub_table = row->sub_table;
      member->flags = row->flags;
      tev_xml2_parse_rec entry;
      entry.row = row;
      entry.record = rec;
      entry.table = row->sub_table;
      entry.head = tev_xml2_el_list_new();
      entry.last = entry.head;
      entry.member_row = member;
      field = entry.head;
      pi->stack.push_back(entry);
      break;
    }
  }
}

// Whether the current event of the state of blocks pi is the block's own
// end tag, which the reader put after the deciphered text.
static bool at_block_close(tev_xml2_parse_info *pi) {
  if (!pi->block_close_at) return false;
  int off = 0, size = 0;
  const char *buf = XML_GetInputContext(pi->parser, &off, &size);
  return buf && buf + off == pi->block_close_at;
}

static void XMLCALL tev_xml2_parse_end_element(void *ud, const XML_Char *raw) {
  auto *pi = static_cast<tev_xml2_parse_info *>(ud);
  if (pi->failed) return;
  pi->depth--;
  const char *n = strip_prefix(raw);
  // Only the reader itself ends a block: text that closes the block's element
  // early would put what follows outside the block.
  if ((pi->flags & TEV_XML2_PARSE_FL_SUB) && pi->depth <= pi->block_depth && !pi->closing_block &&
      !at_block_close(pi)) {
    fail_parse(pi, -1, "%s: '%.200s' ends the '%s' block early; line #%d", TEV_LOC, n, TEV_XML2_CRYPT,
         line_of(pi));
    return;
  }
  const bool reserved = maybe_reserved(n);
  if (pi->in_mac && reserved && same(n, TEV_XML2_CRYPT_MAC)) {
    pi->in_mac = false;
    want_text(pi);
    const char *text;
    size_t len;
    if (!collected_text(pi, TEV_XML2_CRYPT_MAC, &text, &len)) return;
    pi->mac.assign(text, len);
    pi->has_mac = true;
    return;
  }
  if (pi->in_crypt && reserved && same(n, TEV_XML2_CRYPT)) {
    pi->in_crypt = 0;
    want_text(pi);
    return;
  }
  if (pi->el_stack.empty()) {
    if (!same(n, TEV_XML2_MAIN)) {
      fail_parse(pi, -1, "%s: internal error; '%.200s' passed; '%s' expected", TEV_LOC, n, TEV_XML2_MAIN);
      return;
    }
    if (!(pi->flags & TEV_XML2_PARSE_FL_SUB)) {
      const tev_xml2_parse_rec &top = pi->stack.back();
      if (check_mandatory(pi, top.record, top.table, TEV_XML2_MAIN))
        tev_err_push(pi->estack, -1, "%s: tev_xml2_parse_check_mandatory() fails", TEV_LOC);
    }
    return;
  }
  const tev_xml2_parse_el &back = pi->el_stack.back();
  if (!back.row) {
    if (!same(n, back.unknown_name.c_str()))
      fail_parse(pi, -1, "%s: internal error; '%.200s' passed; '%.200s' expected", TEV_LOC, n,
           back.unknown_name.c_str());
    pi->el_stack.pop_back();
    return;
  }
  const struct {
    const tev_xml2_el_desc *row;
    void *record;
  } el = {back.row, back.record};
  pi->el_stack.pop_back();
  const tev_xml2_el_desc *row = el.row;
  // Expat has matched the end tag with the start tag, whose name matched the
  // row: only a list's row, found by the name before its ':', needs a look.
  if ((row->type == TEV_XML2_EL_LIST || row->type == TEV_XML2_EL_STRLIST) && !closes_list(n, row)) {
    std::string expected = row->name;
    expected = expected.substr(0, expected.find(':'));
    fail_parse(pi, -1, "%s: internal error; '%.200s' passed; '%s' expected", TEV_LOC, n, expected.c_str());
    return;
  }
  switch (row->type) {
    case TEV_XML2_EL_STRING:
    case TEV_XML2_EL_DOUBLE:
    case TEV_XML2_EL_INT:
    case TEV_XML2_EL_INT64: {
      pi->collecting = false;
      const bool taken = pi->text_taken;
      pi->text_taken = false;
      want_text(pi);
      const char *text;
      size_t len;
      if (taken) {
        text = pi->taken.data();
        len = pi->taken_len;
      } else if (!collected_text(pi, row->name, &text, &len)) {
        return;
      }
      if (mac_takes_values(pi) && len && mac_update(pi, n, text, len)) return;
      if (row->type == TEV_XML2_EL_STRING) {
        if (!len) {
          // An element without text leaves the field null; a mandatory
          // text, which the writer always writes, is read back empty.
          if (row->flags & TEV_XML2_FL_MANDATORY) x2::str(el.record, row) = tev_strdup("");
          break;
        }
        char *value;
        if (row->flags & TEV_XML2_FL_SECRET) {
          value = static_cast<char *>(tev_secret_malloc(len + 1));
          memcpy(value, text, len + 1);
        } else if ((pi->flags & TEV_XML2_PARSE_FL_THOUSANDS) && (row->flags & TEV_XML2_FL_AMOUNT)) {
          value = tev_strdup(tev_str_thousands(text));
        } else {
          value = static_cast<char *>(tev_malloc(len + 1));
          memcpy(value, text, len + 1);
        }
        if (pi->flags & TEV_XML2_PARSE_FL_RTRIM) tev_str_rtrim(value);
        x2::str(el.record, row) = value;
        break;
      }
      if (!len) {
        fail_parse(pi, -1, "%s: number element '%s' without value; line #%d; path: '%s'", TEV_LOC,
             row->name, line_of(pi), tev_xml2_parse_path(pi));
        return;
      }
      if (row->type == TEV_XML2_EL_DOUBLE)
        x2::dbl(el.record, row) = atof(text);
      else if (row->type == TEV_XML2_EL_INT)
        x2::i32(el.record, row) = static_cast<int32_t>(atol(text));
      else
        x2::i64(el.record, row) = tev_atoll(text);
      break;
    }
    case TEV_XML2_EL_RECORD: {
      tev_xml2_parse_rec top = pi->stack.back();
      if (check_mandatory(pi, top.record, top.table, row->name)) {
        tev_err_push(pi->estack, -1, "%s: tev_xml2_parse_check_mandatory() fails", TEV_LOC);
        return;
      }
      pi->stack.pop_back();
      break;
    }
    case TEV_XML2_EL_LIST:
    case TEV_XML2_EL_STRLIST: {
      tev_xml2_parse_rec top = pi->stack.back();
      pi->stack.pop_back();
      xml2_list *first = top.head->next;
      if (first && (row->flags & TEV_XML2_FL_SORTED) && pi->list_sort != 2) {
        if (pi->verbosity > 0) fprintf(stderr, "%s: sort '%s'\n", TEV_LOC, row->name);
        tev_xml2_el_list_sort(first, pi->list_sort, row->sub_table, pi->verbosity);
      }
      x2::list(top.record, row) = first;
      tev_free(top.head);
      tev_xml2_el_desc_free(top.member_row);
      break;
    }
  }
}

static void XMLCALL tev_xml2_parse_char(void *ud, const XML_Char *s, int len) {
  auto *pi = static_cast<tev_xml2_parse_info *>(ud);
  if (pi->failed) return;
  if (pi->in_crypt && pi->block_open) {
    block_text(pi, s, len);
    return;
  }
  if (pi->collecting || pi->in_mac) pi->val.append(s, static_cast<size_t>(len));
}

// The text of a simple element or of the authentication code.
static void XMLCALL tev_xml2_parse_text(void *ud, const XML_Char *s, int len) {
  auto *pi = static_cast<tev_xml2_parse_info *>(ud);
  if (!pi->failed) pi->val.append(s, static_cast<size_t>(len));
}

int tev_xml2_xml_parse(tev_xml2_parse_info *pi, const char *text, int len, int plain, int final) {
  if (pi->failed) return 1;
  XML_Status status;
  if (!plain && pi->parent) {
    // Deciphered straight into the parser's own buffer (as XML_Parse would
    // copy the text there): text may lie in a buffer that the parse reuses.
    void *buf = XML_GetBuffer(pi->parser, len + 16);
    unsigned n = static_cast<unsigned>(len) + 16;
    if (buf && tev_crypt_stream_process(pi->cs, text, len, static_cast<char *>(buf), &n)) {
      fail_parse(pi, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
      return 1;
    }
    status = buf ? XML_ParseBuffer(pi->parser, static_cast<int>(n), final) : XML_STATUS_ERROR;
  } else {
    status = XML_Parse(pi->parser, text, len, final);
  }
  if (status == XML_STATUS_ERROR) {
    if (!pi->failed)
      fail_parse(pi, -1, "%s: sub XML_Parse() fails; %s at line %d", TEV_LOC,
           XML_ErrorString(XML_GetErrorCode(pi->parser)), line_of(pi));
    set_failed(pi);
    return 1;
  }
  if (pi->failed) {
    tev_err_push(pi->estack, -1, "%s: internal error in parser", TEV_LOC);
    return 1;
  }
  return 0;
}

// Parses len bytes that were read into Expat's buffer (plain text of the
// document itself, never of a block).
static int tev_xml2_xml_parse_buffer(tev_xml2_parse_info *pi, int len, bool final) {
  if (pi->failed) return 1;
  if (XML_ParseBuffer(pi->parser, len, final) == XML_STATUS_ERROR) {
    if (!pi->failed)
      fail_parse(pi, -1, "%s: sub XML_Parse() fails; %s at line %d", TEV_LOC,
           XML_ErrorString(XML_GetErrorCode(pi->parser)), line_of(pi));
    set_failed(pi);
    return 1;
  }
  if (pi->failed) {
    tev_err_push(pi->estack, -1, "%s: internal error in parser", TEV_LOC);
    return 1;
  }
  return 0;
}

// Where a parse reads its text: a stream, an open file descriptor (read
// until its end) or a buffer.
struct parse_input {
  FILE *f = nullptr;
  int fd = -1;
  const char *buffer = nullptr;
  int len = 0;
  int chunk = 0;
};

// Reads n bytes of in into b, fewer only at the end of the input: the count,
// or -1 on an error (pushed).
static long read_input_parse(const parse_input &in, void *b, size_t n, tev_el_estack *estack) {
  if (in.f) {
    size_t got = fread(b, 1, n, in.f);
    if (got < n && ferror(in.f)) {
      tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fread()"));
      return -1;
    }
    return static_cast<long>(got);
  }
  size_t got = 0;
  while (got < n) {
    const ssize_t r = read(in.fd, static_cast<char *>(b) + got, n - got);
    if (r == 0) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("read()"));
      return -1;
    }
    got += static_cast<size_t>(r);
  }
  return static_cast<long>(got);
}

static int parse_core(const parse_input &in, void *record, const tev_xml2_el_desc *table,
                      unsigned flags, tev_crypt_stream *cs, int verbosity,
                      tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(record && table);
  TEV_ASSERT((in.f != nullptr) + (in.fd >= 0) + (in.buffer != nullptr) == 1);
  const char *buffer = in.buffer;
  const int len = in.len;
  int chunk = in.chunk;
  // The blocks of a document that holds secrets are wiped when given back.
  struct Secret {
    bool on;
    explicit Secret(bool s) : on(s) {
      if (on) tev_xml2_expat_memory_secret(true);
    }
    ~Secret() {
      if (on) tev_xml2_expat_memory_secret(false);
    }
  } secret((flags & TEV_XML2_PARSE_FL_SECRET) != 0);
  auto *pi = new tev_xml2_parse_info;
  pi->parser = take_parser();
  if (!pi->parser) {
    delete pi;
    tev_err_push(estack, -1, "%s: XML_ParserCreate() fails", TEV_LOC);
    return 1;
  }
  // One random hash salt for the document and the parsers of its blocks
  // (without one, Expat draws its own for each parser).
  if (getrandom(&pi->hash_salt, sizeof pi->hash_salt, 0) == sizeof pi->hash_salt &&
      pi->hash_salt)
    XML_SetHashSalt(pi->parser, pi->hash_salt);
  else
    pi->hash_salt = 0;
  pi->estack = estack;
  pi->flags = flags & ~(TEV_XML2_PARSE_FL_SUB | TEV_XML2_PARSE_FL_FINAL);
  pi->verbosity = verbosity;
  pi->cs_main = cs;
  int rc = 0;
  if ((flags & (TEV_XML2_PARSE_FL_MAC | TEV_XML2_PARSE_FL_MAC_ALL)) &&
      !(flags & TEV_XML2_PARSE_FL_NO_CRYPT)) {
    if (!cs) {
      tev_err_push(estack, -1, "%s: _PARSE_FL_MAC/_PARSE_FL_MAC_ALL requires a crypt-stream handle",
                   TEV_LOC);
      free_state(pi);
      return 1;
    }
    pi->mac_hdl = tev_sha256_new(estack);
    if (!pi->mac_hdl) {
      tev_err_push(estack, -1, "%s: tev_sha256_new() fails", TEV_LOC);
      free_state(pi);
      return 1;
    }
    pi->mac_buf.reset(new char[tev_xml2_parse_info::kMacBuf]);
  }
  tev_xml2_parse_rec top;
  top.record = record;
  top.table = table;
  pi->stack.push_back(top);
  XML_SetUserData(pi->parser, pi);
  XML_SetElementHandler(pi->parser, tev_xml2_parse_start_element, tev_xml2_parse_end_element);
  XML_SetCharacterDataHandler(pi->parser, nullptr);
  XML_SetCdataSectionHandler(pi->parser, tev_xml2_parse_cdata_start, tev_xml2_parse_cdata_end);
  XML_SetXmlDeclHandler(pi->parser, xml_decl);
  // Parameter entities and external entities are never processed.
  XML_SetParamEntityParsing(pi->parser, XML_PARAM_ENTITY_PARSING_NEVER);

  if (buffer) {
    if (chunk <= 0) chunk = len > 0 ? len : 1;
    int off = 0;
    do {
      int n = len - off < chunk ? len - off : chunk;
      if (tev_xml2_xml_parse(pi, buffer + off, n, 1, off + n >= len)) rc = 1;
      off += n;
    } while (!rc && off < len);
    if (!rc && len == 0 && tev_xml2_xml_parse(pi, "", 0, 1, 1)) rc = 1;
    if (rc) tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
  } else {
    // The file is read straight into Expat's own buffer, in pieces small
    // enough that freeing the buffer does not make the allocator tidy up all
    // its small blocks (it does so for every freed block past 64 KiB).
    // The input ends with its first short read, which is then the final one
    // (Expat keeps no positions for a final piece).
    constexpr int kRead = 16384;
    for (;;) {
      void *b = XML_GetBuffer(pi->parser, kRead);
      if (!b) {
        tev_err_push(estack, -1, "%s: XML_GetBuffer() fails", TEV_LOC);
        rc = 1;
        break;
      }
      const long n = read_input_parse(in, b, kRead, estack);
      if (n < 0) {
        rc = 1;
        break;
      }
      const bool final = n < kRead;
      if (tev_xml2_xml_parse_buffer(pi, static_cast<int>(n), final)) {
        rc = 1;
        break;
      }
      if (final) break;
    }
    if (rc) tev_err_push(estack, -1, "%s: tev_xml2_xml_parse() fails", TEV_LOC);
  }
  if (!rc && pi->mac_hdl && tev_xml2_parse_verify_mac(pi)) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_verify_mac() fails", TEV_LOC);
    rc = 1;
  }
  free_state(pi);
  return rc;
}

int I_tev_xml2_parse_f(FILE *f, const char *buffer, int len, void *record,
                       const tev_xml2_el_desc *table, unsigned flags, tev_crypt_stream *cs,
                       int verbosity, tev_el_estack *estack) {
  parse_input in;
  in.f = f;
  in.buffer = buffer;
  in.len = len;
  return parse_core(in, record, table, flags, cs, verbosity, estack);
}

int I_tev_xml2_parse_chunked(const char *buffer, int len, int chunk, void *record,
                             const tev_xml2_el_desc *table, unsigned flags, tev_crypt_stream *cs,
                             int verbosity, tev_el_estack *estack) {
  TEV_ASSERT(buffer);
  parse_input in;
  in.buffer = buffer;
  in.len = len;
  in.chunk = chunk;
  return parse_core(in, record, table, flags, cs, verbosity, estack);
}

int tev_xml2_parse_crypt_f(FILE *f, void *record, const tev_xml2_el_desc *table, unsigned flags,
                           tev_crypt_stream *cs, int verbosity, tev_el_estack *estack) {
  if (!estack) return 1;
  return I_tev_xml2_parse_f(f, nullptr, 0, record, table, flags, cs, verbosity, estack);
}

int tev_xml2_parse_crypt(const char *path, void *record, const tev_xml2_el_desc *table,
                         unsigned flags, tev_crypt_stream *cs, int verbosity,
                         tev_el_estack *estack) {
  if (!estack) return 1;
  const bool std_in = !path || strcmp(path, "-") == 0;
  if (!std_in) {
    // A named file is read straight through its descriptor (no stream
    // buffer in between: the text goes into the parser's own buffer).
    const int fd = tev_nofollow_open_read(path, estack);
    if (fd < 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("open()"));
      return 1;
    }
    parse_input in;
    in.fd = fd;
    int rc = 0;
    if (parse_core(in, record, table, flags, cs, verbosity, estack)) {
      tev_err_push(estack, -1, "%s: %s; tev_xml2_parse_f() fails", TEV_LOC, path);
      rc = 1;
    }
    if (close(fd) != 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("close()"));
      rc = 1;
    }
    return rc;
  }
  FILE *f = stdin;
  int rc = 0;
  if (tev_xml2_parse_crypt_f(f, record, table, flags, cs, verbosity, estack)) {
    tev_err_push(estack, -1, "%s: ; tev_xml2_parse_f() fails", TEV_LOC);
    rc = 1;
  }
  if (ferror(f)) {
    tev_err_push(estack, -1, "%s: -; %s", TEV_LOC, tev_err_errno_text("ferror()"));
    rc = 1;
  }
  return rc;
}

int tev_xml2_parse(const char *path, void *record, const tev_xml2_el_desc *table, unsigned flags,
                   int verbosity, tev_el_estack *estack) {
  if (!estack) return 1;
  if (tev_xml2_parse_crypt(path, record, table, flags, nullptr, verbosity, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tev_xml2_parse_f(FILE *f, void *record, const tev_xml2_el_desc *table, unsigned flags,
                     int verbosity, tev_el_estack *estack) {
  if (!estack) return 1;
  if (tev_xml2_parse_crypt_f(f, record, table, flags, nullptr, verbosity, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt_f() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tev_xml2_parse_buf(const char *text, int len, void *record, const tev_xml2_el_desc *table,
                       unsigned flags, int verbosity, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  return I_tev_xml2_parse_f(nullptr, text ? text : "", text ? len : 0, record, table, flags,
                            nullptr, verbosity, estack);
}

int tev_xml2_parse_buf_crypt(const char *text, int len, void *record,
                             const tev_xml2_el_desc *table, unsigned flags, tev_crypt_stream *cs,
                             int verbosity, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  return I_tev_xml2_parse_f(nullptr, text ? text : "", text ? len : 0, record, table, flags, cs,
                            verbosity, estack);
}

void tev_xml2_parse_release_cache() {
  if (t_blocks.parser) {
    XML_ParserFree(t_blocks.parser);
    t_blocks.parser = nullptr;
  }
  t_blocks.documents = 0;
  for (XML_Parser &p : t_parsers.spare) {
    if (p) XML_ParserFree(p);
    p = nullptr;
  }
  tev_xml2_expat_memory_release();
}

// Character conversions, escaping, names and declarations shared by writer and reader.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "tev_xml2_util.h"
#include "tev_xml2_wr.h"
#include "tev_xml2_wr_doc.h"

char *I_tev_xml2_iso8859_2_utf8(const unsigned char *text, unsigned len, char *out,
                                unsigned out_size) {
  TEV_ASSERT(text || len == 0);
  size_t need = 1;
  for (unsigned i = 0; i < len; ++i) need += text[i] < 0x80 ? 1 : 2;
  if (!out) {
    out_size = 2 * len + 1;
    out = static_cast<char *>(tev_malloc(out_size));
  }
  if (need > out_size) {
    fprintf(stderr, "%s buffer overflow\n", TEV_LOC);
    wd_abort();
  }
  // Work from a copy so that in-place conversion works.
  std::string src(reinterpret_cast<const char *>(text), len);
  char *o = out;
  for (unsigned char b : src) {
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
    } else {
      *o++ = static_cast<char>(0xC0 | (b >> 6));
      *o++ = static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  *o = '\0';
  return out;
}

char *I_tev_xml2_utf8_2_iso8859(const unsigned char *text, unsigned len, char *out) {
  TEV_ASSERT(text || len == 0);
  bool own = false;
  if (!out) {
    out = static_cast<char *>(tev_malloc(len + 1));
    own = true;
  }
  char *o = out;
  for (unsigned i = 0; i < len; ++i) {
    unsigned char b = text[i];
    if (b >= 0xC4) {
      if (own) tev_free(out);
      return nullptr;
    }
    if (b >= 0xC0) {
      if (i + 1 >= len) {
        if (own) tev_free(out);
        return nullptr;
      }
      *o++ = static_cast<char>(((b << 6) | (text[++i] & 0x3F)) & 0xFF);
    } else {
      *o++ = static_cast<char>(b);
    }
  }
  *o = '\0';
  return out;
}

namespace {

// Length of text when it is plain ASCII (its ISO-8859-1 form is itself), else -1.
long ascii_len(const char *text) {
  const char *p = text;
  for (; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return -1;
  return p - text;
}

}  // namespace

const char *tev_xml2_attr_get(const char *name, const char **attributes, tev_el_estack *estack,
                              int *failed) {
  thread_local std::string value;
  if (failed) *failed = 0;
  if (!name || !attributes) return nullptr;
  for (int i = 0; attributes[i]; i += 2) {
    const char *an = attributes[i];
    const char *colon = strchr(an, ':');
    if (colon) an = colon + 1;
    bool match;
    if (ascii_len(an) >= 0) {
      match = x2::cmp_nocase(an, name) == 0;
    } else {
      char *iso = I_tev_xml2_utf8_2_iso8859(reinterpret_cast<const unsigned char *>(an),
                                            static_cast<unsigned>(strlen(an)), nullptr);
      if (!iso) continue;  // such a name cannot be one of ours
      match = x2::cmp_nocase(iso, name) == 0;
      tev_free(iso);
    }
    if (!match) continue;
    const char *v = attributes[i + 1] ? attributes[i + 1] : "";
    const long n = ascii_len(v);
    if (n >= 0) {
      value.assign(v, static_cast<size_t>(n));
      return value.c_str();
    }
    char *conv = I_tev_xml2_utf8_2_iso8859(reinterpret_cast<const unsigned char *>(v),
                                           static_cast<unsigned>(strlen(v)), nullptr);
    if (!conv) {
      if (estack) tev_err_push(estack, -1, "%s: I_tev_xml2_utf8_2_iso8859() fails", TEV_LOC);
      if (failed) *failed = 1;
      return nullptr;
    }
    value = conv;
    tev_free(conv);
    return value.c_str();
  }
  return nullptr;
}


namespace x2 {
// Escapes the five XML characters, and the white space that an XML reader
// would hand back changed: a carriage return anywhere (a reader turns it and
// a CR LF pair into one line feed), tab and line feed in attribute values
// (a reader turns them into blanks). A line feed in element text stays as it
// is. The other control characters cannot stand in an XML document at all,
// not even as references: they are copied, and the first is the result.
template <class Text>
unsigned char esc_append(Text &out, const char *text, bool attr) {
  unsigned char refused = 0;
  for (const char *p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;
      case '\t':
      case '\n':
        if (attr)
          out += c == '\t' ? "&#9;" : "&#10;";
        else
          out += *p;
        break;
      default:
        if (c < 0x20 && !refused) refused = c;
        out += *p;
        break;
    }
  }
  return refused;
}
template unsigned char esc_append<std::string>(std::string &, const char *, bool);
template unsigned char esc_append<tev_xml2_wr_text>(tev_xml2_wr_text &, const char *, bool);
}  // namespace x2

void tev_xml2_esc_append(char **out, size_t *len, size_t *cap, const char *text) {
  TEV_ASSERT(out && len && cap);
  std::string s;
  x2::esc_append(s, text ? text : "");
  if (*len + s.size() + 1 > *cap || !*out) {
    *cap = (*len + s.size() + 1) * 2;
    *out = static_cast<char *>(tev_realloc(*out, *cap));
  }
  memcpy(*out + *len, s.c_str(), s.size() + 1);
  *len += s.size();
}

const char *tev_xml2_el_sprintf_esc(char *buffer, unsigned size, int depth, const char *tag,
                                    const char *format, ...) {
  TEV_ASSERT(buffer && size > 0);
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(buffer, size, format, ap);
  va_end(ap);
  if (n < 0 || static_cast<unsigned>(n) >= size) tev_overflow_fail(__func__, __LINE__, __FILE_NAME__);
  if (n == 0) return buffer;
  std::string text(buffer), out;
  out.append(depth > 0 ? depth : 0, '\t');
  if (tag) out += "<" + std::string(tag) + ">";
  x2::esc_append(out, text.c_str());
  if (tag) out += "</" + std::string(tag) + ">\n";
  if (out.size() >= size) tev_overflow_fail(__func__, __LINE__, __FILE_NAME__);
  memcpy(buffer, out.c_str(), out.size() + 1);
  return buffer;
}

const char *tev_xml2_el_ns_name(const char *name, const tev_xml2_el_desc *namespace_end_row) {
  if (!namespace_end_row) return name;
  thread_local std::string buf;
  buf = std::string(namespace_end_row->name) + ":" + name;
  return buf.c_str();
}

const char *tev_xml2_xml_decl(int standalone) {
  return standalone ? "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"
                    : "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
}

const char *tev_xml2_xml_decl_plain() { return tev_xml2_xml_decl(0); }

char *tev_xml2_wr_xml_decl_enc(int standalone, unsigned flags) {
  char buf[512];
  tev_sprintf(buf, sizeof buf, "<?xml version=\"1.0\" encoding=\"%s\"%s?>",
              (flags & TEV_XML2_WR_FL_UTF8) ? "UTF-8" : "ISO-8859-1",
              standalone ? " standalone=\"yes\"" : "");
  return tev_strdup(buf);
}

/*
 * Turns a record described by an element table into an XML document, or into a part of one, and
 * writes it to a stream or file. The entry points all end in tev_xml2_wr_f3, which sets up one
 * tev_xml2_wr_doc; at depth 0 write_document adds declaration, root tag and authentication code
 * around the content. tev_xml2_wr_content walks the table and calls itself for sub-records and
 * list members. Its text passes through tev_xml2_wr_out, which converts it and sends it to the
 * cipher block or to the file. The doc's failed flag is shared by these steps: once it is set,
 * further output is refused.
 */
#include "tev_xml2_wr.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_util.h"
#include "tev_xml2_wr_doc.h"
#include "tev_xml2_wr_dtd.h"

namespace {

// Shared by all threads and loaded anew for each write, so a change takes effect with the next
// piece of output; null means fwrite.
std::atomic<tev_xml2_wr_write_fn> g_write_hook{nullptr};

// Formats in two passes, the first only to measure. The measuring pass uses up its argument list,
// hence the copy. A format error gives an empty string, just as an empty result does.
std::string vfmt(const char *format, va_list ap) {
  va_list ap2;
  va_copy(ap2, ap);
  int n = vsnprintf(nullptr, 0, format, ap2);
  va_end(ap2);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The length passed is one more than the string's size because vsnprintf also writes a zero,
  // which lands on the string's own terminator.
  if (n > 0) vsnprintf(s.data(), s.size() + 1, format, ap);
  return s;
}

std::string fmt(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string s = vfmt(format, ap);
  va_end(ap);
  return s;
}

// Escapes for an attribute value but drops the report of a refused control character. It serves
// namespace and DTD addresses; values of the record go through esc_value, which checks.
std::string esc(const char *text) {
  std::string s;
  x2::esc_append(s, text, true);
  return s;
}

// Appends the escaped value of the element or attribute name to out: false,
// with a located line, when the value holds a control character that XML
// cannot carry (its reader would refuse the whole file).
bool esc_value(tev_xml2_wr_doc *doc, const char *name, const char *text, bool attr,
               tev_xml2_wr_text &out, const char *caption) {
  // The text is appended before the result is known, so after a false return out holds the refused
  // value and must not be written. The callers here return at once and drop it.
  const unsigned char refused = x2::esc_append(out, text, attr);
  if (!refused) return true;
  tev_err_push(doc->estack, -1,
               "%s: the value of '%s' holds the control character 0x%02X, which a data file "
               "cannot hold",
               TEV_LOC, name, refused);
  // The clerk's message: the field by the caption the windows show.
  tev_err_push(doc->estack, TEV_ERR_VALUE_REFUSED,
               "Das Feld \"%s\" enth\xe4lt ein Steuerzeichen (0x%02X), das keine Datendatei "
               "aufnehmen kann. Bitte entfernen Sie es aus dem Wert; die gespeicherten Daten "
               "bleiben unver\xe4ndert.",
               caption && *caption ? caption : name, refused);
  doc->failed = true;
  return false;
}

std::string tabs(int depth) { return std::string(depth > 0 ? depth : 0, '\t'); }

// Tells whether values are hashed at this point: with a MAC handle, either everywhere (MAC_ALL) or
// only inside an enciphered block. With TEV_XML2_WR_FL_MAC alone, a value written in plain is
// therefore not covered by the code.
bool mac_takes_values_wr(const tev_xml2_wr_doc *doc, unsigned flags) {
  return doc->mac && ((flags & TEV_XML2_WR_FL_MAC_ALL) ||
                      ((flags & TEV_XML2_WR_FL_IN_BLOCK) && doc->cs));
}

// Namespace end row of a table when namespaces are on.
const tev_xml2_el_desc *ns_row(const tev_xml2_el_desc *table, unsigned flags) {
  // Null means that names are written without a prefix, either because namespaces are off or
  // because the table has no such row.
  return (flags & TEV_XML2_WR_FL_NS) ? tev_xml2_el_desc_end(table) : nullptr;
}

// Always returns 1, so that a caller can report the error and leave in one statement.
int fail_wr(tev_xml2_wr_doc *doc, const char *loc, const char *what) {
  tev_err_push(doc->estack, -1, "%s: %s", loc, what);
  doc->failed = true;
  return 1;
}

}  // namespace

// The hook is called like fwrite with an item size of 1 and must return the number of bytes taken;
// anything other than the full length counts as a write error. Null brings fwrite back.
void tev_xml2_wr_set_write_hook(tev_xml2_wr_write_fn hook) { g_write_hook.store(hook); }

namespace {

// A count rather than a flag, so that the end of an inner scope does not stop the wiping an outer
// one still needs. It is kept per thread: a secret document in one thread does not affect the
// others.
thread_local int t_wr_secret = 0;

}  // namespace

tev_xml2_wr_secret_scope::tev_xml2_wr_secret_scope(bool on) : on_(on) {
  if (on_) ++t_wr_secret;
}

tev_xml2_wr_secret_scope::~tev_xml2_wr_secret_scope() {
  if (on_) --t_wr_secret;
}

// Does nothing unless a secret scope is open on the calling thread, so memory must be released on
// the thread that opened the scope. OPENSSL_cleanse is used because a compiler may drop a plain
// memset on memory that is about to be freed.
void tev_xml2_wr_wipe_buffer(void *p, size_t n) {
  if (t_wr_secret > 0 && p) OPENSSL_cleanse(p, n);
}

// Writes bytes exactly as given, without conversion. After the first failure every call returns 1
// without touching the stream, so nothing follows a gap in the output.
int tev_xml2_wr_raw(tev_xml2_wr_doc *doc, const char *data, size_t len) {
  if (doc->failed) return 1;
  if (len == 0) return 0;
  tev_xml2_wr_write_fn hook = g_write_hook.load();
  size_t n = hook ? hook(data, 1, len, doc->f) : fwrite(data, 1, len, doc->f);
  // The stream's error flag is tested as well as the count, so an error left by an earlier write
  // to the same stream is also caught.
  if (n != len || ferror(doc->f)) {
    tev_err_push(doc->estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fwrite()"));
    doc->failed = true;
    return 1;
  }
  return 0;
}

// Takes ISO-8859-1 text with LF line ends. The conversion to UTF-8 comes first, so that a cipher
// block receives the converted bytes too; only text outside a block gets CR LF.
int tev_xml2_wr_out(tev_xml2_wr_doc *doc, unsigned flags, std::string_view text) {
  if (doc->failed) return 1;
  std::string_view piece = text;
  tev_xml2_wr_text utf8;
  if (flags & TEV_XML2_WR_FL_UTF8) {
    // One ISO-8859-1 character takes at most two bytes in UTF-8, and one more byte is needed for
    // the final zero: 10 characters get a buffer of 21. The second resize cuts it to the length
    // really used.
    utf8.resize(text.size() * 2 + 1);
    I_tev_xml2_iso8859_2_utf8(reinterpret_cast<const unsigned char *>(text.data()),
                              static_cast<unsigned>(text.size()), utf8.data(),
                              static_cast<unsigned>(utf8.size()));
    utf8.resize(strlen(utf8.c_str()));
    piece = utf8;
  }
  if (doc->cs && (flags & TEV_XML2_WR_FL_IN_BLOCK)) {
    // Enciphered text keeps its single LF line ends.
    return tev_xml2_wr_block_out(doc, piece.data(), static_cast<unsigned>(piece.size()));
  }
  // Line ends of the file are CR LF.
  tev_xml2_wr_text &raw = doc->raw;
  raw.clear();
  for (char c : piece) {
    // Line feeds inside an element's text are changed as well. An XML reader turns CR LF back into
    // a single LF, so the value comes back as it was.
    if (c == '\n') raw += '\r';
    raw += c;
  }
  if (tev_xml2_wr_raw(doc, raw.data(), raw.size())) {
    tev_err_push(doc->estack, -1, "%s: wr_fprintf() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Decides whether a record gets an element of its own. It has to agree with what
// tev_xml2_wr_content and tev_xml2_wr_attr would write: a record judged empty here is left out
// with everything in it.
int tev_xml2_wr_has_data(const void *record, const tev_xml2_el_desc *table, unsigned flags) {
  if (!record || !table) return 0;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->flags & TEV_XML2_FL_NO_WRITE) continue;
    // Numbers are written even when they are zero, so a record with one writable number row always
    // has data.
    if (x2::is_number_type(row->type)) return 1;
    if (!x2::is_pointer_type(row->type)) continue;
    if (!x2::ptr(record, row)) continue;
    switch (row->type) {
      case TEV_XML2_EL_STRING:
        if (*x2::str(record, row) || (flags & TEV_XML2_WR_FL_EMPTY_STRINGS)) return 1;
        break;
      case TEV_XML2_EL_RECORD:
        // The header's values go on the root tag, so they do not make the record around them worth
        // writing.
        if (strcmp(row->name, TEV_XML2_MAIN) == 0) break;
        if ((row->flags & TEV_XML2_FL_MANDATORY) ||
            tev_xml2_wr_has_data(x2::ptr(record, row), row->sub_table, flags))
          return 1;
        break;
      case TEV_XML2_EL_LIST:
      // A list counts as soon as it has a first node; its members are not looked at.
      case TEV_XML2_EL_STRLIST:
        return 1;
      case TEV_XML2_EL_ATTR_STRING:
        // Written with the element's start tag: a record that holds nothing
        // but a string attribute is still written, or the attribute is lost.
        if (*x2::str(record, row)) return 1;
        break;
    }
  }
  return 0;
}

// Writes only what stands between the tag name and the closing bracket; the caller writes both of
// these. The attributes are gathered in one text and written at the end, so a refused value leaves
// none of them in the file.
int tev_xml2_wr_attr(tev_xml2_wr_doc *doc, unsigned flags, const void *record,
                     const tev_xml2_el_desc *table, const tev_xml2_el_desc *ns_end,
                     const char *ns_uri) {
  if (!(flags & TEV_XML2_WR_FL_NS)) ns_end = nullptr;
  tev_xml2_wr_text out;
  if (ns_uri) {
    if (ns_end)
      out += fmt(" xmlns:%s=\"%s\"", ns_end->name, esc(ns_uri).c_str());
    else
      out += fmt(" xmlns=\"%s\"", esc(ns_uri).c_str());
  }
  // Values are hashed unescaped and in the order of the rows, so reordering a table changes the
  // authentication code of the same data.
  const bool mac = mac_takes_values_wr(doc, flags);
  // Without a record or table the loop does not run, and only the namespace declaration is
  // written. The root relies on this when the table has no header row.
  for (const tev_xml2_el_desc *row = record && table ? table : nullptr; row && row->name; ++row) {
    if (row->flags & TEV_XML2_FL_NO_WRITE) continue;
    if ((flags & TEV_XML2_WR_FL_NO_DML_HINT) && (row->flags & TEV_XML2_FL_DML_HINT)) continue;
    // The record's own text, or the number's.
    std::string number;
    // May point into number, which is declared outside the switch so that its text is still there
    // when the value is escaped and hashed below.
    const char *value = nullptr;
    switch (row->type) {
      case TEV_XML2_EL_ATTR_STRING: {
        const char *s = x2::str(record, row);
        // An empty string attribute is left out, whereas number attributes are written even when
        // zero.
        if (!s || !*s) continue;
        size_t len = strlen(s);
        // The limit applies to the text before escaping: an ampersand counts as one character
        // although it takes five in the file.
        if (len > TEV_XML2_ATTR_MAX) {
          tev_err_push(doc->estack, -1,
                       "%s: attribute '%s' holds %zu characters (at most %u allowed)", TEV_LOC,
                       row->name, len, TEV_XML2_ATTR_MAX);
          doc->failed = true;
          return 1;
        }
        value = s;
        break;
      }
      case TEV_XML2_EL_ATTR_DOUBLE:
        // Gives a fixed six decimals: 2.5 becomes 2.500000.
        number = fmt("%f", x2::dbl(record, row));
        value = number.c_str();
        break;
      case TEV_XML2_EL_ATTR_LONG:
        number = fmt("%ld", static_cast<long>(x2::i32(record, row)));
        value = number.c_str();
        break;
      default:
        continue;
    }
    const char *name = tev_xml2_el_ns_name(row->name, ns_end);
    out += fmt(" %s=\"", name);
    if (!esc_value(doc, name, value, true, out, row->caption)) return 1;
    out += '"';
    // The reader authenticates the name as the table spells it, without the
    // namespace prefix.
    if (mac && tev_xml2_wr_mac_value(doc, row->name, value)) {
      tev_err_push(doc->estack, -1, "%s: tev_sha256_update() fails", TEV_LOC);
      return 1;
    }
  }
  if (tev_xml2_wr_out(doc, flags, out)) return 1;
  return 0;
}

namespace {

// Splits "LIST:MEMBER".
bool split_list_name(tev_xml2_wr_doc *doc, const tev_xml2_el_desc *row, std::string &list_tag,
                     std::string &member_tag) {
  // Cuts at the first colon: "ITEMS:ITEM" gives the list tag ITEMS and the member tag ITEM. A list
  // row without a colon is an error in the table and fails the document.
  const char *colon = strchr(row->name, ':');
  if (!colon) {
    tev_err_push(doc->estack, -1, "%s: el-desc name missing ':' in '%s'", TEV_LOC, row->name);
    doc->failed = true;
    return false;
  }
  list_tag.assign(row->name, colon);
  member_tag = colon + 1;
  return true;
}

// mac_name: the element's name without namespace prefix, as the reader
// authenticates it.
int write_value(tev_xml2_wr_doc *doc, unsigned flags, int depth, const std::string &name,
                const char *mac_name, const char *text, bool mac, const char *caption) {
  // Builds the whole element before writing it, so a refused value leaves no half element behind.
  // At depth 2, the text a<b becomes two tabs, the start tag, a&lt;b, the end tag and a line feed.
  // The text must not be null; an empty one is written but not hashed.
  const bool no_indent = flags & TEV_XML2_WR_FL_NO_INDENT;
  tev_xml2_wr_text line;
  if (!no_indent) line.append(depth > 0 ? static_cast<size_t>(depth) : 0, '\t');
  line += "<" + name + ">";
  if (!esc_value(doc, name.c_str(), text, false, line, caption)) return 1;
  line += "</" + name + ">";
  if (!no_indent) line += "\n";
  if (tev_xml2_wr_out(doc, flags, line)) return 1;
  if (mac && *text && tev_xml2_wr_mac_value(doc, mac_name, text)) {
    tev_err_push(doc->estack, -1, "%s: tev_sha256_update() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

}  // namespace

// Writes the children of one element in table order; the element's own tags and attributes are the
// caller's work. Attribute rows are passed over here for that reason. The first error ends the
// walk.
int tev_xml2_wr_content(tev_xml2_wr_doc *doc, const void *record, const tev_xml2_el_desc *table,
                        int depth, unsigned flags) {
  if (doc->failed) return 1;
  // The content as a whole is handed over to be enciphered. TEV_XML2_WR_FL_IN_BLOCK keeps content
  // that is already inside a block from opening another one. Without a file stream the block flag
  // has no effect and the content is written in plain.
  if (doc->cs && (flags & TEV_XML2_WR_FL_BLOCK) && !(flags & TEV_XML2_WR_FL_IN_BLOCK))
    return tev_xml2_wr_block(doc, record, table, depth, flags);

  const bool mac = mac_takes_values_wr(doc, flags);
  const bool no_indent = flags & TEV_XML2_WR_FL_NO_INDENT;
  const std::string ind = no_indent ? std::string() : tabs(depth);
  // Without indenting, the line break after a start tag goes too, but the end tags of records and
  // lists keep theirs.
  const char *nl = no_indent ? "" : "\n";
  const tev_xml2_el_desc *ns = ns_row(table, flags);

  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    TEV_ASSERT(row->type >= 0 && row->type <= TEV_XML2_EL_NEW);
    if (row->flags & TEV_XML2_FL_NO_WRITE) continue;
    const bool mandatory_text =
        row->type == TEV_XML2_EL_STRING && (row->flags & TEV_XML2_FL_MANDATORY);
    // A null pointer writes nothing, except for a mandatory text, which is treated as empty below.
    if (x2::is_pointer_type(row->type) && !x2::ptr(record, row) && !mandatory_text) continue;
    // The block flag is set for the children only, so the row's own tags stay outside the block.
    // It matters for records and lists alone, since text and number rows are written with the
    // unchanged flags. A row marked as sorted does not start a block.
    unsigned child_flags = flags;
    if ((row->flags & TEV_XML2_FL_CRYPT) && !(row->flags & TEV_XML2_FL_SORTED))
      child_flags |= TEV_XML2_WR_FL_BLOCK;
    const std::string name = tev_xml2_el_ns_name(row->name, ns);
    int rc = 0;
    switch (row->type) {
      case TEV_XML2_EL_STRING: {
        // A mandatory text is always written, an empty one as an empty
        // element, which the reader gives back as an empty text.
        const char *s = x2::str(record, row) ? x2::str(record, row) : "";
        if (!*s && !(flags & TEV_XML2_WR_FL_EMPTY_STRINGS) && !mandatory_text) break;
        rc = write_value(doc, flags, depth, name, row->name, s, mac, row->caption);
        break;
      }
      case TEV_XML2_EL_DOUBLE:
        rc = write_value(doc, flags, depth, name, row->name, fmt("%f", x2::dbl(record, row)).c_str(),
                         mac, nullptr);
        break;
      case TEV_XML2_EL_INT:
        rc = write_value(doc, flags, depth, name, row->name, fmt("%d", x2::i32(record, row)).c_str(),
                         mac, nullptr);
        break;
      case TEV_XML2_EL_INT64:
        rc = write_value(doc, flags, depth, name, row->name,
                         fmt("%lld", static_cast<long long>(x2::i64(record, row))).c_str(), mac,
                         nullptr);
        break;
      case TEV_XML2_EL_RECORD: {
        // write_document has already put the header on the root tag as attributes; writing it here
        // would repeat it.
        if (strcmp(row->name, TEV_XML2_MAIN) == 0) break;
        const void *sub = x2::ptr(record, row);
        // The same test as in tev_xml2_wr_has_data; the two must stay alike, or a parent would be
        // written for a child that is then left out.
        if (!(row->flags & TEV_XML2_FL_MANDATORY) &&
            !tev_xml2_wr_has_data(sub, row->sub_table, flags))
          break;
        const tev_xml2_el_desc *sub_ns = ns_row(row->sub_table, flags);
        // The three calls run from left to right and stop at the first failure, which keeps start
        // tag, attributes and bracket in order.
        if (tev_xml2_wr_out(doc, flags, ind + "<" + name) ||
            tev_xml2_wr_attr(doc, flags, sub, row->sub_table, sub_ns,
                             sub_ns ? doc->ns_uri : nullptr) ||
            tev_xml2_wr_out(doc, flags, std::string(">") + nl)) {
          rc = 1;
          break;
        }
        if (tev_xml2_wr_content(doc, sub, row->sub_table, depth + 1, child_flags)) {
          tev_err_push(doc->estack, -1, "%s: tev_xml2_wr_crypt_f2() fails", TEV_LOC);
          return 1;
        }
        rc = tev_xml2_wr_out(doc, flags, ind + "</" + name + ">\n");
        break;
      }
      case TEV_XML2_EL_LIST:
      case TEV_XML2_EL_STRLIST: {
        std::string list_tag, member_tag;
        if (!split_list_name(doc, row, list_tag, member_tag)) return 1;
        std::string ltag = list_tag, mtag = member_tag, xmlns;
        // The members get a prefix of their own, built from the table's prefix and the list tag.
        // With prefix N, "ITEMS:ITEM" gives N:ITEMS and N_ITEMS:ITEM. The prefix N_ITEMS has to be
        // declared on the list element, or the members would use an undeclared one.
        if (ns) {
          ltag = std::string(ns->name) + ":" + list_tag;
          mtag = std::string(ns->name) + "_" + list_tag + ":" + member_tag;
          xmlns = fmt(" xmlns:%s_%s=\"%s\"", ns->name, list_tag.c_str(),
                      esc(doc->ns_uri ? doc->ns_uri : "").c_str());
        }
        if (tev_xml2_wr_out(doc, flags, ind + "<" + ltag + xmlns + ">" + nl)) return 1;
        const std::string ind1 = no_indent ? std::string() : tabs(depth + 1);
        for (const xml2_list *n = x2::list(record, row); n; n = n->next) {
          if (row->type == TEV_XML2_EL_STRLIST) {
            const char *s = static_cast<const char *>(n->v);
            if (!s || !*s) continue;
            // String-list members keep indent and line break in every mode.
            tev_xml2_wr_text line;
            line += tabs(depth + 1) + "<" + mtag + ">";
            if (!esc_value(doc, mtag.c_str(), s, false, line, row->caption)) return 1;
            line += "</" + mtag + ">\n";
            if (tev_xml2_wr_out(doc, flags, line)) return 1;
            if (mac && tev_xml2_wr_mac_value(doc, member_tag.c_str(), s)) {
              tev_err_push(doc->estack, -1, "%s: tev_sha256_update() fails", TEV_LOC);
              return 1;
            }
            continue;
          }
          // Members without data, a null one included, leave no element. The list's own tags are
          // written even if no member is.
          if (!tev_xml2_wr_has_data(n->v, row->sub_table, flags)) continue;
          const tev_xml2_el_desc *sub_ns = ns_row(row->sub_table, flags);
          if (tev_xml2_wr_out(doc, flags, ind1 + "<" + mtag) ||
              tev_xml2_wr_attr(doc, flags, n->v, row->sub_table, sub_ns,
                               sub_ns ? doc->ns_uri : nullptr) ||
              tev_xml2_wr_out(doc, flags, std::string(">") + nl))
            return 1;
          // Two levels deeper, as the list tag and the member tag take one each. When the row asks
          // for enciphering, each member's content becomes a block of its own.
          if (tev_xml2_wr_content(doc, n->v, row->sub_table, depth + 2, child_flags)) {
            tev_err_push(doc->estack, -1, "%s: tev_xml2_wr_crypt_f2() fails", TEV_LOC);
            return 1;
          }
          if (tev_xml2_wr_out(doc, flags, ind1 + "</" + mtag + ">\n")) return 1;
        }
        rc = tev_xml2_wr_out(doc, flags, ind + "</" + ltag + ">\n");
        break;
      }
      default:
        break;  // attributes are written with the element's start tag; end rows write nothing
    }
    if (rc) return 1;
  }
  return 0;
}

namespace {

// Local time as day.month.year hours:minutes:seconds. localtime_r fills the caller's struct, so
// threads do not share a result.
std::string now_text() {
  time_t t = time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  char buf[64];
  strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

// Writes a complete document. The order is fixed by the format: declaration, document type, root
// tag with its attributes, content, authentication code, end tag.
int write_document(tev_xml2_wr_doc *doc, const char *rsa_key, const void *record,
                   const tev_xml2_el_desc *table, unsigned flags) {
  const tev_xml2_el_desc *ns_end = nullptr;
  if (flags & TEV_XML2_WR_FL_NS) {
    ns_end = tev_xml2_el_desc_end(table);
    if (!ns_end && (flags & TEV_XML2_WR_FL_NS_REQUIRED))
      return fail_wr(doc, TEV_LOC, "missing NS description");
    // The caller's address comes first, then the caption of the table's end row, then the default.
    if (!doc->ns_uri)
      doc->ns_uri = ns_end && ns_end->caption && *ns_end->caption ? ns_end->caption
                                                                  : TEV_XML2_DEFAULT_NS_URI;
  }
  // Only a record row can serve as header, because its pointer is used as a struct further down.
  // The header stays null when the row is missing or the record has none.
  const tev_xml2_el_desc *main_row = I_tev_xml2_el_desc_lookup(TEV_XML2_MAIN, table, 0);
  if (main_row && main_row->type != TEV_XML2_EL_RECORD) main_row = nullptr;
  const void *header = main_row ? x2::ptr(record, main_row) : nullptr;

  // Declaration and document type.
  const bool internal_dtd = (flags & TEV_XML2_WR_FL_NS) && (flags & TEV_XML2_WR_FL_DTD);
  char *decl = tev_xml2_wr_xml_decl_enc(internal_dtd, flags);
  std::string head = std::string(decl) + "\n";
  tev_free(decl);
  if (internal_dtd) {
    std::set<std::string> declared;
    head += fmt("<!DOCTYPE %s [\n", TEV_XML2_MAIN);
    tev_xml2_dtd_text(head, nullptr, table, 1, declared, false);
    head += "]>\n";
  }
  if ((flags & TEV_XML2_WR_FL_NS) && (flags & TEV_XML2_WR_FL_EXTERNAL_DTD)) {
    // The cast requires that the record behind the TEV_XML2_MAIN row is a tev_xml2_cel_main;
    // nothing checks this at run time.
    const char *uri = header ? static_cast<const tev_xml2_cel_main *>(header)->external_dtd_uri
                             : nullptr;
    if (!uri || !*uri) {
      tev_err_push(doc->estack, -1, "%s: flag _EXTERNAL_DTD set but %s.external_dtd_uri not avail",
                   TEV_LOC, TEV_XML2_MAIN);
      doc->failed = true;
      return 1;
    }
    head += fmt("<!DOCTYPE %s SYSTEM \"%s\">\n", TEV_XML2_MAIN, esc(uri).c_str());
  }
  // Root start: release and creation time, then the header's attributes.
  head += fmt("<%s %s=\"%s%s\" CREATED=\"%s\"", TEV_XML2_MAIN, TEV_XML_RELEASE,
              TEV_XML2_RELEASE_TEXT, (flags & TEV_XML2_WR_FL_NS) ? ";NS" : "",
              now_text().c_str());
  if (tev_xml2_wr_out(doc, flags & ~TEV_XML2_WR_FL_UTF8 & ~TEV_XML2_WR_FL_IN_BLOCK, head))
    return 1;
  // With the block and MAC_ALL flags cleared, mac_takes_values_wr is false, so the root's
  // attributes are not hashed even if the caller passed a MAC handle.
  const unsigned attr_flags = flags & ~(TEV_XML2_WR_FL_IN_BLOCK | TEV_XML2_WR_FL_BLOCK |
                                        TEV_XML2_WR_FL_MAC | TEV_XML2_WR_FL_MAC_ALL);
  if (main_row || doc->ns_uri) {
    if (tev_xml2_wr_attr(doc, attr_flags, header, main_row ? main_row->sub_table : nullptr,
                         ns_end, doc->ns_uri)) {
      tev_err_push(doc->estack, -1, "%s: tev_xml2_wr_attr() fails", TEV_LOC);
      return 1;
    }
  }
  // Has to stand on the root tag, ahead of the content: the reader makes its file stream from this
  // attribute and needs it for the first block.
  if (doc->cs_main) {
    if (tev_xml2_wr_attr_crypt_info(doc, rsa_key, doc->estack)) {
      tev_err_push(doc->estack, -1, "%s: tev_xml2_wr_attr_crypt_info2() fails", TEV_LOC);
      doc->failed = true;
      return 1;
    }
  }
  if (tev_xml2_wr_out(doc, 0, ">\n")) return 1;

  // Enciphering everything means setting the block flag on the top level, so that the root's whole
  // content becomes one block.
  unsigned content_flags = flags & ~(TEV_XML2_WR_FL_IN_BLOCK | TEV_XML2_WR_FL_BLOCK);
  if (flags & TEV_XML2_WR_FL_ENCRYPT_ALL) content_flags |= TEV_XML2_WR_FL_BLOCK;
  if (flags & (TEV_XML2_WR_FL_MAC | TEV_XML2_WR_FL_MAC_ALL)) {
    if (!doc->cs_main)
      return fail_wr(doc, TEV_LOC, "_WR_FL_MAC/_WR_FL_MAC_ALL requires a crypt-stream handle");
    // Hashing has to begin before the first value is written, since values are hashed as they go
    // out. A handle passed in by the caller is used instead of a new one.
    if (!doc->mac && tev_xml2_wr_mac_begin(doc)) return 1;
  }
  if (tev_xml2_wr_content(doc, record, table, 1, content_flags)) {
    tev_err_push(doc->estack, -1, "%s: tev_xml2_wr_crypt_f2() fails", TEV_LOC);
    return 1;
  }
  // The code can be completed only after the last value has been hashed, and it still has to lie
  // inside the root element.
  if (doc->mac && (flags & (TEV_XML2_WR_FL_MAC | TEV_XML2_WR_FL_MAC_ALL))) {
    if (tev_xml2_wr_mac_hdl(doc)) {
      tev_err_push(doc->estack, -1, "%s: tev_xml2_wr_mac_hdl() fails", TEV_LOC);
      return 1;
    }
  }
  return tev_xml2_wr_out(doc, 0, fmt("</%s>\n", TEV_XML2_MAIN));
}

}  // namespace

// The core behind all the writing functions. Depth 0 gives a complete document, any other depth
// only the content of the record, indented to that level, for a caller that writes the
// surroundings. The stream is neither flushed nor closed; both are up to the caller.
int tev_xml2_wr_f3(FILE *f, const char *rsa_public_key_path, const void *record,
                   const tev_xml2_el_desc *table, int depth, unsigned flags,
                   tev_crypt_stream *cs, tev_sha256 *mac, const char *ns_uri,
                   tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(f && record && table);
  // Refused here because tev_xml2_wr_content would otherwise write the data in plain without a
  // word.
  if ((flags & TEV_XML2_WR_FL_ENCRYPT_ALL) && !cs) {
    tev_err_push(estack, -1, "%s: _ENCRYPT_ALL set but no crypt-stream handle passed", TEV_LOC);
    return 1;
  }
  // Opened before the document, so that it covers the document's buffers.
  const tev_xml2_wr_secret_scope secret((flags & TEV_XML2_WR_FL_SECRET) != 0);
  // Locals are destroyed in reverse order, so doc goes first, while secret still keeps
  // tev_xml2_wr_wipe_buffer active.
  tev_xml2_wr_doc doc;
  doc.f = f;
  doc.estack = estack;
  doc.cs_main = cs;
  doc.mac = mac;
  doc.ns_uri = ns_uri;
  int rc;
  if (depth == 0) {
    rc = write_document(&doc, rsa_public_key_path, record, table, flags);
    if (rc) tev_err_push(estack, -1, "%s: tev_xml2_wr_f3() fails", TEV_LOC);
  } else {
    // A part of a document: the caller's stream is the file stream.
    doc.cs = cs;
    rc = tev_xml2_wr_content(&doc, record, table, depth, flags);
  }
  // Reached after success and failure alike, so what the document set up for enciphering is given
  // back either way.
  tev_xml2_wr_crypt_release(&doc);
  return rc;
}

int tev_xml2_wr_crypt_f2(FILE *f, const void *record, const tev_xml2_el_desc *table, int depth,
                         unsigned flags, tev_crypt_stream *cs, tev_sha256 *mac,
                         const char *ns_uri, tev_el_estack *estack) {
  return tev_xml2_wr_f3(f, nullptr, record, table, depth, flags, cs, mac, ns_uri, estack);
}

int tev_xml2_wr_crypt_f(FILE *f, const void *record, const tev_xml2_el_desc *table, int depth,
                        unsigned flags, tev_crypt_stream *cs, tev_el_estack *estack) {
  return tev_xml2_wr_f3(f, nullptr, record, table, depth, flags, cs, nullptr, nullptr, estack);
}

// Clears the encrypt-all flag because no stream is passed, a combination that tev_xml2_wr_f3
// rejects.
int tev_xml2_wr_f(FILE *f, const void *record, const tev_xml2_el_desc *table, int depth,
                  unsigned flags, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  if (tev_xml2_wr_crypt_f(f, record, table, depth, flags & ~TEV_XML2_WR_FL_ENCRYPT_ALL, nullptr,
                          estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr_crypt_f() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// A null path or "-" means standard output. There, what was written before an error stays written;
// with a file path, the target is replaced only by a complete document.
int tev_xml2_wr_crypt(const char *path, const char *rsa_public_key_path, const void *record,
                      const tev_xml2_el_desc *table, unsigned flags, tev_crypt_stream *cs,
                      tev_el_estack *estack) {
  TEV_ASSERT(estack);
  if (!path || strcmp(path, "-") == 0) {
    if (tev_xml2_wr_f3(stdout, rsa_public_key_path, record, table, 0, flags, cs, nullptr, nullptr,
                       estack)) {
      tev_err_push(estack, -1, "%s: tev_xml2_wr_f3() fails", TEV_LOC);
      return 1;
    }
    // Small output may still sit in the stream's buffer, so a write error can show up only now.
    if (fflush(stdout) != 0) {
      tev_err_push(estack, -1, "%s: -; %s", TEV_LOC, tev_err_errno_text("fflush()"));
      return 1;
    }
    return 0;
  }
  // Every write goes through a temporary file beside the target.
  tev_file_atomic file;
  // Mode 0600 lets only the owner read and write the file.
  FILE *f = file.open(path, 0600, estack);
  if (!f) return 1;
  if (tev_xml2_wr_f3(f, rsa_public_key_path, record, table, 0, flags, cs, nullptr, nullptr,
                     estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr_f3() fails", TEV_LOC);
    return 1;  // the temporary file goes with file
  }
  // Closing and replacing can fail too, so the result of the commit decides whether the document
  // counts as written.
  return file.commit(estack) != 0 ? 1 : 0;
}

int tev_xml2_wr_crypt_nons(const char *path, const void *record, const tev_xml2_el_desc *table,
                           unsigned flags, tev_crypt_stream *cs, tev_el_estack *estack) {
  return tev_xml2_wr_crypt(path, nullptr, record, table, flags, cs, estack);
}

// Writes in plain: rows marked for enciphering go out as ordinary elements, since there is no
// stream.
int tev_xml2_wr(const char *path, const void *record, const tev_xml2_el_desc *table,
                unsigned flags, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  if (tev_xml2_wr_crypt(path, nullptr, record, table, flags & ~TEV_XML2_WR_FL_ENCRYPT_ALL, nullptr,
                        estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr_crypt() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

/*
 * Reads a PDF by scanning it for "N G obj" headers instead of following the cross-reference table,
 * hands out single pages as self-contained object lists, and can write the loaded objects anew.
 * loadPDF alternates loadPDF_objs and loadPDF_tail over one shared read position until no further
 * end marker follows; objects land in objs, the trailer's references in root and info. getTOC_obj
 * goes from root to the top of the page tree, gen_PAGE_TOC flattens that tree into pages and
 * page_refs_, and getPageObj calls it on first use, so loading has to come first. Failures push a
 * message on estack and return -1 or null, and callers add their own context on top.
 */
#include "pdfFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <sys/stat.h>

#include <QRegularExpression>
#include <QString>

#include "pdfOutFile.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"

namespace {

// Bounds the recursion of flatten_kids: the first call runs at depth 0, and at depth 64 a kid that
// has Kids of its own is refused.
constexpr int kMaxTreeDepth = 64;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// NUL counts as white space in PDF, so it is skipped here although is_space leaves it out. Returns
// len when nothing but space remains.
uint32_t skip_space(const char *buf, uint32_t len, uint32_t i) {
  while (i < len && (is_space(buf[i]) || buf[i] == '\0')) i++;
  return i;
}

// The length test runs before memcmp, so a word cut off by the end of the data is a plain mismatch
// and no byte beyond len is read.
bool starts_with(const char *buf, uint32_t len, uint32_t i, const char *word) {
  size_t n = strlen(word);
  return i + n <= len && memcmp(buf + i, word, n) == 0;
}

// Texts held by HeapText are released with free, the same way reset releases root, info and pages.
struct FreeDeleter {
  void operator()(char *p) const { free(p); }
};
using HeapText = std::unique_ptr<char, FreeDeleter>;

// "N G obj" at the start of line: the length of the header, 0 when none.
size_t object_header(const char *line, uint32_t *nr, uint32_t *gen) {
  static const QRegularExpression re(QStringLiteral("^(\\d+) (\\d+) obj"));
  // Latin-1 turns each byte into one character, so the captured length is also a byte count: "12 0
  // obj<<" gives 8, and the caller continues reading at the "<<".
  QRegularExpressionMatch m = re.match(QString::fromLatin1(line));
  if (!m.hasMatch()) return 0;
  bool ok1 = false, ok2 = false;
  *nr = m.captured(1).toUInt(&ok1);
  *gen = m.captured(2).toUInt(&ok2);
  // toUInt fails on a number beyond 32 bits; such a line then counts as no header at all.
  return ok1 && ok2 ? static_cast<size_t>(m.capturedLength(0)) : 0;
}

// The line with its line feeds shown as "\n".
std::string shown_line(const char *line) {
  std::string s;
  for (const char *p = line; *p; p++) {
    if (*p == '\n') {
      s += "\\n";
    } else {
      s += *p;
    }
  }
  return s;
}

// A dictionary of a kind this reader cannot take apart.
const char *unsupported_dict(const char *dict, uint32_t len) {
  // The search covers the whole dictionary text, nested dictionaries included. The \b keeps a
  // longer name that merely begins with ObjStm or XRef from matching. The result is a literal, not
  // to be freed.
  static const QRegularExpression re(QStringLiteral("/Type\\s*/(ObjStm|XRef)\\b"));
  QRegularExpressionMatch m = re.match(QString::fromLatin1(dict, len));
  if (!m.hasMatch()) return nullptr;
  return m.captured(1) == QStringLiteral("ObjStm") ? "object streams"
                                                     : "cross-reference streams";
}

bool is_reference(const char *text) {
  // Anchored at both ends so that a lone "12 0 R" matches, but neither an array such as "[0 0 612
  // 792]" nor a list of several references does.
  static const QRegularExpression re(QStringLiteral("\\A\\d+ \\d+ R\\s*\\z"));
  return re.match(QString::fromLatin1(text)).hasMatch();
}

// 32 characters of "0123456789ABCDEF" for the file identifier.
std::string file_id() {
  static const char hex[] = "0123456789ABCDEF";
  srand(static_cast<unsigned>(time(nullptr)));
  std::string id;
  for (int i = 0; i < 32; i++) id += hex[rand() % 16];
  return id;
}

}  // namespace

pdfFile::pdfFile(tev_el_estack *es) : estack(es) {}

pdfFile::~pdfFile() { reset(false); }

// With keep, whoever copied the pointers beforehand becomes their owner. In both cases the members
// end up null, so a later reset or the destructor does not free the same memory again.
void pdfFile::reset(bool keep) {
  if (!keep) {
    free(root);
    free(info);
    free(pages);
    freePDFData_obj_list(objs);
  }
  page_refs_.clear();
  major = minor = 0;
  root = info = pages = nullptr;
  objs = nullptr;
}

int pdfFile::loadPDF(const char *path) {
  TEV_ASSERT(path);
  struct stat st;
  if (stat(path, &st) != 0) {
    tev_err_push(estack, -1, "%s: error could not get information about pdf '%s'", TEV_LOC, path);
    return -1;
  }
  // Positions in the data are uint32_t throughout, and a search that finds nothing yields the
  // length itself, so the size has to stay below UINT32_MAX.
  if (!S_ISREG(st.st_mode) || st.st_size >= static_cast<off_t>(UINT32_MAX)) {
    tev_err_push(estack, -1, "%s: error pdf '%s' is not a plain file of a readable size",
                 TEV_LOC, path);
    return -1;
  }
  FILE *fp = tev_nofollow_fopen_read(path, estack);
  if (!fp) {
    tev_err_push(estack, -1, "%s: error could not open pdf '%s' for reading", TEV_LOC, path);
    return -1;
  }
  uint32_t len = static_cast<uint32_t>(st.st_size);
  std::string data(len, '\0');
  // An empty file skips the read and is refused below for want of a header line. A count other
  // than the size from stat means the file changed or could not be read in full.
  size_t got = len ? fread(data.data(), 1, len, fp) : 0;
  fclose(fp);
  if (got != len) {
    tev_err_push(estack, -1, "%s: error could not open pdf '%s' for reading", TEV_LOC, path);
    return -1;
  }
  const char *buf = data.c_str();

  uint32_t pos = 0;
  char line[256];
  if (readPDFLine(buf, len, line, sizeof line, &pos) == 0) {
    tev_err_push(estack, -1, "%s: error while receiving next line", TEV_LOC);
    return -1;
  }
  // One or more line ends after the header: CR LF arrives as two line feeds.
  static const QRegularExpression header(QStringLiteral("\\A%PDF-(\\d+).(\\d+)\\n+\\z"));
  // "%PDF-1.4" sets major to 1 and minor to 4; writePDF puts the same version in its header.
  // Without a match both ok flags stay false, which joins the two failures in one test.
  QRegularExpressionMatch m = header.match(QString::fromLatin1(line));
  bool ok1 = false, ok2 = false;
  if (m.hasMatch()) {
    major = m.captured(1).toUInt(&ok1);
    minor = m.captured(2).toUInt(&ok2);
  }
  if (!ok1 || !ok2) {
    tev_err_push(estack, -1, "%s: 1st line of pdf is not in the correct format '%.256s...'",
                 TEV_LOC, line);
    return -1;
  }

  // A PDF that was updated in place carries several sections, each with objects, xref, trailer and
  // end marker. One run reads one section, and pos carries over from run to run.
  for (unsigned run = 0;; run++) {
    if (loadPDF_objs(buf, len, &pos) != 0) {
      tev_err_push(estack, -1, "%s: error while reading pdf '%s's objs (run:%u)", TEV_LOC, path,
                   run);
      return -1;
    }
    if (loadPDF_tail(buf, len, &pos) != 0) {
      tev_err_push(estack, -1, "%s: error while reading pdf '%s's tail (run:%u)", TEV_LOC, path,
                   run);
      return -1;
    }
    // findPDFString returns the searched length when the text is absent, so equality means that no
    // further end marker follows. Bytes after the last one are ignored.
    if (pos >= len || findPDFString(buf + pos, len - pos, "%%EOF") == len - pos) break;
  }
  // Checked after the last run because any of the trailers may supply Root.
  if (!root) {
    tev_err_push(estack, -1, "%s: error root_obj is NULL", TEV_LOC);
    return -1;
  }
  // A file without document information is taken as it is; the merger
  // writes its own.
  return 0;
}

// Reads objects until a line starts with xref and leaves *pos on that word, where loadPDF_tail
// expects it. Reaching the end of the data or an end marker first is an error.
int pdfFile::loadPDF_objs(const char *buf, uint32_t len, uint32_t *pos) {
  char line[256];
  while (true) {
    *pos = skip_space(buf, len, *pos);
    // readPDFLine moves *pos past the line, so the start is kept to come back to it, either for
    // the xref word or for a body that begins on the header's own line.
    uint32_t start = *pos;
    if (readPDFLine(buf, len, line, sizeof line, pos) == 0) {
      tev_err_push(estack, -1, "%s: error while receiving next line", TEV_LOC);
      return -1;
    }
    // Has to be tested before the comment lines below, since the end marker also begins with a
    // percent sign and would be skipped as one.
    if (strncmp(line, "%%EOF", 5) == 0) {
      tev_err_push(estack, -1, "%s: error got EOF-flag while loading objs", TEV_LOC);
      return -1;
    }
    if (line[0] == '%') continue;
    // The character after the word is checked too, so that a longer word starting with xref is not
    // taken for the table.
    if (strncmp(line, "xref", 4) == 0 && (line[4] == '\n' || line[4] == ' ')) {
      *pos = start;
      return 0;
    }
    uint32_t nr = 0, gen = 0;
    size_t head = object_header(line, &nr, &gen);
    // An unknown line is reported on stderr and passed over; loading goes on with the next line.
    if (head == 0) {
      fprintf(stderr, "invalid pdf_obj declaration: '%s' \n", shown_line(line).c_str());
      continue;
    }
    *pos = start + static_cast<uint32_t>(head);
    // The object joins objs before its body is read, so after a failure it still belongs to the
    // list and is freed with it.
    PDFData_obj *obj = newPDFData_obj(&objs, nr, gen);
    if (readObjBody(buf, len, pos, obj) != 0) return -1;
  }
}

// The pieces of one object up to its "endobj".
int pdfFile::readObjBody(const char *buf, uint32_t len, uint32_t *pos, PDFData_obj *obj) {
  // The piece before the current one; a stream looks in it for its Length.
  PDFData_obj_data *prev = nullptr;
  while (true) {
    uint32_t p = skip_space(buf, len, *pos);
    if (p >= len) {
      tev_err_push(estack, -1, "%s: error while receiving next line", TEV_LOC);
      return -1;
    }
    if (starts_with(buf, len, p, "endobj")) {
      *pos = p + 6;
      return 0;
    }
    // The piece is attached to the object before its kind is known. When a branch below fails, it
    // stays behind without content, and the failed load reports the error.
    PDFData_obj_data *piece = newPDFData_obj_data(obj);
    // The keyword counts only with a line end after it; otherwise the text falls through to the
    // raw branch.
    if (starts_with(buf, len, p, "stream") && p + 6 < len &&
        (buf[p + 6] == '\r' || buf[p + 6] == '\n')) {
      // The bytes begin after the one line end (CR LF or LF) that follows the keyword.
      uint32_t start = p + 6;
      if (buf[start] == '\r' && start + 1 < len && buf[start + 1] == '\n') {
        start += 2;
      } else {
        start += 1;
      }
      // A direct Length tells where to look for "endstream", so that the word
      // inside the data does not end it early.
      uint32_t from = start;
      if (prev && prev->type == PDFDATA_OBJ_DATA_TYPE_DICT) {
        HeapText l(::getDictVal(prev->data, prev->size, "Length"));
        // Nine digits at most fit into 32 bits. A Length given as a reference, such as "12 0 R",
        // fails the digit test, and the search then begins at the start of the data.
        if (l && *l.get() && strspn(l.get(), "0123456789") == strlen(l.get()) &&
            strlen(l.get()) < 10) {
          unsigned long n = strtoul(l.get(), nullptr, 10);
          // A Length reaching past the end of the data is ignored. Written as a subtraction, the
          // comparison cannot overflow.
          if (n <= len - start) from = start + static_cast<uint32_t>(n);
        }
      }
      // The piece runs up to the keyword, so a line end before it is included: with Length 5 and
      // "hello", a line feed and "endstream", the search starts at offset 5, finds the word at 6
      // and stores 6 bytes.
      uint32_t e = from + findPDFString(buf + from, len - from, "endstream");
      // A Length that is too large can jump over the keyword; the second search then starts from
      // the first data byte.
      if (e >= len && from > start) e = start + findPDFString(buf + start, len - start, "endstream");
      if (e >= len) {
        tev_err_push(estack, -1, "%s: error stream did not end with 'endstream'", TEV_LOC);
        return -1;
      }
      setPDFData_obj_data(piece, PDFDATA_OBJ_DATA_TYPE_STREAM, buf + start, e - start);
      *pos = e + 9;
    } else if (starts_with(buf, len, p, "<<")) {
      // The result is the position of the closing ">>". The piece is stored without either
      // bracket, the form in which getDictVal is given it.
      uint32_t e = matchPDFDict(buf, len, p);
      if (e >= len) {
        tev_err_push(estack, -1, "%s - dead loop", TEV_LOC);
        return -1;
      }
      setPDFData_obj_data(piece, PDFDATA_OBJ_DATA_TYPE_DICT, buf + p + 2, e - p - 2);
      // Refused while loading, because objects packed inside such a stream would never show up in
      // the scan for headers.
      if (const char *kind = unsupported_dict(piece->data, piece->size)) {
        tev_err_push(estack, -1,
                     "%s: obj %lu %u: pdf files with %s are not supported (save the file "
                     "without compressed objects)",
                     TEV_LOC, static_cast<unsigned long>(obj->nr), obj->gen, kind);
        return -1;
      }
      *pos = e + 2;
    } else {
      // Raw text ends at whichever comes first: "endobj", a dictionary or a stream. In "[1 2]
      // endobj" the piece is "[1 2] " with its trailing space, 6 bytes.
      uint32_t rest = len - p;
      uint32_t e = p + findPDFString(buf + p, rest, "endobj");
      uint32_t d = p + findPDFString(buf + p, rest, "<<");
      // The keyword stream ends its line; the word inside a text or inside
      // "endstream" does not count.
      uint32_t s = p + findPDFString(buf + p, rest, "stream");
      // The test against p + 3 keeps the look back for "end" inside this piece. Every rejected hit
      // moves the search on by one byte, until a true keyword is found or s reaches len.
      while (s < len && (s + 6 >= len || (buf[s + 6] != '\r' && buf[s + 6] != '\n') ||
                         (s >= p + 3 && memcmp(buf + s - 3, "end", 3) == 0))) {
        uint32_t from = s + 1;
        s = from + findPDFString(buf + from, len - from, "stream");
      }
      uint32_t end = std::min(e, std::min(s, d));
      if (end >= len || end == p) {  // nothing before the next keyword: no progress
        tev_err_push(estack, -1, "%s: error more data to read ('%.64s')", TEV_LOC,
                     std::string(buf + p, std::min<uint32_t>(rest, 64)).c_str());
        return -1;
      }
      setPDFData_obj_data(piece, PDFDATA_OBJ_DATA_TYPE_RAW, buf + p, end - p);
      *pos = end;
    }
    prev = piece;
  }
}

// Takes Root and Info from one trailer and moves *pos past the line of its end marker. The table's
// entries are not evaluated, since the objects were already found by scanning.
int pdfFile::loadPDF_tail(const char *buf, uint32_t len, uint32_t *pos) {
  uint32_t p = skip_space(buf, len, *pos);
  if (!starts_with(buf, len, p, "xref") || p + 4 >= len || !is_space(buf[p + 4])) {
    tev_err_push(estack, -1, "%s: offset-pos(%lu) was not on 'xref'", TEV_LOC,
                 static_cast<unsigned long>(p));
    return -1;
  }
  uint32_t t = p + findPDFString(buf + p, len - p, "trailer");
  if (t >= len) {
    tev_err_push(estack, -1, "%s: error while receiving next line", TEV_LOC);
    return -1;
  }
  // The later searches stop at startxref, so the trailer's dictionary has to open and close before
  // it. A "<<" further on in the file is not mistaken for it.
  uint32_t s = t + findPDFString(buf + t, len - t, "startxref");
  if (s >= len) {
    tev_err_push(estack, -1, "%s: error did not reach 'startxref'", TEV_LOC);
    return -1;
  }
  uint32_t ds = t + findPDFString(buf + t, s - t, "<<");
  uint32_t de = ds < s ? matchPDFDict(buf, s, ds) : s;
  if (de >= s) {
    tev_err_push(estack, -1, "%s: error trailer has no dictionary", TEV_LOC);
    return -1;
  }
  const char *dict = buf + ds + 2;
  uint32_t dlen = de - ds - 2;
  // The mere presence of the key is enough to refuse the file, whatever its value.
  if (HeapText x{::getDictVal(dict, dlen, "XRefStm")}) {
    tev_err_push(estack, -1,
                 "%s: pdf files with cross-reference streams are not supported (save the file "
                 "without compressed objects)",
                 TEV_LOC);
    return -1;
  }
  // A later trailer replaces the values of an earlier one, but a key that it lacks or leaves empty
  // keeps the earlier value. The member takes over the text, so the old one is freed first.
  for (auto [key, field] : {std::pair{"Root", &root}, std::pair{"Info", &info}}) {
    char *v = ::getDictVal(dict, dlen, key);
    if (v && *v) {
      free(*field);
      *field = v;
    } else {
      free(v);
    }
  }
  uint32_t e = s + findPDFString(buf + s, len - s, "%%EOF");
  if (e >= len) {
    tev_err_push(estack, -1, "%s: error while receiving next line", TEV_LOC);
    return -1;
  }
  *pos = e + 5;
  while (*pos < len && buf[*pos] != '\r' && buf[*pos] != '\n') (*pos)++;
  return 0;
}

// Follows Root to the catalog and its Pages entry to the top node of the page tree. The returned
// object still belongs to objs and must not be freed by the caller.
PDFData_obj *pdfFile::getTOC_obj() {
  if (!objs) {
    tev_err_push(estack, -1, "%s: there are no objs - Please load a pdf first", TEV_LOC);
    return nullptr;
  }
  if (!root) {
    tev_err_push(estack, -1, "%s: could not find root obj '%s'", TEV_LOC, "");
    return nullptr;
  }
  PDFData_obj *r = getPDFData_obj(objs, root, estack);
  if (!r) {
    tev_err_push(estack, -1, "%s: could not find root obj '%.64s'", TEV_LOC, root);
    return nullptr;
  }
  if (!r->data) {
    tev_err_push(estack, -1, "%s: root obj('%.64s') has no data", TEV_LOC, root);
    return nullptr;
  }
  // Only the first piece of an object is looked at here, so its dictionary has to come first.
  if (r->data->type != PDFDATA_OBJ_DATA_TYPE_DICT) {
    tev_err_push(estack, -1, "%s: root obj('%.64s') is not a dict", TEV_LOC, root);
    return nullptr;
  }
  HeapText ref(getDictVal(r->data, "Pages"));
  if (!ref) {
    tev_err_push(estack, -1, "%s: no element 'Pages' found in root obj('%.64s') dict", TEV_LOC,
                 root);
    return nullptr;
  }
  PDFData_obj *toc = getPDFData_obj(objs, ref.get(), estack);
  if (!toc) {
    tev_err_push(estack, -1, "%s: could not find TOC obj '%.64s'", TEV_LOC, ref.get());
    return nullptr;
  }
  if (!toc->data || toc->data->type != PDFDATA_OBJ_DATA_TYPE_DICT) {
    tev_err_push(estack, -1, "%s: TOC obj('%lu %u R') is not a dict", TEV_LOC,
                 static_cast<unsigned long>(toc->nr), toc->gen);
    return nullptr;
  }
  return toc;
}

int pdfFile::countPages() {
  PDFData_obj *toc = getTOC_obj();
  if (!toc) {
    tev_err_push(estack, -1, "%s: there is no TOC obj - Is the PDF already loaded?", TEV_LOC);
    return -1;
  }
  HeapText c(getDictVal(toc->data, "Count"));
  char *end = nullptr;
  long n = c ? strtol(c.get(), &end, 10) : -1;
  // The whole text has to be one number: "12" passes, while "12 0 R" leaves text behind at end and
  // is refused. The upper limit makes the cast to int lossless.
  if (!c || end == c.get() || *end || n < 0 || n > 0x7fffffff) {
    tev_err_push(estack, -1, "%s: no Count element in TOC obj dict", TEV_LOC);
    return -1;
  }
  return static_cast<int>(n);
}

namespace {

// Appends the leaf pages below one Kids array to out, in document order.
int flatten_kids(pdfFile &f, const char *kids, int depth,
                 std::set<std::pair<uint32_t, uint32_t>> &seen, std::string &out) {
  uint32_t klen = static_cast<uint32_t>(strlen(kids));
  std::vector<std::string> refs;
  if (!getArrayRefs(kids, klen, &refs)) {
    tev_err_push(f.estack, -1, "%s: count of Kids('%u') must be divisible by 3", TEV_LOC,
                 static_cast<unsigned>(countArrayVal(kids, klen)));
    return -1;
  }
  for (size_t i = 0; i < refs.size(); i++) {
    HeapText ref(tev_strdup(refs[i].c_str()));
    PDFData_obj *kid = getPDFData_obj(f.objs, ref.get(), f.estack);
    if (!kid) {
      tev_err_push(f.estack, -1, "%s: could not find page obj '%.64s'", TEV_LOC, ref.get());
      return -1;
    }
    if (!kid->data || kid->data->type != PDFDATA_OBJ_DATA_TYPE_DICT) {
      tev_err_push(f.estack, -1, "%s: Kid obj('%lu %u R') is not a dict", TEV_LOC,
                   static_cast<unsigned long>(kid->nr), kid->gen);
      return -1;
    }
    HeapText sub(f.getDictVal(kid->data, "Kids"));
    if (!sub) {
      if (!out.empty()) out += ' ';
      out += ref.get();
      continue;
    }
    size_t sl = strlen(sub.get());
    // A nested Kids has to be an array written in place; a reference such as "9 0 R" does not
    // begin with a bracket and is refused.
    if (sl < 2 || sub.get()[0] != '[' || sub.get()[sl - 1] != ']') {
      tev_err_push(f.estack, -1, "%s: '%.64s' is not a valid dict", TEV_LOC, sub.get());
      return -1;
    }
    // Only inner nodes enter seen, so the same leaf may be listed twice, while a node that leads
    // back to itself or is reached a second time ends the walk.
    if (depth >= kMaxTreeDepth || !seen.insert({kid->nr, kid->gen}).second) {
      tev_err_push(f.estack, -1, "%s: page tree node '%lu %u R' loops or is nested too deeply",
                   TEV_LOC, static_cast<unsigned long>(kid->nr), kid->gen);
      return -1;
    }
    if (flatten_kids(f, sub.get(), depth + 1, seen, out) != 0) return -1;
  }
  return 0;
}

}  // namespace

// Works on local variables and sets pages and page_refs_ together at the end, so a failure leaves
// an earlier list untouched and the two members always agree.
int pdfFile::gen_PAGE_TOC() {
  PDFData_obj *toc = getTOC_obj();
  if (!toc) {
    tev_err_push(estack, -1, "%s: there is no TOC obj - Is the PDF already loaded?", TEV_LOC);
    return -1;
  }
  HeapText kids(getDictVal(toc->data, "Kids"));
  if (!kids) {
    tev_err_push(estack, -1, "%s: no Kids element in TOC obj dict", TEV_LOC);
    return -1;
  }
  std::string list;
  // The top node is entered beforehand, so a kid that points back to it is recognised as a loop.
  std::set<std::pair<uint32_t, uint32_t>> seen{{toc->nr, toc->gen}};
  if (flatten_kids(*this, kids.get(), 0, seen, list) != 0) return -1;
  int count = countPages();
  if (count < 0) {
    tev_err_push(estack, -1, "%s: countPages() fails", TEV_LOC);
    return -1;
  }
  std::vector<std::string> refs;
  getArrayRefs(list.c_str(), list.size(), &refs);
  // A reference consists of three elements, number, generation and R, so two pages make 6. The
  // figure has to agree with the tree's own Count.
  unsigned elements = 3u * static_cast<unsigned>(refs.size());
  if (elements != 3u * static_cast<unsigned>(count)) {
    tev_err_push(estack, -1,
                 "%s: count of elements('%u') in toc is different form calculated count('%u')",
                 TEV_LOC, elements, 3u * static_cast<unsigned>(count));
    return -1;
  }
  // A tree without pages stores an empty text, not null, so getPageObj does not build the list
  // again.
  free(pages);
  pages = tev_strdup(list.c_str());
  page_refs_ = std::move(refs);
  return 0;
}

// The caller owns the returned text and releases it with free. A missing piece gives null, the
// same as a missing key, which lets callers pass an object's first piece unchecked.
char *pdfFile::getDictVal(const PDFData_obj_data *piece, const char *key) {
  if (!piece || !piece->data) return nullptr;
  return ::getDictVal(piece->data, piece->size, key);
}

// Gathers what the page's Contents and Resources refer to, joins both into one list without
// duplicates, renumbers it and adds a new page dictionary. The list is separate from objs, so the
// loaded file stays as it was and further pages can be taken. Every failure after the list exists
// has to free it.
PDFData_obj *pdfFile::getPageObj(int page, const char *parent, uint32_t *next_nr) {
  TEV_ASSERT(parent && next_nr);
  if (!pages && gen_PAGE_TOC() != 0) {
    tev_err_push(estack, -1, "%s: error while gen page_toc", TEV_LOC);
    return nullptr;
  }
  // The sign is tested before the cast, since a negative page would turn into a huge index.
  HeapText ref(page >= 0 && static_cast<size_t>(page) < page_refs_.size()
                   ? tev_strdup(page_refs_[page].c_str())
                   : nullptr);
  if (!ref) {
    tev_err_push(estack, -1, "%s: no ref for page %i in TOC('%.64s') obj dict", TEV_LOC, page,
                 pages);
    return nullptr;
  }
  PDFData_obj *po = getPDFData_obj(objs, ref.get(), estack);
  if (!po) {
    tev_err_push(estack, -1, "%s: could not find page obj '%.64s'", TEV_LOC, ref.get());
    return nullptr;
  }
  if (!po->data || po->data->type != PDFDATA_OBJ_DATA_TYPE_DICT) {
    tev_err_push(estack, -1, "%s: page obj('%lu %u R') is not a dict", TEV_LOC,
                 static_cast<unsigned long>(po->nr), po->gen);
    return nullptr;
  }
  // Numbers for the wrapper objects of inline values: above every number of the file.
  uint32_t spare = 0;
  // With 40 as the highest number, a Contents array is wrapped as 41 and an inline Resources
  // dictionary as 42. They cannot collide with objects of the file or with each other when
  // duplicates are looked up below.
  for (PDFData_obj *o = objs; o; o = o->next) spare = std::max(spare, o->nr);

  // Contents.
  HeapText contents(getDictVal(po->data, "Contents"));
  if (!contents) {
    tev_err_push(estack, -1, "%s: no Contents element in page_obj (nr= %lu-%u)", TEV_LOC,
                 static_cast<unsigned long>(po->nr), po->gen);
    return nullptr;
  }
  PDFData_obj *list = nullptr;
  if (contents.get()[0] == '[') {
    // An array has no object of its own, but the new page needs one to refer to. The wrapper
    // serves as the starting point for resolving and is freed right afterwards.
    PDFData_obj *wrap = newPDFData_obj(nullptr, spare + 1, 0);
    setPDFData_obj_data(newPDFData_obj_data(wrap), PDFDATA_OBJ_DATA_TYPE_RAW, contents.get(),
                        strlen(contents.get()));
    // Keep the array apart from the "endobj" that follows it.
    PDFData_obj_data *d = wrap->data;
    std::string text = std::string(d->data, d->size) + "\n";
    setPDFData_obj_data(d, PDFDATA_OBJ_DATA_TYPE_RAW, text.data(), text.size());
    list = resolvePDFData_obj(wrap, objs, estack);
    freePDFData_obj(wrap, nullptr);
  } else {
    PDFData_obj *c = getPDFData_obj(objs, contents.get(), estack);
    if (!c) {
      tev_err_push(estack, -1, "%s: could not find page's Contents obj", TEV_LOC);
      return nullptr;
    }
    list = resolvePDFData_obj(c, objs, estack);
  }
  if (!list) {
    tev_err_push(estack, -1, "%s: error while unreferencing Contents obj", TEV_LOC);
    return nullptr;
  }

  // Resources.
  HeapText resources(getDictVal(po->data, "Resources"));
  // Looked up in the page's own dictionary; the parent nodes are not searched for it.
  if (!resources) {
    freePDFData_obj_list(list);
    tev_err_push(estack, -1, "%s: no Resources element in page_obj (nr= %lu-%u)", TEV_LOC,
                 static_cast<unsigned long>(po->nr), po->gen);
    return nullptr;
  }
  PDFData_obj *rlist = nullptr;
  if (strncmp(resources.get(), "<<", 2) == 0) {
    PDFData_obj *wrap = newPDFData_obj(nullptr, spare + 2, 0);
    setPDFData_obj_data(newPDFData_obj_data(wrap), PDFDATA_OBJ_DATA_TYPE_DICT,
                        resources.get() + 2, strlen(resources.get() + 2));
    rlist = resolvePDFData_obj(wrap, objs, estack);
    freePDFData_obj(wrap, nullptr);
  } else {
    PDFData_obj *r = getPDFData_obj(objs, resources.get(), estack);
    if (!r) {
      freePDFData_obj_list(list);
      tev_err_push(estack, -1, "%s: could not find page's Resources obj", TEV_LOC);
      return nullptr;
    }
    rlist = resolvePDFData_obj(r, objs, estack);
  }
  if (!rlist) {
    freePDFData_obj_list(list);
    tev_err_push(estack, -1, "%s: error while unreferencing Resources obj", TEV_LOC);
    return nullptr;
  }
  // Append the resources' objects that the contents did not already bring.
  uint32_t rnr = rlist->nr, rgen = rlist->gen;
  {
    PDFData_obj **tail = &list;
    while (*tail) tail = &(*tail)->next;
    // Next is saved and cleared before the object is linked or freed, so that the joined list
    // always ends properly at tail.
    PDFData_obj *o = rlist;
    while (o) {
      PDFData_obj *n = o->next;
      o->next = nullptr;
      if (findPDFData_obj(list, o->nr, o->gen)) {
        freePDFData_obj(o, nullptr);
      } else {
        *tail = o;
        tail = &o->next;
      }
      o = n;
    }
  }
  PDFData_obj *first_contents = list;
  // Searched by number because rlist itself may just have been freed as a duplicate; the lookup
  // finds whichever copy stayed. The contents remain at the head, since the resources were
  // appended behind them.
  PDFData_obj *first_resources = findPDFData_obj(list, rnr, rgen);

  // MediaBox, taken as text; a reference is replaced by the array it names.
  HeapText media(getDictVal(po->data, "MediaBox"));
  if (!media) {
    freePDFData_obj_list(list);
    tev_err_push(estack, -1, "%s: no MediaBox element in page_obj (nr= %lu-%u)", TEV_LOC,
                 static_cast<unsigned long>(po->nr), po->gen);
    return nullptr;
  }
  if (is_reference(media.get())) {
    PDFData_obj *mo = getPDFData_obj(objs, media.get(), estack);
    // An array is stored as a raw piece that reaches up to "endobj", hence the trimming of white
    // space at its end below.
    if (!mo || !mo->data || mo->data->type != PDFDATA_OBJ_DATA_TYPE_RAW) {
      freePDFData_obj_list(list);
      tev_err_push(estack, -1, "%s: could not find page's MediaBox obj '%.64s'", TEV_LOC,
                   media.get());
      return nullptr;
    }
    std::string box(mo->data->data, mo->data->size);
    while (!box.empty() && is_space(box.back())) box.pop_back();
    media.reset(tev_strdup(box.c_str()));
  }

  // Has to come before the dictionary text is put together, because that text quotes the new
  // numbers. The two pointers keep naming the same objects.
  if (renumberPDFData_obj(list, next_nr, estack) != 0) {
    freePDFData_obj_list(list);
    tev_err_push(estack, -1, "%s: error while renumbering objs", TEV_LOC);
    return nullptr;
  }
  // *next_nr is now the first number after the renumbered objects. Of the source page only
  // Contents, Resources and MediaBox are carried over; parent is inserted as given and has to be a
  // complete reference such as "2 0 R".
  PDFData_obj *np = newPDFData_obj(&list, *next_nr, 0);
  std::string dict = "/Type/Page\n/Parent " + std::string(parent) + "\n/Contents " +
                     std::to_string(first_contents->nr) + " " +
                     std::to_string(first_contents->gen) + " R\n/Resources " +
                     std::to_string(first_resources->nr) + " " +
                     std::to_string(first_resources->gen) + " R\n/MediaBox " + media.get() +
                     "\n";
  setPDFData_obj_data(newPDFData_obj_data(np), PDFDATA_OBJ_DATA_TYPE_DICT, dict.data(),
                      dict.size());
  return list;
}

int pdfFile::writePDF(const char *path) {
  TEV_ASSERT(path);
  pdfOutFile out;
  FILE *fp = out.open(path);
  if (!fp) {
    tev_err_push(estack, -1, "%s: error could not open pdf '%s' for writing", TEV_LOC, path);
    return -1;
  }
  // Checked for the whole list before the first byte is written. As with the other early returns,
  // commit is not reached and the target keeps its old content.
  for (PDFData_obj *o = objs; o; o = o->next)
    for (PDFData_obj_data *d = o->data; d; d = d->next)
      if (d->type == PDFDATA_OBJ_DATA_TYPE_NONE) {
        tev_err_push(estack, -1, "%s: PDFDATA_OBJ_DATA_TYPE_NONE should not occur here\n",
                     TEV_LOC);
        return -1;
      }
  fprintf(fp, "%%PDF-%u.%u\n", major, minor);
  // A comment line of bytes above 127, by which PDF files customarily tell other programs that
  // they hold binary data.
  fprintf(fp, "%%\xe4\xf6\xfc\xdf\n");
  // The objects go out before the table, which takes their positions from offset.
  if (writePDFData_obj(fp, objs, estack) != 0) return -1;
  uint32_t highest = 0;
  for (PDFData_obj *o = objs; o; o = o->next) highest = std::max(highest, o->nr);
  long xref = ftell(fp);
  // The count includes entry 0: with 3 as the highest number the section reads "0 4".
  fprintf(fp, "xref\n0 %u\n", highest + 1);
  // An entry is exactly 20 bytes, with the space before the line feed as part of it, because
  // readers compute an entry's place from its number. Entry 0 heads the list of free numbers.
  fprintf(fp, "%010lu %05u %c \n", 0ul, 65535u, 'f');
  // The section covers an unbroken range, so a missing number needs a line as well: objects 1 and
  // 3 give an in-use, a free and an in-use entry after entry 0.
  for (uint32_t nr = 1; nr <= highest; nr++) {
    PDFData_obj *first = nullptr;
    for (PDFData_obj *o = objs; o && !first; o = o->next)
      if (o->nr == nr) first = o;
    if (first) {
      fprintf(fp, "%010lu %05u %c \n", static_cast<unsigned long>(first->offset), first->gen, 'n');
    } else {
      fprintf(fp, "%010lu %05u %c \n", 0ul, 0u, 'f');
    }
  }
  std::string id = file_id();
  fprintf(fp, "trailer\n<</Size %u\n/Root %s\n", highest + 1, root ? root : "");
  if (info) fprintf(fp, "/Info %s\n", info);
  // Both halves of the identifier are equal, as is usual for a newly created file. The number
  // after startxref is the position of the table taken before it was written.
  fprintf(fp, "/ID[<%s><%s>]\n>>\nstartxref\n%lu\n%%%%EOF", id.c_str(), id.c_str(),
          static_cast<unsigned long>(xref));
  // The stream keeps its error flag, so this one test covers the unchecked fprintf calls above. It
  // has to come before commit, which replaces the target.
  if (ferror(fp)) {
    tev_err_push(estack, -1, "%s: error while writing pdf '%s'", TEV_LOC, path);
    return -1;
  }
  return out.commit(estack);
}

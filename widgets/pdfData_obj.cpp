#include "pdfData_obj.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include <QRegularExpression>
#include <QString>

#include "tev_estack.h"
#include "tev_mem.h"

namespace {

bool is_ws(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool is_delim(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' ||
         c == '{' || c == '}' || c == '/' || c == '%';
}

bool is_word(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

char *heap_copy(const char *data, uint32_t size) {
  char *p = static_cast<char *>(tev_malloc(static_cast<size_t>(size) + 1));
  if (size) memcpy(p, data, size);
  p[size] = '\0';
  return p;
}

// End of a literal string whose "(" is at i (position after its ")").
uint32_t skip_string(const char *t, uint32_t len, uint32_t i) {
  int depth = 0;
  for (; i < len; i++) {
    if (t[i] == '\\') {
      i++;
    } else if (t[i] == '(') {
      depth++;
    } else if (t[i] == ')') {
      if (--depth == 0) return i + 1;
    }
  }
  return len;
}

// End of a hexadecimal string whose "<" is at i.
uint32_t skip_hex(const char *t, uint32_t len, uint32_t i) {
  const void *e = memchr(t + i, '>', len - i);
  return e ? static_cast<uint32_t>(static_cast<const char *>(e) - t) + 1 : len;
}

uint32_t skip_comment(const char *t, uint32_t len, uint32_t i) {
  while (i < len && t[i] != '\r' && t[i] != '\n') i++;
  return i;
}

uint32_t skip_ws(const char *t, uint32_t len, uint32_t i) {
  while (i < len) {
    if (is_ws(t[i])) {
      i++;
    } else if (t[i] == '%') {
      i = skip_comment(t, len, i);
    } else {
      break;
    }
  }
  return i;
}

uint32_t skip_token(const char *t, uint32_t len, uint32_t i) {
  while (i < len && !is_ws(t[i]) && !is_delim(t[i])) i++;
  return i;
}

uint32_t skip_array(const char *t, uint32_t len, uint32_t i);

// End of the value that begins at i (one object; a reference counts as one).
uint32_t skip_value(const char *t, uint32_t len, uint32_t i) {
  if (i >= len) return len;
  if (t[i] == '<' && i + 1 < len && t[i + 1] == '<') {
    uint32_t e = matchPDFDict(t, len, i);
    return e >= len ? len : e + 2;
  }
  if (t[i] == '<') return skip_hex(t, len, i);
  if (t[i] == '(') return skip_string(t, len, i);
  if (t[i] == '[') return skip_array(t, len, i);
  if (t[i] == '/') return skip_token(t, len, i + 1);
  if (is_delim(t[i])) return i + 1;
  uint32_t e = skip_token(t, len, i);
  // "N G R" is one value.
  auto digits = [&](uint32_t a, uint32_t b) {
    if (a == b) return false;
    for (uint32_t k = a; k < b; k++)
      if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
    return true;
  };
  if (digits(i, e)) {
    uint32_t g = skip_ws(t, len, e);
    uint32_t ge = skip_token(t, len, g);
    if (g > e && digits(g, ge)) {
      uint32_t r = skip_ws(t, len, ge);
      if (r > ge && r < len && t[r] == 'R' && skip_token(t, len, r) == r + 1) return r + 1;
    }
  }
  return e;
}

uint32_t skip_array(const char *t, uint32_t len, uint32_t i) {
  // Iterative, so that deeply nested arrays cannot exhaust the stack.
  int depth = 0;
  while (i < len) {
    char c = t[i];
    if (c == '[') {
      depth++;
      i++;
    } else if (c == ']') {
      i++;
      if (--depth == 0) return i;
    } else if (c == '<' && i + 1 < len && t[i + 1] == '<') {
      uint32_t e = matchPDFDict(t, len, i);
      i = e >= len ? len : e + 2;
    } else if (c == '<') {
      i = skip_hex(t, len, i);
    } else if (c == '(') {
      i = skip_string(t, len, i);
    } else if (c == '%') {
      i = skip_comment(t, len, i);
    } else {
      i++;
    }
  }
  return len;
}

// Calls fn(start, end, nr, gen) for every reference "N G R" in the text.
template <typename Fn>
void for_each_ref(const char *t, uint32_t len, Fn fn) {
  uint32_t i = 0;
  while (i < len) {
    if (!std::isdigit(static_cast<unsigned char>(t[i])) || (i > 0 && is_word(t[i - 1]))) {
      i++;
      continue;
    }
    uint32_t a = i;
    while (i < len && std::isdigit(static_cast<unsigned char>(t[i]))) i++;
    uint32_t ae = i;
    uint32_t j = i;
    while (j < len && (t[j] == ' ' || t[j] == '\t' || t[j] == '\r' || t[j] == '\n')) j++;
    if (j == ae || j >= len || !std::isdigit(static_cast<unsigned char>(t[j]))) continue;
    uint32_t b = j;
    while (j < len && std::isdigit(static_cast<unsigned char>(t[j]))) j++;
    uint32_t be = j;
    while (j < len && (t[j] == ' ' || t[j] == '\t' || t[j] == '\r' || t[j] == '\n')) j++;
    if (j == be || j >= len || t[j] != 'R' || (j + 1 < len && is_word(t[j + 1]))) continue;
    if (ae - a > 10 || be - b > 10) {  // not a 32-bit number
      i = j + 1;
      continue;
    }
    unsigned long nr = strtoul(std::string(t + a, ae - a).c_str(), nullptr, 10);
    unsigned long gen = strtoul(std::string(t + b, be - b).c_str(), nullptr, 10);
    if (nr <= UINT32_MAX && gen <= UINT32_MAX)
      fn(a, j + 1, static_cast<uint32_t>(nr), static_cast<uint32_t>(gen));
    i = j + 1;
  }
}

}  // namespace

PDFData_obj *newPDFData_obj(PDFData_obj **list, uint32_t nr, uint32_t gen) {
  PDFData_obj *o = static_cast<PDFData_obj *>(tev_calloc(1, sizeof(PDFData_obj)));
  o->nr = nr;
  o->gen = gen;
  if (!list) return o;
  if (PDFData_obj *old = findPDFData_obj(*list, nr, gen)) {
    fprintf(stderr, "%s: obj with the same nr and rev already exists! - so i kill the old one\n",
            TEV_LOC);
    freePDFData_obj(old, list);
  }
  PDFData_obj **p = list;
  while (*p) p = &(*p)->next;
  *p = o;
  return o;
}

PDFData_obj_data *newPDFData_obj_data(PDFData_obj *obj) {
  TEV_ASSERT(obj);
  PDFData_obj_data *d = static_cast<PDFData_obj_data *>(tev_calloc(1, sizeof(PDFData_obj_data)));
  d->type = PDFDATA_OBJ_DATA_TYPE_NONE;
  PDFData_obj_data **p = &obj->data;
  while (*p) p = &(*p)->next;
  *p = d;
  return d;
}

void setPDFData_obj_data(PDFData_obj_data *piece, int type, const char *data, uint32_t size) {
  TEV_ASSERT(piece);
  free(piece->data);
  piece->data = heap_copy(data, size);
  piece->size = size;
  piece->type = type;
}

void freePDFData_obj_data(PDFData_obj_data *piece, PDFData_obj *obj) {
  if (!piece) return;
  if (obj) {
    PDFData_obj_data **p = &obj->data;
    while (*p && *p != piece) p = &(*p)->next;
    if (*p) {
      *p = piece->next;
    } else {
      fprintf(stderr, "%s: Could not remove obj from list - Cause it was not in list\n", TEV_LOC);
    }
  }
  free(piece->data);
  free(piece);
}

void freePDFData_obj(PDFData_obj *obj, PDFData_obj **list) {
  if (!obj) return;
  if (list) {
    PDFData_obj **p = list;
    while (*p && *p != obj) p = &(*p)->next;
    if (*p) {
      *p = obj->next;
    } else {
      fprintf(stderr, "%s: Could not remove obj from list - Cause it was not in list\n", TEV_LOC);
    }
  }
  PDFData_obj_data *d = obj->data;
  while (d) {
    PDFData_obj_data *n = d->next;
    freePDFData_obj_data(d, nullptr);
    d = n;
  }
  free(obj);
}

void freePDFData_obj_list(PDFData_obj *list) {
  while (list) {
    PDFData_obj *n = list->next;
    freePDFData_obj(list, nullptr);
    list = n;
  }
}

void stripPDFData_obj_list(PDFData_obj *list) {
  for (PDFData_obj *o = list; o; o = o->next) {
    PDFData_obj_data *d = o->data;
    while (d) {
      PDFData_obj_data *n = d->next;
      freePDFData_obj_data(d, nullptr);
      d = n;
    }
    o->data = nullptr;
  }
}

PDFData_obj *findPDFData_obj(PDFData_obj *list, uint32_t nr, uint32_t gen) {
  for (PDFData_obj *o = list; o; o = o->next)
    if (o->nr == nr && o->gen == gen) return o;
  return nullptr;
}

PDFData_obj *getPDFData_obj(PDFData_obj *list, char *ref, tev_el_estack *estack) {
  TEV_ASSERT(ref);
  size_t n = strlen(ref);
  while (n > 0 && is_ws(ref[n - 1])) ref[--n] = '\0';
  static const QRegularExpression re(QStringLiteral("\\A(\\d+) (\\d+) R\\z"));
  QRegularExpressionMatch m = re.match(QString::fromLatin1(ref));
  bool ok1 = false, ok2 = false;
  uint32_t nr = 0, gen = 0;
  if (m.hasMatch()) {
    nr = m.captured(1).toUInt(&ok1);
    gen = m.captured(2).toUInt(&ok2);
  }
  if (!ok1 || !ok2) {
    tev_err_push(estack, -1, "%s: invalid reference to obj: >>%.256s<<", TEV_LOC, ref);
    return nullptr;
  }
  return findPDFData_obj(list, nr, gen);
}

PDFData_obj *copyPDFData_obj(const PDFData_obj *obj, PDFData_obj **target) {
  TEV_ASSERT(obj);
  PDFData_obj *c = newPDFData_obj(target, obj->nr, obj->gen);
  for (const PDFData_obj_data *d = obj->data; d; d = d->next) {
    PDFData_obj_data *p = newPDFData_obj_data(c);
    if (d->data) {
      setPDFData_obj_data(p, d->type, d->data, d->size);
    } else {
      p->type = d->type;
    }
  }
  return c;
}

PDFData_obj *resolvePDFData_obj(const PDFData_obj *obj, PDFData_obj *all, tev_el_estack *estack) {
  TEV_ASSERT(obj);
  PDFData_obj *list = nullptr;
  copyPDFData_obj(obj, &list);
  for (PDFData_obj *o = list; o; o = o->next) {
    for (PDFData_obj_data *d = o->data; d; d = d->next) {
      if (d->type == PDFDATA_OBJ_DATA_TYPE_STREAM || !d->data) continue;
      bool failed = false;
      for_each_ref(d->data, d->size, [&](uint32_t a, uint32_t e, uint32_t nr, uint32_t gen) {
        if (failed || findPDFData_obj(list, nr, gen)) return;
        PDFData_obj *ref = findPDFData_obj(all, nr, gen);
        if (!ref) {
          tev_err_push(estack, -1, "%s: could not find referenced obj '%s'", TEV_LOC,
                       std::string(d->data + a, e - a).c_str());
          failed = true;
          return;
        }
        copyPDFData_obj(ref, &list);
      });
      if (failed) {
        freePDFData_obj_list(list);
        return nullptr;
      }
    }
  }
  return list;
}

int renumberPDFData_obj(PDFData_obj *list, uint32_t *next_nr, tev_el_estack *estack) {
  TEV_ASSERT(next_nr);
  // Old number and generation -> new number; the first object with a pair wins.
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> renum;
  for (PDFData_obj *o = list; o; o = o->next) {
    renum.emplace(std::make_pair(o->nr, o->gen), (*next_nr)++);
  }
  for (PDFData_obj *o = list; o; o = o->next) {
    for (PDFData_obj_data *d = o->data; d; d = d->next) {
      if (d->type == PDFDATA_OBJ_DATA_TYPE_NONE) {
        tev_err_push(estack, -1, "%s: PDFDATA_OBJ_DATA_TYPE_NONE should not occur here", TEV_LOC);
        return -1;
      }
      if (d->type == PDFDATA_OBJ_DATA_TYPE_STREAM || !d->data) continue;
      if (d->data[d->size] != '\0')
        fprintf(stderr, "WARNING!!! pp->data[pp->size] != '\\0' (nr= %lu)\n",
                static_cast<unsigned long>(o->nr));
      std::string out;
      uint32_t last = 0;
      bool changed = false;
      for_each_ref(d->data, d->size, [&](uint32_t a, uint32_t e, uint32_t nr, uint32_t gen) {
        auto it = renum.find(std::make_pair(nr, gen));
        if (it == renum.end()) return;
        out.append(d->data + last, a - last);
        out += std::to_string(it->second);
        out += " 0 R";
        last = e;
        changed = true;
      });
      if (!changed) continue;
      out.append(d->data + last, d->size - last);
      setPDFData_obj_data(d, d->type, out.data(), static_cast<uint32_t>(out.size()));
    }
  }
  for (PDFData_obj *o = list; o; o = o->next) {
    // An object listed twice keeps the number of its first copy.
    o->nr = renum[std::make_pair(o->nr, o->gen)];
    o->gen = 0;
  }
  return 0;
}

int writePDFData_obj(FILE *fp, PDFData_obj *list, tev_el_estack *estack) {
  TEV_ASSERT(fp);
  // The position is asked for once and then counted: ftell on a stream being
  // written costs a system call each time.
  long off = ftell(fp);
  auto put = [&](const char *data, size_t size) {
    size_t w = size ? fwrite(data, 1, size, fp) : 0;
    if (w != size) {
      tev_err_push(estack, -1, "%s: should write %lu chars, but did write %lu", TEV_LOC,
                   static_cast<unsigned long>(size), static_cast<unsigned long>(w));
      return false;
    }
    off += static_cast<long>(size);
    return true;
  };
  for (PDFData_obj *o = list; o; o = o->next) {
    if (off < 0 || static_cast<unsigned long>(off) > UINT32_MAX) {
      tev_err_push(estack, -1, "%s: offset %ld of obj %lu is out of range", TEV_LOC, off,
                   static_cast<unsigned long>(o->nr));
      return -1;
    }
    o->offset = static_cast<uint32_t>(off);
    char head[64];
    int n = tev_sprintf(head, sizeof head, "%lu %u obj\n", static_cast<unsigned long>(o->nr),
                        o->gen);
    if (!put(head, n)) return -1;
    for (PDFData_obj_data *d = o->data; d; d = d->next) {
      switch (d->type) {
        case PDFDATA_OBJ_DATA_TYPE_RAW:
          if (!put(d->data, d->size)) return -1;
          break;
        case PDFDATA_OBJ_DATA_TYPE_STREAM:
          if (!put("stream\n", 7) || !put(d->data, d->size) || !put("endstream\n", 10)) return -1;
          break;
        case PDFDATA_OBJ_DATA_TYPE_DICT:
          if (!put("<<", 2) || !put(d->data, d->size) || !put(">>\n", 3)) return -1;
          break;
        default:
          tev_err_push(estack, -1, "%s: PDFDATA_OBJ_DATA_TYPE_NONE should not occur here", TEV_LOC);
          return -1;
      }
    }
    if (!put("endobj\n", 7)) return -1;
  }
  return 0;
}

int readPDFLine(const char *buf, uint32_t len, char *line, uint32_t size, uint32_t *pos) {
  TEV_ASSERT(line && pos && size > 0);
  uint32_t n = 0;
  line[0] = '\0';
  while (*pos < len && n < size - 1) {
    char c = buf[*pos];
    (*pos)++;
    if (c == '\r' || c == '\n') {
      line[n++] = '\n';
      while (*pos < len && n < size - 1 && (buf[*pos] == '\r' || buf[*pos] == '\n')) {
        line[n++] = '\n';
        (*pos)++;
      }
      break;
    }
    line[n++] = c;
  }
  line[n] = '\0';
  return static_cast<int>(n);
}

uint32_t findPDFString(const char *bytes, uint32_t len, const char *pattern) {
  size_t pl = strlen(pattern);
  if (!bytes || pl == 0 || pl > len) return len;
  const void *p = memmem(bytes, len, pattern, pl);
  return p ? static_cast<uint32_t>(static_cast<const char *>(p) - bytes) : len;
}

uint32_t matchPDFDict(const char *t, uint32_t len, uint32_t i) {
  int depth = 0;
  while (i < len) {
    char c = t[i];
    if (c == '<' && i + 1 < len && t[i + 1] == '<') {
      depth++;
      i += 2;
    } else if (c == '>' && i + 1 < len && t[i + 1] == '>') {
      if (--depth == 0) return i;
      i += 2;
    } else if (c == '<') {
      i = skip_hex(t, len, i);
    } else if (c == '(') {
      i = skip_string(t, len, i);
    } else if (c == '%') {
      i = skip_comment(t, len, i);
    } else {
      i++;
    }
  }
  return len;
}

char *getDictVal(const char *dict, uint32_t len, const char *key) {
  TEV_ASSERT(key);
  if (!dict) return nullptr;
  size_t kl = strlen(key);
  uint32_t i = 0;
  while (true) {
    i = skip_ws(dict, len, i);
    if (i >= len) return nullptr;
    if (dict[i] != '/') {  // stray text: step over it
      uint32_t e = skip_value(dict, len, i);
      i = e > i ? e : i + 1;
      continue;
    }
    uint32_t ns = i + 1;
    uint32_t ne = skip_token(dict, len, ns);
    uint32_t vs = skip_ws(dict, len, ne);
    uint32_t ve = skip_value(dict, len, vs);
    if (ne - ns == kl && memcmp(dict + ns, key, kl) == 0) {
      if (vs < len && dict[vs] == '<' && vs + 1 < len && dict[vs + 1] == '<') {
        uint32_t e = matchPDFDict(dict, len, vs);
        if (e >= len) {
          fprintf(stderr, "%s - dead loop\n", TEV_LOC);
          return nullptr;
        }
        return heap_copy(dict + vs, e - vs);
      }
      if (vs < len && dict[vs] == '/') return heap_copy("", 0);
      while (ve > vs && is_ws(dict[ve - 1])) ve--;
      return heap_copy(dict + vs, ve - vs);
    }
    i = ve > ne ? ve : ne;
  }
}

namespace {

// Calls fn(element) for each array element as the pattern
// "(\b|\[)+(\S+)(\b|\])+" finds them; stops when fn returns false.
template <typename Fn>
void for_each_element(const char *array, uint32_t len, Fn fn) {
  static const QRegularExpression re(QStringLiteral("(\\b|\\[)+(\\S+)(\\b|\\])+"));
  QString text = QString::fromLatin1(array, len);
  QRegularExpressionMatchIterator it = re.globalMatch(text);
  while (it.hasNext()) {
    QRegularExpressionMatch m = it.next();
    if (!fn(m.captured(2))) break;
  }
}

}  // namespace

int countArrayVal(const char *array, uint32_t len) {
  if (!array) return 0;
  int n = 0;
  for_each_element(array, len, [&](const QString &) {
    n++;
    return true;
  });
  return n;
}

char *getArrayVal(const char *array, uint32_t len, uint32_t first, uint32_t count,
                  tev_el_estack *estack) {
  std::string out;
  uint32_t idx = 0, taken = 0;
  if (array && count > 0) {
    for_each_element(array, len, [&](const QString &el) {
      if (idx >= first) {
        if (taken) out += ' ';
        out += el.toLatin1().toStdString();
        taken++;
      }
      idx++;
      return taken < count;
    });
  }
  if (taken < count) {
    tev_err_push(estack, -1, "%s: not enough elements in array('%.256s') -> %u needed to get (%u..%u)",
                 TEV_LOC, array ? std::string(array, len).c_str() : "", first + count, first,
                 count);
    return nullptr;
  }
  return heap_copy(out.data(), static_cast<uint32_t>(out.size()));
}

std::vector<std::string> getArrayVals(const char *array, uint32_t len) {
  std::vector<std::string> v;
  if (!array) return v;
  for_each_element(array, len, [&](const QString &el) {
    v.push_back(el.toLatin1().toStdString());
    return true;
  });
  return v;
}

bool getArrayRefs(const char *array, uint32_t len, std::vector<std::string> *refs) {
  std::vector<std::string> v = getArrayVals(array, len);
  refs->clear();
  if (v.size() % 3 != 0) return false;
  for (size_t i = 0; i < v.size(); i += 3) refs->push_back(v[i] + " " + v[i + 1] + " " + v[i + 2]);
  return true;
}

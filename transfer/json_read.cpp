// json::read: one pass over the text (RFC 8259), with the lenient rules the
// document-server client has always accepted: literals in any letter case,
// numbers with a leading plus sign, leading zeros or a trailing point, empty
// elements and a trailing comma in arrays, null elements left out of arrays,
// keys kept as written (escapes in keys are not decoded, as the writer does
// not escape them).

#include <cctype>
#include <charconv>
#include <climits>
#include <stdexcept>
#include <utility>

#include "json.h"

namespace json {

namespace {

// Deeper nesting than this is not read (it would only exhaust the stack).
constexpr int kMaxDepth = 256;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool equalsNoCase(const char *begin, const char *end, const char *word) {
  for (; begin < end && *word; ++begin, ++word)
    if (std::tolower(static_cast<unsigned char>(*begin)) != *word) return false;
  return begin == end && !*word;
}

[[noreturn]] void badEscape() { throw std::runtime_error("unexpected escape sequence"); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendUtf8(std::string &out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class Reader {
 public:
  Reader(const char *begin, const char *end) : p_(begin), end_(end) {}

  // The container at the front; true when it was read and nothing follows.
  bool readTop(Value &out) {
    bool ok = *p_ == '{' ? readObject(out, 0) : readArray(out, 0);
    return ok && !tooDeep_ && p_ == end_;
  }

 private:
  void skipSpace() {
    while (p_ < end_ && isSpace(*p_)) ++p_;
  }

  // One value at the front. False when it cannot be read; a nested container
  // that is closed but not well formed is read as null.
  bool readValue(Value &out, int depth) {
    skipSpace();
    if (p_ == end_) return false;
    char c = *p_;
    if (c == '{' || c == '[') {
      const char *start = p_;
      bool ok = c == '{' ? readObject(out, depth + 1) : readArray(out, depth + 1);
      if (ok || tooDeep_) return ok;
      p_ = start;
      if (!skipContainer()) return false;
      out = Value();
      return true;
    }
    if (c == '"') {
      std::string text;
      if (!readString(text)) return false;
      out = Value(std::move(text));
      return true;
    }
    return readScalar(out);
  }

  bool readObject(Value &out, int depth) {
    if (depth > kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    ++p_;  // {
    Object object;
    skipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      out = Value(std::move(object));
      return true;
    }
    for (;;) {
      skipSpace();
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!readKey(key) || key.empty()) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      Value member;
      if (!readValue(member, depth)) return false;
      object[key] = std::move(member);  // a key that comes twice keeps the later value
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        out = Value(std::move(object));
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
    }
  }

  bool readArray(Value &out, int depth) {
    if (depth > kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    ++p_;  // [
    Array array;
    for (;;) {
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') break;
      if (*p_ != ',') {  // an empty element leaves nothing
        Value element;
        if (!readValue(element, depth)) return false;
        if (element.GetType() != NullVal) array.push_back(std::move(element));
        skipSpace();
        if (p_ == end_) return false;
        if (*p_ == ']') break;
        if (*p_ != ',') return false;
      }
      ++p_;  // ,
    }
    ++p_;  // ]
    out = Value(std::move(array));
    return true;
  }

  // A key: the bytes between the quotes as they stand.
  bool readKey(std::string &key) {
    const char *start = ++p_;
    bool escaped = false;
    for (; p_ < end_; ++p_) {
      if (escaped) {
        escaped = false;
      } else if (*p_ == '\\') {
        escaped = true;
      } else if (*p_ == '"') {
        key.assign(start, p_);
        ++p_;
        return true;
      }
    }
    return false;
  }

  unsigned readHex4() {
    if (end_ - p_ < 4) badEscape();
    unsigned cp = 0;
    for (int i = 0; i < 4; ++i) {
      int d = hexDigit(*p_++);
      if (d < 0) badEscape();
      cp = cp << 4 | static_cast<unsigned>(d);
    }
    return cp;
  }

  // A string value with its escapes decoded; it ends at its first zero byte.
  bool readString(std::string &text) {
    ++p_;  // "
    while (p_ < end_) {
      char c = *p_++;
      if (c == '"') {
        size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        return true;
      }
      if (c != '\\') {
        text += c;
        continue;
      }
      if (p_ == end_) return false;
      switch (*p_++) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
          unsigned cp = readHex4();
          if (cp >= 0xDC00 && cp <= 0xDFFF) badEscape();  // low half without high half
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') badEscape();
            p_ += 2;
            unsigned low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF) badEscape();
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(text, cp);
          break;
        }
        default:
          badEscape();
      }
    }
    return false;
  }

  // true, false, null in any letter case, or a number.
  bool readScalar(Value &out) {
    const char *start = p_;
    while (p_ < end_ && !isSpace(*p_) && *p_ != ',' && *p_ != ']' && *p_ != '}') ++p_;
    const char *stop = p_;
    if (equalsNoCase(start, stop, "true")) {
      out = Value(true);
      return true;
    }
    if (equalsNoCase(start, stop, "false")) {
      out = Value(false);
      return true;
    }
    if (equalsNoCase(start, stop, "null")) {
      out = Value();
      return true;
    }
    return readNumber(start, stop, out);
  }

  // Integers from -2147483648 to 2147483647 give an IntVal, other integers
  // and numbers with a fraction or an exponent a DoubleVal. A point or an
  // exponent needs a digit before it.
  static bool readNumber(const char *start, const char *stop, Value &out) {
    bool digit = false, fraction = false, exponent = false;
    for (const char *q = start; q < stop; ++q) {
      char c = *q;
      if (c >= '0' && c <= '9') {
        digit = true;
      } else if (c == '.') {
        if (!digit) return false;
        fraction = true;
      } else if (c == 'e' || c == 'E') {
        if (!digit || exponent) return false;
        exponent = true;
      } else if (c != '+' && c != '-') {
        return false;
      }
    }
    if (!digit) return false;
    const char *from = start;
    if (*from == '+') ++from;
    if (from != start && from < stop && (*from == '+' || *from == '-')) return false;
    if (!fraction && !exponent) {
      long long n = 0;
      auto r = std::from_chars(from, stop, n);
      if (r.ec == std::errc() && r.ptr == stop) {
        if (n >= INT_MIN && n <= INT_MAX) {
          out = Value(static_cast<int>(n));
          return true;
        }
      } else if (r.ec != std::errc::result_out_of_range || r.ptr != stop) {
        return false;
      }
    }
    double d = 0;
    auto r = std::from_chars(from, stop, d);
    if (r.ec != std::errc() || r.ptr != stop) return false;
    out = Value(d);
    return true;
  }

  // Passes over a container by its brackets, strings respected; false when
  // a bracket does not match or the text ends first.
  bool skipContainer() {
    std::string open;
    bool inString = false, escaped = false;
    for (; p_ < end_; ++p_) {
      char c = *p_;
      if (inString) {
        if (escaped) escaped = false;
        else if (c == '\\') escaped = true;
        else if (c == '"') inString = false;
        continue;
      }
      if (c == '"') {
        inString = true;
      } else if (c == '{' || c == '[') {
        open += c;
      } else if (c == '}' || c == ']') {
        if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return false;
        open.pop_back();
        if (open.empty()) {
          ++p_;
          return true;
        }
      }
    }
    return false;
  }

  const char *p_;
  const char *end_;
  bool tooDeep_ = false;
};

}  // namespace

Value read(const std::string &text) {
  const char *begin = text.data();
  const char *end = begin + text.size();
  while (begin < end && isSpace(*begin)) ++begin;
  while (end > begin && isSpace(end[-1])) --end;
  if (end - begin < 2) return Value();
  bool object = *begin == '{' && end[-1] == '}';
  bool array = *begin == '[' && end[-1] == ']';
  if (!object && !array) return Value();
  Value result;
  Reader reader(begin, end);
  if (!reader.readTop(result)) return Value();
  return result;
}

}  // namespace json

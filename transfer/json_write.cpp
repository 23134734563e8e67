// json::write: the compact JSON text of a value.

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "json.h"

namespace json {

namespace {

void writeString(std::string &out, const std::string &text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '\0':
        out += '"';
        return;  // the text ends at its first zero byte
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;  // other control characters, the slash and bytes 128 to 255 as they are
    }
  }
  out += '"';
}

// printf's "%f" in the C locale, whatever locale the program runs in; a number
// that is not finite has no JSON text and is written as null.
void writeNumber(std::string &out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buffer[400];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, 6);
  out.append(buffer, r.ptr);
}

void writeValue(std::string &out, const Value &value) {
  switch (value.GetType()) {
    case NullVal:
      out += "null";
      return;
    case StringVal:
      writeString(out, value.ToString());
      return;
    case IntVal: {
      char buffer[16];
      auto r = std::to_chars(buffer, buffer + sizeof buffer, value.ToInt());
      out.append(buffer, r.ptr);
      return;
    }
    case FloatVal:
      writeNumber(out, value.ToFloat());
      return;
    case DoubleVal:
      writeNumber(out, value.ToDouble());
      return;
    case ObjectVal: {
      out += '{';
      bool first = true;
      for (const auto &member : value) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += member.first;  // keys are written as they are
        out += "\":";
        writeValue(out, member.second);
      }
      out += '}';
      return;
    }
    case ArrayVal: {
      out += '[';
      for (size_t i = 0; i < value.Size(); ++i) {
        if (i) out += ',';
        writeValue(out, value[i]);
      }
      out += ']';
      return;
    }
    case BoolVal:
      out += value.ToBool() ? "true" : "false";
      return;
  }
  throw std::runtime_error("unexpected value type");
}

}  // namespace

std::string write(const Value &value) {
  std::string out;
  writeValue(out, value);
  return out;
}

}  // namespace json

/*
 * Copies jansson's fixed-size error record into strings and numbers of its own, so the details
 * outlive the json_error_t they came from. A record can be taken over whole through set() or the
 * constructor, or built field by field.
 */
#include "TevPortalJsonError.h"

#include <cstring>

namespace {

// A text field of jansson's record, which need not be terminated when full.
std::string field(const char *text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

TevPortalJsonError::TevPortalJsonError() = default;

TevPortalJsonError::TevPortalJsonError(const json_error_t &error) { set(error); }

TevPortalJsonError &TevPortalJsonError::set(const json_error_t &error) {
  // sizeof gives the full array size because both texts are array members of the record; it bounds
  // the search for the terminator.
  text_ = field(error.text, sizeof error.text);
  source_ = field(error.source, sizeof error.source);
  line_ = error.line;
  column_ = error.column;
  position_ = error.position;
  return *this;
}

// Like the other setters it changes one field, keeps the rest and returns the object, so calls can
// be chained: setText(t).setLine(3).
TevPortalJsonError &TevPortalJsonError::setText(const std::string &text) {
  text_ = text;
  return *this;
}
TevPortalJsonError &TevPortalJsonError::setSource(const std::string &source) {
  source_ = source;
  return *this;
}
TevPortalJsonError &TevPortalJsonError::setLine(int line) {
  line_ = line;
  return *this;
}
TevPortalJsonError &TevPortalJsonError::setColumn(int column) {
  column_ = column;
  return *this;
}
TevPortalJsonError &TevPortalJsonError::setPosition(int position) {
  position_ = position;
  return *this;
}

// Each label is printed even when its field is empty.
std::string TevPortalJsonError::toString() const {
  return "Text: " + text_ + ", Source: " + source_ + ", Line: " + std::to_string(line_) +
         ", Column: " + std::to_string(column_) + ", Position: " + std::to_string(position_);
}

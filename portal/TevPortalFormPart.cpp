/*
 * Keeps a content string and its headers in insertion order, and joins them only when a text form
 * is requested.
 */
#include "TevPortalFormPart.h"

TevPortalFormPart::TevPortalFormPart(const std::string &content) : content_(content) {}

void TevPortalFormPart::addHeader(const std::string &key, const std::string &value) {
  headers_.push_back(std::make_unique<TevPortalHeader>(key, value));
}

std::string TevPortalFormPart::toString(const std::string &separator) const {
  std::string s;
  for (const auto &h : headers_)
    s += "Header: Key=" + h->key() + ", Value=" + h->value() + separator;
  return s + "Content: " + content_;
}

std::string TevPortalFormPart::toMime() const {
  std::string s;
  for (size_t i = 0; i < headers_.size(); ++i) {
    if (i) s += "\r\n";
    s += headers_[i]->headerLine();
  }
  // Two headers give line, CRLF, line, CRLF CRLF, content. Without headers the text is the content
  // alone, with no blank line before it.
  if (!headers_.empty()) s += "\r\n\r\n";
  return s + content_;
}

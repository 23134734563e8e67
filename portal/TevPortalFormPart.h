#pragma once
// One part of a signed request's multipart form: its header lines and content.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "TevPortalHeader.h"

class TevPortalFormPart {
 public:
  explicit TevPortalFormPart(const std::string &content);

  void setContent(const std::string &content) { content_ = content; }
  const std::string &content() const { return content_; }
  size_t contentSize() const { return content_.size(); }

  // Appends a new header line.
  void addHeader(const std::string &key, const std::string &value);
  size_t headerCount() const { return headers_.size(); }
  // Valid for index < headerCount().
  const TevPortalHeader &header(size_t index) const { return *headers_[index]; }

  // "Header: Key=<key>, Value=<value><S>" per header, then "Content: <content>".
  std::string toString(const std::string &separator) const;
  // The header lines joined by CRLF, CRLF CRLF after them when there is one,
  // then the content.
  std::string toMime() const;

 private:
  std::string content_;
  std::vector<std::unique_ptr<TevPortalHeader>> headers_;
};

#pragma once
// The multipart form of a signed request: its parts in order and the
// boundary (kept without the leading "--").

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "TevPortalFormPart.h"

class TevPortalKeyManager;
class TevPortalLog;

class TevPortalForm {
 public:
  // With generateBoundary a fresh boundary of 29 dashes and 30 digits.
  explicit TevPortalForm(bool generateBoundary);

  // Appends a new part (owned by the form) and returns it.
  TevPortalFormPart *addPart(const std::string &content);
  // Signs message with the key manager's key in use (its entries go to log)
  // and appends a part holding the signed text (empty when signing failed).
  TevPortalFormPart *addSignedPart(TevPortalKeyManager &keyManager, const std::string &message,
                                   TevPortalLog &log);
  size_t partCount() const { return parts_.size(); }
  const TevPortalFormPart &part(size_t index) const { return *parts_[index]; }

  void setBoundary(const std::string &boundary) { boundary_ = boundary; }
  // The boundary, followed by "--" when closing.
  std::string boundary(bool closing) const;
  // dashCount "-" then digitCount decimal digits drawn uniformly.
  static std::string generateBoundary(int dashCount, int digitCount);

  // Per part "--<boundary>" CRLF, its MIME text, CRLF; then CRLF
  // "--<boundary>--" CRLF.
  std::string body() const;
  // The parts' text forms joined by separator.
  std::string toString(const std::string &separator) const;

 private:
  std::vector<std::unique_ptr<TevPortalFormPart>> parts_;
  std::string boundary_;
};

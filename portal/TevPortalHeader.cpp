/*
 * Stores key and value unchanged and renders them without a line end; TevPortalFormPart::toMime()
 * adds the CRLFs between and after header lines.
 */
#include "TevPortalHeader.h"

TevPortalHeader::TevPortalHeader(const std::string &key, const std::string &value)
    : key_(key), value_(value) {}

void TevPortalHeader::set(const std::string &key, const std::string &value) {
  key_ = key;
  value_ = value;
}

std::string TevPortalHeader::toString() const { return "Key: " + key_ + ", Value: " + value_; }

std::string TevPortalHeader::headerLine() const { return key_ + ": " + value_; }

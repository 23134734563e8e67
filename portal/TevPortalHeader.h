#pragma once
// One MIME header line of a part of a signed request's form.

#include <string>

class TevPortalHeader {
 public:
  TevPortalHeader(const std::string &key, const std::string &value);

  void set(const std::string &key, const std::string &value);
  void setKey(const std::string &key) { key_ = key; }
  const std::string &key() const { return key_; }
  void setValue(const std::string &value) { value_ = value; }
  const std::string &value() const { return value_; }

  // "Key: <key>, Value: <value>"
  std::string toString() const;
  // "<key>: <value>"
  std::string headerLine() const;

 private:
  std::string key_;
  std::string value_;
};

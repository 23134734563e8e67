#pragma once
// A scalar member of a portal answer: its text form, and the typed value in
// the derived records. A value carries no kind tag; the reader asks for the
// kind it expects.

#include <cstdint>
#include <string>

class TevPortalValue {
 public:
  virtual ~TevPortalValue();

  const std::string &text() const { return text_; }
  void setText(const std::string &text) { text_ = text; }
  // The integer of an integer record; a boolean gives 1 or 0, a string 0.
  virtual int32_t intValue() const { return 0; }
  // The string of a string record; the others give their text form.
  virtual std::string stringValue() const { return text_; }

 protected:
  explicit TevPortalValue(std::string text);

 private:
  std::string text_;
};

class TevPortalIntValue : public TevPortalValue {
 public:
  explicit TevPortalIntValue(int32_t value);
  int32_t intValue() const override { return value_; }

 private:
  int32_t value_;
};

class TevPortalStringValue : public TevPortalValue {
 public:
  explicit TevPortalStringValue(const std::string &value);
  std::string stringValue() const override { return value_; }

 private:
  std::string value_;
};

class TevPortalBoolValue : public TevPortalValue {
 public:
  explicit TevPortalBoolValue(bool value);
  int32_t intValue() const override { return value_ ? 1 : 0; }
  bool boolValue() const { return value_; }

 private:
  bool value_;
};

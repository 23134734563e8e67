#pragma once
// A JSON parse error as jansson reports it, kept as a value.

#include <string>

#include <jansson.h>

class TevPortalJsonError {
 public:
  // Empty texts, -1 for line, column and position.
  TevPortalJsonError();
  explicit TevPortalJsonError(const json_error_t &error);

  TevPortalJsonError &set(const json_error_t &error);
  TevPortalJsonError &setText(const std::string &text);
  TevPortalJsonError &setSource(const std::string &source);
  TevPortalJsonError &setLine(int line);
  TevPortalJsonError &setColumn(int column);
  TevPortalJsonError &setPosition(int position);

  std::string text() const { return text_; }
  std::string source() const { return source_; }
  int line() const { return line_; }
  int column() const { return column_; }
  int position() const { return position_; }

  // "Text: ..., Source: ..., Line: n, Column: n, Position: n".
  std::string toString() const;

 private:
  std::string text_;
  std::string source_;
  int line_ = -1;
  int column_ = -1;
  int position_ = -1;
};

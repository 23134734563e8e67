#pragma once
// Per-program store of window rectangles, one text file per screen size:
// "$XDG_CONFIG_HOME/tevqt/geometry_hints/<width>_<height>/<name>".

#include <QRect>
#include <QSize>

#include <string>

class tevqGeometryHints;

class tevqGeometryHint {
 public:
  const char *key() const { return key_.c_str(); }
  const QRect &rect() const { return rect_; }
  bool isUnset() const { return unset_; }
  // Stores the rectangle when it differs; clears the unset flag then.
  void setRect(const QRect &rect);

 private:
  friend class tevqGeometryHints;
  std::string key_;
  QRect rect_;
  bool unset_ = true;
  tevqGeometryHints *owner_ = nullptr;
  tevqGeometryHint *next_ = nullptr;
};

class tevqGeometryHints {
 public:
  // Reads the store of that name for the given desktop size (the primary
  // screen's when empty).
  explicit tevqGeometryHints(const char *name, QSize desktop = QSize());
  ~tevqGeometryHints();
  tevqGeometryHints(const tevqGeometryHints &) = delete;
  tevqGeometryHints &operator=(const tevqGeometryHints &) = delete;

  // Writes all entries, newest first; 0 on success.
  int write();
  // The entry of that key; a new unset one (at the head) when there is none.
  tevqGeometryHint *entry(const char *key);
  bool isValid() const { return !invalid_; }
  const char *path() const { return path_.c_str(); }
  const char *name() const { return name_.c_str(); }

 private:
  void read();
  void fail(const std::string &line);

  std::string name_;
  std::string path_;
  tevqGeometryHint *entries_ = nullptr;  // owned list, newest first
  bool invalid_ = true;
  QSize desktop_;
};

#pragma once
// The errors an application shows, caught while the catcher lives: each
// errMessage text, followed by its error stack, instead of a message box.

#include <QMetaObject>

#include <string>
#include <vector>

class tevQApplication;

class KeErrMessages {
 public:
  explicit KeErrMessages(tevQApplication *app);
  ~KeErrMessages();
  KeErrMessages(const KeErrMessages &) = delete;
  KeErrMessages &operator=(const KeErrMessages &) = delete;

  std::vector<std::string> texts;  // one per shown error

 private:
  tevQApplication *app_;
  QMetaObject::Connection conn_;
};

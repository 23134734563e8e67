#pragma once
// Start-up wrapper of both programs: creates the application object on the
// process-wide error stack and takes the options -u, -A and -H.

#include <optional>
#include <string>

class tevQApplication;

class tevqWDApplication {
 public:
  tevqWDApplication(int *argc, char **argv, const char *title, const char *geometryName,
                    int flags);
  ~tevqWDApplication();
  tevqWDApplication(const tevqWDApplication &) = delete;
  tevqWDApplication &operator=(const tevqWDApplication &) = delete;

  static tevqWDApplication *instance();

  // Removes "-u <user>", "-A" and "-H <folder>" from argv, keeping the order of
  // the others; an option given last without its value stays. Sets user and
  // home when the options are given and ORs 0xb into flags for "-A". Returns
  // the number of arguments removed.
  static int stripOptions(int &argc, char **argv, std::optional<std::string> *user,
                          std::optional<std::string> *home, int *flags);

  bool ok() const { return ok_; }
  tevQApplication *app() const { return app_; }
  const char *user() const { return user_.c_str(); }
  int flags() const { return flags_; }

  [[noreturn]] void exit(int status);

 private:
  tevQApplication *app_ = nullptr;  // owned
  std::string user_;
  int flags_ = 0;
  bool ok_ = false;
  tevqWDApplication *previous_ = nullptr;
};

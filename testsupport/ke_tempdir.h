#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <filesystem>
#include <string>

class KeTempDir {
 public:
  KeTempDir();
  ~KeTempDir();
  KeTempDir(const KeTempDir &) = delete;
  KeTempDir &operator=(const KeTempDir &) = delete;

  const std::filesystem::path &path() const { return path_; }
  std::string str() const { return path_.string(); }
  // path() / relative
  std::string file(const std::string &relative) const { return (path_ / relative).string(); }

 private:
  std::filesystem::path path_;
};

// Whole file as bytes; empty when the file cannot be read.
std::string ke_read_file(const std::string &path);
// Writes bytes to a file, creating folders on the way; false on failure.
bool ke_write_file(const std::string &path, const std::string &bytes);
// Runs a command through /bin/sh and returns its exit status (-1 when it could not run);
// output goes to *out when given.
int ke_run(const std::string &command, std::string *out = nullptr);
// The text as one word of a /bin/sh command (in single quotes).
std::string ke_shell_quote(const std::string &s);

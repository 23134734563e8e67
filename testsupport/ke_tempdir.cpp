/*
 * Gives tests a scratch folder that lives as long as its object, and plain helpers for whole files
 * and shell commands. The helpers report failure by their return value; only a folder that cannot
 * be made aborts the test program.
 */
#include "ke_tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

KeTempDir::KeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ke-test-XXXXXX").string();
  // mkdtemp replaces the X's in tmpl itself, so p points into tmpl and is copied into path_.
  char *p = mkdtemp(tmpl.data());
  if (!p) std::abort();
  path_ = p;
}

KeTempDir::~KeTempDir() {
  std::error_code ec;
  // A test may have taken its own rights on the folder away; without them remove_all could not
  // empty it. Errors go to ec, as a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ke_read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ke_write_file(const std::string &path, const std::string &bytes) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int ke_run(const std::string &command, std::string *out) {
  FILE *p = popen(command.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int st = pclose(p);
  if (out) *out = text;
  if (st == -1) return -1;
  // A shell ended by a signal has no exit status and gives -1.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string ke_shell_quote(const std::string &s) {
  std::string q = "'";
  // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and reopens
  // them: a'b becomes 'a'\''b'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

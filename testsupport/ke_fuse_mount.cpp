#include "ke_fuse_mount.h"

#include <sys/statfs.h>
#include <unistd.h>

#include <filesystem>

#include "ke_tempdir.h"

namespace {

constexpr long kFuseMagic = 0x65735546;

std::string shell_word(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

bool ke_on_fuse(const std::string &path) {
  struct statfs fs;
  return statfs(path.c_str(), &fs) == 0 && static_cast<long>(fs.f_type) == kFuseMagic;
}

KeFuseMount::KeFuseMount(const std::string &source, const std::string &point) : point_(point) {
  if (access("/dev/fuse", R_OK | W_OK) != 0) {
    why_ = "no FUSE here: /dev/fuse is missing or closed to this account";
    return;
  }
  if (ke_run("command -v bindfs >/dev/null 2>&1") != 0) {
    why_ = "no FUSE mount here: the program bindfs (Debian package bindfs) is not installed";
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(source, ec);
  std::filesystem::create_directories(point, ec);
  // As root the mount is open to every account and what an account makes
  // through it is that account's (bindfs's defaults then); another account
  // mounts for itself alone.
  const std::string options = geteuid() == 0 ? "" : "--no-allow-other ";
  std::string out;
  if (ke_run("bindfs " + options + shell_word(source) + " " + shell_word(point) + " 2>&1", &out) != 0 ||
      !ke_on_fuse(point)) {
    why_ = "bindfs could not mount " + source + " (" + out + ")";
    return;
  }
  mounted_ = true;
}

KeFuseMount::~KeFuseMount() {
  if (!mounted_) return;
  const bool root = geteuid() == 0;
  const std::string cmd = root ? "umount " : "fusermount -u ";
  // A process of the test that still holds a file there: the mount goes
  // once it lets go.
  if (ke_run(cmd + shell_word(point_) + " 2>/dev/null") != 0)
    ke_run(cmd + (root ? "-l " : "-z ") + shell_word(point_) + " 2>/dev/null");
}

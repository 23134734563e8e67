/*
 * Formats stat data as text that is meant to be compared for equality. The folder's own record
 * comes first; a deep stamp adds one line per entry, sorted by name.
 */
#include "ke_k_stamp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

std::string stampOf(const struct stat &st) {
  char buf[160];
  // Five numbers and two nanosecond parts need at most 124 characters, so the buffer holds them.
  std::snprintf(buf, sizeof buf, "%llu:%llu:%lld:%lld.%09ld:%lld.%09ld",
                static_cast<unsigned long long>(st.st_ino),
                static_cast<unsigned long long>(st.st_nlink), static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
  return buf;
}

}  // namespace

std::string keKPeriodStamp(const std::string &dir, bool deep) {
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return {};
  struct stat st;
  std::string out;
  if (fstat(dfd, &st) == 0) out = stampOf(st);
  if (!deep || out.empty()) {
    close(dfd);
    return out;
  }
  std::vector<std::string> lines;
  if (DIR *d = fdopendir(dfd)) {
    while (const dirent *e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      // An entry that vanished since readdir is left out, and a symbolic link is stamped itself,
      // not its target.
      if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      lines.push_back(name + "\t" + stampOf(st));
    }
    closedir(d);  // closes dfd
  } else {
    close(dfd);
  }
  // readdir promises no order; unsorted, an unchanged folder could give a different stamp.
  std::sort(lines.begin(), lines.end());
  for (const std::string &l : lines) out += "\n" + l;
  return out;
}

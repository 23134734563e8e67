/*
 * Passes lists of file paths between two processes through files in a private spool folder, using
 * renames as the only synchronisation. A request is written under a temporary name, renamed to
 * "req-..." once complete, renamed to "taken-..." by the receiver, then read and deleted. The
 * sender calls folder, send and awaitTaken in that order; the receiver calls receive, and
 * clearClaimed for leftovers. Since a rename or removal of one name succeeds for one side only,
 * sender and receiver need no lock between them.
 */
#include "ke_instance_handoff.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "ke_instance_lock.h"
#include "tev_estack.h"
#include "tev_file.h"

namespace {

constexpr const char kHandoffHeader[] = "KESA-IMPORT 1\n";
// Counts the whole text: header, paths and the NUL after each path.
constexpr size_t kHandoffMaxRequest = 64 * 1024;
constexpr const char kHandoffWaiting[] = "req-";
constexpr const char kHandoffClaimed[] = "taken-";

bool handoffStarts(const char *name, const char *prefix) {
  return strncmp(name, prefix, strlen(prefix)) == 0;
}

// The names in the folder of dfd that begin with prefix, in name order.
std::vector<std::string> handoffNames(int dfd, const char *prefix) {
  std::vector<std::string> names;
  // closedir closes the descriptor it was given, so it gets a copy and dfd stays usable for the
  // caller. The copy shares its read position with dfd, so a second listing on the same dfd would
  // start where this one ended.
  const int copy = dup(dfd);
  if (copy < 0) return names;
  DIR *d = fdopendir(copy);
  if (!d) {
    close(copy);
    return names;
  }
  while (const dirent *e = readdir(d))
    if (handoffStarts(e->d_name, prefix)) names.emplace_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// The files of one request's text; false when it is not one.
bool handoffParse(const std::string &text, std::vector<std::string> *files) {
  const size_t head = sizeof kHandoffHeader - 1;
  if (text.compare(0, head, kHandoffHeader) != 0) return false;
  // Requiring a NUL at the very end guarantees that each find below succeeds. After the 14-byte
  // header, "/a", NUL, "/b", NUL is cut at 16 and 19 and gives two files.
  if (text.size() == head || text.back() != '\0') return false;
  for (size_t at = head; at < text.size();) {
    const size_t end = text.find('\0', at);
    std::string file = text.substr(at, end - at);
    if (file.empty() || file[0] != '/') return false;
    files->push_back(std::move(file));
    at = end + 1;
  }
  return files->size() <= ke_instance_handoff::kMaxFiles;
}

// Reads the claimed request name of the folder dfd (shown as shown); false
// with a line pushed when it is not a regular file of this user with one
// name that holds a request.
bool handoffRead(int dfd, const std::string &name, const std::string &shown,
                 std::vector<std::string> *files, tev_el_estack *estack) {
  // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a fifo without a writer from blocking the
  // open.
  const int fd = openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    tev_err_push(estack, -1, "%s: %s: %s", TEV_LOC, shown.c_str(), tev_err_errno_text("openat()"));
    return false;
  }
  struct stat st;
  std::string text;
  // Checked on the open descriptor, not on the name, so the file examined is the one read below.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            st.st_nlink == 1 && static_cast<size_t>(st.st_size) <= kHandoffMaxRequest;
  if (ok) {
    // The extra byte shows growth past the limit: a file measured at exactly 65536 bytes that has
    // grown since yields 65537 and is refused.
    text.resize(static_cast<size_t>(st.st_size) + 1);
    const ssize_t n = tev_read_all(fd, text.data(), text.size());
    ok = n >= 0 && static_cast<size_t>(n) <= kHandoffMaxRequest;
    text.resize(ok ? static_cast<size_t>(n) : 0);
  }
  close(fd);
  if (ok) ok = handoffParse(text, files);
  if (!ok)
    tev_err_push(estack, -1, "%s: %s: not a request of this user's second start", TEV_LOC,
                 shown.c_str());
  return ok;
}

}  // namespace

std::string ke_instance_handoff::folder(tev_el_estack *estack) {
  const std::string lockDir = ke_instance_lock::folder(estack);
  if (lockDir.empty()) return {};
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  const std::string dir = lockDir + "/tevKesaOnlineImport-" + host;
  // An existing folder is the normal case after the first start; its owner and mode are tested
  // next, and a wrong mode is refused, not repaired.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    tev_err_push(estack, -1, "%s: %s: %s", TEV_LOC, dir.c_str(), tev_err_errno_text("mkdir()"));
    return {};
  }
  if (!ke_instance_lock::isPrivateFolder(dir)) {
    tev_err_push(estack, -1, "%s: %s is not a private folder", TEV_LOC, dir.c_str());
    return {};
  }
  return dir;
}

// All paths are checked before anything touches the disk, so a refused list leaves no file behind.
int ke_instance_handoff::send(const std::string &folder, const std::vector<std::string> &files,
                              std::string *request, tev_el_estack *estack) {
  std::string text = kHandoffHeader;
  for (const std::string &f : files) {
    if (f.empty() || f[0] != '/' || f.find('\0') != std::string::npos) {
      tev_err_push(estack, -1, "%s: '%s': not an absolute path", TEV_LOC, f.c_str());
      return 1;
    }
    text += f;
    text += '\0';
  }
  if (files.empty() || files.size() > kMaxFiles || text.size() > kHandoffMaxRequest) {
    tev_err_push(estack, -1, "%s: %zu files: 1 to %zu files of a request", TEV_LOC, files.size(),
                 kMaxFiles);
    return 1;
  }
  // The receiver lists only names beginning with "req-", so it does not see the file while it is
  // being written. Staying in the same folder lets the later rename publish the full text in one
  // step.
  std::string temp = folder + "/.tmp-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    tev_err_push(estack, -1, "%s: %s: %s", TEV_LOC, folder.c_str(), tev_err_errno_text("mkstemp()"));
    return 1;
  }
  const bool written = tev_write_all(fd, text.data(), text.size()) ==
                           static_cast<ssize_t>(text.size()) &&
                       fsync(fd) == 0;
  // close may overwrite errno, so the value is kept for the message about a failed write.
  const int e = errno;
  close(fd);
  // Named by the time, so that the running program takes requests in order.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  char stamp[32];
  // Padding to 20 digits makes the receiver's sort by name a sort by time. The six characters
  // mkstemp chose follow, to tell apart requests with the same stamp.
  snprintf(stamp, sizeof stamp, "%020lld-", static_cast<long long>(ns));
  *request = folder + "/" + kHandoffWaiting + stamp + temp.substr(temp.size() - 6);
  if (!written || rename(temp.c_str(), request->c_str()) != 0) {
    if (written) tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("rename()"));
    else {
      errno = e;
      tev_err_push(estack, -1, "%s: %s: %s", TEV_LOC, temp.c_str(), tev_err_errno_text("write()"));
    }
    unlink(temp.c_str());
    request->clear();
    return 1;
  }
  return 0;
}

// Looks every 50 ms, then tries to remove the request itself: with a timeout of 120 it looks at 0,
// 50 and 100 ms and withdraws at about 150. With 0 it withdraws at once.
bool ke_instance_handoff::awaitTaken(const std::string &request, int timeoutMs) {
  constexpr int kStepMs = 50;
  struct stat st;
  for (int waited = 0; waited < timeoutMs; waited += kStepMs) {
    if (lstat(request.c_str(), &st) != 0 && errno == ENOENT) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
  }
  // The last word: whoever moves the request first has it.
  return unlink(request.c_str()) != 0 && errno == ENOENT;
}

std::vector<std::vector<std::string>> ke_instance_handoff::receive(const std::string &folder,
                                                                   tev_el_estack *estack,
                                                                   int *refused) {
  std::vector<std::vector<std::string>> out;
  if (refused) *refused = 0;
  const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd < 0) return out;
  for (const std::string &name : handoffNames(dfd, kHandoffWaiting)) {
    // Only the prefix changes, so "req-X" becomes "taken-X". Once renamed, the request counts as
    // taken for awaitTaken even if reading then refuses it; such a refusal is told only on the
    // receiving side.
    const std::string claimed = kHandoffClaimed + name.substr(sizeof kHandoffWaiting - 1);
    // Withdrawn by its sender meanwhile: nothing to take.
    if (renameat(dfd, name.c_str(), dfd, claimed.c_str()) != 0) continue;
    std::vector<std::string> files;
    if (handoffRead(dfd, claimed, folder + "/" + name, &files, estack))
      out.push_back(std::move(files));
    else if (refused)
      ++*refused;
    // Removed whether it was read or refused, so that no request is handled twice.
    unlinkat(dfd, claimed.c_str(), 0);
  }
  close(dfd);
  return out;
}

// Requests still waiting under "req-" are left for receive. Run beside another process's receive,
// this could delete a request between its claim and its reading, hence the need for the instance
// lock.
void ke_instance_handoff::clearClaimed(const std::string &folder) {
  const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd < 0) return;
  for (const std::string &name : handoffNames(dfd, kHandoffClaimed)) unlinkat(dfd, name.c_str(), 0);
  close(dfd);
}

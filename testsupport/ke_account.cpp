/*
 * Forks a child that gives up root if it has it and runs the check there. The exit code carries
 * the outcome and a pipe the text: 0 passed, 1 check failed, 3 account not taken, 4 text not
 * written, 5 path not reachable.
 */
#include "ke_account.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

constexpr uid_t kNobody = 65534;

bool accountGive(const std::string &path, std::string *why) {
  std::error_code ec;
  // lchown changes a link itself and not its target, so a link in the tree does not give away a
  // file outside it.
  if (lchown(path.c_str(), kNobody, kNobody) != 0) {
    *why = "lchown " + path + " failed";
    return false;
  }
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return true;
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (lchown(it->path().c_str(), kNobody, kNobody) != 0) {
      *why = "lchown " + it->path().string() + " failed";
      return false;
    }
  }
  return !ec;
}

}  // namespace

bool ke_unprivileged_run(const std::vector<std::string> &own,
                         const std::function<bool(std::string *why)> &check, std::string *why) {
  why->clear();
  if (geteuid() == 0)
    for (const std::string &p : own)
      if (!accountGive(p, why)) return false;
  int fds[2];
  if (pipe(fds) != 0) {
    *why = "pipe failed";
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    *why = "fork failed";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    // The groups go first: after setuid the process no longer has the right to change them.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(3);
    std::string text;
    // A folder the account cannot reach would fail the check for another
    // reason than the one it looks at.
    for (const std::string &p : own)
      if (access(p.c_str(), F_OK) != 0) {
        text = "the account cannot reach " + p;
        if (write(fds[1], text.data(), text.size()) < 0) _exit(4);
        _exit(5);
      }
    const bool ok = check(&text);
    if (!text.empty() && write(fds[1], text.data(), text.size()) < 0) _exit(4);
    // _exit leaves out the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run and be written twice.
    _exit(ok ? 0 : 1);
  }
  // While the parent held its own write end open, read() below would never see the end of the
  // text.
  close(fds[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  // Read to the end before waitpid: a child with more text than the pipe holds would block in
  // write while the parent waited for it.
  while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  *why = text;
  if (!WIFEXITED(status))
    *why += " (child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
  else if (WEXITSTATUS(status) == 3)
    *why += " (the child could not take the account nobody)";
  else if (WEXITSTATUS(status) != 1 && WEXITSTATUS(status) != 5)
    *why += " (child exit " + std::to_string(WEXITSTATUS(status)) + ")";
  return false;
}

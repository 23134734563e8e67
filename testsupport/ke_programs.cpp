/*
 * Forks all children before waiting for the first, so that they overlap, and gathers their codes
 * in index order.
 */
#include "ke_programs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

std::vector<int> ke_run_programs(int count, const std::function<int(int)> &body) {
  std::vector<pid_t> pids;
  for (int i = 0; i < count; ++i) {
    // Text still buffered here would be inherited, and written again by a child that flushes.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(body(i));
    pids.push_back(pid);
  }
  std::vector<int> codes;
  for (pid_t pid : pids) {
    int status = 0;
    // A failed fork gives -1, which waitpid would take as "any child".
    const bool ended = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    codes.push_back(ended ? WEXITSTATUS(status) : -1);
  }
  return codes;
}

/*
 * Runs an operation on throwaway copies of a fixture, breaks it at chosen file-changing calls and
 * judges the data directory left behind. keCrashDrive starts with a clean counting run, whose
 * trace gives the number of calls and whose result is the state to reach; keCrashChooseN turns
 * that trace into call numbers, and each number gets a fresh copy and a faulty run. Every run goes
 * through run_op to one shared Server, spawned at the first request, which answers a request line
 * with a wait status. The tool paths and the server are unlocked globals, so runs must go one at a
 * time.
 */
#include "ke_crash_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

extern char **environ;

namespace fs = std::filesystem;

namespace {

std::string op_program, injector;

struct Child {
  // True for SIGKILL alone; death by another signal leaves this false with code -1, which
  // keCrashDrive reports as a bad end.
  bool killed = false;
  int code = -1;  // exit code, -1 when ended by a signal
  std::string output;
};

// The words go into the request line to the server as well as into failure texts, so they cannot
// be changed here alone.
const char *fault_name(KeCrashFault f) {
  switch (f) {
    case KeCrashFault::Kill: return "kill";
    case KeCrashFault::NoSpace: return "enospc";
    case KeCrashFault::Io: return "eio";
  }
  return "?";
}

// One ke_crash_op --serve for the whole test program: it forks a child per
// run, so that a run costs no program start.
class Server {
 public:
  ~Server() { stop(); }

  // The wait status of the run, or -1 when the server cannot be reached.
  int run(const std::string &line) {
    // in_ is null before the first run and after stop(), so a failed exchange costs its own run
    // and the next one starts a new server.
    if (!in_ && !start()) return -1;
    if (fprintf(in_, "%s\n", line.c_str()) < 0 || fflush(in_) != 0) {
      stop();
      return -1;
    }
    char answer[64];
    if (!fgets(answer, sizeof answer, out_)) {
      stop();
      return -1;
    }
    return atoi(answer);
  }

 private:
  bool start() {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
      // Settings meant for the test program itself must not reach the server; ASAN_OPTIONS and
      // LD_PRELOAD are added again below with one value each.
      if (!strncmp(*e, "KE_CRASH_DIR=", 13) || !strncmp(*e, "KE_CRASH_AT=", 12) ||
          !strncmp(*e, "KE_CRASH_MODE=", 14) || !strncmp(*e, "KE_CRASH_TRACE=", 15) ||
          !strncmp(*e, "LD_PRELOAD=", 11) ||
          !strncmp(*e, "ASAN_OPTIONS=", 13))
        continue;
      env.emplace_back(*e);
    }
    // The caller's options come first because the sanitizer lets a later setting win: "a=1"
    // becomes "a=1:verify_asan_link_order=0:detect_leaks=1".
    const char *asan = getenv("ASAN_OPTIONS");
    // The injector comes before the sanitizer runtime. Each run that ends
    // by itself (also after a failed call) has its leaks checked by the
    // server's child (exit code 23 with the report); KE_CRASH_NO_LEAKS set
    // turns that off when a run is to be timed or debugged without it.
    env.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                  "verify_asan_link_order=0:detect_leaks=" +
                  std::string(getenv("KE_CRASH_NO_LEAKS") ? "0" : "1"));
    env.push_back("LD_PRELOAD=" + injector);
    // envp points into the strings of env, so env must not change from here until the spawn is
    // done.
    std::vector<char *> envp;
    for (std::string &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int to[2], from[2];
    // Close-on-exec keeps the parent's pipe ends out of the server; holding the write end of its
    // own stdin, it would never see end of input. The copies made by adddup2 as 0 and 1 stay open.
    if (pipe2(to, O_CLOEXEC) != 0) return false;
    if (pipe2(from, O_CLOEXEC) != 0) {
      close(to[0]);
      close(to[1]);
      return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, to[0], 0);
    posix_spawn_file_actions_adddup2(&fa, from[1], 1);
    std::string prog = op_program, flag = "--serve";
    char *argv[] = {prog.data(), flag.data(), nullptr};
    const int rc = posix_spawn(&pid_, prog.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // The parent drops the server's ends; with from[1] still open here, fgets in run() would wait
    // forever after the server's death instead of seeing end of file.
    close(to[0]);
    close(from[1]);
    if (rc != 0) {
      close(to[1]);
      close(from[0]);
      return false;
    }
    in_ = fdopen(to[1], "w");
    out_ = fdopen(from[0], "r");
    return in_ && out_;
  }
  void stop() {
    // The pipes are closed before the wait, since a server still reading requests learns from the
    // end of its stdin that no more will come.
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    in_ = out_ = nullptr;
    if (pid_ > 0) {
      int status;
      waitpid(pid_, &status, 0);
    }
    pid_ = 0;
  }

  pid_t pid_ = 0;
  FILE *in_ = nullptr;   // its stdin
  FILE *out_ = nullptr;  // its stdout
};

Server server;

// Runs ke_crash_op on dir; with at >= 0 under the injector with that fault
// (0: counting only).
Child run_op(const std::string &dir, const std::string &op, int at, KeCrashFault fault,
             const std::string &trace) {
  // A request is one line of blank-separated fields, "-" standing for no trace, such as "12 enospc
  // - <dir> <op>".
  Child c;
  const int status = server.run(std::to_string(at) + " " + fault_name(fault) + " " +
                                (trace.empty() ? std::string("-") : trace) + " " + dir + " " + op);
  if (status < 0) {
    c.output = "cannot run " + op_program;
    return c;
  }
  if (WIFSIGNALED(status)) {
    c.killed = WTERMSIG(status) == SIGKILL;
    c.output = "signal " + std::to_string(WTERMSIG(status)) + "\n";
  } else {
    c.code = WEXITSTATUS(status);
  }
  // The output lies beside dir, not in it, so the check of the data directory does not meet it;
  // keCrashDrive reads clean.out by the same rule.
  std::ifstream in(dir + ".out");
  c.output += std::string(std::istreambuf_iterator<char>(in), {});
  return c;
}

void fresh_copy(const std::string &from, const std::string &to) {
  std::error_code ec;
  // Removing the old copy first keeps files left by the previous case from mixing into the new
  // one.
  fs::remove_all(to, ec);
  fs::copy(from, to, fs::copy_options::recursive, ec);
}

std::vector<std::string> read_lines(const std::string &path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) lines.push_back(l);
  return lines;
}

std::string first_line(const std::string &s) { return s.substr(0, s.find('\n')); }

// The exit code of ke_crash_op --serve for a run that leaked.
constexpr int kDriverLeakExit = 23;

// The lines of a leak report that name the leak: its kind and size, and
// the frames of the first stack.
std::string leak_summary(const std::string &out) {
  // A direct leak is preferred because indirect ones usually hang from it; with no leak text at
  // all the first line of the output has to do.
  std::string r;
  size_t at = out.find("Direct leak");
  if (at == std::string::npos) at = out.find("Indirect leak");
  if (at == std::string::npos) at = out.find("LeakSanitizer");
  if (at == std::string::npos) return first_line(out);
  for (int lines = 0; lines < 12 && at < out.size(); ++lines) {
    const size_t end = out.find('\n', at);
    r += out.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return r;
}

}  // namespace

// Call this before the first run: a server already started keeps the program and the injector it
// was spawned with.
void keCrashSetTools(const std::string &opProgram, const std::string &injectorLib) {
  op_program = opProgram;
  injector = injectorLib;
}

std::vector<int> keCrashChooseN(int count, int every, const std::vector<std::string> &trace,
                                bool wide) {
  std::set<int> n;
  // Few enough calls are all taken, and a count of 0 gives an empty list. Beyond this point the
  // set removes duplicates and sorts, so the groups below may overlap freely.
  if (count <= every) {
    for (int i = 1; i <= count; ++i) n.insert(i);
    return {n.begin(), n.end()};
  }
  const int ends = wide ? 10 : 3;
  for (int i = 1; i <= std::min(ends, count); ++i) n.insert(i);
  for (int i = std::max(1, count - ends + 1); i <= count; ++i) n.insert(i);
  std::vector<int> renames;
  // A trace line begins with its call number, which is all atoi reads from it.
  for (const std::string &l : trace)
    if (l.find(" rename ") != std::string::npos) renames.push_back(atoi(l.c_str()));
  if (wide || static_cast<int>(renames.size()) <= every / 2) {
    n.insert(renames.begin(), renames.end());
  } else {
    const int take = every / 2;
    // Spreads the picks over the list: 12 renames with take 5 give the indexes 0, 2, 4, 7 and 9.
    // There are more renames than take here, so the indexes are distinct and in range.
    for (int k = 0; k < take; ++k) n.insert(renames[renames.size() * k / take]);
  }
  // The commit of a staging batch: the one sync that stands for many.
  for (const std::string &l : trace)
    if (l.find(" syncfs ") != std::string::npos) n.insert(atoi(l.c_str()));
  // Negative when the groups above already exceed every, as many renames can do for kills; then
  // nothing is added. With count 200, every 60 and only the 20 end calls chosen, rest is 40 and
  // the steps give 5, 10, 15 and so on; numbers already in the set are not replaced, so fewer than
  // every may come back.
  const int rest = every - static_cast<int>(n.size());
  for (int k = 1; rest > 0 && k <= rest; ++k) n.insert(1 + (count - 1) * k / (rest + 1));
  return {n.begin(), n.end()};
}

int keCrashRunClean(const KeCrashOptions &o, const std::string &workDir, KeCrashState *after,
                    std::vector<std::string> *trace) {
  const std::string dir = workDir + "/clean";
  const std::string tr = workDir + "/clean.trace";
  fresh_copy(o.fixture, dir);
  std::error_code ec;
  // A stale trace would be taken for this run's if the operation ended before writing its own.
  fs::remove(tr, ec);
  Child c = run_op(dir, o.op, 0, KeCrashFault::Kill, tr);
  if (trace) *trace = read_lines(tr);
  if (c.code != 0) return c.code;  // -1 when it was ended by a signal
  if (after) *after = keCrashRead(dir);
  return 0;
}

int keCrashRun(const std::string &dir, const std::string &op, int at, KeCrashFault fault) {
  Child c = run_op(dir, op, at, fault, std::string());
  // Gives -9 after SIGKILL, and -1 for any other signal or when the server could not be reached.
  if (c.code < 0) return c.killed ? -SIGKILL : -1;
  return c.code;
}

KeCrashReport keCrashDrive(const KeCrashOptions &o, const std::string &workDir) {
  KeCrashReport r;
  KeCrashState before = keCrashRead(o.fixture);
  if (!o.recovery && !before.problems.empty()) {
    r.failures.push_back("the fixture itself: " + before.problems.front());
    return r;
  }
  KeCrashState after;
  int rc = keCrashRunClean(o, workDir, &after, &r.trace);
  r.calls = static_cast<int>(r.trace.size());
  if (rc == kDriverLeakExit) {
    // keCrashRunClean returns just the code, so the leak report is fetched from the output file of
    // the clean run.
    std::ifstream in(workDir + "/clean.out");
    r.failures.push_back("the operation leaks without a fault:\n" +
                         leak_summary(std::string(std::istreambuf_iterator<char>(in), {})));
    return r;
  }
  if (rc != 0) {
    r.failures.push_back("the operation fails without a fault: exit " + std::to_string(rc));
    return r;
  }
  if (!after.problems.empty()) {
    r.failures.push_back("the state after the operation: " + after.problems.front());
    return r;
  }
  // With both states equal, keCrashCompare accepts nothing but the recovered content.
  if (o.recovery) before = after;
  const std::string dir = workDir + "/case";
  for (KeCrashFault fault : o.faults) {
    const int every = fault == KeCrashFault::Kill      ? o.every
                      : fault == KeCrashFault::NoSpace ? o.everyNoSpace
                                                       : o.everyIo;
    for (int n : keCrashChooseN(r.calls, every, r.trace, fault == KeCrashFault::Kill)) {
      // The n-th trace line describes call n, hence the index n - 1.
      const std::string where = std::string(fault_name(fault)) + " at " + std::to_string(n) +
                                " (" + (n <= r.calls ? r.trace[n - 1] : std::string("?")) + ")";
      fresh_copy(o.fixture, dir);
      ++r.runs;
      const bool kill = fault == KeCrashFault::Kill;
      Child c = run_op(dir, kill ? o.op : o.op + "+recover", n, fault, std::string());
      if (c.code == kDriverLeakExit) {
        r.failures.push_back(where + ": memory leaks:\n" + leak_summary(c.output));
        continue;
      }
      // Codes from 100 up are failures of the recovery part of "+recover"; they are sorted out
      // before the operation's own code is judged.
      if (!kill && c.code >= 100) {
        r.failures.push_back(where + ": the start-up recovery fails: " + c.output);
        continue;
      }
      // A kill run may also end with 0, when it finishes without being hit. After a failed call
      // the operation may succeed (0) or report the failure (1); anything else, a signal included,
      // is a bad end.
      if (kill ? !(c.killed || c.code == 0) : !(c.code == 0 || c.code == 1)) {
        r.failures.push_back(where + ": the operation ended badly: " + first_line(c.output));
        continue;
      }
      if (kill) {
        Child rec = run_op(dir, "recover", -1, fault, std::string());
        if (rec.code == kDriverLeakExit) {
          r.failures.push_back(where + ": the start-up recovery leaks:\n" +
                               leak_summary(rec.output));
          continue;
        }
        if (rec.code != 0) {
          r.failures.push_back(where + ": the start-up recovery fails: " + rec.output);
          continue;
        }
      }
      KeCrashState now = keCrashRead(dir);
      std::string bad = keCrashCompare(now, before, after);
      if (!bad.empty()) {
        r.failures.push_back(where + ":\n" + bad);
        continue;
      }
      // Only a killed run that has not reached the new state is repeated; an operation that
      // reported a failed call is not.
      if (!c.killed || keCrashSame(now, after)) continue;
      Child again = run_op(dir, o.op, -1, fault, std::string());
      if (again.code != 0) {
        r.failures.push_back(where + ": the operation run again fails: " + again.output);
        continue;
      }
      KeCrashState done = keCrashRead(dir);
      if (!keCrashSame(done, after))
        r.failures.push_back(where + ": run again, it does not reach the state after:\n" +
                             keCrashCompare(done, after, after));
    }
  }
  return r;
}

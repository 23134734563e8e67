#pragma once
// The driver of the crash tests. For one operation of ke_crash_op it
//
//   1. runs the operation once on a fresh copy of the fixture, counting its
//      file-changing calls (the injector's trace), and reads the state after;
//   2. for each chosen N and each fault (kill, ENOSPC, EIO) runs it again on
//      a fresh copy with the fault at the N-th call, then the start-up
//      recovery (after a kill in a new process, after a failed call in the
//      same one, as the next start), and checks the data directory against
//      the states before and after (keCrashCompare);
//   3. after a kill that left the old state, or a mix, runs the operation
//      again, which must succeed and reach the state after.
//
// N runs over every call when there are at most `every` of them; else over
// a spread: for kills the first and last ten and every rename, for failed
// calls the first and last three and at most every/2 renames, for both every
// syncfs, and evenly spaced calls up to `every` in all.

#include <string>
#include <vector>

#include "ke_crash_check.h"

enum class KeCrashFault { Kill, NoSpace, Io };

struct KeCrashOptions {
  std::string fixture;  // the data directory every run starts from a copy of
  std::string op;       // the operation of ke_crash_op
  int every = 60;       // kill: all N up to this count, else a spread of this size
  int everyNoSpace = 60;  // the same for ENOSPC
  int everyIo = 60;       // the same for EIO
  std::vector<KeCrashFault> faults{KeCrashFault::Kill, KeCrashFault::NoSpace, KeCrashFault::Io};
  // The operation is the start-up recovery of a directory left by a crash:
  // the fixture need not be consistent, and only the recovered state counts
  // (the state before is the state after).
  bool recovery = false;
};

struct KeCrashReport {
  int calls = 0;                      // counted calls of the operation
  std::vector<std::string> trace;     // "<n> <call> <path>" of the counting run
  int runs = 0;                       // faulty runs made
  std::vector<std::string> failures;  // "<fault> at <n> (<call> <path>): <what>"
};

// The paths of the operation program and of the injector library.
void keCrashSetTools(const std::string &opProgram, const std::string &injector);

// Runs the operation once without a fault on a copy of the fixture in
// workDir: 0 for success (its state is read into *after), else its exit code.
int keCrashRunClean(const KeCrashOptions &o, const std::string &workDir, KeCrashState *after,
                    std::vector<std::string> *trace);

// Runs the operation on dir (not a copy) with the fault at call at (0: count
// only, -1: without the injector). The exit code, or minus the signal that
// ended it.
int keCrashRun(const std::string &dir, const std::string &op, int at, KeCrashFault fault);

// The whole loop of the operation, in the folder workDir.
KeCrashReport keCrashDrive(const KeCrashOptions &o, const std::string &workDir);

// The N chosen among count calls (1-based), given the trace; wide: the
// spread of kills.
std::vector<int> keCrashChooseN(int count, int every, const std::vector<std::string> &trace,
                                bool wide);

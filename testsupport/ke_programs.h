#pragma once
// Several programs at once on one data directory, as several clerks or one
// clerk's several windows: child processes of the test.

#include <functional>
#include <vector>

// Runs body(i) for i from 0 to count - 1, each in a child process, all at
// once, and returns each one's exit code (its result; -1 where it ended by a
// signal).
std::vector<int> ke_run_programs(int count, const std::function<int(int)> &body);

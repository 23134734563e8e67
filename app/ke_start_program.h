#pragma once
// Starts another program without waiting for it: the program and its
// arguments as a list (no shell, no quoted command line). Tests put a hook
// in its place that records what would have been started.

#include <functional>
#include <string>
#include <vector>

// 0 when the program was started; else 1 with the reason in *error.
int ke_start_program(const std::string &program, const std::vector<std::string> &args,
                     std::string *error);

// Test hook: called instead of starting; returns what ke_start_program
// returns and may set *error. An empty function restores the real start.
using ke_start_program_hook = std::function<int(
    const std::string &program, const std::vector<std::string> &args, std::string *error)>;
void ke_set_start_program_hook(ke_start_program_hook hook);

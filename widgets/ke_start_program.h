#pragma once
// Starts another program without waiting for it: the program and its
// arguments as a list (no shell, no quoted command line). Both programs use
// it: the main program starts the updater, the browser and the viewers, the
// updater starts the main program again. Tests put a hook in its place that
// records what would have been started.

#include <functional>
#include <string>
#include <vector>

class QProcessEnvironment;

// 0 when the program was started; else 1 with the reason in *error.
int ke_start_program(const std::string &program, const std::vector<std::string> &args,
                     std::string *error);

// The same with changes to the environment the program inherits: an entry
// "NAME=value" sets the variable, an entry "NAME" removes it. Secrets (the
// proxy password) travel this way, never on the command line, where every
// local user can read them.
int ke_start_program_env(const std::string &program, const std::vector<std::string> &args,
                         const std::vector<std::string> &env, std::string *error);

// The environment a program started by this one gets: this process's own,
// with the changes of env applied as ke_start_program_env applies them. For
// programs started with a QProcess of their own (whose output is read).
QProcessEnvironment ke_program_environment(const std::vector<std::string> &env);

// Test hook: called instead of starting; returns what ke_start_program
// returns and may set *error. An empty function restores the real start.
using ke_start_program_hook = std::function<int(
    const std::string &program, const std::vector<std::string> &args, std::string *error)>;
void ke_set_start_program_hook(ke_start_program_hook hook);

// Test hook that also sees the environment changes; it takes precedence over
// the plain hook. An empty function removes it.
using ke_start_program_env_hook =
    std::function<int(const std::string &program, const std::vector<std::string> &args,
                      const std::vector<std::string> &env, std::string *error)>;
void ke_set_start_program_env_hook(ke_start_program_env_hook hook);

#pragma once
// The main program's entry: application object, single instance, command
// line, locale, file type, main window and event loop. main.cpp only calls
// it; tests call it in a child process with their own hooks.

#include <functional>

class tevqKesa;

struct ke_main_hooks {
  // Called with the main window once it is shown, before the event loop.
  std::function<void(tevqKesa *)> shown;
};

// Runs the program and ends the process with its exit code.
[[noreturn]] void ke_main(int argc, char **argv, const ke_main_hooks *hooks = nullptr);

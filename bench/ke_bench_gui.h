#pragma once
// Benchmarks of windows and dialogs: the application they run in, without a
// screen unless QT_QPA_PLATFORM names one, and the main() of those that print
// no ratio lines.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ke_gui_app.h"

inline void keBenchGuiApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ke_gui_app();
}

inline int keBenchGuiMain(int argc, char **argv) {
  keBenchGuiApp();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

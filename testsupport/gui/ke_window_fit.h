#pragma once
// The layout check (ke_layout_check.h) for tests of single windows: its
// findings as plain strings, and the window made and looked at at the test
// font and again at a larger desktop font.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ke_layout_check.h"

std::vector<std::string> ke_window_faults(const QWidget *window, KeFitCheck what = KeFitCheck::All);

// The faults as one text, one a line ("" when there are none), for a test's
// failure message.
std::string ke_window_fault_text(const QWidget *window, KeFitCheck what = KeFitCheck::All);

// Sets the application's font (the family stays) to the given point size and
// back again when it goes, so that a test can look at a window at a larger
// desktop font.
class KeAppFontSize {
 public:
  explicit KeAppFontSize(double pointSize);
  ~KeAppFontSize();
  KeAppFontSize(const KeAppFontSize &) = delete;
  KeAppFontSize &operator=(const KeAppFontSize &) = delete;

 private:
  double previous_;
};

// Makes a window with make at the test font and again at 11 pt, shows it, and
// gives the faults of both ("" when there are none).
std::string ke_window_fit_both(const std::function<std::unique_ptr<QWidget>()> &make);

// A window of a table of windows to look at, and how to make it.
struct KeFitWindow {
  const char *name;
  std::function<std::unique_ptr<QWidget>()> make;
};

// ke_window_fit_both for each window of the table: the faults of all, each
// window's led by its name ("" when there are none).
std::string ke_windows_fit_both(const std::vector<KeFitWindow> &windows);

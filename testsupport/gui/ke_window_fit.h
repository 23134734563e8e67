#pragma once
// The layout check (ke_layout_check.h) for tests of single windows: its
// findings as plain strings, and the window made and looked at at the test
// font and again at a larger desktop font.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ke_gui_app.h"
#include "ke_layout_check.h"

std::vector<std::string> ke_window_faults(const QWidget *window, KeFitCheck what = KeFitCheck::All);

// The faults as one text, one a line ("" when there are none), for a test's
// failure message.
std::string ke_window_fault_text(const QWidget *window, KeFitCheck what = KeFitCheck::All);

// What fields and lists show (KeFitCheck::Values) of w, a window or a part
// of one: field values, combo texts, list headers and cells.
std::vector<std::string> ke_value_faults(const QWidget *w);

// Sets the application's and the fields' fonts, as a desktop font does, to
// the given point size (of the family, DejaVu unless given) and back to the
// test fonts at the size before when it goes, so that a test can look at a
// window at a larger desktop font; 0 keeps them.
class KeAppFontSize {
 public:
  explicit KeAppFontSize(int pointSize, KeTestFamily family = KeTestFamily::DejaVu);
  ~KeAppFontSize();
  KeAppFontSize(const KeAppFontSize &) = delete;
  KeAppFontSize &operator=(const KeAppFontSize &) = delete;

 private:
  int previous_;
};

// The fonts a window is read at, one after the other (KeAppFontSize): the
// test font, 11 pt, and 11 pt in a family of other metrics (Arial's).
struct KeReadAt {
  int pointSize;  // 0: the test font's size
  KeTestFamily family;
};
inline constexpr KeReadAt kKeReadAt[] = {{0, KeTestFamily::DejaVu},
                                         {11, KeTestFamily::DejaVu},
                                         {11, KeTestFamily::LiberationSans}};
// "8 pt DejaVu Sans", for a test's trace.
std::string ke_read_at_name(const KeReadAt &at);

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

// The widgets of the given object names in a window made by make at the
// test fonts and again at 11 pt, shown: their value faults (ke_value_faults;
// "" when there are none), and a line for a name no visible widget carries;
// the name "" is the whole window.
std::string ke_values_fit_both(const std::function<std::unique_ptr<QWidget>()> &make,
                               const std::vector<const char *> &names);

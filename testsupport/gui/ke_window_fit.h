#pragma once
// What a person would find wrong in how a window is laid out, as the window
// stands now (only what is visible is looked at):
//  - two visible sibling widgets of a plain container whose rectangles
//    intersect (a line drawn through a caption counts; a box frame that holds
//    a sibling wholly inside it is a decoration and does not);
//  - a child of a group box over the box's title;
//  - a label, push button, check box, radio button or group-box title that has
//    less room than its text's advance in its own font, or less height than
//    the font's line;
//  - a window larger than 1280 x 800.
// Each fault is one line naming the widgets by class, text and object name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// Captions leaves out the height of word-wrapped texts, Placement the room of
// every text (what a window's growth with a larger font cannot give).
enum class KeFitCheck { All, Captions, Placement };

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

#pragma once
// Whether the values a widget shows are whole, as a person reads them:
//  - a line edit whose text is wider than its text area (it scrolls, and
//    the start of the value is out of sight);
//  - a combo box whose current text is wider than its text area;
//  - an item view: a visible header section narrower than its title (with
//    the sort mark where it stands), a cell of a visible row narrower than
//    what its text and picture need (Qt then elides the text).
// Each fault is one line naming the widget by class and object name, the
// text and the room: "<class> (<name>) "<text>": needs N, has M".

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// The faults of w itself when it is a line edit, combo box or item view,
// else of every visible one of them inside w.
std::vector<std::string> ke_value_faults(const QWidget *w);

// The test fonts (the application's and the fields' edit font) at a point
// size while it lives, the test size again after it; 0 keeps them.
class KeTestFontSize {
 public:
  explicit KeTestFontSize(int pointSize);
  ~KeTestFontSize();
  KeTestFontSize(const KeTestFontSize &) = delete;
  KeTestFontSize &operator=(const KeTestFontSize &) = delete;

 private:
  bool set_;
};

// The widgets of the given object names in a window made by make at the
// test fonts and again at 11 pt, shown: the faults of each ("" when there are
// none), and a line for a name no visible widget carries; the name "" is the
// whole window.
std::string ke_values_fit_both(const std::function<std::unique_ptr<QWidget>()> &make,
                               const std::vector<const char *> &names);

/*
 * Runs the layout check on a shown window and hands its findings on as lines of text, empty when
 * there are none. The functions that look at both sizes go through two passes, the test fonts and
 * 11 pt. Each pass sets the fonts first, then makes, shows, checks and hides a window of its own,
 * so nothing laid out at one size is judged at the other.
 */
#include "ke_window_fit.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "ke_gui_app.h"

std::vector<std::string> ke_window_faults(const QWidget *window, KeFitCheck what) {
  std::vector<std::string> out;
  if (!window || !window->isVisible()) {
    out.push_back("the window is not shown: nothing to look at");
    return out;
  }
  // The check leaves the window as it found it.
  for (const QString &f : ke_layout_check(const_cast<QWidget *>(window), QString(), what))
    out.push_back(f.toStdString());
  return out;
}

std::string ke_window_fault_text(const QWidget *window, KeFitCheck what) {
  std::string s;
  for (const std::string &f : ke_window_faults(window, what)) s += f + "\n";
  return s;
}

std::vector<std::string> ke_value_faults(const QWidget *w) {
  std::vector<std::string> out;
  if (!w) return out;
  for (const QString &f : ke_layout_check(const_cast<QWidget *>(w), QString(), KeFitCheck::Values))
    out.push_back(f.toStdString());
  return out;
}

// The size is read before the body changes the font. A previous_ of 0 marks that nothing was set,
// so the destructor then leaves the fonts alone.
KeAppFontSize::KeAppFontSize(int pointSize, KeTestFamily family)
    : previous_(pointSize > 0 ? QApplication::font().pointSize() : 0) {
  if (pointSize > 0) ke_gui_use_test_fonts(ke_gui_app(), pointSize, family);
}

std::string ke_read_at_name(const KeReadAt &at) {
  return std::to_string(at.pointSize > 0 ? at.pointSize : kTestFontPointSize) + " pt " +
         ke_test_family_name(at.family);
}

KeAppFontSize::~KeAppFontSize() {
  if (previous_ > 0) ke_gui_use_test_fonts(ke_gui_app(), previous_);
}

std::string ke_window_fit_both(const std::function<std::unique_ptr<QWidget>()> &make) {
  std::string out;
  for (const int pt : {0, 11}) {
    // Declared before the window, so it is destroyed after it: the fonts go back once the widgets
    // are gone.
    KeAppFontSize size(pt);
    std::unique_ptr<QWidget> w = make();
    // A make that gives nothing ends both passes, and this line replaces what the first pass
    // found.
    if (!w) return "no window made\n";
    w->show();
    // What the window does once it is up (timers of zero) comes before a
    // person looks at it.
    QCoreApplication::processEvents();
    const std::string f =
        ke_window_fault_text(w.get(), KeFitCheck::All);
    if (!f.empty()) out += (pt > 0 ? "at 11 pt:\n" : "at the test font:\n") + f;
    w->hide();
  }
  return out;
}

std::string ke_windows_fit_both(const std::vector<KeFitWindow> &windows) {
  std::string out;
  for (const KeFitWindow &w : windows) {
    const std::string f = ke_window_fit_both(w.make);
    if (!f.empty()) out += std::string(w.name) + ":\n" + f;
  }
  return out;
}

std::string ke_values_fit_both(const std::function<std::unique_ptr<QWidget>()> &make,
                               const std::vector<const char *> &names) {
  std::string out;
  for (const int pt : {0, 11}) {
    KeAppFontSize size(pt);
    std::unique_ptr<QWidget> window = make();
    if (!window) return "no window made\n";
    window->show();
    QCoreApplication::processEvents();
    std::string f;
    for (const char *name : names) {
      // The empty name takes the window itself. For other names hidden widgets are passed over,
      // and of several visible ones with the same name the last one found is checked.
      const QWidget *found = *name ? nullptr : window.get();
      if (*name)
        for (const QWidget *w : window->findChildren<QWidget *>(QString::fromLatin1(name)))
          if (w->isVisible()) found = w;
      if (!found) {
        f += std::string("no visible widget ") + name + "\n";
        continue;
      }
      for (const std::string &line : ke_value_faults(found)) f += line + "\n";
    }
    if (!f.empty()) out += (pt > 0 ? "at 11 pt:\n" : "at the test font:\n") + f;
    window->hide();
  }
  return out;
}

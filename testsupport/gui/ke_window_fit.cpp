#include "ke_window_fit.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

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

KeAppFontSize::KeAppFontSize(double pointSize) : previous_(QApplication::font().pointSizeF()) {
  QFont f = QApplication::font();
  f.setPointSizeF(pointSize);
  QApplication::setFont(f);
}

KeAppFontSize::~KeAppFontSize() {
  QFont f = QApplication::font();
  f.setPointSizeF(previous_);
  QApplication::setFont(f);
}

std::string ke_window_fit_both(const std::function<std::unique_ptr<QWidget>()> &make) {
  std::string out;
  for (const double pt : {0.0, 11.0}) {
    std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
    std::unique_ptr<QWidget> w = make();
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

#pragma once
// An X server of its own for a test that looks at windows as a desktop
// shows them (Xvfb of the package xvfb, scripts/install-deps.sh): a screen
// of the design's smallest size, no window manager. The server ends with
// the object.

#include <string>

#include <sys/types.h>

class KeXvfb {
 public:
  // Starts the server with one screen of width x height pixels; running()
  // tells whether it came up.
  KeXvfb(int width, int height);
  ~KeXvfb();
  KeXvfb(const KeXvfb &) = delete;
  KeXvfb &operator=(const KeXvfb &) = delete;

  bool running() const { return pid_ > 0 && !display_.empty(); }
  // ":<n>", for DISPLAY.
  const std::string &display() const { return display_; }
  // Sets what a Qt program of this process (or of a child started after)
  // needs to draw on the server of that display as a desktop at dpi does:
  // DISPLAY, the xcb platform, QT_FONT_DPI (0: the server's own 96 dpi).
  static void use(const std::string &display, int dpi);

 private:
  pid_t pid_ = -1;
  std::string display_;
};

#pragma once
// An X server of its own for a test that looks at windows as a desktop
// shows them (Xvfb of the package xvfb, scripts/install-deps.sh): a screen
// of the design's smallest size, bare or under a window manager (openbox,
// which frames every window with its title bar and borders as a desktop
// does). The server and its window manager end with the object.

#include <memory>
#include <string>

#include <sys/types.h>

class KeTempDir;

class KeXvfb {
 public:
  enum class Wm { None, Openbox };
  // Starts the server with one screen of width x height pixels, and the
  // window manager on it; running() tells whether both came up.
  KeXvfb(int width, int height, Wm wm = Wm::None);
  ~KeXvfb();
  KeXvfb(const KeXvfb &) = delete;
  KeXvfb &operator=(const KeXvfb &) = delete;

  bool running() const { return pid_ > 0 && !display_.empty() && (wm_ == Wm::None || wmUp_); }
  // ":<n>", for DISPLAY.
  const std::string &display() const { return display_; }
  // Sets what a Qt program of this process (or of a child started after)
  // needs to draw on the server of that display as a desktop at dpi does:
  // DISPLAY, the xcb platform, QT_FONT_DPI (0: the server's own 96 dpi).
  static void use(const std::string &display, int dpi);

 private:
  void startWindowManager();

  pid_t pid_ = -1;
  std::string display_;
  Wm wm_;
  pid_t wmPid_ = -1;
  bool wmUp_ = false;
  // The window manager's home: none of the account's settings take part.
  std::unique_ptr<KeTempDir> wmHome_;
};

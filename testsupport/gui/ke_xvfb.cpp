/*
 * Runs an X server as a child process, reads its display number from a pipe and, when asked,
 * starts openbox on that display. The constructor blocks until the server has answered or the wait
 * runs out. A failure throws nothing here: it prints a line and leaves the fields unset, which
 * running() reports. The environment for Qt is set apart from this by use(), which has to run
 * before the application object is made, as Qt reads these variables then.
 */
#include "ke_xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ke_tempdir.h"

extern char **environ;

KeXvfb::KeXvfb(int width, int height, Wm wm) : wm_(wm) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The server writes its display number to the descriptor once it takes
  // connections: no number is guessed, none taken twice.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devnull >= 0) {
    posix_spawn_file_actions_adddup2(&actions, devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset"};
  // The pointers lead into the strings of args, which must stay unchanged until the spawn has
  // returned.
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (devnull >= 0) close(devnull);
  // With the parent's write end closed, a server that dies gives end of file below, and the loop
  // need not wait for its timeout.
  close(fds[1]);
  if (rc != 0) {
    fprintf(stderr, "KeXvfb: cannot start Xvfb (scripts/install-deps.sh)\n");
    close(fds[0]);
    return;
  }
  // Kept before the display number is known, so that the destructor also ends a server that never
  // answered.
  pid_ = pid;
  std::string number;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    // Waits up to ten seconds for each byte. The bytes "99" and a line end give the number "99"
    // and the display ":99".
    if (poll(&p, 1, 10000) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    fprintf(stderr, "KeXvfb: Xvfb gave no display number\n");
    return;
  }
  display_ = ":" + number;
  if (wm_ != Wm::None) startWindowManager();
}

// openbox with the settings it ships (/etc/xdg/openbox) and a home of its
// own; it is up once it runs the command given with --startup, which it
// does after it took over the screen.
void KeXvfb::startWindowManager() {
  wmHome_ = std::make_unique<KeTempDir>();
  const std::string ready = wmHome_->file("ready");
  std::vector<std::string> env = {"DISPLAY=" + display_, "HOME=" + wmHome_->str(),
                                  "XDG_CONFIG_HOME=" + wmHome_->file("config"),
                                  "XDG_CACHE_HOME=" + wmHome_->file("cache"),
                                  "XDG_DATA_HOME=" + wmHome_->file("data"),
                                  "XDG_RUNTIME_DIR=" + wmHome_->str(), "LANG=C.UTF-8"};
  // The environment is built anew, not inherited; the startup command needs PATH to find touch.
  if (const char *path = getenv("PATH")) env.push_back(std::string("PATH=") + path);
  std::vector<char *> envp;
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {"openbox", "--sm-disable", "--startup", "touch " + ready};
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devnull >= 0) {
    posix_spawn_file_actions_adddup2(&actions, devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
  }
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "openbox", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (devnull >= 0) close(devnull);
  if (rc != 0) {
    fprintf(stderr, "KeXvfb: cannot start openbox (scripts/install-deps.sh)\n");
    return;
  }
  // About ten seconds at most, in steps of 10 ms. If openbox has ended, waitpid collects it here
  // and wmPid_ stays -1, so the destructor does not signal a process number that may belong to
  // another process by then.
  for (int i = 0; i < 1000 && !std::filesystem::exists(ready); ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      fprintf(stderr, "KeXvfb: openbox ended at its start\n");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  wmPid_ = pid;
  wmUp_ = std::filesystem::exists(ready);
  if (!wmUp_) fprintf(stderr, "KeXvfb: openbox did not come up\n");
}

KeXvfb::~KeXvfb() {
  // The window manager goes first, as it is a client of the server, and each is waited for so that
  // no zombie stays. The test for pid <= 0 matters: kill with -1 would signal every process the
  // user may signal.
  for (const pid_t pid : {wmPid_, pid_}) {
    if (pid <= 0) continue;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
}

void KeXvfb::use(const std::string &display, int dpi) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("WAYLAND_DISPLAY");
  // No desktop session: Qt takes neither a theme nor a scale of one.
  unsetenv("XDG_CURRENT_DESKTOP");
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  if (dpi > 0)
    setenv("QT_FONT_DPI", std::to_string(dpi).c_str(), 1);
  else
    unsetenv("QT_FONT_DPI");
}

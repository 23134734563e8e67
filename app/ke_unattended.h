#pragma once
// Starts that nobody watches: a run mode started by a calling program, or a
// start without a display. There no modal box may wait for an answer; each
// box that would be shown is written to the standard error stream and the
// program log instead and ends at once as cancelled, so that the start goes
// on to its failure path and ends with its exit code.

#include <functional>

// True when the toolkit has no screen to show a box on (platform "offscreen"
// or "minimal").
bool ke_unattended_no_display();

// True when the arguments ask for a run mode (-m anywhere among the options).
bool ke_unattended_run_mode_requested(int argc, char **argv);

// Without a display the program chooses the offscreen platform itself, so
// that a run mode can work at all: call before the application object.
void ke_unattended_prefer_offscreen();

// Answers every box as cancelled after writing its text to the standard error
// stream (and through the log function, once there is one). Nothing is
// installed while another answerer (a test's) is in place. untilStarted:
// removed again by ke_unattended_started(); a second call without it keeps
// the answerer for the whole run.
void ke_unattended_install(bool untilStarted);
// Where the text of an unanswered box goes besides the error stream (the
// program log); an empty function stops that.
void ke_unattended_set_log(std::function<void(const char *)> log);
// The start is over: a run mode with a user (E, P, A) on a display gets its
// boxes from now on.
void ke_unattended_started();
// True while boxes are answered without a user.
bool ke_unattended_active();

#pragma once
// What the main window asks of its working windows (the company window and
// the employee window) before other work: whether a page holds an input
// error, saving the shown record, and leading a check-result path to its
// field. The windows derive from it beside their dialog base.

struct tevqKesaKNav;

class tevqKesaWorkWindow {
 public:
  virtual ~tevqKesaWorkWindow() = default;
  // True when a page of the window rejects its input (it shows its message).
  virtual bool hasInputError() = 0;
  // Saves the shown record when it changed (always with force); record: a
  // record of the window's kind that receives a copy, or null. 0 on success,
  // else non-zero with lines on the application's error stack.
  virtual int save(bool force, void *record) = 0;
  // Leads the rest of a check-result path to its page and field.
  virtual void fireKNavigateTo(tevqKesaKNav *path) = 0;
};

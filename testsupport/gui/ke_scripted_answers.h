#pragma once
// Scripted answers for the message boxes and dialogs that the code under test
// runs modally: each dialog run through tevq_execDialog takes the next
// answer from the queue instead of waiting for a user.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QDialog;

class KeScriptedAnswers {
 public:
  // What a dialog looked like when it was run.
  struct Shown {
    QString className;  // "tevqStdDialog", "tevqAskDialog", "FailureDialog", ...
    QString title;
    QString text;       // its labels and text fields, one per line
    QStringList buttons;  // texts of its enabled buttons, "&" removed
  };

  // Installs the hooks; the destructor removes them.
  KeScriptedAnswers();
  ~KeScriptedAnswers();
  KeScriptedAnswers(const KeScriptedAnswers &) = delete;
  KeScriptedAnswers &operator=(const KeScriptedAnswers &) = delete;

  // The next dialog ends with this result.
  KeScriptedAnswers &answer(int result);
  // The next dialog gets a click on the button with this text ("&" ignored).
  KeScriptedAnswers &press(const QString &buttonText);
  // The next dialog is handed to fn, whose result is the dialog's.
  KeScriptedAnswers &run(std::function<int(QDialog *)> fn);
  // The next dialog is a print dialog (checked) and prints into the PDF file path.
  KeScriptedAnswers &printToPdf(const std::string &path);
  // The next save-file chooser answers this name (empty: cancelled).
  KeScriptedAnswers &saveFileName(const QString &name);

  const std::vector<Shown> &shown() const { return shown_; }
  // Answers not used yet.
  size_t pending() const { return queue_.size(); }

 private:
  int handle(QDialog *dialog);

  std::deque<std::function<int(QDialog *)>> queue_;
  std::deque<QString> names_;
  std::vector<Shown> shown_;
};

// Clicks the button with that text ("&" ignored); false when there is none.
bool ke_press_button(QDialog *dialog, const QString &text);

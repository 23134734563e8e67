#pragma once
// Runs dialogs modally and gives the focus back; tests replace the modal run
// and the file chooser by scripted answers.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Runs the dialog modally (or hands it to the test hook), then activates and
// raises the window that was active before; returns the dialog's result.
int tevq_execDialog(QDialog *dialog);

// Test hook: called instead of exec(); returns the dialog's result. An empty
// function restores the modal run.
using tevq_exec_hook = std::function<int(QDialog *)>;
void tevq_setExecHook(tevq_exec_hook hook);
// True while a hook is installed.
bool tevq_hasExecHook();

// The platform's save-file dialog; the test hook answers it instead.
QString tevq_getSaveFileName(QWidget *parent, const QString &caption, const QString &proposal,
                             const QString &filter);
using tevq_save_name_hook =
    std::function<QString(const QString &caption, const QString &proposal, const QString &filter)>;
void tevq_setSaveFileNameHook(tevq_save_name_hook hook);

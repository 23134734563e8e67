#pragma once
// The run transmission of this program while it has no transfer of its own:
// a run's package stays where the run dialog wrote it (data.ke2 in the run's
// archive folder). The user is told plainly that the package was created and
// not sent, and the hand-over reports it as not sent, so the run dialog does
// not mark the period as completed; the program log names the package.

#include "keRunSend.h"

class keRunSendArchive : public keRunSend {
 public:
  // Always false: with the notice "created, not sent" naming the package, or
  // (with a line on the application's error stack) when the package file is
  // missing.
  bool send(QWidget *parent, tevqKesaIf *kesa, int year, int mo, const char *package,
            const char *returnMail) override;
};

// Installs the process-wide instance unless a transmission is installed.
void keRunSendArchiveInstall();

#pragma once
// The run transmission of this program while it has no transfer of its own:
// a run's package stays where the run dialog wrote it (data.ke2 in the run's
// archive folder) and is reported as sent; the program log names it.

#include "keRunSend.h"

class keRunSendArchive : public keRunSend {
 public:
  // False (with a line on the application's error stack) when the package
  // file is missing.
  bool send(QWidget *parent, tevqKesaIf *kesa, int year, int mo, const char *package,
            const char *returnMail) override;
};

// Installs the process-wide instance unless a transmission is installed.
void keRunSendArchiveInstall();

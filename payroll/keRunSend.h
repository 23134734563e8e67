#pragma once
// The hand-over of a run's transfer package to the run transmission. The run
// dialog and the re-send command only know this interface; the main program
// installs the transmission it has at start.

class QWidget;
class tevqKesaIf;

class keRunSend {
 public:
  virtual ~keRunSend();

  // Hands the package of the run of period (year, mo) of the current company
  // over, asking the user where the transmission needs it; parent: the
  // window to put questions over. returnMail: the address the service sends
  // the run's lists to (null: none). True when the package was sent (or
  // handed to the user for sending); false when it was cancelled or failed,
  // after the failure was shown.
  virtual bool send(QWidget *parent, tevqKesaIf *kesa, int year, int mo, const char *package,
                    const char *returnMail) = 0;
};

// The installed transmission (not owned; null: none), and the previous one
// returned so a test can put it back.
keRunSend *keRunSendInstall(keRunSend *send);
keRunSend *keRunSendInstalled();

#pragma once
// The lower part the backup and restore dialogs share: a separator line at y,
// below it the status line, the progress bar and the buttons "Abbrechen" and
// "Starten" (status and progress hidden until a run starts).

class QLabel;
class QProgressBar;
class QWidget;
class tevqKesaPushButton;

struct tevqKesaBackupBottomRow {
  QLabel *status;
  QProgressBar *progress;
  tevqKesaPushButton *pb_cancel;
  tevqKesaPushButton *pb_start;
};

tevqKesaBackupBottomRow tevqKesaBackupMakeBottomRow(QWidget *dialog, int y);

#pragma once
// The lower part the backup and restore dialogs share: a separator line at y,
// below it the status line, the progress bar and the buttons "Abbrechen" and
// "Starten" (status and progress hidden until a run starts), and how the row
// follows the worker's events.

#include <functional>

class QEvent;
class QLabel;
class QProgressBar;
class QThread;
class QWidget;
class tevqKesaPushButton;

struct tevqKesaBackupBottomRow {
  QLabel *status;
  QProgressBar *progress;
  tevqKesaPushButton *pb_cancel;
  tevqKesaPushButton *pb_start;
};

tevqKesaBackupBottomRow tevqKesaBackupMakeBottomRow(QWidget *dialog, int y);

// At the start of a run: the bar at 0, bar and status shown.
void tevqKesaBackupBottomRowShow(QLabel *status, QProgressBar *progress);

// A worker's event (tevqKesaBackupEvent) for a dialog with this row: a total
// sets the bar's range (plus extra, steps beyond the files), a negative step
// advances it, a status text is shown with " ..."; at the end of a run the
// worker is waited for, the bar filled, the status cleared, and done gets the
// failure code (0: success). False for any other event.
bool tevqKesaBackupBottomRowEvent(QEvent *e, QLabel *status, QProgressBar *progress, int extra,
                                  QThread *worker, const std::function<void(int code)> &done);

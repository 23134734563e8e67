#pragma once
// The upper part the backup and restore dialogs share: a label at the top,
// the archive's file line (disabled: the chooser fills it) with its "..."
// button, and below them the company list with a check box in its first
// column.

#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;
class tevqKesaLineEdit;
class tevqKesaPushButton;

struct tevqKesaBackupFileRow {
  tevqKesaLineEdit *le_fname;
  tevqKesaPushButton *pb_fname;
  QTreeWidget *lv;
};

// Every column of the company list but the last (which takes the rest) as
// wide as its texts, its header and the check box ask, at least as designed;
// called after the list is filled.
void tevqKesaBackupFitColumns(QTreeWidget *lv);

// columns: the list's headers (the first two 50 wide).
tevqKesaBackupFileRow tevqKesaBackupMakeFileRow(QWidget *dialog, const QString &label,
                                                const QStringList &columns);

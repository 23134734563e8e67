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

// columns: the list's headers (the first two 50 wide).
tevqKesaBackupFileRow tevqKesaBackupMakeFileRow(QWidget *dialog, const QString &label,
                                                const QStringList &columns);

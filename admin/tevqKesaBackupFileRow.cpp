/*
 * Builds the upper part of the dialog, with the archive's file line above the company list, and
 * later widens the list's columns to suit their contents. All widgets belong to the dialog.
 */
#include "tevqKesaBackupFileRow.h"


#include <QLabel>
#include <QTreeWidget>

#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"

tevqKesaBackupFileRow tevqKesaBackupMakeFileRow(QWidget *dialog, const QString &label,
                                                const QStringList &columns) {
  tevqKesaBackupFileRow r;
  auto *lF = new QLabel(label, dialog);
  lF->setGeometry(10, 3, 355, 17);
  r.le_fname = new tevqKesaLineEdit(dialog, nullptr, tevQLineEdit::Text);
  r.le_fname->setObjectName(QStringLiteral(":le_fname"));
  r.le_fname->setGeometry(10, 20, 355, 20);
  // Chosen with "...", shown to read.
  r.le_fname->setReadOnly(true);
  r.pb_fname = new tevqKesaPushButton("...", dialog);
  r.pb_fname->setGeometry(370, 20, 20, 20);
  r.lv = new QTreeWidget(dialog);
  r.lv->setGeometry(10, 50, 380, 150);
  r.lv->setColumnCount(static_cast<int>(columns.size()));
  r.lv->setHeaderLabels(columns);
  r.lv->setColumnWidth(0, 50);
  r.lv->setColumnWidth(1, 50);
  // The list is flat, so no space is kept for expand arrows.
  r.lv->setRootIsDecorated(false);
  return r;
}

void tevqKesaBackupFitColumns(QTreeWidget *lv) {
  // With three columns only 0 and 1 are fitted.
  for (int c = 0; c + 1 < lv->columnCount(); ++c) {
    // Read before the resize overwrites it: designed at 50, a column needing 38 returns to 50, one
    // needing 72 stays at 72.
    const int designed = lv->columnWidth(c);
    lv->resizeColumnToContents(c);  // the texts, the header and the check box
    if (lv->columnWidth(c) < designed) lv->setColumnWidth(c, designed);
  }
}

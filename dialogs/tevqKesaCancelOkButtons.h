#pragma once
// The pair of buttons that closes an entry dialog: "&Abbrechen" (":pb_cancel")
// and "&Übernehmen" (":pb_ok"), in this order at the end of a button row.

class QBoxLayout;
class QWidget;
class tevqKesaPushButton;

struct tevqKesaCancelOkButtons {
  tevqKesaPushButton *cancel;  // child of the dialog
  tevqKesaPushButton *ok;      // child of the dialog
};

// Makes both buttons as children of dialog and adds them to row.
tevqKesaCancelOkButtons tevqKesaAddCancelOkButtons(QBoxLayout *row, QWidget *dialog);

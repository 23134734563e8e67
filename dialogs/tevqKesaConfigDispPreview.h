#pragma once
// "Schrift-Einstellungen Vorschau": a mock-up of the data-exchange page drawn
// in a chosen font, so that a font can be judged before the restart that
// applies it. Nothing it shows is read back.

#include "tevqKesaDialog.h"

class QFont;

class tevqKesaConfigDispPreview : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaConfigDispPreview(QWidget *parent, tevqKesaIf *kesa, const QFont *font);
};

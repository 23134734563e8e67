#pragma once
// The pictures of the message boxes, drawn at run time.

#include <QPixmap>

enum class tevq_icon_kind { Warning, Error, Info, Question, Failure };

// 32 x 32 for the boxes, 80 x 76 for the failure dialog.
QPixmap tevq_icon(tevq_icon_kind kind);

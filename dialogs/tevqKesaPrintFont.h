#pragma once
// The fonts of the printouts: families that a Linux installation has (the URW
// base fonts the installation brings, metric twins of Times, Helvetica and
// Courier), with a style hint, so that where they are missing the font set-up
// still takes a font of the same kind (DejaVu Serif, Sans, Sans Mono).

#include <QFont>

enum class tevqKesaPrintFamily { Serif, Sans, Mono };

QFont tevqKesaPrintFont(tevqKesaPrintFamily family, int pointSize, bool bold = false);

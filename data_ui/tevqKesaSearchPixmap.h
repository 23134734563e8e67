#pragma once
// The small picture (20 x 20, a magnifying glass) beside the search fields
// of the bank and tax-office choosers.

#include <QPixmap>

QPixmap tevqKesaSearchPixmap();

#pragma once
// Brings a top-level widget onto its screen's available area: moved as
// little as it takes, smaller (its pages scrolling) where it is larger than
// the area (tevq_fitOnScreen). Nothing happens when it lies there already.

class QWidget;

void tevqKesaMoveOnScreen(QWidget *w);

#pragma once
// Moves a top-level widget so that it lies on the desktop: a negative x or y
// becomes 0; a window that sticks out at the right (bottom) is moved left (up)
// until its edge meets the desktop's. Nothing happens when the position stays.

class QWidget;

void tevqKesaMoveOnScreen(QWidget *w);

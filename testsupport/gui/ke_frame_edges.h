#pragma once
// Whether a picture of a window shows the frame of each of its framed
// widgets whole: a line along each of the four edges of the widget's
// rectangle on the device pixels of the picture. A line is missing where the
// picture shows there what lies beyond the widget (the line fell outside) or
// what lies inside it (its viewport covers the line), on the outer device
// line of the edge and the one next to it, or a colour too near to those
// to be told apart (tevqStyle::kShownContrast).

#include <QStringList>

class QImage;
class QWidget;

// A widget whose frame runs along its rectangle: a frame (list, text box,
// panel, framed label) of the shape box, panel, win panel or styled panel
// with a line, a line edit with a frame.
bool ke_frame_along_rect(const QWidget *w);

// The edges of w ("top", "bottom", "left", "right") that the picture of its
// window shows without their line; the window drawn at dpr device pixels a
// pixel (QWidget::grab of the window or its screen's grabWindow). Only edges
// that the widget's containers show are looked at, and only where no other
// widget lies over them.
QStringList ke_frame_missing_edges(const QImage &picture, qreal dpr, const QWidget *window,
                                   const QWidget *w);

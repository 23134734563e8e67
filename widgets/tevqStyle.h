#pragma once
// The application's style: the desktop's own, with the frames of lists, text
// boxes, panels and tab pages drawn whole at every scale.
//
// At a scale of the screen that is not a whole number (a desktop font of 117
// dpi: 1.21875 device pixels a pixel) the base style strokes a frame's lines
// on the edges of the frame's outer pixels, and Qt's shaded panels round
// their lines from the widget's own origin, which lies between device
// pixels; so a line falls on device pixels outside the widget or under the
// widget's viewport, which covers it: a list or text box is drawn without
// its top, right or bottom line, a sunken panel without its light ones. Such a
// frame is drawn here at one device pixel a pixel and laid on the widget
// pixel by pixel: each line lands on the device pixels of the pixel it
// belongs to, the ones a child widget leaves free. At a whole scale the base
// style draws as it is.
//
// At every scale the light lines of a shaded panel (a sunken value box) take
// a colour that shows beside the window and a tab page, where the palette's
// light one (white) does not.

#include <QProxyStyle>

class QStyleOptionFrame;

class tevqStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // The style of that name (the one the application chose: the desktop's,
  // or one named by -style or QT_STYLE_OVERRIDE) as the base; Qt's default
  // where no style has the name.
  explicit tevqStyle(const QString &base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                   const QWidget *widget = nullptr) const override;

  // The least difference of a colour channel (0 to 255) by which a line
  // shows against what lies beside it.
  static constexpr int kShownContrast = 24;

  // The name of the style a widget draws with, a proxy's that of its base
  // ("fusion"): what QStyleFactory makes a style of the same kind from.
  static QString baseName(const QStyle *style);

 private:
  // A shaded panel's light colour made one that shows beside the window.
  static void shadeVisibly(QStyleOptionFrame *option);
};

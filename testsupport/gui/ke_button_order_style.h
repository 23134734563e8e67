#pragma once
// A style that gives dialog button boxes the button order of one desktop
// (QDialogButtonBox::WinLayout, KdeLayout, GnomeLayout, MacLayout), for the
// tests of button rows.

#include <QProxyStyle>

class KeButtonOrderStyle : public QProxyStyle {
 public:
  explicit KeButtonOrderStyle(int layout) : layout_(layout) {}
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *ret) const override {
    if (hint == SH_DialogButtonLayout) return layout_;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }

 private:
  int layout_;
};

#pragma once
// The style of an inner tab bar of the employee window whose tabs do not fit
// side by side: each tab keeps its whole title with less room beside it.
// Otherwise the style of the application.

#include <QProxyStyle>

class kePersCompactTabStyle : public QProxyStyle {
  Q_OBJECT

 public:
  kePersCompactTabStyle();

  int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr) const override;
};

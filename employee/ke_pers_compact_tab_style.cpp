#include "ke_pers_compact_tab_style.h"

#include <algorithm>

kePersCompactTabStyle::kePersCompactTabStyle() = default;

int kePersCompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                                       const QWidget *widget) const {
  const int base = QProxyStyle::pixelMetric(metric, option, widget);
  // Half the room beside a title (the style draws the title within it).
  if (metric == PM_TabBarTabHSpace) return std::min(base, std::max(base / 2, 10));
  return base;
}

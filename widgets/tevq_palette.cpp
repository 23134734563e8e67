/*
 * Changes how a widget looks when disabled by rewriting its palette groups before switching its
 * enabled state.
 */
#include "tevq_palette.h"

#include <QWidget>

void tevq_copyGroup(QPalette &palette, QPalette::ColorGroup to, const QPalette &from,
                    QPalette::ColorGroup fromGroup) {
  // Copies brushes rather than plain colours, so patterns and gradients come along.
  for (int r = 0; r < QPalette::NColorRoles; ++r) {
    auto role = static_cast<QPalette::ColorRole>(r);
    palette.setBrush(to, role, from.brush(fromGroup, role));
  }
}

void tevq_setInputEnabled(QWidget *widget, const QPalette &savedDisabled, bool on) {
  if (!widget) return;
  QPalette cur = widget->palette();
  QPalette pal = cur;
  // The inactive group follows the active one, so the colours stay the same when the window loses
  // focus.
  tevq_copyGroup(pal, QPalette::Inactive, cur, QPalette::Active);
  if (on)
    tevq_copyGroup(pal, QPalette::Disabled, savedDisabled, QPalette::Disabled);
  else
    tevq_copyGroup(pal, QPalette::Disabled, cur, QPalette::Active);
  widget->setPalette(pal);
  widget->setEnabled(on);
}

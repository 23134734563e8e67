#pragma once
// Input and display-only colours: a display-only widget is disabled but
// painted with its active colours.

#include <QPalette>

class QWidget;

// on: the saved disabled colours return; off: the disabled group becomes the
// active one. Then the widget is enabled or disabled.
void tevq_setInputEnabled(QWidget *widget, const QPalette &savedDisabled, bool on);
// Copies one colour group of from into the group to of palette.
void tevq_copyGroup(QPalette &palette, QPalette::ColorGroup to, const QPalette &from,
                    QPalette::ColorGroup fromGroup);

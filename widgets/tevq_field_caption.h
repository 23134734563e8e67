#pragma once
// The caption under which the clerk knows an input field: its buddy label,
// a label whose buddy it is, its accessible name, or else the label that
// stands left of it on its row (or just above it) in the same parent. Without
// "&" and a trailing colon; empty when there is none.

#include <QString>

class QWidget;

QString tevq_field_caption(const QWidget *field);

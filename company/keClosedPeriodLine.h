#pragma once
// The line a company window shows above its fields in a closed period: its
// fields take no key, and the line says why and how the period is opened
// again.

class QLabel;
class QWidget;
class tevqKesaIf;

// A new label (child of parent) for the main window's current period when
// that period is closed (run complete or exported) and may only be read;
// null otherwise.
QLabel *keClosedPeriodLine(QWidget *parent, tevqKesaIf *kesa);

#pragma once
// Shows a field's validation message: its page comes forward, the field turns
// red while the error box is open, then the field gets the focus back.

class QWidget;

void tevq_validate_err(QWidget *field, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

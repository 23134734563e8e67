#include "tevQLabel.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdarg>

#include "tevq_format.h"
#include "tevq_text.h"

tevQLabel::tevQLabel(QWidget *parent, const char *name) : QLabel(parent) {
  if (name) setObjectName(tevq_l1(name));
}

tevQLabel::tevQLabel(const char *text, QWidget *parent, const char *name)
    : QLabel(tevq_l1(text), parent) {
  if (name) setObjectName(tevq_l1(name));
}

tevQLabel::tevQLabel(QWidget *buddy, const char *text, QWidget *parent, const char *name)
    : QLabel(tevq_l1(text), parent) {
  if (name) setObjectName(tevq_l1(name));
  setBuddy(buddy);
}

void tevq_setLabelTextf(QLabel *label, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = tevq_vformat(1024, fmt, ap);
  va_end(ap);
  if (label) label->setText(tevq_l1(text));
}

void tevq_placeLabelAbove(QLabel *label, QWidget *widget) {
  if (!label || !widget) return;
  int w = QFontMetrics(label->font()).horizontalAdvance(label->text());
  // In a window whose layout gives each text its room (tevqDesignLayout), a
  // label longer than its field is drawn as wide as the field: the layout
  // then moves the next column on instead of letting the text run into it.
  for (const QWidget *p = widget->parentWidget(); p; p = p->parentWidget())
    if (p->inherits("tevQDialog")) {
      if (widget->width() > 0) w = std::min(w, widget->width());
      break;
    }
  label->setGeometry(widget->x(), widget->y() - 15, w, 15);
}

void tevq_setMnemonicText(QLabel *label, const char *text) {
  if (!label) return;
  QString t = tevq_l1(text);
  QString html;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t.at(i) == QLatin1Char('&') && i + 1 < t.size()) {
      ++i;
      if (t.at(i) == QLatin1Char('&')) {
        html += QStringLiteral("&amp;");
      } else {
        html += QStringLiteral("<u>") + QString(t.at(i)).toHtmlEscaped() + QStringLiteral("</u>");
      }
      continue;
    }
    html += QString(t.at(i)).toHtmlEscaped();
  }
  label->setTextFormat(Qt::RichText);
  label->setText(html);
}

/*
 * Finds the caption of an input field by trying sources from the most explicit to a guess by
 * geometry, and builds messages from it. A source whose text is empty after cleaning is passed
 * over, so the next one gets its turn. The message functions all start from the same lookup.
 */
#include "tevq_field_caption.h"

#include <QLabel>
#include <QWidget>

#include <climits>

#include "tevQLabel.h"
#include "tevQLineEdit.h"
#include "tevq_text.h"

namespace {

QString clean_caption(QString t) {
  t.remove(QLatin1Char('&'));
  t = t.simplified();
  while (t.endsWith(QLatin1Char(':'))) t.chop(1);
  // Trims again because removing the colon can bare a space: "&Name :" becomes "Name :", then
  // "Name ", then "Name".
  return t.trimmed();
}

// A label of the field's parent left of it on its row, else right above it;
// the nearest wins.
const QLabel *label_beside(const QWidget *field) {
  const QWidget *parent = field->parentWidget();
  if (!parent) return nullptr;
  const QRect f = field->geometry();
  const QLabel *best = nullptr;
  int bestDistance = INT_MAX;
  for (const QObject *o : parent->children()) {
    const auto *l = qobject_cast<const QLabel *>(o);
    if (!l || l->isHidden() || l->text().trimmed().isEmpty() || l->textFormat() == Qt::RichText)
      continue;
    const QRect g = l->geometry();
    // Stays at INT_MAX for a label neither left of nor above the field, which the limit of 200
    // below then drops.
    int distance = INT_MAX;
    const bool sameRow = g.top() < f.bottom() && g.bottom() > f.top();
    if (sameRow && g.right() <= f.left() + 2)
      distance = f.left() - g.right();
    else if (g.bottom() <= f.top() + 2 && g.left() < f.right() && g.right() > f.left())
      distance = 2 * (f.top() - g.bottom()) + 20;
    // A label above scores twice its gap plus 20, so one 5 pixels above scores 30 and loses to one
    // 25 pixels to the left. With equal scores the earlier child stays.
    if (distance >= 0 && distance < bestDistance && distance < 200) {
      best = l;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

QString tevq_field_caption(const QWidget *field) {
  if (!field) return {};
  if (const auto *le = qobject_cast<const tevQLineEdit *>(field); le && le->label())
    if (QString t = clean_caption(le->label()->text()); !t.isEmpty()) return t;
  if (const QWidget *top = field->window())
    for (const QLabel *l : top->findChildren<QLabel *>())
      if (l->buddy() == field)
        if (QString t = clean_caption(l->text()); !t.isEmpty()) return t;
  if (QString t = clean_caption(field->accessibleName()); !t.isEmpty()) return t;
  if (const QLabel *l = label_beside(field)) return clean_caption(l->text());
  return {};
}

std::string tevq_field_caption_quoted(const QWidget *field) {
  const QString caption = tevq_field_caption(field);
  if (caption.isEmpty()) return {};
  // The caption is escaped before the quotation marks are added; the other way round, the "&" of
  // the references would be escaped too.
  return "&#8222;" + tevq_std(caption.toHtmlEscaped()) + "&#8220;";
}

std::string tevq_empty_field_message(const QWidget *field) {
  const std::string q = tevq_field_caption_quoted(field);
  return q.empty() ? std::string("Das Feld darf nicht leer sein.")
                   : "Das Feld " + q + " darf nicht leer sein.";
}

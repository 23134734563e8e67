/*
 * Turns the outcome of a search into one line of plain text and remembers whether a real search
 * came back empty.
 */
#include "tevqKesaSearchHint.h"

tevqKesaSearchHint::tevqKesaSearchHint(QWidget *parent, const QString &one, const QString &many,
                                       const QString &none)
    : QLabel(parent), one_(one), many_(many), none_(none) {
  setObjectName(QStringLiteral(":lb_search_hint"));
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void tevqKesaSearchHint::showResult(const QString &text, int hits) {
  // An empty text means no search took place, so it never counts as nothing found, whatever hits
  // says.
  nothing_ = !text.isEmpty() && hits <= 0;
  if (text.isEmpty()) {
    clear();
    return;
  }
  if (hits <= 0) {
    setText(noneHint_.isEmpty() ? none_ : none_ + QStringLiteral(": ") + noneHint_);
    return;
  }
  setText(QStringLiteral("%1 %2 gefunden").arg(hits).arg(hits == 1 ? one_ : many_));
}
